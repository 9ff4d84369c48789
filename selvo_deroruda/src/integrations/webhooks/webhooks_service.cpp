#include "selvo_deroruda/src/integrations/webhooks/webhooks_service.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui::webhooks {

QCoro::Task<WebhookTestResult> WebhooksService::testWebhook(integrations::IntegrationsCallsRef calls, QString storeId,
                                                            WebhookConfig webhook, QPointer<const QObject> textsOf,
                                                            std::chrono::milliseconds timeout)
{
    try {
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/stores/%1/integrations/webhooks/test").arg(pathSegment(storeId));
        request.json = testRequestBody(webhook);
        request.timeout = timeout;
        auto sending = calls->send(std::move(request));
        HttpResponse response = co_await std::move(sending);
        co_return readTestAnswer(response.json(), RootScope::translationsOf(textsOf));
    } catch (...) {
        co_return testFailureResult(std::current_exception(), RootScope::translationsOf(textsOf));
    }
}

}  // namespace selvo::ui::webhooks
