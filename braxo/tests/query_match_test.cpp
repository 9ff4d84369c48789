#include "braxo/query_match.h"

#include <gtest/gtest.h>

using namespace braxo;

namespace {

const Json kMatchedOrder = Json::parse(R"({"id":"o1","total":9500,"deliveryStatus":"pending","customerName":"Karim Benali",
    "customerEmail":null,"createdAt":"2024-06-01T10:00:00.000000Z","shipping":{"state":"16"},"tags":["vip"]})");

ApiQueryFilter condition(const char* field, QueryOperation operation, Json value)
{
    return {field, operation, std::move(value), {}};
}

}  // namespace

TEST(QueryMatchTest, ConditionsReadTheRecordAsTheListDoes)
{
    using Op = QueryOperation;
    const struct {
        ApiQueryFilter filter;
        bool kept;
    } cases[] = {
        {condition("total", Op::LessThan, Json(10000)), true},
        {condition("total", Op::LessThan, Json(9500)), false},
        {condition("total", Op::LessOrEqual, Json(9500)), true},
        {condition("total", Op::GreaterThan, Json("9000")), true},   // a number typed as text
        {condition("total", Op::GreaterThan, Json("many")), false},  // no order between them
        {condition("delivery_status", Op::Equals, Json("pending")), true},  // snake_case finds the member
        {condition("delivery_status", Op::NotEquals, Json("pending")), false},
        {condition("customer_name", Op::Contains, Json("benali")), true},
        {condition("customer_name", Op::StartsWith, Json("KARIM")), true},
        {condition("customer_name", Op::EndsWith, Json("karim")), false},
        {condition("customer_email", Op::IsNull, Json()), true},
        {condition("missing", Op::IsNull, Json()), true},
        {condition("customer_name", Op::IsNotNull, Json()), true},
        {condition("created_at", Op::GreaterOrEqual, Json("2024-06-01")), true},
        {condition("created_at", Op::LessThan, Json("2024-05-31")), false},
        {condition("shipping.state", Op::Equals, Json("16")), true},
        {{"delivery_status", Op::InList, {}, std::vector<Json>{Json("delivered"), Json("pending")}}, true},
        {{"delivery_status", Op::NotIn, {}, std::vector<Json>{Json("pending")}}, false},
        {condition("total", Op::MathOp, Json(1)), true},  // not evaluated: kept
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.filter.toJson().dump());
        EXPECT_EQ(matches(kMatchedOrder, and_({c.filter})), c.kept);
    }
}

TEST(QueryMatchTest, GroupsJoinTheirConditionsAndNestedGroups)
{
    using Op = QueryOperation;
    const ApiQueryFilter cheap = condition("total", Op::LessThan, Json(10000));
    const ApiQueryFilter dear = condition("total", Op::GreaterThan, Json(10000));
    const ApiQueryFilter pending = condition("deliveryStatus", Op::Equals, Json("pending"));
    const struct {
        ApiQueryFilteringGroup group;
        bool kept;
    } cases[] = {
        {and_({}), true},
        {and_({cheap, pending}), true},
        {and_({cheap, dear}), false},
        {or_({dear, pending}), true},
        {or_({dear}), false},
        {and_({cheap}, {or_({dear})}), false},
        {or_({dear}, {and_({cheap, pending})}), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group.toJson().dump());
        EXPECT_EQ(matches(kMatchedOrder, c.group), c.kept);
    }
    EXPECT_TRUE(matches(kMatchedOrder, ApiQuery{and_({cheap})}));
}
