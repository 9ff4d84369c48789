// The products filter area's rules: the ready-made filters and the stored
// list's merge, the keys' active test, the type filter, the field catalogue,
// the date chip's text and the date range as sent (in Africa/Algiers).
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/catalogue/products/filters/product_ready_filters.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_date_range.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_fields.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"

#include "selvo_deroruda/i18n/translation_roots.h"
#include "testing/local_zone.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QTimeZone>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace selvo::ui {
namespace {

using nlohmann::ordered_json;

std::vector<std::string> idsOf(const std::vector<SavedFilter>& filters)
{
    std::vector<std::string> ids;
    for (const auto& f : filters)
        ids.push_back(f.id);
    return ids;
}

const std::vector<std::string> kReadyIds{
    "ready_published",   "ready_draft",          "ready_out_of_stock",     "ready_low_stock",    "ready_in_stock",
    "ready_best_sellers", "ready_recently_added", "ready_recently_updated", "ready_with_media",   "ready_with_variants",
    "ready_physical",    "ready_digital",        "ready_service",          "ready_without_media"};

SavedFilter queryFilter(const std::string& id, ordered_json filtering)
{
    return SavedFilter{id, "name " + id, Json(ordered_json{{"filtering", std::move(filtering)}})};
}

const i18n::Translations& frenchTexts()
{
    static i18n::TranslationRoots roots;
    static const i18n::Translations& fr = *selvo::testing::runTask(roots.load(i18n::AppLocale::fr));
    return fr;
}

// The process's zone for one test: Algiers (UTC+1 all year).
class AlgiersZone {
    selvo::testing::LocalZoneScope m_zone{"Africa/Algiers"};
};

TEST(ProductReadyFilters, FourteenInTableOrderWithRelativeDatesFromNow)
{
    const QDateTime now(QDate(2024, 10, 16), QTime(15, 20, 5, 250), Qt::LocalTime);
    const auto all = ProductReadyFilters::getAll(now);
    EXPECT_EQ(idsOf(all), kReadyIds);
    EXPECT_EQ(all[0].name, "المنتجات المنشورة");
    EXPECT_EQ(all[3].queryJson.value()["filtering"]["filters"].size(), 2u);
    EXPECT_EQ(all[5].queryJson.value()["ordering"], ordered_json::parse(R"([{"field":"sold","dir":"desc"}])"));
    EXPECT_EQ(all[6].queryJson.value()["filtering"]["filters"][0]["value"], "2024-09-16T15:20:05.250");
    EXPECT_EQ(all[7].queryJson.value()["filtering"]["filters"][0]["value"], "2024-10-09T15:20:05.250");
    EXPECT_EQ(all[8].queryJson.value()["filtering"]["filters"][0]["value"], true);
    EXPECT_EQ(all[2].queryJson.value()["filtering"]["filters"][0]["value"], 0);
}

// A ready-made filter shows in the merchant's language while it keeps its
// stored name; one renamed, and any other filter, shows its own name.
TEST(ProductReadyFilters, ShowInTheMerchantsLanguageUnlessRenamed)
{
    const QDateTime now = QDateTime::currentDateTime();
    const struct {
        const char* id;
        const char* fr;
    } cases[] = {{"ready_published", "Produits publiés"}, {"ready_out_of_stock", "En rupture de stock"},
                 {"ready_best_sellers", "Meilleures ventes"}, {"ready_without_media", "Sans médias"}};
    for (const auto& c : cases)
        EXPECT_EQ(readyFilterName(*ProductReadyFilters::find(c.id, now), frenchTexts()), QString::fromUtf8(c.fr)) << c.id;
    std::vector<QString> all;
    for (const SavedFilter& ready : ProductReadyFilters::getAll(now))
        all.push_back(readyFilterName(ready, frenchTexts()).value_or(QString()));
    EXPECT_EQ(std::count(all.begin(), all.end(), QString()), 0);
    EXPECT_EQ(std::set<QString>(all.begin(), all.end()).size(), all.size());

    SavedFilter renamed = *ProductReadyFilters::find("ready_draft", now);
    renamed.name = "Mes brouillons";
    EXPECT_EQ(readyFilterName(renamed, frenchTexts()), std::nullopt);
    EXPECT_EQ(readyFilterName(queryFilter("ready_x", {}), frenchTexts()), std::nullopt);
}

TEST(ProductReadyFilters, StoredListMerge)
{
    const QDateTime now(QDate(2024, 10, 16), QTime(12, 0), Qt::LocalTime);
    // Nothing stored: the fourteen, written.
    const auto fresh = mergeStoredProductFilters(std::nullopt, now);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(idsOf(fresh->filters), kReadyIds);
    EXPECT_TRUE(fresh->write);

    // Lacking two ready-made ones, with a user filter: those two first, then the stored list.
    std::vector<SavedFilter> stored;
    for (auto& f : ProductReadyFilters::getAll(now.addDays(-60)))
        if (f.id != "ready_with_media" && f.id != "ready_service")
            stored.push_back(f);
    stored.push_back(queryFilter("mine", {{"condition", "and"}, {"filters", ordered_json::array()}}));
    const auto merged = mergeStoredProductFilters(savedFiltersToText(stored), now);
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->write);
    std::vector<std::string> expected{"ready_with_media", "ready_service"};
    for (const auto& f : stored)
        expected.push_back(f.id);
    EXPECT_EQ(idsOf(merged->filters), expected);
    // Stored ready-made filters keep their old dates.
    EXPECT_EQ(merged->filters[2 + 6].queryJson, stored[6].queryJson);

