#pragma once

// The product editor's landing-page tabs: one tab per landing page of the
// product (loaded in edit mode, and again whenever one of the store's landing
// pages changes, so the open page is the one saved), each with a menu (rename, preview,
// delete) and, when selected, the page's template document in the template
// editor, saved straight to the server. The storefront schema is fetched once
// per page for the editor's life. Its requests and the new-page wizard's go
// through `calls`.

#include "selvo_deroruda/src/catalogue/product_body/landing_page_tabs_calls.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"

#include <QString>

namespace selvo::ui {

void installLandingPageTabs(ProductEditorExtensions& extensions, QString templateHost, LandingPageTabsCallsRef calls);

}  // namespace selvo::ui
