#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/locale_texts.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace selvo::ui {
namespace {

using i18n::AppLocale;
using Ago = i18n::TranslationsGAgoAr;

// Each age takes the largest whole unit, worded by the tables of the language
// asked for (the orders list had Arabic rows in English and French).
TEST(RelativeTime, TheLargestWholeUnitInTheLanguageAsked)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const struct {
        qint64 secondsBefore;
        QString (Ago::*unit)(qint64, qint64) const;
        qint64 count;
    } cases[] = {{1, &Ago::seconds, 1},          {59, &Ago::seconds, 59},         {60, &Ago::minutes, 1},
                 {3599, &Ago::minutes, 59},      {3 * 3600, &Ago::hours, 3},      {86400, &Ago::days, 1},
                 {13 * 86400, &Ago::weeks, 1},   {14 * 86400, &Ago::weeks, 2},    {29 * 86400, &Ago::weeks, 4},
                 {30 * 86400, &Ago::months, 1},  {364 * 86400, &Ago::months, 12}, {365 * 86400, &Ago::years, 1},
                 {3 * 365 * 86400, &Ago::years, 3}};
    for (const AppLocale locale : {AppLocale::ar, AppLocale::fr, AppLocale::en}) {
        const i18n::Translations& t = selvo::testing::textsIn(locale);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::to_string(int(locale)) + " " + std::to_string(c.secondsBefore));
            EXPECT_EQ(relativeTimeText(now.addSecs(-c.secondsBefore), now, t), (t.g().ago().*c.unit)(c.count, c.count));
        }
        // The moment itself, and one a clock running ahead puts in the future.
        EXPECT_EQ(relativeTimeText(now, now, t), t.g().ago().now());
        EXPECT_EQ(relativeTimeText(now.addSecs(90), now, t), t.g().ago().now());
    }
}

// The wording differs by language and Arabic keeps the Western digits of the
// rest of the application; its dual needs no digit.
TEST(RelativeTime, ArabicWordsTheDualAndWritesWesternDigits)
{
    const QDateTime now(QDate(2026, 12, 15), QTime(12, 0), Qt::UTC);
    const i18n::Translations& ar = selvo::testing::textsIn(AppLocale::ar);
    const QString fiveMinutes = relativeTimeText(now.addSecs(-5 * 60), now, ar);
    EXPECT_TRUE(fiveMinutes.contains(QLatin1Char('5'))) << fiveMinutes.toStdString();
    for (const QChar c : fiveMinutes)
        EXPECT_FALSE(c >= QChar(0x0660) && c <= QChar(0x0669)) << fiveMinutes.toStdString();
    const QString twoWeeks = relativeTimeText(now.addDays(-14), now, ar);
    EXPECT_FALSE(twoWeeks.contains(QLatin1Char('2'))) << twoWeeks.toStdString();
    EXPECT_NE(twoWeeks, relativeTimeText(now.addDays(-14), now, selvo::testing::textsIn(AppLocale::en)));
    EXPECT_NE(relativeTimeText(now.addDays(-14), now, selvo::testing::textsIn(AppLocale::fr)),
              relativeTimeText(now.addDays(-14), now, selvo::testing::textsIn(AppLocale::en)));
}

}  // namespace
}  // namespace selvo::ui
