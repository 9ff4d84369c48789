#include "selvo_deroruda/src/shell/auth/tests/auth_view_fixture.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/shell/auth/auth_fields.h"
#include "selvo_deroruda/src/shell/auth/auth_forms.h"
#include "selvo_deroruda/src/shell/auth/auth_validators.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "testing/stand_in/answer_gate.h"

#include "selvo/core/http_client.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractButton>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;

class SigninView : public AuthViewFixture {
public:
    void type(const QString& name, const QString& text)
    {
        auto* edit = find<QLineEdit>(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        edit->clear();
        QTest::keyClicks(edit, text);
    }
    void signIn(const QString& email, const QString& password)
    {
        type(QStringLiteral("signinEmail"), email);
        type(QStringLiteral("signinPassword"), password);
        click(find<QPushButton>(QStringLiteral("signinButton")));
    }
    void longPressSignIn()
    {
        auto* button = find<QPushButton>(QStringLiteral("signinButton"));
        QTest::mousePress(button, Qt::LeftButton);
        advance(SigninForm::kLongPressMs + 100);
        QTest::mouseRelease(button, Qt::LeftButton);
        advance(300);
    }
};

TEST(AuthFormTest, FormComesFromTheQuery)
{
    EXPECT_EQ(authFormFromQuery(QStringLiteral("signup")), AuthForm::signup);
    for (const char* other : {"SIGNUP", "signin", "", "sign-up"})
        EXPECT_EQ(authFormFromQuery(QString::fromLatin1(other)), AuthForm::signin) << other;
}

TEST(AuthFormTest, FieldRules)
{
    struct Case {
        AuthTextField::Validator rule;
        QString value;
        bool passes;
    };
    const QString email40 = QString(28, QLatin1Char('a')) + QStringLiteral("@example.com");
    const QString email256 = QString(244, QLatin1Char('a')) + QStringLiteral("@example.com");
    const Case cases[] = {
        {validateEmail, email40, true},
        {validateEmail, email256, false},
        {validateEmail, QStringLiteral("not-an-address"), false},
        {validateEmail, QString(), false},
        {validatePassword, QString(32, QLatin1Char('p')), true},
        {validatePassword, QString(33, QLatin1Char('p')), false},
        {validatePassword, QString(7, QLatin1Char('p')), false},
        {validatePassword, QString(8, QLatin1Char('p')), true},
        {validateName, QString(32, QLatin1Char('n')), true},
        {validateName, QString(33, QLatin1Char('n')), false},
        {validateName, QString(), false},
        {validatePhone, QString(), true},
        {validatePhone, QString(10, QLatin1Char('0')), true},
        {validatePhone, QString(11, QLatin1Char('0')), false},
        {validateRequired, QStringLiteral("  "), false},
    };
    const i18n::TranslationRoots roots;
    const auto& texts = roots.arabic().g().validators();
    for (const auto& c : cases)
        EXPECT_EQ(!c.rule(c.value, texts).has_value(), c.passes) << c.value.size() << " " << c.value.left(20).toStdString();
}

TEST_F(SigninView, SigningInLeavesForTheRedirectTarget)
{
    openScope(Language::en, 900, 900, QStringLiteral("/auth?form=signin&redirect=%2Fstores%2Fs1"));
    showAuth(AuthForm::signin);
    EXPECT_TRUE(waitFor([&] { return push->deletes >= 2; }));  // the holder and the screen each renew the token
    ASSERT_NE(find<QWidget>(QStringLiteral("signin_form")), nullptr);
    EXPECT_EQ(find<QWidget>(QStringLiteral("signup_form")), nullptr);

    signIn(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234"));
    ASSERT_TRUE(waitFor([&] { return navigation->location() == QLatin1String("/stores/s1"); }));
    ASSERT_GE(states.size(), 3u);
    EXPECT_EQ(states[0], AuthState::loading(true));
    EXPECT_EQ(states[1], AuthState::loading(false));
    EXPECT_TRUE(states[2]->signedIn());
    ASSERT_TRUE(bloc->currentUser());
    EXPECT_EQ(bloc->currentUser()->id, "u1");
}

TEST_F(SigninView, EnterInThePasswordSignsIn)
{
    openScope();
    showAuth(AuthForm::signin);
    authServer().script("POST", "/users/auth/signin",
                        Answer::json(422, {{"errors", ordered_json::array({{{"message", "The password is wrong"},
                                                                            {"field", "password"}}})}}),
                        2);
    type(QStringLiteral("signinEmail"), QStringLiteral("demo@selvo.dz"));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("signinEmail")), Qt::Key_Return);
    EXPECT_TRUE(waitFor([&] { return find<QLineEdit>(QStringLiteral("signinPassword"))->hasFocus(); }));
    EXPECT_TRUE(authServer().requests("POST", "/users/auth/signin").empty());
    type(QStringLiteral("signinPassword"), QStringLiteral("wrongpass"));
    std::size_t sent = 0;
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(find<QLineEdit>(QStringLiteral("signinPassword")), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        ++sent;
        ASSERT_TRUE(waitFor([&] { return authServer().requests("POST", "/users/auth/signin").size() == sent; })) << key;
        ASSERT_TRUE(waitFor([&] { return bloc->state()->kind() == AuthState::Kind::validationError; }));
        settle();
    }
}

