// The four per-product panels over the demo store s1 (two Meta pixels, an
// unnamed TikTok pixel, an active and an inactive payment method) against the
// stand-in server; screenshots with SCREENSHOT_DIR.
#include "selvo/config/config_repository.h"
#include "selvo/core/model/parse.h"
#include "selvo/selvo.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/catalogue/product_integrations/google_sheet_file_and_tab_selector.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_event.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_test_env.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <sstream>

namespace selvo::ui {
namespace {

using selvo::testing::runTask;
using selvo::testing::waitUntil;
using testing::KitFixture;
using testing::StoresTestEnv;

Store demoStore()
{
    std::ifstream in(std::string(SELVO_SEED_DIR) + "/stores.json");
    std::stringstream text;
    text << in.rdbuf();
    for (const auto& store : nlohmann::ordered_json::parse(text.str()))
        if (store["id"] == "s1")
            return parseModel<Store>(store.dump());
    return {};
}

template <class T>
struct Pending {
    std::optional<std::optional<T>> result;
    QCoro::Task<> task;
};

// Records what reaches onSave; fails with `failure` while it is set.
template <class T>
struct SaveRecorder {
    std::vector<T> saved;
    std::optional<std::exception_ptr> failure;
    std::function<QCoro::Task<>(T)> callback()
    {
        return [this](T record) -> QCoro::Task<> {
            saved.push_back(record);
            if (failure)
                std::rethrow_exception(*failure);
            co_return;
        };
    }
};

class IntegrationDialogsTest : public KitFixture {
public:
    void SetUp() override
    {
        StoresTestEnv::reset();
        runTask(sv.configs.fetch());
        openWithStore(800, 700);
    }
    void openWithStore(int width, int height, Language language = Language::en)
    {
        open(width, height, language);
        stores = scope->addHolder(new ReraviriStoresBloc);
        runTask(stores->run(reraviri_stores_event::Set{demoStore()}));
    }
    QWidget* named(const QString& name) const { return find<QWidget>(name); }
    void check(const QString& name, bool on)
    {
        auto* box = find<QCheckBox>(name);
        ASSERT_NE(box, nullptr) << name.toStdString();
        box->setChecked(on);
    }
    void save() { click(find<QPushButton>(QStringLiteral("integrationSave"))); }
    bool badgeShown() const { return find<QWidget>(QStringLiteral("integrationHeaderBadge")) != nullptr; }

