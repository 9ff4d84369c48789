// The carrier cards in the running application against the stand-in server:
// what their dialogs, panels, copies and disconnects send and show; the two
// companies asked directly answer from a raw loopback host. Screenshots in three
// languages with SCREENSHOT_DIR.
#include "selvo_deroruda/src/integrations/carriers/tests/carriers_fixture.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_forms.h"
#include "selvo_deroruda/src/integrations/dialogs/google_analytics_dialog_content.h"
#include "selvo_deroruda/src/integrations/dialogs/meta_pixel_dialog_content.h"
#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_integration_card.h"
#include "selvo_deroruda/src/integrations/panels/pixel_status_rules_panel.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/settings/shipping/rates_editor.h"
#include "selvo_deroruda/src/shell/stores/store_write_queue.h"
#include "selvo_deroruda/src/settings/shipping/rates_table_view.h"
#include "testing/stand_in/answer_gate.h"

#include <atomic>

namespace selvo::ui::testing::carriers {
namespace {

TEST_F(CarriersApp, FramePrimaryButtonNeedsBothActionAndLabel)
{
    const struct {
        bool action;
        bool label;
        bool button;
    } cases[] = {{true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        IntegrationCard::Options options;
        options.logo = new QWidget;
        options.content = new QLabel(QStringLiteral("x"));
        auto* trailing = new QLabel(QStringLiteral("trailing"));
        options.trailing = trailing;
        if (c.action)
            options.onAction = [] {};
        if (c.label)
            options.actionLabel = QStringLiteral("Go");
        IntegrationCard card(std::move(options), win());
        EXPECT_EQ(card.actionButton() != nullptr, c.button);
        EXPECT_EQ(card.findChild<QLabel*>() && !c.button, card.findChildren<QLabel*>().contains(trailing));
    }
}

TEST_F(CarriersApp, AFirstYalidineSaveSendsOnlyTheIntegrationsRecordInOrder)
{
    const ordered_json noest = {{"guid", "g-1"}, {"token", "tok-1"}, {"active", true}, {"metadata", ordered_json::object()}};
    setIntegrations({{"metaPixel", member("metaPixel")}, {"noest", noest}, {"sms", {{"a", 1}}}});
    pressOnCard(QStringLiteral("yalidine"));
    FormDialog* form = dialog(QStringLiteral("yalidineDialog"));
    ASSERT_TRUE(form);
    type(QStringLiteral("yalidineAppId"), QStringLiteral("12345678901234567890"));
    type(QStringLiteral("yalidineToken"), QStringLiteral(" key-1 "));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json body = puts().front().json();
    EXPECT_EQ(keysOf(body), std::vector<std::string>{"integrations"});
    const ordered_json& record = body["integrations"];
    EXPECT_EQ(keysOf(record),
              (std::vector<std::string>{"metadata", "metaPixel", "yalidine", "noest", "sms", "telegram"}));
    // The other members as the SDK writes them, unchanged.
    EXPECT_EQ(record["metaPixel"].dump(), stores().state().store->integrations.metaPixel->toJson().dump());
    EXPECT_EQ(record["noest"].dump(), noest.dump());
    EXPECT_EQ(record["sms"].dump(), R"({"a":1})");
    EXPECT_EQ(record["yalidine"].dump(),
              R"({"id":"12345678901234567890","token":" key-1 ","agent":"guepex","active":false,"autoSend":false,)"
              R"("forceFreeShipping":false,"metadata":{"state":"9"}})");
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("yalidineDialog")); }));
    // Connected but not active: the trailing buttons and a grey logo.
    ASSERT_TRUE(waitShown(QStringLiteral("yalidineCardSettings")));
    EXPECT_TRUE(shown(QStringLiteral("yalidineCard"))->findChild<QWidget*>(QStringLiteral("carrierLogoGrey")));
}

TEST_F(CarriersApp, YalidineChecksTheAppIdAndKeepsOtherMetadata)
{
    ordered_json yalidine = member("yalidine");
    yalidine["metadata"] = {{"state", "16"}, {"webhook_secret", "old-secret"}, {"extra", true}};
    ordered_json integrations = original()["integrations"];
    integrations["yalidine"] = yalidine;
    setIntegrations(integrations);
    pressOnCard(QStringLiteral("yalidine"), QStringLiteral("Settings"));
    FormDialog* form = dialog(QStringLiteral("yalidineDialog"));
    ASSERT_TRUE(form);
    type(QStringLiteral("yalidineAppId"), QStringLiteral("12a"));
    type(QStringLiteral("yalidineWebhookSecret"), QString());
    form->submit();
    ASSERT_TRUE(waitUntil([] { return fieldMessage(QStringLiteral("yalidineAppId")) == "Value must be numeric."; }));
    EXPECT_TRUE(puts().empty());
    type(QStringLiteral("yalidineAppId"), QStringLiteral("42"));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json sent = puts().front().json()["integrations"]["yalidine"]["metadata"];
    EXPECT_EQ(sent, ordered_json({{"state", "16"}, {"webhook_secret", "old-secret"}, {"extra", true}}));
}

struct CourierSettingsCase {
    const char* card;
    const char* panel;  // a settings panel; none: the courier's form dialog
    const char* member;
    const char* field;
    std::string typed;
    const char* key;
    const char* label;           // the field's label in English
    bool secret;                 // a masked field: its value is never told
    const char* save = nullptr;  // the panel's Save; none: the panel's name + "Save"
};
// A courier's settings form, one field of it and what is typed there.
const CourierSettingsCase courierSettingsCases[] = {
    {"ecotrack", "ecotrackSettings", "ecotrack", "ecotrackToken", std::string(20, 'k'), "token", "API Token", true},
    {"zrexpress", "zrSettings", "zrexpress", "zrTenant", "8c4d2e6f-1b3a-4c5d-9e7f-2a1b3c4d5e6f", "tenantId",
     "Tenant ID (x-tenant)", false},
    {"mdmExpress", "mdmSettings", "mdmExpress", "mdmSellerId", "SLR-9", "mdmSellerId", "MDM seller id", false},
    {"yalidine", nullptr, "yalidine", "yalidineAppId", "4242", "id", "APP ID", false},
    {"noest", nullptr, "noest", "noestToken", "tok-9", "token", "Access token", true},
    {"zimou", nullptr, "zimou", "zimouKey", "zk-9", "apiKey", "API key", true},
    {"ecomanager", nullptr, "ecomanager", "ecomanagerToken", "em-9", "token", "API token", true},
    {"maystro", nullptr, "maystroDelivery", "maystroToken", "ms-9", "token", "API Token", true},
    {"orderdz", "orderdzSettings", "orderdz", "orderdzToken", "od-9", "token", "API token", true, "orderdzSave"},
};

// A teammate's change while a courier's settings are open: the save sends the
// field changed here and leaves the teammate's switch and metadata as they set them.
TEST_F(CarriersApp, SettingsKeepWhatATeammateChangedMeanwhile)
{
    for (const CourierSettingsCase& c : courierSettingsCases) {
        SCOPED_TRACE(c.member);
        const QString opened = c.panel ? QLatin1String(c.panel) + QStringLiteral("Panel") : QLatin1String(c.card) + QStringLiteral("Dialog");
        pressOnCard(QLatin1String(c.card), QStringLiteral("Settings"));
        ASSERT_TRUE(waitShown(opened));
        ordered_json store = server->item("stores", "s1");
        const bool active = !store["integrations"][c.member].value("active", true);
        store["integrations"][c.member]["active"] = active;
        store["integrations"][c.member]["metadata"]["setBy"] = "teammate";
        server->put("stores", store);
        const std::string member = c.member;
        ASSERT_TRUE(waitUntil([&] {
            if (!stores().state().store)
                return false;
            const Json held = stores().state().store->integrations.toJson()[member]["active"];
            return held.isBool() && held->get<bool>() == active;
        }, 8000));
        server->clearLog();
        type(QLatin1String(c.field), QString::fromStdString(c.typed));
        if (c.panel)
            click(shown(c.save ? QString::fromLatin1(c.save) : QString(QLatin1String(c.panel) + QStringLiteral("Save"))));
        else
            dialog(opened)->submit();
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
        const ordered_json sent = puts().front().json()["integrations"][c.member];
        EXPECT_EQ(sent[c.key], c.typed);
        EXPECT_EQ(sent["active"], active);
        EXPECT_EQ(sent["metadata"]["setBy"], "teammate");
        ASSERT_TRUE(waitUntil([&] { return !shown(opened); }));
    }
}

