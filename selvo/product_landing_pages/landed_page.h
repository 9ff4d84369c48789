#pragma once

// A landing page create whose answer may have been lost carries no id the
// platform takes: what it made is told by the product's pages listed before
// it went and after.

#include "selvo/core/list_response.h"
#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_create.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace selvo {

// The body sent and the ids of its product's pages listed just before.
struct LandingPageWrite final {
    ProductLandingPageCreate body;
    std::set<std::string> before;
};

[[nodiscard]] std::set<std::string> landingPageIds(const std::vector<ProductLandingPage>& pages);

// The page `sent` made among `listed`: of its name, product and store, and not listed before it went.
[[nodiscard]] std::optional<ProductLandingPage> landedPage(const std::vector<ProductLandingPage>& listed,
                                                           const LandingPageWrite& sent);

// Whether two creates ask for one page: the same name, product and store, as `landedPage` tells it.
[[nodiscard]] bool samePageAsked(const ProductLandingPageCreate& a, const ProductLandingPageCreate& b);

using ProductPagesCall = std::function<QCoro::Task<ListResponse<ProductLandingPage>>(QString storeId, QString productId)>;

// The pages of the product and store `body` asks a page for.
inline QCoro::Task<ListResponse<ProductLandingPage>> pagesAskedFor(const ProductPagesCall& list,
                                                                  const ProductLandingPageCreate& body)
{
    return list(QString::fromStdString(body.storeId.value_or("")), QString::fromStdString(body.productId.value_or("")));
}

// The write of `body` as it goes, its product's pages listed first.
inline QCoro::Task<LandingPageWrite> landingPageWrite(ProductPagesCall list, ProductLandingPageCreate body)
{
    auto listing = pagesAskedFor(list, body);
    const ListResponse<ProductLandingPage> listed = co_await std::move(listing);
    co_return LandingPageWrite{.body = std::move(body), .before = landingPageIds(listed.data)};
}

// The look of a lost create for the kit's writeOnce, through `list`.
inline auto landedPageLook(ProductPagesCall list)
{
    return [list = std::move(list)](LandingPageWrite sent) -> QCoro::Task<std::optional<ProductLandingPage>> {
        auto listing = pagesAskedFor(list, sent.body);
        const ListResponse<ProductLandingPage> listed = co_await std::move(listing);
        co_return landedPage(listed.data, sent);
    };
}

}  // namespace selvo
