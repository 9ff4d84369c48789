#pragma once

// The server requests of the product editor's landing-page tabs and of the
// wizard they open, handed in where the application installs the tabs;
// `sdkLandingPageTabsCalls` sends them through the SDK.

#include "selvo/core/json.h"
#include "selvo/core/list_response.h"
#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_update.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/landing_wizard_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct LandingPageTabsCalls final {
    // The pages matching `query` (the store and the product).
    std::function<QCoro::Task<ListResponse<ProductLandingPage>>(Json query)> listPages;
    std::function<QCoro::Task<ProductLandingPage>(QString pageId)> findPage;
    std::function<QCoro::Task<>(QString pageId)> removePage;
    std::function<QCoro::Task<ProductLandingPage>(ProductLandingPageUpdate update, QString pageId)> updatePage;
    // The "new page" tab's wizard.
    landing_wizard::LandingWizardCallsRef wizard;
};

using LandingPageTabsCallsRef = std::shared_ptr<const LandingPageTabsCalls>;

[[nodiscard]] LandingPageTabsCallsRef sdkLandingPageTabsCalls();

}  // namespace selvo::ui