// Waits until `text` shows in `form` (its alert card) or in a snack bar, and
// gives the whole line it shows in (empty: never); bars before it are sent
// off, since they show one at a time.
QString toldOverOrIn(const QPointer<QWidget>& form, const QString& text)
{
    SnackBarQueue* bars = AppFixture::application->scope()->snackBars();
    QString told;
    waitUntil([&] {
        if (form) {
            for (const QLabel* label : form->findChildren<QLabel*>())
                if (label->isVisible() && label->text().contains(text))
                    told = label->text();
        }
        for (const QString& line : snackTexts().split(QLatin1Char('\n')))
            if (line.contains(text))
                told = line;
        if (!told.isEmpty())
            return true;
        if (auto* current = bars->current(); current && !current->isExiting())
            current->startExit();
        return false;
    }, 8000);
    return told;
}

// A teammate sets the very field typed here to another value while a courier's
// settings are open: the save tells it by its label, with the teammate's value
// unless it is a secret, sends nothing and keeps what was typed; saving again
// sends the typed value and keeps the teammate's metadata.
TEST_F(CarriersApp, AFieldChangedHereAndByATeammateIsToldBeforeItGoes)
{
    for (const CourierSettingsCase& c : courierSettingsCases) {
        const QString named = c.secret ? QLatin1String(c.label)
                                       : QStringLiteral("%1 (teammate-%2)").arg(QLatin1String(c.label), QString::fromStdString(c.typed));
        const QString told = QStringLiteral("Changed elsewhere while you were editing: %1. Nothing was saved;").arg(named);
        SCOPED_TRACE(c.member);
        const QString opened = c.panel ? QLatin1String(c.panel) + QStringLiteral("Panel") : QLatin1String(c.card) + QStringLiteral("Dialog");
        pressOnCard(QLatin1String(c.card), QStringLiteral("Settings"));
        ASSERT_TRUE(waitShown(opened));
        type(QLatin1String(c.field), QString::fromStdString(c.typed));
        ordered_json store = server->item("stores", "s1");
        store["integrations"][c.member][c.key] = "teammate-" + c.typed;
        store["integrations"][c.member]["metadata"]["setBy"] = "teammate";
        server->put("stores", store);
        server->clearLog();
        const auto save = [&] {
            if (c.panel)
                click(shown(c.save ? QString::fromLatin1(c.save) : QString(QLatin1String(c.panel) + QStringLiteral("Save"))));
            else
                dialog(opened)->submit();
        };
        save();
        EXPECT_FALSE(toldOverOrIn(shown(opened), told).isEmpty()) << snackTexts().toStdString();
        EXPECT_TRUE(puts().empty()) << puts().front().json().dump();
        ASSERT_TRUE(shown(opened));
        EXPECT_EQ(shown<QLineEdit>(QLatin1String(c.field))->text(), QString::fromStdString(c.typed));
        // The refused save has ended: its button takes the next one.
        ASSERT_TRUE(waitUntil([&] {
            auto* button = qobject_cast<BusyButton*>(
                c.panel ? shown(c.save ? QString::fromLatin1(c.save) : QString(QLatin1String(c.panel) + QStringLiteral("Save")))
                        : dialog(opened)->findChild<QWidget*>(QStringLiteral("formDialogSubmit")));
            return button && !button->isBusy();
        }));
        save();
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
        const ordered_json sent = puts().front().json()["integrations"][c.member];
        EXPECT_EQ(sent[c.key], c.typed);
        EXPECT_EQ(sent["metadata"]["setBy"], "teammate");
        ASSERT_TRUE(waitUntil([&] { return !shown(opened); }));
    }
}

// The same for an integration's settings: the refusal names the field by its
// label, with the teammate's value, and sends nothing.
TEST_F(CarriersApp, AnIntegrationFieldChangedHereAndByATeammateIsNamed)
{
    const struct Case {
        const char* member;
        std::function<void()> open;
        const char* form;
        const char* field;
        const char* key;
        const char* typed;
        const char* theirs;
        const char* save;
        const char* named;
    } cases[] = {
        {"googleAnalytics", [] { ig::showGoogleAnalyticsSettingsPanel(win(), *stores().state().store); },
         "googleAnalyticsDialogContent", "googleAnalyticsMeasurementId", "id", "G-MINE22", "G-THEIRS3", "googleAnalyticsSave",
         "Measurement ID (G-THEIRS3)"},
        {"clarity", [] { ig::showClaritySettingsPanel(win(), *stores().state().store); }, "claritySettingsForm",
         "clarityProjectId", "trackingCode", "ProjAB12", "theirs99", "claritySave", "Clarity project id (theirs99)"},
    };
    ordered_json seeded = original();
    seeded["integrations"]["googleAnalytics"] = {{"id", "G-OLD1"}, {"active", true}, {"metadata", ordered_json::object()}};
    seeded["integrations"]["clarity"] = {
        {"active", true}, {"trackingCode", "k3j9x2"}, {"apiKey", "ck-old"}, {"metadata", ordered_json::object()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        setStore(seeded);
        openHub();
        c.open();
        const QPointer<QWidget> form = waitShown(QLatin1String(c.form));
        ASSERT_TRUE(form);
        type(QLatin1String(c.field), QLatin1String(c.typed));
        ordered_json store = server->item("stores", "s1");
        store["integrations"][c.member][c.key] = c.theirs;
        server->put("stores", store);
        server->clearLog();
        click(shown(QLatin1String(c.save)));
        const QString told = QStringLiteral("Changed elsewhere while you were editing: %1.").arg(QLatin1String(c.named));
        EXPECT_FALSE(toldOverOrIn(form, told).isEmpty()) << snackTexts().toStdString();
        EXPECT_TRUE(puts().empty());
        dismissRoutes();
        clearSnackBars();
    }
}

// A teammate disconnects a courier or an integration while its settings are
// open, and Save comes after the holder heard of it or before: the save is
// refused with the reason, nothing is written (the teammate's disconnect
// stays), and the form stays open with what was typed (a dialog that sends as
// it closes tells the refusal over the window).
TEST_F(CarriersApp, SettingsOfACourierDisconnectedMeanwhileAreRefused)
{
    const auto settingsOf = [this](const char* card) {
        return [this, card] { pressOnCard(QLatin1String(card), QStringLiteral("Settings")); };
    };
    const struct Case {
        const char* member;
        std::function<void()> open;
        const char* form;   // the settings panel or form dialog shown
        const char* field;  // none: saved as opened
        const char* typed;
        const char* save;   // the form's Save; none: the form dialog's submit
        bool staysOpen = true;
        bool heardDisablesSave = false;  // the form follows the store: its Save goes off
        std::function<void()> edit = {};  // a change made otherwise than by typing
        bool heardLeaves = false;         // the form follows the store: it goes
    } cases[] = {
        {"ecotrack", settingsOf("ecotrack"), "ecotrackSettingsPanel", "ecotrackToken", "kkkkkkkkkkkkkkkkkkkkkkkk",
         "ecotrackSettingsSave"},
        {"zrexpress", settingsOf("zrexpress"), "zrSettingsPanel", "zrTenant", "3f2b8c1e-7a4d-4e9b-a6c2-5d1e8f0b9a37",
         "zrSettingsSave"},
        {"mdmExpress", settingsOf("mdmExpress"), "mdmSettingsPanel", "mdmSellerId", "SLR-9", "mdmSettingsSave"},
        {"orderdz", settingsOf("orderdz"), "orderdzSettingsPanel", "orderdzToken", "od-9", "orderdzSave"},
        {"maystroDelivery", settingsOf("maystro"), "maystroDialog", "maystroToken", "ms-9", nullptr},
        {"zimou", settingsOf("zimou"), "zimouDialog", "zimouKey", "zk-9", nullptr},
        {"ecomanager", settingsOf("ecomanager"), "ecomanagerDialog", "ecomanagerToken", "em-9", nullptr},
        {"yalidine", settingsOf("yalidine"), "yalidineDialog", "yalidineAppId", "4242", nullptr},
        {"noest", settingsOf("noest"), "noestDialog", "noestToken", "tok-9", nullptr},
        {"googleAnalytics", [] { ig::showGoogleAnalyticsSettingsPanel(win(), *stores().state().store); },
         "googleAnalyticsDialogContent", "googleAnalyticsMeasurementId", "G-NEW22", "googleAnalyticsSave"},
        {"clarity", [] { ig::showClaritySettingsPanel(win(), *stores().state().store); }, "claritySettingsForm",
         "clarityProjectId", "ProjAB12", "claritySave"},
        {"metaPixel",
         [] { ig::showMetaPixelSettingsPanel(win(), *stores().state().store, ig::sdkIntegrationsCalls()); },
         "metaPixelDialogContent", nullptr, nullptr, "metaPixelSave"},
        {"metaPixel", [] { ig::showMetaPixelStatusRulesPanel(win(), *stores().state().store); },
         "pixelStatusRulesPanelBody", nullptr, nullptr, "pixelRulesSave", true, true},
        {"dispatcher", [] { ig::showDispatcherPanel(win(), *stores().state().store); }, "dispatcherPanelBody", nullptr,
         nullptr, "dispatcherSave"},
        // The page gives way to the link page once the holder hears of the disconnect.
        {"googleSheet",
         [] { AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations/google-sheets")); },
         "googleSheetsIntegrationSettings", nullptr, nullptr, "googleSheetsSave", false, false,
         [] {
             click(waitShown(QStringLiteral("googleSheetsActive")));
             ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("googleSheetsSave"))->isEnabled(); }, 8000));
         },
         true},
    };
    ordered_json seeded = original();
    seeded["integrations"]["googleAnalytics"] = {{"id", "G-OLD1"}, {"active", true}, {"metadata", ordered_json::object()}};
    seeded["integrations"]["dispatcher"] = {
        {"active", true}, {"strategy", {{"type", "firstUpdate"}}}, {"metadata", ordered_json::object()}};
    seeded["integrations"]["clarity"] = {
        {"active", true}, {"trackingCode", "k3j9x2"}, {"apiKey", "ck-old"}, {"metadata", ordered_json::object()}};
    seeded["integrations"]["googleSheet"] = {
        {"id", "sheet4501"}, {"name", "Orders"}, {"active", true}, {"oauth2", {{"access_token", "sheets-grant-1"}}}};
    const QString refused = RootScope::translationsOf(win()).app().integrations().entryGone();
    for (const Case& c : cases) {
        for (const bool heard : {true, false}) {
            SCOPED_TRACE(std::string(c.member) + (heard ? ", heard before Save" : ", not heard yet"));
            setStore(seeded);
            openHub();
            c.open();
            const QPointer<QWidget> form = waitShown(QLatin1String(c.form));
            ASSERT_TRUE(form);
            if (c.field)
                type(QLatin1String(c.field), QLatin1String(c.typed));
            if (c.edit)
                c.edit();
            server->clearLog();
            ordered_json store = server->item("stores", "s1");
            store["integrations"].erase(c.member);
            server->put("stores", store);
            const std::string member = c.member;
            if (heard) {
                ASSERT_TRUE(waitUntil([&] {
                    const auto& held = stores().state().store;
                    return held && held->integrations.toJson()[member].isNull();
                }, 8000));
            }
            // Not heard: Save comes in this turn, before the hub's event can reach the holder.
            if (heard && c.heardLeaves) {
                EXPECT_TRUE(waitUntil([&] { return !shown(QLatin1String(c.form)); }, 8000));
            } else if (heard && c.heardDisablesSave) {
                EXPECT_FALSE(shown(QLatin1String(c.save))->isEnabled());
            } else {
                if (c.save)
                    click(shown(QLatin1String(c.save)));
                else
                    dialog(QLatin1String(c.form))->submit();
                // Nothing was sent: no answer's status is told.
                const QString told = toldOverOrIn(form, refused);
                EXPECT_FALSE(told.isEmpty()) << snackTexts().toStdString();
                EXPECT_FALSE(told.contains(QStringLiteral("HTTP"))) << told.toStdString();
            }
            EXPECT_TRUE(puts().empty());
            EXPECT_FALSE(server->item("stores", "s1")["integrations"].contains(c.member));
            if (c.staysOpen) {
                ASSERT_TRUE(shown(QLatin1String(c.form)));
                if (c.field) {
                    EXPECT_EQ(shown<QLineEdit>(QLatin1String(c.field))->text(), QLatin1String(c.typed));
                }
                if (c.save) {
                    EXPECT_FALSE(shown<BusyButton>(QLatin1String(c.save))->isBusy());
                }
            }
            dismissRoutes();
            clearSnackBars();
        }
    }
}

