#pragma once

// The payment methods form's decisions: the masked credential, the webhook
// address, the method dialog's checks and the method it builds.

#include "selvo/integrations/payment_integration.h"

#include <QString>

#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui::integrations {

// At most min(8, half the length) characters, then "..."; only "..." below 4.
[[nodiscard]] QString maskedCredential(const QString& secret);

// base + "/stores/" + store id + "/payment/webhook?method=" + the method id,
// both ids percent-encoded.
[[nodiscard]] QString paymentWebhookUrl(const QString& apiBase, const QString& storeId, const QString& methodId);

// The credentials a gateway takes: paypal a client id and secret, every other one API key.
[[nodiscard]] bool usesClientCredentials(const QString& gatewayId);

// What the method dialog holds.
struct PaymentMethodInputs final {
    QString gatewayId;
    QString name;
    QString apiKey;
    QString clientId;
    QString clientSecret;
    bool active = true;
    bool operator==(const PaymentMethodInputs&) const = default;
};
[[nodiscard]] PaymentMethodInputs paymentMethodInputs(const selvo::integrations::PaymentMethodConfig& method);

// The trimmed credential check after the form's own: chargily and stripe need
// a key, paypal a client id then a secret; the error snack bar's text.
[[nodiscard]] std::optional<QString> blankCredentialMessage(const PaymentMethodInputs& inputs,
                                                            const i18n::Translations& texts);

// The saved method: name and credentials trimmed (empty as null), only the
// gateway's own credentials, empty metadata.
[[nodiscard]] selvo::integrations::PaymentMethodConfig paymentMethodFromInputs(const PaymentMethodInputs& inputs);

// The default after removing the method of `removedId`: none when it was the default.
[[nodiscard]] std::optional<std::string> defaultAfterRemoval(const std::optional<std::string>& current,
                                                             const std::string& removedId);

}  // namespace selvo::ui::integrations
