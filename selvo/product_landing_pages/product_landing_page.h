#pragma once

#include "selvo/core/model/model.h"
#include "selvo/product_landing_pages/product_landing_page_template.h"
#include "selvo/products/held_records.h"
#include "selvo/products/product.h"

namespace selvo {

// A one-product sales page of a store, built from a template document. The
// embedded template, product, store and orders report are read tolerantly: an
// object is read (a malformed one fails the page), anything else gives null.
struct ProductLandingPage final {
    static constexpr std::string_view typeName = "ProductLandingPage";

    std::string id;
    DateTime createdAt;
    DateTime updatedAt;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> templateId;  // the template the page came from
    std::optional<JsonMap> schema;  // stays null when absent
    JsonMap defaults;  // the page's template document
    std::string productId;
    std::string storeId;
    std::optional<ProductLandingPageTemplate> pageTemplate;  // under the key "template"
    std::optional<Product> product;
    // The embedded store as its JSON object ("templateId" filled from "template_id"),
    // or null.
    Json store;
    Json lor;  // the lite orders report's object, or null

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &ProductLandingPage::id, model::required);
        v("createdAt", &ProductLandingPage::createdAt, model::required);
        v("updatedAt", &ProductLandingPage::updatedAt, model::required);
        v("name", &ProductLandingPage::name, model::required);
        v("description", &ProductLandingPage::description);
        v("templateId", &ProductLandingPage::templateId);
        v("schema", &ProductLandingPage::schema);
        v("defaults", &ProductLandingPage::defaults, model::required);
        v("productId", &ProductLandingPage::productId, model::required);
        v("storeId", &ProductLandingPage::storeId, model::required);
        v("template", &ProductLandingPage::pageTemplate,
            model::readWith<&ProductLandingPageTemplate::embeddedFromJson>);
        v("product", &ProductLandingPage::product, model::readWith<&ProductLandingPage::productFromJson>);
        v("store", &ProductLandingPage::store, model::readWith<&ProductLandingPage::storeFromJson>,
            model::idOnly("Store"));
        v("lor", &ProductLandingPage::lor, model::readWith<&heldLiteOrdersReport>);
    }

    [[nodiscard]] static ProductLandingPage fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const ProductLandingPage&) const = default;
    template <class F>
    [[nodiscard]] ProductLandingPage copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }

    // An object is read as a product; any other value gives none.
    [[nodiscard]] static std::optional<Product> productFromJson(simdjson::dom::element value);
    // An object is kept with "templateId" filled from "template_id" when that is
    // absent or null; any other value gives null.
    [[nodiscard]] static Json storeFromJson(simdjson::dom::element value);
};

}  // namespace selvo