TEST_F(SigninView, ServerMessagesShowUnderTheFieldAndInTheCard)
{
    openScope();
    showAuth(AuthForm::signin);
    authServer().script("POST", "/users/auth/signin",
                        Answer::json(422, {{"errors", ordered_json::array({{{"message", "The password is wrong"},
                                                                            {"field", "password"}}})}}));
    signIn(QStringLiteral("demo@selvo.dz"), QStringLiteral("wrongpass"));
    ASSERT_TRUE(waitFor([&] { return bloc->state()->kind() == AuthState::Kind::validationError; }));
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("signinPasswordMessage"))->text(), QStringLiteral("The password is wrong"));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("signinPasswordMessage"))->isVisible());
    EXPECT_EQ(find<QLabel>(QStringLiteral("authErrorText"))->text(), QStringLiteral("The password is wrong"));
    EXPECT_TRUE(showsText(QStringLiteral("Error")));
}

// A refused sign-in puts the focus on the field to mend: the one the rules or
// the server named, else the password (wrong credentials, a server failure).
TEST_F(SigninView, ARefusalFocusesTheFieldToMend)
{
    openScope();
    showAuth(AuthForm::signin);
    const auto emailRefused = Answer::json(422, {{"errors", ordered_json::array({{{"message", "No such account"},
                                                                                  {"field", "email"}}})}});
    struct Case {
        const char* name;
        QString email;
        QString password;
        std::optional<Answer> answer;  // none: the stand-in's own
        const char* focused;
        bool byEnter = false;  // in the password, else a click on Sign in
    };
    const Case cases[] = {
        {"the e-mail's rule", QStringLiteral("not-an-address"), QStringLiteral("demo1234"), std::nullopt, "signinEmail"},
        {"the server names the e-mail", QStringLiteral("nobody@selvo.dz"), QStringLiteral("demo1234"), emailRefused, "signinEmail"},
        {"the server names the e-mail, by Enter", QStringLiteral("nobody@selvo.dz"), QStringLiteral("demo1234"), emailRefused,
         "signinEmail", true},
        {"wrong credentials", QStringLiteral("demo@selvo.dz"), QStringLiteral("wrongpass"), std::nullopt, "signinPassword"},
        {"server failure", QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234"), Answer::json(503, ordered_json::object()),
         "signinPassword"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.answer)
            authServer().script("POST", "/users/auth/signin", *c.answer, 1);
        if (c.byEnter) {
            type(QStringLiteral("signinEmail"), c.email);
            type(QStringLiteral("signinPassword"), c.password);
            find<QLineEdit>(QStringLiteral("signinPassword"))->setFocus(Qt::TabFocusReason);
            QTest::keyClick(find<QLineEdit>(QStringLiteral("signinPassword")), Qt::Key_Return);
        } else {
            signIn(c.email, c.password);
        }
        EXPECT_TRUE(waitFor([&] {
            return !bloc->state()->isLoading() && find<QLineEdit>(QString::fromLatin1(c.focused))->hasFocus();
        }));
        EXPECT_FALSE(bloc->state()->signedIn());
    }
}