// The Zimou and Ecomanager dialogs refused over a teammate's disconnect: their
// prefix and the reason, read again in the language the merchant switches to.
TEST_F(CarriersApp, ARefusalToldByASettingsDialogFollowsALanguageSwitch)
{
    const struct {
        const char* member;
        const char* dialog;
        const char* field;
        QString (*prefix)(const i18n::Translations&);
    } cases[] = {
        {"zimou", "zimouDialog", "zimouKey",
         [](const i18n::Translations& t) { return t.integrations().simpleCarriers().saveFailedPrefix(); }},
        {"ecomanager", "ecomanagerDialog", "ecomanagerToken",
         [](const i18n::Translations& t) { return t.integrations().simpleCarriers().connectionFailedPrefix(); }},
    };
    const auto toldIn = [](const auto& c) {
        const i18n::Translations& t = RootScope::translationsOf(win());
        return c.prefix(t) + t.app().integrations().entryGone();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        useLanguage("en");
        openHub();
        pressOnCard(QLatin1String(c.member), QStringLiteral("Settings"));
        const QPointer<QWidget> form = waitShown(QLatin1String(c.dialog));
        ASSERT_TRUE(form);
        type(QLatin1String(c.field), QStringLiteral("key-9"));
        ordered_json store = server->item("stores", "s1");
        store["integrations"].erase(c.member);
        server->put("stores", store);
        dialog(QLatin1String(c.dialog))->submit();
        EXPECT_EQ(toldOverOrIn(form, toldIn(c)).toStdString(), toldIn(c).toStdString()) << snackTexts().toStdString();
        useLanguage("fr");
        EXPECT_TRUE(waitUntil([&] { return snackTexts().split(QLatin1Char('\n')).contains(toldIn(c)); }, 8000))
            << snackTexts().toStdString();
        dismissRoutes();
        clearSnackBars();
        restoreStore();
    }
}

TEST_F(CarriersApp, YalidineWebhookDialogCopiesTheStoresAddressAndADepartureIsChosenFromTheList)
{
    ordered_json yalidine = member("yalidine");
    yalidine["metadata"] = {{"state", "99"}, {"extra", true}};
    ordered_json integrations = original()["integrations"];
    integrations["yalidine"] = yalidine;
    setIntegrations(integrations);
    ASSERT_TRUE(pressInCardPanel(QStringLiteral("yalidine"), QStringLiteral("Webhook")));
    auto* address = waitShown<QLabel>(QStringLiteral("yalidineWebhookUrl"));
    ASSERT_TRUE(address);
    // The stand-in's address, then the store's own path.
    const QString expected = address->text();
    EXPECT_TRUE(expected.startsWith(QStringLiteral("http://127.0.0.1:%1").arg(server->port()))) << expected.toStdString();
    EXPECT_TRUE(expected.endsWith(QStringLiteral("/stores/s1/integrations/yalidine/webhook"))) << expected.toStdString();
    EXPECT_FALSE(expected.contains(QStringLiteral("//stores")));
    QGuiApplication::clipboard()->clear();
    click(shown(QStringLiteral("yalidineWebhookCopy")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), expected);
    EXPECT_TRUE(snackShows(QStringLiteral("Webhook URL copied")));
    EXPECT_TRUE(shown(QStringLiteral("yalidineWebhookUrl")));  // copying leaves it open
    click(shown(QStringLiteral("yalidineWebhookClose")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("yalidineWebhookUrl")); }));
    dismissRoutes();

    // A stored wilaya outside the 58 blocks the save until one is chosen.
    pressOnCard(QStringLiteral("yalidine"), QStringLiteral("Settings"));
    FormDialog* form = dialog(QStringLiteral("yalidineDialog"));
    ASSERT_TRUE(form);
    auto* departure = waitShown<YalidinePickerField>(QStringLiteral("yalidineDeparture"));
    ASSERT_TRUE(departure);
    EXPECT_EQ(departure->shownText(), QString());
    type(QStringLiteral("yalidineAppId"), QStringLiteral("42"));
    form->submit();
    spinEventLoop(150);
    EXPECT_TRUE(puts().empty());
    departure->choose(QStringLiteral("16"));
    EXPECT_EQ(departure->shownText(), QString::fromUtf8("الجزائر"));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["yalidine"]["metadata"], ordered_json({{"state", "16"}, {"extra", true}}));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("yalidineDialog")); }));
}

TEST_F(CarriersApp, DisconnectingTheOnlyCourierSendsTheRecordWithoutItAndCancelSendsNothing)
{
    setIntegrations({{"noest", member("noest")}});
    pressOnCard(QStringLiteral("noest"), QStringLiteral("Disconnect"));
    ASSERT_TRUE(waitShown(QStringLiteral("dialogMessage")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("dialogMessage"))->text(),
              "Do you want to disconnect Noest service from your store?");
    click(shown(QStringLiteral("confirmDialogCancel")));
    spinEventLoop(300);
    EXPECT_TRUE(puts().empty());
    pressOnCard(QStringLiteral("noest"), QStringLiteral("Disconnect"));
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json(),
              ordered_json({{"integrations", {{"metadata", ordered_json::object()}, {"sms", ordered_json::object()},
                                              {"telegram", ordered_json::object()}}}}));
    // The card follows the holder once the server took it.
    EXPECT_TRUE(waitUntil([] {
        QWidget* card = shown(QStringLiteral("noestCard"));
        return card && !shown(QStringLiteral("noestCardDisconnect"));
    }, 8000));
}