    // Complete: unchanged, nothing written.
    const auto complete = mergeStoredProductFilters(savedFiltersToText(merged->filters), now);
    ASSERT_TRUE(complete);
    EXPECT_FALSE(complete->write);
    EXPECT_EQ(complete->filters, merged->filters);

    for (const char* broken : {"not json", "{\"id\":1}", "[{\"id\":\"x\"}]"})
        EXPECT_FALSE(mergeStoredProductFilters(std::string(broken), now)) << broken;
}

TEST(ProductReadyFilters, RecentlyAddedAndUpdatedAreBuiltAfreshWhenPutInForce)
{
    const QDateTime stored(QDate(2024, 1, 1), QTime(9, 0), Qt::LocalTime);
    const QDateTime now(QDate(2024, 10, 16), QTime(15, 20), Qt::LocalTime);
    for (const char* id : {"ready_recently_added", "ready_recently_updated"}) {
        const SavedFilter old = *ProductReadyFilters::find(id, stored);
        const SavedFilter inForce = filterInForce(old, now);
        EXPECT_EQ(inForce.id, old.id);
        EXPECT_EQ(inForce.queryJson, ProductReadyFilters::find(id, now)->queryJson) << id;
        EXPECT_NE(inForce.queryJson, old.queryJson) << id;
    }
    const SavedFilter draft = *ProductReadyFilters::find("ready_draft", stored);
    EXPECT_EQ(filterInForce(draft, now), draft);
}

