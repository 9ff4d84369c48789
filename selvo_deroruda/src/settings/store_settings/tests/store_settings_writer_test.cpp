#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

#include "selvo_deroruda/src/settings/store_settings/custom_status_rules.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_screens.h"

#include "selvo/core/model/parse.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/write_refusals.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <atomic>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using selvo::testing::LoggedRequest;
using ui::testing::StoresTestEnv;

class StoreSettingsWriterTest : public ui::testing::StoreSettingsFixture {
protected:
    void SetUp() override
    {
        StoreSettingsFixture::SetUp();
        page = show(new QWidget);
        openStore(QStringLiteral("s1"));
    }
    QWidget* page = nullptr;
};

// A write that flips the switch, and one that appends a status to what the
// store holds when it runs.
StoreSettingsWriter::Build flipSwitch()
{
    return [](const Store& store) -> std::optional<StoreUpdate> {
        StoreConfigs configs = configsOf(store);
        configs.customStatusEnabled = !configs.customStatusEnabled;
        return configsUpdate(std::move(configs));
    };
}

StoreSettingsWriter::Build appendStatus(std::string name)
{
    return [name](const Store& store) -> std::optional<StoreUpdate> {
        StoreConfigs configs = configsOf(store, ConfigsBase::withDzd);
        std::vector<CustomStatusMapping> list(configs.customStatusMappings.begin(), configs.customStatusMappings.end());
        list.push_back({.name = name});
        configs.customStatusMappings = List<CustomStatusMapping>(std::move(list));
        return configsUpdate(std::move(configs));
    };
}

TEST_F(StoreSettingsWriterTest, QuickWritesGoOneAtATimeEachFromTheStoreAsThePreviousLeftIt)
{
    // Slow answers: without the queue both writes would start from the same store.
    StoresTestEnv::server().route("PUT", "/stores/s1", [](const LoggedRequest&) -> std::optional<Answer> {
        QThread::msleep(150);
        return std::nullopt;
    });
    const bool before = stores->state().store->configs->customStatusEnabled;
    auto* writer = new StoreSettingsWriter(page, stores, QStringLiteral("s1"));
    writer->writeDetached(flipSwitch());
    writer->writeDetached(flipSwitch());
    writer->writeDetached(appendStatus("A"));
    ASSERT_TRUE(waitFor([&] { return writer->pending() == 0; }, 5000));

    const auto writes = storeWrites();
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0]["configs"]["customStatusEnabled"], !before);
    EXPECT_EQ(writes[1]["configs"]["customStatusEnabled"], before);
    EXPECT_EQ(writes[2]["configs"]["customStatusEnabled"], before);
    EXPECT_EQ(writes[2]["configs"]["customStatusMappings"].back()["name"], "A");
    // One key, the configs record whole: all eight keys, the others as read.
    ordered_json keys = ordered_json::array();
    for (const auto& [key, value] : writes[0]["configs"].items())
        keys.push_back(key);
    EXPECT_EQ(writes[0].size(), 1u);
    EXPECT_EQ(keys, ordered_json({"currencies", "selectedCurrency", "languages", "defaultLanguage", "countries",
                                  "selectedCountry", "customStatusMappings", "customStatusEnabled"}));
    EXPECT_EQ(writes[0]["configs"]["currencies"], seedStore("s1")["configs"]["currencies"]);
    EXPECT_EQ(stores->state().store->configs->customStatusMappings.back().name, "A");
}

TEST_F(StoreSettingsWriterTest, AnotherCurrentStoreGetsNothingAndTheRouteStoreIsNone)
{
    auto* writer = new StoreSettingsWriter(page, stores, QStringLiteral("s6"));
    EXPECT_EQ(writer->store(), nullptr);
    EXPECT_FALSE(selvo::testing::runTask(writer->write(flipSwitch())));
    settle();
    EXPECT_TRUE(StoresTestEnv::server().requests("PUT", "/stores/s6").empty());
    EXPECT_TRUE(storeWrites().empty());
}

