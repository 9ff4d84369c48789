#pragma once

// The product's own page template: a copy of the storefront template's
// product page kept in the product's metadata (`templateData`, switched by
// `productTemplateEnabled`). The storefront's baseline comes from the
// template service; the rest are pure rules over the documents.

#include "selvo/core/json.h"

#include <optional>
#include <string>
#include <vector>

namespace selvo::template_doc {
struct TemplateFetchResult;
}

namespace selvo::product_template {

using template_doc::TemplateFetchResult;

// {"props": {}, "sections": {}, "layout": {}}
[[nodiscard]] Json emptyPage();

[[nodiscard]] std::vector<std::string> schemaPageIds(const Json& schema);
// The first page id containing "product" (any case), else the first; none without pages.
[[nodiscard]] std::optional<std::string> pickProductPageId(const std::vector<std::string>& pageIds);

// {"pages": {<pageId>: source page or fallback}, "props": baseProps overlaid with the source's}.
// Throws std::runtime_error when the source's pages, props or page are not objects.
[[nodiscard]] Json filterPageOnly(const Json& source, const std::string& pageId, const Json& fallbackPage,
                                  const Json& baseProps);

struct PreparedTemplate final {
    std::string pageId;
    Json document;    // {"pages": {...}, "props": {...}}
    Json schemaJson;  // the raw schema cut to the product page, with its propsSchema
    [[nodiscard]] std::string breakpoint() const;  // first layout key of the page, else "sm"
};

// Reset: the storefront's default page (or the empty page) and default props.
// Opening: the product's saved page and props over the same defaults.
// Both throw "Product page not found in template schema" when it is missing.
[[nodiscard]] PreparedTemplate prepareReset(const TemplateFetchResult& fetched, const std::optional<std::string>& heldPageId);
[[nodiscard]] PreparedTemplate prepareOpening(const TemplateFetchResult& fetched, const Json& savedTemplateData);

}  // namespace selvo::product_template