TEST(ProductsFilterKeys, ActiveTestAndTypeOfTheSavedFilter)
{
    EXPECT_EQ(productsFilterKeys(), (QStringList{"date", "category", "status", "type"}));
    const FilterConfigProvider names = productsFilterConfigProvider(frenchTexts());
    EXPECT_EQ(names.getDisplayName("date"), QStringLiteral("Date"));
    EXPECT_EQ(names.getDisplayName("category"), QStringLiteral("Catégorie"));
    EXPECT_EQ(names.getDisplayName("status"), QStringLiteral("Statut de publication"));
    EXPECT_EQ(names.getDisplayName("type"), QStringLiteral("Type de produit"));

    const auto cond = [](const char* field, ordered_json value) {
        return ordered_json{{"field", field}, {"operation", "equals"}, {"value", std::move(value)}};
    };
    struct Case {
        const char* name;
        std::optional<SavedFilter> saved;
        bool typeActive;
        std::optional<ProductType> type;
    };
    const Case cases[] = {
        {"none", std::nullopt, false, std::nullopt},
        {"temp service", productTypeSavedFilter(ProductType::service, "Service"), true, ProductType::service},
        {"ready digital", ProductReadyFilters::find("ready_digital", QDateTime::currentDateTime()), true, ProductType::digital},
        {"first on status", queryFilter("a", {{"condition", "and"}, {"filters", {cond("status", "draft"), cond("type", "digital")}}}),
         false, std::nullopt},
        {"only nested groups",
         queryFilter("b", {{"condition", "and"}, {"filters", ordered_json::array()},
                           {"groups", {{{"condition", "or"}, {"filters", {cond("type", "digital")}}}}}}),
         false, std::nullopt},
        {"no filtering", SavedFilter{"c", "c", Json(ordered_json::object())}, false, std::nullopt},
        {"unknown type", queryFilter("d", {{"condition", "and"}, {"filters", {cond("type", "gift")}}}), true, std::nullopt},
    };
    for (const Case& c : cases) {
        ProductListFilters f;
        f.savedFilter = c.saved;
        EXPECT_EQ(productFilterChecker("type", f), c.typeActive) << c.name;
        EXPECT_EQ(selectedProductType(f), c.type) << c.name;
    }

    ProductListFilters f;
    for (const char* key : {"date", "category", "status", "type", "tag"})
        EXPECT_FALSE(productFilterChecker(key, f)) << key;
    f.createdBefore = DateTime::local(2024, 1, 1);
    f.categoryId = "c1";
    f.statuses = {ProductStatus::draft};
    for (const char* key : {"date", "category", "status"})
        EXPECT_TRUE(productFilterChecker(key, f)) << key;
}

TEST(ProductsFilterKeys, TypeFilterQueryAndSingleChoiceStatus)
{
    const SavedFilter service = productTypeSavedFilter(ProductType::service, "Service");
    EXPECT_EQ(service.id, "temp_type_service");
    ProductListFilters f;
    f.statuses = {ProductStatus::unlisted};
    f.categoryId = "c1";
    f.savedFilter = service;
    const ordered_json params = f.toQueryParams().value();
    EXPECT_EQ(params.dump(),
              R"({"braxo":"{\"filtering\":{\"condition\":\"and\",\"filters\":[{\"field\":\"type\",\"operation\":\"equals\",\"value\":\"service\"}]}}"})");

    ProductListFilters none;
    const ProductListFilters published = toggledProductStatus(none, ProductStatus::published);
    EXPECT_EQ(published.statuses, std::vector{ProductStatus::published});
    EXPECT_TRUE(toggledProductStatus(published, ProductStatus::published).statuses.empty());
    EXPECT_EQ(toggledProductStatus(published, ProductStatus::draft).statuses, std::vector{ProductStatus::draft});
}

TEST(ProductsFilterFields, SeventeenFieldsInOrder)
{
    const auto fields = productFilterFields();
    QStringList keys;
    for (const auto& f : fields)
        keys << f.key;
    EXPECT_EQ(keys, (QStringList{"status", "type", "category_id", "price", "stock", "sold", "sku", "barcode", "name",
                                 "description", "slug", "in_stock", "has_media", "has_photo", "variant", "created_at",
                                 "updated_at"}));
    EXPECT_EQ(fields[2].type, FilterFieldType::text);
    EXPECT_FALSE(fields[2].hasOptions());
    QStringList statuses;
    for (const auto& o : *fields[0].options)
        statuses << o.value;
    EXPECT_EQ(statuses, (QStringList{"published", "draft", "unlisted", "archived"}));
    EXPECT_EQ(fields[12].type, FilterFieldType::boolean);
    EXPECT_EQ(fields[16].type, FilterFieldType::dateTime);
    int withOptions = 0;
    for (const auto& f : fields)
        withOptions += f.hasOptions();
    EXPECT_EQ(withOptions, 2);
}

