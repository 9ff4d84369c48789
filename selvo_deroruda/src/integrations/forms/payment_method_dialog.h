#pragma once

#include "selvo/integrations/payment_integration.h"
#include "selvo_deroruda/src/integrations/forms/payment_methods_dialog_content.h"

#include <QCoroTask>

#include <optional>
#include <vector>

namespace selvo::ui::integrations {

// The add dialog (no `editing`: a gateway menu over `gateways`) or the edit
// dialog of one method; completes with the method built from the inputs, or
// none on Cancel.
QCoro::Task<std::optional<selvo::integrations::PaymentMethodConfig>> showPaymentMethodDialog(
    QWidget* context, std::vector<PaymentGateway> gateways,
    std::optional<selvo::integrations::PaymentMethodConfig> editing);

}  // namespace selvo::ui::integrations