TEST_F(StoreSettingsWriterTest, FeedbackAroundAnAcceptedWriteAndARefusalThatFreesTheTurn)
{
    auto* writer = new StoreSettingsWriter(page, stores, QStringLiteral("s1"));
    std::vector<QString> shown;
    QObject::connect(scope->snackBars(), &SnackBarQueue::currentChanged, page, [&] {
        if (const QString text = snackText(); !text.isEmpty())
            shown.push_back(text);
    });
    EXPECT_TRUE(selvo::testing::runTask(writer->write(flipSwitch(), standardFeedback())));
    ASSERT_TRUE(waitFor([&] { return !shown.empty() && shown.back().contains(QStringLiteral("Updated successfully")); }));
    EXPECT_TRUE(shown.front().contains(QStringLiteral("Update...")));

    StoresTestEnv::server().script("PUT", "/stores/s1",
                                   Answer::json(422, {{"errors", {{{"message", "Name taken"}, {"field", "name"}}}}}), 1);
    EXPECT_THROW(selvo::testing::runTask(writer->write(flipSwitch())), SelvoValidationException);
    EXPECT_TRUE(selvo::testing::runTask(writer->write(appendStatus("B"))));
    EXPECT_EQ(writer->pending(), 0);
}

// The language switched while a write is on its way: its loading bar reads in
// the new language and still ends with the answer, and the success says so in
// that language too (a refusal the same, with no loading bar left behind).
TEST_F(StoreSettingsWriterTest, ALanguageSwitchDuringAWriteLeavesNoLoadingBarAndTellsTheEndInTheNewLanguage)
{
    auto* writer = new StoreSettingsWriter(page, stores, QStringLiteral("s1"));
    const auto texts = [this] { return &RootScope::translationsOf(page); };
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "accepted");
        selvo::testing::runTask(scope->setLanguage(Language::en));
        selvo::testing::AnswerGate gate;
        // A refusal without words of the server's: the system's wording, in the new language.
        Answer answer = refused ? Answer::json(500, nlohmann::ordered_json::object())
                                : Answer::json(200, StoresTestEnv::server().item("stores", "s1"));
        answer.held = gate.held();
        StoresTestEnv::server().script("PUT", "/stores/s1", answer, 1);
        const auto shown = recordSnacks();
        writer->writeDetached(flipSwitch(), standardFeedback());
        ASSERT_TRUE(waitFor([&] { return snackText().contains(QStringLiteral("Update...")); }));
        selvo::testing::runTask(scope->setLanguage(Language::fr));
        settle();
        const QString loading = standardFeedback().loading.in(*texts());
        ASSERT_NE(loading, QStringLiteral("Update..."));
        EXPECT_EQ(snackText().toStdString(), loading.toStdString());
        gate.open();
        const QString end = refused ? kitTexts(*texts()).somethingWentWrong : standardFeedback().success.in(*texts());
        EXPECT_TRUE(waitFor([&] {
            advance(100);
            return snackText().contains(end);
        })) << snackText().toStdString();
        advance(11000);
        EXPECT_FALSE(scope->snackBars()->isShowing()) << snackText().toStdString();
        EXPECT_EQ(std::count_if(shown->begin(), shown->end(), [&](const QString& t) { return t.contains(end); }), 1);
    }
}

