#include "selvo_deroruda/src/integrations/forms/payment_method_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/integrations/forms/form_parts.h"
#include "selvo_deroruda/src/integrations/forms/payment_rules.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

// One credential input of the table of gateways.
struct CredentialInput final {
    enum class Text { apiKey, clientId, clientSecret } text;
    Wording label;
    Wording help;
    Wording hint;
    std::optional<Wording> required;  // none: the standard required message
    bool hidden = true;
};

std::vector<CredentialInput> credentialInputs(const QString& gatewayId)
{
    using T = CredentialInput::Text;
    if (gatewayId == QStringLiteral("chargily"))
        return {{T::apiKey, formText(&FormTexts::apiKey), formText(&FormTexts::chargilyHelp), QStringLiteral("live_sk_..."),
                 formText(&FormTexts::chargilyRequired)}};
    if (gatewayId == QStringLiteral("stripe"))
        return {{T::apiKey, formText(&FormTexts::stripeKey), formText(&FormTexts::stripeHelp), QStringLiteral("sk_live_..."),
                 formText(&FormTexts::stripeRequired)}};
    if (usesClientCredentials(gatewayId))
        return {{T::clientId, formText(&FormTexts::paypalClientId), Wording(), QStringLiteral("PayPal Client ID"),
                 formText(&FormTexts::paypalClientIdRequired), false},
                {T::clientSecret, formText(&FormTexts::paypalClientSecret), Wording(), QStringLiteral("PayPal Client Secret"),
                 formText(&FormTexts::paypalClientSecretRequired)}};
    return {{T::apiKey, formText(&FormTexts::apiKey), Wording(), formText(&FormTexts::apiKey), std::nullopt}};
}

