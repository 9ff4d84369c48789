#include "selvo_deroruda/src/kit/widgets/filters/filter_model.h"

#include "selvo/core/errors.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

using braxo::QueryOperation;

FilterCondition condition(std::string field, QueryOperation operation, std::optional<Json> value = std::nullopt)
{
    return FilterCondition{.field = std::move(field), .operation = operation, .value = std::move(value)};
}

TEST(FilterModel, JsonReadsAndWrites)
{
    struct Case {
        const char* input;
        const char* written;
    } cases[] = {
        {R"({})", R"({"condition":"and"})"},
        {R"({"condition":null,"filters":null,"groups":null})", R"({"condition":"and"})"},
        {R"({"condition":"or"})", R"({"condition":"or"})"},
        {R"({"condition":"OR"})", R"({"condition":"or"})"},
        {R"({"condition":"AND"})", R"({"condition":"or"})"},
        // a stale value next to a list operation is not written
        {R"({"filters":[{"field":"status","operation":"inList","value":"x","values":["a"]}]})",
         R"({"condition":"and","filters":[{"field":"status","operation":"inList","values":["a"]}]})"},
        // unknown operation names read as equals
        {R"({"filters":[{"field":"f","operation":"almost","value":1}]})",
         R"({"condition":"and","filters":[{"field":"f","operation":"equals","value":1}]})"},
        {R"({"condition":"or","filters":[{"field":"status","operation":"inList","values":["pending","accepted"]}],)"
         R"("groups":[{"condition":"and","filters":[{"field":"total","operation":"greaterThan","value":"500"}]}]})",
         R"({"condition":"or","filters":[{"field":"status","operation":"inList","values":["pending","accepted"]}],)"
         R"("groups":[{"condition":"and","filters":[{"field":"total","operation":"greaterThan","value":"500"}]}]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(FilterGroup::fromJson(Json::parse(c.input)).toJson().dump(), Json::parse(c.written).dump());
    }
}

TEST(FilterModel, MalformedJsonIsATypeError)
{
    for (const char* input : {R"({"condition":1})", R"({"filters":{}})", R"({"groups":"x"})", R"({"filters":[1]})",
                              R"({"filters":[{"field":3}]})", R"({"filters":[{"operation":true}]})",
                              R"({"groups":[{"filters":[{"values":"a"}]}]})", R"([])"}) {
        SCOPED_TRACE(input);
        EXPECT_THROW((void)FilterGroup::fromJson(Json::parse(input)), JsonReadError);
    }
}

TEST(FilterModel, ConditionValidity)
{
    struct Case {
        FilterCondition condition;
        bool valid;
    } cases[] = {
        {FilterCondition{}, false},
        {FilterCondition{.field = "name"}, false},
        {FilterCondition{.operation = QueryOperation::IsNull}, false},
        {condition("name", QueryOperation::IsNull), true},
        {condition("name", QueryOperation::IsNotNull), true},
        {condition("name", QueryOperation::Equals, Json("  ")), false},
        {condition("name", QueryOperation::Equals), false},
        {condition("name", QueryOperation::Equals, Json(0)), true},
        {condition("name", QueryOperation::Contains, Json(" a ")), true},
        {FilterCondition{.field = "s", .operation = QueryOperation::InList, .value = Json("a")}, false},
        {FilterCondition{.field = "s", .operation = QueryOperation::NotIn, .values = std::vector<Json>{}}, false},
        {FilterCondition{.field = "s", .operation = QueryOperation::NotIn, .values = std::vector<Json>{Json("a")}}, true},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].condition.isValid(), cases[i].valid);
        EXPECT_EQ(cases[i].condition.toApiQueryFilter().has_value(), cases[i].valid);
    }
    EXPECT_EQ(FilterCondition{}.toString(), "Invalid condition");
    EXPECT_EQ((FilterCondition{.field = "s", .operation = QueryOperation::InList,
                               .values = std::vector<Json>{Json("a"), Json(2)}})
                  .toString(),
              "s inList a, 2");
}

TEST(FilterModel, TypedTextUnderEachOperation)
{
    FilterCondition list = condition("tag", QueryOperation::InList, Json("stale"));
    list.readTypedText(QStringLiteral(" a, ,b ,"));
    EXPECT_EQ(list.values, (std::vector<Json>{Json("a"), Json("b")}));
    EXPECT_FALSE(list.value);
    list.readTypedText(QStringLiteral("  "));
    EXPECT_FALSE(list.values);

    FilterCondition single = FilterCondition{.field = "name", .operation = QueryOperation::Equals,
                                             .values = std::vector<Json>{Json("x")}};
    single.readTypedText(QStringLiteral("  ali "));
    EXPECT_EQ(single.value, Json("ali"));
    EXPECT_FALSE(single.values);
    single.readTypedText(QString());
    EXPECT_FALSE(single.value);
}

TEST(FilterModel, ConversionToTheQueryTree)
{
    const FilterCondition invalid = condition("name", QueryOperation::Equals, Json(" "));
    const FilterCondition total = condition("total", QueryOperation::GreaterThan, Json("500"));

    // Only nested valid conditions: the root stays, as a group without filters.
    FilterGroup root{.isAnd = true, .filters = {invalid}, .groups = {FilterGroup{.isAnd = false, .filters = {total}}}};
    EXPECT_EQ(buildQuery(root)->filtering,
              braxo::and_({}, {braxo::or_({braxo::ApiQueryFilter{.field = "total", .operation = QueryOperation::GreaterThan,
                                                                 .value = Json("500")}})}));

    // A nested group with nothing valid vanishes with everything below it.
    FilterGroup withDeadBranch{.isAnd = false,
                               .filters = {total},
                               .groups = {FilterGroup{.filters = {invalid}, .groups = {FilterGroup{.filters = {invalid}}}}}};
    EXPECT_EQ(buildQuery(withDeadBranch)->filtering.groups.size(), 0u);
    EXPECT_EQ(buildQuery(withDeadBranch)->filtering.condition, braxo::FilterConditionType::Or);

    EXPECT_FALSE(buildQuery(FilterGroup{}));
    EXPECT_FALSE(buildQuery(FilterGroup{.filters = {invalid}, .groups = {FilterGroup{.filters = {invalid}}}}));

    // List operands travel as texts; isNull carries no value.
    FilterGroup lists{.filters = {FilterCondition{.field = "id", .operation = QueryOperation::InList,
                                                   .values = std::vector<Json>{Json(1), Json(2)}},
                                   condition("note", QueryOperation::IsNull)}};
    const auto filters = buildQuery(lists)->filtering.filters;
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].values, (std::vector<Json>{Json("1"), Json("2")}));
    EXPECT_FALSE(filters[1].value);
}

}  // namespace
}  // namespace selvo::ui
