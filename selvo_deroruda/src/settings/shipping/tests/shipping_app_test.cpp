// The legacy shipping screens in the running application against the stand-in
// server: the default rates page (save, checks, fill, export, import, server
// messages), the shipping method form and its carrier copies, the methods page
// with its sheet and deletion; screenshots with SCREENSHOT_DIR.
#include "selvo/selvo.h"
#include "selvo/shipping_methods/shipping_method_repository.h"
#include "selvo/shipping_prices/shipping_price_repository.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/catalogue/product_editor/tests/editor_app_helpers.h"
#include "selvo_deroruda/src/settings/shipping/rates_editor.h"
#include "selvo_deroruda/src/settings/shipping/rates_table_view.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"
#include "selvo_deroruda/src/settings/shipping/shipping_methods_state.h"
#include "selvo_deroruda/src/settings/shipping/store_shipping_rates_page.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"
#include "selvo/core/change_notices.h"
#include "selvo/core/model/parse.h"
#include "testing/stand_in/answer_gate.h"

#include <simdjson.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>
#include <QToolButton>
#include <QTemporaryDir>

namespace selvo::ui::testing {
namespace {

using namespace editor_tests;

ordered_json storeWithoutRates()
{
    return {{"id", "s60"},        {"name", "Sans tarifs"}, {"slug", "sans-tarifs"}, {"userId", "u1"},
            {"createdAt", "2025-02-01T09:00:00.000Z"}, {"updatedAt", "2025-02-01T09:00:00.000Z"},
            {"verifiedAt", nullptr}, {"members", ordered_json::object()}};
}

void go(const QString& location)
{
    signInDemo();
    closeRoutes();
    AppFixture::application->router()->go(location);
    ASSERT_TRUE(AppFixture::landsOn(location, 8000));
}

RatesEditor* openRates(const QString& storeId, int width = 1280)
{
    AppFixture::window->resize(width, 800);
    go(QStringLiteral("/stores/") + storeId + QStringLiteral("/shipping_rates"));
    RatesEditor* editor = nullptr;
    waitUntil([&] { return (editor = visible<RatesEditor>(QStringLiteral("ratesEditor"))) != nullptr; }, 8000);
    pause(300);
    closeRoutes();  // the dashboard's onboarding panel
    AppFixture::server->clearLog();
    return editor;
}

// The page of a store put on the server by the test: the holder reads it
// again (it may still hold the table an earlier test wrote), and the page shows it.
RatesEditor* openFreshRates(const QString& storeId)
{
    RatesEditor* editor = openRates(storeId);
    if (!editor)
        return nullptr;
    auto* holder = AppFixture::application->scope()->holder<ReraviriStoresBloc>();
    selvo::testing::runTask(holder->run(reraviri_stores_event::Refresh{storeId}));
    const RateTexts stored = rateTextsOf(modelFromJson<Store>(Json(AppFixture::server->item("stores", storeId.toStdString())))
                                             .defaultShippingRates);
    return waitUntil([&] { return editor->model()->texts() == stored; }, 8000) ? editor : nullptr;
}

// Types into one field through its editor, as a user would.
void typeCell(RatesEditor* editor, int wilaya, int column, const QString& text)
{
    RatesTableView* table = editor->table();
    const QModelIndex index = editor->model()->indexOf(wilaya, column);
    table->scrollTo(index);
    table->setCurrentIndex(index);
    table->edit(index);
    QLineEdit* line = nullptr;
    waitUntil([&] { return (line = table->findChild<QLineEdit*>(QStringLiteral("rateEditor"))) && line->isVisible(); });
    ASSERT_NE(line, nullptr);
    line->selectAll();
    QTest::keyClick(line, Qt::Key_Backspace);
    QTest::keyClicks(line, text);
}

std::size_t putsTo(const std::string& path)
{
    return AppFixture::server->requests("PUT", path).size();
}

TEST_F(AppFixture, DefaultRatesSaveWaitsASecondSendsOnceAndNothingAfterClosing)
{
    useLanguage("en");
    server->put("stores", storeWithoutRates());
    RatesEditor* editor = openRates(QStringLiteral("s60"));
    ASSERT_NE(editor, nullptr);
    for (const auto& row : editor->model()->texts())
        EXPECT_TRUE(row[0].isEmpty() && row[1].isEmpty());
    EXPECT_EQ(editor->model()->rowCount(), 58);
    SnackTexts snacks;
    click(QStringLiteral("ratesSave"));
    click(QStringLiteral("ratesSave"));  // ignored while the first runs
    pause(300);
    EXPECT_EQ(putsTo("/stores/s60"), 0u);  // still in the one-second wait
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Prices updated successfully")));
    const auto puts = server->requests("PUT", "/stores/s60");
    ASSERT_EQ(puts.size(), 1u);
    ordered_json expected = {{"defaultShippingRates", ordered_json::array()}};
    for (int i = 0; i < 58; ++i)
        expected["defaultShippingRates"].push_back({nullptr, nullptr});
    EXPECT_EQ(puts[0].json(), expected);

    server->clearLog();
    click(QStringLiteral("ratesSave"));
    application->router()->go(QStringLiteral("/stores/s60/orders"));
    pause(1600);
    EXPECT_EQ(putsTo("/stores/s60"), 0u);
}

// Rates written by another screen while the table is open reach the fields the
// user left alone; what he typed stays. A field typed here that was written
// there too is told at Save, nothing sent; saving again sends both.
TEST_F(AppFixture, DefaultRatesWrittenElsewhereMergeWithWhatTheUserTyped)
{
    useLanguage("en");
    server->put("stores", storeWithoutRates());
    RatesEditor* editor = openFreshRates(QStringLiteral("s60"));
    ASSERT_NE(editor, nullptr);
    typeCell(editor, 2, 1, QStringLiteral("777"));
    // The last field is still being typed in when the rates come.
    typeCell(editor, 4, 0, QStringLiteral("999"));
    ASSERT_EQ(editor->model()->texts()[2][1], QStringLiteral("777"));
    ASSERT_EQ(editor->model()->texts()[4][0], QStringLiteral("999"));

    StoreUpdate update;
    std::vector<std::optional<List<std::optional<Number>>>> rows;
    for (int i = 0; i < 58; ++i)
        rows.emplace_back(List<std::optional<Number>>(std::vector<std::optional<Number>>{Number(300LL + i), Number(500LL)}));
    update.defaultShippingRates = ShippingRatesTable(std::move(rows));
    auto writing = StoreWriteQueue::of(window.get()).send("s60", std::move(update));
    selvo::testing::runTask(std::move(writing));
    const auto cell = [editor](int wilaya, int column) { return editor->model()->texts()[std::size_t(wilaya)][std::size_t(column)]; };
    ASSERT_TRUE(waitUntil([&] { return cell(0, 0) == QStringLiteral("300"); })) << cell(0, 0).toStdString();
    EXPECT_EQ(cell(2, 0), QStringLiteral("302"));
    EXPECT_EQ(cell(2, 1), QStringLiteral("777"));
    EXPECT_EQ(cell(57, 1), QStringLiteral("500"));
    EXPECT_EQ(cell(4, 0), QStringLiteral("999"));
    EXPECT_EQ(cell(4, 1), QStringLiteral("500"));

    server->clearLog();
    SnackTexts snacks;
    click(QStringLiteral("ratesSave"));
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Changed elsewhere while you were editing: Laghouat – Home (500), "
                                              "Batna – Office (304). Nothing was saved"),
                               8000))
        << snacks.texts.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(putsTo("/stores/s60"), 0u);
    EXPECT_EQ(cell(2, 1), QStringLiteral("777"));
    click(QStringLiteral("ratesSave"));
    ASSERT_TRUE(waitUntil([] { return putsTo("/stores/s60") == 1; }, 8000));
    const ordered_json saved = server->requests("PUT", "/stores/s60")[0].json()["defaultShippingRates"];
    EXPECT_EQ(saved[0].dump(), "[300,500]");
    EXPECT_EQ(saved[2].dump(), "[302,777]");
    EXPECT_EQ(saved[4].dump(), "[999,500]");
    // Off the page: the next test looks its own table up.
    application->router()->go(QStringLiteral("/stores/s60/orders"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s60/orders"), 8000));
    EXPECT_TRUE(waitUntil([] { return visible<RatesEditor>(QStringLiteral("ratesEditor")) == nullptr; }));
}

// Rates written elsewhere after Save was pressed, during its one-second wait,
// stay: the write lays the fields typed here over the store's table as it is
// when the write leaves.
TEST_F(AppFixture, DefaultRatesWrittenDuringTheSavesWaitStay)
{
    useLanguage("en");
    server->put("stores", storeWithoutRates());
    RatesEditor* editor = openFreshRates(QStringLiteral("s60"));
    ASSERT_NE(editor, nullptr);
    typeCell(editor, 2, 1, QStringLiteral("888"));
    SnackTexts snacks;
    click(QStringLiteral("ratesSave"));
    StoreUpdate update;
    std::vector<std::optional<List<std::optional<Number>>>> rows(58);
    rows[6] = List<std::optional<Number>>(std::vector<std::optional<Number>>{Number(300LL), Number(500LL)});
    update.defaultShippingRates = ShippingRatesTable(std::move(rows));
    auto writing = StoreWriteQueue::of(window.get()).send("s60", std::move(update));
    selvo::testing::runTask(std::move(writing));
    ASSERT_EQ(putsTo("/stores/s60"), 1u);  // the save still waits
    ASSERT_TRUE(snacks.waitFor(QStringLiteral("Prices updated successfully")));
    // The snack bars outlive a test with the application: one of the test
    // before may be the one seen, so the save's own write is waited for.
    ASSERT_TRUE(waitUntil([] { return putsTo("/stores/s60") == 2u; }, 8000));
    const ordered_json saved = server->requests("PUT", "/stores/s60")[1].json()["defaultShippingRates"];
    EXPECT_EQ(saved[2].dump(), "[null,888]");
    EXPECT_EQ(saved[6].dump(), "[300,500]");
    application->router()->go(QStringLiteral("/stores/s60/orders"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s60/orders"), 8000));
    EXPECT_TRUE(waitUntil([] { return visible<RatesEditor>(QStringLiteral("ratesEditor")) == nullptr; }));
}

TEST_F(AppFixture, DefaultRatesKeepRealsRefuseTextAndShowTheServersCellMessages)
{
    useLanguage("en");
    RatesEditor* editor = openRates(QStringLiteral("s6"));
    ASSERT_NE(editor, nullptr);
    RatesTableModel* model = editor->model();
    EXPECT_EQ(model->texts()[4][0], QStringLiteral("450.5"));
    EXPECT_EQ(model->texts()[1][0], QString());
    SnackTexts snacks;

    // An untouched save keeps the real and the nulls.
    click(QStringLiteral("ratesSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Prices updated successfully")));
    auto puts = server->requests("PUT", "/stores/s6");
    ASSERT_EQ(puts.size(), 1u);
    const ordered_json rows = puts[0].json()["defaultShippingRates"];
    EXPECT_EQ(rows[4][0].dump(), "450.5");
    EXPECT_EQ(rows[1], ordered_json::array({nullptr, 800}));
    EXPECT_EQ(rows[32], ordered_json::array({nullptr, nullptr}));

    // Text that is no number shows its message and stops the save.
    server->clearLog();
    typeCell(editor, 0, 0, QStringLiteral("12abc"));
    EXPECT_EQ(model->messageAt(0, 0), QStringLiteral("Value must be numeric."));
    click(QStringLiteral("ratesSave"));
    pause(1400);
    EXPECT_EQ(putsTo("/stores/s6"), 0u);
    SnackTexts::skip();

    // Fill all: desk 400 everywhere, home empty; nothing sent.
    click(QStringLiteral("ratesFillAll"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("fillAllDesk")) != nullptr; }));
    type(QStringLiteral("fillAllDesk"), QStringLiteral("400"));
    QTest::keyClick(visible(QStringLiteral("fillAllDesk")), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return model->texts()[57][0] == QStringLiteral("400"); }));
    for (const auto& row : model->texts())
        EXPECT_TRUE(row[0] == QStringLiteral("400") && row[1].isEmpty());
    EXPECT_EQ(model->messageAt(0, 0), std::nullopt);
    EXPECT_TRUE(server->requests("PUT", "/stores/s6").empty());

    // A 422 names Batna's home price.
    server->script("PUT", "/stores/s6",
                   Answer::json(422, {{"errors", {{{"message", "m"}, {"field", "defaultShippingRates.4.1"}}}}}), 1);
    click(QStringLiteral("ratesSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("An error occurred while updating prices")));
    SnackTexts::skip();
    EXPECT_EQ(model->messageAt(4, 1), QStringLiteral("m"));
    EXPECT_EQ(model->messageAt(4, 0), std::nullopt);
    snacks.texts.clear();
    click(QStringLiteral("ratesSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Prices updated successfully")));
    EXPECT_EQ(model->messageAt(4, 1), std::nullopt);

    click(QStringLiteral("ratesReset"));  // back to the saved rates
    EXPECT_EQ(model->texts()[3][0], QStringLiteral("400"));
}

