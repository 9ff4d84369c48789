#include "selvo_deroruda/src/shell/auth/tests/auth_view_fixture.h"

#include "selvo_deroruda/src/shell/auth/auth_forms.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"

#include "selvo/config/app_config.h"
#include "selvo/core/http_client.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

class SignupView : public AuthViewFixture {
public:
    void SetUp() override
    {
        AuthViewFixture::SetUp();
        openScope();
        showAuth(AuthForm::signup);
    }
    void fill(const QString& name, const QString& email, const QString& phone, const QString& password)
    {
        const std::pair<const char*, QString> fields[] = {
            {"signupName", name}, {"signupEmail", email}, {"signupPhone", phone}, {"signupPassword", password}};
        for (const auto& [field, text] : fields) {
            auto* edit = find<QLineEdit>(QString::fromLatin1(field));
            edit->clear();
            QTest::keyClicks(edit, text);
        }
    }
    void press() { click(find<QPushButton>(QStringLiteral("signupButton"))); }
    [[nodiscard]] static std::vector<selvo::testing::LoggedRequest> signups()
    {
        return authServer().requests("POST", "/users/auth/signup");
    }
};

TEST_F(SignupView, AnEmptyPhoneIsSentAsNullAndTheReferralAsEmpty)
{
    EXPECT_NE(find<QWidget>(QStringLiteral("signup_form")), nullptr);
    fill(QStringLiteral("Nadia"), QStringLiteral("nadia@example.com"), QString(), QStringLiteral("password1"));
    press();
    ASSERT_TRUE(waitFor([] { return !signups().empty(); }));
    const ordered_json body = signups()[0].json();
    EXPECT_TRUE(body["phone"].is_null());
    EXPECT_EQ(body["referral"], "");
    EXPECT_EQ(body["name"], "Nadia");
    EXPECT_EQ(body["password"], "password1");
    ASSERT_TRUE(waitFor([&] { return bloc->state()->signedIn(); }));
    EXPECT_EQ(navigation->location(), QStringLiteral("/"));
}

TEST_F(SignupView, TermsMustBeAccepted)
{
    fill(QStringLiteral("Nadia"), QStringLiteral("nadia@example.com"), QString(), QStringLiteral("password1"));
    auto* terms = find<QAbstractButton>(QStringLiteral("termsSwitch"));
    ASSERT_TRUE(terms->isChecked());
    click(terms);
    EXPECT_FALSE(terms->isChecked());
    press();
    advance(300);
    const QString warning = QStringLiteral("You must accept the terms and conditions.");
    EXPECT_TRUE(find<QLabel>(QStringLiteral("termsWarning"))->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("termsWarning"))->text(), warning);
    EXPECT_GE(shownTexts().count(warning), 2);  // under the switch and in the snack bar
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(signups().empty());

    click(find<QLabel>(QStringLiteral("termsTitle")));  // the whole tile flips it
    EXPECT_TRUE(terms->isChecked());
    EXPECT_FALSE(find<QLabel>(QStringLiteral("termsWarning"))->isVisible());
}

TEST_F(SignupView, FieldRulesStopTheSignup)
{
    fill(QStringLiteral("Nadia"), QStringLiteral("nadia@example.com"), QStringLiteral("05500000001"), QStringLiteral("password1"));
    press();
    EXPECT_FALSE(find<QLabel>(QStringLiteral("signupPhoneMessage"))->text().isEmpty());
    fill(QString(33, QLatin1Char('n')), QStringLiteral("nadia@example.com"), QString(), QStringLiteral("password1"));
    press();
    EXPECT_FALSE(find<QLabel>(QStringLiteral("signupNameMessage"))->text().isEmpty());
    waitFor([] { return false; }, 200);
    EXPECT_TRUE(signups().empty());
}

TEST_F(SignupView, ServerRejectionShowsUnderTheNamedField)
{
    fill(QStringLiteral("Amina"), QStringLiteral("demo@selvo.dz"), QString(), QStringLiteral("password1"));
    press();
    ASSERT_TRUE(waitFor([&] { return bloc->state()->kind() == AuthState::Kind::validationError; }));
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("signupEmailMessage"))->text(), QStringLiteral("The email has already been taken"));
    EXPECT_EQ(find<QLabel>(QStringLiteral("authErrorText"))->text(), QStringLiteral("The email has already been taken"));
    // The sign-up's loading bar ended with the refusal, not 30 s later.
    advance(600);
    EXPECT_NE(snackText(), QStringLiteral("Sign Up"));
}