TEST_F(CarriersApp, AProcolisSaveCarriesARealtimeChangeThatArrivedWhileTheDialogWasOpen)
{
    pressOnCard(QStringLiteral("procolis"), QStringLiteral("Settings"));
    FormDialog* form = dialog(QStringLiteral("procolisDialog"));
    ASSERT_TRUE(form);
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["zimou"]["active"] = false;
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] { return stores().state().store && !stores().state().store->integrations.zimou->active; },
                          8000));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["zimou"]["active"], false);
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("procolisDialog")); }));
}

TEST_F(CarriersApp, NoestAndEcomanagerSavesPressedTogetherGoOneAfterTheOther)
{
    server->slowDown("PUT", "/stores/s1", std::chrono::milliseconds(500));
    pressOnCard(QStringLiteral("noest"), QStringLiteral("Settings"));
    ASSERT_TRUE(dialog(QStringLiteral("noestDialog")));
    type(QStringLiteral("noestToken"), QStringLiteral("new-noest"));
    dialog(QStringLiteral("noestDialog"))->submit();
    // Closed while its save is on its way: the save goes on.
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    dismissRoutes();
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("noestDialog")); }));
    pressOnCard(QStringLiteral("ecomanager"), QStringLiteral("Settings"));
    ASSERT_TRUE(dialog(QStringLiteral("ecomanagerDialog")));
    dialog(QStringLiteral("ecomanagerDialog"))->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    spinEventLoop(200);
    EXPECT_EQ(puts().size(), 1u);
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    EXPECT_EQ(puts().back().json()["integrations"]["noest"]["token"], "new-noest");
    EXPECT_TRUE(snackShows(QStringLiteral("Ecomanager connected")));
}

TEST_F(CarriersApp, NoestDialogOnAFirstConnection)
{
    setIntegrations(ordered_json::object());
    pressOnCard(QStringLiteral("noest"));
    FormDialog* form = dialog(QStringLiteral("noestDialog"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->findChild<QAbstractButton*>(QStringLiteral("formDialogSubmit"))->text(), "Link");
    type(QStringLiteral("noestToken"), QStringLiteral(" tok "));
    type(QStringLiteral("noestGuid"), QStringLiteral("   "));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return fieldMessage(QStringLiteral("noestGuid")) == "This field cannot be empty."; }));
    EXPECT_TRUE(puts().empty());
    type(QStringLiteral("noestGuid"), QStringLiteral("g-2"));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["noest"].dump(),
              R"({"guid":"g-2","token":" tok ","active":false,"metadata":{}})");
    ASSERT_TRUE(waitShown(QStringLiteral("noestCardSettings")));
    EXPECT_TRUE(shown(QStringLiteral("noestCard"))->findChild<QWidget*>(QStringLiteral("carrierLogoGrey")));
    tapCard(QStringLiteral("noest"));
    QWidget* panel = waitShown(QStringLiteral("noestPanel"));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(panel->findChild<QWidget*>(QStringLiteral("activeBadge")));
    dismissRoutes();
    pressOnCard(QStringLiteral("noest"), QStringLiteral("Settings"));
    ASSERT_TRUE(dialog(QStringLiteral("noestDialog")));
    EXPECT_EQ(dialog(QStringLiteral("noestDialog"))->findChild<QAbstractButton*>(QStringLiteral("formDialogSubmit"))->text(),
              "Save");
}

// The Noest and Procolis dialogs wait for their save: open and busy while it
// is on its way, closed once it is accepted. A refusal or a failure shows in
// the dialog with both fields and the switch as typed, and Save again sends them.
TEST_F(CarriersApp, TheKeyPairDialogsKeepWhatWasTypedOverARefusal)
{
    const struct Courier {
        const char* card;
        const char* member;
        const char* first;
        const char* firstKey;
        const char* second;
        const char* secondKey;
    } couriers[] = {
        {"noest", "noest", "noestToken", "token", "noestGuid", "guid"},
        {"procolis", "procolis", "procolisKey", "key", "procolisToken", "token"},
    };
    const struct Answered {
        const char* name;
        Answer answer;
        QString told;
    } answers[] = {
        {"refused", Answer::json(422, {{"errors", {{{"message", "The token is not valid"}}}}}),
         QStringLiteral("The token is not valid")},
        {"failed", Answer::json(500, ordered_json::object()), QStringLiteral("Something went wrong, please try again.")},
    };
    for (const Courier& c : couriers) {
        for (const Answered& a : answers) {
            SCOPED_TRACE(std::string(c.card) + ", " + a.name);
            setIntegrations(ordered_json::object());
            pressOnCard(QLatin1String(c.card));
            const QPointer<FormDialog> form = dialog(QLatin1String(c.card) + QStringLiteral("Dialog"));
            ASSERT_TRUE(form);
            type(QLatin1String(c.first), QStringLiteral(" typed-1 "));
            type(QLatin1String(c.second), QStringLiteral("typed-2"));
            shown<QCheckBox>(QLatin1String(c.card) + QStringLiteral("Active"))->setChecked(true);
            selvo::testing::AnswerGate gate;
            server->route("PUT", "/stores/s1", gate.holdFirstThenAnswer(a.answer));
            form->submit();
            ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
            EXPECT_TRUE(shown(QLatin1String(c.card) + QStringLiteral("Dialog")));
            EXPECT_TRUE(form->findChild<BusyButton*>(QStringLiteral("formDialogSubmit"))->isBusy());
            gate.open();
            ASSERT_TRUE(waitUntil([&] { return form && form->error().has_value(); }));
            EXPECT_EQ(messagesOf(*form->error()), QStringList{a.told});
            ASSERT_TRUE(shown(QLatin1String(c.card) + QStringLiteral("Dialog")));
            EXPECT_EQ(shown<QLineEdit>(QLatin1String(c.first))->text(), QStringLiteral(" typed-1 "));
            EXPECT_EQ(shown<QLineEdit>(QLatin1String(c.second))->text(), QStringLiteral("typed-2"));
            EXPECT_FALSE(stores().state().store->integrations.toJson()[c.member].isObject());

            form->submit();
            ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }));
            const ordered_json sent = puts().back().json()["integrations"][c.member];
            EXPECT_EQ(sent[c.firstKey], " typed-1 ");
            EXPECT_EQ(sent[c.secondKey], "typed-2");
            EXPECT_EQ(sent["active"], true);
            ASSERT_TRUE(waitUntil([&] { return !shown(QLatin1String(c.card) + QStringLiteral("Dialog")); }));
            server->clearLog();
        }
    }
}

TEST_F(CarriersApp, ProcolisCopyMakesAPublishedDefaultPriceOrTheDefaultTable)
{
    ordered_json rows = ordered_json::array();
    for (int i = 0; i < 58; ++i)
        rows.push_back({400 + i, i == 3 ? ordered_json() : ordered_json(600 + i)});
    server->script("GET", "/stores/s1/integrations/procolis/fees", Answer::json(200, rows), 2);
    pressOnCard(QStringLiteral("procolis"), QStringLiteral("CopyRates"));
    FormDialog* form = dialog(QStringLiteral("copyRatesDialog"));
    ASSERT_TRUE(form);
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    const auto created = server->requests("POST", "/shipping_prices");
    ASSERT_EQ(created.size(), 1u);
    const ordered_json price = created.front().json();
    EXPECT_EQ(keysOf(price), (std::vector<std::string>{"id", "metadata", "name", "logoUrl", "storeId", "prices", "status"}));
    EXPECT_EQ(price["name"], "Procolis - 2026-03-07");
    EXPECT_EQ(price["status"], "published");
    EXPECT_EQ(price["prices"]["DZ"].size(), 58u);
    EXPECT_EQ(price["prices"]["DZ"]["01"].dump(), R"({"home":600,"desk":400,"pickup":null})");
    EXPECT_EQ(price["prices"]["DZ"]["04"]["home"], nullptr);
    EXPECT_EQ(keysOf(puts().front().json()), std::vector<std::string>{"shippingPriceId"});
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/shipping"), 8000));
    EXPECT_TRUE(snackShows(QStringLiteral("Rates copied from Procolis successfully")));

    // Without a selected country: the default rates table, and the legacy screen.
    ordered_json store = original();
    store["configs"]["selectedCountry"] = nullptr;
    setStore(store);
    server->clearLog();
    pressOnCard(QStringLiteral("procolis"), QStringLiteral("CopyRates"));
    ASSERT_TRUE(dialog(QStringLiteral("copyRatesDialog")));
    dialog(QStringLiteral("copyRatesDialog"))->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    const ordered_json table = puts().front().json();
    EXPECT_EQ(keysOf(table), std::vector<std::string>{"defaultShippingRates"});
    EXPECT_EQ(table["defaultShippingRates"].size(), 58u);
    EXPECT_EQ(table["defaultShippingRates"][3].dump(), "[403,null]");
    EXPECT_TRUE(server->requests("POST", "/shipping_prices").empty());
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/shipping_rates"), 8000));
}

