// The MDM Express and ZR Express wizards, settings panels, cards and the ZR
// webhook dialog against the stand-in server.
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"
#include "selvo_deroruda/src/integrations/carriers/tests/carriers_fixture.h"
#include "testing/stand_in/answer_gate.h"

#include <QDateTime>
#include <QPlainTextEdit>

namespace selvo::ui::testing::carriers {
namespace {

const char* const kUuid = "3f2b8c1e-7a4d-4e9b-a6c2-5d1e8f0b9a37";

// A wall clock that moves 1 ms per reading from a fixed start.
struct SteppingClock {
    SteppingClock()
    {
        ig::carrierConnectionClock() = [next = std::make_shared<std::int64_t>(1767225600123)] { return (*next)++; };
    }
    ~SteppingClock()
    {
        ig::carrierConnectionClock() = [] { return QDateTime::currentMSecsSinceEpoch(); };
    }
};

}  // namespace

// --- MDM Express ---

TEST_F(CarriersApp, MdmSignInRefusalsThenAKeyAndAReconnectKeepsWhatTheFormHasNoControlFor)
{
    ordered_json integrations = original()["integrations"];
    integrations["mdmExpress"]["webhookSecret"] = "whsec_mdm";
    integrations["mdmExpress"]["silentMode"] = true;
    integrations["mdmExpress"]["metadata"] = {{"k", 1}};
    setIntegrations(integrations);
    pressOnCard(QStringLiteral("mdmExpress"), QStringLiteral("Settings"));
    click(waitShown(QStringLiteral("mdmRunWizard")));
    ASSERT_TRUE(waitShown(QStringLiteral("mdmExpressSetupWizard")));
    EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "1/3");
    press(QStringLiteral("mdmWizardLogin"));
    EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "2/3");
    press(QStringLiteral("mdmWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("Enter username and password")));
    type(QStringLiteral("mdmWizardUsername"), QStringLiteral(" seller@shop.dz "));
    const QString password = QStringLiteral("mdm-pass-777");
    type(QStringLiteral("mdmWizardPassword"), password);
    const char* path = "/actions/createMdmExpressApiKeyFromUserLogin";
    server->script("POST", path,
                   Answer::json(200, {{"success", true}, {"apiKey", "k"}, {"mdmStoreId", "S"}, {"mdmSellerId", ""},
                                      {"message", "No seller on this account"}}),
                   1);
    press(QStringLiteral("mdmWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("No seller on this account")));
    server->script("POST", path, Answer::json(200, {{"success", false}}), 1);
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("mdmWizardMain"))->isEnabled(); }));
    press(QStringLiteral("mdmWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("Could not sign in to MDM Express")));
    EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "2/3");

    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("mdmWizardMain"))->isEnabled(); }));
    // Enter in the password field signs in; a second Enter while it runs is ignored.
    server->script("POST", path,
                   Answer{.status = 200,
                          .body = R"({"success":true,"apiKey":"mdm_demo_selvo_key_01","mdmStoreId":"STR-DEMO-01",)"
                                  R"("mdmSellerId":"SLR-DEMO-01"})",
                          .delay = std::chrono::milliseconds(400)},
                   1);
    auto* passwordLine = shown<QLineEdit>(QStringLiteral("mdmWizardPassword"));
    passwordLine->setFocus();
    QTest::keyClick(passwordLine, Qt::Key_Return);
    QTest::keyClick(passwordLine, Qt::Key_Return);
    EXPECT_TRUE(snackShows(QStringLiteral("API key ready — review settings and tap Save")));
    EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "3/3");
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("mdmSellerId"))->text(), "SLR-DEMO-01");
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("mdmApiKey"))->text(), "mdm_demo_selvo_key_01");
    EXPECT_TRUE(win()->findChild<QLineEdit*>(QStringLiteral("mdmWizardPassword"))->text().isEmpty());
    const auto signIns = server->requests("POST", path);
    ASSERT_EQ(signIns.size(), 3u);
    EXPECT_EQ(signIns.back().json().dump(), R"({"username":"seller@shop.dz","password":"mdm-pass-777"})");
    EXPECT_FALSE(logLines().join('\n').contains(password));

    type(QStringLiteral("mdmSellerId"), QStringLiteral("   "));
    press(QStringLiteral("mdmWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("MDM seller id")));
    EXPECT_TRUE(puts().empty());
    type(QStringLiteral("mdmSellerId"), QStringLiteral(" SLR-9 "));
    press(QStringLiteral("mdmWizardMain"));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["mdmExpress"].dump(),
              R"({"id":"mdm-s1","apiKey":"mdm_demo_selvo_key_01","bearerToken":"demo-mdm-token","mdmStoreId":"STR-DEMO-01",)"
              R"("mdmSellerId":"SLR-9","webhookSecret":"whsec_mdm","active":true,"silentMode":true,"autoSend":false,)"
              R"("metadata":{"k":1}})");
    EXPECT_TRUE(snackShows(QStringLiteral("MDM Express connected")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("mdmExpressSetupWizard")); }));
}

