#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_state.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

using braxo::QueryOperation;

TEST(FilterBuilderState, ValidationAndResult)
{
    const FilterCondition valid{.field = "status", .operation = QueryOperation::Equals, .value = Json("pending")};
    const FilterCondition incomplete{.field = "status", .operation = QueryOperation::Equals, .value = Json(" ")};
    struct Case {
        QString name;
        FilterGroup root;
        std::optional<QString> error;
    } cases[] = {
        {QStringLiteral("  "), FilterGroup{}, QStringLiteral("Filter name is required")},
        {QString(), FilterGroup{.filters = {valid}}, QStringLiteral("Filter name is required")},
        {QStringLiteral("Pending"), FilterGroup{.filters = {incomplete, FilterCondition{.field = "x"}}},
         QStringLiteral("At least one condition is required")},
        {QStringLiteral(" Pending "), FilterGroup{.groups = {FilterGroup{.filters = {valid}}}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        FilterBuilderState state(c.root, c.name);
        EXPECT_EQ(state.validate(selvo::testing::textsIn(i18n::AppLocale::en)), c.error);
        if (!c.error) {
            const auto result = state.getResult();
            ASSERT_TRUE(result);
            EXPECT_EQ(result->name, QStringLiteral("Pending"));
            EXPECT_EQ(result->query.filtering.groups.size(), 1u);
        }
    }
}

TEST(FilterBuilderState, EditsACopyOfTheCallersGroup)
{
    const FilterGroup callers{.isAnd = false,
                              .filters = {FilterCondition{.field = "total", .operation = QueryOperation::GreaterThan,
                                                          .value = Json("500")}}};
    const FilterGroup before = callers;
    {
        FilterBuilderState state(callers, QStringLiteral("Big"));
        state.root().isAnd = true;
        state.root().filters.front().readTypedText(QStringLiteral("900"));
        state.root().groups.push_back(FilterGroup{});
    }  // cancelled: the state is dropped
    EXPECT_EQ(callers, before);
    EXPECT_TRUE(FilterBuilderState().root().isAnd);
}

}  // namespace
}  // namespace selvo::ui
