#include "selvo_deroruda/src/catalogue/products/filters/product_ready_filters.h"

#include "selvo/core/model/date_time.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>

namespace selvo::ui {

namespace {

using nlohmann::ordered_json;

struct ReadyCondition {
    const char* field;
    const char* operation;
    ordered_json value;
};

SavedFilter readyFilter(const char* id, const char* name, std::vector<ReadyCondition> conditions,
                        const char* orderBy = nullptr)
{
    ordered_json filters = ordered_json::array();
    for (auto& c : conditions)
        filters.push_back({{"field", c.field}, {"operation", c.operation}, {"value", std::move(c.value)}});
    ordered_json query = {{"filtering", {{"condition", "and"}, {"filters", std::move(filters)}}}};
    if (orderBy)
        query["ordering"] = ordered_json::array({{{"field", orderBy}, {"dir", "desc"}}});
    return SavedFilter{id, name, Json(std::move(query))};
}

constexpr qint64 kDaySeconds = 24 * 3600;

}  // namespace

std::string localQueryDateText(const QDateTime& at)
{
    return DateTime::fromQDateTime(at.toLocalTime()).toLocal().toIso8601();
}

std::vector<SavedFilter> ProductReadyFilters::getAll(const QDateTime& now)
{
    const std::string days30 = localQueryDateText(now.addSecs(-30 * kDaySeconds));
    const std::string days7 = localQueryDateText(now.addSecs(-7 * kDaySeconds));
    return {
        readyFilter("ready_published", "المنتجات المنشورة", {{"status", "equals", "published"}}),
        readyFilter("ready_draft", "المسودات", {{"status", "equals", "draft"}}),
        readyFilter("ready_out_of_stock", "نفد المخزون", {{"stock", "lessOrEqual", 0}}),
        readyFilter("ready_low_stock", "مخزون منخفض", {{"stock", "greaterThan", 0}, {"stock", "lessOrEqual", 10}}),
        readyFilter("ready_in_stock", "متوفر في المخزون", {{"stock", "greaterThan", 0}}),
        readyFilter("ready_best_sellers", "الأكثر مبيعًا", {{"sold", "greaterThan", 0}}, "sold"),
        readyFilter("ready_recently_added", "مضاف مؤخرًا", {{"created_at", "greaterOrEqual", days30}}, "created_at"),
        readyFilter("ready_recently_updated", "محدث مؤخرًا", {{"updated_at", "greaterOrEqual", days7}}, "updated_at"),
        readyFilter("ready_with_media", "مع وسائط", {{"has_media", "equals", true}}),
        readyFilter("ready_with_variants", "مع خيارات", {{"variant", "equals", true}}),
        readyFilter("ready_physical", "منتجات مادية", {{"type", "equals", "physical"}}),
        readyFilter("ready_digital", "منتجات رقمية", {{"type", "equals", "digital"}}),
        readyFilter("ready_service", "خدمات", {{"type", "equals", "service"}}),
        readyFilter("ready_without_media", "بدون وسائط", {{"has_media", "equals", false}}),
    };
}

std::optional<QString> readyFilterName(const SavedFilter& filter, const i18n::Translations& texts)
{
    using Names = i18n::TranslationsProductsViewReadyFiltersAr;
    static const std::map<std::string, const QString& (Names::*)() const> names{
        {"ready_published", &Names::published},         {"ready_draft", &Names::drafts},
        {"ready_out_of_stock", &Names::outOfStock},     {"ready_low_stock", &Names::lowStock},
        {"ready_in_stock", &Names::inStock},            {"ready_best_sellers", &Names::bestSellers},
        {"ready_recently_added", &Names::recentlyAdded}, {"ready_recently_updated", &Names::recentlyUpdated},
        {"ready_with_media", &Names::withMedia},        {"ready_with_variants", &Names::withVariants},
        {"ready_physical", &Names::physical},           {"ready_digital", &Names::digital},
        {"ready_service", &Names::services},            {"ready_without_media", &Names::withoutMedia},
    };
    const auto name = names.find(filter.id);
    const std::optional<SavedFilter> ready = ProductReadyFilters::find(filter.id, QDateTime::currentDateTime());
    if (name == names.end() || !ready || ready->name != filter.name)
        return std::nullopt;
    return (texts.productsView().readyFilters().*name->second)();
}

std::optional<SavedFilter> ProductReadyFilters::find(const std::string& id, const QDateTime& now)
{
    for (SavedFilter& filter : getAll(now))
        if (filter.id == id)
            return std::move(filter);
    return std::nullopt;
}

std::optional<LoadedProductFilters> mergeStoredProductFilters(const std::optional<std::string>& stored,
                                                              const QDateTime& now)
{
    LoadedProductFilters loaded;
    if (stored) {
        try {
            loaded.filters = savedFiltersFromText(*stored);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }
    std::set<std::string> present;
    for (const SavedFilter& filter : loaded.filters)
        present.insert(filter.id);
    std::vector<SavedFilter> missing;
    for (SavedFilter& ready : ProductReadyFilters::getAll(now))
        if (!present.count(ready.id))
            missing.push_back(std::move(ready));
    if (!missing.empty()) {
        missing.insert(missing.end(), loaded.filters.begin(), loaded.filters.end());
        loaded.filters = std::move(missing);
        loaded.write = true;
    }
    return loaded;
}

SavedFilter filterInForce(const SavedFilter& filter, const QDateTime& now)
{
    if (filter.id != "ready_recently_added" && filter.id != "ready_recently_updated")
        return filter;
    std::optional<SavedFilter> fresh = ProductReadyFilters::find(filter.id, now);
    if (!fresh)
        return filter;
    fresh->name = filter.name;
    return *fresh;
}

}  // namespace selvo::ui