// A switch's write nobody awaits: a refusal (server error or a lost
// connection) shows the error bar, the holder keeps the store as the server
// has it, and the next write once the server answers goes through.
TEST_F(StoreSettingsWriterTest, ADetachedWriteThatFailsIsToldAndTheStoreStaysAsStored)
{
    const bool before = stores->state().store->configs->customStatusEnabled;
    auto* writer = new StoreSettingsWriter(page, stores, QStringLiteral("s1"));
    const auto shown = recordSnacks();
    for (const auto& refusal : selvo::testing::writeRefusals()) {
        SCOPED_TRACE(refusal.what);
        shown->clear();
        StoresTestEnv::server().script("PUT", "/stores/s1", refusal.answer, 1);
        int settled = 0;
        const auto counting = QObject::connect(writer, &StoreSettingsWriter::settled, page, [&] { ++settled; });
        writer->writeDetached(flipSwitch(), standardFeedback());
        ASSERT_TRUE(waitFor([&] { return settled == 1; }, 8000));
        QObject::disconnect(counting);
        // The error bar after the loading one: the server's words, never its status line.
        const QString loading = standardFeedback().loading.in(RootScope::translationsOf(page));
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return !shown->empty() && shown->back() != loading && selvo::testing::tellsRefusal(refusal, shown->back());
        })) << (shown->empty() ? std::string() : shown->back().toStdString());
        EXPECT_EQ(stores->state().store->configs->customStatusEnabled, before);
        advance(11000);
    }
    writer->writeDetached(flipSwitch());
    ASSERT_TRUE(waitFor([&] { return stores->state().store->configs->customStatusEnabled == !before; }, 5000));
    EXPECT_EQ(seedStore("s1")["configs"]["customStatusEnabled"], !before);
}

