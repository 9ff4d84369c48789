// The property fields' readers and writers as tables: colours, numbers, the
// slider's set-up and box, date and time texts, select matching, code language.
#include "selvo_deroruda/src/storefront/schema_props/property_values.h"
#include "selvo_deroruda/src/storefront/template_doc/prop_tool.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

using template_doc::PropToolSlider;
using template_doc::SelectOptionEntry;

TEST(PropertyValues, ColourFromIntegerOrTextAndItsLabel)
{
    const struct {
        const char* value;
        const char* label;
    } cases[] = {
        {"4294901760", "#FFFF0000"},          // an integer as it is
        {"\"4294901760\"", "#FFFF0000"},      // decimal text
        {"\"0xFF00FF00\"", "#FF00FF00"},      // hexadecimal text
        {"\"#1E88E5\"", "#FF1E88E5"},         // "#RRGGBB" is opaque
        {"\"#801E88E5\"", "#801E88E5"},       // "#AARRGGBB"
        {"\"#F00\"", "#FFFFFFFF"},            // anything else: opaque white
        {"\"#GG0000\"", "#FFFFFFFF"},
        {"\"99999999999999999999999\"", "#FFFFFFFF"},  // too long for 64 bits
        {"8589934591", "#FFFFFFFF"},          // only the low 32 bits
        {"4278190335.0", "#FF0000FF"},
        {"null", "#FFFFFFFF"},
        {"true", "#FFFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(propColorLabel(propColorValue(Json::parse(c.value))), QString::fromLatin1(c.label)) << c.value;
}

TEST(PropertyValues, NumbersParseOnlyWhenFinite)
{
    const struct {
        const char* text;
        std::optional<double> number;
    } cases[] = {
        {"12.5", 12.5}, {" 7 ", 7.0}, {"-3", -3.0}, {"abc", std::nullopt}, {"", std::nullopt}, {"inf", std::nullopt},
        {"1e3", 1000.0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePropNumber(QString::fromLatin1(c.text)), c.number) << c.text;
}

TEST(PropertyValues, SliderSetUpAndItsFaults)
{
    const struct {
        PropToolSlider tool;
        std::optional<int> divisions;
        bool enabled;
    } cases[] = {
        {{}, 100, true},                    // 0 to 100 by 1
        {{0.0, 100.0, 3.0}, 33, true},
        {{0.0, 7.0, 2.0}, 4, true},         // 3.5 rounds away from zero
        {{0.0, 10.0, 0.5}, 20, true},
        {{0.0, 10.0, 0.0}, std::nullopt, true},      // no step: continuous
        {{0.0, 10.0, -1.0}, std::nullopt, true},
        {{0.0, 5000.0, 1.0}, std::nullopt, true},    // too many divisions: continuous
        {{0.0, 1000.0, 1.0}, 1000, true},
        {{5.0, 5.0, 1.0}, std::nullopt, false},      // maximum not above the minimum
        {{9.0, 2.0, 1.0}, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const PropSliderSetup setup = propSliderSetup(c.tool);
        EXPECT_EQ(setup.divisions, c.divisions) << c.tool.min.value_or(-1) << " " << c.tool.max.value_or(-1);
        EXPECT_EQ(setup.enabled, c.enabled) << c.tool.min.value_or(-1) << " " << c.tool.max.value_or(-1);
    }
    EXPECT_EQ(propSliderDivisions(0, 5, 2), 3);   // 2.5 → 3
    EXPECT_EQ(propSliderDivisions(0, -5, 2), -3);  // −2.5 → −3
}

TEST(PropertyValues, SliderPositionBoxTextAndChecks)
{
    const PropSliderSetup setup = propSliderSetup({0.0, 50.0, 1.0});
    EXPECT_EQ(propSliderPosition(setup, std::nullopt), 0.0);
    EXPECT_EQ(propSliderPosition(setup, Json(75.0)), 50.0);  // shown at the bound, nothing written
    EXPECT_EQ(propSliderPosition(setup, Json(-4)), 0.0);
    EXPECT_EQ(propSliderPosition(setup, Json("12")), 0.0);
    EXPECT_EQ(propSliderPosition(setup, Json(12.5)), 12.5);
    EXPECT_EQ(propSliderBoxText(setup, 12.5), QStringLiteral("12"));
    EXPECT_EQ(propSliderBoxText(setup, 80.0), QStringLiteral("50"));
    EXPECT_EQ(propSliderBoxText(setup, -0.5), QStringLiteral("0"));
    // A template's slider may span any numbers: the box writes the whole part of each.
    EXPECT_EQ(propSliderBoxText(propSliderSetup({0.0, 1e20, 1.0}), 1e20), QStringLiteral("100000000000000000000"));
    EXPECT_EQ(propSliderBoxText(propSliderSetup({5.0, 5.0, 1.0}), -3e19), QStringLiteral("-30000000000000000000"));
    EXPECT_EQ(propSliderBoxError(setup, QStringLiteral("75")), QString::fromUtf8("يجب أن يكون هذا الحقل أصغر من 50.0"));
    EXPECT_EQ(propSliderBoxError(setup, QStringLiteral("-1")), QString::fromUtf8("يجب أن يكون هذا الحقل أكبر من 0.0"));
    EXPECT_EQ(propSliderBoxError(setup, QStringLiteral("x")), QString::fromUtf8("يجب أن يكون هذا الحقل موجود"));
    EXPECT_EQ(propSliderBoxError(setup, QStringLiteral("20")), std::nullopt);
    EXPECT_EQ(propSliderBoxError(propSliderSetup({0.0, 12.5, 0.5}), QStringLiteral("13")),
              QString::fromUtf8("يجب أن يكون هذا الحقل أصغر من 12.5"));
}

TEST(PropertyValues, DateAndTimeTexts)
{
    EXPECT_EQ(propDateText(QDate(2025, 3, 14)), QStringLiteral("2025-03-14"));
    EXPECT_EQ(propDateTimeText(QDate(2025, 3, 14), 9, 30), QStringLiteral("2025-03-14T09:30:00.000"));
    // Latin digits in every locale, two of each.
    EXPECT_EQ(propTimeText(9, 30), QStringLiteral("09:30"));
    EXPECT_EQ(propTimeText(23, 5), QStringLiteral("23:05"));
    EXPECT_EQ(propDatePickerRange(QDate(2026, 12, 16)), std::make_pair(QDate(2016, 1, 1), QDate(2036, 1, 1)));
}

TEST(PropertyValues, SelectMatchingAndCodeLanguage)
{
    const std::vector<SelectOptionEntry> options{{"1", "One"}, {"2", "Two"}};
    EXPECT_EQ(propSelectedOption(options, Json("2")), 1u);
    EXPECT_EQ(propSelectedOption(options, Json(1)), 0u);  // numbers match by their text
    EXPECT_EQ(propSelectedOption(options, Json("3")), std::nullopt);
    EXPECT_EQ(propSelectedOption(options, std::nullopt), std::nullopt);

    const struct {
        const char* lang;
        GenerateSimpleCodeLanguage language;
    } languages[] = {
        {"css", GenerateSimpleCodeLanguage::css},       {"JavaScript", GenerateSimpleCodeLanguage::javascript},
        {"MARKDOWN", GenerateSimpleCodeLanguage::markdown}, {"html", GenerateSimpleCodeLanguage::html},
        {"ts", GenerateSimpleCodeLanguage::html},       {"", GenerateSimpleCodeLanguage::html},
    };
    for (const auto& c : languages)
        EXPECT_EQ(propCodeLanguage(c.lang), c.language) << c.lang;
}

}  // namespace
}  // namespace selvo::ui