// A failure the server gives no words for is told in the language shown, and
// again in the next one after a switch; the log keeps its English form.
TEST_F(SigninView, AFailureIsToldInTheLanguageShown)
{
    openScope(Language::fr);
    showAuth(AuthForm::signin);
    authServer().script("POST", "/users/auth/signin", Answer::json(503, ordered_json::object()));
    signIn(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234"));
    ASSERT_TRUE(waitFor([&] { return bloc->state()->kind() == AuthState::Kind::error; }));
    settle();
    EXPECT_EQ(bloc->state()->message(), QStringLiteral("Server error. Please try again later."));
    const auto card = [&] { return find<QLabel>(QStringLiteral("authErrorText"))->text(); };
    EXPECT_EQ(card(), QStringLiteral("Erreur du serveur. Veuillez réessayer plus tard."));
    selvo::testing::runTask(scope->setLanguage(Language::ar));
    settle();
    EXPECT_EQ(card(), QStringLiteral("خطأ في الخادم. يرجى المحاولة لاحقاً."));
}

TEST_F(SigninView, TheFormChecksItsFieldsBeforeAnyRequest)
{
    openScope();
    showAuth(AuthForm::signin);
    struct Case {
        QString email;
        QString password;
        bool sent;
    };
    const QString email40 = QString(28, QLatin1Char('a')) + QStringLiteral("@example.com");
    const Case cases[] = {
        {email40, QString(32, QLatin1Char('p')), true},
        {QString(244, QLatin1Char('a')) + QStringLiteral("@example.com"), QStringLiteral("demo1234"), false},
        {QStringLiteral("demo@selvo.dz"), QString(33, QLatin1Char('p')), false},
        {QStringLiteral("demo@selvo.dz"), QStringLiteral("short"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email.size());
        authServer().clearLog();
        signIn(c.email, c.password);
        if (c.sent) {
            EXPECT_TRUE(waitFor([] { return !authServer().requests("POST", "/users/auth/signin").empty(); }));
        }
        waitFor([&] { return !bloc->state()->isLoading(); });
        settle();
        EXPECT_EQ(authServer().requests("POST", "/users/auth/signin").empty(), !c.sent);
    }
}

// The rules' texts under the fields follow the window's language, also once shown.
TEST_F(SigninView, TheFieldRulesSpeakTheWindowsLanguage)
{
    openScope(Language::ar);
    showAuth(AuthForm::signin);
    type(QStringLiteral("signinEmail"), QStringLiteral("not-an-address"));
    click(find<QPushButton>(QStringLiteral("signinButton")));
    settle();
    const auto messageOf = [&](const QString& name) {
        for (QWidget* w = find<QLineEdit>(name); w; w = w->parentWidget())
            if (auto* field = qobject_cast<AuthTextField*>(w))
                return field->shownMessage();
        return QString();
    };
    struct Case {
        Language language;
        QString email;
        QString password;
    } cases[] = {
        {Language::ar, QStringLiteral("هذا الحقل يتطلب بريدًا إلكترونيًا صالحًا."), QStringLiteral("هذا الحقل يجب ملؤه.")},
        {Language::fr, QStringLiteral("Ce champ nécessite une adresse e-mail valide."),
         QStringLiteral("Ce champ ne peut pas être vide.")},
        {Language::en, QStringLiteral("This field requires a valid email address."),
         QStringLiteral("This field cannot be empty.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        settle();
        EXPECT_EQ(messageOf(QStringLiteral("signinEmail")), c.email);
        EXPECT_EQ(messageOf(QStringLiteral("signinPassword")), c.password);
    }
    EXPECT_TRUE(authServer().requests("POST", "/users/auth/signin").empty());
}

TEST_F(SigninView, SwitchingFormsClearsTheStateAndDropsTheRedirect)
{
    openScope(Language::en, 900, 900, QStringLiteral("/auth?form=signin&redirect=%2Fprofile"));
    showAuth(AuthForm::signin);
    signIn(QStringLiteral("demo@selvo.dz"), QStringLiteral("not-the-password"));
    ASSERT_TRUE(waitFor([&] { return bloc->state()->kind() == AuthState::Kind::validationError; }));
    click(find<QPushButton>(QStringLiteral("authSwitchButton")));
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::initial);
    ASSERT_FALSE(navigation->gone.empty());
    EXPECT_EQ(navigation->gone.back(), QStringLiteral("/auth?form=signup"));
}

TEST_F(SigninView, BusyButtonsAndTheLongPressFollowTheState)
{
    openScope();
    showAuth(AuthForm::signin);
    authServer().script("POST", "/users/auth/signin",
                        Answer{400, R"({"errors":[{"message":"no"}]})", "application/json", std::chrono::milliseconds(300)});
    signIn(QStringLiteral("demo@selvo.dz"), QStringLiteral("demo1234"));
    ASSERT_TRUE(waitFor([&] { return bloc->state()->isLoading(); }));
    settle();
    auto* button = find<BusyButton>(QStringLiteral("signinButton"));
    EXPECT_TRUE(button->isBusy());
    EXPECT_FALSE(find<QLineEdit>(QStringLiteral("signinEmail"))->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("githubSigninButton"))->isEnabled());
    EXPECT_FALSE(find<QAbstractButton>(QStringLiteral("passkeyButton"))->isEnabled());
    // A press while loading sends nothing more, and the long press opens nothing.
    click(button);
    longPressSignIn();
    EXPECT_EQ(find<QWidget>(QStringLiteral("tokenDialog")), nullptr);
    ASSERT_TRUE(waitFor([&] { return !bloc->state()->isLoading(); }));
    EXPECT_EQ(authServer().requests("POST", "/users/auth/signin").size(), 1u);
}

TEST_F(SigninView, TokenDialogSignsInWithThePastedToken)
{
    openScope();
    showAuth(AuthForm::signin);
    longPressSignIn();
    ASSERT_NE(find<QWidget>(QStringLiteral("tokenDialog")), nullptr);
    EXPECT_TRUE(authServer().requests("POST", "/users/auth/signin").empty());

    // Empty: nothing is sent; an empty clipboard leaves the field alone.
    QGuiApplication::clipboard()->setText(QString());
    click(find<QToolButton>(QStringLiteral("tokenPasteButton")));
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("tokenField"))->text().isEmpty());
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    advance(300);
    EXPECT_NE(find<QWidget>(QStringLiteral("tokenDialog")), nullptr);
    EXPECT_EQ(bloc->state()->kind(), AuthState::Kind::initial);

    signInDemo();
    const QString token = QString::fromStdString(*sv.users->auth()->token.token);
    runTask(sv.users->signout());
    QGuiApplication::clipboard()->setText(token);
    click(find<QToolButton>(QStringLiteral("tokenPasteButton")));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("tokenField"))->text(), token);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    advance(400);
    EXPECT_EQ(find<QWidget>(QStringLiteral("tokenDialog")), nullptr);
    ASSERT_TRUE(waitFor([&] { return bloc->state()->signedIn(); }));
    EXPECT_EQ(sv.client.header("Authorization"), "Bearer " + token.toUtf8());
}