// A settings form closed with Escape while its save is on its way: a refusal is
// told once over the window, in the words its alert card would have used, and
// an accepted save still says so; a screen that went meanwhile leaves the
// loading bar's end and the success to its window.
TEST_F(StoreSettingsWriterTest, AFormClosedWhileItsSaveIsOnItsWayStillTellsHowItEnded)
{
    enum class Then { escape, screenGoes };
    const struct {
        const char* what;
        bool labels;  // the labels' add dialog, else the statuses' editor panel
        Then then;
        int status;
        QString told;
    } cases[] = {
        {"labels dialog, refused", true, Then::escape, 422, QStringLiteral("The name is taken")},
        {"labels dialog, failed", true, Then::escape, 500, QStringLiteral("Internal failure")},  // the server's words
        {"labels dialog, saved", true, Then::escape, 200, QStringLiteral("Updated successfully")},
        {"status panel, refused", false, Then::escape, 422, QStringLiteral("The name is taken")},
        {"status panel, saved", false, Then::escape, 200, QStringLiteral("Updated successfully")},
        {"status panel, its screen gone", false, Then::screenGoes, 200, QStringLiteral("Updated successfully")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        show(c.labels ? createCustomLabelsSettingsView(QStringLiteral("s1"), nullptr)
                      : createCustomStatusesSettingsView(QStringLiteral("s1"), nullptr));
        const QString form = c.labels ? QStringLiteral("addLabelDialog") : QStringLiteral("statusEditorPanel");
        click(find<QPushButton>(c.labels ? QStringLiteral("labelAdd") : QStringLiteral("customStatusAdd")));
        advance(400);
        auto* name = find<QLineEdit>(c.labels ? QStringLiteral("labelNameField") : QStringLiteral("statusNameField"));
        ASSERT_NE(name, nullptr);
        name->setText(QStringLiteral("Gold"));
        selvo::testing::AnswerGate gate;
        Answer answer = c.status == 200 ? Answer::json(200, StoresTestEnv::server().item("stores", "s1"))
                        : c.status == 422
                            ? Answer::json(422, {{"errors", {{{"message", "The name is taken"}, {"field", "name"}}}}})
                            : Answer::json(c.status, {{"message", "Internal failure"}});
        answer.held = gate.held();
        StoresTestEnv::server().clearLog();
        StoresTestEnv::server().script("PUT", "/stores/s1", answer, 1);
        const auto shown = recordSnacks();
        click(find<QPushButton>(c.labels ? QStringLiteral("formDialogSubmit") : QStringLiteral("formPanelSubmit")));
        ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
        const auto told = [&] {
            return std::count_if(shown->begin(), shown->end(), [&](const QString& t) { return t.contains(c.told); });
        };
        if (c.then == Then::escape) {
            EXPECT_TRUE(escapeWhileOnItsWay([&] { return !find<QWidget>(form); }, [&] { gate.open(); },
                                            [&] { return told() > 0; }))
                << (shown->empty() ? std::string() : shown->back().toStdString());
        } else {
            show(new QWidget);
            gate.open();
            EXPECT_TRUE(waitFor([&] {
                advance(100);
                return told() > 0;
            })) << (shown->empty() ? std::string() : shown->back().toStdString());
        }
        advance(11000);  // any second bar would show by now
        EXPECT_EQ(told(), 1);
        while (Route* open = topRoute()) {
            open->dismiss();
            advance(400);
        }
    }
}

// A switch flipped on a screen that is left while its write waits behind
// another write of the store: the write goes on its turn, and its end is told
// over the window.
TEST_F(StoreSettingsWriterTest, AScreenLeftWhileItsWriteWaitsItsTurnStillWrites)
{
    const struct {
        const char* what;
        int status;  // of the screen's write
        QString told;
    } cases[] = {
        {"accepted", 200, QStringLiteral("Updated successfully")},
        {"refused", 500, QStringLiteral("Internal failure")},  // the server's words
    };
    // The first write of each case waits until released; the second answers the case's status.
    ui::testing::HeldStoreWrites writes;
    writes.route("s1");
    auto* lasting = new StoreSettingsWriter(window.get(), stores, QStringLiteral("s1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        writes.nextRound(c.status);
        const bool before = stores->state().store->configs->customStatusEnabled;
        const auto shown = recordSnacks();
        QPointer<QWidget> screen = show(new QWidget);
        auto* writer = new StoreSettingsWriter(screen, stores, QStringLiteral("s1"));
        lasting->writeDetached(appendStatus("Held"));
        ASSERT_TRUE(waitFor([&] { return writes.puts == 1; }));
        writer->writeDetached(flipSwitch(), standardFeedback());
        show(new QWidget);
        ASSERT_TRUE(screen.isNull());
        writes.released = true;
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return std::any_of(shown->begin(), shown->end(), [&](const QString& t) { return t.contains(c.told); });
        }, 8000)) << (shown->empty() ? std::string() : shown->back().toStdString());
        EXPECT_EQ(writes.puts.load(), 2);
        const bool stored = seedStore("s1")["configs"]["customStatusEnabled"];
        EXPECT_EQ(stored, c.status == 200 ? !before : before);
        ASSERT_TRUE(waitFor([&] { return lasting->pending() == 0; }));
        advance(11000);
    }
}

TEST_F(StoreSettingsWriterTest, ASettingsSaveAndAnIntegrationSaveStartedTogetherBothReachTheServer)
{
    // Slow answers: on two queues both writes would be in flight at once.
    std::atomic<int> inFlight = 0;
    std::atomic<int> most = 0;
    StoresTestEnv::server().route("PUT", "/stores/s1", [&](const LoggedRequest&) -> std::optional<Answer> {
        most = std::max(most.load(), ++inFlight);
        QThread::msleep(150);
        --inFlight;
        return std::nullopt;
    });
    const bool before = stores->state().store->configs->customStatusEnabled;
    auto* writer = new StoreSettingsWriter(page, stores, QStringLiteral("s1"));
    writer->writeDetached(flipSwitch());
    auto integration = integrations::saveIntegration(
        page, *stores->state().store,
        integrations::replaceMember(&StoreIntegrations::googleAnalytics,
                                    std::optional<GoogleAnalyticsIntegration>(GoogleAnalyticsIntegration{.id = "G-7"})),
        {.publishAndClose = false});
    const StoreWriteQueue& queue = StoreWriteQueue::of(page);
    EXPECT_EQ(queue.pending("s1"), 2);
    ASSERT_TRUE(waitFor([&] { return queue.pending("s1") == 0; }, 5000));
    selvo::testing::runTask(std::move(integration));

    const auto writes = storeWrites();
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["configs"]["customStatusEnabled"], !before);
    EXPECT_EQ(writes[1]["integrations"]["googleAnalytics"]["id"], "G-7");
    EXPECT_EQ(most.load(), 1);
    const ordered_json held = seedStore("s1");
    EXPECT_EQ(held["configs"]["customStatusEnabled"], !before);
    EXPECT_EQ(held["integrations"]["googleAnalytics"]["id"], "G-7");
}

