#include "selvo/core/model/parse.h"
#include "selvo/core/model/union_error.h"
#include "selvo/orders/orders_dispatch_strategy.h"

#include <gtest/gtest.h>

namespace selvo {

namespace {

OrdersDispatchStrategy read(std::string_view text) { return parseModel<OrdersDispatchStrategy>(text); }

}  // namespace

TEST(OrdersDispatchStrategyTest, ReadsEachVariantAndWritesTypeLast)
{
    struct Case {
        const char* json;
        const char* written;
        const char* text;
    } cases[] = {
        {R"({"type":"random"})", R"({"type":"random"})", "OrdersDispatchStrategy.random()"},
        {R"({"type":"firstUpdate","extra":1})", R"({"type":"firstUpdate"})", "OrdersDispatchStrategy.firstUpdate()"},
        {R"({"type":"manualOnly"})", R"({"type":"manualOnly"})", "OrdersDispatchStrategy.manualOnly()"},
        {R"({"type":"roundRobin"})", R"({"lastAssignedConfirmerId":null,"sortBy":"name","type":"roundRobin"})",
         "OrdersDispatchStrategy.roundRobin(lastAssignedConfirmerId: null, sortBy: name)"},
        {R"({"type":"weightedRandom","weights":{"u1":30.7,"u2":70}})",
         R"({"weights":{"u1":30,"u2":70},"type":"weightedRandom"})",
         "OrdersDispatchStrategy.weightedRandom(weights: {u1: 30, u2: 70})"},
        {R"({"type":"weightedRandom"})", R"({"weights":{},"type":"weightedRandom"})",
         "OrdersDispatchStrategy.weightedRandom(weights: {})"},
        {R"({"type":"priority","confirmerIds":["u2","u1"]})", R"({"confirmerIds":["u2","u1"],"type":"priority"})",
         "OrdersDispatchStrategy.priority(confirmerIds: [u2, u1])"},
    };
    for (const auto& c : cases) {
        const OrdersDispatchStrategy strategy = read(c.json);
        EXPECT_EQ(strategy.toJson().dump(), c.written) << c.json;
        EXPECT_EQ(strategy.toString(), c.text) << c.json;
        EXPECT_EQ(read(strategy.toJson().dump()), strategy) << c.json;
    }
    const auto roundRobin = read(R"({"type":"roundRobin","lastAssignedConfirmerId":"u1","sortBy":"userId"})");
    ASSERT_TRUE(std::holds_alternative<OrdersDispatchStrategyRoundRobin>(roundRobin));
    EXPECT_EQ(std::get<OrdersDispatchStrategyRoundRobin>(roundRobin).lastAssignedConfirmerId, "u1");
    EXPECT_EQ(roundRobin.wireType(), "roundRobin");
}

TEST(OrdersDispatchStrategyTest, UnknownTypesFailWithTheUnionMessage)
{
    struct Case {
        const char* json;
        const char* message;
    } cases[] = {
        {R"({"type":"express"})", R"(Invalid union type "express"!)"},
        {R"({})", R"(Invalid union type "null"!)"},
        {R"({"type":null})", R"(Invalid union type "null"!)"},
        {R"({"type":"Random"})", R"(Invalid union type "Random"!)"},
        {R"({"type":3})", R"(Invalid union type "3"!)"},
    };
    for (const auto& c : cases) {
        try {
            (void)read(c.json);
            ADD_FAILURE() << c.json;
        } catch (const JsonUnionError& error) {
            EXPECT_STREQ(error.what(), c.message);
            EXPECT_EQ(error.key(), "type");
            EXPECT_EQ(error.unionName(), "OrdersDispatchStrategy");
        }
    }
    EXPECT_THROW((void)read(R"({"type":"priority"})"), JsonReadError);
    EXPECT_THROW((void)read(R"({"type":"priority","confirmerIds":["u1",2]})"), JsonReadError);
    EXPECT_THROW((void)read(R"({"type":"weightedRandom","weights":{"u1":"30"}})"), JsonReadError);
    EXPECT_THROW((void)read(R"(["random"])"), JsonReadError);
}

TEST(OrdersDispatchStrategyTest, EqualityIgnoresTheHeldDiscriminator)
{
    EXPECT_EQ(read(R"({"type":"random"})"), OrdersDispatchStrategy(OrdersDispatchStrategyRandom{.type = "other"}));
    EXPECT_EQ(read(R"({"type":"random"})").hash(), OrdersDispatchStrategy(OrdersDispatchStrategyRandom{}).hash());
    EXPECT_NE(read(R"({"type":"random"})"), read(R"({"type":"firstUpdate"})"));
    EXPECT_NE(read(R"({"type":"roundRobin"})"), read(R"({"type":"roundRobin","sortBy":"userId"})"));
    EXPECT_EQ(read(R"({"type":"weightedRandom","weights":{"a":1,"b":2}})"),
              read(R"({"type":"weightedRandom","weights":{"b":2,"a":1}})"));
}

}  // namespace selvo
