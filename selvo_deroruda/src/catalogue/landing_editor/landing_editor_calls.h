#pragma once

// The server requests of the landing page editor screen, handed in by the
// route; `sdkLandingEditorCalls` sends them through the SDK.

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"

#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_update.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct LandingEditorCalls final {
    std::function<QCoro::Task<ProductLandingPage>(QString pageId)> findPage;
    std::function<QCoro::Task<ProductLandingPage>(ProductLandingPageUpdate update, QString pageId)> updatePage;
    // The template editor's, for the page's document.
    template_doc::TemplateEditorCallsRef templateEditor;
};

using LandingEditorCallsRef = std::shared_ptr<const LandingEditorCalls>;

[[nodiscard]] LandingEditorCallsRef sdkLandingEditorCalls();

}  // namespace selvo::ui
