// The export dialog: scopes, the all-pages load against the stand-in, saving.
#include "selvo/core/model/parse.h"
#include "selvo/orders/order.h"
#include "selvo_deroruda/src/orders/order_actions/order_export_dialog.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "testing/file_dialog.h"
#include "testing/run_task.h"
#include "testing/stand_in/stand_in_server.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

ordered_json exportSeedOrder(int i, const char* status)
{
    char created[32];
    std::snprintf(created, sizeof created, "2026-02-%02dT10:%02d:00.000Z", 1 + i % 28, i % 60);
    return {{"id", "o33" + std::to_string(10 + i)}, {"createdAt", created}, {"updatedAt", created},
            {"items", ordered_json::array()}, {"subtotal", 0}, {"total", 1000}, {"calculatedTotal", 1000},
            {"storeId", "s14t"}, {"status", status}, {"customerName", "Client " + std::to_string(i)},
            {"customerNote", i == 0 ? "=1+2" : "ok"}};
}

ExportOrders exportRefs(std::initializer_list<ordered_json> list)
{
    ExportOrders out;
    for (const auto& j : list)
        out.push_back(std::make_shared<const Order>(parseModel<Order>(j.dump())));
    return out;
}

class OrderExportDialogTest : public StoresFixture {
public:
    [[nodiscard]] QString labelText(const QString& name) const
    {
        auto* label = window->findChild<QLabel*>(name);
        return label && label->isVisible() ? label->text() : QString();
    }
    [[nodiscard]] QWidget* view() const { return window->findChild<QWidget*>(QStringLiteral("exportOrdersView")); }

    // Saves into the test folder and records what was asked.
    SavePathChooser chooser(std::vector<QString>* asked, bool cancel = false)
    {
        return [this, asked, cancel](QString name, QString extension) -> QCoro::Task<std::optional<QString>> {
            asked->push_back(name + QLatin1Char('|') + extension);
            if (cancel)
                co_return std::nullopt;
            co_return files.filePath(name);
        };
    }

    // The view closed after asking once where to save a file of `kind` ("json|JSON").
    void expectSavedOnceAs(const std::vector<QString>& asked, const QString& kind)
    {
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return view() == nullptr;
        }));
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_TRUE(asked[0].endsWith(QLatin1Char('.') + kind)) << asked[0].toStdString();
    }

    QTemporaryDir files;
    const ListOrdersPage sdkList = sdkOrdersBlocCalls()->listOrders;
};

TEST_F(OrderExportDialogTest, ExportAllLoadsEveryPageWithTheFiltersAndSavesTheCsv)
{
    auto& server = StoresTestEnv::server();
    ordered_json seed = ordered_json::array();
    for (int i = 0; i < 130; ++i)
        seed.push_back(exportSeedOrder(i, "pending"));
    for (int i = 130; i < 140; ++i)
        seed.push_back(exportSeedOrder(i, "completed"));
    seed[5]["customerName"] = "Two\nlines";
    server.seed("orders", seed);

    std::vector<QString> asked;
    OrderListFilters filters;
    filters.status = OrderStatus::pending;
    auto running = showExportOrdersDialog(window.get(), {.selected = {}, .current = std::nullopt, .filters = filters,
                                                         .storeId = "s14t", .choosePath = chooser(&asked), .listOrders = sdkList});
    advance(400);
    // No selection and nothing loaded: "current" is chosen and disabled.
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("scopeCurrentRadio"))->isChecked());
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("scopeCurrent"))->isEnabled());
    click(window->findChild<QWidget*>(QStringLiteral("scopeAll")));
    click(window->findChild<QPushButton*>(QStringLiteral("exportRun")));

    ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("exportProgressText")) == QStringLiteral("100 / 130"); }));
    shot(QStringLiteral("orders_export_loading"));
    EXPECT_EQ(server.requests("GET", "/orders").size(), 1u);
    advance(100);  // the pause between pages
    ASSERT_TRUE(waitFor([&] { return view() == nullptr || !view()->isVisible() || asked.size() == 1; }));
    // The success snack bar may come and go while the view closes on the
    // test clock: look for it on every turn.
    bool sawDone = false;
    const auto lookForDone = [&] {
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisible() && l->text() == QStringLiteral("130 order(s) exported successfully"))
                sawDone = true;
    };
    ASSERT_TRUE(waitFor([&] {
        advance(200);
        lookForDone();
        return view() == nullptr;
    }));

    const auto pages = server.requests("GET", "/orders");
    ASSERT_EQ(pages.size(), 2u);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        EXPECT_EQ(pages[i].queryValues("page"), std::vector<std::string>{std::to_string(i + 1)});
        EXPECT_EQ(pages[i].queryValues("limit"), std::vector<std::string>{"100"});
        EXPECT_EQ(pages[i].queryValues("status"), std::vector<std::string>{"pending"});
        EXPECT_EQ(pages[i].queryValues("store_id"), std::vector<std::string>{"s14t"});
    }
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^orders_\\d{8}_\\d{6}\\.csv\\|CSV$")).match(asked[0]).hasMatch()) << asked[0].toStdString();
    QFile file(files.filePath(asked[0].section(QLatin1Char('|'), 0, 0)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString csv = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(csv.startsWith(QStringLiteral("ID,رقم الطلب,التاريخ")));
    EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 130);
    EXPECT_TRUE(csv.contains(QStringLiteral(",'=1+2,")));
    EXPECT_TRUE(csv.contains(QStringLiteral("\"Two\nlines\"")));
    EXPECT_FALSE(csv.contains(QStringLiteral("مكتمل")));  // only pending orders
    EXPECT_TRUE(waitFor([&] {
        advance(100);
        lookForDone();
        return sawDone;
    }));
}

