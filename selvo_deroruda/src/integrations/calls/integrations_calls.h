#pragma once

// The server requests of the integrations hub and its screens (webhooks,
// security, Google Sheets, payment methods, the pixel cards and forms), handed
// in by their route; `sdkIntegrationsCalls` sends them through the SDK.

#include "selvo/core/http_types.h"
#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/integrations/meta_pixel_integration.h"
#include "selvo/integrations/tiktok_pixel_integration.h"
#include "selvo/reference/country.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo {
struct AppConfig;
}

namespace selvo::ui::integrations {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct IntegrationsCalls final {
    // An API request as built by the caller (the webhook test).
    std::function<QCoro::Task<HttpResponse>(HttpRequest request)> send;
    // The API's address (the payment webhooks, the Meta sign-in).
    std::function<QString()> apiBaseUrl;
    // The configuration cached at start, maybe none.
    std::function<std::shared_ptr<const AppConfig>()> cachedConfig;
    std::function<QCoro::Task<ListResponse<Country>>()> listCountries;
    std::function<QCoro::Task<QString>(QString storeId)> googleSheetsAuthUrl;
    // `platform`: "tiktok", "facebook" or "both".
    std::function<QCoro::Task<Json>(QString platform, QString storeId)> generateCatalogCsv;
    std::function<QCoro::Task<Json>(MetaPixel pixel, QString code)> sendMetaPixelTestEvent;
    std::function<QCoro::Task<Json>(TiktokPixel pixel, QString code)> sendTiktokPixelTestEvent;
};

using IntegrationsCallsRef = std::shared_ptr<const IntegrationsCalls>;

[[nodiscard]] IntegrationsCallsRef sdkIntegrationsCalls();

}  // namespace selvo::ui::integrations
