// What the three connection wizards tell of a refused sign-in or save, what a
// second Save after a failure sends again, against the stand-in server, and
// the question before a way out drops what was typed on any step.
#include "selvo_deroruda/src/integrations/carriers/tests/carriers_fixture.h"
#include "testing/stand_in/answer_gate.h"

#include <QApplication>

namespace selvo::ui::testing::carriers {
namespace {

const char* const kWizardTenant = "3f2b8c1e-7a4d-4e9b-a6c2-5d1e8f0b9a37";

struct SignInWizard {
    const char* name;
    const char* action;  // the sign-in's path
    std::function<void()> reach;  // opens the wizard on its sign-in step, fields filled
    const char* main;
    QString refusedEn;  // what an HTTP failure without the server's words tells
    QString refusedFr;
};

}  // namespace

// A refused sign-in tells the server's own words; a failure without them the
// wizard's text, in the language shown when it answers (switched meanwhile).
TEST_F(CarriersApp, ASignInRefusalTellsTheServersWordsInTheLanguageShown)
{
    const QString password = QStringLiteral("s3cret-pass-991");
    const SignInWizard wizards[] = {
        {"ecotrackSetupWizard", "/actions/createTokenForEcotrackByEmailAndPassword",
         [this, &password] {
             connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
             type(QStringLiteral("ecotrackWizardBaseUrl"), QStringLiteral("https://x.example.dz"));
             press(QStringLiteral("ecotrackWizardMain"));
             click(shown(QStringLiteral("ecotrackAuthLogin")));
             press(QStringLiteral("ecotrackWizardMain"));
             type(QStringLiteral("ecotrackWizardEmail"), QStringLiteral("me@shop.dz"));
             type(QStringLiteral("ecotrackWizardPassword"), password);
         },
         "ecotrackWizardMain", QStringLiteral("Sign-in failed"), QStringLiteral("Échec de la connexion")},
        {"mdmExpressSetupWizard", "/actions/createMdmExpressApiKeyFromUserLogin",
         [this, &password] {
             connectWithout("mdmExpress", QStringLiteral("mdmExpress"), QStringLiteral("mdmExpressSetupWizard"));
             press(QStringLiteral("mdmWizardLogin"));
             type(QStringLiteral("mdmWizardUsername"), QStringLiteral("seller"));
             type(QStringLiteral("mdmWizardPassword"), password);
         },
         "mdmWizardMain", QStringLiteral("Could not sign in to MDM Express"),
         QStringLiteral("Impossible de se connecter à MDM Express")},
    };
    for (const auto& wizard : wizards) {
        SCOPED_TRACE(wizard.name);
        useLanguage("en");
        wizard.reach();
        const QString main = QString::fromLatin1(wizard.main);
        const auto signInAnswered = [&](Answer answer, const QString& told) {
            server->script("POST", wizard.action, std::move(answer), 1);
            ASSERT_TRUE(waitUntil([&] { return shown(main) && shown(main)->isEnabled(); }));
            press(main);
            EXPECT_TRUE(snackShows(told)) << snackTexts().toStdString();
            clearSnackBars();
        };
        signInAnswered(Answer::json(401, {{"message", "Mot de passe incorrect"}}), QStringLiteral("Mot de passe incorrect"));
        signInAnswered(Answer::json(503, ordered_json::object()), wizard.refusedEn);

        selvo::testing::AnswerGate gate;
        Answer held = Answer::json(500, ordered_json::object());
        held.held = gate.held();
        server->script("POST", wizard.action, held, 1);
        ASSERT_TRUE(waitUntil([&] { return shown(main) && shown(main)->isEnabled(); }));
        press(main);
        ASSERT_TRUE(waitUntil([&] { return server->requests("POST", wizard.action).size() == 3; }));
        useLanguage("fr");
        gate.open();
        EXPECT_TRUE(snackShows(wizard.refusedFr)) << snackTexts().toStdString();
        EXPECT_TRUE(shown(QString::fromLatin1(wizard.name)));
        EXPECT_FALSE(logLines().join('\n').contains(password));
        clearSnackBars();
    }
}

// A refused connection tells the server's reason, and the wizard stays with
// what was entered for another try.
TEST_F(CarriersApp, ARefusedConnectionTellsTheReasonAndKeepsTheWizard)
{
    const struct {
        const char* wizard;
        std::function<void()> reach;  // up to the last step
        const char* main;
        const char* field;  // still holding what was typed
        QString typed;
        QString told;
    } cases[] = {
        {"ecotrackSetupWizard", [this] { walkEcotrackWizardToSave(); }, "ecotrackWizardMain", "ecotrackWizardToken",
         QString(60, QLatin1Char('t')), QStringLiteral("Error The token was refused")},
        {"mdmExpressSetupWizard", [this] { walkMdmWizardToSave(); }, "mdmWizardMain", "mdmStoreId",
         QStringLiteral("STR-1"), QStringLiteral("The token was refused")},
        {"zrexpressSetupWizard", [this] { walkZrWizardToSave(); }, "zrWizardMain", "zrWizardTenant",
         QString::fromLatin1(kWizardTenant), QStringLiteral("Error The token was refused")},
    };
    const ordered_json refused = {{"errors", ordered_json::array({{{"message", "The token was refused"}}})}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wizard);
        c.reach();
        server->clearLog();
        server->script("PUT", "/stores/s1", Answer::json(422, refused), 1);
        press(QString::fromLatin1(c.main));
        EXPECT_TRUE(snackShows(c.told)) << snackTexts().toStdString();
        EXPECT_TRUE(shown(QString::fromLatin1(c.wizard)));
        ASSERT_TRUE(waitUntil([&] { return shown(QString::fromLatin1(c.main))->isEnabled(); }));
        EXPECT_EQ(win()->findChild<QLineEdit*>(QString::fromLatin1(c.field))->text(), c.typed);
        EXPECT_EQ(puts().size(), 1u);
        clearSnackBars();
        dismissRoutes();
    }
}