TEST_F(OrderExportDialogTest, FailuresKeepTheViewOpenWithTheirMessage)
{
    auto& server = StoresTestEnv::server();
    std::vector<QString> asked;
    // Nothing loaded: "no orders to export".
    auto first = showExportOrdersDialog(window.get(), {.storeId = "s14t", .choosePath = chooser(&asked), .listOrders = sdkList});
    advance(400);
    click(window->findChild<QPushButton*>(QStringLiteral("exportRun")));
    ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("exportError")) == QStringLiteral("No orders to export"); }));
    EXPECT_TRUE(asked.empty());
    Route::of(view())->dismiss();
    advance(400);

    // A failed page names its number; the merchant's choices stay.
    server.script("GET", "/orders", Answer::json(500, {{"message", "down"}}), 1);
    auto second = showExportOrdersDialog(window.get(), {.storeId = "s14t", .choosePath = chooser(&asked), .listOrders = sdkList});
    advance(400);
    click(window->findChild<QWidget*>(QStringLiteral("scopeAll")));
    click(window->findChild<QWidget*>(QStringLiteral("formatJson")));
    click(window->findChild<QPushButton*>(QStringLiteral("exportRun")));
    ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("exportError")).startsWith(QStringLiteral("Failed to load page 1: ")); }));
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("scopeAllRadio"))->isChecked());
    EXPECT_TRUE(window->findChild<QPushButton*>(QStringLiteral("exportRun"))->isEnabled());
    Route::of(view())->dismiss();
    advance(400);

    // Selection as JSON; cancelling the save closes the view without a file.
    const ExportOrders selected = exportRefs({exportSeedOrder(1, "pending"), exportSeedOrder(2, "cancelled")});
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        openScreen(1000, 760, language);
        auto shown = showExportOrdersDialog(window.get(), {.selected = selected, .storeId = "s14t", .choosePath = chooser(&asked), .listOrders = sdkList});
        advance(400);
        shot(QStringLiteral("orders_export_") + QString::fromLatin1(code));
        Route::of(view())->dismiss();
        advance(400);
    }
    asked.clear();
    auto cancelled = showExportOrdersDialog(window.get(), {.selected = selected, .storeId = "s14t", .choosePath = chooser(&asked, true), .listOrders = sdkList});
    advance(400);
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("scopeSelectionRadio"))->isChecked());
    click(window->findChild<QWidget*>(QStringLiteral("formatJson")));
    click(window->findChild<QPushButton*>(QStringLiteral("exportRun")));
    ASSERT_TRUE(waitFor([&] { return asked.size() == 1; }));
    EXPECT_TRUE(asked[0].endsWith(QStringLiteral(".json|JSON")));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return view() == nullptr;
    }));
    EXPECT_EQ(snackText(), QString());
    EXPECT_TRUE(files.isValid() && QDir(files.path()).isEmpty());
}