TEST_F(AppFixture, DefaultRatesExportAndImportFiles)
{
    useLanguage("en");
    QTemporaryDir folder;
    std::vector<std::optional<QString>> answers{folder.filePath("rates.csv"), std::nullopt};
    std::size_t asked = 0;
    application->scope()->addHolder<SavePathSeam>(new SavePathSeam(
        [&](QString name, QString) -> QCoro::Task<std::optional<QString>> {
            EXPECT_EQ(name, QStringLiteral("shipping_rates.csv"));
            co_return answers.at(asked++);
        }));
    auto* chooser = static_cast<FakeFileChooser*>(application->scope()->addHolder<FileChooser>(new FakeFileChooser));
    RatesEditor* editor = openRates(QStringLiteral("s6"));
    ASSERT_NE(editor, nullptr);
    SnackTexts snacks;
    click(QStringLiteral("ratesExport"));
    // The path as the system writes it: backslashes on Windows.
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("File saved at ") + QDir::toNativeSeparators(folder.filePath("rates.csv"))));
    QFile file(folder.filePath("rates.csv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("wilaya,toDesk,toHome\r\nAdrar,"));
    const int shown = int(snacks.texts.size());
    click(QStringLiteral("ratesExport"));  // cancelled
    pause(500);
    EXPECT_EQ(int(snacks.texts.size()), shown);

    QByteArray seventy = "wilaya,toDesk,toHome\n";
    for (int i = 1; i <= 70; ++i)
        seventy += "w," + QByteArray::number(i) + "," + QByteArray::number(i * 2) + "\n";
    chooser->answers.push_back(std::vector<ChosenFile>{{"r.csv", seventy.size(), seventy, "/tmp/r.csv"}});
    click(QStringLiteral("ratesImport"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Data imported successfully")));
    EXPECT_EQ(editor->model()->texts()[57][1], QStringLiteral("116"));
    EXPECT_EQ(chooser->calls.back().extensions, QStringList{QStringLiteral("csv")});
    EXPECT_TRUE(server->requests("PUT", "/stores/s6").empty());
}

ShippingMethodForm* openForm(const QString& storeId, std::optional<ShippingMethod> method = std::nullopt)
{
    showShippingMethodDialog(AppFixture::window.get(), sdkShippingCalls(), storeId, std::move(method));
    ShippingMethodForm* form = nullptr;
    waitUntil([&] { return (form = visible<ShippingMethodForm>(QStringLiteral("shippingMethodForm"))) != nullptr; });
    pause(300);
    return form;
}

ShippingMethod seededMethod(const std::string& id)
{
    const ordered_json json = AppFixture::server->item("shipping_methods", id);
    const std::string text = json.dump();
    simdjson::dom::parser parser;
    return ShippingMethod::fromJson(parser.parse(text).value());
}

QStringList menuEntries(ShippingMethodForm* form)
{
    click(QStringLiteral("carrierMenuButton"));
    QMenu* menu = form->findChild<QMenu*>(QStringLiteral("carrierMenu"));
    QStringList texts;
    if (!menu)
        return texts;
    waitUntil([&] { return menu->isVisible(); }, 2000);
    for (QAction* action : menu->actions())
        texts << action->text();
    menu->hide();
    return texts;
}

void triggerEntry(ShippingMethodForm* form, const QString& name)
{
    click(QStringLiteral("carrierMenuButton"));
    QMenu* menu = form->findChild<QMenu*>(QStringLiteral("carrierMenu"));
    ASSERT_NE(menu, nullptr);
    for (QAction* action : menu->actions())
        if (action->objectName() == name) {
            menu->hide();
            action->trigger();
            return;
        }
    ADD_FAILURE() << name.toStdString();
}

TEST_F(AppFixture, MethodFormAddsWithEveryKeyAndEditsAsPublished)
{
    useLanguage("en");
    ASSERT_NE(openRates(QStringLiteral("s6")), nullptr);
    ShippingMethodForm* form = openForm(QStringLiteral("s6"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(menuEntries(form), (QStringList{QStringLiteral("Fill all with value"), QStringLiteral("Copy from Yalidine")}));
    type(QStringLiteral("methodName"), QStringLiteral("Rapide"));
    SnackTexts snacks;
    server->clearLog();
    click(QStringLiteral("methodSave"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Prices updated")));
    const auto posts = server->requests("POST", "/shipping_methods");
    ASSERT_EQ(posts.size(), 1u);
    const ordered_json body = posts[0].json();
    EXPECT_EQ(keysOf(body), (std::vector<std::string>{"id", "metadata", "name", "description", "logoUrl", "ondarkLogoUrl",
                                                      "price", "forks", "sourceId", "storeId", "rates", "status", "policy",
                                                      "verifiedAt"}));
    EXPECT_EQ(body["metadata"], ordered_json::object());
    EXPECT_EQ(body["name"], "Rapide");
    EXPECT_EQ(body["storeId"], "s6");
    EXPECT_EQ(body["rates"].size(), 58u);
    EXPECT_EQ(body["status"], "published");
    EXPECT_EQ(body["policy"], "private");
    EXPECT_TRUE(waitUntil([] { return visible<ShippingMethodForm>(QStringLiteral("shippingMethodForm")) == nullptr; }));
    const auto* stores = ReraviriStoresBloc::of(window.get());
    ASSERT_TRUE(stores->state().shippingMethods);
    EXPECT_EQ(stores->state().shippingMethods->front().name, "Rapide");

    // The draft method: its 48 rows and ten empty ones, saved as published.
    form = openForm(QStringLiteral("s6"), seededMethod("sm4").copyWith([](ShippingMethod& m) {
        m.status = ShippingMethodStatus::draft;
    }));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->editor()->model()->texts()[47][0], QStringLiteral("400"));
    EXPECT_EQ(form->editor()->model()->texts()[48][0], QString());
    // A logo and the policy changed elsewhere while the form is open stay.
    ordered_json stored = server->item("shipping_methods", "sm4");
    stored["logoUrl"] = "https://cdn.example.dz/new-logo.png";
    stored["policy"] = "public";
    server->put("shipping_methods", stored);
    server->clearLog();
    click(QStringLiteral("methodSave"));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("PUT", "/shipping_methods/sm4").empty(); }));
    const ordered_json put = server->requests("PUT", "/shipping_methods/sm4")[0].json();
    EXPECT_EQ(put["status"], "published");
    EXPECT_FALSE(put.contains("description"));
    EXPECT_FALSE(put.contains("logoUrl"));
    EXPECT_FALSE(put.contains("policy"));
    stored = server->item("shipping_methods", "sm4");
    EXPECT_EQ(stored["logoUrl"], "https://cdn.example.dz/new-logo.png");
    EXPECT_EQ(stored["policy"], "public");
    EXPECT_EQ(put["rates"].size(), 58u);
    EXPECT_TRUE(server->requests("POST", "/shipping_methods").empty());
    EXPECT_NE(visible<ShippingMethodForm>(QStringLiteral("shippingMethodForm")), nullptr);  // an edit stays open
    closeRoutes();
}

// A teammate renames the method and changes one wilaya's rates while the form
// is open on it: the save sends the wilaya changed here over the method as the
// server holds it, so the teammate's rate and name stay.
TEST_F(AppFixture, MethodFormKeepsWhatATeammateChangedMeanwhile)
{
    useLanguage("en");
    ASSERT_NE(openRates(QStringLiteral("s6")), nullptr);
    ShippingMethodForm* form = openForm(QStringLiteral("s6"), seededMethod("sm4"));
    ASSERT_NE(form, nullptr);
    form->editor()->model()->setText(0, 0, QStringLiteral("450"));
    ordered_json stored = server->item("shipping_methods", "sm4");
    stored["name"] = "Livraison Nour Express";
    stored["rates"][5] = ordered_json::array({500, 800});
    server->put("shipping_methods", stored);
    server->clearLog();
    click(QStringLiteral("methodSave"));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("PUT", "/shipping_methods/sm4").empty(); }));
    const ordered_json put = server->requests("PUT", "/shipping_methods/sm4")[0].json();
    EXPECT_FALSE(put.contains("name"));
    stored = server->item("shipping_methods", "sm4");
    EXPECT_EQ(stored["name"], "Livraison Nour Express");
    EXPECT_EQ(stored["rates"][0], ordered_json::array({450, 650}));
    EXPECT_EQ(stored["rates"][5], ordered_json::array({500, 800}));
    EXPECT_EQ(stored["rates"][6], ordered_json::array({400, 650}));
    // The form shows what the save laid in, so its next save does not send the old copy back.
    ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::success; }));
    EXPECT_EQ(form->editor()->model()->texts()[5][0], QStringLiteral("500"));
    EXPECT_EQ(visible<QLineEdit>(QStringLiteral("methodName"))->text(), QStringLiteral("Livraison Nour Express"));
    server->clearLog();
    click(QStringLiteral("methodSave"));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("PUT", "/shipping_methods/sm4").empty(); }));
    ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::success; }));
    stored = server->item("shipping_methods", "sm4");
    EXPECT_EQ(stored["name"], "Livraison Nour Express");
    EXPECT_EQ(stored["rates"][0], ordered_json::array({450, 650}));
    EXPECT_EQ(stored["rates"][5], ordered_json::array({500, 800}));
    closeRoutes();
}