// A copy whose create may have landed without its answer, or whose default was
// refused after the create, makes its shipping price once: the price already
// made is taken, and the store's default set to it.
TEST_F(CarriersApp, ACopyMakesItsShippingPriceOnceWhenAnAnswerIsLost)
{
    struct Case {
        const char* what;
        bool createAnswerLost;
        bool defaultRefusedOnce;
    } cases[] = {{"create landed, its answer lost", true, false},
                 {"default refused, Save pressed again", false, true}};
    const std::string name = "Procolis - 2026-03-07";
    const auto made = [&] {
        std::vector<std::string> ids;
        for (const auto& price : server->items("shipping_prices"))
            if (price.value("name", "") == name && price.value("storeId", "") == "s1")
                ids.push_back(price.value("id", ""));
        return ids;
    };
    auto dropped = std::make_shared<std::atomic<bool>>(false);
    selvo::testing::StandInServer* standIn = server.get();
    server->route("POST", "/shipping_prices",
                  [standIn, dropped](const selvo::testing::LoggedRequest& request) -> std::optional<Answer> {
                      if (dropped->exchange(true))
                          return std::nullopt;
                      ordered_json price = request.json();
                      price["id"] = standIn->freshId("shipping_prices");
                      price["createdAt"] = "2026-03-07T10:00:00.000000Z";
                      price["updatedAt"] = "2026-03-07T10:00:00.000000Z";
                      standIn->put("shipping_prices", price);
                      Answer cut = Answer::json(200, price);
                      cut.dropConnection = true;
                      return cut;
                  });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& id : made())
            server->remove("shipping_prices", id);
        dropped->store(!c.createAnswerLost);
        server->clearLog();
        if (c.defaultRefusedOnce)
            server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "busy"}}), 1);
        ordered_json rows = ordered_json::array();
        for (int i = 0; i < 58; ++i)
            rows.push_back({400 + i, 600 + i});
        server->script("GET", "/stores/s1/integrations/procolis/fees", Answer::json(200, rows), 2);
        pressOnCard(QStringLiteral("procolis"), QStringLiteral("CopyRates"));
        FormDialog* form = dialog(QStringLiteral("copyRatesDialog"));
        ASSERT_TRUE(form);
        form->submit();
        if (c.defaultRefusedOnce) {
            ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::error; }, 8000));
            form->submit();
        }
        ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/shipping"), 8000));
        const std::vector<std::string> ids = made();
        ASSERT_EQ(ids.size(), 1u);
        EXPECT_EQ(server->requests("POST", "/shipping_prices").size(), 1u);
        EXPECT_EQ(puts().back().json()["shippingPriceId"], ids.front());
        dismissRoutes();
    }
}

// The screen a copy started from can go while the copy waits for the server:
// the store's write still takes its turn in the holder's queue, after a write
// of the same store already on its way, and the holder takes the saved store.
TEST_F(CarriersApp, ACopyWhoseScreenWentWaitsItsTurnInTheHoldersQueue)
{
    selvo::testing::AnswerGate created;
    selvo::testing::AnswerGate renamed;
    server->route("POST", "/shipping_prices", created.holdThenPass());
    server->route("PUT", "/stores/s1", renamed.holdThenPass());
    auto* context = new QWidget(win());
    QCoro::Task<> copying = integrations::applyRatesTable(context, *stores().state().store, ShippingRatesTable{},
                                                          QStringLiteral("Procolis"), false,
                                                          integrations::sdkCarrierCalls());
    ASSERT_TRUE(waitUntil([this] { return server->requests("POST", "/shipping_prices").size() == 1; }, 8000));
    delete context;
    StoreWriteQueue& queue = StoreWriteQueue::of(win());
    QCoro::Task<Store> renaming = queue.send("s1", StoreUpdate{.name = std::string("Renamed")});
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    created.open();
    EXPECT_TRUE(waitUntil([&] { return queue.pending("s1") == 2; }, 8000));
    renamed.open();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    EXPECT_EQ(keysOf(puts().front().json()), std::vector<std::string>{"name"});
    const std::string priceId = puts().back().json()["shippingPriceId"].get<std::string>();
    EXPECT_TRUE(waitUntil([&] { return copying.isReady() && renaming.isReady(); }, 8000));
    // The holder takes the saved store as an event of its own, after the task's end.
    EXPECT_TRUE(waitUntil([&] { return stores().state().store->shippingPriceId == priceId; }, 8000))
        << stores().state().store->shippingPriceId.value_or("(none)");
}

// A new store (no selected country): the copy opens the rates table, which
// shows the copied rates, and its Save sends them, not the ones it first had.
TEST_F(CarriersApp, AZimouCopyReachesTheRatesTableAndItsSaveKeepsTheCopiedRates)
{
    ordered_json store = original();
    store["configs"]["selectedCountry"] = nullptr;
    store["defaultShippingRates"] = ordered_json::array();
    ordered_json fees = ordered_json::array();
    for (int i = 0; i < 58; ++i) {
        store["defaultShippingRates"].push_back({100, 200});
        fees.push_back({400 + i, 600 + i});
    }
    setStore(store);
    server->clearLog();
    server->script("GET", "/stores/s1/integrations/zimou/fees", Answer::json(200, fees), 1);
    pressOnCard(QStringLiteral("zimou"), QStringLiteral("CopyRates"));
    ASSERT_TRUE(dialog(QStringLiteral("copyRatesDialog")));
    dialog(QStringLiteral("copyRatesDialog"))->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    EXPECT_EQ(puts().front().json()["defaultShippingRates"][57].dump(), "[457,657]");
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/shipping_rates"), 8000));

    RatesEditor* editor = waitShown<RatesEditor>(QStringLiteral("ratesEditor"));
    ASSERT_TRUE(editor);
    const auto cell = [editor](int wilaya, int column) { return editor->model()->texts()[std::size_t(wilaya)][std::size_t(column)]; };
    EXPECT_TRUE(waitUntil([&] { return cell(0, 0) == QStringLiteral("400"); }, 8000)) << cell(0, 0).toStdString();
    EXPECT_EQ(cell(57, 1), QStringLiteral("657"));

    server->clearLog();
    click(waitShown(QStringLiteral("ratesSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    const ordered_json saved = puts().front().json()["defaultShippingRates"];
    ASSERT_EQ(saved.size(), 58u);
    EXPECT_EQ(saved[0].dump(), "[400,600]");
    EXPECT_EQ(saved[57].dump(), "[457,657]");
}

TEST_F(CarriersApp, DirectFeeReadersNoestGetWithABodyAndEcotrackFailingOnAnUnreadableFee)
{
    RawHttpHost noest;
    noest.body = R"({"tarifs":{"delivery":{"16":{"tarif_stopdesk":"400","tarif":"600"},"59":{"tarif":1}}}})";
    ig::ratesCopyNoestBaseUrl() = noest.origin();
    pressOnCard(QStringLiteral("noest"), QStringLiteral("CopyRates"));
    ASSERT_TRUE(dialog(QStringLiteral("copyRatesDialog")));
    dialog(QStringLiteral("copyRatesDialog"))->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    ASSERT_EQ(noest.requests().size(), 1);
    const RawHttpHost::Request& asked = noest.requests().front();
    EXPECT_EQ(asked.method, "GET");
    EXPECT_EQ(asked.target, "/api/public/fees");
    const ordered_json sent = ordered_json::parse(asked.body.toStdString());
    EXPECT_EQ(sent, ordered_json({{"api_token", member("noest")["token"]}, {"user_guid", member("noest")["guid"]}}));
    EXPECT_FALSE(asked.head.toLower().contains("authorization"));
    const ordered_json price = server->requests("POST", "/shipping_prices").front().json();
    EXPECT_EQ(price["prices"]["DZ"]["16"].dump(), R"({"home":600,"desk":400,"pickup":null})");
    EXPECT_EQ(price["name"], "Noest - 2026-03-07");
    // The copy ends (the store's answer applied) before the next store is put.
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/shipping"), 8000));
    dismissRoutes();
    ig::ratesCopyNoestBaseUrl().clear();

    // Ecotrack straight at a loopback host: the token in the query encoded, a fee that is no number.
    RawHttpHost ecotrack;
    ecotrack.body = R"({"livraison":[{"wilaya_id":1,"tarif_stopdesk":300,"tarif":"n/a"}]})";
    ordered_json store = original();
    store["integrations"]["ecotrack"]["baseUrl"] = ecotrack.origin().toStdString();
    store["integrations"]["ecotrack"]["token"] = "a b&c+d";
    setStore(store);
    server->clearLog();
    openHub();
    ig::showCopyRatesDialog(win(), *stores().state().store, ig::CopyCarrier::ecotrack, ig::sdkCarrierCalls());
    FormDialog* form = dialog(QStringLiteral("copyRatesDialog"));
    ASSERT_TRUE(form);
    form->submit();
    ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::error; }, 8000));
    EXPECT_TRUE(shown(QStringLiteral("copyRatesDialog")));
    ASSERT_EQ(ecotrack.requests().size(), 1);
    EXPECT_EQ(ecotrack.requests().front().target, "/api/v1/get/fees?api_token=a%20b%26c%2Bd");
    EXPECT_TRUE(puts().empty());
    EXPECT_TRUE(server->requests("POST", "/shipping_prices").empty());
}