// A teammate (another window, the web back-office) changed the store and the
// holder has not heard of it yet: its hub event is still on its way, or came
// while the hub was away. A save sends one object whole with its change laid
// over; the object's other keys stay as the teammate left them.
TEST_F(StoreSettingsWriterTest, ASaveKeepsWhatATeammateChangedInTheObjectItSendsWhole)
{
    using Edit = std::function<void(ordered_json&)>;
    const auto setsCustomStatus = [](bool on) {
        return [on](QWidget*, StoreSettingsWriter* writer) {
            return selvo::testing::runTask(writer->write([on](const Store& store) { return switchWrite(store, on); }));
        };
    };
    const struct {
        const char* what;
        Edit teammate;  // on the server's record
        std::function<bool(QWidget*, StoreSettingsWriter*)> save;
        Edit expected;  // on the record as the teammate left it
    } cases[] = {
        {"configs: a language chosen, then the custom statuses switch",
         [](ordered_json& s) { s["configs"]["defaultLanguage"] = "fr"; }, setsCustomStatus(true),
         [](ordered_json& s) { s["configs"]["customStatusEnabled"] = true; }},
        {"metadata: a label added, then the abandoned carts switch",
         [](ordered_json& s) { s["metadata"]["customOrderTags"].push_back({{"userId", "u2"}, {"name", "Gros"}, {"note", nullptr}, {"color", 1}}); },
         [](QWidget*, StoreSettingsWriter* writer) {
             return selvo::testing::runTask(writer->write([](const Store& store) {
                 return std::optional(metadataUpdate(store, "abandonedCartsRecoveryDisabled", Json(true)));
             }));
         },
         [](ordered_json& s) { s["metadata"]["abandonedCartsRecoveryDisabled"] = true; }},
        {"contacts: one added by each",
         [](ordered_json& s) { s["contacts"].push_back({{"name", "Atelier"}, {"type", "phone"}, {"value", "0661"}, {"metadata", {{"id", "ctT"}}}}); },
         [](QWidget*, StoreSettingsWriter* writer) {
             return selvo::testing::runTask(writer->write([](const Store& store) {
                 StoreUpdate update;
                 update.contacts = store.contacts.appended(EmbaddedContact{.name = "Dépôt", .value = "0770"});
                 return std::optional(update);
             }));
         },
         [](ordered_json& s) { s["contacts"].push_back({{"name", "Dépôt"}, {"type", "phone"}, {"value", "0770"}, {"metadata", ordered_json::object()}}); }},
        {"pixels: a pixel added, then the pixel turned off in its panel",
         [](ordered_json& s) { s["integrations"]["metaPixel"]["pixels"].push_back({{"name", "Pixel T"}, {"id", "mpT"}}); },
         [](QWidget* page, StoreSettingsWriter* writer) {
             const Store& opened = *writer->store();
             MetaPixelIntegration mine = *opened.integrations.metaPixel;
             mine.active = false;
             auto saving = integrations::saveIntegration(
                 page, opened, integrations::changedMember(&StoreIntegrations::metaPixel, opened.integrations.metaPixel, mine),
                 {.publishAndClose = false});
             selvo::testing::runTask(std::move(saving));
             return true;
         },
         [](ordered_json& s) { s["integrations"]["metaPixel"]["active"] = false; }},
        {"couriers: one courier's automatic sending, then another courier's token",
         [](ordered_json& s) { s["integrations"]["yalidine"]["autoSend"] = true; },
         [](QWidget* page, StoreSettingsWriter* writer) {
             auto saving = integrations::saveIntegration(page, *writer->store(), [](StoreIntegrations& record) {
                 record.ecotrack->token = "new-token";
             }, {.publishAndClose = false});
             selvo::testing::runTask(std::move(saving));
             return true;
         },
         [](ordered_json& s) { s["integrations"]["ecotrack"]["token"] = "new-token"; }},
    };
    auto& server = StoresTestEnv::server();
    const ordered_json seeded = server.item("stores", "s1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        server.put("stores", seeded);
        selvo::testing::runTask(stores->run(reraviri_stores_event::Set{modelFromJson<Store>(Json(seeded))}));
        ordered_json theirs = seeded;
        c.teammate(theirs);
        server.put("stores", theirs);
        auto* writer = new StoreSettingsWriter(page, stores, QStringLiteral("s1"));
        EXPECT_TRUE(c.save(page, writer));
        ASSERT_TRUE(waitFor([&] { return writer->pending() == 0; }));
        ordered_json written = theirs;
        c.expected(written);
        const Store expected = modelFromJson<Store>(Json(written));
        const auto same = [&](const Store& store) {
            return store.configs == expected.configs && store.metadata == expected.metadata
                   && store.contacts == expected.contacts && store.integrations == expected.integrations;
        };
        EXPECT_TRUE(same(modelFromJson<Store>(Json(server.item("stores", "s1")))));
        // The screens show the teammate's change too.
        EXPECT_TRUE(waitFor([&] { return same(*stores->state().store); }));
    }
    server.put("stores", seeded);
}