// A field typed here that a teammate set to another value meanwhile (the name,
// one wilaya's rate): the save sends nothing and names it with the stored
// value; the form keeps what was typed and the next save sends it, the
// teammate's other change staying.
TEST_F(AppFixture, MethodFormTellsAFieldATeammateChangedToo)
{
    const struct {
        const char* what;
        std::function<void(ShippingMethodForm*)> mine;
        std::function<void(ordered_json&)> theirs;
        const char* named;
        std::function<void(const ordered_json&)> sent;
    } cases[] = {
        {"the name", [](ShippingMethodForm*) { type(QStringLiteral("methodName"), QStringLiteral("Nour Rapide")); },
         [](ordered_json& method) {
             method["name"] = "Nour Express";
             method["rates"][5] = ordered_json::array({500, 800});
         },
         "Shipping method name (Nour Express)",
         [](const ordered_json& stored) {
             EXPECT_EQ(stored["name"], "Nour Rapide");
             EXPECT_EQ(stored["rates"][5], ordered_json::array({500, 800}));
         }},
        {"a rate", [](ShippingMethodForm* form) { form->editor()->model()->setText(1, 1, QStringLiteral("700")); },
         [](ordered_json& method) {
             method["rates"][1] = ordered_json::array({400, 900});
             method["rates"][0] = ordered_json::array({300, 650});
         },
         "Chlef – Home (900)",
         [](const ordered_json& stored) {
             EXPECT_EQ(stored["rates"][1], ordered_json::array({400, 700}));
             EXPECT_EQ(stored["rates"][0], ordered_json::array({300, 650}));
         }},
    };
    useLanguage("en");
    const ordered_json seeded = server->item("shipping_methods", "sm4");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server->put("shipping_methods", seeded);
        ASSERT_NE(openRates(QStringLiteral("s6")), nullptr);
        ShippingMethodForm* form = openForm(QStringLiteral("s6"), seededMethod("sm4"));
        ASSERT_NE(form, nullptr);
        c.mine(form);
        ordered_json stored = seeded;
        c.theirs(stored);
        server->put("shipping_methods", stored);
        server->clearLog();
        click(QStringLiteral("methodSave"));
        ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::error; }));
        EXPECT_TRUE(server->requests("PUT", "/shipping_methods/sm4").empty());
        EXPECT_EQ(visible<QLabel>(QStringLiteral("methodAlertText"))->text(),
                  QStringLiteral("Changed elsewhere while you were editing: %1. Nothing was saved; the form keeps your values, "
                                 "and saving again puts them in place of those.")
                      .arg(QString::fromUtf8(c.named)));
        click(QStringLiteral("methodSave"));
        ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::success; }));
        c.sent(server->item("shipping_methods", "sm4"));
        closeRoutes();
    }
}

// A new method "Nocturne" saved from its form on s6's rates, the form closed
// by Escape while `hold` holds the post, then `gate` opened.
void saveNewMethodThenEscape(selvo::testing::AnswerGate& gate, selvo::testing::StandInServer::Handler hold)
{
    useLanguage("en");
    ASSERT_NE(openRates(QStringLiteral("s6")), nullptr);
    ShippingMethodForm* form = openForm(QStringLiteral("s6"));
    ASSERT_NE(form, nullptr);
    type(QStringLiteral("methodName"), QStringLiteral("Nocturne"));
    AppFixture::server->route("POST", "/shipping_methods", std::move(hold));
    AppFixture::server->clearLog();
    click(QStringLiteral("methodSave"));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("POST", "/shipping_methods").empty(); }, 5000));
    QWidget* focused = AppFixture::window->focusWidget();
    QTest::keyClick(focused ? focused : form, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible<ShippingMethodForm>(QStringLiteral("shippingMethodForm")) == nullptr; }));
    gate.open();
}

// Closed by Escape while its save is on its way, the form's new method still
// reaches the store's list when the answer comes.
TEST_F(AppFixture, MethodFormClosedWhileItsSaveIsOnItsWayStillListsTheMethod)
{
    selvo::testing::AnswerGate gate;
    SnackTexts snacks;
    saveNewMethodThenEscape(gate, gate.holdThenPass());
    const auto* stores = ReraviriStoresBloc::of(window.get());
    EXPECT_TRUE(waitUntil([&] {
        const auto& methods = stores->state().shippingMethods;
        return methods && std::any_of(methods->begin(), methods->end(),
                                      [](const ShippingMethod& m) { return m.name == "Nocturne"; });
    }));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Prices updated")));
    server->clearLog();  // the tests after count their own posts
}

// Closed by Escape while its save is on its way, a form the server then
// refuses tells it over the window.
TEST_F(AppFixture, MethodFormClosedWhileItsSaveIsOnItsWayTellsARefusal)
{
    selvo::testing::AnswerGate gate;
    SnackTexts snacks;
    saveNewMethodThenEscape(gate, gate.holdFirstThenAnswer(
                                      Answer::json(422, {{"errors", {{{"message", "Name taken"}, {"field", "name"}}}}})));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Error updating prices\nName taken")));
    server->clearLog();
}

// A new method whose answer was lost may have been made: the next Save looks
// for it by the id the form gave it and takes it, never making a second; one
// lost on its way is sent again, and while the method cannot be read the next
// Save looks first.
TEST_F(AppFixture, MethodFormLooksForACreateWhoseAnswerWasLostBeforeSendingAgain)
{
    const struct {
        const char* name;
        bool reaches;    // the lost create reached the server
        int unreadable;  // reads of the method that fail
        std::size_t posts;
    } cases[] = {
        {"made, its answer lost", true, 0, 1},
        {"lost on its way", false, 0, 2},
        {"made, the method unreadable once", true, 1, 1},
    };
    useLanguage("en");
    ASSERT_NE(openRates(QStringLiteral("s6")), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = std::string("Perdu ") + c.name;
        auto posted = std::make_shared<std::atomic<int>>(0);
        server->route("POST", "/shipping_methods", [posted, reaches = c.reaches](const selvo::testing::LoggedRequest& request)
                                                       -> std::optional<Answer> {
            if ((*posted)++ > 0)
                return std::nullopt;
            if (reaches) {
                ordered_json method = request.json();
                if (!method["id"].is_string())
                    method["id"] = AppFixture::server->freshId("shipping_methods");
                method["createdAt"] = "2026-12-15T10:00:00.000Z";
                method["updatedAt"] = "2026-12-15T10:00:00.000Z";
                AppFixture::server->put("shipping_methods", method);
            }
            return Answer{.status = 200, .body = "{\"id\":", .dropConnection = true};
        });
        auto reads = std::make_shared<std::atomic<int>>(0);
        server->route("GET", "/shipping_methods/[^/]+", [reads, unreadable = c.unreadable](const selvo::testing::LoggedRequest&)
                                                            -> std::optional<Answer> {
            if ((*reads)++ < unreadable)
                return Answer::json(503, {{"message", "Unavailable"}});
            return std::nullopt;
        });
        ShippingMethodForm* form = openForm(QStringLiteral("s6"));
        ASSERT_NE(form, nullptr);
        type(QStringLiteral("methodName"), QString::fromStdString(name));
        server->clearLog();
        QPointer<ShippingMethodForm> open(form);
        for (int save = 0; open; ++save) {
            ASSERT_LE(save, 2);
            click(QStringLiteral("methodSave"));
            ASSERT_TRUE(waitUntil([&] { return !open || open->status() == FutureStatus::error; }, 8000));
        }
        std::size_t made = 0;
        for (const auto& method : server->items("shipping_methods"))
            made += method.value("name", "") == name;
        EXPECT_EQ(made, 1u);
        EXPECT_EQ(server->requests("POST", "/shipping_methods").size(), c.posts);
        const auto* stores = ReraviriStoresBloc::of(window.get());
        EXPECT_TRUE(stores->state().shippingMethods &&
                    std::any_of(stores->state().shippingMethods->begin(), stores->state().shippingMethods->end(),
                                [&](const ShippingMethod& m) { return m.name == name; }));
    }
    server->clearLog();
}