TEST_F(CarriersApp, MaystroCopyAsksOnceAndAFailedZimouCopyReportsAndCloses)
{
    pressOnCard(QStringLiteral("maystro"), QStringLiteral("CopyRates"));
    ASSERT_TRUE(dialog(QStringLiteral("copyRatesDialog")));
    dialog(QStringLiteral("copyRatesDialog"))->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Rates copied successfully")));
    EXPECT_EQ(server->requests("GET", "/stores/s1/integrations/maystroDelivery/fees").size(), 1u);
    EXPECT_TRUE(puts().empty());
    dismissRoutes();

    server->script("GET", "/stores/s1/integrations/zimou/fees", Answer::json(500, {{"message", "Zimou is down"}}), 1);
    pressOnCard(QStringLiteral("zimou"), QStringLiteral("CopyRates"));
    ASSERT_TRUE(dialog(QStringLiteral("copyRatesDialog")));
    dialog(QStringLiteral("copyRatesDialog"))->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Failed to copy rates: Zimou is down")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("copyRatesDialog")); }));
    EXPECT_TRUE(puts().empty());
}

TEST_F(CarriersApp, ZimouTestAndTheDialogsOwnDisconnect)
{
    pressOnCard(QStringLiteral("zimou"), QStringLiteral("Settings"));
    ASSERT_TRUE(dialog(QStringLiteral("zimouDialog")));
    type(QStringLiteral("zimouKey"), QStringLiteral("  "));
    click(shown(QStringLiteral("zimouTest")));
    EXPECT_TRUE(snackShows(QStringLiteral("Enter the API key first")));
    EXPECT_TRUE(server->requests("POST", "/stores/s1/integrations/zimou/test").empty());
    type(QStringLiteral("zimouKey"), QStringLiteral(" zk-1 "));
    server->script("POST", "/stores/s1/integrations/zimou/test", Answer::json(200, {{"ok", true}}), 1);
    click(shown(QStringLiteral("zimouTest")));
    EXPECT_TRUE(snackShows(QString::fromUtf8("✓ Connected! The API key is valid")));
    const auto tested = server->requests("POST", "/stores/s1/integrations/zimou/test");
    ASSERT_EQ(tested.size(), 1u);
    EXPECT_EQ(tested.front().json(), ordered_json({{"apiKey", "zk-1"}}));
    server->script("POST", "/stores/s1/integrations/zimou/test", Answer::json(401, {{"message", "Bad key"}}), 1);
    click(shown(QStringLiteral("zimouTest")));
    EXPECT_TRUE(snackShows(QStringLiteral("Connection failed: Bad key")));
    click(shown(QStringLiteral("zimouDialogDisconnect")));
    EXPECT_TRUE(snackShows(QStringLiteral("Removing...")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_FALSE(puts().front().json()["integrations"].contains("zimou"));
    EXPECT_TRUE(snackShows(QStringLiteral("Zimou Express disconnected")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("zimouDialog")); }));
}

TEST_F(CarriersApp, EcomanagerTrimsKeepsItsMetadataAndReportsAFailedSave)
{
    ordered_json integrations = original()["integrations"];
    integrations["ecomanager"]["metadata"] = {{"k", 1}};
    setIntegrations(integrations);
    pressOnCard(QStringLiteral("ecomanager"), QStringLiteral("Settings"));
    ASSERT_TRUE(dialog(QStringLiteral("ecomanagerDialog")));
    type(QStringLiteral("ecomanagerToken"), QStringLiteral(" tok "));
    dialog(QStringLiteral("ecomanagerDialog"))->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json sent = puts().front().json()["integrations"]["ecomanager"];
    EXPECT_EQ(sent["token"], "tok");
    EXPECT_EQ(sent["metadata"], ordered_json({{"k", 1}}));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("ecomanagerDialog")); }));
    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Internal failure"}}), 1);
    pressOnCard(QStringLiteral("ecomanager"), QStringLiteral("Settings"));
    ASSERT_TRUE(dialog(QStringLiteral("ecomanagerDialog")));
    dialog(QStringLiteral("ecomanagerDialog"))->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Connection failed: Internal failure")));
    EXPECT_TRUE(shown(QStringLiteral("ecomanagerDialog")));
}

// A dialog, settings panel or connection wizard closed with Escape while its
// save is on its way: the window still tells how the save ended, once, with
// what the form would have said (Yalidine and the Ecotrack wizard say nothing of
// a save that went well), a saved member reaches the card, and what the ZR
// Express wizard does after the save still runs.
TEST_F(CarriersApp, ASaveLeftWithEscapeStillTellsHowItEnded)
{
    const ordered_json refused = {{"errors", ordered_json::array({{{"message", "The token was refused"}}})}};
    // The wizards, from a card without the member up to their last step.
    const auto mdmWizard = [this] { walkMdmWizardToSave(); };
    const auto ecotrackWizard = [this] { walkEcotrackWizardToSave(); };
    const auto zrWizardWithWebhook = [this] {
        walkZrWizardToSave();
        click(shown(QStringLiteral("zrWizardWebhook")));
    };
    const char* const zrWebhook = "/stores/s1/integrations/zrexpress/setupWebhook";
    const struct {
        const char* card;
        const char* form;   // the dialog or panel
        const char* save;   // its save button; none: the form dialog's submit
        const char* field;  // typed first, when the stored value does not pass
        int status;
        QString told;       // none: no snack bar
        std::function<void()> reach;  // opens the form and walks it to its save; none: the card's Settings
        const char* posted = nullptr;  // sent once after the save, also with the form gone
        bool switched = false;  // the walk flipped a switch: an edit the question asks about
    } cases[] = {
        {"ecomanager", "ecomanagerDialog", nullptr, nullptr, 500, QStringLiteral("Connection failed: Internal failure")},
        {"zimou", "zimouDialog", nullptr, nullptr, 200, QStringLiteral("Zimou Express settings saved")},
        {"mdmExpress", "mdmSettingsPanel", "mdmSettingsSave", nullptr, 500, QStringLiteral("Error")},
        {"mdmExpress", "mdmSettingsPanel", "mdmSettingsSave", nullptr, 200, QStringLiteral("Settings saved")},
        {"ecotrack", "ecotrackSettingsPanel", "ecotrackSettingsSave", nullptr, 500, QStringLiteral("Error")},
        {"ecotrack", "ecotrackSettingsPanel", "ecotrackSettingsSave", nullptr, 200, QStringLiteral("Settings saved")},
        {"yalidine", "yalidineDialog", nullptr, "yalidineAppId", 422, QStringLiteral("The token was refused")},
        {"yalidine", "yalidineDialog", nullptr, "yalidineAppId", 500, QStringLiteral("Internal failure")},  // the server's words
        {"yalidine", "yalidineDialog", nullptr, "yalidineAppId", 200, QString()},
        {"maystro", "maystroDialog", nullptr, nullptr, 422, QStringLiteral("The token was refused")},
        {"maystro", "maystroDialog", nullptr, nullptr, 500, QStringLiteral("Internal failure")},  // the server's words
        {"maystro", "maystroDialog", nullptr, nullptr, 200, QStringLiteral("Save")},
        {"mdmExpress", "mdmExpressSetupWizard", "mdmWizardMain", nullptr, 422, QStringLiteral("The token was refused"), mdmWizard},
        {"mdmExpress", "mdmExpressSetupWizard", "mdmWizardMain", nullptr, 200, QStringLiteral("MDM Express connected"), mdmWizard},
        {"ecotrack", "ecotrackSetupWizard", "ecotrackWizardMain", nullptr, 500, QStringLiteral("Error Internal failure"),
         ecotrackWizard},
        {"ecotrack", "ecotrackSetupWizard", "ecotrackWizardMain", nullptr, 200, QString(), ecotrackWizard},
        {"zrexpress", "zrexpressSetupWizard", "zrWizardMain", nullptr, 500, QStringLiteral("Error Internal failure"),
         zrWizardWithWebhook, nullptr, true},
        {"zrexpress", "zrexpressSetupWizard", "zrWizardMain", nullptr, 200, QStringLiteral("Webhook setup successfully"),
         zrWizardWithWebhook, zrWebhook, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + std::to_string(c.status));
        restoreStore();
        server->clearLog();
        selvo::testing::AnswerGate gate;
        ordered_json answered = server->item("stores", "s1");
        answered["integrations"]["zimou"]["apiKey"] = "zk-saved";
        answered["integrations"]["mdmExpress"]["mdmSellerId"] = "SLR-SAVED";
        answered["integrations"]["yalidine"]["id"] = "42";
        if (c.reach)
            c.reach();
        else
            pressOnCard(QString::fromLatin1(c.card), QStringLiteral("Settings"));
        QWidget* form = waitShown(QString::fromLatin1(c.form));
        ASSERT_TRUE(form);
        // Stamped after what the walk wrote, as the server stamps the save.
        answered["updatedAt"] = stampNow();
        Answer answer = c.status == 200   ? Answer::json(200, answered)
                        : c.status == 422 ? Answer::json(422, refused)
                                          : Answer::json(c.status, {{"message", "Internal failure"}});
        answer.held = gate.held();
        server->script("PUT", "/stores/s1", answer, 1);
        if (c.field)
            type(QString::fromLatin1(c.field), QStringLiteral("42"));
        if (c.save)
            click(shown(QString::fromLatin1(c.save)));
        else
            static_cast<FormDialog*>(form)->submit();
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : win(), Qt::Key_Escape);
        // The typed edit asks first; leaving goes on.
        if (c.field || c.switched) {
            ASSERT_TRUE(waitShown(QStringLiteral("confirmAccept")));
            click(shown(QStringLiteral("confirmAccept")));
        }
        ASSERT_TRUE(waitUntil([&] { return !shown(QString::fromLatin1(c.form)); }));
        clearSnackBars();
        gate.open();
        if (c.status == 200) {
            EXPECT_TRUE(waitUntil([] {
                const auto& store = stores().state().store;
                return store && store->integrations.zimou->apiKey == "zk-saved" &&
                       store->integrations.mdmExpress->mdmSellerId == std::optional<std::string>("SLR-SAVED") &&
                       store->integrations.yalidine->id == "42";
            }));
        }
        if (c.told.isEmpty()) {
            spinEventLoop(300);  // nothing arrives meanwhile
            EXPECT_FALSE(scope()->snackBars()->isShowing()) << snackTexts().toStdString();
            continue;
        }
        EXPECT_TRUE(snackShows(c.told)) << snackTexts().toStdString();
        spinEventLoop(300);  // and nothing after it
        EXPECT_EQ(scope()->snackBars()->size(), 1u) << snackTexts().toStdString();
        if (c.posted) {
            EXPECT_EQ(server->requests("POST", c.posted).size(), 1u);
        }
    }
}

