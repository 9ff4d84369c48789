#include "selvo/product_landing_pages/landed_page.h"

#include <algorithm>

namespace selvo {

std::set<std::string> landingPageIds(const std::vector<ProductLandingPage>& pages)
{
    std::set<std::string> ids;
    for (const ProductLandingPage& page : pages)
        ids.insert(page.id);
    return ids;
}

std::optional<ProductLandingPage> landedPage(const std::vector<ProductLandingPage>& listed, const LandingPageWrite& sent)
{
    const auto made = std::find_if(listed.begin(), listed.end(), [&](const ProductLandingPage& page) {
        return !sent.before.contains(page.id) && page.name == sent.body.name.value_or("")
               && page.productId == sent.body.productId.value_or("") && page.storeId == sent.body.storeId.value_or("");
    });
    if (made == listed.end())
        return std::nullopt;
    return *made;
}

bool samePageAsked(const ProductLandingPageCreate& a, const ProductLandingPageCreate& b)
{
    return a.name.value_or("") == b.name.value_or("") && a.productId.value_or("") == b.productId.value_or("")
           && a.storeId.value_or("") == b.storeId.value_or("");
}

}  // namespace selvo
