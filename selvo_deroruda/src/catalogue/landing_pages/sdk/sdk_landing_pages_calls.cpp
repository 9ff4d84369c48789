// The landing pages screen's requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/landing_pages/landing_pages_calls.h"

#include "selvo/selvo.h"

namespace selvo::ui {

LandingPagesCallsRef sdkLandingPagesCalls()
{
    auto calls = std::make_shared<LandingPagesCalls>();
    calls->pages = []() -> ProductLandingPageRepository& { return sv.productLandingPages; };
    calls->createPage = [](ProductLandingPageCreate page) { return sv.productLandingPages.create(std::move(page)); };
    calls->removePage = [](QString pageId) { return sv.productLandingPages.remove(std::move(pageId)); };
    return calls;
}

}  // namespace selvo::ui