// A tile's title and subtitle stand beside its icon, at the start side the
// language reads from (they stood at the right edge in French and English).
TEST_F(OrderExportDialogTest, TileTextsStandBesideTheIconInEachLanguage)
{
    std::vector<QString> asked;
    for (const auto& [language, rightToLeft] : {std::pair{Language::ar, true}, {Language::fr, false}, {Language::en, false}}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        openScreen(1000, 760, language);
        auto shown = showExportOrdersDialog(window.get(), {.storeId = "s14t", .choosePath = chooser(&asked), .listOrders = sdkList});
        advance(400);
        for (const char* name : {"scopeSelection", "scopeCurrent", "scopeAll", "formatCsv", "formatJson"}) {
            SCOPED_TRACE(name);
            auto* tile = window->findChild<QWidget*>(QString::fromLatin1(name));
            ASSERT_NE(tile, nullptr);
            QLabel* icon = nullptr;
            std::vector<QLabel*> texts;
            for (QLabel* label : tile->findChildren<QLabel*>()) {
                if (label->text().isEmpty())
                    icon = label;  // drawn as a picture
                else
                    texts.push_back(label);
            }
            ASSERT_NE(icon, nullptr);
            ASSERT_EQ(texts.size(), 2u);
            for (QLabel* text : texts) {
                const Qt::Alignment shownAt = QStyle::visualAlignment(text->layoutDirection(), text->alignment());
                EXPECT_TRUE(shownAt & (rightToLeft ? Qt::AlignRight : Qt::AlignLeft)) << text->text().toStdString();
                EXPECT_EQ(icon->geometry().center().x() > text->geometry().center().x(), rightToLeft);
            }
        }
        Route::of(view())->dismiss();
        advance(400);
    }
}

// A failure told in the view reads as the language switched to while it shows.
TEST_F(OrderExportDialogTest, AFailureFollowsALanguageSwitch)
{
    auto& server = StoresTestEnv::server();
    std::vector<QString> asked;
    const struct {
        const char* name;
        bool allPages;
        QString english, french;  // how it starts
    } cases[] = {
        {"no orders", false, QStringLiteral("No orders to export"), QStringLiteral("Aucune commande à exporter")},
        {"a page failed", true, QStringLiteral("Failed to load page 1: "), QStringLiteral("Échec du chargement de la page 1 : ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        selvo::testing::runTask(scope->setLanguage(Language::en));
        if (c.allPages)
            server.script("GET", "/orders", Answer::json(500, {{"message", "down"}}), 1);
        auto shown = showExportOrdersDialog(window.get(), {.storeId = "s14t", .choosePath = chooser(&asked), .listOrders = sdkList});
        advance(400);
        if (c.allPages)
            click(window->findChild<QWidget*>(QStringLiteral("scopeAll")));
        click(window->findChild<QPushButton*>(QStringLiteral("exportRun")));
        ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("exportError")).startsWith(c.english); }))
            << labelText(QStringLiteral("exportError")).toStdString();
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        EXPECT_TRUE(waitFor([&] { return labelText(QStringLiteral("exportError")).startsWith(c.french); }))
            << labelText(QStringLiteral("exportError")).toStdString();
        Route::of(view())->dismiss();
        advance(400);
    }
    selvo::testing::runTask(scope->setLanguage(Language::en));
}