TEST(StoreSettingsWriterRules, UpdatesCarryOneKeyAndTheWholeMetadata)
{
    Store store;
    store.id = "s1";
    store.metadata = JsonMap{{"templateData", Json(ordered_json{{"a", 1}})}, {"customOrderTags", Json(nullptr)}};
    const StoreUpdate update = metadataUpdate(store, "customOrderTags", Json(ordered_json::array()));
    EXPECT_EQ(update.metadata->json(), Json(ordered_json{{"templateData", {{"a", 1}}}, {"customOrderTags", ordered_json::array()}}));
    EXPECT_FALSE(update.configs);
    EXPECT_FALSE(holdsUpdate(store, update));
    EXPECT_TRUE(holdsUpdate(overlayStoreUpdate(store, update), update));

    // Images: the slots changed in the form, the others as stored when the write leaves.
    store.iconUrl = "icon-now";
    store.logoUrl = "logo-now";
    const StoreImages opened{QStringLiteral("icon-then"), QStringLiteral("logo-then")};
    const StoreUpdate images = storeImagesUpdate(store, opened, {QStringLiteral("icon-then"), std::nullopt});
    EXPECT_EQ(images.iconUrl, "icon-now");
    EXPECT_EQ(images.logoUrl, std::nullopt);  // removed in the form: sent as null
    EXPECT_EQ(images.setToNull, (std::vector<std::string>{"iconUrl", "logoUrl"}));
    EXPECT_EQ(storeImagesUpdate(store, opened, {QStringLiteral("icon-new"), QStringLiteral("logo-then")}).iconUrl, "icon-new");

    EXPECT_EQ(configsOf(store).selectedCurrency, std::nullopt);
    EXPECT_EQ(configsOf(store, ConfigsBase::withDzd).selectedCurrency, "DZD");
    store.configs = StoreConfigs{.selectedCurrency = "EUR"};
    EXPECT_EQ(configsOf(store, ConfigsBase::withDzd).selectedCurrency, "EUR");
}

}  // namespace
}  // namespace selvo::ui::store_settings
