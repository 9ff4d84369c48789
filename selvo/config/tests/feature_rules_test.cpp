#include "selvo/config/feature_rules.h"

#include <gtest/gtest.h>

namespace selvo {
namespace {

const PlatformRulesContext kDesktop(false, false, false, false);

TEST(FeatureRules, EvaluatesOnADesktopWhereEveryPlatformFlagIsFalse)
{
    const std::pair<const char*, bool> cases[] = {
        {"android", false},       {"ios+web", false},      {"android*ios", false}, {"!!web", false},
        {"!web", true},           {"!android*!ios", true}, {"android+!macos", true}, {"!android*ios", false},
        {"!android+ios", true},   {"Android", false},      {"(web)", false},       {"windows", false},
        {"web+", false},          {"web ios", false},      {"!", false},           {"webios", false},
        {"*web", false},          {"web**ios", false},     {"", true},             {" \t\u3000", true},
        {" ! android * ! ios ", true},
    };
    for (const auto& [rule, expected] : cases) {
        EXPECT_EQ(evaluateFeatureRules(QString::fromUtf8(rule), kDesktop), expected) << rule;
        EXPECT_EQ(evaluateFeatureRules(QString::fromUtf8(rule)), expected) << rule;  // this build is a desktop one
    }
}

TEST(FeatureRules, AndBindsTighterThanOrAndNotTighterThanBoth)
{
    const PlatformRulesContext android(true, false, false, false);
    const PlatformRulesContext web(false, false, true, false);
    EXPECT_TRUE(evaluateFeatureRules(u"web * !ios + android", android));
    EXPECT_TRUE(evaluateFeatureRules(u"web * !ios + android", web));
    EXPECT_FALSE(evaluateFeatureRules(u"!android * web", android));
    EXPECT_TRUE(evaluateFeatureRules(u"macos + android * web", PlatformRulesContext(false, false, false, true)));

    const auto parsed = parseFeatureRules(u"!android*ios");
    const auto* ok = std::get_if<FeatureRulesParseOk>(&parsed);
    ASSERT_TRUE(ok);
    const auto* conjunction = dynamic_cast<const FeatureRulesAnd*>(ok->root.get());
    ASSERT_TRUE(conjunction);
    ASSERT_EQ(conjunction->children().size(), 2u);
    EXPECT_TRUE(dynamic_cast<const FeatureRulesNot*>(conjunction->children()[0].get()));
    EXPECT_TRUE(dynamic_cast<const FeatureRulesVar*>(conjunction->children()[1].get()));
}

TEST(FeatureRules, TextFormHasNoSpacesAndParsesBack)
{
    const char16_t spaced[] = u"\u00A0web\u2028*\t! ios\uFEFF+\u205Fandroid\u3000";
    const std::pair<QStringView, const char*> cases[] = {
        {u"web * !ios + android", "web*!ios+android"},
        {spaced, "web*!ios+android"},
        {u"! ! macos", "!!macos"},
        {u"ios+web+android*macos*web", "ios+web+android*macos*web"},
    };
    for (const auto& [rule, text] : cases) {
        const auto parsed = parseFeatureRules(rule);
        const auto* ok = std::get_if<FeatureRulesParseOk>(&parsed);
        ASSERT_TRUE(ok) << text;
        EXPECT_EQ(ok->root->toString(), text);
        const auto again = parseFeatureRules(ok->root->toString());
        ASSERT_TRUE(std::holds_alternative<FeatureRulesParseOk>(again));
        EXPECT_EQ(std::get<FeatureRulesParseOk>(again).root->toString(), text);
    }
    EXPECT_TRUE(std::holds_alternative<FeatureRulesParseError>(parseFeatureRules(u"")));
}

// Found by fuzzing: a long run of "!" overflowed the stack.
TEST(FeatureRules, LongNegationRunsAreBounded)
{
    const auto negated = [](int count) { return QString(count, u'!') + QStringLiteral("web"); };
    const auto ok = parseFeatureRules(negated(256));
    ASSERT_TRUE(std::holds_alternative<FeatureRulesParseOk>(ok));
    EXPECT_FALSE(evaluateFeatureRules(negated(256), kDesktop));
    EXPECT_TRUE(evaluateFeatureRules(negated(255), kDesktop));
    EXPECT_TRUE(std::holds_alternative<FeatureRulesParseError>(parseFeatureRules(negated(257))));
    EXPECT_FALSE(evaluateFeatureRules(negated(1'000'000), kDesktop));
    EXPECT_TRUE(std::holds_alternative<FeatureRulesParseError>(parseFeatureRules(u" \u00A0\uFEFF ")));
}

}  // namespace
}  // namespace selvo
