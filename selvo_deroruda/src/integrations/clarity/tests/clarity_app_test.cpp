// The Clarity card, panel, setup wizard and settings form in the running
// application against the stand-in server: what the saves send, what they
// refuse, the waited disconnect, and the key kept out of logs and texts;
// pictures in three languages with SCREENSHOT_DIR.
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_card.h"
#include "selvo_deroruda/src/integrations/clarity/clarity_forms.h"
#include "selvo_deroruda/src/integrations/forms/tests/forms_fixture.h"
#include "testing/screenshot.h"

#include <QAction>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

namespace selvo::ui::testing {
namespace {

using integrations::ClarityForm;

class ClarityApp : public FormsApp {
protected:
    static void withClarity(const ordered_json& clarity)
    {
        ordered_json integrations = original()["integrations"];
        integrations["clarity"] = clarity;
        setIntegrations(integrations);
    }
    static QWidget* openHub()
    {
        if (AppFixture::application->router()->location() != QStringLiteral("/stores/s1/integrations")) {
            AppFixture::application->router()->go(QStringLiteral("/stores/s1/integrations"));
            EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations"), 8000));
        }
        return waitShown(QStringLiteral("clarityCard"));
    }
    static ClarityForm* openWizard()
    {
        integrations::showClaritySetupWizard(win(), current());
        return waitShown<ClarityForm>(QStringLiteral("clarityConnectionPanel"));
    }
    static ClarityForm* openSettings()
    {
        integrations::showClaritySettingsPanel(win(), current());
        return waitShown<ClarityForm>(QStringLiteral("claritySettingsForm"));
    }
    static QLineEdit* input(QWidget* form, const char* name)
    {
        return form->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    static QAbstractButton* button(QWidget* root, const char* name)
    {
        return root->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    static bool cardButton(const char* name)
    {
        QWidget* card = shown(QStringLiteral("clarityCard"));
        if (!card)
            return false;
        for (auto* b : card->findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (b->isVisible())
                return true;
        return false;
    }
    static bool cardShowsConnect()
    {
        QWidget* card = shown(QStringLiteral("clarityCard"));
        if (!card)
            return false;
        for (auto* b : card->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->text() == QStringLiteral("Connect"))
                return true;
        return false;
    }
};

TEST_F(ClarityApp, WizardRefusesBadIdsAndSavesTheTrimmedRecord)
{
    ClarityForm* wizard = openWizard();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(input(wizard, "clarityProjectId")->text().isEmpty());
    EXPECT_TRUE(input(wizard, "clarityApiKey")->text().isEmpty());
    EXPECT_TRUE(button(wizard, "clarityActive")->isChecked()) << "no record: on";
    EXPECT_EQ(input(wizard, "clarityApiKey")->echoMode(), QLineEdit::Password);

    const QString pattern = QString::fromUtf8("Project id should be lowercase letters/numbers (6–32 chars).");
    const struct {
        const char* id;
        QString message;
    } refused[] = {{"", QStringLiteral("Enter your Clarity project id")},
                   {"   ", QStringLiteral("Enter your Clarity project id")},
                   {"k3j9x", pattern},
                   {"K3J9X2", pattern},
                   {"<script>clarity(\"k3j9x2\")</script>", pattern}};
    for (const auto& c : refused) {
        input(wizard, "clarityProjectId")->setText(QString::fromUtf8(c.id));
        click(button(wizard, "claritySave"));
        EXPECT_EQ(wizard->idError(), std::optional<QString>(c.message)) << c.id;
    }
    spinEventLoop(100);
    EXPECT_TRUE(puts().empty());

    // Shown and hidden again; Save pressed twice sends one update.
    auto* reveal = input(wizard, "clarityApiKey")->findChild<QAction*>(QStringLiteral("clarityApiKeyReveal"));
    ASSERT_TRUE(reveal);
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Show API key"));
    reveal->trigger();
    EXPECT_EQ(input(wizard, "clarityApiKey")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(reveal->toolTip(), QStringLiteral("Hide API key"));
    reveal->trigger();
    EXPECT_EQ(input(wizard, "clarityApiKey")->echoMode(), QLineEdit::Password);
    input(wizard, "clarityProjectId")->setText(QStringLiteral("  k3j9x2mq  "));
    input(wizard, "clarityApiKey")->setText(QStringLiteral("  ck-1  "));
    click(button(wizard, "claritySave"));
    click(button(wizard, "claritySave"));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("clarityConnectionPanel")); }, 8000));
    ASSERT_EQ(puts().size(), 1u);
    EXPECT_EQ(lastPut("clarity").dump(),
              R"({"active":true,"trackingCode":"k3j9x2mq","apiKey":"ck-1","metadata":{}})");
    ASSERT_TRUE(waitUntil([] { return current().integrations.clarity.has_value(); }));

