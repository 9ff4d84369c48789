#pragma once

// The server requests of the landing pages screen, handed in by its route;
// `sdkLandingPagesCalls` sends them through the SDK.

#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_create.h"
#include "selvo/product_landing_pages/product_landing_page_repository.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct LandingPagesCalls final {
    // The grid's list; outlives the screen.
    std::function<ProductLandingPageRepository&()> pages;
    std::function<QCoro::Task<ProductLandingPage>(ProductLandingPageCreate page)> createPage;
    std::function<QCoro::Task<>(QString pageId)> removePage;
};

using LandingPagesCallsRef = std::shared_ptr<const LandingPagesCalls>;

[[nodiscard]] LandingPagesCallsRef sdkLandingPagesCalls();

}  // namespace selvo::ui