TEST_F(OrderExportDialogTest, TheSaveDialogWritesOnSaveAndClosesTheViewOnCancel)
{
    selvo::testing::useWidgetFileDialogs();
    const ExportOrders selected = exportRefs({exportSeedOrder(1, "pending"), exportSeedOrder(2, "cancelled")});
    const QString target = files.filePath(QStringLiteral("chosen.csv"));
    for (const bool save : {false, true}) {  // cancel first: the success snack bar stays a while
        SCOPED_TRACE(save ? "save" : "cancel");
        auto shown = showExportOrdersDialog(window.get(), {.selected = selected, .storeId = "s14t", .listOrders = sdkList});
        advance(400);
        click(window->findChild<QPushButton*>(QStringLiteral("exportRun")));
        QFileDialog* dialog = selvo::testing::shownFileDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->selectedFiles().value(0).endsWith(QStringLiteral(".csv")));
        if (save)
            selvo::testing::acceptFileDialog(dialog, target);
        else
            selvo::testing::rejectFileDialog(dialog);
        bool sawDone = false;
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            sawDone = sawDone || snackText() == QStringLiteral("2 order(s) exported successfully");
            return view() == nullptr;
        }));
        EXPECT_TRUE(waitFor([&] {
            advance(100);
            sawDone = sawDone || snackText() == QStringLiteral("2 order(s) exported successfully");
            return sawDone == save;
        }, 500));
        EXPECT_EQ(sawDone, save);
        QFile file(target);
        EXPECT_EQ(file.exists(), save);
        if (save) {
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            const QString csv = QString::fromUtf8(file.readAll());
            EXPECT_EQ(csv.count(QStringLiteral("\r\n")), 2);  // the header and one row per order
            EXPECT_TRUE(csv.contains(QStringLiteral("Client 2")));
            file.close();
            file.remove();
        }
    }
}

// Every choice is reached by Tab: the scopes through their radios, the
// formats as tiles that Space picks; Enter on Export runs it.
TEST_F(OrderExportDialogTest, TheKeyboardReachesEveryChoice)
{
    const ExportOrders selected = exportRefs({exportSeedOrder(1, "pending"), exportSeedOrder(2, "cancelled")});
    std::vector<QString> asked;
    auto shown = showExportOrdersDialog(window.get(), {.selected = selected, .current = selected, .storeId = "s14t",
                                                       .choosePath = chooser(&asked), .listOrders = sdkList});
    advance(400);
    const auto tabTo = [&](const QString& name) {
        QStringList walked;
        for (int i = 0; i < 20; ++i) {
            QWidget* focus = window->focusWidget() ? window->focusWidget() : topRoute();
            if (focus && focus->objectName() == name)
                return true;
            QTest::keyClick(focus, Qt::Key_Tab);
            walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("-"));
        }
        ADD_FAILURE() << name.toStdString() << " not reached: " << walked.join(QLatin1Char(' ')).toStdString();
        return false;
    };
    ASSERT_TRUE(tabTo(QStringLiteral("scopeCurrentRadio")));
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("scopeCurrentRadio"))->isChecked());
    EXPECT_FALSE(window->findChild<QRadioButton*>(QStringLiteral("scopeSelectionRadio"))->isChecked());
    ASSERT_TRUE(tabTo(QStringLiteral("formatJson")));
    QTest::keyClick(window->focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(tabTo(QStringLiteral("exportRun")));
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    expectSavedOnceAs(asked, QStringLiteral("json|JSON"));
}

// Enter on the format tile already chosen runs the export, as Export does
// (it chose the tile again, and nothing ran).
TEST_F(OrderExportDialogTest, EnterOnTheChosenFormatRunsTheExport)
{
    const ExportOrders selected = exportRefs({exportSeedOrder(1, "pending")});
    std::vector<QString> asked;
    auto shown = showExportOrdersDialog(window.get(), {.selected = selected, .current = selected, .storeId = "s14t",
                                                       .choosePath = chooser(&asked), .listOrders = sdkList});
    advance(400);
    auto* json = window->findChild<QWidget*>(QStringLiteral("formatJson"));
    ASSERT_TRUE(json);
    json->setFocus(Qt::TabFocusReason);
    QTest::keyClick(json, Qt::Key_Return);  // not chosen yet: chooses it
    advance(100);
    EXPECT_TRUE(asked.empty());
    ASSERT_NE(view(), nullptr);
    QTest::keyClick(window->focusWidget(), Qt::Key_Return);
    expectSavedOnceAs(asked, QStringLiteral("json|JSON"));
}

