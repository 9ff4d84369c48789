#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_fields.h"
#include "selvo_deroruda/src/shell/auth/auth_forms.h"
#include "selvo_deroruda/src/shell/auth/auth_messages.h"
#include "selvo_deroruda/src/shell/auth/auth_validators.h"
#include "selvo_deroruda/src/shell/auth/browser_auth_session.h"
#include "selvo_deroruda/src/shell/auth/passkey_service.h"
#include "selvo_deroruda/src/shell/auth/social_buttons.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_users.h"

#include "selvo/core/http_client.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QPushButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcSignin, "selvo.ui.auth.signin")

const QString kCallbackScheme = QStringLiteral("selvo");

}  // namespace

SigninForm::SigninForm(AuthBloc* bloc, QWidget* parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    setObjectName(QStringLiteral("signin_form"));
    const Theme& theme = RootScope::themeOf(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_error = new AuthErrorCard(this);
    m_error->setObjectName(QStringLiteral("signinErrorCard"));
    column->addWidget(m_error);

    m_email = new AuthTextField({.name = QStringLiteral("signinEmail"),
                                 .icon = icons::rounded("mail"),
                                 .leftToRight = true,
                                 .validate = validateEmail},
                                this);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    m_password = new AuthTextField({.name = QStringLiteral("signinPassword"),
                                    .icon = icons::rounded("lock"),
                                    .masked = true,
                                    .leftToRight = true,
                                    .validate = validatePassword},
                                   this);
    column->addWidget(m_password);
    // Enter (Return or the keypad's) moves on from the e-mail and signs in from the password.
    connect(m_email->edit(), &QLineEdit::returnPressed, m_password->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] {
        if (m_signin->isEnabled())
            submit();
    });

    auto* resetRow = new QHBoxLayout;
    resetRow->addStretch(1);
    m_reset = new QPushButton;
    m_reset->setObjectName(QStringLiteral("resetPasswordButton"));
    m_reset->setProperty("variant", QStringLiteral("text"));
    m_reset->setFont(theme.text.labelMedium.font());
    connect(m_reset, &QPushButton::clicked, this, &SigninForm::openResetDialog);
    resetRow->addWidget(m_reset);
    column->addLayout(resetRow);

    m_signin = new BusyButton(QString(), icons::rounded("login", true));
    m_signin->setObjectName(QStringLiteral("signinButton"));
    m_signin->setProperty("variant", QStringLiteral("filled"));
    m_signin->setMinimumHeight(44);
    m_signin->installEventFilter(this);
    connect(m_signin, &QPushButton::clicked, this, &SigninForm::submit);
    column->addWidget(m_signin);

    auto* social = new QHBoxLayout;
    social->setSpacing(16);
    social->addStretch(1);
    const struct {
        SocialProvider provider;
        const char* name;
        std::optional<Provider> flow;
    } buttons[] = {
        {googleProvider(), "googleSigninButton", std::nullopt},
        {githubProvider(), "githubSigninButton", Provider::github},
        {appleProvider(), "appleSigninButton", std::nullopt},
        {facebookProvider(), "facebookSigninButton", Provider::facebook},
    };
    for (const auto& b : buttons) {
        auto* button = new SocialIconButton(b.provider);
        button->setObjectName(QString::fromLatin1(b.name));
        // Google and Apple have no sign-in flow on this system.
        if (b.flow)
            connect(button, &QAbstractButton::clicked, this, [this, flow = *b.flow] { socialSignin(flow); });
        m_social << button;
        social->addWidget(button);
    }
    m_passkey = new PasskeyIconButton;
    connect(m_passkey, &QAbstractButton::clicked, this, [this] { passkeySignin(); });
    social->addWidget(m_passkey);
    social->addStretch(1);
    column->addSpacing(4);
    column->addLayout(social);

    m_browser = new BrowserAuthSession(this);

    retranslate();
    if (m_bloc) {
        connect(m_bloc, &AuthBloc::stateChanged, this, &SigninForm::render);
        render(m_bloc->state());
    }
}

SigninForm::~SigninForm() = default;

void SigninForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void SigninForm::retranslate()
{
    const auto& t = i18n::translationsOf(this);
    m_error->setTitle(t.app().general().error());
    m_email->setLabel(t.app().users().fields().email().email());
    m_password->setLabel(t.app().users().fields().password().password());
    m_reset->setText(t.app().auth().resetPassword());
    m_signin->setText(t.app().auth().signIn());
}