// ZR Express: a Save again after the rates copy failed registers no second
// webhook for the same credentials; new credentials register it again.
TEST_F(CarriersApp, ZrSaveAgainAfterAFailedCopyRegistersTheWebhookOnce)
{
    walkZrWizardToSave();
    click(shown(QStringLiteral("zrWizardWebhook")));
    click(shown(QStringLiteral("zrWizardCopy")));
    const char* webhook = "/stores/s1/integrations/zrexpress/setupWebhook";
    const char* fees = "/stores/s1/integrations/zrexpress/fees";
    server->script("GET", fees, Answer::json(500, {{"message", "fees down"}}), 2);
    for (int run = 0; run < 2; ++run) {
        ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("zrWizardMain"))->isEnabled(); }));
        press(QStringLiteral("zrWizardMain"));
        ASSERT_TRUE(waitUntil([&] {
            return server->requests("GET", fees).size() == std::size_t(run + 1) &&
                   shown(QStringLiteral("zrWizardMain"))->isEnabled();
        }));
        EXPECT_TRUE(snackShows(QStringLiteral("Error fees down"))) << snackTexts().toStdString();
        clearSnackBars();
    }
    EXPECT_EQ(server->requests("POST", webhook).size(), 1u);

    // Other credentials: their webhook is registered, and the copy goes through.
    press(QStringLiteral("zrWizardBack"));
    type(QStringLiteral("zrWizardApiKey"), QString(24, QLatin1Char('y')));
    press(QStringLiteral("zrWizardMain"));
    press(QStringLiteral("zrWizardMain"));
    EXPECT_TRUE(snackShows(QStringLiteral("ZR Express connected successfully"))) << snackTexts().toStdString();
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("zrexpressSetupWizard")); }));
    EXPECT_EQ(server->requests("POST", webhook).size(), 2u);
}