TEST_F(SigninView, ARefusedTokenShowsOnTheFormAndInTheDialog)
{
    openScope();
    showAuth(AuthForm::signin);
    longPressSignIn();
    auto* field = find<QLineEdit>(QStringLiteral("tokenField"));
    QTest::keyClicks(field, QStringLiteral("not-a-token"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    advance(400);
    // The refusal carries no violations: the token sign-in's own catch-all.
    ASSERT_TRUE(waitFor([&] { return bloc->state()->kind() == AuthState::Kind::error; }));
    settle();
    EXPECT_EQ(find<QLabel>(QStringLiteral("authErrorText"))->text(),
              QStringLiteral("An unexpected error occurred while signing in with the token. Please try again."));
    longPressSignIn();
    auto* card = find<QWidget>(QStringLiteral("tokenStateErrorCard"));
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
}

// The token and reset dialogs read the merchant's language, and read it again
// when it changes while they are open.
TEST_F(SigninView, TheTokenAndResetDialogsFollowTheLanguage)
{
    struct Place {
        const char* name;
        const char* en;
        const char* fr;
    };
    const auto shown = [&](const QString& dialog) {
        QStringList texts;
        if (QWidget* root = find<QWidget>(dialog)) {
            for (auto* label : root->findChildren<QLabel*>())
                texts << label->text();
            for (auto* button : root->findChildren<QAbstractButton*>())
                texts << button->text() << button->toolTip();
        }
        return texts;
    };
    const auto check = [&](const QString& dialog, const std::vector<Place>& places, bool french) {
        const QStringList texts = shown(dialog);
        for (const Place& p : places)
            EXPECT_TRUE(texts.contains(QString::fromUtf8(french ? p.fr : p.en))) << p.name << ": " << texts.join(" | ").toStdString();
    };
    const auto switchTo = [&](Language language) {
        runTask(scope->setLanguage(language));
        settle();
    };
    const std::vector<Place> token = {
        {"title", "Sign in with a token", "Se connecter avec un jeton"},
        {"note", "Enter your access token to sign in", "Saisissez votre jeton d'accès pour vous connecter"},
        {"caption", "Access token", "Jeton d'accès"},
        {"paste", "Paste from clipboard", "Coller depuis le presse-papiers"},
        {"submit", "Sign In", "Se connecter"},
    };
    const std::vector<Place> reset = {
        {"title", "Reset Password", "Réinitialiser le mot de passe"},
        {"note", "A password reset link will be sent to your email",
         "Un lien de réinitialisation du mot de passe sera envoyé à votre adresse e-mail"},
    };
    openScope(Language::fr);
    showAuth(AuthForm::signin);
    longPressSignIn();
    check(QStringLiteral("tokenDialog"), token, true);
    switchTo(Language::en);
    check(QStringLiteral("tokenDialog"), token, false);
    click(find<QPushButton>(QStringLiteral("formDialogCancel")));
    advance(300);

    switchTo(Language::fr);
    click(find<QPushButton>(QStringLiteral("resetPasswordButton")));
    advance(300);
    check(QStringLiteral("resetDialog"), reset, true);
    switchTo(Language::en);
    check(QStringLiteral("resetDialog"), reset, false);
}

TEST_F(SigninView, ResetDialogSendsTheAddressAndConfirms)
{
    openScope();
    showAuth(AuthForm::signin);
    type(QStringLiteral("signinEmail"), QStringLiteral("demo@selvo.dz"));

    // Cancelled: no request, no confirmation.
    click(find<QPushButton>(QStringLiteral("resetPasswordButton")));
    advance(300);
    click(find<QPushButton>(QStringLiteral("formDialogCancel")));
    advance(300);
    EXPECT_TRUE(authServer().requests("POST", "/users/auth/reset-password").empty());
    EXPECT_EQ(find<QWidget>(QStringLiteral("iconDialog")), nullptr);

    click(find<QPushButton>(QStringLiteral("resetPasswordButton")));
    advance(300);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("resetEmail"))->text(), QStringLiteral("demo@selvo.dz"));
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([] { return !authServer().requests("POST", "/users/auth/reset-password").empty(); }));
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return find<QWidget>(QStringLiteral("iconDialog")) != nullptr;
    }));
    const auto sent = authServer().requests("POST", "/users/auth/reset-password");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].queryValues("email"), std::vector<std::string>{"demo@selvo.dz"});
    EXPECT_TRUE(showsText(QStringLiteral("A message was sent to your email")));
}