// A refused sign-up, by a field's rule or by the server, puts the focus on the
// field to mend; Enter in the password sends.
TEST_F(SignupView, ARefusalFocusesTheFieldToMend)
{
    struct Case {
        const char* name;
        QString email;
        QString phone;
        const char* focused;
    };
    const Case cases[] = {
        {"the phone's rule", QStringLiteral("nadia@example.com"), QStringLiteral("05500000001"), "signupPhone"},
        {"the e-mail taken", QStringLiteral("demo@selvo.dz"), QString(), "signupEmail"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fill(QStringLiteral("Nadia"), c.email, c.phone, QStringLiteral("password1"));
        QTest::keyClick(find<QLineEdit>(QStringLiteral("signupPassword")), Qt::Key_Return);
        EXPECT_TRUE(waitFor([&] {
            return !bloc->state()->isLoading() && find<QLineEdit>(QString::fromLatin1(c.focused))->hasFocus();
        }));
    }
    EXPECT_EQ(signups().size(), 1u);
}

TEST(ReferralPopupTest, NeedsTheConfigurationFlag)
{
    struct Case {
        std::optional<Json> entry;
        bool sdkActive;
        bool shown;
    };
    const Case cases[] = {
        {std::nullopt, true, false},
        {Json::parse(R"({"active":true})"), false, false},
        {Json::parse(R"({"active":true,"enableSignupPopup":false})"), true, false},
        {Json::parse(R"({"active":true,"enableSignupPopup":true})"), false, true},
        {Json::parse(R"({"active":false,"enableSignupPopup":true})"), true, true},
        {Json::parse(R"({"active":false,"enableSignupPopup":true})"), false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(shouldShowReferralSignupPopup(c.entry, c.sdkActive), c.shown) << (c.entry ? c.entry->dump() : "none");
}

// The remote configuration's referral programme asking for a code: the
// sign-up opens the referral dialog first and sends the code typed there;
// a programme without the question, or none, signs up at once.
TEST_F(SignupView, TheConfigurationsReferralProgrammeAsksForACodeFirst)
{
    struct Case {
        const char* programme;  // features.referralProgram, or none
        bool asks;
    };
    const Case cases[] = {
        {R"({"active":true,"rules":"","enableSignupPopup":true})", true},
        {R"({"active":true,"rules":"","enableSignupPopup":false})", false},
        {R"({"active":true,"rules":""})", false},
        {nullptr, false},
    };
    auto* provider = scope->addHolder(new ConfigProvider);
    int sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programme ? c.programme : "no programme");
        const std::string features = c.programme ? std::string(R"({"referralProgram":)") + c.programme + "}" : "{}";
        provider->publish(std::make_shared<const AppConfig>(
            AppConfig::parse(R"({"update":{"min":1,"force":null,"whatsnew":""},"popups":[],"currencies":[],"languages":[],"features":)" + features + "}")));
        fill(QStringLiteral("Nadia"), QStringLiteral("nadia%1@example.com").arg(sent), QString(), QStringLiteral("password1"));
        press();
        advance(300);
        if (c.asks) {
            ASSERT_NE(find<QWidget>(QStringLiteral("referralDialog")), nullptr);
            EXPECT_EQ(int(signups().size()), sent) << "sent before the code";
            QTest::keyClicks(find<QLineEdit>(QStringLiteral("referralField")), QStringLiteral("R-42"));
            click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
        } else {
            EXPECT_EQ(find<QWidget>(QStringLiteral("referralDialog")), nullptr);
        }
        ASSERT_TRUE(waitFor([&] { return int(signups().size()) == sent + 1; }));
        EXPECT_EQ(signups()[std::size_t(sent)].json()["referral"], c.asks ? "R-42" : "");
        ++sent;
        advance(900);
        bloc->add(AuthSignout{});
        waitFor([&] { return !bloc->state()->signedIn(); });
        showAuth(AuthForm::signup);
    }
}

TEST_F(SignupView, ReferralDialogSendsTheCodeOrNothing)
{
    std::vector<QString> sent;
    openReferralDialog(window.get(), [&](const QString& code) { sent.push_back(code); });
    advance(300);
    click(find<QPushButton>(QStringLiteral("formDialogCancel")));
    advance(300);
    EXPECT_TRUE(sent.empty());

    openReferralDialog(window.get(), [&](const QString& code) { sent.push_back(code); });
    advance(300);
    QTest::keyClicks(find<QLineEdit>(QStringLiteral("referralField")), QStringLiteral("R-42"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    EXPECT_EQ(sent, std::vector<QString>{QStringLiteral("R-42")});
    EXPECT_NE(find<QWidget>(QStringLiteral("referralDialog")), nullptr);
    advance(600);
    advance(300);
    EXPECT_EQ(find<QWidget>(QStringLiteral("referralDialog")), nullptr);
}

class Logout : public AuthViewFixture {
public:
    void SetUp() override
    {
        AuthViewFixture::SetUp();
        signInDemo();
        openScope(Language::en, 900, 900, QStringLiteral("/profile"));
        for (const char* key : {"orders_pinned_filters", "storefront_theme", "my_last_route_tab", "Token", "locale"})
            preferences->setString(QString::fromLatin1(key), QStringLiteral("v"));
        pushesBefore = push->deletes;
    }
    void confirm()
    {
        showConfirmLogoutDialog(window.get());
        advance(300);
        click(find<QPushButton>(QStringLiteral("confirmLogoutConfirm")));
        advance(0);
        ASSERT_NE(find<QWidget>(QStringLiteral("logoutView")), nullptr);
    }
    [[nodiscard]] QString status(int step) const
    {
        auto* row = find<QWidget>(QStringLiteral("logoutStep%1").arg(step));
        return row ? row->property("status").toString() : QStringLiteral("gone");
    }
    [[nodiscard]] QStringList keys() const
    {
        QStringList k = preferences->keys();
        k.sort();
        return k;
    }
    int pushesBefore = 0;
};

TEST_F(Logout, DismissingTheQuestionOpensNothing)
{
    showConfirmLogoutDialog(window.get());
    advance(300);
    QTest::mouseClick(topRoute(), Qt::LeftButton, {}, QPoint(5, 5));
    advance(300);
    EXPECT_EQ(find<QWidget>(QStringLiteral("logoutView")), nullptr);
    showConfirmLogoutDialog(window.get());
    advance(300);
    click(find<QPushButton>(QStringLiteral("confirmLogoutCancel")));
    advance(300);
    EXPECT_EQ(find<QWidget>(QStringLiteral("logoutView")), nullptr);
    EXPECT_TRUE(sv.users->auth());
}

TEST_F(Logout, StepsRunInTurnThenHomeWithoutTheOldToken)
{
    const QByteArray oldHeader = *sv.client.header("Authorization");
    confirm();
    EXPECT_EQ(status(0), "inProgress");
    EXPECT_EQ(status(1), "pending");
    EXPECT_TRUE(showsText(QStringLiteral("Logging Out")));
    advance(800);
    EXPECT_EQ(status(0), "complete");
    EXPECT_EQ(push->deletes, pushesBefore + 1);
    EXPECT_EQ(status(1), "inProgress");
    advance(800);
    EXPECT_EQ(status(1), "complete");
    EXPECT_EQ(keys(), QStringList({"Token", "locale", "orders_pinned_filters"}));
    EXPECT_EQ(status(2), "inProgress");
    EXPECT_TRUE(sv.users->auth());
    advance(800);
    EXPECT_FALSE(sv.users->auth());
    EXPECT_FALSE(bloc->currentUser());
    EXPECT_EQ(status(2), "inProgress");
    advance(500);
    EXPECT_EQ(status(2), "complete");
    EXPECT_TRUE(showsText(QStringLiteral("Logout Complete")));
    EXPECT_TRUE(showsText(QStringLiteral("Redirecting to home page...")));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("logoutCancel"))->isVisible());
    EXPECT_TRUE(navigation->gone.empty());
    advance(1000);
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::initial);
    ASSERT_FALSE(navigation->gone.empty());
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/"));
    advance(300);
    EXPECT_EQ(find<QWidget>(QStringLiteral("logoutView")), nullptr);

    authServer().clearLog();
    runTask(sv.client.get(QStringLiteral("/stores")));
    const auto later = authServer().requests();
    ASSERT_FALSE(later.empty());
    for (const auto& request : later)
        EXPECT_NE(request.header("Authorization"), "Bearer " + oldHeader.mid(7).toStdString());
    EXPECT_EQ(later.back().headerCount("Authorization"), 0u);
}

