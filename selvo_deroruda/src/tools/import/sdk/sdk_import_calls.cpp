// The import tools' requests through the SDK: the one place of the folder
// that reaches the SDK root.
#include "selvo_deroruda/src/tools/import/import_calls.h"

#include "selvo/actions/actions.h"
#include "selvo/products/product_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui::import {

ImportCallsRef sdkImportCalls()
{
    auto calls = std::make_shared<ImportCalls>();
    calls->fetchYoucanProducts = [](QString host) { return sv.actions.fetchYoucanProductsByHost(std::move(host)); };
    calls->fetchWoocommerceProducts = [](QString host) {
        return sv.actions.fetchWoocommerceProductsByHost(std::move(host));
    };
    calls->fetchStoreinoProducts = [](QString url) { return sv.actions.fetchStoreinoProductsByUrl(std::move(url)); };
    calls->fetchFoorwebProducts = [](QString subdomain) {
        return sv.actions.fetchFoorwebProductsBySubdomain(std::move(subdomain));
    };
    calls->fetchLightfunnelsProduct = [](QString productUrl) {
        return sv.actions.fetchLightfunnelsProductByUrl(std::move(productUrl));
    };
    calls->createProduct = [](ProductCreate payload) { return sv.products.create(std::move(payload)); };
    return calls;
}

}  // namespace selvo::ui::import