void SigninForm::render(const AuthStatePtr& state)
{
    const bool busy = state->isLoading();
    m_error->render(*state);
    const auto& exception = state->exception();
    auto fieldMessage = [&](std::string_view field) -> std::optional<QString> {
        if (!exception)
            return std::nullopt;
        const auto message = exception->getFieldMessage(field);
        return message ? std::optional<QString>(QString::fromStdString(*message)) : std::nullopt;
    };
    m_email->setServerMessage(fieldMessage("email"));
    m_password->setServerMessage(fieldMessage("password"));
    m_email->setEnabled(!busy);
    m_password->setEnabled(!busy);
    m_reset->setEnabled(!busy);
    m_signin->setBusy(busy);
    for (auto* button : m_social)
        button->setBusy(busy);
    m_passkey->setBusy(busy);
    if (!busy && m_sent) {
        m_sent = false;
        const auto kind = state->kind();
        if (kind == AuthState::Kind::error || kind == AuthState::Kind::validationError)
            focusFieldToMend(this, {m_email, m_password}, m_password);
    }
}

void SigninForm::submit()
{
    const bool emailValid = m_email->validate();
    const bool passwordValid = m_password->validate();
    if (!emailValid || !passwordValid) {
        focusFieldToMend(this, {m_email, m_password});
        return;
    }
    if (!m_bloc || m_bloc->state()->isLoading())
        return;
    m_sent = true;
    m_bloc->add(AuthSignin{m_email->text(), m_password->text()});
}

bool SigninForm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_signin)
        return QWidget::eventFilter(watched, event);
    const bool busy = m_bloc && m_bloc->state()->isLoading();
    if (event->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_longPressed = false;
        m_longPress.reset();
        if (!busy) {
            m_longPress = RootScope::clockOf(this)->start(milliseconds(kLongPressMs), false, this, [this] {
                m_longPressed = true;
                m_signin->setDown(false);
                openTokenDialog();
            });
        }
    } else if (event->type() == QEvent::MouseButtonRelease) {
        m_longPress.reset();
        if (m_longPressed) {
            // The long press opened the token dialog; the release is not a press.
            m_longPressed = false;
            m_signin->setDown(false);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<> SigninForm::socialSignin(Provider provider)
{
    QPointer<SigninForm> guard(this);
    const QString word = provider == Provider::github ? QStringLiteral("github") : QStringLiteral("facebook");
    const QString name = provider == Provider::github ? QStringLiteral("GitHub") : QStringLiteral("Facebook");
    const QString state = oneTimeState();
    QUrl start(authCallsOf(m_bloc)->client->baseUrl() + QStringLiteral("/social/") + word + QStringLiteral("/redirect"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("callbackScheme"), kCallbackScheme);
    query.addQueryItem(QStringLiteral("state"), state);
    start.setQuery(query);
    qCInfo(lcSignin).noquote() << "Starting" << word << "sign-in in the browser";

    BrowserAuthSession* browser = m_browser;
    QUrl callback;
    try {
        callback = co_await browser->authenticate(this, start, kCallbackScheme, state);
    } catch (const BrowserAuthError& error) {
        qCInfo(lcSignin).noquote() << word << "sign-in ended without a callback:" << error.what();
        if (!guard || error.reason() == BrowserAuthError::Reason::cancelled)
            co_return;
        const bool late = error.reason() == BrowserAuthError::Reason::timedOut;
        showErrorSnackBar(this, [late](const i18n::Translations& t) {
            const auto& auth = t.app().auth();
            return auth.signinError(late ? auth.signinTimedOut() : auth.browserNotOpened());
        });
        co_return;
    } catch (...) {
        const AuthFailureText failure = authFailureText(std::current_exception(), AuthMessageTable::auth);
        qCInfo(lcSignin).noquote() << word << "sign-in ended without a callback:" << failure.logged;
        if (guard)
            showErrorSnackBar(this, failure.shown);
        co_return;
    }
    const QString code = QUrlQuery(callback).queryItemValue(QStringLiteral("code"), QUrl::FullyDecoded);
    if (code.isEmpty()) {
        qCInfo(lcSignin).noquote() << word << "callback carried no authorization code";
        if (guard)
            showErrorSnackBar(this, [name](const i18n::Translations& t) { return t.app().auth().noAuthorizationCode(name); });
        co_return;
    }
    qCInfo(lcSignin).noquote() << word << "callback received";
    if (!guard || !m_bloc)
        co_return;
    if (provider == Provider::github)
        m_bloc->add(AuthSigninWithGitHub{code});
    else
        m_bloc->add(AuthSigninWithFacebook{code});
}

QCoro::Task<> SigninForm::passkeySignin()
{
    QPointer<SigninForm> guard(this);
    const std::optional<AuthResponse> response = co_await showPasskeyAuthenticationDialog(this);
    if (!guard || !response || !response->token.token || !m_bloc)
        co_return;
    QPointer<AuthBloc> bloc = m_bloc;
    AuthEvent event = AuthSigninWithToken{QString::fromStdString(*response->token.token)};
    QCoro::Task<AuthStatePtr> signing = bloc->run(std::move(event));
    const AuthStatePtr result = co_await signing;
    // Reported only once the token has produced the session.
    if (guard && result && result->signedIn())
        showSuccessSnackBar(this, [](const i18n::Translations& t) { return t.app().auth().signedIn(); });
}

}  // namespace selvo::ui
