#include "selvo/core/errors.h"
#include "selvo/core/json.h"
#include "selvo/core/json_number.h"
#include "selvo/core/parsed_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <simdjson.h>

using selvo::Json;

TEST(JsonTest, EqualityIgnoresMemberOrderAndComparesNumbersByValue)
{
    const Json a = Json::parse(R"({"a":1,"b":[1,{"c":2}]})");
    const Json b = Json::parse(R"({"b":[1.0,{"c":2}],"a":1.0})");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());

    struct Case {
        const char* left;
        const char* right;
        bool equal;
    } cases[] = {
        {"[1,2]", "[2,1]", false},
        {"1", "1.5", false},
        {"4294967295", "4294967295.0", true},
        {R"({"a":null})", "{}", false},
        {"null", "null", true},
        {R"("1")", "1", false},
        {"18446744073709551615", "-1", false},
    };
    for (const auto& c : cases) {
        const Json l = Json::parse(c.left);
        const Json r = Json::parse(c.right);
        EXPECT_EQ(l == r, c.equal) << c.left << " vs " << c.right;
        if (c.equal) {
            EXPECT_EQ(l.hash(), r.hash()) << c.left;
        }
    }
}

TEST(JsonTest, KeepsIntegersAndRealsApartWhenWriting)
{
    EXPECT_EQ(Json::parse(R"({"z":1500.0,"a":1500,"m":4294967295})").dump(), R"({"z":1500.0,"a":1500,"m":4294967295})");

    simdjson::dom::parser parser;
    const char text[] = R"({"z":1500.0,"a":1500,"big":18446744073709551615,"s":"\u0627"})";
    const Json fromSimd = Json::fromElement(parser.parse(text, sizeof text - 1).value());
    EXPECT_EQ(fromSimd.dump(), R"({"z":1500.0,"a":1500,"big":18446744073709551615,"s":"ا"})");
}

TEST(JsonTest, WholeNumbersOfRealsAreTruncatedAndClamped)
{
    struct Case {
        const char* text;
        std::int64_t whole;
    } cases[] = {
        {"12", 12},
        {"-7.9", -7},
        {"2.5", 2},
        {"9223372036854775807", INT64_MAX},
        {"18446744073709551615", INT64_MAX},
        {"1e300", INT64_MAX},
        {"-1e300", INT64_MIN},
        {"9.3e18", INT64_MAX},
        {"\"12\"", 0},
        {"null", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selvo::jsonInt64(Json::parse(c.text).value()), c.whole) << c.text;
}

TEST(JsonTest, MalformedTextIsAReadError)
{
    EXPECT_THROW((void)Json::parse("{"), selvo::JsonReadError);
}

TEST(JsonTest, CopiesWithChangesLeaveTheOriginal)
{
    const Json base = Json::object({{"a", 1}, {"b", 2}});
    const Json changed = base.with("a", "x").with("c", nullptr);
    EXPECT_EQ(base.dump(), R"({"a":1,"b":2})");
    EXPECT_EQ(changed.dump(), R"({"a":"x","b":2,"c":null})");
    EXPECT_TRUE(base["missing"].isNull());
}

TEST(JsonTest, DocumentsBeyondTheBoundsAreRefusedAsReadErrors)
{
    const auto nested = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    const auto simdjsonDepth = [](const std::string& text) {
        return selvo::withParsedJson(text, [](simdjson::dom::element) { return 0; });
    };

    // At the bound both readers still read; one level more is refused.
    EXPECT_NO_THROW((void)Json::parse(nested(selvo::kMaxJsonDepth)));
    EXPECT_THROW((void)Json::parse(nested(selvo::kMaxJsonDepth + 1)), selvo::JsonReadError);
    EXPECT_NO_THROW((void)simdjsonDepth(nested(selvo::kMaxJsonDepth)));
    EXPECT_THROW((void)simdjsonDepth(nested(selvo::kMaxJsonDepth + 1)), selvo::JsonReadError);

    // A 100 MB answer of nested arrays is refused, not read into memory or recursed through.
    const std::string huge = nested(50u << 20);
    EXPECT_THROW((void)simdjsonDepth(huge), selvo::JsonReadError);
    EXPECT_THROW((void)Json::parse(huge), selvo::JsonReadError);

    // Longer than any answer: refused before parsing.
    const std::string tooLong(selvo::kMaxJsonBytes + 1, ' ');
    EXPECT_THROW((void)simdjsonDepth(tooLong), selvo::JsonReadError);
    EXPECT_THROW((void)Json::parse(tooLong), selvo::JsonReadError);
}
