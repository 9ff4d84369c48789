#include "selvo_deroruda/src/integrations/forms/payment_rules.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_integrations.h"

#include <QUrl>

#include <algorithm>

namespace selvo::ui::integrations {

QString maskedCredential(const QString& secret)
{
    const qsizetype shown = secret.size() < 4 ? 0 : std::min<qsizetype>(8, secret.size() / 2);
    return secret.left(shown) + QStringLiteral("...");
}

QString paymentWebhookUrl(const QString& apiBase, const QString& storeId, const QString& methodId)
{
    return apiBase + QStringLiteral("/stores/") + QString::fromLatin1(QUrl::toPercentEncoding(storeId))
           + QStringLiteral("/payment/webhook?method=") + QString::fromLatin1(QUrl::toPercentEncoding(methodId));
}

bool usesClientCredentials(const QString& gatewayId)
{
    return gatewayId == QStringLiteral("paypal");
}

PaymentMethodInputs paymentMethodInputs(const selvo::integrations::PaymentMethodConfig& method)
{
    const auto text = [](const std::optional<std::string>& value) {
        return value ? QString::fromStdString(*value) : QString();
    };
    return PaymentMethodInputs{.gatewayId = QString::fromStdString(method.id),
                               .name = QString::fromStdString(method.name),
                               .apiKey = text(method.apiKey),
                               .clientId = text(method.clientId),
                               .clientSecret = text(method.clientSecret),
                               .active = method.active};
}

std::optional<QString> blankCredentialMessage(const PaymentMethodInputs& inputs, const i18n::Translations& texts)
{
    const auto& t = texts.integrations().forms();
    if (inputs.gatewayId == QStringLiteral("chargily") || inputs.gatewayId == QStringLiteral("stripe")) {
        if (inputs.apiKey.trimmed().isEmpty())
            return t.apiKeyRequired();
    } else if (usesClientCredentials(inputs.gatewayId)) {
        if (inputs.clientId.trimmed().isEmpty())
            return t.clientIdRequired();
        if (inputs.clientSecret.trimmed().isEmpty())
            return t.clientSecretRequired();
    }
    return std::nullopt;
}

selvo::integrations::PaymentMethodConfig paymentMethodFromInputs(const PaymentMethodInputs& inputs)
{
    const auto trimmed = [](const QString& value) {
        const QString text = value.trimmed();
        return text.isEmpty() ? std::nullopt : std::optional<std::string>(text.toStdString());
    };
    const bool client = usesClientCredentials(inputs.gatewayId);
    selvo::integrations::PaymentMethodConfig method;
    method.id = inputs.gatewayId.toStdString();
    method.name = inputs.name.trimmed().toStdString();
    method.active = inputs.active;
    method.apiKey = client ? std::nullopt : trimmed(inputs.apiKey);
    method.clientId = client ? trimmed(inputs.clientId) : std::nullopt;
    method.clientSecret = client ? trimmed(inputs.clientSecret) : std::nullopt;
    return method;
}

std::optional<std::string> defaultAfterRemoval(const std::optional<std::string>& current, const std::string& removedId)
{
    return current == removedId ? std::nullopt : current;
}

}  // namespace selvo::ui::integrations
