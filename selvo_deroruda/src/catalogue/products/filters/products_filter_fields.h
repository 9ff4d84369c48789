#pragma once

#include "selvo/products/product_enums.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/catalogue/products/product_list_filters.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"

#include <QColor>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QObject;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

struct FilterConfigProvider;

// How a status shows in the tabs and the status submenu.
struct ProductStatusLook final {
    QString label;
    Glyph icon;
    QColor color;
};
[[nodiscard]] ProductStatusLook productStatusLook(ProductStatus status, const QObject* context);
// The bulk status menu tints archived grey and unlisted blue.
[[nodiscard]] QColor productBulkStatusColor(ProductStatus status);

struct ProductTypeLook final {
    QString label;
    Glyph icon;
    QColor color;
};
[[nodiscard]] ProductTypeLook productTypeLook(ProductType type, const QObject* context);

// The filter bar's keys, in menu order, and their names in `texts`.
[[nodiscard]] const QStringList& productsFilterKeys();
[[nodiscard]] FilterConfigProvider productsFilterConfigProvider(const i18n::Translations& texts);
[[nodiscard]] Glyph productsFilterKeyIcon(const QString& key);

// Whether a key of the bar is set in `filters`.
[[nodiscard]] bool productFilterChecker(const QString& key, const ProductListFilters& filters);

// A status tab or entry: the one chosen status again clears, any other replaces it.
[[nodiscard]] ProductListFilters toggledProductStatus(const ProductListFilters& filters, ProductStatus status);

// The saved filter's first top-level condition is on "type".
[[nodiscard]] bool productTypeFilterActive(const ProductListFilters& filters);
// The type that filter selects, when its value is one of the three wire names.
[[nodiscard]] std::optional<ProductType> selectedProductType(const ProductListFilters& filters);
// The temporary filter "temp_type_<wire>" that a type choice puts in force.
[[nodiscard]] SavedFilter productTypeSavedFilter(ProductType type, const QString& label);

// The seventeen fields a saved product filter is built from, named in the
// language shown at each use.
[[nodiscard]] std::vector<FilterFieldConfig> productFilterFields();

// The date chip's text at `now` (local time).
[[nodiscard]] QString productsDateFilterLabel(const ProductListFilters& filters, const QDateTime& now,
                                              const QObject* context);

}  // namespace selvo::ui