TEST_F(CarriersApp, MdmManualFirstConnectionChecksTheFormAndTheKeyRule)
{
    SteppingClock clock;
    connectWithout("mdmExpress", QStringLiteral("mdmExpress"), QStringLiteral("mdmExpressSetupWizard"));
    press(QStringLiteral("mdmWizardManual"));
    press(QStringLiteral("mdmWizardMain"));
    EXPECT_EQ(fieldMessage(QStringLiteral("mdmSellerId")), "This field cannot be empty.");
    EXPECT_EQ(fieldMessage(QStringLiteral("mdmStoreId")), "This field cannot be empty.");
    type(QStringLiteral("mdmSellerId"), QStringLiteral("SLR-1"));
    type(QStringLiteral("mdmStoreId"), QStringLiteral("STR-1"));
    type(QStringLiteral("mdmApiKey"), QStringLiteral("1234567"));
    type(QStringLiteral("mdmBearer"), QString(19, QLatin1Char('b')));
    press(QStringLiteral("mdmWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("API key (x-api-key) / Bearer JWT (optional)")));
    EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "2/3");
    type(QStringLiteral("mdmApiKey"), QString());
    type(QStringLiteral("mdmBearer"), QString(20, QLatin1Char('b')));
    press(QStringLiteral("mdmWizardMain"));
    EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "3/3");
    press(QStringLiteral("mdmWizardMain"));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["mdmExpress"].dump(),
              R"({"id":"1767225600123","apiKey":null,"bearerToken":"bbbbbbbbbbbbbbbbbbbb","mdmStoreId":"STR-1",)"
              R"("mdmSellerId":"SLR-1","webhookSecret":null,"active":true,"silentMode":false,"autoSend":false,"metadata":{}})");
    ASSERT_TRUE(waitShown(QStringLiteral("mdmExpressCardSettings")));
}

