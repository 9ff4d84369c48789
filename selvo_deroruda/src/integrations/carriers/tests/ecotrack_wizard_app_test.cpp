// The Ecotrack connection wizard against the stand-in server: the company step
// (tiles, the name under the field, "Fix URL", the host check), the token and
// the carrier sign-in, and a save that keeps what changed meanwhile.
#include "selvo_deroruda/src/integrations/carriers/ecotrack_rules.h"
#include "selvo_deroruda/src/integrations/carriers/tests/carriers_fixture.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

namespace selvo::ui::testing::carriers {
namespace {

bool selectedTile(const QString& name)
{
    auto* tile = shown(name);
    return tile && tile->findChildren<QWidget*>().size() > 0 && tile->styleSheet().contains(QStringLiteral("border: 2px"));
}

void next()
{
    click(shown(QStringLiteral("ecotrackWizardMain")));
}

}  // namespace

TEST_F(CarriersApp, EcotrackWizardCompanyStepSelectsByExactUrlNamesByOriginAndChecksTheHost)
{
    connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
    const auto& companies = ig::ecotrackCompanies();
    EXPECT_EQ(pillOf(QStringLiteral("ecotrackWizard")), "1/3");
    EXPECT_TRUE(selectedTile(QStringLiteral("ecotrackCompanyOther")));
    EXPECT_FALSE(shown(QStringLiteral("ecotrackWizardCompanyName")));

    type(QStringLiteral("ecotrackWizardBaseUrl"), QStringLiteral("x.example.dz"));
    ASSERT_TRUE(shown(QStringLiteral("ecotrackWizardFixUrl")));
    click(shown(QStringLiteral("ecotrackWizardFixUrl")));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardBaseUrl"))->text(), "https://x.example.dz");
    EXPECT_FALSE(shown(QStringLiteral("ecotrackWizardFixUrl")));

    click(shown(QStringLiteral("ecotrackCompany0")));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardBaseUrl"))->text(), companies[0].baseUrl);
    EXPECT_TRUE(selectedTile(QStringLiteral("ecotrackCompany0")));
    EXPECT_FALSE(selectedTile(QStringLiteral("ecotrackCompanyOther")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackWizardCompanyName"))->text(), "48hr");

    // A trailing slash still names the company; the tile waits for the exact URL.
    type(QStringLiteral("ecotrackWizardBaseUrl"), companies[1].baseUrl + QStringLiteral("/"));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackWizardCompanyName"))->text(), "Chronorex");
    EXPECT_TRUE(selectedTile(QStringLiteral("ecotrackCompanyOther")));

    type(QStringLiteral("ecotrackWizardBaseUrl"), QStringLiteral("word"));
    next();
    EXPECT_TRUE(snackShows(QStringLiteral("Enter a valid URL")));
    EXPECT_EQ(pillOf(QStringLiteral("ecotrackWizard")), "1/3");

    type(QStringLiteral("ecotrackWizardBaseUrl"), QStringLiteral("https://X.example.dz/a?b=1"));
    next();
    EXPECT_EQ(pillOf(QStringLiteral("ecotrackWizard")), "2/3");
    next();
    EXPECT_EQ(pillOf(QStringLiteral("ecotrackWizard")), "3/3");
    const QString token(60, QLatin1Char('t'));
    for (const QString& typed : {QString(59, QLatin1Char('t')), token + QStringLiteral(" ")}) {
        type(QStringLiteral("ecotrackWizardToken"), typed);
        next();
        EXPECT_EQ(fieldMessage(QStringLiteral("ecotrackWizardToken")), "Token must be 60 characters");
    }
    EXPECT_TRUE(puts().empty());
    type(QStringLiteral("ecotrackWizardToken"), token);
    next();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    EXPECT_EQ(puts().front().json()["integrations"]["ecotrack"].dump(),
              R"({"baseUrl":"https://x.example.dz","token":")" + token.toStdString() +
                  R"(","active":true,"metadata":{"autoSync":true}})");
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("ecotrackSetupWizard")); }));
    EXPECT_TRUE(waitUntil([] {
        const auto& store = stores().state().store;
        return store && store->integrations.ecotrack && store->integrations.ecotrack->baseUrl == "https://x.example.dz";
    }));
}