TEST_F(Logout, CancelDuringTheFirstWaitStillRevokesOnly)
{
    confirm();
    advance(300);
    click(find<QPushButton>(QStringLiteral("logoutCancel")));
    advance(300);
    EXPECT_EQ(find<QWidget>(QStringLiteral("logoutView")), nullptr);
    advance(5000);
    EXPECT_EQ(push->deletes, pushesBefore + 1);
    EXPECT_EQ(keys().size(), 5);
    EXPECT_TRUE(sv.users->auth());
    EXPECT_TRUE(navigation->gone.empty());
}

TEST_F(Logout, CancelDuringTheLastWaitSignsNobodyOut)
{
    confirm();
    advance(1600 + 300);
    EXPECT_EQ(status(2), "inProgress");
    click(find<QToolButton>(QStringLiteral("logoutBack")));
    advance(5000);
    EXPECT_TRUE(sv.users->auth());
    EXPECT_TRUE(bloc->currentUser());
    EXPECT_EQ(keys(), QStringList({"Token", "locale", "orders_pinned_filters"}));
    EXPECT_TRUE(navigation->gone.empty());
}

TEST_F(Logout, APushServiceThatFailsStillCompletesTheStep)
{
    push->failDelete = true;
    confirm();
    advance(800);
    EXPECT_EQ(status(0), "complete");
}

}  // namespace
}  // namespace selvo::ui::testing
