#pragma once

#include "selvo/core/json.h"
#include "selvo/core/model/date_time.h"
#include "selvo/products/product_enums.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include <optional>
#include <string>
#include <vector>

namespace selvo {
struct Product;
}

namespace selvo::ui {

// The filters of a store's products list: what the list request carries and
// the test that narrows loaded rows on the device. An immutable value.
struct ProductListFilters final {
    std::vector<ProductStatus> statuses;         // empty: every status
    std::vector<ProductStatus> excludeStatuses;  // sent as "!<status>"; every copy empties it
    std::optional<std::string> categoryId;       // absent or empty: every category
    std::optional<DateTime> createdAfter;
    std::optional<DateTime> createdBefore;
    std::optional<SavedFilter> savedFilter;      // while set, it replaces the other server-side filters

    bool operator==(const ProductListFilters&) const = default;

    // The list request's parameters, in a fixed key order: status, categoryId,
    // createdAfter, createdBefore (UTC) or braxo; then q (sent as typed).
    [[nodiscard]] Json toQueryParams(const std::optional<std::string>& search = std::nullopt) const;
    // The status test, then the search over name, slug, id, SKU and
    // description ignoring case.
    [[nodiscard]] bool matches(const Product& product, const std::optional<std::string>& search) const;
    [[nodiscard]] std::vector<Product> applyTo(const std::vector<Product>& products,
                                               const std::optional<std::string>& search) const;

    // A copy with the given fields; only the reset flags clear a field.
    struct Changes {
        std::optional<std::vector<ProductStatus>> statuses;
        std::optional<std::string> categoryId;
        std::optional<DateTime> createdAfter;
        std::optional<DateTime> createdBefore;
        std::optional<SavedFilter> savedFilter;
        bool resetCategoryId = false;
        bool resetCreatedAfter = false;
        bool resetCreatedBefore = false;
        bool resetSavedFilter = false;
    };
    [[nodiscard]] ProductListFilters copyWith(const Changes& changes) const;
    [[nodiscard]] ProductListFilters clearStatuses() const;
    [[nodiscard]] ProductListFilters clearCategories() const;
    [[nodiscard]] ProductListFilters clearDates() const;
};

// The includes every products list request carries: {"with": ["lor"]}.
struct SelvoWithIncludes final {
    [[nodiscard]] static Json withKeys();
};

// Lower-cases ASCII and the Latin-1/Unicode letters Qt knows (search is case-blind).
[[nodiscard]] std::string lowerForSearch(const std::string& text);

}  // namespace selvo::ui
