// The integrations' requests through the SDK: the one place of the hub and its
// screens that reaches the SDK root.
#include "selvo_deroruda/src/integrations/calls/integrations_calls.h"

#include "selvo/actions/actions.h"
#include "selvo/config/app_config.h"
#include "selvo/config/config_repository.h"
#include "selvo/core/http_client.h"
#include "selvo/reference/country_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui::integrations {

IntegrationsCallsRef sdkIntegrationsCalls()
{
    auto calls = std::make_shared<IntegrationsCalls>();
    calls->send = [](HttpRequest request) { return sv.client.send(std::move(request)); };
    calls->apiBaseUrl = [] { return sv.client.baseUrl(); };
    calls->cachedConfig = [] { return sv.configs.cached(); };
    calls->listCountries = [] { return sv.countries.list(); };
    calls->googleSheetsAuthUrl = [](QString storeId) { return sv.actions.getGoogleSheetsAuthUrl(std::move(storeId)); };
    calls->generateCatalogCsv = [](QString platform, QString storeId) {
        return sv.actions.generateCatalogCsv(std::move(platform), std::move(storeId));
    };
    calls->sendMetaPixelTestEvent = [](MetaPixel pixel, QString code) {
        return sv.actions.sendMetaPixelTestEvent(std::move(pixel), std::move(code));
    };
    calls->sendTiktokPixelTestEvent = [](TiktokPixel pixel, QString code) {
        return sv.actions.sendTiktokPixelTestEvent(std::move(pixel), std::move(code));
    };
    return calls;
}

}  // namespace selvo::ui::integrations
