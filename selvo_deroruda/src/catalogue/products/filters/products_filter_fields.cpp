#include "selvo_deroruda/src/catalogue/products/filters/products_filter_fields.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"

#include <nlohmann/json.hpp>

#include <QTimeZone>

namespace selvo::ui {

namespace {

QString productsWire(std::string_view wire)
{
    return QString::fromLatin1(wire.data(), qsizetype(wire.size()));
}

// The first top-level condition of the active saved filter, or null.
const nlohmann::ordered_json* firstSavedCondition(const ProductListFilters& filters)
{
    if (!filters.savedFilter)
        return nullptr;
    const auto& query = filters.savedFilter->queryJson.value();
    if (!query.is_object())
        return nullptr;
    const auto filtering = query.find("filtering");
    if (filtering == query.end() || !filtering->is_object())
        return nullptr;
    const auto list = filtering->find("filters");
    if (list == filtering->end() || !list->is_array() || list->empty() || !list->front().is_object())
        return nullptr;
    return &list->front();
}

}  // namespace

ProductStatusLook productStatusLook(ProductStatus status, const QObject* context)
{
    const auto& s = ordersTexts(context).productsView().filterOptions().status();
    switch (status) {
    case ProductStatus::draft: return {s.draft(), icons::rounded("edit"), QColor(0xFB, 0x8C, 0x00)};
    case ProductStatus::published: return {s.published(), icons::rounded("check_circle"), QColor(0x43, 0xA0, 0x47)};
    case ProductStatus::archived: return {s.archived(), icons::rounded("archive"), QColor(0x79, 0x55, 0x48)};
    case ProductStatus::unlisted: return {s.unlisted(), icons::rounded("visibility_off"), QColor(0x75, 0x75, 0x75)};
    }
    return {};
}

QColor productBulkStatusColor(ProductStatus status)
{
    switch (status) {
    case ProductStatus::draft: return QColor(0xFB, 0x8C, 0x00);
    case ProductStatus::published: return QColor(0x43, 0xA0, 0x47);
    case ProductStatus::archived: return QColor(0x75, 0x75, 0x75);
    case ProductStatus::unlisted: return QColor(0x1E, 0x88, 0xE5);
    }
    return {};
}

ProductTypeLook productTypeLook(ProductType type, const QObject* context)
{
    const auto& t = ordersTexts(context).productsView().filterOptions().type();
    switch (type) {
    case ProductType::physical: return {t.physical(), icons::rounded("inventory_2"), QColor(0x1E, 0x88, 0xE5)};
    case ProductType::digital: return {t.digital(), icons::rounded("code"), QColor(0x8E, 0x24, 0xAA)};
    case ProductType::service: return {t.service(), icons::rounded("work"), QColor(0xFB, 0x8C, 0x00)};
    }
    return {};
}

const QStringList& productsFilterKeys()
{
    static const QStringList keys{QStringLiteral("date"), QStringLiteral("category"), QStringLiteral("status"),
                                  QStringLiteral("type")};
    return keys;
}

FilterConfigProvider productsFilterConfigProvider(const i18n::Translations& texts)
{
    const auto& names = texts.productsView().filters();
    return FilterConfigProvider{{
        {QStringLiteral("date"), {names.date(), QStringLiteral("calendar_month")}},
        {QStringLiteral("category"), {names.category(), QStringLiteral("folder")}},
        {QStringLiteral("status"), {names.publishStatus(), QStringLiteral("flag")}},
        {QStringLiteral("type"), {names.productType(), QStringLiteral("category")}},
    }};
}

Glyph productsFilterKeyIcon(const QString& key)
{
    static const QMap<QString, const char*> glyphs{{QStringLiteral("date"), "calendar_month"},
                                                   {QStringLiteral("category"), "folder"},
                                                   {QStringLiteral("status"), "flag"},
                                                   {QStringLiteral("type"), "category"}};
    return icons::rounded(glyphs.value(key, "filter_list"));
}

bool productFilterChecker(const QString& key, const ProductListFilters& filters)
{
    if (key == QLatin1String("date"))
        return filters.createdAfter || filters.createdBefore;
    if (key == QLatin1String("category"))
        return filters.categoryId.has_value();
    if (key == QLatin1String("status"))
        return !filters.statuses.empty();
    if (key == QLatin1String("type"))
        return productTypeFilterActive(filters);
    return false;
}

ProductListFilters toggledProductStatus(const ProductListFilters& filters, ProductStatus status)
{
    const auto& chosen = filters.statuses;
    if (chosen.size() == 1 && chosen.front() == status)
        return filters.clearStatuses();
    return filters.copyWith({.statuses = std::vector{status}});
}

bool productTypeFilterActive(const ProductListFilters& filters)
{
    const auto* first = firstSavedCondition(filters);
    return first && first->value("field", nlohmann::ordered_json()) == "type";
}

std::optional<ProductType> selectedProductType(const ProductListFilters& filters)
{
    if (!productTypeFilterActive(filters))
        return std::nullopt;
    const auto* first = firstSavedCondition(filters);
    const auto value = first->find("value");
    if (value == first->end() || !value->is_string())
        return std::nullopt;
    return enumFromWire<ProductType>(value->get<std::string>());
}

SavedFilter productTypeSavedFilter(ProductType type, const QString& label)
{
    const std::string wire(wireString(type));
    nlohmann::ordered_json query = {
        {"filtering",
         {{"condition", "and"},
          {"filters", nlohmann::ordered_json::array({{{"field", "type"}, {"operation", "equals"}, {"value", wire}}})}}}};
    return SavedFilter{"temp_type_" + wire, label.toStdString(), Json(std::move(query))};
}

std::vector<FilterFieldConfig> productFilterFields()
{
    // A text of one section of the list's texts, read in the language shown at each use.
    const auto in = [](auto sectionOf) {
        return [sectionOf](const auto text) { return sectionText(sectionOf, text); };
    };
    const auto f = in([](const i18n::Translations& t) -> const auto& { return t.productsView().filters(); });
    const auto s = in([](const i18n::Translations& t) -> const auto& { return t.productsView().filterOptions().status(); });
    const auto t = in([](const i18n::Translations& texts) -> const auto& { return texts.productsView().filterOptions().type(); });
    using F = i18n::TranslationsProductsViewFiltersAr;
    using S = i18n::TranslationsProductsViewFilterOptionsStatusAr;
    using Ty = i18n::TranslationsProductsViewFilterOptionsTypeAr;
    const std::vector<FilterFieldOption> statuses{{QStringLiteral("published"), s(&S::published)},
                                                  {QStringLiteral("draft"), s(&S::draft)},
                                                  {QStringLiteral("unlisted"), s(&S::unlisted)},
                                                  {QStringLiteral("archived"), s(&S::archived)}};
    const std::vector<FilterFieldOption> types{{productsWire(wireString(ProductType::physical)), t(&Ty::physical)},
                                               {productsWire(wireString(ProductType::digital)), t(&Ty::digital)},
                                               {productsWire(wireString(ProductType::service)), t(&Ty::service)}};
    using T = FilterFieldType;
    const auto field = [](const char* key, Wording label, const char* icon, T type,
                          std::optional<std::vector<FilterFieldOption>> options = std::nullopt) {
        return FilterFieldConfig{QString::fromLatin1(key), std::move(label), icons::rounded(icon), type, std::move(options)};
    };
    return {
        field("status", f(&F::productStatus), "flag", T::select, statuses),
        field("type", f(&F::productType), "category", T::select, types),
        field("category_id", f(&F::category), "category", T::text),
        field("price", f(&F::price), "payments", T::number),
        field("stock", f(&F::stock), "inventory", T::number),
        field("sold", f(&F::sold), "shopping_cart", T::number),
        field("sku", f(&F::sku), "qr_code", T::text),
        field("barcode", f(&F::barcode), "barcode_reader", T::text),
        field("name", f(&F::productName), "title", T::text),
        field("description", f(&F::description), "description", T::text),
        field("slug", f(&F::link), "link", T::text),
        field("in_stock", f(&F::inStock), "check_circle", T::boolean),
        field("has_media", f(&F::hasMedia), "image", T::boolean),
        field("has_photo", f(&F::hasImage), "photo", T::boolean),
        field("variant", f(&F::hasOptions), "tune", T::boolean),
        field("created_at", f(&F::createdAt), "calendar_today", T::dateTime),
        field("updated_at", f(&F::updatedAt), "update", T::dateTime),
    };
}

QString productsDateFilterLabel(const ProductListFilters& filters, const QDateTime& now, const QObject* context)
{
    const auto& labels = ordersTexts(context).productsView().dateLabels();
    const auto local = [](const DateTime& at) { return at.toQDateTime().toLocalTime(); };
    const QString day = QStringLiteral("MM/dd");
    if (filters.createdAfter && filters.createdBefore)
        return local(*filters.createdAfter).toString(day) + QStringLiteral(" - ") + local(*filters.createdBefore).toString(day);
    if (!filters.createdAfter)
        return labels.date();
    const QDateTime after = local(*filters.createdAfter);
    const QDateTime today(now.date(), QTime(0, 0), now.timeZone());
    const auto between = [&](qint64 longer, qint64 shorter) {
        // after > now - longer and after < now - shorter, strictly
        return after > now.addSecs(-longer) && after < now.addSecs(-shorter);
    };
    if (after == today)
        return labels.fromToday();
    if (after == today.addSecs(-24 * 3600))
        return labels.fromYesterday();
    if (between(9000, 5400))
        return labels.last2Hours();
    if (between(90000, 86400))
        return labels.last24Hours();
    if (between(608400, 604800))
        return labels.last7Days();
    return after.toString(day);
}

}  // namespace selvo::ui
