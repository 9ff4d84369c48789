#include "selvo/utils/slugify.h"

#include <gtest/gtest.h>

TEST(SlugifyTest, KeepsLettersAndJoinsWordsWithOneHyphen)
{
    struct Case {
        QString text;
        QString slug;
    } cases[] = {
        {"Hello World 2024!", "hello-world"},
        {"123 !!", ""},
        {"--a__b - _c--", "a-b-c"},
        {u"قميص أزرق"_qs, u"قميص-أزرق"_qs},
        {u"Café Noir"_qs, "caf-noir"},
        {u"رقم ٣"_qs, u"رقم-٣"_qs},
        {"a1b", "ab"},
        {"  ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(selvo::slugify(c.text), c.slug) << c.text.toStdString();
}
