#pragma once

#include "selvo/core/list_response.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/shipping_prices/shipping_price.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace selvo::ui {

using ShippingPricePages = std::vector<ListResponse<ShippingPrice>>;

struct ShippingPricesListInitialState final {
    bool operator==(const ShippingPricesListInitialState&) const = default;
};
// Keeps the pages of the state a load began from, so a refresh keeps the list shown.
struct ShippingPricesListLoadingState final {
    std::optional<ShippingPricePages> pages;
    bool operator==(const ShippingPricesListLoadingState&) const = default;
};
struct ShippingPricesListLoadedState final {
    ShippingPricePages pages;
    bool operator==(const ShippingPricesListLoadedState&) const = default;
};
// Errors compare by the text the log keeps of them.
struct ShippingPricesListErrorState final {
    std::optional<ShippingPricePages> pages;
    std::string error;  // for the log
    Wording shown;      // what the merchant reads of it (failureWording)
    bool operator==(const ShippingPricesListErrorState& other) const
    {
        return pages == other.pages && error == other.error;
    }
};

using ShippingPricesListState = std::variant<ShippingPricesListInitialState, ShippingPricesListLoadingState,
                                             ShippingPricesListLoadedState, ShippingPricesListErrorState>;

// The pages of a loading, loaded or error state; none for the initial one.
[[nodiscard]] const ShippingPricePages* pagesOf(const ShippingPricesListState& state);
// Every price of every page, in order; empty without pages.
[[nodiscard]] std::vector<ShippingPrice> allPrices(const ShippingPricesListState& state);
// "ShippingPricesListState.loaded(pages: [...])" and the like.
[[nodiscard]] std::string toString(const ShippingPricesListState& state);

// The stream patches, each over the current pages; none means "nothing to emit"
// (no pages held), except for a create, which then asks for a load.
struct CreatePatch final {
    std::optional<ShippingPricePages> pages;  // none: load instead, or ignore
    bool load = false;
};
// A price created for `storeId` goes first on the first page, whose total grows
// by one; prices of other stores are ignored; without pages a load is asked for.
[[nodiscard]] CreatePatch patchCreated(const ShippingPricesListState& state, const std::string& storeId,
                                       const ShippingPrice& created);
// Every held price with the found price's id becomes the found price, unless
// it holds a later write of it (a late answer).
[[nodiscard]] std::optional<ShippingPricePages> patchFound(const ShippingPricesListState& state,
                                                           const ShippingPrice& found);
// The id leaves every page, whose totals drop by one (never below zero).
[[nodiscard]] std::optional<ShippingPricePages> patchDeleted(const ShippingPricesListState& state, const QString& id);

}  // namespace selvo::ui