TEST_F(CarriersApp, OrderdzRefusesAnInvalidUrlAndASaveClosesOnlyItsPanel)
{
    tapCard(QStringLiteral("orderdz"));
    ASSERT_TRUE(waitShown(QStringLiteral("orderdzPanel")));
    click(waitShown(QStringLiteral("orderdzPanelTile")));
    ASSERT_TRUE(waitShown(QStringLiteral("orderdzSettingsPanel")));
    for (const char* bad : {"https://my_shop.dz", "https://shop"}) {
        type(QStringLiteral("orderdzUrl"), QString::fromLatin1(bad));
        click(shown(QStringLiteral("orderdzSave")));
        ASSERT_TRUE(waitUntil([] {
            return fieldMessage(QStringLiteral("orderdzUrl")) == "This field requires a valid URL address.";
        })) << bad << " " << fieldMessage(QStringLiteral("orderdzUrl")).toStdString();
    }
    EXPECT_TRUE(puts().empty());
    type(QStringLiteral("orderdzUrl"), QStringLiteral(" shop.dz/x "));
    click(shown(QStringLiteral("orderdzSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["orderdz"]["url"], "shop.dz/x");
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("orderdzSettingsPanel")); }));
    spinEventLoop(300);
    EXPECT_TRUE(shown(QStringLiteral("orderdzPanel")));
}

TEST_F(CarriersApp, MaystroWebhookDialogCopiesTheAddress)
{
    server->script("GET", "/stores/s1/integrations/maystroDelivery/webhookUrl",
                   Answer::json(200, {{"webhookUrl", "https://hooks.example/maystro/s1"}}), 1);
    ASSERT_TRUE(pressInCardPanel(QStringLiteral("maystro"), QStringLiteral("Setup Webhook")));
    ASSERT_TRUE(waitShown(QStringLiteral("maystroWebhookUrl")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("maystroWebhookUrl"))->text(), "https://hooks.example/maystro/s1");
    click(shown(QStringLiteral("maystroWebhookCopy")));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://hooks.example/maystro/s1");
    EXPECT_TRUE(snackShows(QStringLiteral("Webhook URL copied")));
}

// The webhook dialog's failures tell the server's words: a failed address
// "Error" and them, a failed set-up them alone when its answer gave any, else
// "Error" and the generic text; read again on a language switch, the dialog
// kept for another try.
TEST_F(CarriersApp, MaystroWebhookFailuresTellTheServersWords)
{
    const QString englishGeneric = QStringLiteral("Something went wrong, please try again.");
    const QString frenchGeneric = QStringLiteral("Une erreur s'est produite, veuillez réessayer.");
    const Answer address = Answer::json(200, {{"webhookUrl", "https://hooks.example/maystro/s1"}});
    const struct {
        const char* name;
        Answer address;
        std::optional<Answer> setup;  // none: the dialog's own failure
        QString english, french;
    } cases[] = {
        {"address, the server's words", Answer::json(500, {{"message", "Store not linked"}}), std::nullopt,
         QStringLiteral("Error Store not linked"), QStringLiteral("Erreur Store not linked")},
        {"address, no words", Answer::json(502, ordered_json::object()), std::nullopt,
         QStringLiteral("Error ") + englishGeneric, QStringLiteral("Erreur ") + frenchGeneric},
        {"set-up, its message", address, Answer::json(500, {{"message", "Maystro refused the token"}}),
         QStringLiteral("Maystro refused the token"), QStringLiteral("Maystro refused the token")},
        {"set-up, its detail", address, Answer::json(400, {{"detail", "Invalid webhook address"}}),
         QStringLiteral("Invalid webhook address"), QStringLiteral("Invalid webhook address")},
        {"set-up, no words", address, Answer::json(500, ordered_json::object()), QStringLiteral("Error ") + englishGeneric,
         QStringLiteral("Erreur ") + frenchGeneric},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage("en");
        dismissRoutes();
        clearSnackBars();
        server->script("GET", "/stores/s1/integrations/maystroDelivery/webhookUrl", c.address, 1);
        if (c.setup)
            server->script("POST", "/stores/s1/integrations/maystroDelivery/setupWebhook", *c.setup, 1);
        ASSERT_TRUE(pressInCardPanel(QStringLiteral("maystro"), QStringLiteral("Setup Webhook")));
        const auto told = [&] {
            if (c.setup)
                return snackTexts();
            auto* error = shown<QLabel>(QStringLiteral("maystroWebhookError"));
            return error ? error->text() : QString();
        };
        const auto tells = [&](const QString& text) { return told().split(QLatin1Char('\n')).contains(text); };
        if (c.setup)
            click(waitShown(QStringLiteral("maystroWebhookSetup")));
        EXPECT_TRUE(waitUntil([&] { return tells(c.english); }, 8000)) << told().toStdString();
        useLanguage("fr");
        EXPECT_TRUE(waitUntil([&] { return tells(c.french); }, 8000)) << told().toStdString();
        if (c.setup) {
            EXPECT_TRUE(shown(QStringLiteral("maystroWebhookSetup")));
        }
    }
    useLanguage("en");
    dismissRoutes();
}

// The webhook dialogs that register a courier's webhook: how each opens, its
// set-up button, the dialog and the registration's path.
struct WebhookSetUp {
    const char* what;
    std::function<bool()> open;
    const char* button;
    const char* dialog;
    std::string path;
};

class CarrierWebhooks : public CarriersApp {
protected:
    std::vector<WebhookSetUp> webhookSetUps()
    {
        return {
            {"Maystro", [this] { return pressInCardPanel(QStringLiteral("maystro"), QStringLiteral("Setup Webhook")); },
             "maystroWebhookSetup", "maystroWebhookBody", "/stores/s1/integrations/maystroDelivery/setupWebhook"},
            {"ZR Express",
             [this] {
                 tapCard(QStringLiteral("zrexpress"));
                 QWidget* tile = waitShown(QStringLiteral("zrexpressTileWebhook"));
                 click(tile);
                 return tile != nullptr;
             },
             "zrWebhookAutomatic", "zrWebhookDialog", "/stores/s1/integrations/zrexpress/setupWebhook"},
        };
    }
};