// Typed on a step, then moved on or back: Escape, and Close on the first step,
// ask before the wizard goes; Cancel keeps the step and what was typed.
TEST_F(CarriersApp, AWizardAsksBeforeDroppingWhatWasTypedOnAnyStep)
{
    const struct {
        const char* wizard;
        const char* frame;  // the prefix of its parts: <frame>Step, <frame>Back
        const char* key;
        QString card;
        std::function<void()> reach;  // the typing step
        const char* field;
        std::function<void()> moveOn;  // to a step without the field
        const char* pill;  // that step's
    } cases[] = {
        {"ecotrackSetupWizard", "ecotrackWizard", "ecotrack", QStringLiteral("ecotrack"), nullptr, "ecotrackWizardBaseUrl",
         [] { press(QStringLiteral("ecotrackWizardMain")); }, "2/3"},
        {"mdmExpressSetupWizard", "mdmWizard", "mdmExpress", QStringLiteral("mdmExpress"), [] { press(QStringLiteral("mdmWizardLogin")); },
         "mdmWizardUsername", [] { press(QStringLiteral("mdmWizardBack")); }, "1/3"},
        {"zrexpressSetupWizard", "zrWizard", "zrexpress", QStringLiteral("zrexpress"), [] { press(QStringLiteral("zrWizardMain")); },
         "zrWizardApiKey", [] { press(QStringLiteral("zrWizardBack")); }, "1/3"},
    };
    const auto question = [] { return shown<QPushButton>(QStringLiteral("confirmAccept")); };
    const auto answered = [](const QString& wizard) {
        return waitUntil([&] {
            QWidget* frame = shown(wizard);
            return !shown<QPushButton>(QStringLiteral("confirmAccept")) && frame && !Route::of(frame)->isAskingToDismiss();
        });
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wizard);
        const QString wizard = QString::fromLatin1(c.wizard);
        const QString frame = QString::fromLatin1(c.frame);
        connectWithout(c.key, c.card, wizard);
        if (c.reach)
            c.reach();
        QLineEdit* line = waitShown<QLineEdit>(QLatin1String(c.field));
        ASSERT_TRUE(line);
        win()->activateWindow();
        line->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(line, QStringLiteral("https://typed.example.dz"));
        const QString typed = line->text();
        c.moveOn();
        ASSERT_EQ(pillOf(frame), QLatin1String(c.pill));
        ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() && Route::of(QApplication::focusWidget()); }));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return question() != nullptr; })) << "Escape dropped what was typed unasked";
        click(shown(QStringLiteral("confirmCancel")));
        ASSERT_TRUE(answered(wizard));
        EXPECT_EQ(win()->findChild<QLineEdit*>(QLatin1String(c.field))->text(), typed);

        // Close on the first step asks too; Confirm lets the wizard go.
        while (pillOf(frame) != QLatin1String("1/3"))
            press(frame + QStringLiteral("Back"));
        press(frame + QStringLiteral("Back"));
        ASSERT_TRUE(waitUntil([&] { return question() != nullptr; })) << "Close dropped what was typed unasked";
        click(question());
        EXPECT_TRUE(waitUntil([&] { return !shown(wizard); }));
        dismissRoutes();
    }

    // What the wizard fills in itself is no edit: a company's tile fills the address.
    connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
    press(QStringLiteral("ecotrackCompany0"));
    ASSERT_FALSE(win()->findChild<QLineEdit*>(QStringLiteral("ecotrackWizardBaseUrl"))->text().isEmpty());
    QPointer<QWidget> frame = shown(QStringLiteral("ecotrackSetupWizard"));
    press(QStringLiteral("ecotrackWizardMain"));
    ASSERT_TRUE(waitUntil([] { return QApplication::focusWidget() && Route::of(QApplication::focusWidget()); }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    bool asked = false;
    EXPECT_TRUE(waitUntil([&] {
        asked = asked || question();
        return !frame || !frame->isVisible();
    }));
    EXPECT_FALSE(asked);
}

}  // namespace selvo::ui::testing::carriers
