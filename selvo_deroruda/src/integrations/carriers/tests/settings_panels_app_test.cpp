// The couriers' settings panels and dialogs against the stand-in server: their
// secrets masked, a failed save's reason, and the keys.
#include "selvo_deroruda/src/integrations/carriers/tests/carriers_fixture.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "testing/stand_in/answer_gate.h"

#include <QAction>

namespace selvo::ui::testing::carriers {
namespace {

// The three settings panels, each with a field typed so its checks pass.
struct SettingsPanel {
    const char* card;
    const char* panel;
    const char* save;
    const char* field;
    QString typed;
    const char* logName;
};

const SettingsPanel kPanels[] = {
    {"ecotrack", "ecotrackSettingsPanel", "ecotrackSettingsSave", "ecotrackToken", QString(24, QLatin1Char('e')), "Ecotrack"},
    {"mdmExpress", "mdmSettingsPanel", "mdmSettingsSave", "mdmSellerId", QStringLiteral("SLR-KEYS"), "MDM Express"},
    {"zrexpress", "zrSettingsPanel", "zrSettingsSave", "zrTenant", QStringLiteral("9a1b2c3d-4e5f-4a6b-8c7d-0e1f2a3b4c5d"),
     "ZR Express"},
};

// A courier's field, by its card, its settings form and its name.
struct CourierField {
    const char* card;
    const char* form;
    const char* field;
};

}  // namespace

// Every courier's token, key and secret shows as dots; its eye shows it while
// the merchant asks, then hides it again.
TEST_F(CarriersApp, CourierSecretsShowAsDotsUntilTheMerchantAsks)
{
    const CourierField cases[] = {
        {"ecotrack", "ecotrackSettingsPanel", "ecotrackToken"},  {"zrexpress", "zrSettingsPanel", "zrApiKey"},
        {"zrexpress", "zrSettingsPanel", "zrWebhookSecret"},     {"mdmExpress", "mdmSettingsPanel", "mdmApiKey"},
        {"mdmExpress", "mdmSettingsPanel", "mdmBearer"},         {"maystro", "maystroDialog", "maystroToken"},
        {"maystro", "maystroDialog", "maystroWebhookSecret"},    {"yalidine", "yalidineDialog", "yalidineToken"},
        {"yalidine", "yalidineDialog", "yalidineWebhookSecret"}, {"noest", "noestDialog", "noestToken"},
        {"procolis", "procolisDialog", "procolisKey"},           {"procolis", "procolisDialog", "procolisToken"},
        {"zimou", "zimouDialog", "zimouKey"},                    {"ecomanager", "ecomanagerDialog", "ecomanagerToken"},
        {"orderdz", "orderdzSettingsPanel", "orderdzToken"},
    };
    const QString secret = QStringLiteral("s3cret-") + QString(20, QLatin1Char('q'));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* line = openSettingsField(c.card, c.form, c.field);
        ASSERT_TRUE(line);
        line->setText(secret);
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        EXPECT_FALSE(line->displayText().contains(QStringLiteral("s3cret")));
        auto* reveal = line->findChild<QAction*>(QLatin1String(c.field) + QStringLiteral("Reveal"));
        ASSERT_TRUE(reveal);
        EXPECT_EQ(reveal->toolTip(), QStringLiteral("Show"));
        reveal->trigger();
        EXPECT_EQ(line->displayText(), secret);
        EXPECT_EQ(reveal->toolTip(), QStringLiteral("Hide"));
        reveal->trigger();
        EXPECT_EQ(line->echoMode(), QLineEdit::Password);
        dismissRoutes();
    }
    // The wizards' token and key too.
    walkEcotrackWizardToSave();
    EXPECT_EQ(win()->findChild<QLineEdit*>(QStringLiteral("ecotrackWizardToken"))->echoMode(), QLineEdit::Password);
    dismissRoutes();
    walkZrWizardToSave();
    EXPECT_EQ(win()->findChild<QLineEdit*>(QStringLiteral("zrWizardApiKey"))->echoMode(), QLineEdit::Password);
}

