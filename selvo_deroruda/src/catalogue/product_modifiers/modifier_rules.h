#pragma once

// Pure rules of the modifiers panel, the offer and add-on forms and the
// per-product integrations panel.

#include "selvo/core/model/list.h"
#include "selvo/core/model/number.h"
#include "selvo/products/integrations_data.h"
#include "selvo/products/product_addon.h"
#include "selvo/products/product_offer.h"

#include <QString>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace selvo::ui::modifiers {

// --- lists (items have no identity: they compare by value) ---

// Moves the item at `from` to the drop index `to` (indices between items, 0..size).
template <typename T>
[[nodiscard]] List<T> reordered(const List<T>& list, int from, int to)
{
    std::vector<T> items = list.vector();
    if (from < 0 || from >= int(items.size()) || to < 0 || to > int(items.size()))
        return list;
    T moved = items[std::size_t(from)];
    items.erase(items.begin() + from);
    if (from < to)
        --to;
    items.insert(items.begin() + to, std::move(moved));
    return List<T>(std::move(items));
}

// Every item equal to `item` removed.
template <typename T>
[[nodiscard]] List<T> withoutEqual(const List<T>& list, const T& item)
{
    std::vector<T> items;
    for (const T& entry : list)
        if (!(entry == item))
            items.push_back(entry);
    return List<T>(std::move(items));
}

// The first item equal to `old` replaced; none when no item equals it.
template <typename T>
[[nodiscard]] std::optional<List<T>> withFirstReplaced(const List<T>& list, const T& old, T replacement)
{
    std::vector<T> items = list.vector();
    const auto it = std::find(items.begin(), items.end(), old);
    if (it == items.end())
        return std::nullopt;
    *it = std::move(replacement);
    return List<T>(std::move(items));
}

// "<price> <symbol>": 0 without a price, the number as stored.
[[nodiscard]] QString priceText(const std::optional<Number>& price, const QString& currencySymbol);
// Six capitals and digits, a letter first.
[[nodiscard]] QString newOfferCode();

// --- form fields ---

// Keeps the leading part of `text` that reads as digits with at most one point.
[[nodiscard]] QString priceInputFilter(const QString& text);
// A whole number within the signed 64-bit range (blanks around it allowed).
[[nodiscard]] std::optional<qint64> parseWholeNumber(const QString& text);
// The shown text of a number: 250, 99.5, 250.0.
[[nodiscard]] QString numberFieldText(const std::optional<Number>& value);

// The message of the first failing rule of each field; none when the field passes.
struct OfferFormInput final {
    QString code, title, description, price, minimum, maximum;
};
struct OfferFormMessages final {
    std::optional<QString> code, title, description, price, minimum, maximum;
    [[nodiscard]] bool ok() const { return !code && !title && !description && !price && !minimum && !maximum; }
};
struct AddonFormInput final {
    QString title, description, price, stock, minimum, maximum;
};
struct AddonFormMessages final {
    std::optional<QString> title, description, price, maximum;
    [[nodiscard]] bool ok() const { return !title && !description && !price && !maximum; }
};
// The messages the forms use, in the merchant's language.
struct FormTexts final {
    QString enterOfferCode;
    QString enterOfferTitle;
    QString mustNotExceed100;
    QString mustNotExceed200;
    QString enterOfferPrice;
    QString enterAddonPrice;
    QString enterAddonTitle;
    QString wholeNumber;
    QString priceAtLeastZero;
    QString atLeastOne;
    QString aboveMinimum;
};
[[nodiscard]] OfferFormMessages validateOffer(const OfferFormInput& input, const FormTexts& texts);
[[nodiscard]] AddonFormMessages validateAddon(const AddonFormInput& input, const FormTexts& texts);
[[nodiscard]] ProductOffer offerOf(const OfferFormInput& input, bool freeShipping);
[[nodiscard]] ProductAddon addonOf(const AddonFormInput& input, const std::optional<QString>& photoUrl);
// "products/<id>/addons", "products/draft/addons" without an id.
[[nodiscard]] QString addonImageFolder(const std::optional<QString>& productId);

// --- integrations ---

enum class IntegrationRow { metaPixel, tiktokPixel, googleSheets, paymentMethod };
inline constexpr IntegrationRow kIntegrationRows[] = {IntegrationRow::metaPixel, IntegrationRow::tiktokPixel,
                                                      IntegrationRow::googleSheets, IntegrationRow::paymentMethod};

[[nodiscard]] bool isConfigured(const std::optional<IntegrationsData>& record, IntegrationRow row);
// The record with one member removed; none stays none.
[[nodiscard]] std::optional<IntegrationsData> withoutMember(const std::optional<IntegrationsData>& record,
                                                            IntegrationRow row);

struct IntegrationTexts final {
    QString metaPixel, tiktokPixel, googleSheets, paymentMethod;
    QString noPixelEnabled, notSpecified, sheet, sheetName;
    QString disabled, enabledDefault;
    std::function<QString(const QString& methods)> enabledWith;
};
// The row's subtitle; none for a pixel row without a setting.
[[nodiscard]] std::optional<QString> rowSubtitle(const std::optional<IntegrationsData>& record, IntegrationRow row,
                                                 const IntegrationTexts& texts);
// "Meta Pixel · Google Sheets", or "No pixel enabled".
[[nodiscard]] QString integrationsSummary(const std::optional<IntegrationsData>& record, const IntegrationTexts& texts);

}  // namespace selvo::ui::modifiers