// The dialog's inputs; the three credential texts survive a change of gateway.
class PaymentMethodForm final : public QWidget {
public:
    PaymentMethodForm(std::vector<PaymentGateway> gateways, const PaymentMethodInputs& start, bool adding,
                      QWidget* context)
        : QWidget(nullptr), m_gateways(std::move(gateways)), m_inputs(start), m_context(context)
    {
        setObjectName(QStringLiteral("paymentMethodForm"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(6);
        if (adding) {
            m_column->addWidget(formCaption(this, formText(&FormTexts::chooseGateway)));
            m_gateway = new QComboBox(this);
            m_gateway->setObjectName(QStringLiteral("paymentGateway"));
            showInLanguage(m_gateway, context,
                           [this](const i18n::Translations& t) { m_gateway->setAccessibleName(formTexts(t).chooseGateway()); });
            for (const PaymentGateway& gateway : m_gateways)
                m_gateway->addItem(gateway.name, gateway.id);
            m_gateway->setCurrentIndex(m_gateway->findData(start.gatewayId));
            m_column->addWidget(m_gateway);
            m_gatewayError = formMessage(this, QStringLiteral("paymentGatewayError"));
            m_column->addWidget(m_gatewayError);
            connect(m_gateway, &QComboBox::activated, this, [this](int index) {
                m_inputs.gatewayId = m_gateway->itemData(index).toString();
                m_name->setText(m_gateways[static_cast<std::size_t>(index)].name);
                buildCredentials();
            });
        }
        m_column->addWidget(formCaption(this, formText(&FormTexts::methodName)));
        m_name = new QLineEdit(start.name, this);
        m_name->setObjectName(QStringLiteral("paymentMethodName"));
        showInLanguage(m_name, context,
                       [this](const i18n::Translations& t) { m_name->setAccessibleName(formTexts(t).methodName()); });
        m_name->setMinimumHeight(40);
        m_column->addWidget(m_name);
        m_nameError = formMessage(this, QStringLiteral("paymentMethodNameError"));
        m_column->addWidget(m_nameError);
        m_credentials = new QWidget(this);
        m_credentialColumn = new QVBoxLayout(m_credentials);
        m_credentialColumn->setContentsMargins(0, 6, 0, 6);
        m_credentialColumn->setSpacing(4);
        m_column->addWidget(m_credentials);
        QWidget* toggle = formSwitchRow(this, formText(&FormTexts::enableMethod), formText(&FormTexts::enableMethodLine), start.active,
                                        QStringLiteral("paymentMethodActive"), [](bool) {});
        m_active = toggle->findChild<QAbstractButton*>(QStringLiteral("paymentMethodActive"));
        m_column->addWidget(toggle);
        buildCredentials();
    }

    [[nodiscard]] PaymentMethodInputs inputs() const
    {
        PaymentMethodInputs now = m_inputs;
        now.name = m_name->text();
        now.active = m_active->isChecked();
        return now;
    }

    // The form's own rules: a gateway, the name and the gateway's credentials typed.
    bool check()
    {
        const FieldRules rules = fieldRules();
        bool ok = true;
        if (m_gatewayError) {
            std::optional<Wording> none;
            if (m_inputs.gatewayId.isEmpty())
                none = rules.requiredText;
            ok = ok && !none;
            setFormMessage(m_gatewayError, std::move(none));
        }
        std::optional<Wording> name = rules.required()(m_name->text());
        ok = ok && !name;
        setFormMessage(m_nameError, std::move(name));
        for (const Credential& credential : m_shown) {
            const QString typed = text(credential.field.text);
            // A gateway with a message of its own fails only when empty: blanks are refused after, with their own text.
            std::optional<Wording> message;
            if (!credential.field.required)
                message = rules.required()(typed);
            else if (typed.isEmpty())
                message = *credential.field.required;
            ok = ok && !message;
            setFormMessage(credential.error, std::move(message));
        }
        return ok;
    }

    void onEnter(std::function<void()> submit)
    {
        m_submit = std::move(submit);
        connect(m_name, &QLineEdit::returnPressed, this, m_submit);
        for (const Credential& credential : m_shown)
            connect(credential.input, &QLineEdit::returnPressed, this, m_submit);
    }

private:
    struct Credential {
        CredentialInput field;
        QLineEdit* input;
        QLabel* error;
    };

    QString& text(CredentialInput::Text which)
    {
        switch (which) {
        case CredentialInput::Text::clientId: return m_inputs.clientId;
        case CredentialInput::Text::clientSecret: return m_inputs.clientSecret;
        case CredentialInput::Text::apiKey: break;
        }
        return m_inputs.apiKey;
    }

    void buildCredentials()
    {
        clearFormLayout(m_credentialColumn);
        m_shown.clear();
        const Theme& theme = RootScope::themeOf(m_context ? m_context.data() : this);
        for (const CredentialInput& field : credentialInputs(m_inputs.gatewayId)) {
            m_credentialColumn->addWidget(formCaption(m_credentials, field.label));
            auto* input = new QLineEdit(text(field.text), m_credentials);
            input->setObjectName(field.text == CredentialInput::Text::apiKey       ? QStringLiteral("paymentApiKey")
                                 : field.text == CredentialInput::Text::clientId ? QStringLiteral("paymentClientId")
                                                                                 : QStringLiteral("paymentClientSecret"));
            showInLanguage(input, m_context ? m_context.data() : this, [input, field](const i18n::Translations& t) {
                input->setAccessibleName(field.label.in(t));
                input->setPlaceholderText(field.hint.in(t));
            });
            input->setLayoutDirection(Qt::LeftToRight);  // keys read left to right
            input->setMinimumHeight(40);
            if (field.hidden)
                input->setEchoMode(QLineEdit::Password);
            const CredentialInput::Text which = field.text;
            connect(input, &QLineEdit::textChanged, this, [this, which](const QString& typed) { text(which) = typed; });
            if (m_submit)
                connect(input, &QLineEdit::returnPressed, this, m_submit);
            m_credentialColumn->addWidget(input);
            if (!field.help.isEmpty()) {
                auto* help = new QLabel(m_credentials);
                showWording(help, field.help, m_context ? m_context.data() : this);
                help->setFont(theme.text.bodySmall.font());
                help->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
                m_credentialColumn->addWidget(help);
            }
            QLabel* error = formMessage(m_credentials, input->objectName() + QStringLiteral("Error"));
            m_credentialColumn->addWidget(error);
            m_shown.push_back({field, input, error});
        }
    }

    std::vector<PaymentGateway> m_gateways;
    PaymentMethodInputs m_inputs;
    QPointer<QWidget> m_context;
    std::function<void()> m_submit;
    QVBoxLayout* m_column;
    QComboBox* m_gateway = nullptr;
    QLabel* m_gatewayError = nullptr;
    QLineEdit* m_name;
    QLabel* m_nameError;
    QWidget* m_credentials;
    QVBoxLayout* m_credentialColumn;
    QAbstractButton* m_active;
    std::vector<Credential> m_shown;
};

}  // namespace

QCoro::Task<std::optional<selvo::integrations::PaymentMethodConfig>> showPaymentMethodDialog(
    QWidget* context, std::vector<PaymentGateway> gateways, std::optional<selvo::integrations::PaymentMethodConfig> editing)
{
    PaymentMethodInputs start;
    if (editing)
        start = paymentMethodInputs(*editing);
    else if (!gateways.empty())
        start.gatewayId = gateways.front().id;
    auto* form = new PaymentMethodForm(gateways, start, !editing, context);
    QPointer<PaymentMethodForm> fields(form);
    QPointer<QWidget> opener(context);
    FormDialog::Options options;
    options.title = formText(editing ? &FormTexts::editMethodTitle : &FormTexts::addMethodTitle);
    options.fields = form;
    options.showCancelButton = true;
    options.submitLabel = formText(editing ? &FormTexts::save : &FormTexts::add);
    options.validate = [fields, opener] {
        if (!fields)
            return false;
        if (fields->inputs().gatewayId.isEmpty()) {
            if (opener)
                showErrorSnackBar(opener, formText(&FormTexts::pickGateway));
            return false;
        }
        if (!fields->check())
            return false;
        const PaymentMethodInputs typed = fields->inputs();
        if (blankCredentialMessage(typed, RootScope::translationsOf(fields))) {
            if (opener)
                showErrorSnackBar(opener, [typed](const i18n::Translations& t) {
                    return blankCredentialMessage(typed, t).value_or(QString());
                });
            return false;
        }
        return true;
    };
    options.onSubmit = [fields]() -> QCoro::Task<std::any> {
        co_return std::any(paymentMethodFromInputs(fields ? fields->inputs() : PaymentMethodInputs{}));
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(editing ? QStringLiteral("paymentMethodEditDialog") : QStringLiteral("paymentMethodAddDialog"));
    QPointer<FormDialog> guard(dialog);
    form->onEnter([guard] {
        if (guard)
            guard->submit();
    });
    askBeforeLeavingEdits(form, [fields, opened = form->inputs()] { return fields && fields->inputs() != opened; });
    auto result = showFormDialog<selvo::integrations::PaymentMethodConfig>(context, dialog);
    co_return co_await std::move(result);
}

}  // namespace selvo::ui::integrations