TEST_F(AppFixture, MethodFormCopiesCarrierFeesAndKeepsCredentialsOutOfTexts)
{
    useLanguage("en");
    go(QStringLiteral("/stores/s1/orders"));
    pause(500);
    closeRoutes();
    ShippingMethodForm* form = openForm(QStringLiteral("s1"));
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(menuEntries(form).size(), 4);
    SnackTexts snacks;
    console().clear();
    server->script("GET", "/stores/s1/integrations/ecotrack/fees", Answer::json(500, {{"message", "down"}}), 1);
    triggerEntry(form, QStringLiteral("copyFrom-ecotrack"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("down")));
    SnackTexts::skip();
    EXPECT_FALSE(form->isCopying());
    for (const auto& row : form->editor()->model()->texts())
        EXPECT_TRUE(row[0].isEmpty());
    for (const QString& text : snacks.texts + console())
        EXPECT_FALSE(text.contains(QStringLiteral("demoEcotrackToken0s1x9Kq2Lm7Np4Rt8Vw3Yz6Bc1Df5Gh0Jk2Mn4Pq8St"))) << text.toStdString();

    ordered_json fees = ordered_json::array();
    for (int i = 0; i < 60; ++i)
        fees.push_back(i == 4 ? ordered_json::array({350, 600}) : ordered_json::array({500, nullptr}));
    server->script("GET", "/stores/s1/integrations/ecotrack/fees", Answer::json(200, fees), 1);
    triggerEntry(form, QStringLiteral("copyFrom-ecotrack"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Prices copied from Ecotrack")));
    EXPECT_EQ(form->editor()->model()->texts()[4][0], QStringLiteral("350"));
    EXPECT_EQ(form->editor()->model()->texts()[4][1], QStringLiteral("600"));
    EXPECT_EQ(form->editor()->model()->texts()[57][1], QString());
    const auto calls = server->requests("GET", "/stores/s1/integrations/ecotrack/fees");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().queryValues("token"), std::vector<std::string>{"demoEcotrackToken0s1x9Kq2Lm7Np4Rt8Vw3Yz6Bc1Df5Gh0Jk2Mn4Pq8St"});
    EXPECT_EQ(calls.back().queryValues("baseUrl"), std::vector<std::string>{"https://ecotrack.example"});
    EXPECT_TRUE(server->requests("POST", "/shipping_methods").empty());
    closeRoutes();
}

// A carrier copy stays busy through changes of the store (another screen's
// write, a realtime update), so a second copy cannot start over it; its fees
// land once it answers.
TEST_F(AppFixture, MethodFormKeepsOneCarrierCopyBusyThroughStoreChanges)
{
    useLanguage("en");
    go(QStringLiteral("/stores/s1/orders"));
    closeRoutes();
    ShippingMethodForm* form = openForm(QStringLiteral("s1"));
    ASSERT_NE(form, nullptr);
    auto* stores = ReraviriStoresBloc::of(window.get());
    ASSERT_TRUE(stores->state().store);
    ordered_json fees = ordered_json::array();
    for (int i = 0; i < 58; ++i)
        fees.push_back(ordered_json::array({i == 0 ? 450 : 500, 700}));
    selvo::testing::AnswerGate gate;
    Answer held = Answer::json(200, fees);
    held.held = gate.held();
    const std::string path = "/stores/s1/integrations/ecotrack/fees";
    server->clearLog();
    server->script("GET", path, held, 1);
    SnackTexts snacks;
    triggerEntry(form, QStringLiteral("copyFrom-ecotrack"));
    ASSERT_TRUE(waitUntil([&] { return server->requests("GET", path).size() == 1; }));
    auto* menuButton = form->findChild<BusyButton*>(QStringLiteral("carrierMenuButton"));
    ASSERT_NE(menuButton, nullptr);
    EXPECT_TRUE(form->isCopying());

    const Store original = *stores->state().store;
    Store renamed = original;
    renamed.name += " (renamed)";
    QSignalSpy changes(stores, &ReraviriStoresBloc::stateChanged);
    stores->add(reraviri_stores_event::Set{renamed});
    ASSERT_TRUE(waitUntil([&] { return !changes.isEmpty(); }));
    EXPECT_TRUE(form->isCopying());
    EXPECT_TRUE(menuButton->isBusy());
    triggerEntry(form, QStringLiteral("copyFrom-ecotrack"));
    spinEventLoop(200);
    EXPECT_EQ(server->requests("GET", path).size(), 1u);

    gate.open();
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Prices copied from Ecotrack")));
    EXPECT_FALSE(form->isCopying());
    EXPECT_FALSE(menuButton->isBusy());
    EXPECT_EQ(form->editor()->model()->texts()[0][0], QStringLiteral("450"));
    EXPECT_EQ(server->requests("GET", path).size(), 1u);
    closeRoutes();
    stores->add(reraviri_stores_event::Set{original});
    EXPECT_TRUE(waitUntil([&] { return stores->state().store && stores->state().store->name == original.name; }));
}

// Of two loads of the methods list the later one's answer stays: the earlier,
// read before a method was deleted and answered last, is dropped.
TEST_F(AppFixture, MethodsListKeepsTheLatestLoad)
{
    signInDemo();
    const ordered_json sm1 = server->item("shipping_methods", "sm1");
    const ordered_json sm2 = server->item("shipping_methods", "sm2");
    ShippingMethodsListCubit cubit(QStringLiteral("s1"), sdkShippingCalls());
    selvo::testing::AnswerGate gate;
    Answer earlier = Answer::json(200, {{"data", ordered_json::array({sm1, sm2})}, {"meta", {{"total", 2}}}});
    earlier.held = gate.held();
    server->script("GET", "/shipping_methods", earlier, 1);
    server->clearLog();
    auto first = cubit.load();
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/shipping_methods").empty(); }));
    selvo::testing::runTask(sv.shippingMethods.remove(QStringLiteral("sm2")));
    selvo::testing::runTask(cubit.load());
    gate.open();
    selvo::testing::runTask(std::move(first));
    std::vector<std::string> ids;
    for (const ShippingMethod& method : allMethods(cubit.state()))
        ids.push_back(method.id);
    EXPECT_NE(std::find(ids.begin(), ids.end(), "sm1"), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), "sm2"), ids.end());
    server->put("shipping_methods", sm2);
}

// A methods list that did not load reads the server's words, else the
// system's wording in the language it is read in, never a status line.
TEST_F(AppFixture, MethodsListFailureReadsTheServersWordsOrTheSystems)
{
    signInDemo();
    const auto& generic = [](const char* code) {
        useLanguage(code);
        return kitTexts(RootScope::translationsOf(window.get())).somethingWentWrong;
    };
    struct Case {
        const char* name;
        Answer answer;
        std::function<QString()> shown;
    } cases[] = {
        {"the server's words", Answer::json(500, {{"message", "Methods are resting"}}), [] { return QStringLiteral("Methods are resting"); }},
        {"a bare status, in French", Answer::json(503, ordered_json::object()), [&] { return generic("fr"); }},
        {"a bare status, in English", Answer::json(502, ordered_json::object()), [&] { return generic("en"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShippingMethodsListCubit cubit(QStringLiteral("s1"), sdkShippingCalls());
        server->script("GET", "/shipping_methods", c.answer, 1);
        selvo::testing::runTask(cubit.load());
        const auto* failed = std::get_if<ShippingMethodsListErrorState>(&cubit.state());
        ASSERT_TRUE(failed);
        const QString expected = c.shown();
        const QString read = failed->shown.in(RootScope::translationsOf(window.get()));
        EXPECT_EQ(read, expected);
        EXPECT_FALSE(read.contains(QStringLiteral("HTTP")));
    }
    useLanguage("en");
}

// A shipping list shows the loading logo until its answer is in, never "none
// added yet"; a list that did not load says so in the merchant's words, read
// again after a language switch, and its Retry loads it. An Add that could repeat a record the
// list holds is off until the list is in.
TEST_F(AppFixture, ShippingListsShowTheirLoadAndTheirFailureNeverAnEmptyList)
{
    struct Case {
        const char* name;
        QString location;
        std::string list;  // the request the stand-in holds, then refuses
        QString loading;
        QString empty;
        QString failed;
        QString retry;  // under `failed`
        QString row;    // a row of the list once loaded
        QString add;    // off while the list is not in
    } cases[] = {
        {"shipping methods", QStringLiteral("/stores/s1/shipping_methods"), "/shipping_methods",
         QStringLiteral("shippingMethodsLoading"), QStringLiteral("noShippingMethods"),
         QStringLiteral("shippingMethodsFailed"), QStringLiteral("settingsRetry"), QStringLiteral("methodRow"),
         QStringLiteral("addShippingMethod")},
        {"shipping prices", QStringLiteral("/stores/s1/settings/shipping"), "/shipping_prices",
         QStringLiteral("shippingPricesLoading"), QStringLiteral("noShippingPrices"),
         QStringLiteral("shippingPricesError"), QStringLiteral("retryShippingPrices"), QStringLiteral("priceRow-sp-home"),
         QStringLiteral("addShippingPrice")},
    };
    const auto blockText = [](const QString& name) {
        QStringList texts;
        if (QWidget* block = visible(name))
            for (const QLabel* label : block->findChildren<QLabel*>())
                texts << label->text();
        return texts.join(u'\n');
    };
    const auto addOn = [&](const Case& c) {
        const auto* add = visible<QPushButton>(c.add);
        return add && add->isEnabled();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage("en");
        // The store read whole first: its own read of the methods is not held.
        go(c.location);
        ASSERT_TRUE(waitUntil([&] { return visible(c.row) != nullptr; }, 8000));
        go(QStringLiteral("/stores/s1/orders"));
        auto refusing = std::make_shared<std::atomic<bool>>(true);
        selvo::testing::AnswerGate gate;
        server->route("GET", c.list, [refusing, held = gate.held()](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
            if (!*refusing)
                return std::nullopt;
            held.wait_for(std::chrono::seconds(60));
            return Answer::json(500, ordered_json::object());
        });
        const auto stopRefusing = qScopeGuard([&] {
            *refusing = false;
            gate.open();
        });
        application->router()->go(c.location);
        ASSERT_TRUE(waitUntil([&] { return visible(c.loading) != nullptr; }, 8000));
        EXPECT_EQ(visible(c.empty), nullptr);
        EXPECT_NE(visible(c.add), nullptr);
        EXPECT_FALSE(addOn(c));
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return visible(c.failed) != nullptr; }, 8000));
        EXPECT_EQ(visible(c.empty), nullptr);
        EXPECT_EQ(visible(c.loading), nullptr);
        EXPECT_FALSE(addOn(c));
        for (const char* code : {"fr", "ar", "en"}) {
            SCOPED_TRACE(code);
            useLanguage(code);
            const QString wording = kitTexts(RootScope::translationsOf(window.get())).somethingWentWrong;
            EXPECT_TRUE(waitUntil([&] { return blockText(c.failed).contains(wording); })) << blockText(c.failed).toStdString();
            EXPECT_FALSE(blockText(c.failed).contains(QStringLiteral("HTTP")));
            selvo::testing::saveScreenshot(window.get(), c.failed + QStringLiteral("_") + QLatin1String(code));
        }
        *refusing = false;
        auto* retry = visible(c.failed)->findChild<QPushButton*>(c.retry);
        ASSERT_NE(retry, nullptr);
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        EXPECT_TRUE(waitUntil([&] { return visible(c.row) != nullptr; }, 8000));
        EXPECT_EQ(visible(c.failed), nullptr);
        EXPECT_TRUE(addOn(c));
    }
}