// The reset's loading bar ends with the answer: a refusal shows in the dialog
// with no "Reset Password" bar still turning for half a minute over it.
TEST_F(SigninView, TheResetsLoadingBarEndsWithItsAnswer)
{
    openScope();
    showAuth(AuthForm::signin);
    type(QStringLiteral("signinEmail"), QStringLiteral("demo@selvo.dz"));
    selvo::testing::AnswerGate gate;
    selvo::testing::Answer refused = selvo::testing::Answer::json(
        422, {{"errors", nlohmann::ordered_json::array({{{"message", "Too many resets, try later"}}})}});
    refused.held = gate.held();
    authServer().script("POST", "/users/auth/reset-password", refused, 1);
    click(find<QPushButton>(QStringLiteral("resetPasswordButton")));
    advance(300);
    click(find<QPushButton>(QStringLiteral("formDialogSubmit")));
    ASSERT_TRUE(waitFor([] { return !authServer().requests("POST", "/users/auth/reset-password").empty(); }));
    advance(300);
    EXPECT_EQ(snackText(), QStringLiteral("Reset Password"));
    gate.open();
    ASSERT_TRUE(waitFor([&] { return showsText(QStringLiteral("Too many resets, try later")); }));
    advance(600);  // the bar's exit, far from its 30 s
    EXPECT_FALSE(snackText().contains(QStringLiteral("Reset Password"))) << snackText().toStdString();
    EXPECT_NE(find<QWidget>(QStringLiteral("resetDialog")), nullptr);
}

}  // namespace
}  // namespace selvo::ui::testing