TEST_F(CarriersApp, MdmSettingsSaveCarriesARealtimeChangeAndTheCardDisconnectShowsConnect)
{
    pressOnCard(QStringLiteral("mdmExpress"), QStringLiteral("Settings"));
    ASSERT_TRUE(waitShown(QStringLiteral("mdmSettingsPanel")));
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["noest"]["active"] = false;
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] { return stores().state().store && !stores().state().store->integrations.noest->active; },
                          8000));
    type(QStringLiteral("mdmSellerId"), QStringLiteral("SLR-2"));
    click(shown(QStringLiteral("mdmSettingsSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["noest"]["active"], false);
    EXPECT_EQ(puts().front().json()["integrations"]["mdmExpress"]["id"], "mdm-s1");
    EXPECT_TRUE(snackShows(QStringLiteral("Settings saved")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("mdmSettingsPanel")); }));

    server->clearLog();
    pressOnCard(QStringLiteral("mdmExpress"), QStringLiteral("Disconnect"));
    ASSERT_TRUE(waitShown(QStringLiteral("dialogMessage")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("dialogMessage"))->text(), "Disconnect MDM Express from this store?");
    click(shown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_FALSE(puts().front().json()["integrations"].contains("mdmExpress"));
    EXPECT_TRUE(waitUntil([] {
        QWidget* card = shown(QStringLiteral("mdmExpressCard"));
        if (!card || shown(QStringLiteral("mdmExpressCardDisconnect")))
            return false;
        for (auto* button : card->findChildren<QAbstractButton*>(QStringLiteral("integrationCardAction")))
            if (button->isVisible() && (button->text() == "Connect" || button->toolTip() == "Connect"))
                return true;
        return false;
    }, 8000));
}

// --- ZR Express ---

TEST_F(CarriersApp, ZrPastedJsonFillsTheFieldsAndNeverReachesTheLog)
{
    connectWithout("zrexpress", QStringLiteral("zrexpress"), QStringLiteral("zrexpressSetupWizard"));
    press(QStringLiteral("zrWizardJsonMode"));
    press(QStringLiteral("zrWizardMain"));
    EXPECT_EQ(pillOf(QStringLiteral("zrWizard")), "2/3");
    press(QStringLiteral("zrWizardMain"));
    EXPECT_EQ(fieldMessage(QStringLiteral("zrWizardJson")), "Please paste the JSON payload");
    auto* json = shown<QPlainTextEdit>(QStringLiteral("zrWizardJson"));
    ASSERT_TRUE(json);
    json->setPlainText(QStringLiteral("{}"));
    EXPECT_EQ(fieldMessage(QStringLiteral("zrWizardJson")), QString());
    press(QStringLiteral("zrWizardExtract"));
    EXPECT_EQ(fieldMessage(QStringLiteral("zrWizardJson")), "secretKey is missing in the JSON payload");
    json->setPlainText(QStringLiteral(R"({"secretKey": "PASTED-SECRET-42", "tenantId": )"));
    press(QStringLiteral("zrWizardExtract"));
    EXPECT_EQ(fieldMessage(QStringLiteral("zrWizardJson")), "JSON format is invalid");
    json->setPlainText(QStringLiteral(R"({"secretKey":"abc","tenantId":"%1"})").arg(QLatin1String(kUuid)));
    press(QStringLiteral("zrWizardExtract"));
    EXPECT_TRUE(snackShows(QStringLiteral("Credentials extracted")));
    EXPECT_EQ(win()->findChild<QLineEdit*>(QStringLiteral("zrWizardApiKey"))->text(), "abc");
    EXPECT_EQ(win()->findChild<QLineEdit*>(QStringLiteral("zrWizardTenant"))->text(), QLatin1String(kUuid));
    ASSERT_TRUE(shown<QLabel>(QStringLiteral("zrWizardExtractedKey")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("zrWizardExtractedKey"))->text(), "API key: abc");
    const QString log = logLines().join('\n');
    EXPECT_TRUE(log.contains(QStringLiteral("ZR Express JSON parse error: "))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("PASTED-SECRET"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("abc")));
}

// Back while "Save and connect" runs steps back through the wizard; the run goes
// on, and once it ends the member is saved, the webhook set up and the wizard closed.
TEST_F(CarriersApp, ZrBackDuringTheSaveStepsBackAndTheRunStillConnects)
{
    connectWithout("zrexpress", QStringLiteral("zrexpress"), QStringLiteral("zrexpressSetupWizard"));
    press(QStringLiteral("zrWizardMain"));
    type(QStringLiteral("zrWizardApiKey"), QString(24, QLatin1Char('z')));
    type(QStringLiteral("zrWizardTenant"), QLatin1String(kUuid));
    press(QStringLiteral("zrWizardMain"));
    click(shown<QWidget>(QStringLiteral("zrWizardWebhook")));
    selvo::testing::AnswerGate gate;
    server->route("PUT", "/stores/s1", gate.holdThenPass());
    press(QStringLiteral("zrWizardMain"));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    for (const char* pill : {"2/3", "1/3"}) {
        auto* back = shown<QPushButton>(QStringLiteral("zrWizardBack"));
        ASSERT_TRUE(back && back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        spinEventLoop(350);
        EXPECT_EQ(pillOf(QStringLiteral("zrWizard")), pill);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_TRUE(focus->isVisible());
        EXPECT_TRUE(shown(QStringLiteral("zrexpressSetupWizard"))->isAncestorOf(focus)) << focus->objectName().toStdString();
    }
    EXPECT_TRUE(shown(QStringLiteral("zrWizardMain"))->isEnabled());
    gate.open();
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("zrexpressSetupWizard")); }));
    EXPECT_TRUE(snackShows(QStringLiteral("ZR Express connected successfully")));
    EXPECT_TRUE(snackShows(QStringLiteral("Webhook setup successfully")));
    EXPECT_EQ(server->requests("POST", "/stores/s1/integrations/zrexpress/setupWebhook").size(), 1u);
    ASSERT_TRUE(stores().state().store->integrations.zrexpress.has_value());
    EXPECT_EQ(stores().state().store->integrations.zrexpress->tenantId, kUuid);
}

TEST_F(CarriersApp, ZrTypedCredentialsAreCheckedAsTyped)
{
    connectWithout("zrexpress", QStringLiteral("zrexpress"), QStringLiteral("zrexpressSetupWizard"));
    press(QStringLiteral("zrWizardMain"));
    auto* key = shown<QLineEdit>(QStringLiteral("zrWizardApiKey"));
    ASSERT_TRUE(key);
    key->setFocus();
    QTest::keyClicks(key, QString(19, QLatin1Char('k')));
    EXPECT_EQ(fieldMessage(QStringLiteral("zrWizardApiKey")), "You can get it from API settings");
    QTest::keyClicks(key, QStringLiteral("k"));
    EXPECT_EQ(fieldMessage(QStringLiteral("zrWizardApiKey")), QString());
    press(QStringLiteral("zrWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("Tenant ID is required")));
    EXPECT_EQ(pillOf(QStringLiteral("zrWizard")), "2/3");
}

TEST_F(CarriersApp, ZrAFailedWebhookKeepsTheSavedMemberAndTheRetryKeepsItsId)
{
    SteppingClock clock;
    connectWithout("zrexpress", QStringLiteral("zrexpress"), QStringLiteral("zrexpressSetupWizard"));
    press(QStringLiteral("zrWizardMain"));
    type(QStringLiteral("zrWizardApiKey"), QString(24, QLatin1Char('z')));
    type(QStringLiteral("zrWizardTenant"), QStringLiteral(" %1 ").arg(QLatin1String(kUuid)));
    press(QStringLiteral("zrWizardMain"));
    EXPECT_EQ(pillOf(QStringLiteral("zrWizard")), "3/3");
    click(shown<QWidget>(QStringLiteral("zrWizardWebhook")));
    click(shown<QWidget>(QStringLiteral("zrWizardCopy")));
    server->script("POST", "/stores/s1/integrations/zrexpress/setupWebhook",
                   Answer::json(500, {{"message", "hook down"}}), 1);
    press(QStringLiteral("zrWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("Error hook down")));
    ASSERT_EQ(puts().size(), 1u);
    const ordered_json first = puts().front().json()["integrations"]["zrexpress"];
    EXPECT_EQ(first.dump(), R"({"id":"1767225600123","apiKey":"zzzzzzzzzzzzzzzzzzzzzzzz","tenantId":")" +
                                std::string(kUuid) +
                                R"(","webhookSecret":null,"active":true,"silentMode":false,"autoSend":false,"metadata":{}})");
    EXPECT_TRUE(stores().state().store->integrations.zrexpress.has_value());
    EXPECT_TRUE(server->requests("GET", "/stores/s1/integrations/zrexpress/fees").empty());
    EXPECT_TRUE(shown(QStringLiteral("zrexpressSetupWizard")));

    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("zrWizardMain"))->isEnabled(); }));
    press(QStringLiteral("zrWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("Rates copied successfully")));
    EXPECT_TRUE(snackShows(QStringLiteral("ZR Express connected successfully")));
    EXPECT_TRUE(snackShows(QStringLiteral("Webhook setup successfully")));
    // The retry's write, then the copy's store update of the new shipping price.
    ASSERT_GE(puts().size(), 2u);
    EXPECT_EQ(puts()[1].json()["integrations"]["zrexpress"]["id"], "1767225600123");
    EXPECT_EQ(server->requests("POST", "/stores/s1/integrations/zrexpress/setupWebhook").size(), 2u);
    EXPECT_TRUE(server->requests("POST", "/stores/s1/integrations/zrexpress/setupWebhook").back().body.empty());
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("zrexpressSetupWizard")); }));
    EXPECT_EQ(application->router()->location(), QStringLiteral("/stores/s1/integrations"));
}

// The webhook's answer lost after the save: it may be registered, so the
// wizard says so instead of failing, copies the rates, closes, and sends the
// registration no second time.
TEST_F(CarriersApp, ZrAWebhookWhoseAnswerIsLostIsToldAndNotSentAgain)
{
    walkZrWizardToSave();
    click(shown<QWidget>(QStringLiteral("zrWizardWebhook")));
    click(shown<QWidget>(QStringLiteral("zrWizardCopy")));
    server->loseAnswers("POST", "/stores/s1/integrations/zrexpress/setupWebhook");
    press(QStringLiteral("zrWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("ZR Express connected successfully")));
    EXPECT_TRUE(snackShows(QStringLiteral("No answer came back: this may have gone through. Check before sending it again.")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("zrexpressSetupWizard")); }));
    EXPECT_FALSE(server->requests("GET", "/stores/s1/integrations/zrexpress/fees").empty());
    EXPECT_EQ(server->requests("POST", "/stores/s1/integrations/zrexpress/setupWebhook").size(), 1u);
    ASSERT_TRUE(stores().state().store->integrations.zrexpress.has_value());
}

TEST_F(CarriersApp, ZrSettingsCheckTheTenantAndABlankSecretIsNull)
{
    pressOnCard(QStringLiteral("zrexpress"), QStringLiteral("Settings"));
    ASSERT_TRUE(waitShown(QStringLiteral("zrSettingsPanel")));
    type(QStringLiteral("zrTenant"), QStringLiteral(" %1 ").arg(QLatin1String(kUuid)));
    click(shown(QStringLiteral("zrSettingsSave")));
    EXPECT_EQ(fieldMessage(QStringLiteral("zrTenant")), "Value must be a valid UUID.");
    EXPECT_TRUE(puts().empty());
    type(QStringLiteral("zrTenant"), QString::fromLatin1(kUuid).toUpper());
    type(QStringLiteral("zrWebhookSecret"), QStringLiteral("   "));
    click(shown(QStringLiteral("zrSettingsSave")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json sent = puts().front().json()["integrations"]["zrexpress"];
    EXPECT_TRUE(sent.contains("webhookSecret") && sent["webhookSecret"].is_null());
    EXPECT_EQ(sent["id"], "zr-s1");
    EXPECT_TRUE(snackShows(QStringLiteral("Settings saved")));
}

TEST_F(CarriersApp, ZrWebhookDialogShowsTheUrlAndCopiesIt)
{
    tapCard(QStringLiteral("zrexpress"));
    click(waitShown(QStringLiteral("zrexpressTileWebhook")));
    auto* url = waitShown<QLabel>(QStringLiteral("zrWebhookUrl"));
    ASSERT_TRUE(url);

    EXPECT_TRUE(url->text().endsWith(QStringLiteral("/api/v1/stores/s1/integrations/zrexpress/webhook")))
        << url->text().toStdString();
    click(shown(QStringLiteral("zrWebhookCopy")));
    EXPECT_EQ(QApplication::clipboard()->text(), url->text());
    EXPECT_TRUE(snackShows(QStringLiteral("Webhook URL copied")));
    EXPECT_TRUE(shown(QStringLiteral("zrWebhookDialog")));
    click(shown(QStringLiteral("zrWebhookAutomatic")));
    EXPECT_TRUE(snackShows(QStringLiteral("Webhook setup successfully")));
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("zrWebhookDialog")); }));
}

// Enter in a field of a settings panel saves what the fields hold, as Save does.
TEST_F(CarriersApp, EnterInASettingsPanelsFieldSaves)
{
    const struct {
        const char* card;
        const char* member;
        const char* field;
        const char* key;
        QString typed;
    } cases[] = {{"zrexpress", "zrexpress", "zrTenant", "tenantId", QStringLiteral("9a1b2c3d-4e5f-4a6b-8c7d-0e1f2a3b4c5d")},
                 {"mdmExpress", "mdmExpress", "mdmSellerId", "mdmSellerId", QStringLiteral("SLR-ENTER")},
                 {"ecotrack", "ecotrack", "ecotrackToken", "token", QString(24, QLatin1Char('e'))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        server->clearLog();
        pressOnCard(QString::fromLatin1(c.card), QStringLiteral("Settings"));
        auto* line = waitShown<QLineEdit>(QString::fromLatin1(c.field));
        ASSERT_TRUE(line);
        line->setFocus();
        line->setText(c.typed);
        QTest::keyClick(line, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
        EXPECT_EQ(puts().front().json()["integrations"][c.member][c.key], c.typed.toStdString());
        EXPECT_TRUE(snackShows(QStringLiteral("Settings saved")));
        dismissRoutes();
    }
}

// A settings panel open while the language changes shows its frame, its
// fields' labels and its Save in the new language, and keeps what was typed.
TEST_F(CarriersApp, ASettingsPanelFollowsALanguageSwitchAndKeepsWhatWasTyped)
{
    const struct {
        const char* card;
        const char* prefix;
        const char* field;
        const char* subtitle;
        const char* label;  // of `field`, in French
    } cases[] = {
        {"ecotrack", "ecotrack", "ecotrackToken", "URL de base, jeton API et options de synchronisation.", "Jeton API"},
        {"zrexpress", "zr", "zrTenant", nullptr, nullptr},
        {"mdmExpress", "mdm", "mdmSellerId", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        useLanguage("en");
        pressOnCard(QString::fromLatin1(c.card), QStringLiteral("Settings"));
        auto* line = waitShown<QLineEdit>(QString::fromLatin1(c.field));
        ASSERT_TRUE(line);
        line->setText(QStringLiteral("typed before the switch"));
        const QString prefix = QString::fromLatin1(c.prefix);
        auto* title = shown<QLabel>(prefix + QStringLiteral("SettingsTitle"));
        auto* save = shown<QPushButton>(prefix + QStringLiteral("SettingsSave"));
        auto* wizard = shown<QPushButton>(prefix + QStringLiteral("RunWizard"));
        ASSERT_TRUE(title && save && wizard);
        const QString englishTitle = title->text();
        const QString englishWizard = wizard->text();
        // The field's caption and help line.
        QWidget* field = line->parentWidget();
        while (field && !dynamic_cast<YalidineTextField*>(field))
            field = field->parentWidget();
        ASSERT_TRUE(field);
        QStringList englishLabels;
        for (const QLabel* label : field->findChildren<QLabel*>())
            englishLabels << label->text();

        useLanguage("fr");
        EXPECT_NE(title->text(), englishTitle);
        EXPECT_EQ(save->text(), QStringLiteral("Enregistrer"));
        EXPECT_EQ(wizard->text(), QStringLiteral("Lancer l'assistant de configuration")) << englishWizard.toStdString();
        QStringList frenchLabels;
        for (const QLabel* label : field->findChildren<QLabel*>())
            frenchLabels << label->text();
        EXPECT_NE(frenchLabels, englishLabels);
        if (c.label) {
            EXPECT_TRUE(frenchLabels.contains(QString::fromUtf8(c.label))) << frenchLabels.join(u'|').toStdString();
        }
        if (c.subtitle) {
            const QList<QLabel*> labels = title->parentWidget()->findChildren<QLabel*>();
            EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](const QLabel* label) {
                return label->text() == QString::fromUtf8(c.subtitle);
            }));
        }
        EXPECT_EQ(line->text(), QStringLiteral("typed before the switch"));
        dismissRoutes();
    }
    useLanguage("en");
}

// The webhook dialogs open on a spinner; the address or the failure that
// replaces it gets the room it needs, its Close button inside the dialog.
TEST_F(CarriersApp, AWebhookDialogGrowsToTheAnswerThatReplacesItsSpinner)
{
    const std::string longMessage = "hook list down, a message long enough to wrap onto more lines than one";
    const struct {
        const char* carrier;
        const char* path;
        Answer answer;
        const char* shown;
        const char* close;
    } cases[] = {
        {"maystro", "/stores/s1/integrations/maystroDelivery/webhookUrl", Answer::json(500, {{"message", longMessage}}),
         "maystroWebhookError", "maystroWebhookClose"},
        {"maystro", "/stores/s1/integrations/maystroDelivery/webhookUrl",
         Answer::json(200, {{"webhookUrl", "https://hooks.example/maystro/s1"}}), "maystroWebhookUrl", "maystroWebhookClose"},
        {"zrexpress", "/stores/s1/integrations/zrexpress/webhookUrl", Answer::json(500, {{"message", longMessage}}),
         "zrWebhookError", "zrWebhookClose"},
        {"zrexpress", "/stores/s1/integrations/zrexpress/webhookUrl",
         Answer::json(200, {{"webhookUrl", "https://hooks.example/zrexpress/s1"}}), "zrWebhookUrl", "zrWebhookClose"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.carrier) + " " + c.shown);
        Answer late = c.answer;
        late.delay = std::chrono::milliseconds(300);
        server->script("GET", c.path, late, 1);
        tapCard(QString::fromLatin1(c.carrier));
        if (QString::fromLatin1(c.carrier) == "zrexpress") {
            click(waitShown(QStringLiteral("zrexpressTileWebhook")));
        } else {
            ASSERT_TRUE(waitShown(QStringLiteral("maystroPanel")));
            for (auto* chip : shown(QStringLiteral("maystroPanel"))->findChildren<QPushButton*>())
                if (chip->text() == "Setup Webhook")
                    click(chip);
        }
        ASSERT_TRUE(waitShown(QString::fromLatin1(c.shown)));
        // The server's words, not the log's "HTTP 500: ...".
        if (QString::fromLatin1(c.shown) == "zrWebhookError") {
            EXPECT_EQ(shown<QLabel>(QStringLiteral("zrWebhookError"))->text(),
                      QStringLiteral("Error ") + QString::fromStdString(longMessage));
        }
        auto* close = shown<QPushButton>(QString::fromLatin1(c.close));
        ASSERT_TRUE(close);
        QWidget* frame = win()->findChild<QWidget*>(QStringLiteral("iconDialog"));
        ASSERT_TRUE(frame);
        EXPECT_TRUE(waitUntil([&] {
            return frame->height() >= frame->sizeHint().height() &&
                   frame->rect().contains(QRect(close->mapTo(frame, QPoint(0, 0)), close->size()));
        })) << frame->height() << " < " << frame->sizeHint().height();
        click(close);
        EXPECT_TRUE(waitUntil([&] { return !shown(QString::fromLatin1(c.close)); }));
        dismissRoutes();
    }
}

// The wizards' steps, panels, cards and the webhook dialog in three languages (SCREENSHOT_DIR).
// --- The three connection wizards ---

namespace {

QString wizardFocusName()
{
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName() : QString();
}

// Presses `key` on the focus until `name` has it (at most 12 times).
bool wizardKeyTo(Qt::Key key, const QString& name)
{
    for (int i = 0; i < 12 && wizardFocusName() != name; ++i)
        QTest::keyClick(QApplication::focusWidget(), key);
    return wizardFocusName() == name;
}

void wizardKeyOnFocus(Qt::Key key)
{
    ASSERT_TRUE(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), key);
}

}  // namespace

TEST_F(CarriersApp, WizardsWalkByKeyboardAndEachStepFocusesItsFirstControl)
{
    for (const char* language : {"en", "ar"}) {
        SCOPED_TRACE(language);
        useLanguage(language);
        // MDM: the first way has the focus; Space takes it, the sign-in's first field follows.
        connectWithout("mdmExpress", QStringLiteral("mdmExpress"), QStringLiteral("mdmExpressSetupWizard"));
        ASSERT_TRUE(waitUntil([] { return wizardFocusName() == "mdmWizardLogin"; }));
        wizardKeyOnFocus(Qt::Key_Space);
        EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "2/3");
        EXPECT_TRUE(waitUntil([] { return wizardFocusName() == "mdmWizardUsername"; }));
        wizardKeyOnFocus(Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("mdmExpressSetupWizard")); }));

        // ZR: a tile chosen by the keyboard keeps the focus; Next's step focuses its field.
        connectWithout("zrexpress", QStringLiteral("zrexpress"), QStringLiteral("zrexpressSetupWizard"));
        ASSERT_TRUE(waitUntil([] { return wizardFocusName() == "zrWizardManual"; }));
        ASSERT_TRUE(wizardKeyTo(Qt::Key_Tab, QStringLiteral("zrWizardJsonMode")));
        wizardKeyOnFocus(Qt::Key_Space);
        EXPECT_TRUE(waitUntil([] { return wizardFocusName() == "zrWizardJsonMode"; }));
        ASSERT_TRUE(wizardKeyTo(Qt::Key_Tab, QStringLiteral("zrWizardMain")));
        wizardKeyOnFocus(Qt::Key_Space);
        EXPECT_EQ(pillOf(QStringLiteral("zrWizard")), "2/3");
        EXPECT_TRUE(waitUntil([] { return wizardFocusName() == "zrWizardJson"; }));
        dismissRoutes();

        // Ecotrack: the address has the focus; a company tile is a Tab stop that Space picks.
        connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
        ASSERT_TRUE(waitUntil([] { return wizardFocusName() == "ecotrackWizardBaseUrl"; }));
        ASSERT_TRUE(wizardKeyTo(Qt::Key_Tab, QStringLiteral("ecotrackCompany1")));
        wizardKeyOnFocus(Qt::Key_Space);
        EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardBaseUrl"))->text(), ig::ecotrackCompanies()[1].baseUrl);
        ASSERT_TRUE(wizardKeyTo(Qt::Key_Tab, QStringLiteral("ecotrackWizardBaseUrl")));
        wizardKeyOnFocus(Qt::Key_Return);
        EXPECT_EQ(pillOf(QStringLiteral("ecotrackWizard")), "2/3");
        EXPECT_TRUE(waitUntil([] { return wizardFocusName() == "ecotrackAuthToken"; }));
        ASSERT_TRUE(wizardKeyTo(Qt::Key_Tab, QStringLiteral("ecotrackWizardMain")));
        wizardKeyOnFocus(Qt::Key_Space);
        EXPECT_EQ(pillOf(QStringLiteral("ecotrackWizard")), "3/3");
        EXPECT_TRUE(waitUntil([] { return wizardFocusName() == "ecotrackWizardToken"; }));
        dismissRoutes();
    }
    useLanguage("en");
}

// Back while a carrier sign-in is on its way: its answer fills nothing the
// merchant typed since and moves no step.
TEST_F(CarriersApp, ASignInLeftWithBackNeitherFillsTheFieldsNorMovesOn)
{
    using selvo::testing::AnswerGate;
    AnswerGate mdmGate;
    connectWithout("mdmExpress", QStringLiteral("mdmExpress"), QStringLiteral("mdmExpressSetupWizard"));
    press(QStringLiteral("mdmWizardLogin"));
    type(QStringLiteral("mdmWizardUsername"), QStringLiteral("seller@shop.dz"));
    type(QStringLiteral("mdmWizardPassword"), QStringLiteral("pw"));
    Answer provisioned = Answer::json(200, {{"success", true}, {"apiKey", "fetched-key-000"}, {"mdmStoreId", "STR-F"},
                                            {"mdmSellerId", "SLR-F"}});
    provisioned.held = mdmGate.held();
    server->script("POST", "/actions/createMdmExpressApiKeyFromUserLogin", provisioned, 1);
    press(QStringLiteral("mdmWizardMain"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("POST", "/actions/createMdmExpressApiKeyFromUserLogin").empty(); }));
    press(QStringLiteral("mdmWizardBack"));
    press(QStringLiteral("mdmWizardManual"));
    type(QStringLiteral("mdmSellerId"), QStringLiteral("SLR-TYPED"));
    mdmGate.open();
    spinEventLoop(600);
    EXPECT_EQ(pillOf(QStringLiteral("mdmWizard")), "2/3");
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("mdmSellerId"))->text(), "SLR-TYPED");
    EXPECT_NE(shown<QLineEdit>(QStringLiteral("mdmApiKey"))->text(), "fetched-key-000");
    dismissRoutes();

    AnswerGate ecotrackGate;
    connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
    type(QStringLiteral("ecotrackWizardBaseUrl"), ig::ecotrackCompanies()[0].baseUrl);
    press(QStringLiteral("ecotrackWizardMain"));
    press(QStringLiteral("ecotrackAuthLogin"));
    press(QStringLiteral("ecotrackWizardMain"));
    type(QStringLiteral("ecotrackWizardEmail"), QStringLiteral("me@shop.dz"));
    type(QStringLiteral("ecotrackWizardPassword"), QStringLiteral("pw"));
    Answer token = Answer::json(200, {{"success", true}, {"apiToken", std::string(60, 'f')}});
    token.held = ecotrackGate.held();
    server->script("POST", "/actions/createTokenForEcotrackByEmailAndPassword", token, 1);
    press(QStringLiteral("ecotrackWizardMain"));
    ASSERT_TRUE(waitUntil([] {
        return !server->requests("POST", "/actions/createTokenForEcotrackByEmailAndPassword").empty();
    }));
    press(QStringLiteral("ecotrackWizardBack"));
    press(QStringLiteral("ecotrackAuthToken"));
    press(QStringLiteral("ecotrackWizardMain"));
    const QString typed(60, QLatin1Char('t'));
    type(QStringLiteral("ecotrackWizardToken"), typed);
    ecotrackGate.open();
    spinEventLoop(600);
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardToken"))->text(), typed);
    EXPECT_FALSE(win()->findChild<QWidget*>(QStringLiteral("ecotrackLinkedAccount")));
    EXPECT_TRUE(shown(QStringLiteral("ecotrackWizardMain"))->isEnabled());
}

TEST_F(CarriersApp, GalleryMdmAndZrScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    const auto shot = [](const QString& name) {
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), name);
    };
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        openHub();
        QWidget* card = waitShown(QStringLiteral("zrexpressCard"));
        if (auto* scroll = shown<QScrollArea>(QStringLiteral("integrationsScroll")))
            scroll->ensureWidgetVisible(card);
        shot(QStringLiteral("carriers_hub_cards") + suffix);
        tapCard(QStringLiteral("zrexpress"));
        waitShown(QStringLiteral("zrexpressTileWebhook"));
        shot(QStringLiteral("zrexpress_overview") + suffix);
        click(shown(QStringLiteral("zrexpressTileWebhook")));
        waitShown(QStringLiteral("zrWebhookUrl"));
        shot(QStringLiteral("zrexpress_webhook") + suffix);
        dismissRoutes();
        pressOnCard(QStringLiteral("zrexpress"), QStringLiteral("Settings"));
        waitShown(QStringLiteral("zrSettingsPanel"));
        shot(QStringLiteral("zrexpress_settings") + suffix);
        click(shown(QStringLiteral("zrRunWizard")));
        waitShown(QStringLiteral("zrexpressSetupWizard"));
        shot(QStringLiteral("zrexpress_wizard_method") + suffix);
        press(QStringLiteral("zrWizardJsonMode"));
        press(QStringLiteral("zrWizardMain"));
        shot(QStringLiteral("zrexpress_wizard_json") + suffix);
        press(QStringLiteral("zrWizardMain"));
        shot(QStringLiteral("zrexpress_wizard_actions") + suffix);
        dismissRoutes();

        tapCard(QStringLiteral("mdmExpress"));
        waitShown(QStringLiteral("mdmExpressTileCopy"));
        shot(QStringLiteral("mdm_overview") + suffix);
        dismissRoutes();
        pressOnCard(QStringLiteral("mdmExpress"), QStringLiteral("Settings"));
        waitShown(QStringLiteral("mdmSettingsPanel"));
        shot(QStringLiteral("mdm_settings") + suffix);
        click(shown(QStringLiteral("mdmRunWizard")));
        waitShown(QStringLiteral("mdmExpressSetupWizard"));
        shot(QStringLiteral("mdm_wizard_method") + suffix);
        press(QStringLiteral("mdmWizardLogin"));
        shot(QStringLiteral("mdm_wizard_signin") + suffix);
        press(QStringLiteral("mdmWizardBack"));
        press(QStringLiteral("mdmWizardManual"));
        press(QStringLiteral("mdmWizardMain"));
        shot(QStringLiteral("mdm_wizard_review") + suffix);
        dismissRoutes();
    }
    useLanguage("en");
}

}  // namespace selvo::ui::testing::carriers