// A shipping list whose reload fails keeps the rows it showed under a line
// that says the list could not be refreshed and why (the server's words, read
// again in each language), with Retry; the Add stays on, the list being in.
TEST_F(AppFixture, AFailedReloadKeepsTheRowsUnderALineWithRetry)
{
    struct Case {
        const char* name;
        QString location;
        std::string list;
        QString row;
        QString add;
        std::function<void()> reload;
    } cases[] = {
        {"shipping methods", QStringLiteral("/stores/s1/shipping_methods"), "/shipping_methods",
         QStringLiteral("methodRow"), QStringLiteral("addShippingMethod"),
         [] { markChange(QStringLiteral("shipping_methods"), QStringLiteral("s1"), QString(), ChangeKind::updated); }},
        {"shipping prices", QStringLiteral("/stores/s1/settings/shipping"), "/shipping_prices",
         QStringLiteral("priceRow-sp-home"), QStringLiteral("addShippingPrice"),
         [] { QTest::mouseClick(visible(QStringLiteral("refreshShippingPrices")), Qt::LeftButton); }},
    };
    const auto line = [] { return visible<RefreshFailedLine>(QStringLiteral("refreshFailedLine")); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage("en");
        go(c.location);
        ASSERT_TRUE(waitUntil([&] { return visible(c.row) != nullptr; }, 8000));
        EXPECT_EQ(line(), nullptr);
        auto refusing = std::make_shared<std::atomic<bool>>(true);
        server->route("GET", c.list, [refusing](const selvo::testing::LoggedRequest&) -> std::optional<Answer> {
            if (!*refusing)
                return std::nullopt;
            return Answer::json(500, {{"message", "The list is resting"}});
        });
        const auto stopRefusing = qScopeGuard([&] { *refusing = false; });
        c.reload();
        ASSERT_TRUE(waitUntil([&] { return line() != nullptr; }, 8000));
        EXPECT_NE(visible(c.row), nullptr);
        const auto* add = visible<QPushButton>(c.add);
        ASSERT_NE(add, nullptr);
        EXPECT_TRUE(add->isEnabled());
        for (const char* code : {"fr", "ar", "en"}) {
            SCOPED_TRACE(code);
            useLanguage(code);
            const QString said = kitTexts(RootScope::translationsOf(window.get())).listNotRefreshed;
            EXPECT_TRUE(waitUntil([&] { return line() && line()->text() == said; }));
            EXPECT_EQ(line()->why(), QStringLiteral("The list is resting"));
            EXPECT_NE(visible(c.row), nullptr);
            selvo::testing::saveScreenshot(window.get(), c.add + QStringLiteral("_notRefreshed_") + QLatin1String(code));
        }
        *refusing = false;
        QPushButton* retry = line()->retryButton();
        QTest::mouseClick(retry, Qt::LeftButton, {}, retry->rect().center());
        EXPECT_TRUE(waitUntil([&] { return line() == nullptr && visible(c.row) != nullptr; }, 8000));
    }
}

TEST_F(AppFixture, MethodsPageShowsCardsRowsSheetAndDeletes)
{
    useLanguage("en");
    auto* launcher = static_cast<RecordingUrlLauncher*>(
        application->scope()->addHolder<UrlLauncher>(new RecordingUrlLauncher));
    go(QStringLiteral("/stores/s1/orders"));
    pause(300);
    server->clearLog();
    go(QStringLiteral("/stores/s1/shipping_methods"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("methodCard")) != nullptr; }, 8000));
    closeRoutes();
    const auto lists = server->requests("GET", "/shipping_methods");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].query, (Pairs{{"store_id", "s1"}}));
    int cards = 0;
    for (QWidget* card : window->findChildren<QWidget*>(QStringLiteral("methodCard")))
        cards += card->isVisible() ? 1 : 0;
    EXPECT_EQ(cards, 2);
    QStringList rows;
    for (QWidget* row : window->findChildren<QWidget*>(QStringLiteral("methodRow")))
        for (QLabel* label : row->findChildren<QLabel*>())
            if (label->text().startsWith(QStringLiteral("Delivery")))
                rows << label->text();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("Delivery: 0DA"), QStringLiteral("Delivery: 0DA")}));

    click(QStringLiteral("deleteStoreMail"));
    ASSERT_EQ(launcher->launched.size(), 1u);
    EXPECT_EQ(launcher->launched[0].toString(QUrl::FullyEncoded),
              QStringLiteral("mailto:support@selvo.dz?subject=Delete%20my%20store&body=Please%20delete%20my%20store"));

    // The sheet on an existing method: range checks, then a PUT and no new method.
    click(QStringLiteral("methodCardEdit"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("sheetRate-05")) != nullptr; }));
    pause(300);
    type(QStringLiteral("sheetRate-05"), QStringLiteral("100001"));
    auto* form = visible<FormDialog>(QStringLiteral("shippingMethodSheetForm"));
    ASSERT_NE(form, nullptr);
    form->submit();
    pause(300);
    EXPECT_EQ(labelText(QStringLiteral("sheetRateMessage-05")), QStringLiteral("Value must be less than or equal to 100000."));
    type(QStringLiteral("sheetRate-05"), QStringLiteral("-1"));
    form->submit();
    pause(300);
    EXPECT_EQ(labelText(QStringLiteral("sheetRateMessage-05")), QStringLiteral("Value must be greater than or equal to 0."));
    EXPECT_TRUE(server->requests("PUT", "/shipping_methods/sm1").empty());
    type(QStringLiteral("sheetRate-05"), QStringLiteral("100000"));
    // The policy, the logo and another wilaya's rates changed elsewhere while the sheet is open stay.
    ordered_json stored = server->item("shipping_methods", "sm1");
    stored["policy"] = stored["policy"] == "public" ? "private" : "public";
    stored["logoUrl"] = "https://cdn.example.dz/elsewhere.png";
    stored["rates"][9] = ordered_json::array({777, 888});
    server->put("shipping_methods", stored);
    form->submit();
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("PUT", "/shipping_methods/sm1").empty(); }));
    const ordered_json put = server->requests("PUT", "/shipping_methods/sm1")[0].json();
    EXPECT_EQ(keysOf(put), std::vector<std::string>{"rates"});
    ASSERT_TRUE(waitUntil([] {
        return AppFixture::server->find("shipping_methods", "sm1")->at("rates")[4] == ordered_json::array({100000, 100000});
    }));
    const ordered_json kept = server->item("shipping_methods", "sm1");
    EXPECT_EQ(kept["policy"], stored["policy"]);
    EXPECT_EQ(kept["logoUrl"], "https://cdn.example.dz/elsewhere.png");
    EXPECT_EQ(kept["rates"][9], ordered_json::array({777, 888}));
    EXPECT_EQ(kept["name"], "Livraison standard");
    ASSERT_EQ(put["rates"].size(), 58u);
    EXPECT_EQ(put["rates"][4], ordered_json::array({100000, 100000}));
    EXPECT_EQ(put["rates"][3], nullptr);
    EXPECT_TRUE(server->requests("POST", "/shipping_methods").empty());
    pause(500);

    // A refused delete keeps the dialog; an accepted one drops the method.
    SnackTexts snacks;
    server->script("DELETE", "/shipping_methods/sm1", Answer::json(500, {{"message", "nope"}}), 1);
    click(QStringLiteral("methodCardDelete"));
    click(QStringLiteral("deleteMethodConfirm"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("nope")));
    EXPECT_NE(visible(QStringLiteral("deleteMethodConfirm")), nullptr);
    SnackTexts::skip();
    const auto* stores = ReraviriStoresBloc::of(window.get());
    click(QStringLiteral("deleteMethodConfirm"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Shipping method deleted")));
    ASSERT_TRUE(waitUntil([&] {
        const auto& methods = stores->state().shippingMethods;
        return methods && std::none_of(methods->begin(), methods->end(), [](const ShippingMethod& m) { return m.id == "sm1"; });
    }));
    server->put("shipping_methods", server->item("shipping_methods", "sm2"));
}

// The add sheet closed by Escape while its save is on its way: the new
// method's card joins the page once the answer comes.
TEST_F(AppFixture, MethodsPageShowsAMethodWhoseSheetClosedWhileItSaved)
{
    useLanguage("en");
    go(QStringLiteral("/stores/s1/shipping_methods"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("methodCard")) != nullptr; }, 8000));
    closeRoutes();
    const auto cards = [] {
        int shown = 0;
        for (QWidget* card : window->findChildren<QWidget*>(QStringLiteral("methodCard")))
            shown += card->isVisible() ? 1 : 0;
        return shown;
    };
    const int before = cards();
    click(QStringLiteral("addShippingMethod"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("sheetName")) != nullptr; }));
    pause(300);
    type(QStringLiteral("sheetName"), QStringLiteral("Express nuit"));
    selvo::testing::AnswerGate gate;
    server->route("POST", "/shipping_methods", gate.holdThenPass());
    server->clearLog();
    visible<FormDialog>(QStringLiteral("shippingMethodSheetForm"))->submit();
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("POST", "/shipping_methods").empty(); }));
    QWidget* field = visible(QStringLiteral("sheetName"));
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : field, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("sheetName")) == nullptr; }));
    gate.open();
    EXPECT_TRUE(waitUntil([&] { return cards() == before + 1; }));
    server->clearLog();  // the tests after count their own posts
}

// The methods page and the find page read on the window's background in each
// brightness, opened in either and switched both ways: their text is the
// theme's (white in dark), dimmed where it is secondary.
TEST_F(AppFixture, MethodsPagesTakeTheTextColourOfEachBrightness)
{
    useLanguage("en");
    const auto restore = qScopeGuard([] { useBrightness(Brightness::light); });
    struct Line {
        QString page;
        QString text;  // a label starting with it
        int alpha;
    };
    const Line lines[] = {
        {QStringLiteral("/stores/s1/shipping_methods"), QStringLiteral("Danger Zone"), 150},
        {QStringLiteral("/stores/s1/shipping_methods"), QStringLiteral("Express"), 255},
        {QStringLiteral("/stores/s1/shipping_methods"), QStringLiteral("For any inquiry"), 153},
        {QStringLiteral("/stores/s1/shipping_methods/create"), QStringLiteral("For any inquiry"), 153},
    };
    const auto shown = [](const QString& start) {
        for (QLabel* label : window->findChildren<QLabel*>())
            if (label->isVisible() && label->text().startsWith(start))
                return label->palette().color(QPalette::WindowText);
        return QColor();
    };
    for (const Brightness first : {Brightness::dark, Brightness::light}) {
        SCOPED_TRACE(first == Brightness::dark ? "from dark" : "from light");
        for (const QString& page : {QStringLiteral("/stores/s1/shipping_methods"), QStringLiteral("/stores/s1/shipping_methods/create")}) {
            go(QStringLiteral("/stores/s1/orders"));
            useBrightness(first);
            go(page);
            ASSERT_TRUE(waitUntil([&] { return shown(page.endsWith(QLatin1String("create")) ? lines[3].text : lines[0].text).isValid(); }, 8000));
            closeRoutes();
            for (const Brightness brightness : {first, first == Brightness::dark ? Brightness::light : Brightness::dark, first}) {
                useBrightness(brightness);
                QColor text = RootScope::themeOf(window.get()).colors.onSurface;
                for (const Line& line : lines)
                    if (line.page == page) {
                        text.setAlpha(line.alpha);
                        EXPECT_TRUE(waitUntil([&] { return shown(line.text) == text; }))
                            << line.text.toStdString() << (brightness == Brightness::dark ? " in dark: " : " in light: ")
                            << shown(line.text).name(QColor::HexArgb).toStdString();
                    }
            }
        }
    }
}