    // Reopened on the connected store, it edits the saved values.
    wizard = openWizard();
    ASSERT_TRUE(wizard);
    EXPECT_EQ(input(wizard, "clarityProjectId")->text(), QStringLiteral("k3j9x2mq"));
    EXPECT_EQ(input(wizard, "clarityApiKey")->text(), QStringLiteral("ck-1"));
}

TEST_F(ClarityApp, WizardOpensTheDashboardOrSaysItCannot)
{
    auto* launcher = new RecordingUrlLauncher;
    scope()->addHolder<UrlLauncher>(launcher);
    ClarityForm* wizard = openWizard();
    ASSERT_TRUE(wizard);
    click(button(wizard, "clarityOpenDashboard"));
    ASSERT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_EQ(launcher->launchedExternally.back().scheme(), QStringLiteral("https"));
    launcher->answer = false;
    click(button(wizard, "clarityOpenDashboard"));
    EXPECT_TRUE(waitUntil([] { return windowShows(QStringLiteral("Cannot open Clarity dashboard URL")); }));
}

TEST_F(ClarityApp, SettingsFormTakesOtherCasesButNoScriptCharactersAndKeepsTheKeySecret)
{
    withClarity({{"active", false}, {"trackingCode", "k3j9x2"}, {"apiKey", "ck-old"}, {"metadata", {{"a", 1}}}});
    ClarityForm* form = openSettings();
    ASSERT_TRUE(form);
    EXPECT_FALSE(button(form, "clarityActive")->isChecked());
    EXPECT_EQ(input(form, "clarityApiKey")->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(input(form, "clarityApiKey")->findChild<QAction*>(QStringLiteral("clarityApiKeyReveal")))
        << "the settings form never shows the key";
    input(form, "clarityProjectId")->setText(QStringLiteral("ab<c>12"));
    click(button(form, "claritySave"));
    EXPECT_TRUE(form->idError().has_value());
    spinEventLoop(100);
    EXPECT_TRUE(puts().empty());

    // A failed save keeps the form and its entries; the key is in no log line or text.
    server->script("PUT", "/stores/s1", selvo::testing::Answer::json(500, {{"message", "boom"}}), 1);
    input(form, "clarityProjectId")->setText(QStringLiteral(" ProjAB12 "));
    input(form, "clarityApiKey")->setText(QStringLiteral("ck-secret-9"));
    click(button(form, "claritySave"));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    ASSERT_TRUE(waitUntil([&] { return !form->isSaving(); }, 8000));
    EXPECT_TRUE(shown(QStringLiteral("claritySettingsForm")));
    EXPECT_EQ(input(form, "clarityApiKey")->text(), QStringLiteral("ck-secret-9"));
    spinEventLoop(200);
    const QString seen = logLines().join('\n');
    EXPECT_TRUE(seen.contains(QStringLiteral("HTTP 500"))) << seen.toStdString();
    EXPECT_FALSE(seen.contains(QStringLiteral("ck-secret-9")));
    EXPECT_FALSE(seen.contains(QStringLiteral("ck-old")));
    for (auto* label : win()->findChildren<QLabel*>())
        if (label->isVisible()) {
            EXPECT_FALSE(label->text().contains(QStringLiteral("ck-secret-9"))) << label->text().toStdString();
        }

    click(button(form, "claritySave"));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("claritySettingsForm")); }, 8000));
    EXPECT_EQ(lastPut("clarity").dump(),
              R"({"active":false,"trackingCode":"ProjAB12","apiKey":"ck-secret-9","metadata":{"a":1}})");
}

// A teammate turns Clarity on and tags its metadata while the settings are
// open: the save sends the project id typed here over their member.
TEST_F(ClarityApp, SettingsSaveKeepsWhatATeammateChangedMeanwhile)
{
    withClarity({{"active", false}, {"trackingCode", "k3j9x2"}, {"apiKey", "ck-old"}, {"metadata", ordered_json::object()}});
    ClarityForm* form = openSettings();
    ASSERT_TRUE(form);
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["clarity"]["active"] = true;
    store["integrations"]["clarity"]["metadata"] = {{"setBy", "teammate"}};
    server->put("stores", store);
    stores().add(reraviri_stores_event::Refresh{QStringLiteral("s1")});
    ASSERT_TRUE(waitUntil([] { return current().integrations.clarity && current().integrations.clarity->active; }, 8000));
    server->clearLog();
    input(form, "clarityProjectId")->setText(QStringLiteral("ProjAB12"));
    click(button(form, "claritySave"));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    EXPECT_EQ(lastPut("clarity").dump(),
              R"({"active":true,"trackingCode":"ProjAB12","apiKey":"ck-old","metadata":{"setBy":"teammate"}})");
}