    ReraviriStoresBloc* stores = nullptr;
};

TEST_F(IntegrationDialogsTest, MetaSelectionEventsAndSaveFailure)
{
    SaveRecorder<MetaPixelData> recorder;
    Pending<MetaPixelData> pending;
    MetaPixelData data;
    data.enabled = false;
    data.ids = List<std::string>{"mp4599", "mp4501"};
    auto run = [&]() -> QCoro::Task<> {
        auto dialog = showMetaPixelIntegrationDataEditDialog(window.get(), data, recorder.callback());
        pending.result = co_await std::move(dialog);
    };
    pending.task = run();
    advance(400);
    ASSERT_NE(named(QStringLiteral("metaPixelDialog")), nullptr);
    EXPECT_TRUE(find<QCheckBox>(QStringLiteral("pixel-mp4501"))->isChecked());
    EXPECT_FALSE(find<QCheckBox>(QStringLiteral("pixel-mp4502"))->isChecked());
    shot(QStringLiteral("meta_pixel_dialog"));
    check(QStringLiteral("pixel-mp4501"), false);
    EXPECT_TRUE(badgeShown()) << "an unknown id still counts";
    auto* objective = find<QComboBox>(QStringLiteral("pixelObjective"));
    auto* draft = find<QComboBox>(QStringLiteral("pixelDraftObjective"));
    EXPECT_EQ(objective->currentText(), QStringLiteral("Store default"));
    ASSERT_EQ(objective->count(), 7);
    objective->setCurrentIndex(1);
    emit objective->activated(1);  // "Not set"
    draft->setCurrentIndex(3);
    emit draft->activated(3);      // "Purchase"

    // A 422 shows its messages and keeps the panel open.
    recorder.failure = std::make_exception_ptr(SelvoValidationException({SelvoViolation{"Pixel refused"}}));
    save();
    advance(300);
    EXPECT_FALSE(pending.result);
    auto* card = find<QWidget>(QStringLiteral("formErrorCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_NE(card->findChild<QLabel*>() ? card->findChild<QLabel*>()->text().indexOf(QStringLiteral("Pixel refused")) : -1, -1);

    recorder.failure.reset();
    EXPECT_EQ(find<QCheckBox>(QStringLiteral("pixel-mp4599")), nullptr) << "an unknown id is not listed";
    save();
    advance(400);
    ASSERT_TRUE(pending.result);
    ASSERT_TRUE(*pending.result);
    const MetaPixelData& saved = **pending.result;
    EXPECT_FALSE(saved.enabled) << "carried through";
    EXPECT_EQ(saved.ids, std::optional<List<std::string>>(List<std::string>{"mp4599"}));
    EXPECT_EQ(saved.objective, MetaPixelEvent::none);
    EXPECT_EQ(saved.draftObjective, MetaPixelEvent::purchase);
    EXPECT_EQ(recorder.saved.size(), 2u);
}

TEST_F(IntegrationDialogsTest, MetaAllUncheckedGivesNoIdsAndCancelSavesNothing)
{
    for (const bool cancel : {false, true}) {
        openWithStore(800, 700);
        SaveRecorder<MetaPixelData> recorder;
        Pending<MetaPixelData> pending;
        MetaPixelData data;
        data.ids = List<std::string>{"mp4502"};
        data.objective = MetaPixelEvent::lead;
        auto run = [&]() -> QCoro::Task<> {
            auto dialog = showMetaPixelIntegrationDataEditDialog(window.get(), data, recorder.callback());
        pending.result = co_await std::move(dialog);
        };
        pending.task = run();
        advance(400);
        check(QStringLiteral("pixel-mp4502"), false);
        EXPECT_FALSE(badgeShown());
        auto* objective = find<QComboBox>(QStringLiteral("pixelObjective"));
        objective->setCurrentIndex(0);
        emit objective->activated(0);  // "Store default"
        if (cancel)
            click(find<QPushButton>(QStringLiteral("integrationCancel")));
        else
            save();
        advance(400);
        ASSERT_TRUE(pending.result);
        if (cancel) {
            EXPECT_FALSE(*pending.result);
            EXPECT_TRUE(recorder.saved.empty());
            continue;
        }
        ASSERT_TRUE(*pending.result);
        const nlohmann::ordered_json written = (*pending.result)->toJson().value();
        EXPECT_TRUE(written["ids"].is_null());
        EXPECT_TRUE(written["objective"].is_null());
        EXPECT_TRUE(written["enabled"].get<bool>());
    }
}

// The unnamed pixel is listed by its id. The list follows the store while the
// panel is open: the ticks stay, a new pixel shows, and a keyboard user's
// focus stays on the row they were on.
TEST_F(IntegrationDialogsTest, TiktokListsTheUnnamedPixelByItsId)
{
    SaveRecorder<TiktokPixelData> recorder;
    Pending<TiktokPixelData> pending;
    auto run = [&]() -> QCoro::Task<> {
        auto dialog = showTiktokPixelIntegrationDataEditDialog(window.get(), TiktokPixelData{}, recorder.callback());
        pending.result = co_await std::move(dialog);
    };
    pending.task = run();
    advance(400);
    auto* box = find<QCheckBox>(QStringLiteral("pixel-tt4503"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->parentWidget()->findChild<QLabel*>(QStringLiteral("checkRowTitle"))->text(), QStringLiteral("tt4503"));
    EXPECT_EQ(find<QComboBox>(QStringLiteral("pixelObjective"))->count(), 11);
    box->setChecked(true);
    EXPECT_TRUE(badgeShown());

    box->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(window->focusWidget(), box);
    Store changed = demoStore();
    ASSERT_TRUE(changed.integrations.tiktokPixel);
    std::vector<TiktokPixel> pixels = changed.integrations.tiktokPixel->pixels.vector();
    pixels.push_back(TiktokPixel{.name = "Second", .id = "tt4590"});
    changed.integrations.tiktokPixel->pixels = List<TiktokPixel>(std::move(pixels));
    runTask(stores->run(reraviri_stores_event::Set{changed}));
    ASSERT_TRUE(waitUntil([&] { return find<QCheckBox>(QStringLiteral("pixel-tt4590")) != nullptr; }));
    auto* kept = find<QCheckBox>(QStringLiteral("pixel-tt4503"));
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, box);
    EXPECT_TRUE(kept->isChecked());
    EXPECT_TRUE(waitUntil([&] { return window->focusWidget() == kept; }))
        << (window->focusWidget() ? window->focusWidget()->objectName().toStdString() : std::string("none"));

    save();
    advance(400);
    ASSERT_TRUE(pending.result && *pending.result);
    EXPECT_EQ((*pending.result)->ids, std::optional<List<std::string>>(List<std::string>{"tt4503"}));
}

TEST_F(IntegrationDialogsTest, PaymentChoicesAndTheSwitch)
{
    for (const bool enabled : {false, true}) {
        openWithStore(800, 700);
        SaveRecorder<PaymentMethodData> recorder;
        Pending<PaymentMethodData> pending;
        PaymentMethodData data;
        data.enabled = true;
        data.methodIds = List<std::string>{"pm4501", "pm4599"};
        auto run = [&]() -> QCoro::Task<> {
            auto dialog = showPaymentMethodIntegrationDataEditDialog(window.get(), data, recorder.callback(),
                                                                     sdkProductIntegrationsCalls());
            pending.result = co_await std::move(dialog);
        };
        pending.task = run();
        advance(400);
        // Active store method, then the platform's: pm4502 is the store's inactive one.
        ASSERT_NE(find<QCheckBox>(QStringLiteral("method-pm4501")), nullptr);
        EXPECT_TRUE(find<QCheckBox>(QStringLiteral("method-pm4501"))->isChecked());
        auto subtitle = [this](const char* id) {
            return find<QCheckBox>(QString::fromLatin1(id))->parentWidget()->findChild<QLabel*>(QStringLiteral("checkRowSubtitle"))->text();
        };
        EXPECT_EQ(subtitle("method-pm4501"), QStringLiteral("Configured in store"));
        EXPECT_EQ(subtitle("method-pm4502"), QStringLiteral("Available (setup required)"));
        EXPECT_NE(find<QCheckBox>(QStringLiteral("method-pm4503")), nullptr);
        EXPECT_EQ(find<QCheckBox>(QStringLiteral("method-pm4504")), nullptr) << "inactive: not listed";
        if (enabled)
            shot(QStringLiteral("payment_method_dialog"));
        check(QStringLiteral("method-pm4503"), true);
        if (!enabled)
            find<QAbstractButton>(QStringLiteral("paymentEnabled"))->setChecked(false);
        EXPECT_EQ(find<QWidget>(QStringLiteral("paymentChoices"))->isVisible(), enabled);
        EXPECT_EQ(badgeShown(), enabled);
        save();
        advance(400);
        ASSERT_TRUE(pending.result && *pending.result);
        const PaymentMethodData& saved = **pending.result;
        EXPECT_EQ(saved.enabled, enabled);
        if (enabled)
            EXPECT_EQ(saved.methodIds, (List<std::string>{"pm4501", "pm4599", "pm4503"}));
        else
            EXPECT_EQ((*pending.result)->toJson().dump(), R"({"enabled":false,"methodIds":[]})");
    }
}

// From the keys: opened from a button, Enter on a check box saves and closes
// the panel, Escape closes it with nothing saved; the focus is back on the
// button both times.
TEST_F(IntegrationDialogsTest, EnterSavesEscapeClosesAndTheFocusGoesBackToTheOpener)
{
    auto* opener = new QPushButton(QStringLiteral("Open"), window.get());
    opener->setObjectName(QStringLiteral("panelOpener"));
    opener->show();
    window->activateWindow();
    ASSERT_TRUE(waitUntil([&] { return window->isActiveWindow(); }));
    for (const bool enter : {true, false}) {
        SCOPED_TRACE(enter ? "Enter" : "Escape");
        SaveRecorder<PaymentMethodData> recorder;
        Pending<PaymentMethodData> pending;
        PaymentMethodData data;
        data.enabled = true;
        data.methodIds = List<std::string>{"pm4501"};
        auto run = [&]() -> QCoro::Task<> {
            auto dialog = showPaymentMethodIntegrationDataEditDialog(window.get(), data, recorder.callback(),
                                                                     sdkProductIntegrationsCalls());
            pending.result = co_await std::move(dialog);
        };
        QMetaObject::Connection opening = QObject::connect(opener, &QPushButton::clicked, window.get(), [&] { pending.task = run(); });
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        QObject::disconnect(opening);
        advance(400);
        auto* box = find<QCheckBox>(QStringLiteral("method-pm4503"));
        ASSERT_NE(box, nullptr);
        box->setFocus(Qt::TabFocusReason);
        QTest::keyClick(box, Qt::Key_Space);
        EXPECT_TRUE(box->isChecked());
        QTest::keyClick(box, enter ? Qt::Key_Return : Qt::Key_Escape);
        advance(400);
        EXPECT_TRUE(pending.result) << "the panel stayed open";
        if (!pending.result && topRoute()) {
            topRoute()->dismiss();  // its task must end before its locals go
            advance(400);
        }
        ASSERT_TRUE(pending.result);
        EXPECT_EQ(pending.result->has_value(), enter);
        EXPECT_EQ(recorder.saved.size(), enter ? 1u : 0u);
        if (enter) {
            EXPECT_EQ(recorder.saved.front().methodIds, (List<std::string>{"pm4501", "pm4503"}));
        }
        EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == opener; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
    }
}

class SheetsDialogTest : public IntegrationDialogsTest {
public:
    void openSheets(std::optional<GoogleSheetsData> data)
    {
        auto run = [this, data]() -> QCoro::Task<> {
            auto dialog = showGoogleSheetsIntegrationDataEditDialog(window.get(), data, recorder.callback(), QStringLiteral("s1"),
                                                                    sdkProductIntegrationsCalls());
            pending.result = co_await std::move(dialog);
        };
        runner = run;
        pending.task = runner();
        advance(400);
        waitUntil([this] {
            auto* selector = find<GoogleSheetFileAndTabSelector>(QStringLiteral("googleSheetSelector"));
            return selector && !selector->isLoadingFiles() && !selector->isLoadingTabs();
        });
        settle();
    }
    QStringList columnNames() const
    {
        QStringList names;
        for (QWidget* row : find<ReorderableColumn>(QStringLiteral("sheetColumnList"))->items())
            names.append(row->findChild<QLabel*>(QStringLiteral("sheetColumnName"))->text());
        return names;
    }
    bool syncShown() const { return find<QWidget>(QStringLiteral("sheetSyncHeaders"))->isVisible(); }

    SaveRecorder<GoogleSheetsData> recorder;
    Pending<GoogleSheetsData> pending;
    std::function<QCoro::Task<>()> runner;
};

TEST_F(SheetsDialogTest, NoRecordStartsOnTheDefaultsWithoutSync)
{
    openSheets(std::nullopt);
    EXPECT_EQ(columnNames().size(), 22);
    EXPECT_EQ(columnNames().first(), QStringLiteral("معرف الطلب"));
    EXPECT_FALSE(syncShown());
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("sheetAddColumn"))->isEnabled()) << "all 22 are there";
    shot(QStringLiteral("google_sheets_dialog"));
    // Choosing a file: no tab until its tabs arrive, then the first one.
    find<GoogleSheetFileAndTabSelector>(QStringLiteral("googleSheetSelector"))->selectFile(1);
    EXPECT_FALSE(syncShown());
    waitUntil([this] { return syncShown(); });
    save();
    advance(400);
    ASSERT_TRUE(pending.result && *pending.result);
    const GoogleSheetsData& saved = **pending.result;
    EXPECT_TRUE(saved.enabled);
    EXPECT_EQ(saved.spreadsheetId, "sheet4502");
    EXPECT_EQ(saved.sheetName, "Feuille 1");
    EXPECT_EQ(saved.columns->size(), 22u);
}

TEST_F(SheetsDialogTest, AnEmptyColumnListStaysEmptyAndOffersAllDefaults)
{
    GoogleSheetsData data;
    data.spreadsheetId = "sheet4501";
    data.sheetName = "Commandes";
    data.columns = List<GoogleSheetsColumn>{};
    openSheets(data);
    EXPECT_TRUE(columnNames().isEmpty());
    EXPECT_FALSE(syncShown()) << "no columns, no sync";
    click(find<QToolButton>(QStringLiteral("sheetAddColumn")));
    auto* menu = find<QMenu>(QStringLiteral("sheetAddColumnMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->actions().size(), 22);
    menu->actions().at(2)->trigger();
    settle();
    EXPECT_EQ(columnNames(), QStringList{QStringLiteral("اسم العميل")});
    EXPECT_TRUE(syncShown());
}

TEST_F(SheetsDialogTest, SyncSendsEveryColumnAndReorderAndSaveKeepTheRow)
{
    GoogleSheetsData data;
    data.spreadsheetId = "sheet4501";
    data.sheetName = "Archive";
    data.sheetId = "4501";
    data.nextRow = 37;
    const auto& d = defaultGoogleSheetsColumns();
    data.columns = List<GoogleSheetsColumn>{d[0], d[1], d[2], d[3]};
    openSheets(data);
    ASSERT_TRUE(syncShown());
    // Switch the second column off: it stays listed and is sent too.
    auto toggles = find<QWidget>(QStringLiteral("sheetColumnList"))->findChildren<QAbstractButton*>(QStringLiteral("sheetColumnEnabled"));
    toggles.at(1)->setChecked(false);
    settle();
    StoresTestEnv::server().clearLog();
    click(find<QPushButton>(QStringLiteral("sheetSyncHeaders")));
    ASSERT_TRUE(waitUntil([] {
        return !StoresTestEnv::server().requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").empty();
    }));
    const auto body = StoresTestEnv::server().requests("POST", "/stores/s1/integrations/google-sheets/sync-headers").front().json();
    EXPECT_EQ(body["sheetId"], "sheet4501");
    EXPECT_EQ(body["sheetName"], "Archive");
    ASSERT_EQ(body["columns"].size(), 4u);
    EXPECT_EQ(body["columns"][1]["enabled"], false);
    EXPECT_FALSE(body["columns"][1].contains("defaultValue"));
    waitUntil([this] { return !find<BusyButton>(QStringLiteral("sheetSyncHeaders"))->isBusy(); });
    // A failed sync says so in the panel's words, not the failure's.
    StoresTestEnv::server().script("POST", "/stores/s1/integrations/google-sheets/sync-headers",
                                   selvo::testing::Answer::json(500, {{"message", "E_SHEETS_DOWN"}}), 1);
    click(find<QPushButton>(QStringLiteral("sheetSyncHeaders")));
    EXPECT_TRUE(waitUntil([this] {
        advance(500);  // the bars shown before it go
        return snackText() == QStringLiteral("Error syncing headers: Something went wrong, please try again.");
    }))
        << snackText().toStdString();
    waitUntil([this] { return !find<BusyButton>(QStringLiteral("sheetSyncHeaders"))->isBusy(); });

    // The first of four dragged below the last.
    auto* list = find<ReorderableColumn>(QStringLiteral("sheetColumnList"));
    QWidget* first = list->items().at(0);
    auto send = [first](QEvent::Type type, QPoint at) {
        QMouseEvent event(type, at, first->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(first, &event);
    };
    const QPoint end = first->mapFrom(list, QPoint(20, list->height() - 2));
    send(QEvent::MouseButtonPress, QPoint(20, 10));
    send(QEvent::MouseMove, QPoint(20, 40));
    send(QEvent::MouseMove, end);
    send(QEvent::MouseButtonRelease, end);
    settle();
    EXPECT_EQ(columnNames(), (QStringList{QString::fromStdString(d[1].name), QString::fromStdString(d[2].name),
                                          QString::fromStdString(d[3].name), QString::fromStdString(d[0].name)}));
    save();
    advance(400);
    ASSERT_TRUE(pending.result && *pending.result);
    const GoogleSheetsData& saved = **pending.result;
    EXPECT_EQ(saved.sheetName, "Archive") << "the saved tab is found and reported again";
    EXPECT_EQ(saved.sheetId, "4501");
    EXPECT_EQ(saved.nextRow, 37);
    EXPECT_FALSE(saved.columns->at(0).enabled);
}

TEST_F(SheetsDialogTest, ASaveFailureKeepsThePanelOpenWithTheGenericText)
{
    recorder.failure = std::make_exception_ptr(std::runtime_error("disk"));
    openSheets(std::nullopt);
    save();
    advance(300);
    EXPECT_FALSE(pending.result);
    auto* card = find<QWidget>(QStringLiteral("formErrorCard"));
    ASSERT_TRUE(card && card->isVisible());
    EXPECT_EQ(recorder.saved.size(), 1u);
    topRoute()->dismiss();
    advance(400);
    ASSERT_TRUE(pending.result);
    EXPECT_FALSE(*pending.result);
}

// Through calls that answer the first file's tabs late: choosing another file
// meanwhile keeps that file's tabs, and the late list reports nothing; typing
// an id by hand drops the tabs on their way too.
TEST_F(IntegrationDialogsTest, ALateTabListOfAnEarlierFileChangesNothing)
{
    int slowAnswers = 0;
    auto calls = std::make_shared<ProductIntegrationsCalls>();
    calls->listSheetFiles = [](QString) -> QCoro::Task<std::vector<Json>> {
        co_return std::vector<Json>{Json(nlohmann::ordered_json{{"id", "slow"}, {"name", "Slow"}}),
                                    Json(nlohmann::ordered_json{{"id", "quick"}, {"name", "Quick"}})};
    };
    calls->listSheetTabs = [this, &slowAnswers](QString, QString id) -> QCoro::Task<std::vector<SheetTab>> {
        if (id == QLatin1String("slow")) {
            co_await ClockDelay{&clock, std::chrono::milliseconds(1000), window.get()};
            ++slowAnswers;
        }
        const std::string title = (id + QStringLiteral("-tab")).toStdString();
        co_return std::vector<SheetTab>{SheetTab{.id = 1, .index = 0, .title = title}};
    };
    std::vector<std::pair<QString, std::optional<QString>>> reported;
    GoogleSheetFileAndTabSelector::Options options;
    options.storeId = QStringLiteral("s1");
    options.calls = calls;
    options.onChanged = [&reported](QString id, std::optional<QString> name) { reported.emplace_back(id, name); };
    auto* selector = new GoogleSheetFileAndTabSelector(std::move(options), window.get());
    ASSERT_TRUE(waitUntil([&] { return selector->files().has_value(); }));

    selector->selectFile(0);
    selector->selectFile(1);
    ASSERT_TRUE(waitUntil([&] { return selector->tabs().has_value(); }));
    advance(1000);
    ASSERT_TRUE(waitUntil([&] { return slowAnswers == 1; }));
    settle();
    ASSERT_TRUE(selector->tabs().has_value());
    EXPECT_EQ(selector->tabs()->front().title, "quick-tab");
    EXPECT_FALSE(selector->isLoadingTabs());
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(),
              std::make_pair(QStringLiteral("quick"), std::optional<QString>(QStringLiteral("quick-tab"))));

    selector->selectFile(0);
    EXPECT_TRUE(selector->isLoadingTabs());
    auto typing = selector->enterSpreadsheetIdManually();
    advance(400);
    auto* field = find<QLineEdit>(QStringLiteral("sheetManualEntryField"));
    ASSERT_NE(field, nullptr);
    field->setText(QStringLiteral("typed-id"));
    find<QPushButton>(QStringLiteral("sheetManualEntryConfirm"))->click();
    advance(400);
    ASSERT_TRUE(waitUntil([&] { return typing.isReady(); }));
    EXPECT_FALSE(selector->isLoadingTabs());
    advance(1000);
    ASSERT_TRUE(waitUntil([&] { return slowAnswers == 2; }));
    settle();
    EXPECT_FALSE(selector->tabs().has_value());
    EXPECT_EQ(reported.back(), std::make_pair(QStringLiteral("typed-id"), std::optional<QString>()));
    delete selector;  // before what its callbacks hold
}

// A selector over one file, "orders", whose tabs (Janvier, Février, Mars)
// fail while `failTabs` is set; its reports go to `reported`.
GoogleSheetFileAndTabSelector* ordersFileSelector(QWidget* parent, const bool& failTabs, int& tabLists,
                                                  std::vector<std::pair<QString, std::optional<QString>>>& reported,
                                                  std::optional<QString> initialSheetName)
{
    auto calls = std::make_shared<ProductIntegrationsCalls>();
    calls->listSheetFiles = [](QString) -> QCoro::Task<std::vector<Json>> {
        co_return std::vector<Json>{Json(nlohmann::ordered_json{{"id", "orders"}, {"name", "Orders"}})};
    };
    calls->listSheetTabs = [&tabLists, &failTabs](QString, QString) -> QCoro::Task<std::vector<SheetTab>> {
        ++tabLists;
        if (failTabs)
            throw std::runtime_error("tabs down");
        co_return std::vector<SheetTab>{SheetTab{.id = 1, .index = 0, .title = "Janvier"},
                                        SheetTab{.id = 2, .index = 1, .title = "Février"},
                                        SheetTab{.id = 3, .index = 2, .title = "Mars"}};
    };
    GoogleSheetFileAndTabSelector::Options options;
    options.initialSpreadsheetId = QStringLiteral("orders");
    options.initialSheetName = std::move(initialSheetName);
    options.storeId = QStringLiteral("s1");
    options.calls = calls;
    options.onChanged = [&reported](QString id, std::optional<QString> name) { reported.emplace_back(id, name); };
    return new GoogleSheetFileAndTabSelector(std::move(options), parent);
}

// The file shown picked again from its list keeps the tab chosen in it,
// without asking for the tabs again; while its tabs failed it asks again.
TEST_F(IntegrationDialogsTest, PickingTheShownFileAgainKeepsItsTab)
{
    int tabLists = 0;
    bool failTabs = true;
    std::vector<std::pair<QString, std::optional<QString>>> reported;
    auto* selector = ordersFileSelector(window.get(), failTabs, tabLists, reported, std::nullopt);
    selector->show();
    ASSERT_TRUE(waitUntil([&] { return tabLists == 1 && !selector->isLoadingTabs(); }));
    EXPECT_FALSE(selector->tabs().has_value());
    failTabs = false;
    auto* files = find<QComboBox>(QStringLiteral("sheetFileChoice"));
    ASSERT_NE(files, nullptr);
    emit files->activated(0);
    ASSERT_TRUE(waitUntil([&] { return selector->tabs().has_value(); }));
    EXPECT_EQ(tabLists, 2);

    auto* tabs = find<QComboBox>(QStringLiteral("sheetTabChoice"));
    ASSERT_NE(tabs, nullptr);
    tabs->setCurrentIndex(1);
    emit tabs->activated(1);
    const auto chosen = std::make_pair(QStringLiteral("orders"), std::optional<QString>(QStringLiteral("Février")));
    ASSERT_EQ(reported.back(), chosen);
    files = find<QComboBox>(QStringLiteral("sheetFileChoice"));
    ASSERT_NE(files, nullptr);
    emit files->activated(0);
    settle();
    EXPECT_EQ(tabLists, 2);
    ASSERT_NE(find<QComboBox>(QStringLiteral("sheetTabChoice")), nullptr);
    EXPECT_EQ(find<QComboBox>(QStringLiteral("sheetTabChoice"))->currentText(), QStringLiteral("Février"));
    EXPECT_EQ(reported.back(), chosen);
    delete selector;
}

// A tab list that fails keeps the tab name held (the saved one, or one typed
// meanwhile) and reports no change; asked again by picking the file, it keeps
// that tab when the file lists it, instead of the first one.
TEST_F(IntegrationDialogsTest, AFailedTabListKeepsTheTabHeld)
{
    struct Case {
        const char* name;
        QString typed;  // by hand while the list failed; empty: none
        QString kept;
    };
    const Case cases[] = {
        {"the saved tab", {}, QStringLiteral("Février")},
        {"a tab typed meanwhile", QStringLiteral("Mars"), QStringLiteral("Mars")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool failTabs = true;
        int tabLists = 0;
        std::vector<std::pair<QString, std::optional<QString>>> reported;
        auto* selector = ordersFileSelector(window.get(), failTabs, tabLists, reported, QStringLiteral("Février"));
        selector->show();
        ASSERT_TRUE(waitUntil([&] { return selector->files() && !selector->isLoadingTabs(); }));
        EXPECT_TRUE(reported.empty());
        auto* field = find<QLineEdit>(QStringLiteral("sheetTabName"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QStringLiteral("Février"));
        if (!c.typed.isEmpty()) {
            field->clear();
            QTest::keyClicks(field, c.typed);
        }

        failTabs = false;
        emit find<QComboBox>(QStringLiteral("sheetFileChoice"))->activated(0);
        ASSERT_TRUE(waitUntil([&] { return selector->tabs().has_value(); }));
        auto* tabs = find<QComboBox>(QStringLiteral("sheetTabChoice"));
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->currentText(), c.kept);
        ASSERT_FALSE(reported.empty());
        EXPECT_EQ(reported.back(), std::make_pair(QStringLiteral("orders"), std::optional<QString>(c.kept)));
        delete selector;  // before what its callbacks hold
    }
}

// A file or tab list that fails says so in the merchant's language under its
// field, never the failure's own technical text.
TEST_F(IntegrationDialogsTest, AFailedListSaysItInTheMerchantsLanguage)
{
    const std::pair<Language, QString> cases[] = {
        {Language::fr, QStringLiteral("Une erreur s'est produite, veuillez réessayer.")},
        {Language::ar, QStringLiteral("حدث خطأ ما، يرجى المحاولة مرة أخرى.")},
    };
    for (const auto& [language, shown] : cases) {
        SCOPED_TRACE(int(language));
        openWithStore(800, 700, language);
        bool failTabs = true;
        int tabLists = 0;
        std::vector<std::pair<QString, std::optional<QString>>> reported;
        auto* tabsFailing = ordersFileSelector(window.get(), failTabs, tabLists, reported, std::nullopt);
        tabsFailing->show();
        ASSERT_TRUE(waitUntil([&] { return tabLists == 1 && !tabsFailing->isLoadingTabs(); }));
        auto* error = find<QLabel>(QStringLiteral("sheetFieldError"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text(), shown);
        delete tabsFailing;

        auto calls = std::make_shared<ProductIntegrationsCalls>();
        calls->listSheetFiles = [](QString) -> QCoro::Task<std::vector<Json>> {
            throw std::runtime_error("a spreadsheet file without id or name");
            co_return std::vector<Json>{};
        };
        GoogleSheetFileAndTabSelector::Options options;
        options.storeId = QStringLiteral("s1");
        options.calls = calls;
        auto* filesFailing = new GoogleSheetFileAndTabSelector(std::move(options), window.get());
        filesFailing->show();
        ASSERT_TRUE(waitUntil([&] { return !filesFailing->isLoadingFiles(); }));
        error = find<QLabel>(QStringLiteral("sheetFieldError"));
        ASSERT_NE(error, nullptr);
        EXPECT_EQ(error->text(), shown);
        delete filesFailing;
    }
}

TEST_F(IntegrationDialogsTest, GalleryScreenshots)
{
    const struct {
        Language language;
        const char* suffix;
    } languages[] = {{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}};
    for (const auto& l : languages) {
        const QString s = QString::fromLatin1(l.suffix);
        openWithStore(900, 820, l.language);
        SaveRecorder<MetaPixelData> meta;
        MetaPixelData metaData;
        metaData.ids = List<std::string>{"mp4501"};
        QCoro::Task<> a = [](QWidget* w, MetaPixelData d, std::function<QCoro::Task<>(MetaPixelData)> f) -> QCoro::Task<> {
            auto dialog = showMetaPixelIntegrationDataEditDialog(w, d, f);
            co_await std::move(dialog);
        }(window.get(), metaData, meta.callback());
        advance(400);
        shot(QStringLiteral("meta_pixel_dialog_") + s);
        topRoute()->dismiss();
        advance(400);
        SaveRecorder<TiktokPixelData> tiktok;
        QCoro::Task<> b = [](QWidget* w, std::function<QCoro::Task<>(TiktokPixelData)> f) -> QCoro::Task<> {
            auto dialog = showTiktokPixelIntegrationDataEditDialog(w, TiktokPixelData{}, f);
            co_await std::move(dialog);
        }(window.get(), tiktok.callback());
        advance(400);
        shot(QStringLiteral("tiktok_pixel_dialog_") + s);
        topRoute()->dismiss();
        advance(400);
        SaveRecorder<PaymentMethodData> payment;
        PaymentMethodData paymentData;
        paymentData.enabled = true;
        paymentData.methodIds = List<std::string>{"pm4501"};
        QCoro::Task<> c = [](QWidget* w, PaymentMethodData d, std::function<QCoro::Task<>(PaymentMethodData)> f) -> QCoro::Task<> {
            auto dialog = showPaymentMethodIntegrationDataEditDialog(w, d, f, sdkProductIntegrationsCalls());
            co_await std::move(dialog);
        }(window.get(), paymentData, payment.callback());
        advance(400);
        shot(QStringLiteral("payment_method_dialog_") + s);
        topRoute()->dismiss();
        advance(400);
        SaveRecorder<GoogleSheetsData> sheets;
        GoogleSheetsData sheetData;
        sheetData.spreadsheetId = "sheet4501";
        sheetData.sheetName = "Commandes";
        QCoro::Task<> e = [](QWidget* w, GoogleSheetsData d, std::function<QCoro::Task<>(GoogleSheetsData)> f) -> QCoro::Task<> {
            auto dialog =
                showGoogleSheetsIntegrationDataEditDialog(w, d, f, QStringLiteral("s1"), sdkProductIntegrationsCalls());
            co_await std::move(dialog);
        }(window.get(), sheetData, sheets.callback());
        advance(400);
        waitUntil([this] {
            auto* selector = find<GoogleSheetFileAndTabSelector>(QStringLiteral("googleSheetSelector"));
            return selector && selector->tabs().has_value();
        });
        settle();
        shot(QStringLiteral("google_sheets_dialog_") + s);
        topRoute()->dismiss();
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui
