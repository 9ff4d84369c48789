#include "selvo_deroruda/src/settings/store_settings/brand/brand_rules.h"

#include "selvo/core/model/parse.h"

#include <gtest/gtest.h>

namespace selvo::ui::store_settings {
namespace {

TEST(BrandRules, ColourTextsReadAsHexIntegersKeepingTheirLow32Bits)
{
    struct Case {
        const char* text;
        std::optional<ArgbColor> color;
    };
    const Case cases[] = {
        {"ff3f51b5", 0xFF3F51B5},
        {"FF3F51B5", 0xFF3F51B5},
        {"0", 0},
        {"ff0000", 0x00FF0000},                       // six digits: alpha 0
        {"1ff3f51b5", 0xFF3F51B5},                     // more than eight: the low 32 bits
        {"7fffffffffffffff", 0xFFFFFFFF},
        {"-1", 0xFFFFFFFF},
        {"+ff", 0xFF},
        {"8000000000000000", std::nullopt},            // wider than 64 bits signed
        {"ffffffffffffffffffff", std::nullopt},
        {"#fff", std::nullopt},
        {"0xfff", std::nullopt},
        {"", std::nullopt},
        {" ff", std::nullopt},
        {"ff ", std::nullopt},
        {"fg", std::nullopt},
        {"-", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(decorationColorFromText(QString::fromLatin1(c.text)), c.color) << c.text;
}

TEST(BrandRules, ThePartnerIsBlackOnlyAboveHalfLuminance)
{
    struct Case {
        ArgbColor color;
        ArgbColor partner;
    };
    const Case cases[] = {
        {0xFF3F51B5, 0xFFFFFFFF},  // indigo
        {0xFFFFEB3B, 0xFF000000},  // yellow
        {0xFFFF0000, 0xFFFFFFFF},  // red, about 0.21
        {0x00FF0000, 0xFFFFFFFF},  // alpha ignored
        {0xFFFFFFFF, 0xFF000000},
        {0xFF000000, 0xFFFFFFFF},
        {0xFFBCBCBC, 0xFF000000},  // about 0.50 + a little
        {0xFFBBBBBB, 0xFFFFFFFF},  // just below 0.5
        {0x00FFFFFF, 0xFF000000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(partnerColor(c.color), c.partner) << std::hex << c.color;
}

TEST(BrandRules, ADecorationChangesOnlyTheColourAndItsPartner)
{
    Store store = parseModel<Store>(R"({"id":"s1","name":"S","slug":"s","userId":"u","createdAt":"2024-01-01T00:00:00Z",)"
                                    R"("updatedAt":"2024-01-01T00:00:00Z"})");
    const StoreDecoration defaults = decorationWith(store, DecorationColor::secondaryDark, 0xFFFFEB3B);
    EXPECT_EQ(defaults.secondaryDark, 0xFFFFEB3B);
    EXPECT_EQ(defaults.onSecondaryDark, 0xFF000000);
    EXPECT_EQ(defaults.primary, 0xFF4CAF50);
    EXPECT_TRUE(defaults.useLogoDarkFilter);

    StoreDecoration stored;
    stored.primaryDark = 0xFF123456;
    stored.showStoreNameInHeader = false;
    stored.theme = JsonMap{};
    store.decoration = stored;
    const StoreDecoration changed = decorationWith(store, DecorationColor::primary, 0xFF3F51B5);
    StoreDecoration expected = stored;
    expected.primary = 0xFF3F51B5;
    expected.onPrimary = 0xFFFFFFFF;
    EXPECT_EQ(changed, expected);
}

}  // namespace
}  // namespace selvo::ui::store_settings