TEST_F(AppFixture, ShippingRatesRouteShowsThePricesOfAStoreWithACountrySelectsAndDeletes)
{
    useLanguage("en");
    const auto express = server->find("shipping_prices", "sp-express");
    ASSERT_TRUE(express);
    const auto putBack = qScopeGuard([&] { server->put("shipping_prices", *express); });
    go(QStringLiteral("/stores/s1/orders"));
    pause(300);
    server->clearLog();
    go(QStringLiteral("/stores/s1/shipping_rates"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("priceRow-sp-express")) != nullptr; }, 8000));
    closeRoutes();
    EXPECT_EQ(visible(QStringLiteral("ratesEditor")), nullptr);
    const auto lists = server->requests("GET", "/shipping_prices");
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0].query, (Pairs{{"store_id", "s1"}}));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("selectPrice-sp-home"))->text(), QStringLiteral("Selected"));
    // The logo comes through the image cache; a price without one shows the shipping mark.
    EXPECT_EQ(visible(QStringLiteral("priceRow-sp-express"))->findChild<QWidget*>(QStringLiteral("priceLogo"))->property("url"),
              QStringLiteral("http://127.0.0.1:3333/api/v1/__pictures/u/products/product-2.png"));
    EXPECT_EQ(visible(QStringLiteral("priceRow-sp-home"))->findChild<QWidget*>(QStringLiteral("priceLogo"))->property("url"),
              QString());

    SnackTexts snacks;
    server->clearLog();
    click(QStringLiteral("selectPrice-sp-express"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Set \"Express\" as default shipping price")));
    const auto puts = server->requests("PUT", "/stores/s1");
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts[0].json(), (ordered_json{{"shippingPriceId", "sp-express"}}));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/stores/s1").empty(); }));
    EXPECT_EQ(server->requests("GET", "/stores/s1")[0].queryValues("with[]"), std::vector<std::string>{"template"});
    ASSERT_TRUE(waitUntil([] {
        auto* button = visible<QPushButton>(QStringLiteral("selectPrice-sp-express"));
        return button && button->text() == QStringLiteral("Selected");
    }));

    // Deleting the default leaves no row marked as default.
    QWidget* row = visible(QStringLiteral("priceRow-sp-express"));
    ASSERT_NE(row, nullptr);
    QToolButton* remove = row->findChild<QToolButton*>(QStringLiteral("deletePrice"));
    ASSERT_NE(remove, nullptr);
    remove->click();
    click(QStringLiteral("deletePriceConfirm"));
    EXPECT_TRUE(snacks.waitFor(QStringLiteral("Shipping price deleted")));
    EXPECT_EQ(server->requests("DELETE", "/shipping_prices/sp-express").size(), 1u);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("priceRow-sp-express")) == nullptr; }));
    EXPECT_EQ(visible<QPushButton>(QStringLiteral("selectPrice-sp-home"))->text(), QStringLiteral("Select"));
    shoot(QStringLiteral("shipping_settings_prices_en"));
}

// A shipping method's or price's delete runs only on its question's Delete:
// Escape, Cancel, a click beside the question, an Enter nobody gave to Delete
// (the focus where the question put it) and a Delete pressed once the question
// was dismissed delete nothing; Delete does.
TEST_F(AppFixture, AShippingDeleteRunsOnlyOnItsConfirmedQuestion)
{
    useLanguage("en");
    const struct Place {
        const char* location;
        const char* question;  // the question's prefix
        const char* opener;    // the first method's or price's delete button
        std::string resource;
    } places[] = {
        {"/stores/s1/shipping_methods", "deleteMethod", "methodCardDelete", "shipping_methods"},
        {"/stores/s1/settings/shipping", "deletePrice", "deletePrice", "shipping_prices"},
    };
    const struct Way {
        const char* name;
        std::function<void(Route*, const QString& question)> leave;
        bool closes = true;  // the question goes; else it stays, unanswered
    } ways[] = {
        {"Escape", [](Route* route, const QString&) { QTest::keyClick(route, Qt::Key_Escape); }},
        {"Cancel", [](Route*, const QString& question) { click(question + QStringLiteral("Cancel")); }},
        {"beside", [](Route* route, const QString&) { QTest::mouseClick(route, Qt::LeftButton, {}, QPoint(3, 3)); }},
        {"Enter",
         [](Route* route, const QString&) {
             QWidget* focused = QApplication::focusWidget();
             QTest::keyClick(focused && route->isAncestorOf(focused) ? focused : static_cast<QWidget*>(route), Qt::Key_Return);
         },
         false},
        // The question fading out after Escape still shows its Delete for a moment.
        {"Escape, then Delete as it goes",
         [](Route* route, const QString& question) {
             auto* remove = route->findChild<QAbstractButton*>(question + QStringLiteral("Confirm"));
             ASSERT_NE(remove, nullptr);
             QTest::keyClick(route, Qt::Key_Escape);
             remove->click();
         }},
    };
    for (const Place& place : places) {
        const auto deletes = [&] {
            int sent = 0;
            for (const auto& request : server->requests())
                sent += request.method == "DELETE" && request.path.find("/" + place.resource + "/") != std::string::npos;
            return sent;
        };
        const auto stored = server->items(place.resource);
        const auto putBack = qScopeGuard([&] {
            for (const auto& item : stored)
                server->put(place.resource, item);
        });
        go(QLatin1String(place.location));
        ASSERT_TRUE(waitUntil([&] { return visible(QLatin1String(place.opener)) != nullptr; }, 8000)) << place.location;
        closeRoutes();
        const QString question = QLatin1String(place.question);
        const auto ask = [&]() -> QPointer<Route> {
            auto* opener = visible<QAbstractButton>(QLatin1String(place.opener));
            if (!opener)
                return nullptr;
            opener->click();
            Route* route = nullptr;
            waitUntil([&] { return (route = openDialog()) && visible(question + QStringLiteral("Confirm")); });
            return route;
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(place.location) + ", " + way.name);
            server->clearLog();
            const QPointer<Route> route = ask();
            ASSERT_TRUE(route);
            way.leave(route, question);
            if (way.closes) {
                ASSERT_TRUE(waitUntil([&] { return !route || route->isCompleted(); }));
            }
            pause(300);  // nothing more is sent once the question was left
            EXPECT_EQ(deletes(), 0);
            EXPECT_EQ(server->items(place.resource).size(), stored.size());
            if (route && !route->isCompleted()) {
                EXPECT_FALSE(way.closes);
                route->dismiss();
                ASSERT_TRUE(waitUntil([&] { return !route || route->isCompleted(); }));
            }
        }
        server->clearLog();
        ASSERT_TRUE(ask());
        click(question + QStringLiteral("Confirm"));
        ASSERT_TRUE(waitUntil([&] { return server->items(place.resource).size() == stored.size() - 1; }));
        EXPECT_EQ(deletes(), 1);
    }
    // Left, so that the next visit reads the records put back.
    go(QStringLiteral("/stores/s1/orders"));
}

// A price deleted from the keys: the row below takes its place, and the focus
// goes to none of its buttons (Enter there would delete that price too), but
// to a control shown.
TEST_F(AppFixture, AShippingPriceDeletedFromTheKeysLeavesTheFocusOffTheNextPrice)
{
    useLanguage("en");
    go(QStringLiteral("/stores/s1/settings/shipping"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("priceRow-sp-express")) && visible(QStringLiteral("priceRow-sp-home")); },
                          8000));
    // The dashboard offers the store's onboarding guide once it has found its
    // store, over the page: it would hold the keys the test gives the page.
    ASSERT_TRUE(waitUntil([] {
        const ReraviriStoresState& state = application->scope()->holder<ReraviriStoresBloc>()->state();
        return state.status == ReraviriStoresStatus::found && state.store && state.store->id == "s1";
    }, 8000));
    closeRoutes();
    QWidget* express = visible(QStringLiteral("priceRow-sp-express"));
    QWidget* home = visible(QStringLiteral("priceRow-sp-home"));
    const bool expressFirst = express->mapTo(window.get(), QPoint()).y() < home->mapTo(window.get(), QPoint()).y();
    const QString gone = expressFirst ? QStringLiteral("sp-express") : QStringLiteral("sp-home");
    const QString stays = expressFirst ? QStringLiteral("priceRow-sp-home") : QStringLiteral("priceRow-sp-express");
    const auto stored = server->find("shipping_prices", gone.toStdString());
    ASSERT_TRUE(stored);
    const auto putBack = qScopeGuard([&] { server->put("shipping_prices", *stored); });
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    auto* remove = (expressFirst ? express : home)->findChild<QToolButton*>(QStringLiteral("deletePrice"));
    ASSERT_NE(remove, nullptr);
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    QPushButton* confirm = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (confirm = visible<QPushButton>(QStringLiteral("deletePriceConfirm"))) != nullptr; }));
    confirm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(confirm, Qt::Key_Space);
    // The rows are built anew and shown a turn later: the row below is waited for too.
    QWidget* next = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        next = visible(stays);
        return visible(QStringLiteral("priceRow-") + gone) == nullptr && visible(QStringLiteral("deletePriceConfirm")) == nullptr &&
               next != nullptr;
    }));
    EXPECT_EQ(server->requests("DELETE", "/shipping_prices/" + gone.toStdString()).size(), 1u);
    EXPECT_TRUE(waitUntil([&] {
        const QWidget* focus = QApplication::focusWidget();
        return focus && focus != window.get() && focus->isVisible();
    }));
    QWidget* focused = QApplication::focusWidget();
    EXPECT_FALSE(focused && next->isAncestorOf(focused)) << (focused ? focused->objectName().toStdString() : "");
    // On the page the price was deleted from, not in a panel or a screen elsewhere.
    QWidget* page = visible(QStringLiteral("shippingSettingsView"));
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(focused && page->isAncestorOf(focused)) << (focused ? focused->objectName().toStdString() : "");
}

