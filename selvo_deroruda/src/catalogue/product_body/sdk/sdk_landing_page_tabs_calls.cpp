// The landing-page tabs' requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/product_body/landing_page_tabs_calls.h"

#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui {

LandingPageTabsCallsRef sdkLandingPageTabsCalls()
{
    auto calls = std::make_shared<LandingPageTabsCalls>();
    calls->listPages = [](Json query) {
        return sv.productLandingPages.list(std::nullopt, std::nullopt, std::move(query));
    };
    calls->findPage = [](QString pageId) { return sv.productLandingPages.find(std::move(pageId)); };
    calls->removePage = [](QString pageId) { return sv.productLandingPages.remove(std::move(pageId)); };
    calls->updatePage = [](ProductLandingPageUpdate update, QString pageId) {
        return sv.productLandingPages.update(std::move(update), std::move(pageId));
    };
    calls->wizard = landing_wizard::sdkLandingWizardCalls();
    return calls;
}

}  // namespace selvo::ui
