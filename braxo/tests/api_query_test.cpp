#include "braxo/api_query.h"

#include "selvo/core/errors.h"

#include <gtest/gtest.h>

using namespace braxo;

TEST(ApiQueryTest, WritesOnlyTheMembersAGroupOrFilterHas)
{
    struct Case {
        ApiQueryFilteringGroup group;
        const char* json;
    } cases[] = {
        {and_({}), R"({"condition":"and"})"},
        {or_({{"q", QueryOperation::Contains, Json("x"), {}}}),
         R"({"condition":"or","filters":[{"field":"q","operation":"contains","value":"x"}]})"},
        {and_({{"deletedAt", QueryOperation::IsNull, {}, {}}, {"status", QueryOperation::InList, {}, std::vector<Json>{}}}),
         R"({"condition":"and","filters":[{"field":"deletedAt","operation":"isNull"},{"field":"status","operation":"inList"}]})"},
        {and_({}, {or_({{"a", QueryOperation::Equals, Json(1), {}}}), and_({{"b", QueryOperation::NotIn, {}, std::vector<Json>{"x", "y"}}})}),
         R"({"condition":"and","groups":[{"condition":"or","filters":[{"field":"a","operation":"equals","value":1}]},{"condition":"and","filters":[{"field":"b","operation":"notIn","values":["x","y"]}]}]})"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.group.toJson().dump(), c.json);
        EXPECT_EQ(ApiQueryFilteringGroup::fromJson(Json::parse(c.json)).toJson().dump(), c.json);
    }
    const ApiQuery query{and_({{"a", QueryOperation::GreaterOrEqual, Json(2), {}}, {"b", QueryOperation::IsNotNull, {}, {}}})};
    EXPECT_EQ(query.toQueryValue(),
              R"({"filtering":{"condition":"and","filters":[{"field":"a","operation":"greaterOrEqual","value":2},{"field":"b","operation":"isNotNull"}]}})");
}

TEST(ApiQueryTest, WireNamesAreExactAndComplete)
{
    EXPECT_EQ(allQueryOperations().size(), 27u);
    for (const auto operation : allQueryOperations())
        EXPECT_EQ(queryOperationFromWire(wireName(operation)), operation);
    EXPECT_EQ(toString(QueryOperation::IsNotNull), "QueryOperation.isNotNull");
    EXPECT_EQ(toString(FilterConditionType::Or), "FilterConditionType.or");
    EXPECT_FALSE(queryOperationFromWire("Equals"));
    EXPECT_THROW((void)ApiQueryFilteringGroup::fromJson(Json::parse(R"({"condition":"xor"})")), selvo::JsonReadError);
    EXPECT_THROW((void)ApiQueryFilter::fromJson(Json::parse(R"({"field":"a","operation":"between"})")), selvo::JsonReadError);
}

TEST(ApiQueryTest, RefusesGroupsNestedTooDeeply)
{
    std::string text = R"({"condition":"and"})";
    for (int i = 0; i < 70; ++i)
        text = R"({"condition":"and","groups":[)" + text + "]}";
    EXPECT_THROW((void)ApiQueryFilteringGroup::fromJson(Json::parse(text)), selvo::JsonReadError);
}
