#include "selvo_deroruda/src/integrations/webhooks/webhooks_service.h"

namespace selvo::ui::webhooks {

QCoro::Task<WebhookTestResult> WebhooksService::testWebhook(integrations::IntegrationsCallsRef calls, QString storeId,
                                                            WebhookConfig webhook, std::chrono::milliseconds timeout)
{
    try {
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/stores/%1/integrations/webhooks/test").arg(pathSegment(storeId));
        request.json = testRequestBody(webhook);
        request.timeout = timeout;
        auto sending = calls->send(std::move(request));
        HttpResponse response = co_await std::move(sending);
        co_return readTestAnswer(response.json());
    } catch (...) {
        co_return testFailureResult(std::current_exception());
    }
}

}  // namespace selvo::ui::webhooks