TEST(ProductsDateFilter, ChipTextRules)
{
    // Texts of a view outside a window are Arabic.
    const QDateTime now(QDate(2024, 10, 16), QTime(15, 20), Qt::LocalTime);
    const QDateTime today(now.date(), QTime(0, 0), Qt::LocalTime);
    const auto at = [](const QDateTime& t) { return localDateTimeOf(t); };
    struct Case {
        std::optional<QDateTime> after, before;
        QString text;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, QStringLiteral("تاريخ")},
        {today, now, QStringLiteral("10/16 - 10/16")},
        {today, std::nullopt, QStringLiteral("من اليوم")},
        {today.addSecs(-86400), std::nullopt, QStringLiteral("من أمس")},
        {now.addSecs(-7200), std::nullopt, QStringLiteral("آخر ساعتين")},
        {now.addSecs(-5400), std::nullopt, QStringLiteral("10/16")},  // strict bounds
        {now.addSecs(-86400 - 60), std::nullopt, QStringLiteral("آخر 24 ساعة")},
        {now.addSecs(-604800 - 60), std::nullopt, QStringLiteral("آخر 7 أيام")},
        {QDateTime(QDate(2024, 9, 1), QTime(8, 0), Qt::LocalTime), std::nullopt, QStringLiteral("09/01")},
        {std::nullopt, now, QStringLiteral("تاريخ")},
    };
    for (const Case& c : cases) {
        ProductListFilters f;
        if (c.after)
            f.createdAfter = at(*c.after);
        if (c.before)
            f.createdBefore = at(*c.before);
        EXPECT_EQ(productsDateFilterLabel(f, now, nullptr), c.text) << c.text.toStdString();
    }
}

TEST(ProductsDateFilter, PresetsAndAppliedRangeAsSentInAlgiers)
{
    AlgiersZone zone;
    std::optional<DateTimeRange> reported;
    const auto options = productsViewDateRangeOptions(std::nullopt, std::nullopt, {}, {});
    ASSERT_EQ(options.presets.size(), 8u);
    EXPECT_EQ(options.texts(nullptr).presetLabels[2], QStringLiteral("أمس"));

    const QDateTime march(QDate(2024, 3, 1), QTime(10, 0), Qt::LocalTime);
    const DateTimeRange yesterday = options.presets[2].range(march);
    EXPECT_EQ(yesterday.start, QDateTime(QDate(2024, 2, 29), QTime(0, 0), Qt::LocalTime));
    EXPECT_EQ(yesterday.end, QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59), Qt::LocalTime));

    const QDateTime wednesday(QDate(2024, 10, 16), QTime(15, 20), Qt::LocalTime);
    const DateTimeRange week = options.presets[6].range(wednesday);
    ProductListFilters f = ProductListFilters{}.copyWith({.createdAfter = localDateTimeOf(week.start),
                                                          .createdBefore = localDateTimeOf(week.end)});
    EXPECT_EQ(f.toQueryParams().value()["createdAfter"], "2024-10-13T23:00:00.000Z");

    // Apply's joined range: 00:00:00 on the start day, the end time with second 59.
    f = f.copyWith({.createdAfter = localDateTimeOf(QDateTime(QDate(2024, 10, 7), QTime(0, 0), Qt::LocalTime)),
                    .createdBefore = localDateTimeOf(QDateTime(QDate(2024, 10, 9), QTime(18, 45, 59), Qt::LocalTime))});
    const ordered_json params = f.toQueryParams().value();
    EXPECT_EQ(params["createdAfter"], "2024-10-06T23:00:00.000Z");
    EXPECT_EQ(params["createdBefore"], "2024-10-09T17:45:59.000Z");
    EXPECT_EQ(productsDateFilterLabel(f, wednesday, nullptr), QStringLiteral("10/07 - 10/09"));
}

}  // namespace
}  // namespace selvo::ui
