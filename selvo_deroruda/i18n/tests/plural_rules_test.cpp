#include "selvo_deroruda/i18n/plural_rules.h"

#include <gtest/gtest.h>

namespace selvo::i18n {
namespace {

struct PluralCase {
    AppLocale locale;
    qint64 count;
    PluralCategory expected;
};

TEST(PluralRulesTest, PicksTheCldrCardinalCategory)
{
    using enum PluralCategory;
    const PluralCase cases[] = {
        {AppLocale::en, 0, other},    {AppLocale::en, 1, one},       {AppLocale::en, 2, other},
        {AppLocale::en, 1000000, other},
        {AppLocale::fr, 0, one},      {AppLocale::fr, 1, one},       {AppLocale::fr, 2, other},
        {AppLocale::fr, 1000000, many}, {AppLocale::fr, 2000000, many}, {AppLocale::fr, 1000001, other},
        {AppLocale::ar, 0, zero},     {AppLocale::ar, 1, one},       {AppLocale::ar, 2, two},
        {AppLocale::ar, 3, few},      {AppLocale::ar, 10, few},      {AppLocale::ar, 11, many},
        {AppLocale::ar, 99, many},    {AppLocale::ar, 100, other},   {AppLocale::ar, 101, other},
        {AppLocale::ar, 102, other},  {AppLocale::ar, 103, few},     {AppLocale::ar, 111, many},
        {AppLocale::ar, 200, other},  {AppLocale::ar, 1000, other},
    };
    for (const PluralCase& c : cases)
        EXPECT_EQ(pluralCategory(c.locale, c.count), c.expected)
            << languageCode(c.locale).toStdString() << " " << c.count;
}

}  // namespace
}  // namespace selvo::i18n