TEST_F(AppFixture, SettingsShippingShowsTheSettingsScreenWithOrWithoutACountry)
{
    useLanguage("en");
    // s6 has no selected country: /shipping_rates shows the default rates, the settings route its legacy section.
    go(QStringLiteral("/stores/s6/settings/shipping"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("legacyShippingSection")) != nullptr; }, 8000));
    EXPECT_EQ(visible(QStringLiteral("ratesEditor")), nullptr);
    go(QStringLiteral("/stores/s1/settings/shipping"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("priceRow-sp-home")) != nullptr; }, 8000));
}

// A price written elsewhere (the editor, another screen) while the list's
// refresh is on its way stays written once the refresh's answer, read before
// the write, comes: renamed, deleted or created.
TEST_F(AppFixture, ShippingPricesWrittenWhileARefreshIsOnItsWayStayWritten)
{
    useLanguage("en");
    const auto homeStored = server->find("shipping_prices", "sp-home");
    const auto expressStored = server->find("shipping_prices", "sp-express");
    ASSERT_TRUE(homeStored && expressStored);
    const ordered_json& home = *homeStored;
    const ordered_json& express = *expressStored;
    const auto putBack = qScopeGuard([&] {
        server->put("shipping_prices", home);
        server->put("shipping_prices", express);
    });
    ordered_json earlier = home;  // a price the answer lists: shown once the answer is in
    earlier["id"] = "sp-earlier";
    const auto shows = [](const std::string& id, const QString& name) {
        QWidget* row = visible(QStringLiteral("priceRow-") + QString::fromStdString(id));
        if (!row)
            return false;
        for (const QLabel* label : row->findChildren<QLabel*>())
            if (label->text() == name)
                return true;
        return false;
    };
    struct Case {
        const char* name;
        std::function<std::string()> write;  // the price it wrote
        std::optional<QString> shown;        // none: no row
    };
    const std::vector<Case> cases{
        {"renamed",
         [] {
             ShippingPriceUpdate update;
             update.name = "Livraison du soir";
             selvo::testing::runTask(sv.shippingPrices.update(update, QStringLiteral("sp-home")));
             return std::string("sp-home");
         },
         QStringLiteral("Livraison du soir")},
        {"deleted",
         [] {
             selvo::testing::runTask(sv.shippingPrices.remove(QStringLiteral("sp-express")));
             return std::string("sp-express");
         },
         std::nullopt},
        {"created",
         [] {
             ShippingPriceCreate created;
             created.name = "Nouveau tarif";
             created.storeId = "s1";
             created.status = ShippingPriceStatus::published;
             return selvo::testing::runTask(sv.shippingPrices.create(created)).id;
         },
         QStringLiteral("Nouveau tarif")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        go(QStringLiteral("/stores/s1/settings/shipping"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("priceRow-sp-express")) != nullptr; }, 8000));
        selvo::testing::AnswerGate gate;
        Answer before = Answer::json(200, {{"data", ordered_json::array({home, express, earlier})}, {"meta", {{"total", 3}}}});
        before.held = gate.held();
        server->script("GET", "/shipping_prices", before, 1);
        server->clearLog();
        ASSERT_NO_FATAL_FAILURE(click(QStringLiteral("refreshShippingPrices")));
        ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("GET", "/shipping_prices").empty(); }));
        const std::string id = c.write();
        gate.open();
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("priceRow-sp-earlier")) != nullptr; }));
        if (c.shown)
            EXPECT_TRUE(shows(id, *c.shown));
        else
            EXPECT_EQ(visible(QStringLiteral("priceRow-") + QString::fromStdString(id)), nullptr);
        if (id != "sp-home" && id != "sp-express")
            selvo::testing::runTask(sv.shippingPrices.remove(QString::fromStdString(id)));
        server->put("shipping_prices", home);
        server->put("shipping_prices", express);
        go(QStringLiteral("/stores/s1/orders"));  // the next case opens a fresh list
    }
}

TEST_F(AppFixture, ShippingScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        const QString suffix = QStringLiteral("_") + QString::fromLatin1(code);
        ASSERT_NE(openRates(QStringLiteral("s6"), 1280), nullptr);
        shoot(QStringLiteral("rates_table_wide") + suffix);
        ASSERT_NE(openRates(QStringLiteral("s6"), 420), nullptr);
        shoot(QStringLiteral("rates_table_narrow") + suffix);
        ASSERT_NE(openRates(QStringLiteral("s6"), 1280), nullptr);
        ASSERT_NE(openForm(QStringLiteral("s6"), seededMethod("sm4")), nullptr);
        shoot(QStringLiteral("method_form") + suffix);
        closeRoutes();
        go(QStringLiteral("/stores/s6/shipping_methods"));
        waitUntil([] { return visible(QStringLiteral("methodCard")) != nullptr; }, 8000);
        closeRoutes();
        shoot(QStringLiteral("methods_page") + suffix);
        click(QStringLiteral("methodCardEdit"));
        waitUntil([] { return visible(QStringLiteral("sheetName")) != nullptr; });
        shoot(QStringLiteral("method_sheet") + suffix);
        closeRoutes();
        go(QStringLiteral("/stores/s1/shipping_rates"));
        waitUntil([] { return visible(QStringLiteral("shippingPricesSection")) != nullptr; }, 8000);
        closeRoutes();
        shoot(QStringLiteral("shipping_settings_prices") + suffix);
    }
    useLanguage("en");
}

// The "Delivery: <forks><symbol>" texts of the methods page's rows.
QStringList methodRowTexts()
{
    QStringList rows;
    for (QWidget* row : AppFixture::window->findChildren<QWidget*>(QStringLiteral("methodRow")))
        if (row->isVisible())
            for (QLabel* label : row->findChildren<QLabel*>())
                if (label->text().startsWith(QStringLiteral("Delivery")))
                    rows << label->text();
    return rows;
}

TEST_F(AppFixture, MethodRowsShowTheCurrencyWhenTheListOpensBeforeItsStore)
{
    useLanguage("en");
    go(QStringLiteral("/profile"));
    auto* stores = ReraviriStoresBloc::of(window.get());
    stores->add(reraviri_stores_event::Reset{});
    ASSERT_TRUE(waitUntil([&] { return !stores->state().store; }));
    go(QStringLiteral("/stores/s1/shipping_methods"));
    // Every row (an earlier test may have deleted one) ends with the store's currency.
    EXPECT_TRUE(waitUntil([] {
        const QStringList rows = methodRowTexts();
        return !rows.isEmpty() && std::all_of(rows.begin(), rows.end(), [](const QString& row) {
            return row == QStringLiteral("Delivery: 0DA");
        });
    }, 8000)) << methodRowTexts().join(" | ").toStdString();
    closeRoutes();
}

// The edit sheet of a method at two window sizes: inside the window, the last
// wilaya reachable by scrolling its body, Cancel and Save in view, Enter saves.
TEST_F(AppFixture, MethodSheetFitsTheWindowAndEnterSaves)
{
    useLanguage("en");
    for (const QSize size : {QSize(1400, 900), QSize(1280, 720)}) {
        SCOPED_TRACE(size.height());
        window->resize(size);
        ASSERT_TRUE(waitUntil([&] { return window->size() == size; }));
        go(QStringLiteral("/stores/s1/shipping_methods"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("methodCard")) != nullptr; }, 8000));
        closeRoutes();
        server->clearLog();
        click(QStringLiteral("methodCardEdit"));
        QWidget* sheet = nullptr;
        const auto inWindow = [&](const QWidget* w) {
            return QRect(w->mapTo(window.get(), QPoint()), w->size());
        };
        // Settled once the sheet has slid up to the window's bottom edge.
        ASSERT_TRUE(waitUntil([&] {
            sheet = visible(QStringLiteral("shippingMethodSheet"));
            return sheet && inWindow(sheet).bottom() == window->rect().bottom();
        }));
        EXPECT_TRUE(window->rect().contains(inWindow(sheet)));
        for (const char* name : {"formDialogSubmit", "formDialogCancel"}) {
            auto* button = sheet->findChild<QWidget*>(QLatin1String(name));
            ASSERT_TRUE(button && button->isVisible()) << name;
            EXPECT_TRUE(inWindow(sheet).contains(inWindow(button))) << name;
        }
        auto* body = sheet->findChild<QScrollArea*>(QStringLiteral("formBody"));
        auto* last = sheet->findChild<QLineEdit*>(QStringLiteral("sheetRate-58"));
        ASSERT_TRUE(body && last);
        body->ensureWidgetVisible(last);
        ASSERT_TRUE(waitUntil([&] {
            const QRect shownPart(last->mapTo(body->viewport(), QPoint()), last->size());
            return body->viewport()->rect().contains(shownPart);
        }));
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        EXPECT_TRUE(waitUntil([] {
            for (const auto& request : AppFixture::server->requests())
                if (request.method == "PUT" && request.path.rfind("/api/v1/shipping_methods/", 0) == 0)
                    return true;
            return false;
        }));
        EXPECT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodSheet")) == nullptr; }));
        if (qEnvironmentVariableIsSet("SCREENSHOT_DIR") && size.height() == 720)
            for (const char* language : {"ar", "fr", "en"}) {
                useLanguage(language);
                click(QStringLiteral("methodCardEdit"));
                ASSERT_TRUE(waitUntil([&] {
                    sheet = visible(QStringLiteral("shippingMethodSheet"));
                    return sheet && inWindow(sheet).bottom() == window->rect().bottom();
                }));
                shoot(QStringLiteral("shipping_method_sheet_1280x720_") + QLatin1String(language));
                closeRoutes();
                ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodSheet")) == nullptr; }));
            }
    }
    useLanguage("en");
    window->resize(1280, 800);
}

// The edit button of the card of the method named `name` (cards and rows are
// in the same order).
QWidget* editButtonOf(const std::string& name)
{
    QList<QWidget*> cards, rows;
    for (QWidget* card : AppFixture::window->findChildren<QWidget*>(QStringLiteral("methodCard")))
        if (card->isVisible())
            cards << card;
    for (QWidget* row : AppFixture::window->findChildren<QWidget*>(QStringLiteral("methodRow")))
        if (row->isVisible())
            rows << row;
    for (int i = 0; i < rows.size() && i < cards.size(); ++i)
        for (QLabel* label : rows[i]->findChildren<QLabel*>())
            if (label->text() == QString::fromStdString(name))
                return cards[i]->findChild<QWidget*>(QStringLiteral("methodCardEdit"));
    return nullptr;
}

