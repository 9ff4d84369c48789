#pragma once

#include "selvo/product_landing_pages/product_landing_page.h"

namespace selvo::ui::landing_wizard {

// The route data of the landing page editor when the wizard opens it on a page
// it has just created: the editor starts from the page without fetching it.
struct ProductLandingPageEditorLaunch final { ProductLandingPage page; bool prefill = false; };

}  // namespace selvo::ui::landing_wizard