// In Arabic a courier's keys, tokens, addresses and ids still read left to right.
TEST_F(CarriersApp, CourierKeysAndAddressesReadLeftToRightInArabic)
{
    const CourierField cases[] = {
        {"ecotrack", "ecotrackSettingsPanel", "ecotrackBaseUrl"}, {"ecotrack", "ecotrackSettingsPanel", "ecotrackToken"},
        {"maystro", "maystroDialog", "maystroBaseUrl"},           {"maystro", "maystroDialog", "maystroToken"},
        {"yalidine", "yalidineDialog", "yalidineAppId"},          {"yalidine", "yalidineDialog", "yalidineToken"},
        {"noest", "noestDialog", "noestGuid"},                    {"noest", "noestDialog", "noestToken"},
        {"procolis", "procolisDialog", "procolisKey"},            {"zimou", "zimouDialog", "zimouKey"},
        {"ecomanager", "ecomanagerDialog", "ecomanagerUrl"},      {"ecomanager", "ecomanagerDialog", "ecomanagerToken"},
        {"orderdz", "orderdzSettingsPanel", "orderdzUrl"},        {"orderdz", "orderdzSettingsPanel", "orderdzToken"},
    };
    useLanguage("ar");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* line = openSettingsField(c.card, c.form, c.field);
        ASSERT_TRUE(line);
        EXPECT_TRUE(line->window()->isRightToLeft());
        EXPECT_FALSE(line->isRightToLeft());
        dismissRoutes();
    }
    useLanguage("en");
}

// A failed save tells why, in the language shown when the answer lands, and
// the panel stays with what was typed; the log has the reason, not the secret.
TEST_F(CarriersApp, ASettingsPanelsFailedSaveTellsWhyInTheLanguageShown)
{
    const struct {
        Answer answer;
        QString told;
    } answers[] = {
        {Answer::json(422, {{"errors", ordered_json::array({{{"message", "The token was refused"}}})}}),
         QStringLiteral("Error The token was refused")},
        {Answer::json(500, {{"message", "Internal failure"}}), QStringLiteral("Error Internal failure")},
        {Answer::json(503, ordered_json::object()), QStringLiteral("Error Something went wrong, please try again.")},
    };
    for (const SettingsPanel& p : kPanels) {
        SCOPED_TRACE(p.card);
        useLanguage("en");
        logLines().clear();
        pressOnCard(QLatin1String(p.card), QStringLiteral("Settings"));
        ASSERT_TRUE(waitShown(QLatin1String(p.panel)));
        type(QLatin1String(p.field), p.typed);
        auto* save = shown<BusyButton>(QLatin1String(p.save));
        ASSERT_TRUE(save);
        for (const auto& a : answers) {
            SCOPED_TRACE(a.told.toStdString());
            server->script("PUT", "/stores/s1", a.answer, 1);
            click(save);
            EXPECT_TRUE(snackShows(a.told)) << snackTexts().toStdString();
            ASSERT_TRUE(waitUntil([&] { return !save->isBusy(); }));
            clearSnackBars();
        }
        EXPECT_TRUE(waitUntil([&] {
            return logLines().join('\n').contains(QLatin1String(p.logName) +
                                                  QStringLiteral(" settings save: HTTP 500: Internal failure"));
        }));

        // The answer lands after a switch to French.
        selvo::testing::AnswerGate gate;
        Answer held = Answer::json(500, {{"message", "Panne interne"}});
        held.held = gate.held();
        server->clearLog();
        server->script("PUT", "/stores/s1", held, 1);
        click(save);
        ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
        useLanguage("fr");
        gate.open();
        EXPECT_TRUE(snackShows(QStringLiteral("Erreur Panne interne"))) << snackTexts().toStdString();
        EXPECT_TRUE(shown(QLatin1String(p.panel)));
        EXPECT_EQ(shown<QLineEdit>(QLatin1String(p.field))->text(), p.typed);
        EXPECT_FALSE(logLines().join('\n').contains(p.typed));
        clearSnackBars();
        dismissRoutes();
    }
    useLanguage("en");
}

