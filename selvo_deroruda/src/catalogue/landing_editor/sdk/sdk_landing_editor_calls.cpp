// The landing page editor's requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_calls.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"

#include "selvo/product_landing_pages/product_landing_page_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui {

LandingEditorCallsRef sdkLandingEditorCalls()
{
    auto calls = std::make_shared<LandingEditorCalls>();
    calls->findPage = [](QString pageId) { return sv.productLandingPages.find(std::move(pageId)); };
    calls->updatePage = [](ProductLandingPageUpdate update, QString pageId) {
        return sv.productLandingPages.update(std::move(update), std::move(pageId));
    };
    calls->templateEditor = template_doc::sdkTemplateEditorCalls();
    return calls;
}

}  // namespace selvo::ui