QStringList sheetPrices(std::initializer_list<const char*> codes)
{
    QStringList texts;
    for (const char* code : codes) {
        auto* field = visible<QLineEdit>(QStringLiteral("sheetRate-") + QLatin1String(code));
        texts << (field ? field->text() : QStringLiteral("<none>"));
    }
    return texts;
}

// Prices typed per wilaya reach the stand-in, added or edited, and the sheet
// opened again shows them.
TEST_F(AppFixture, MethodSheetSavesThePricesTypedPerWilayaAndShowsThemAgain)
{
    useLanguage("en");
    go(QStringLiteral("/stores/s1/shipping_methods"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("methodCard")) != nullptr; }, 8000));
    closeRoutes();
    server->clearLog();
    click(QStringLiteral("addShippingMethod"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("sheetRate-02")) != nullptr; }));
    EXPECT_EQ(sheetPrices({"01", "02", "58"}), (QStringList{"0", "0", "0"}));
    type(QStringLiteral("sheetName"), QStringLiteral("Rapide"));
    type(QStringLiteral("sheetRate-01"), QStringLiteral("500"));
    type(QStringLiteral("sheetRate-02"), QStringLiteral("700"));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("POST", "/shipping_methods").empty(); }));
    const ordered_json sent = server->requests("POST", "/shipping_methods")[0].json();
    ASSERT_EQ(sent["rates"].size(), 58u);
    EXPECT_EQ(sent["rates"][0], ordered_json::array({500, 500}));
    EXPECT_EQ(sent["rates"][1], ordered_json::array({700, 700}));
    EXPECT_EQ(sent["rates"][2], nullptr);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodSheet")) == nullptr; }));

    // The list reads the method again; its sheet shows the prices.
    ASSERT_TRUE(waitUntil([] { return editButtonOf("Rapide") != nullptr; }, 8000));
    QTest::mouseClick(editButtonOf("Rapide"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("sheetRate-02")) != nullptr; }));
    EXPECT_EQ(sheetPrices({"01", "02", "03"}), (QStringList{"500", "700", "0"}));
    type(QStringLiteral("sheetRate-02"), QStringLiteral("750"));
    server->clearLog();
    click(QStringLiteral("formDialogSubmit"));
    std::string id;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& request : AppFixture::server->requests())
            if (request.method == "PUT" && request.path.rfind("/api/v1/shipping_methods/", 0) == 0)
                id = request.path.substr(std::string("/api/v1/shipping_methods/").size());
        return !id.empty();
    }));
    // Closed once answered: the stand-in holds the write by then (logged as it arrived).
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodSheet")) == nullptr; }));
    const auto stored = server->find("shipping_methods", id);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ((*stored)["name"], "Rapide");
    EXPECT_EQ((*stored)["rates"][0], ordered_json::array({500, 500}));
    EXPECT_EQ((*stored)["rates"][1], ordered_json::array({750, 750}));
    pause(300);
    ASSERT_TRUE(waitUntil([] { return editButtonOf("Rapide") != nullptr; }, 8000));
    QTest::mouseClick(editButtonOf("Rapide"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return sheetPrices({"02"}) == QStringList{"750"}; }))
        << sheetPrices({"01", "02"}).join(' ').toStdString();
    EXPECT_EQ(sheetPrices({"01"}), QStringList{"500"});
    closeRoutes();
    selvo::testing::runTask(sv.shippingMethods.remove(QString::fromStdString(id)));
}

// A logo removed in the sheet goes as null and is gone after the save; one
// replaced goes as its new address.
// The sheet over a teammate's change: the name and one wilaya's price typed
// here and set otherwise there are told, not sent; saved again they go, and
// the wilaya the teammate alone changed keeps their price.
TEST_F(AppFixture, MethodSheetTellsAFieldATeammateChangedToo)
{
    useLanguage("en");
    go(QStringLiteral("/stores/s1/shipping_methods"));
    ASSERT_TRUE(waitUntil([] { return editButtonOf("Express") != nullptr; }, 8000));
    QTest::mouseClick(editButtonOf("Express"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("sheetRate-02")) != nullptr; }));
    type(QStringLiteral("sheetName"), QStringLiteral("Express+"));
    type(QStringLiteral("sheetRate-02"), QStringLiteral("900"));
    ordered_json stored = server->item("shipping_methods", "sm2");
    stored["name"] = "Express DZ";
    stored["rates"] = ordered_json::array();
    for (int i = 0; i < 58; ++i)
        stored["rates"].push_back(i == 0 ? ordered_json::array({100, 100}) : i == 1 ? ordered_json::array({800, 800}) : ordered_json());
    server->put("shipping_methods", stored);
    server->clearLog();
    click(QStringLiteral("formDialogSubmit"));
    const QString told = QStringLiteral("Changed elsewhere while you were editing: Shipping method name (Express DZ), "
                                        "Chlef 02 (800). Nothing was saved; the form keeps your values, and saving again "
                                        "puts them in place of those.");
    ASSERT_TRUE(waitUntil([&] {
        auto* card = visible<AlertCard>(QStringLiteral("formErrorCard"));
        return card && card->title() == told;
    }));
    EXPECT_TRUE(server->requests("PUT", "/shipping_methods/sm2").empty());
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("PUT", "/shipping_methods/sm2").empty(); }));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodSheet")) == nullptr; }));
    stored = server->item("shipping_methods", "sm2");
    EXPECT_EQ(stored["name"], "Express+");
    EXPECT_EQ(stored["rates"][1], ordered_json::array({900, 900}));
    EXPECT_EQ(stored["rates"][0], ordered_json::array({100, 100}));
}

TEST_F(AppFixture, MethodSheetSendsARemovedLogoAsRemoved)
{
    useLanguage("en");
    ordered_json method = server->item("shipping_methods", "sm2");
    method["id"] = "sm-logos";
    method["name"] = "Logos";
    method["logoUrl"] = "https://cdn.example.dz/light.png";
    method["ondarkLogoUrl"] = "https://cdn.example.dz/dark.png";
    server->put("shipping_methods", method);
    go(QStringLiteral("/stores/s1/orders"));
    go(QStringLiteral("/stores/s1/shipping_methods"));
    ASSERT_TRUE(waitUntil([] { return editButtonOf("Logos") != nullptr; }, 8000));
    closeRoutes();
    server->clearLog();
    QTest::mouseClick(editButtonOf("Logos"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("methodLightImage")) != nullptr; }));
    auto* light = visible<ImagePickerAndUploader>(QStringLiteral("methodLightImage"));
    auto* dark = visible<ImagePickerAndUploader>(QStringLiteral("methodDarkImage"));
    ASSERT_NE(dark, nullptr);
    // What the pickers say once the merchant uploaded and removed, or replaced.
    emit light->uploaded(QStringLiteral("https://cdn.example.dz/light-2.png"));
    emit light->removed();
    emit dark->uploaded(QStringLiteral("https://cdn.example.dz/dark-2.png"));
    click(QStringLiteral("formDialogSubmit"));
    ASSERT_TRUE(waitUntil([] { return !AppFixture::server->requests("PUT", "/shipping_methods/sm-logos").empty(); }));
    EXPECT_EQ(server->requests("PUT", "/shipping_methods/sm-logos")[0].json(),
              (ordered_json{{"logoUrl", nullptr}, {"ondarkLogoUrl", "https://cdn.example.dz/dark-2.png"}}));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("shippingMethodSheet")) == nullptr; }));
    const auto stored = selvo::testing::runTask(sv.shippingMethods.find(QStringLiteral("sm-logos")));
    EXPECT_FALSE(stored.logoUrl);
    EXPECT_EQ(stored.ondarkLogoUrl, "https://cdn.example.dz/dark-2.png");
    selvo::testing::runTask(sv.shippingMethods.remove(QStringLiteral("sm-logos")));
}

// One notch at `at` of the window as the platform delivers it: to the widget
// under the pointer, then up its parents until one takes it (a wheel sent by
// code goes to its receiver only).
void platformWheel(QWidget* top, QPoint at, int notch = -120)
{
    for (QWidget* w = top->childAt(at); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const QPointF local = w->mapFrom(top, QPointF(at));
        QWheelEvent wheel(local, QPointF(top->mapToGlobal(at)), QPoint(), QPoint(0, notch), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        wheel.setAccepted(false);
        QCoreApplication::sendEvent(w, &wheel);
        if (wheel.isAccepted())
            return;
    }
}

// The wheel over any field of the sheet, none of them focused, scrolls its body
// down to wilaya 58.
TEST_F(AppFixture, MethodSheetBodyScrollsUnderTheWheelOverItsFields)
{
    useLanguage("en");
    window->resize(1280, 720);
    go(QStringLiteral("/stores/s1/shipping_methods"));
    ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("methodCard")) != nullptr; }, 8000));
    closeRoutes();
    click(QStringLiteral("methodCardEdit"));
    QWidget* sheet = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        sheet = visible(QStringLiteral("shippingMethodSheet"));
        return sheet && sheet->mapTo(window.get(), QPoint(0, sheet->height())).y() == window->height();
    }));
    auto* body = sheet->findChild<QScrollArea*>(QStringLiteral("formBody"));
    auto* last = sheet->findChild<QLineEdit*>(QStringLiteral("sheetRate-58"));
    ASSERT_TRUE(body && last);
    window->setFocus();
    QWidget* top = window->window();
    const auto lastShown = [&] {
        return body->viewport()->rect().contains(QRect(last->mapTo(body->viewport(), QPoint()), last->size()));
    };
    // Notch after notch at the middle of the sheet, over whatever field lies there.
    const QPoint middle = body->viewport()->mapTo(top, body->viewport()->rect().center());
    QStringList under;
    for (int notch = 0; notch < 400 && !lastShown(); ++notch) {
        QWidget* at = top->childAt(middle);
        if (at && under.size() < 8 && !under.contains(QString::fromLatin1(at->metaObject()->className())))
            under << QString::fromLatin1(at->metaObject()->className());
        platformWheel(top, middle);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(lastShown()) << body->verticalScrollBar()->value() << " of " << body->verticalScrollBar()->maximum()
                             << " under " << under.join(' ').toStdString();
    closeRoutes();
}

}  // namespace
}  // namespace selvo::ui::testing