TEST_F(CarriersApp, EcotrackSignInFillsTheTokenForgetsThePasswordAndTheSaveKeepsARealtimeChange)
{
    pressOnCard(QStringLiteral("ecotrack"), QStringLiteral("Settings"));
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackSettingsPanel")));
    click(shown(QStringLiteral("ecotrackRunWizard")));
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackSetupWizard")));
    // The stored member seeds the fields; its metadata and autoSync carry over.
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardBaseUrl"))->text(),
              QString::fromStdString(member("ecotrack")["baseUrl"].get<std::string>()));
    next();
    click(shown(QStringLiteral("ecotrackAuthLogin")));
    next();
    EXPECT_EQ(shown<QWidget>(QStringLiteral("ecotrackWizardMain"))->isEnabled(), false);
    const QString password = QStringLiteral("pa55-w0rd-secret");
    type(QStringLiteral("ecotrackWizardEmail"), QStringLiteral(" me@shop.dz "));
    type(QStringLiteral("ecotrackWizardPassword"), password);
    server->script("POST", "/actions/createTokenForEcotrackByEmailAndPassword",
                   Answer::json(200, {{"success", true}, {"apiToken", ""}}), 1);
    next();
    EXPECT_TRUE(snackShows(QStringLiteral("Sign-in failed")));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardPassword"))->text(), password);
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("ecotrackWizardMain"))->isEnabled(); }));

    next();
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackLinkedAccount")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackLinkedTitle"))->text(), "Account linked");
    EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackLinkedAccountName"))->text(), "Signed in as Demo Merchant");
    EXPECT_TRUE(win()->findChild<QLineEdit*>(QStringLiteral("ecotrackWizardPassword"))->text().isEmpty());
    const auto signIns = server->requests("POST", "/actions/createTokenForEcotrackByEmailAndPassword");
    ASSERT_EQ(signIns.size(), 2u);
    EXPECT_EQ(signIns.back().json()["email"], "me@shop.dz");
    EXPECT_EQ(signIns.back().json()["password"], password.toStdString());
    EXPECT_EQ(signIns.back().path.find("pa55"), std::string::npos);
    EXPECT_FALSE(logLines().join('\n').contains(password));

    // Meanwhile another member changes on the server and reaches the holder.
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["noest"]["active"] = false;
    server->put("stores", store);
    ASSERT_TRUE(waitUntil([] { return stores().state().store && !stores().state().store->integrations.noest->active; },
                          8000));
    next();
    ASSERT_TRUE(waitUntil([] { return puts().size() == 1; }));
    const ordered_json sent = puts().front().json()["integrations"];
    EXPECT_EQ(sent["noest"]["active"], false);
    EXPECT_EQ(sent["ecotrack"]["token"].get<std::string>().size(), 60u);
    EXPECT_EQ(sent["ecotrack"]["metadata"]["parcelStock"], member("ecotrack")["metadata"]["parcelStock"]);
    EXPECT_TRUE(waitUntil([] { return !shown(QStringLiteral("ecotrackSetupWizard")); }));
    // The holder takes the answer on its own turn of the loop, and the hub's copy after it.
    const std::string token = sent["ecotrack"]["token"].get<std::string>();
    EXPECT_TRUE(waitUntil([&] { return stores().state().store->integrations.ecotrack->token == token; }));
}

TEST_F(CarriersApp, EcotrackBackFromTheLinkedSummaryForgetsTheFetchedToken)
{
    pressOnCard(QStringLiteral("ecotrack"), QStringLiteral("Settings"));
    click(waitShown(QStringLiteral("ecotrackRunWizard")));
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackSetupWizard")));
    next();
    click(shown(QStringLiteral("ecotrackAuthLogin")));
    next();
    type(QStringLiteral("ecotrackWizardEmail"), QStringLiteral("me@shop.dz"));
    type(QStringLiteral("ecotrackWizardPassword"), QStringLiteral("pw"));
    server->script("POST", "/actions/createTokenForEcotrackByEmailAndPassword",
                   Answer::json(200, {{"success", true}, {"apiToken", "short-token"}, {"profile", {{"email", "me@shop.dz"}}}}),
                   1);
    next();
    ASSERT_TRUE(waitShown(QStringLiteral("ecotrackLinkedAccount")));
    EXPECT_EQ(shown<QLabel>(QStringLiteral("ecotrackLinkedAccountName"))->text(), "Signed in as me@shop.dz");
    // A fetched token that is not 60 long finishes silently.
    next();
    spinEventLoop(200);
    EXPECT_TRUE(puts().empty());
    click(shown(QStringLiteral("ecotrackWizardBack")));
    click(shown(QStringLiteral("ecotrackAuthToken")));
    next();
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardToken"))->text(), QString());
}