TEST_F(ClarityApp, CardStatesPanelAndTheWaitedDisconnect)
{
    ASSERT_TRUE(openHub());
    ASSERT_TRUE(waitUntil(cardShowsConnect));
    integrations::openServiceOverview(shown(QStringLiteral("clarityCard")), integrations::clarityCardLayout(), current());
    ASSERT_TRUE(waitShown(QStringLiteral("clarityPanelConnect")));
    EXPECT_EQ(waitShown<QAbstractButton>(QStringLiteral("clarityPanelConnect"))->text(), QStringLiteral("Connect Clarity"));
    EXPECT_FALSE(shown(QStringLiteral("clarityOverviewSettings"))) << "no action row";
    click(shown<QAbstractButton>(QStringLiteral("clarityPanelConnect")));
    ASSERT_TRUE(waitShown(QStringLiteral("clarityConnectionPanel")));
    dismissRoutes();

    // A paused record still shows the connected card.
    withClarity({{"active", false}, {"trackingCode", "k3j9x2"}});
    ASSERT_TRUE(waitUntil([] { return cardButton("clarityDisconnect") && cardButton("claritySettings"); }, 8000));

    // The disconnect waits for the answer before the card changes.
    server->script("PUT", "/stores/s1", selvo::testing::Answer::json(500, {{"message", "boom"}}), 1);
    click(waitShown<QAbstractButton>(QStringLiteral("clarityDisconnect")));
    click(waitShown<QAbstractButton>(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    spinEventLoop(300);
    EXPECT_TRUE(cardButton("clarityDisconnect")) << "a failed disconnect leaves the card";
    click(waitShown<QAbstractButton>(QStringLiteral("clarityDisconnect")));
    click(waitShown<QAbstractButton>(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 2; }, 8000));
    EXPECT_TRUE(lastPut("clarity").is_null());
    ASSERT_TRUE(waitUntil(cardShowsConnect, 8000));
}

TEST_F(ClarityApp, PanelTilesAndItsDisconnectCloseAfterTheAnswer)
{
    withClarity({{"active", true}, {"trackingCode", "k3j9x2"}});
    ASSERT_TRUE(openHub());
    integrations::openServiceOverview(shown(QStringLiteral("clarityCard")), integrations::clarityCardLayout(), current());
    ASSERT_TRUE(waitShown(QStringLiteral("clarityEditSetupTile")));
    ASSERT_TRUE(waitShown(QStringLiteral("claritySettingsTile")));
    // Settings opens over the panel, which stays.
    click(waitShown<QAbstractButton>(QStringLiteral("clarityOverviewSettings")));
    ASSERT_TRUE(waitShown(QStringLiteral("claritySettingsForm")));
    EXPECT_TRUE(shown(QStringLiteral("clarityOverview")));
    if (Route* route = Route::of(shown(QStringLiteral("claritySettingsForm"))))
        route->dismiss();
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("claritySettingsForm")); }));

    click(waitShown<QAbstractButton>(QStringLiteral("clarityOverviewDisconnect")));
    click(waitShown<QAbstractButton>(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }, 8000));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("clarityOverview")); }, 8000));
    // The holder takes the published answer on its own turn, which may come after the panel closed.
    EXPECT_TRUE(waitUntil([] { return !current().integrations.clarity.has_value(); }))
        << "the answer was not published";
    EXPECT_TRUE(lastPut("clarity").is_null());
}

TEST_F(ClarityApp, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        const auto shoot = [&](const QString& name) {
            spinEventLoop(500);
            selvo::testing::saveScreenshot(win(), name + suffix);
        };
        setIntegrations(original()["integrations"]);
        QWidget* card = openHub();
        ASSERT_TRUE(card);
        const auto reveal = [](QWidget* shownCard) {
            if (auto* scroll = shown<QScrollArea>(QStringLiteral("integrationsScroll")))
                scroll->ensureWidgetVisible(shownCard, 50, 200);
        };
        reveal(card);
        shoot(QStringLiteral("clarity_card"));
        ClarityForm* wizard = openWizard();
        input(wizard, "clarityProjectId")->setText(QStringLiteral("k3j9x"));
        click(button(wizard, "claritySave"));
        shoot(QStringLiteral("clarity_wizard"));
        dismissRoutes();
        withClarity({{"active", true}, {"trackingCode", "k3j9x2mq"}, {"apiKey", "ck-1"}});
        card = waitShown(QStringLiteral("clarityCard"));
        waitUntil([] { return cardButton("clarityDisconnect"); }, 8000);
        reveal(waitShown(QStringLiteral("clarityCard")));
        shoot(QStringLiteral("clarity_card_connected"));
        integrations::openServiceOverview(card, integrations::clarityCardLayout(), current());
        waitShown(QStringLiteral("clarityEditSetupTile"));
        shoot(QStringLiteral("clarity_panel"));
        dismissRoutes();
        openSettings();
        shoot(QStringLiteral("clarity_settings"));
        dismissRoutes();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
