#pragma once

#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_create.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <vector>

namespace selvo::ui {

// The copy a duplicate creates: the name + " (Copy)", the same description,
// template, schema (null when none), document, product and store.
[[nodiscard]] ProductLandingPageCreate duplicateOf(const ProductLandingPage& page);

// The published page: `publicAddress` + "/plp/" + the id percent-encoded;
// none unless the address is https.
[[nodiscard]] std::optional<QUrl> landingPagePreviewUrl(const QString& publicAddress, const QString& pageId);

}  // namespace selvo::ui