// The wizard by the keys alone: Enter goes on from every step, from the
// company and method cards chosen too (the card took the Enter and the step
// stayed), while Enter on a card not chosen chooses it first; each step
// opens on its first field, and going back keeps the token typed.
TEST_F(CarriersApp, EcotrackWizardGoesOnWithEnterFromEveryStepAndBackKeepsTheToken)
{
    connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
    const auto focusName = [] {
        return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none");
    };
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    ASSERT_TRUE(waitUntil([&] { return focusName() == QLatin1String("ecotrackWizardBaseUrl"); })) << focusName().toStdString();
    type(QStringLiteral("ecotrackWizardBaseUrl"), QStringLiteral("https://x.example.dz"));
    // From the company tile chosen too.
    shown(QStringLiteral("ecotrackCompanyOther"))->setFocus(Qt::TabFocusReason);
    enter();
    ASSERT_TRUE(waitUntil([] { return pillOf(QStringLiteral("ecotrackWizard")) == QLatin1String("2/3"); }));
    ASSERT_TRUE(waitUntil([&] { return focusName() == QLatin1String("ecotrackAuthToken"); })) << focusName().toStdString();
    enter();
    ASSERT_TRUE(waitUntil([] { return pillOf(QStringLiteral("ecotrackWizard")) == QLatin1String("3/3"); }))
        << "Enter on the chosen card stays on " << pillOf(QStringLiteral("ecotrackWizard")).toStdString();
    ASSERT_TRUE(waitUntil([&] { return focusName() == QLatin1String("ecotrackWizardToken"); })) << focusName().toStdString();
    const QString token(60, QLatin1Char('t'));
    QTest::keyClicks(QApplication::focusWidget(), token);

    press(QStringLiteral("ecotrackWizardBack"));
    ASSERT_TRUE(waitUntil([] { return pillOf(QStringLiteral("ecotrackWizard")) == QLatin1String("2/3"); }));
    // Enter on the card not chosen chooses it; once more, it goes on to its step.
    auto* login = shown<WizardChoiceCard>(QStringLiteral("ecotrackAuthLogin"));
    ASSERT_TRUE(login);
    login->setFocus(Qt::TabFocusReason);
    enter();
    ASSERT_TRUE(waitUntil([] {
        auto* card = shown<WizardChoiceCard>(QStringLiteral("ecotrackAuthLogin"));
        return card && card->isSelected();
    }));
    EXPECT_EQ(pillOf(QStringLiteral("ecotrackWizard")), "2/3");
    ASSERT_TRUE(waitUntil([&] { return focusName() == QLatin1String("ecotrackAuthLogin"); })) << focusName().toStdString();
    enter();
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("ecotrackWizardEmail")) != nullptr; }));
    press(QStringLiteral("ecotrackWizardBack"));
    ASSERT_TRUE(waitUntil([] { return pillOf(QStringLiteral("ecotrackWizard")) == QLatin1String("2/3"); }));
    press(QStringLiteral("ecotrackAuthToken"));
    press(QStringLiteral("ecotrackWizardMain"));
    ASSERT_TRUE(waitUntil([] { return shown(QStringLiteral("ecotrackWizardToken")) != nullptr; }));
    EXPECT_EQ(shown<QLineEdit>(QStringLiteral("ecotrackWizardToken"))->text(), token);
    EXPECT_TRUE(puts().empty());
}

// The wizard's steps in three languages (SCREENSHOT_DIR).
TEST_F(CarriersApp, GalleryEcotrackWizardScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* language : {"ar", "fr", "en"}) {
        useLanguage(language);
        const QString suffix = QStringLiteral("_") + QLatin1String(language);
        connectWithout("ecotrack", QStringLiteral("ecotrack"), QStringLiteral("ecotrackSetupWizard"));
        click(shown(QStringLiteral("ecotrackCompany2")));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_wizard_company") + suffix);
        next();
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_wizard_method") + suffix);
        click(shown(QStringLiteral("ecotrackAuthLogin")));
        next();
        type(QStringLiteral("ecotrackWizardEmail"), QStringLiteral("me@shop.dz"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_wizard_signin") + suffix);
        type(QStringLiteral("ecotrackWizardPassword"), QStringLiteral("pw"));
        next();
        waitShown(QStringLiteral("ecotrackLinkedAccount"));
        spinEventLoop(600);
        selvo::testing::saveScreenshot(win(), QStringLiteral("ecotrack_wizard_linked") + suffix);
        dismissRoutes();
    }
    useLanguage("en");
}

}  // namespace selvo::ui::testing::carriers
