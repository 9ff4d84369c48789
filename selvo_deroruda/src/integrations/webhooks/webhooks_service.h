#pragma once

// Asks the server to call one webhook of a store with a test event.

#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"
#include "selvo_deroruda/src/integrations/webhooks/webhook_rules.h"

#include <QCoroTask>

#include <chrono>

namespace selvo::ui::webhooks {

class WebhooksService final {
public:
    // The SDK sets no time-out of its own: a test waits this long at most.
    static constexpr std::chrono::milliseconds kDefaultTimeout{30000};

    // POST /stores/<storeId>/integrations/webhooks/test through `calls`;
    // never fails: every failure is a result with `success` false.
    // The body (the secret) is never logged.
    static QCoro::Task<WebhookTestResult> testWebhook(integrations::IntegrationsCallsRef calls, QString storeId,
                                                      WebhookConfig webhook,
                                                      std::chrono::milliseconds timeout = kDefaultTimeout);
};

}  // namespace selvo::ui::webhooks