// The keys: Enter saves once however often it comes while the save is out,
// Tab walks the panel from its top, and Escape closes it.
TEST_F(CarriersApp, SettingsPanelsKeys)
{
    for (const char* language : {"en", "ar"}) {
        for (const SettingsPanel& p : kPanels) {
            SCOPED_TRACE(std::string(p.card) + " " + language);
            useLanguage(language);
            pressOnCard(QLatin1String(p.card), QStringLiteral("Settings"));
            ASSERT_TRUE(waitShown(QLatin1String(p.panel)));
            auto* line = waitShown<QLineEdit>(QLatin1String(p.field));
            auto* save = shown<BusyButton>(QLatin1String(p.save));
            ASSERT_TRUE(line && save);
            line->setText(p.typed);

            // Tab from the first field reaches every field down to Save, top to bottom.
            QWidget* panel = shown(QLatin1String(p.panel));
            auto* first = panel->findChildren<QLineEdit*>().front();
            for (auto* candidate : panel->findChildren<QLineEdit*>())
                if (candidate->isVisible() && candidate->mapTo(panel, QPoint()).y() < first->mapTo(panel, QPoint()).y())
                    first = candidate;
            first->setFocus();
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == first; }));
            QList<QWidget*> walked{first};
            while (walked.size() < 20 && QApplication::focusWidget() != save) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                walked << QApplication::focusWidget();
            }
            ASSERT_EQ(QApplication::focusWidget(), save);
            for (int i = 1; i < walked.size(); ++i)
                EXPECT_LE(walked[i - 1]->mapTo(panel, QPoint()).y(), walked[i]->mapTo(panel, QPoint()).y())
                    << walked[i - 1]->objectName().toStdString() << " then " << walked[i]->objectName().toStdString();
            for (auto* field : panel->findChildren<QLineEdit*>()) {
                if (field->isVisible()) {
                    EXPECT_TRUE(walked.contains(field)) << field->objectName().toStdString();
                }
            }

            // Enter while the save is out sends nothing more.
            selvo::testing::AnswerGate gate;
            Answer held = Answer::json(500, {{"message", "held"}});
            held.held = gate.held();
            server->clearLog();
            server->script("PUT", "/stores/s1", held, 1);
            line->setFocus();
            QTest::keyClick(line, Qt::Key_Return);
            ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
            ASSERT_TRUE(save->isBusy());
            QTest::keyClick(line, Qt::Key_Return);
            click(save);
            gate.open();
            ASSERT_TRUE(waitUntil([&] { return !save->isBusy(); }));
            clearSnackBars();
            EXPECT_EQ(puts().size(), 1u);

            line->setFocus();
            QTest::keyClick(line, Qt::Key_Escape);
            // The edit the refused save left asks first.
            ASSERT_TRUE(waitShown(QStringLiteral("confirmAccept")));
            click(shown(QStringLiteral("confirmAccept")));
            EXPECT_TRUE(waitUntil([&] { return !shown(QLatin1String(p.panel)); }));
            dismissRoutes();
        }
    }
    useLanguage("en");
}

// "Run setup wizard" over a typed edit asks first: Cancel keeps the panel and
// the edit and opens nothing; Confirm closes it and opens the wizard.
TEST_F(CarriersApp, RunSetupWizardAsksBeforeItDropsTheSettingsEdits)
{
    const char* wizards[] = {"ecotrackSetupWizard", "mdmExpressSetupWizard", "zrexpressSetupWizard"};
    for (std::size_t i = 0; i < std::size(kPanels); ++i) {
        const SettingsPanel& c = kPanels[i];
        SCOPED_TRACE(c.panel);
        const QString panel = QString::fromLatin1(c.panel);
        const QString run = panel.left(panel.indexOf(QLatin1String("SettingsPanel"))) + QStringLiteral("RunWizard");
        QLineEdit* line = openSettingsField(c.card, c.panel, c.field);
        ASSERT_TRUE(line);
        line->setText(c.typed);
        press(run);
        ASSERT_TRUE(waitShown(QStringLiteral("confirmCancel"))) << "the panel went unasked";
        press(QStringLiteral("confirmCancel"));
        ASSERT_TRUE(waitUntil([&] {
            return !shown(QStringLiteral("confirmAccept")) && !Route::of(shown(panel))->isAskingToDismiss();
        }));
        EXPECT_EQ(shown<QLineEdit>(QLatin1String(c.field))->text(), c.typed);
        EXPECT_FALSE(shown(QLatin1String(wizards[i])));

        press(run);
        ASSERT_TRUE(waitShown(QStringLiteral("confirmAccept")));
        press(QStringLiteral("confirmAccept"));
        EXPECT_TRUE(waitShown(QLatin1String(wizards[i])));
        EXPECT_TRUE(waitUntil([&] { return !shown(panel); }));
        dismissRoutes();
    }
}

}  // namespace selvo::ui::testing::carriers
