#include "selvo_deroruda/i18n/list_items.h"
#include "selvo_deroruda/i18n/state_lookup.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_state.h"
#include "selvo_deroruda/i18n/translation_table.h"

#include <gtest/gtest.h>

#include <optional>

namespace selvo::i18n {
namespace {

const Translations& stateRoot(AppLocale locale)
{
    static const std::unique_ptr<Translations> roots[] = {
        Translations::create(TranslationTable::parse(embeddedTable(AppLocale::ar), AppLocale::ar)),
        Translations::create(TranslationTable::parse(embeddedTable(AppLocale::en), AppLocale::en)),
        Translations::create(TranslationTable::parse(embeddedTable(AppLocale::fr), AppLocale::fr))};
    return *roots[int(locale)];
}

qsizetype communeCount(const QList<QStringList>& cities)
{
    qsizetype n = 0;
    for (const QStringList& communes : cities)
        n += communes.size();
    return n;
}

TEST(StateTest, HoldsTheWilayasAndTheirCommunes)
{
    const TranslationsStateAr& en = stateRoot(AppLocale::en).state();
    const TranslationsStateAr& fr = stateRoot(AppLocale::fr).state();
    const TranslationsStateAr& ar = stateRoot(AppLocale::ar).state();
    EXPECT_EQ(en.names().size(), 58);
    EXPECT_EQ(en.names(), fr.names());
    EXPECT_EQ(ar.names().size(), 58);
    EXPECT_EQ(en.names()[15], "Alger");
    EXPECT_EQ(ar.names()[15], "الجزائر");

    const QList<QStringList> latin = en.cities();
    ASSERT_EQ(latin.size(), 58);
    EXPECT_EQ(communeCount(latin), 1542);
    EXPECT_EQ(fr.cities(), latin);
    for (const QStringList& communes : latin) {
        QStringList sorted = communes;
        std::sort(sorted.begin(), sorted.end());  // ascending character codes
        EXPECT_EQ(communes, sorted);
        EXPECT_EQ(QSet<QString>(communes.begin(), communes.end()).size(), communes.size());
    }

    const QList<QStringList> arabic = ar.cities();
    ASSERT_EQ(arabic.size(), 58);
    EXPECT_EQ(communeCount(arabic), 1315);
    for (int code = 1; code <= 58; ++code) {
        const qsizetype expected = code >= 36 && code <= 44 ? 0
                                   : code == 5 || code == 15 || code == 16 ? latin[code - 1].size() + 1
                                   : code == 19                           ? 44
                                   : code == 32                           ? 21
                                                                          : latin[code - 1].size();
        EXPECT_EQ(arabic[code - 1].size(), expected) << "wilaya " << code;
    }
    EXPECT_EQ(arabic[14][43], "لربا ناث إراثن");
    EXPECT_EQ(arabic[14][44], "لربا ناث إراثن");
    EXPECT_EQ(arabic[14][53], "وادوس");
    EXPECT_EQ(arabic[15][50], "راحولا");
    EXPECT_EQ(arabic[18][43], "تيزي نبشار");

    // Every read is a new list: changing one leaves the table as it was.
    QStringList names = ar.names();
    names[0] = QStringLiteral("changed");
    EXPECT_EQ(ar.names()[0], "أدرار");
}

struct CommuneCase {
    const char* wilaya;
    const char* commune;
    std::optional<QString> en;
    std::optional<QString> ar;
};

TEST(StateTest, LooksUpStoredPlaces)
{
    const CommuneCase cases[] = {
        {"16", "1", QStringLiteral("Ain Benian"), QStringLiteral("عين بنيان")},
        {"5", "23", QStringLiteral("Gosbat"), QStringLiteral("قصر بوحمرة")},
        {"19", "33", QStringLiteral("El Ouldja"), QStringLiteral("الأوريسيا")},
        {"19", "45", QStringLiteral("Maouaklane"), std::nullopt},
        {"36", "1", QStringLiteral("Ain El Assel"), std::nullopt},
        {"50", "1", QStringLiteral("Bordj Badji Mokhtar"), QStringLiteral("برج بادجي مختار")},
        {"58", "3", QStringLiteral("Hassi Gara"), QStringLiteral("حاسي جرة")},
        {"32", "3", QStringLiteral("Boualem"), QStringLiteral("بوقطب")},
        {"59", "1", std::nullopt, std::nullopt},
        {"1", "17", std::nullopt, std::nullopt},
        {"16", "0", std::nullopt, std::nullopt},
        {"0", "1", std::nullopt, std::nullopt},
        {"16", "x", std::nullopt, std::nullopt},
        {"", "1", std::nullopt, std::nullopt},
    };
    for (const CommuneCase& c : cases) {
        const QString w = QString::fromLatin1(c.wilaya);
        const QString k = QString::fromLatin1(c.commune);
        EXPECT_EQ(communeName(stateRoot(AppLocale::en).state(), w, k), c.en) << c.wilaya << "/" << c.commune;
        EXPECT_EQ(communeName(stateRoot(AppLocale::fr).state(), w, k), c.en) << c.wilaya << "/" << c.commune;
        EXPECT_EQ(communeName(stateRoot(AppLocale::ar).state(), w, k), c.ar) << c.wilaya << "/" << c.commune;
    }

    const TranslationsStateAr& ar = stateRoot(AppLocale::ar).state();
    EXPECT_EQ(wilayaName(ar, u"16"), "الجزائر");
    EXPECT_EQ(wilayaName(stateRoot(AppLocale::fr).state(), u" 16 "), "Alger");
    EXPECT_EQ(wilayaName(ar, u"50"), "برج بادية مختار");
    EXPECT_EQ(wilayaName(ar, u"59"), "59");
    EXPECT_EQ(wilayaName(ar, u"0"), "0");
    EXPECT_EQ(wilayaName(ar, u"Oran"), "Oran");
    EXPECT_EQ(wilayaName(ar, u"-3"), "-3");
    EXPECT_EQ(wilayaCodeAt(0), "1");
    EXPECT_EQ(wilayaCodeAt(57), "58");

    // One name read alone gives what splitting the whole list gave, in every locale.
    for (AppLocale locale : {AppLocale::ar, AppLocale::fr, AppLocale::en}) {
        const TranslationsStateAr& state = stateRoot(locale).state();
        const QStringList names = state.names();
        ASSERT_EQ(names.size(), 58);
        for (qsizetype i = -1; i <= names.size(); ++i) {
            const std::optional<QString> expected = i >= 0 && i < names.size() ? std::optional(names[i]) : std::nullopt;
            EXPECT_EQ(state.namesAt(i), expected) << int(locale) << " " << i;
        }
    }
}

TEST(StateTest, ListItemsKeepEmptyItemsAndTheLastOne)
{
    const QChar sep(0x1F);
    const QString joined = QStringLiteral("a") + sep + sep + QStringLiteral("c");
    EXPECT_EQ(listItemOf(joined, 0), QString("a"));
    EXPECT_EQ(listItemOf(joined, 1), QString());
    EXPECT_EQ(listItemOf(joined, 2), QString("c"));
    EXPECT_EQ(listItemOf(joined, 3), std::nullopt);
    EXPECT_EQ(listItemOf(QString(), 0), std::nullopt);
}

}  // namespace
}  // namespace selvo::i18n
