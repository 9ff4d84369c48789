#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/auth/auth_fields.h"
#include "selvo_deroruda/src/shell/auth/auth_forms.h"
#include "selvo_deroruda/src/shell/auth/auth_validators.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/loading_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/switch_tile.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_users.h"
#include "selvo/config/app_config.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace selvo::ui {

SignupForm::SignupForm(AuthBloc* bloc, QWidget* parent)
    : QWidget(parent)
    , m_bloc(bloc)
{
    setObjectName(QStringLiteral("signup_form"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_error = new AuthErrorCard(this);
    m_error->setObjectName(QStringLiteral("signupErrorCard"));
    column->addWidget(m_error);

    m_name = new AuthTextField({.name = QStringLiteral("signupName"), .icon = icons::rounded("person"), .validate = validateName},
                               this);
    column->addWidget(m_name);
    m_email = new AuthTextField({.name = QStringLiteral("signupEmail"),
                                 .icon = icons::rounded("mail"),
                                 .leftToRight = true,
                                 .validate = validateEmail},
                                this);
    m_email->edit()->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    column->addWidget(m_email);
    m_phone = new AuthTextField({.name = QStringLiteral("signupPhone"),
                                 .icon = icons::rounded("call"),
                                 .leftToRight = true,
                                 .validate = validatePhone},
                                this);
    m_phone->edit()->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    column->addWidget(m_phone);
    m_password = new AuthTextField({.name = QStringLiteral("signupPassword"),
                                    .icon = icons::rounded("lock"),
                                    .masked = true,
                                    .leftToRight = true,
                                    .validate = validatePassword},
                                   this);
    column->addWidget(m_password);
    // Enter walks the fields and signs up from the last one.
    connect(m_name->edit(), &QLineEdit::returnPressed, m_email->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_email->edit(), &QLineEdit::returnPressed, m_phone->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_phone->edit(), &QLineEdit::returnPressed, m_password->edit(), qOverload<>(&QWidget::setFocus));
    connect(m_password->edit(), &QLineEdit::returnPressed, this, [this] {
        if (m_signup->isEnabled())
            submit();
    });

    m_terms = new SwitchTile(this);
    m_terms->setObjectName(QStringLiteral("termsTile"));
    m_terms->toggle()->setObjectName(QStringLiteral("termsSwitch"));
    m_terms->titleLabel()->setObjectName(QStringLiteral("termsTitle"));
    m_terms->subtitleLabel()->setObjectName(QStringLiteral("termsWarning"));
    m_terms->setOn(true);
    column->addWidget(m_terms);
    connect(m_terms, &SwitchTile::toggled, this, [this](bool on) { setAccepted(on); });

    m_signup = new BusyButton(QString(), icons::rounded("login", true));
    m_signup->setObjectName(QStringLiteral("signupButton"));
    m_signup->setProperty("variant", QStringLiteral("filled"));
    m_signup->setMinimumHeight(44);
    connect(m_signup, &QPushButton::clicked, this, &SignupForm::submit);
    column->addWidget(m_signup);

    retranslate();
    if (m_bloc) {
        connect(m_bloc, &AuthBloc::stateChanged, this, &SignupForm::render);
        render(m_bloc->state());
    }
}

void SignupForm::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void SignupForm::retranslate()
{
    const auto& t = i18n::translationsOf(this);
    m_error->setTitle(t.app().general().error());
    m_name->setLabel(t.app().users().fields().name().name());
    m_email->setLabel(t.app().users().fields().email().email());
    m_phone->setLabel(t.app().users().fields().phone().phone());
    m_password->setLabel(t.app().users().fields().password().password());
    m_terms->setTitle(t.app().auth().bySigningUpYouAgreeTo());
    showTermsWarning();
    m_signup->setText(t.app().auth().signUp());
}

SignupForm::~SignupForm() = default;

void SignupForm::render(const AuthStatePtr& state)
{
    const bool busy = state->isLoading();
    if (m_sending && busy)
        m_sendingSeen = true;
    else if (m_sending && m_sendingSeen)
        m_sending.reset();  // answered: what it says shows at once
    m_error->render(*state);
    const auto& exception = state->exception();
    auto fieldMessage = [&](std::string_view field) -> std::optional<QString> {
        if (!exception)
            return std::nullopt;
        const auto message = exception->getFieldMessage(field);
        return message ? std::optional<QString>(QString::fromStdString(*message)) : std::nullopt;
    };
    m_name->setServerMessage(fieldMessage("name"));
    m_email->setServerMessage(fieldMessage("email"));
    m_phone->setServerMessage(fieldMessage("phone"));
    m_password->setServerMessage(fieldMessage("password"));
    for (auto* field : {m_name, m_email, m_phone, m_password})
        field->setEnabled(!busy);
    m_signup->setBusy(busy);
    m_signup->setEnabled(!busy);
    if (!busy && m_sent) {
        m_sent = false;
        const auto kind = state->kind();
        if (kind == AuthState::Kind::error || kind == AuthState::Kind::validationError)
            focusFieldToMend(this, {m_name, m_email, m_phone, m_password});
    }
}

void SignupForm::setAccepted(std::optional<bool> accepted)
{
    m_accepted = accepted;
    m_terms->setOn(accepted.value_or(false));
    showTermsWarning();
}

void SignupForm::showTermsWarning()
{
    const QString warning = i18n::translationsOf(this).app().auth().youMustAcceptTermsAndConditions();
    m_terms->setSubtitle(m_accepted == false ? warning : QString(), true);
}

void SignupForm::submit()
{
    if (m_accepted != true) {
        setAccepted(false);
        showWarningSnackBar(this, [](const i18n::Translations& t) {
            return t.app().auth().youMustAcceptTermsAndConditions();
        });
        return;
    }
    bool valid = true;
    for (auto* field : {m_name, m_email, m_phone, m_password})
        valid = field->validate() && valid;
    if (!valid) {
        focusFieldToMend(this, {m_name, m_email, m_phone, m_password});
        return;
    }
    // The remote configuration's referral programme may ask for a code first;
    // none loaded (yet, or at all), the sign-up goes out at once.
    const ConfigProvider* config = ConfigProvider::of(this);
    const FeatureConfig* programme = config ? config->feature("referralProgram") : nullptr;
    const std::optional<Json> referralProgram = programme ? std::optional<Json>(programme->toJson()) : std::nullopt;
    if (shouldShowReferralSignupPopup(referralProgram, config && config->isFeatureActive("referralProgram"))) {
        QPointer<SignupForm> guard(this);
        openReferralDialog(this, [guard](const QString& referral) {
            if (guard)
                guard->send(referral);
        });
        return;
    }
    send(std::nullopt);
}

void SignupForm::send(std::optional<QString> referral)
{
    if (!m_bloc)
        return;
    m_sending = std::make_unique<LoadingSnackBar>(this, [](const i18n::Translations& t) { return t.app().auth().signUp(); });
    m_sendingSeen = false;
    m_sent = true;
    const QString phone = m_phone->text();
    m_bloc->add(AuthSignup{referral.value_or(QString()), m_name->text(), m_email->text(),
                           phone.isEmpty() ? std::nullopt : std::optional<QString>(phone), m_password->text()});
}

}  // namespace selvo::ui