// "Set up automatically" pressed again while the courier is being asked sends
// nothing more: the webhook is registered once, then the dialog closes.
TEST_F(CarrierWebhooks, AWebhookSetUpPressedTwiceRegistersOnce)
{
    const std::vector<WebhookSetUp> cases = webhookSetUps();
    for (const WebhookSetUp& c : cases) {
        SCOPED_TRACE(c.what);
        dismissRoutes();
        clearSnackBars();
        selvo::testing::AnswerGate registered;
        server->route("POST", c.path, registered.holdFirstThenAnswer(Answer::json(200, ordered_json::object())));
        ASSERT_TRUE(c.open());
        QWidget* setup = waitShown(QString::fromLatin1(c.button));
        ASSERT_TRUE(setup);
        click(setup);
        ASSERT_TRUE(waitUntil([&] { return server->requests("POST", c.path).size() == 1; }, 8000));
        click(setup);
        registered.open();
        EXPECT_TRUE(waitUntil([&] { return !shown(QString::fromLatin1(c.dialog)); }, 8000));
        EXPECT_EQ(server->requests("POST", c.path).size(), 1u);
    }
}

// A registration whose answer is lost may have been made all the same: the
// dialog stays, told so as a warning with nothing to press, and nothing goes
// again until the merchant presses once more.
TEST_F(CarrierWebhooks, AWebhookSetUpWhoseAnswerIsLostIsToldItMayHaveGoneThrough)
{
    const QString told = QStringLiteral("No answer came back: this may have gone through. Check before sending it again.");
    const std::vector<WebhookSetUp> cases = webhookSetUps();
    for (const WebhookSetUp& c : cases) {
        SCOPED_TRACE(c.what);
        dismissRoutes();
        clearSnackBars();
        server->route("POST", c.path, [](const selvo::testing::LoggedRequest&) { return std::optional(Answer::json(200, ordered_json::object())); });
        server->loseAnswers("POST", c.path);
        ASSERT_TRUE(c.open());
        QWidget* setup = waitShown(QString::fromLatin1(c.button));
        ASSERT_TRUE(setup);
        click(setup);
        EXPECT_TRUE(snackShows(told)) << snackTexts().toStdString();
        EXPECT_TRUE(shown(QString::fromLatin1(c.dialog)));
        EXPECT_EQ(server->requests("POST", c.path).size(), 1u);
        // Pressed again, it is the merchant's own repeat: it goes, and its answer closes the dialog.
        click(waitShown(QString::fromLatin1(c.button)));
        EXPECT_TRUE(waitUntil([&] { return !shown(QString::fromLatin1(c.dialog)); }, 8000));
        EXPECT_EQ(server->requests("POST", c.path).size(), 2u);
    }
}

TEST_F(CarriersApp, MaystroSettingsKeepTheStoredMetadataAndAFailedSaveKeepsTheEntries)
{
    ordered_json integrations = original()["integrations"];
    integrations["maystroDelivery"]["metadata"] = {{"hookId", "h-7"}};
    setIntegrations(integrations);
    pressOnCard(QStringLiteral("maystro"), QStringLiteral("Settings"));
    FormDialog* form = dialog(QStringLiteral("maystroDialog"));
    ASSERT_TRUE(form);
    EXPECT_TRUE(waitUntil([] { return QApplication::focusWidget() == shown(QStringLiteral("maystroToken")); }));

    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Internal failure"}}), 1);
    type(QStringLiteral("maystroToken"), QStringLiteral(" tok-2 "));
    type(QStringLiteral("maystroBaseUrl"), QStringLiteral("  "));
    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return form->status() == FutureStatus::error; }));
    EXPECT_TRUE(shown(QStringLiteral("maystroDialog")));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("maystroToken"))->text(), " tok-2 ");

    form->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }));
    const ordered_json sent = puts().back().json()["integrations"]["maystroDelivery"];
    EXPECT_EQ(sent["token"], "tok-2");
    EXPECT_TRUE(sent.value("baseUrl", ordered_json()).is_null());
    EXPECT_EQ(sent["metadata"], ordered_json({{"hookId", "h-7"}}));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("maystroDialog")); }));
}

TEST_F(CarriersApp, CredentialsStayOutOfTheLogAndEveryShownText)
{
    ordered_json integrations = original()["integrations"];
    integrations["zimou"]["apiKey"] = "SENTINEL-zimou";
    integrations["procolis"]["token"] = "SENTINEL-procolis";
    integrations["ecomanager"]["token"] = "SENTINEL-ecomanager";
    setIntegrations(integrations);
    for (const char* route : {"/stores/s1/integrations/zimou/fees", "/stores/s1/integrations/procolis/fees"})
        server->script("GET", route, Answer::json(500, {{"message", "Internal failure"}}), 1);
    server->script("POST", "/stores/s1/integrations/zimou/test", Answer::json(500, {{"message", "Internal failure"}}), 1);
    server->script("PUT", "/stores/s1", Answer::json(500, {{"message", "Internal failure"}}), 1);

    pressOnCard(QStringLiteral("zimou"), QStringLiteral("CopyRates"));
    dialog(QStringLiteral("copyRatesDialog"))->submit();
    EXPECT_TRUE(snackShows(QStringLiteral("Failed to copy rates: ")));
    dismissRoutes();
    pressOnCard(QStringLiteral("procolis"), QStringLiteral("CopyRates"));
    FormDialog* copy = dialog(QStringLiteral("copyRatesDialog"));
    copy->submit();
    ASSERT_TRUE(waitUntil([&] { return copy->status() == FutureStatus::error; }, 8000));
    dismissRoutes();
    pressOnCard(QStringLiteral("zimou"), QStringLiteral("Settings"));
    click(waitShown(QStringLiteral("zimouTest")));
    EXPECT_TRUE(snackShows(QStringLiteral("Connection failed: Internal failure")));
    dismissRoutes();
    // Only the save's failure may be seen: the Zimou test's is cleared first.
    clearSnackBars();
    pressOnCard(QStringLiteral("ecomanager"), QStringLiteral("Settings"));
    dialog(QStringLiteral("ecomanagerDialog"))->submit();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_TRUE(snackShows(QStringLiteral("Connection failed: Internal failure")));
    QStringList seen = logLines();
    seen << snackTexts() << console();
    for (auto* label : win()->findChildren<QLabel*>())
        if (label->isVisible())
            seen << label->text();
    EXPECT_FALSE(seen.join('\n').contains("SENTINEL")) << seen.join('\n').toStdString();
}

// The cards, dialogs and panels in the three languages (SCREENSHOT_DIR).
TEST_F(CarriersApp, GalleryScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    server->script("GET", "/stores/s1/integrations/maystroDelivery/webhookUrl",
                   Answer::json(200, {{"webhookUrl", "https://hooks.example/maystro/s1"}}));
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        const auto shoot = [&](const char* name) {
            spinEventLoop(600);
            selvo::testing::saveScreenshot(win(), QLatin1String(name) + suffix);
            dismissRoutes();
        };
        win()->resize(1400, 900);
        openHub();
        spinEventLoop(600);
        dismissRoutes();
        if (auto* scroll = shown<QScrollArea>(QStringLiteral("integrationsScroll")))
            scroll->ensureWidgetVisible(waitShown(QStringLiteral("procolisCard")), 0, 40);
        shoot("carrier_cards");
        pressOnCard(QStringLiteral("noest"), QStringLiteral("Settings"));
        shoot("noest_dialog");
        pressOnCard(QStringLiteral("procolis"), QStringLiteral("Settings"));
        shoot("procolis_dialog");
        pressOnCard(QStringLiteral("yalidine"), QStringLiteral("Settings"));
        shoot("yalidine_dialog");
        tapCard(QStringLiteral("yalidine"));
        shoot("yalidine_panel");
        pressOnCard(QStringLiteral("zimou"), QStringLiteral("Settings"));
        shoot("zimou_dialog");
        pressOnCard(QStringLiteral("ecomanager"), QStringLiteral("Settings"));
        shoot("ecomanager_dialog");
        pressOnCard(QStringLiteral("maystro"), QStringLiteral("Settings"));
        shoot("maystro_dialog");
        tapCard(QStringLiteral("maystro"));
        shoot("maystro_panel");
        pressOnCard(QStringLiteral("procolis"), QStringLiteral("CopyRates"));
        shoot("copy_rates_dialog");
        tapCard(QStringLiteral("orderdz"));
        waitShown(QStringLiteral("orderdzPanel"));
        shoot("orderdz_panel");
        pressOnCard(QStringLiteral("orderdz"), QStringLiteral("Settings"));
        shoot("orderdz_settings");
    }
    useLanguage("en");
}

}  // namespace
}  // namespace selvo::ui::testing::carriers