// The close button in the header during the all-orders load: the view goes,
// no further page is asked for, no file and no success are offered.
TEST_F(OrderExportDialogTest, TheCloseButtonEndsALoadUnderWay)
{
    auto& server = StoresTestEnv::server();
    ordered_json seed = ordered_json::array();
    for (int i = 0; i < 250; ++i)
        seed.push_back(exportSeedOrder(i, "pending"));
    server.seed("orders", seed);
    std::vector<QString> asked;
    auto running = showExportOrdersDialog(window.get(), {.storeId = "s14t", .choosePath = chooser(&asked), .listOrders = sdkList});
    advance(400);
    click(window->findChild<QWidget*>(QStringLiteral("scopeAll")));
    click(window->findChild<QPushButton*>(QStringLiteral("exportRun")));
    ASSERT_TRUE(waitFor([&] { return labelText(QStringLiteral("exportProgressText")) == QStringLiteral("100 / 250"); }));
    EXPECT_FALSE(window->findChild<QPushButton*>(QStringLiteral("exportCancel"))->isEnabled());
    click(window->findChild<QPushButton*>(QStringLiteral("exportClose")));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return view() == nullptr;
    }));
    for (int i = 0; i < 5; ++i)
        advance(200);
    EXPECT_TRUE(running.isReady());
    EXPECT_EQ(server.requests("GET", "/orders").size(), 1u);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(snackText(), QString());
}

TEST_F(OrderExportDialogTest, ClosingTheViewStopsTheLoad)
{
    auto& server = StoresTestEnv::server();
    ordered_json seed = ordered_json::array();
    for (int i = 0; i < 250; ++i)
        seed.push_back(exportSeedOrder(i, "pending"));
    server.seed("orders", seed);
    std::vector<ExportLoadProgress> seen;
    bool stop = false;
    ExportLoadOptions options{.storeId = "s14t", .clock = &clock,
                              .onPage = [&](const ExportLoadProgress& p) {
                                  seen.push_back(p);
                                  stop = seen.size() == 2;
                              },
                              .stopped = [&] { return stop; },
                              .listOrders = sdkList};
    auto load = loadAllOrdersForExport(std::move(options));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return load.isReady();
    }));
    EXPECT_EQ(seen, (std::vector<ExportLoadProgress>{{100, 250}, {200, 250}}));
    EXPECT_EQ(server.requests("GET", "/orders").size(), 2u);

    // A server that pages by fewer than asked is followed to its last page.
    server.clearLog();
    const auto page = [](int number, int from, int count) {
        ordered_json data = ordered_json::array();
        for (int i = from; i < from + count; ++i)
            data.push_back(exportSeedOrder(i, "pending"));
        return Answer::json(200, {{"data", data}, {"meta", {{"total", 120}, {"perPage", 50}, {"currentPage", number}}}});
    };
    server.script("GET", "/orders", page(1, 0, 50), 1);
    server.script("GET", "/orders", page(2, 50, 50), 1);
    server.script("GET", "/orders", page(3, 100, 20), 1);
    seen.clear();
    auto capped = loadAllOrdersForExport({.storeId = "s14t", .clock = &clock, .onPage = [&](const ExportLoadProgress& p) { seen.push_back(p); },
                                          .listOrders = sdkList});
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return capped.isReady();
    }));
    EXPECT_EQ(seen, (std::vector<ExportLoadProgress>{{50, 120}, {100, 120}, {120, 120}}));
    EXPECT_EQ(server.requests("GET", "/orders").size(), 3u);
    EXPECT_EQ(selvo::testing::runTask(std::move(capped)).size(), 120u);

    // A bare list has no paging: one page ends the load.
    server.script("GET", "/orders", Answer::json(200, ordered_json::array({exportSeedOrder(1, "pending")})), 1);
    server.clearLog();
    seen.clear();
    stop = false;
    auto bare = loadAllOrdersForExport({.storeId = "s14t", .clock = &clock, .onPage = [&](const ExportLoadProgress& p) { seen.push_back(p); },
                                        .listOrders = sdkList});
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return bare.isReady();
    }));
    EXPECT_EQ(server.requests("GET", "/orders").size(), 1u);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (ExportLoadProgress{1, std::nullopt}));
}

}  // namespace
}  // namespace selvo::ui::testing
