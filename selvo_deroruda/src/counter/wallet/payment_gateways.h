#pragma once

#include "selvo_deroruda/src/counter/wallet/payment_rules.h"
#include "selvo_deroruda/src/counter/wallet/wallet_calls.h"
#include "selvo_deroruda/src/counter/wallet/wallet_settings.h"

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <stdexcept>

namespace selvo::ui {

// What the last step of the wizard pays with.
struct TopUpChoice {
    PaymentType type = PaymentType::automatic;
    std::optional<PaymentMethod> method;
    std::optional<QString> manualKey;
    QString amountText;
    std::optional<QString> proofUrl;  // sent only with the manual type
    QString currencyCode = QStringLiteral("DZD");
    // An earlier try of the manual request failed: the deposits are read for its proof before it is sent again.
    bool lookFirst = false;
};

struct TopUpEnvironment {
    WalletSettings settings;
    WalletCallsRef calls;
    // Opens a link in the browser; false when nothing opened it.
    std::function<bool(const QUrl&)> openUrl;
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
};

// A payment that did not go through; the wizard shows its method's text.
class TopUpFailure final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The fixed failure text of a choice's operation.
[[nodiscard]] QString topUpFailureText(PaymentType type, std::optional<PaymentMethod> method);

// Runs the payment of `choice`: the gateway's payment page opened, or the
// manual request recorded and the support chat opened. Gives the deposit id;
// throws on any failure (the caller shows topUpFailureText).
QCoro::Task<QString> runTopUp(TopUpChoice choice, TopUpEnvironment environment);

}  // namespace selvo::ui
