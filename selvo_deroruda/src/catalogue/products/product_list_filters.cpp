#include "selvo_deroruda/src/catalogue/products/product_list_filters.h"

#include "selvo/products/product.h"

#include <nlohmann/json.hpp>

#include <QString>

#include <algorithm>

namespace selvo::ui {

namespace {

bool isAsciiText(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Whether `haystack` holds `needle` (already lowered) ignoring case; ASCII
// texts are compared without building a QString.
bool containsLowered(const std::string& haystack, const std::string& needle, bool needleAscii)
{
    if (needle.empty())
        return true;
    if (needleAscii && isAsciiText(haystack)) {
        const auto it = std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end(),
                                    [](char a, char b) { return char(std::tolower(static_cast<unsigned char>(a))) == b; });
        return it != haystack.end();
    }
    return lowerForSearch(haystack).find(needle) != std::string::npos;
}

}  // namespace

std::string lowerForSearch(const std::string& text)
{
    if (isAsciiText(text)) {
        std::string out = text;
        std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return out;
    }
    return QString::fromStdString(text).toLower().toStdString();
}

Json ProductListFilters::toQueryParams(const std::optional<std::string>& search) const
{
    OrderedJson out = OrderedJson::object();
    if (!savedFilter) {
        std::vector<std::string> status;
        for (ProductStatus s : statuses)
            status.emplace_back(wireString(s));
        for (ProductStatus s : excludeStatuses)
            status.push_back("!" + std::string(wireString(s)));
        if (status.size() == 1)
            out["status"] = status.front();
        else if (status.size() > 1)
            out["status"] = status;
        if (categoryId && !categoryId->empty())
            out["categoryId"] = *categoryId;
        if (createdAfter)
            out["createdAfter"] = createdAfter->toUtc().toIso8601();
        if (createdBefore)
            out["createdBefore"] = createdBefore->toUtc().toIso8601();
    } else {
        out["braxo"] = savedFilter->queryJson.dump();
    }
    if (search && !search->empty())
        out["q"] = *search;
    return Json(std::move(out));
}

bool ProductListFilters::matches(const Product& product, const std::optional<std::string>& search) const
{
    if (!statuses.empty() && std::find(statuses.begin(), statuses.end(), product.status) == statuses.end())
        return false;
    if (!search || search->empty())
        return true;
    const std::string needle = lowerForSearch(*search);
    const bool ascii = isAsciiText(needle);
    const auto has = [&](const std::string& field) { return containsLowered(field, needle, ascii); };
    return has(product.name) || has(product.slug) || has(product.id) || (product.sku && has(*product.sku))
        || (product.description && has(*product.description));
}

std::vector<Product> ProductListFilters::applyTo(const std::vector<Product>& products,
                                                 const std::optional<std::string>& search) const
{
    std::vector<Product> out;
    out.reserve(products.size());
    for (const Product& product : products)
        if (matches(product, search))
            out.push_back(product);
    return out;
}

ProductListFilters ProductListFilters::copyWith(const Changes& c) const
{
    const auto pick = [](bool reset, const auto& given, const auto& current) {
        using T = std::decay_t<decltype(current)>;
        return reset ? T{} : (given ? given : current);
    };
    ProductListFilters next;
    next.statuses = c.statuses ? *c.statuses : statuses;
    next.categoryId = pick(c.resetCategoryId, c.categoryId, categoryId);
    next.createdAfter = pick(c.resetCreatedAfter, c.createdAfter, createdAfter);
    next.createdBefore = pick(c.resetCreatedBefore, c.createdBefore, createdBefore);
    next.savedFilter = pick(c.resetSavedFilter, c.savedFilter, savedFilter);
    return next;
}

ProductListFilters ProductListFilters::clearStatuses() const
{
    return copyWith({.statuses = std::vector<ProductStatus>{}});
}

ProductListFilters ProductListFilters::clearCategories() const
{
    return copyWith({.resetCategoryId = true});
}

ProductListFilters ProductListFilters::clearDates() const
{
    return copyWith({.resetCreatedAfter = true, .resetCreatedBefore = true});
}

Json SelvoWithIncludes::withKeys()
{
    return Json(OrderedJson{{"with", OrderedJson::array({"lor"})}});
}

}  // namespace selvo::ui
