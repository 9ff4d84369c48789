#pragma once

#include "selvo/product_landing_pages/product_landing_page.h"

#include <QString>

namespace selvo::ui {

// The route data of /stores/<id>/productLandingPages/<pageId>: the page to
// open without fetching it, and whether its document AI starts prefilled.
struct ProductLandingPageEditorLaunch final {
    ProductLandingPage page;
    bool prefill = false;
};

class Navigation;

// Pushes the editor route of `page` in `storeId` with its launch data; does
// nothing without a navigation.
void pushLandingPageEditor(Navigation* navigation, const QString& storeId, const ProductLandingPage& page,
                           bool prefill);

}  // namespace selvo::ui
