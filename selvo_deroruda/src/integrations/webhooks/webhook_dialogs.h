#pragma once

// The webhooks screen's dialogs; their texts follow a language switch while they are open.

#include "selvo_deroruda/src/integrations/webhooks/webhook_rules.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {
class Route;
}

namespace selvo::ui::webhooks {

// A confirmed dialog's save, given the dialog's form (it lives as long as the
// dialog), what the fields were filled with and what they hold: none once
// saved, else what the dialog tells the merchant.
using WebhookSave =
    std::function<QCoro::Task<std::optional<Wording>>(QWidget* form, const WebhookEntry& filled, const WebhookEntry& entry)>;

// The add dialog (no webhook) or the edit dialog of `editing`. Confirm checks
// the name and the URL and that an event is ticked, then runs the save and
// waits for it: saved, the dialog closes; failed, it stays open with the
// fields as typed and says why. The edit dialog fills the fields left alone
// again with the webhook as the current store holds it while it is open.
Route* openWebhookDialog(QWidget* context, const std::optional<WebhookConfig>& editing, WebhookSave onConfirm);

// A question with Cancel and a confirm button (red when `danger`), which
// closes the dialog and then runs `onConfirm`.
Route* askWebhooks(QWidget* context, const Wording& title, const Wording& text, const Wording& confirmLabel,
                   bool danger, std::function<void()> onConfirm);

// The result of a test of the webhook named `name`.
Route* showWebhookTestResult(QWidget* context, const QString& name, const WebhookTestResult& result);

}  // namespace selvo::ui::webhooks
