#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_list_state.h"

#include "selvo/core/model/stamp.h"
#include "selvo_deroruda/src/settings/shipping/list_pages.h"

#include <algorithm>

namespace selvo::ui {

namespace {

std::string pagesText(const std::optional<ShippingPricePages>& pages)
{
    return pages ? selvo::ui::pagesText(*pages) : std::string("null");
}

}  // namespace

const ShippingPricePages* pagesOf(const ShippingPricesListState& state)
{
    if (const auto* loading = std::get_if<ShippingPricesListLoadingState>(&state))
        return loading->pages ? &*loading->pages : nullptr;
    if (const auto* loaded = std::get_if<ShippingPricesListLoadedState>(&state))
        return &loaded->pages;
    if (const auto* error = std::get_if<ShippingPricesListErrorState>(&state))
        return error->pages ? &*error->pages : nullptr;
    return nullptr;
}

std::vector<ShippingPrice> allPrices(const ShippingPricesListState& state)
{
    const ShippingPricePages* pages = pagesOf(state);
    return pages ? concatPages(*pages) : std::vector<ShippingPrice>{};
}

std::string toString(const ShippingPricesListState& state)
{
    const std::string prefix = "ShippingPricesListState.";
    if (std::holds_alternative<ShippingPricesListInitialState>(state))
        return prefix + "initial(pages: null)";
    if (const auto* loading = std::get_if<ShippingPricesListLoadingState>(&state))
        return prefix + "loading(pages: " + pagesText(loading->pages) + ")";
    if (const auto* loaded = std::get_if<ShippingPricesListLoadedState>(&state))
        return prefix + "loaded(pages: " + pagesText(loaded->pages) + ")";
    const auto& error = std::get<ShippingPricesListErrorState>(state);
    return prefix + "error(pages: " + pagesText(error.pages) + ", error: " + error.error + ")";
}

CreatePatch patchCreated(const ShippingPricesListState& state, const std::string& storeId, const ShippingPrice& created)
{
    if (created.storeId != storeId)
        return {};
    const ShippingPricePages* held = pagesOf(state);
    if (!held || held->empty())
        return {std::nullopt, true};
    ShippingPricePages pages = *held;
    auto& first = pages.front();
    first.data.insert(first.data.begin(), created);
    first.total = first.total.value_or(0) + 1;
    return {std::move(pages), false};
}

std::optional<ShippingPricePages> patchFound(const ShippingPricesListState& state, const ShippingPrice& found)
{
    const ShippingPricePages* held = pagesOf(state);
    if (!held)
        return std::nullopt;
    ShippingPricePages pages = *held;
    for (auto& page : pages)
        for (auto& price : page.data)
            if (price.id == found.id)
                price = model::newerOf(price, found);
    return pages;
}

std::optional<ShippingPricePages> patchDeleted(const ShippingPricesListState& state, const QString& id)
{
    const ShippingPricePages* held = pagesOf(state);
    if (!held)
        return std::nullopt;
    ShippingPricePages pages = *held;
    const std::string key = id.toStdString();
    for (auto& page : pages) {
        std::erase_if(page.data, [&](const ShippingPrice& price) { return price.id == key; });
        page.total = std::max<std::int64_t>(page.total.value_or(0) - 1, 0);
    }
    return pages;
}

}  // namespace selvo::ui
