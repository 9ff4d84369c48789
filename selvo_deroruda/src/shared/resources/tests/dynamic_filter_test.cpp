#include "selvo_deroruda/src/shared/resources/dynamic_filter.h"
#include "selvo_deroruda/src/shared/resources/resource_saved_filters.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

DynamicFilter fieldFilter(const QString& key, const QString& value)
{
    return {.id = QStringLiteral("braxo_") + key, .label = key, .value = value};
}

struct Recorder {
    std::vector<std::string> log;  // "filters:<n>" and "query:<json>|none", in order
    DynamicFilterManager manager{{},
                                 [this](const std::vector<DynamicFilter>& f) { log.push_back("filters:" + std::to_string(f.size())); },
                                 [this](const std::optional<braxo::ApiQuery>& q) {
                                     log.push_back(q ? "query:" + q->toQueryValue() : std::string("none"));
                                 }};
};

TEST(DynamicFilterManager, FieldFiltersMakeOneFlatAndInFirstAddedOrder)
{
    Recorder r;
    r.manager.addFilter(fieldFilter("a", "1"));
    r.manager.addFilter(fieldFilter("b", "2"));
    r.manager.upsertFilter(fieldFilter("a", "3"));  // replaced in place
    ASSERT_EQ(r.log.size(), 6u);
    EXPECT_EQ(r.log[4], "filters:2");
    EXPECT_EQ(r.log[5], R"(query:{"filtering":{"condition":"and","filters":[{"field":"a","operation":"equals","value":"3"},{"field":"b","operation":"equals","value":"2"}]}})");

    // A picker filter shows the name and sends the id.
    r.manager.upsertFilter({.id = QStringLiteral("braxo_product_id"), .label = QStringLiteral("Product"),
                            .value = QStringLiteral("Shirt"), .values = QStringList{QStringLiteral("p7")}});
    EXPECT_NE(r.log.back().find(R"({"field":"product_id","operation":"equals","value":"p7"})"), std::string::npos);
    EXPECT_EQ(r.manager.find(QStringLiteral("braxo_product_id"))->valueText(), QStringLiteral("Shirt"));

    // Pinning touches no query.
    const std::size_t before = r.log.size();
    r.manager.togglePin(QStringLiteral("braxo_a"));
    EXPECT_EQ(r.log.size(), before + 1);
    EXPECT_TRUE(r.manager.find(QStringLiteral("braxo_a"))->isPinned);
}

TEST(DynamicFilterManager, RemovingByKind)
{
    Recorder r;
    r.manager.addFilter(fieldFilter("a", "1"));
    r.manager.addFilter({.id = QStringLiteral("saved_s1"), .label = QStringLiteral("Mine")});
    r.log.clear();
    r.manager.removeFilter(QStringLiteral("saved_s1"));
    ASSERT_EQ(r.log.size(), 3u);  // filters, none, then the field filters' query
    EXPECT_EQ(r.log[1], "none");
    EXPECT_EQ(r.log[2].rfind("query:", 0), 0u);
    r.log.clear();
    r.manager.removeFilter(QStringLiteral("braxo_a"));
    EXPECT_EQ(r.log, (std::vector<std::string>{"filters:0", "none"}));
    r.log.clear();
    r.manager.removeFilter(QStringLiteral("braxo_missing"));
    EXPECT_TRUE(r.log.empty());
    r.manager.addFilter(fieldFilter("a", "1"));
    r.log.clear();
    r.manager.clearAllFilters();
    EXPECT_EQ(r.log, (std::vector<std::string>{"filters:0", "none"}));
}

TEST(DatePresets, StartAndNextPeriodStart)
{
    const QDateTime sunday(QDate(2025, 3, 16), QTime(15, 0));
    const QDateTime monday(QDate(2025, 3, 10), QTime(0, 5));
    struct Case { DatePresetPeriod period; QDateTime now; const char* start; const char* end; };
    const Case cases[] = {
        {DatePresetPeriod::week, sunday, "2025-03-10T00:00:00.000", "2025-03-17T00:00:00.000"},
        {DatePresetPeriod::week, monday, "2025-03-10T00:00:00.000", "2025-03-17T00:00:00.000"},
        {DatePresetPeriod::today, sunday, "2025-03-16T00:00:00.000", "2025-03-17T00:00:00.000"},
        {DatePresetPeriod::month, sunday, "2025-03-01T00:00:00.000", "2025-04-01T00:00:00.000"},
        {DatePresetPeriod::month, QDateTime(QDate(2024, 12, 31), QTime(23, 0)), "2024-12-01T00:00:00.000",
         "2025-01-01T00:00:00.000"},
    };
    for (const Case& c : cases) {
        const DateSpan span = datePresetSpan(c.period, c.now);
        EXPECT_EQ(localIsoText(span.start), QString::fromLatin1(c.start));
        EXPECT_EQ(localIsoText(span.end), QString::fromLatin1(c.end));
    }
    const auto conditions = dateSpanConditions(QStringLiteral("created_at"), datePresetSpan(DatePresetPeriod::week, sunday));
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].operation, braxo::QueryOperation::GreaterOrEqual);
    EXPECT_EQ(conditions[1].operation, braxo::QueryOperation::LessThan);
    EXPECT_EQ(conditions[1].value->dump(), R"("2025-03-17T00:00:00.000")");
}

TEST(FilterIcons, TableAndFallback)
{
    struct Case { std::optional<QString> name; const char* ligature; };
    const Case cases[] = {{QStringLiteral("theme"), "palette"},       {QStringLiteral("date"), "date_range"},
                          {QStringLiteral("bookmark"), "bookmark"},  {QStringLiteral("layers"), "filter_list"},
                          {std::nullopt, "filter_list"},              {QStringLiteral("location"), "location_on"}};
    for (const Case& c : cases)
        EXPECT_EQ(filterIconFor(c.name).text, QString::fromLatin1(c.ligature)) << c.name.value_or("none").toStdString();
}

TEST(ResourceFilterMerge, KeepsOtherListsAdditionsAndRemovalsBesideThisListsOwn)
{
    using Ids = std::vector<std::string>;
    auto id = [](const std::string& s) { return s; };
    // Another list added "c" after this one read ["a", "b"]; this one removed "a" and added "d".
    EXPECT_EQ(mergeListChange(Ids{"a", "b", "c"}, Ids{"a", "b"}, Ids{"b", "d"}, id), (Ids{"b", "d", "c"}));
    // Another list removed "b": this list's copy, read before, does not bring it back.
    EXPECT_EQ(mergeListChange(Ids{"a"}, Ids{"a", "b"}, Ids{"a", "b", "e"}, id), (Ids{"a", "e"}));
}

}  // namespace
}  // namespace selvo::ui
