#include "table_reader.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QMap>
#include <QSet>

#include <iostream>

namespace selvo::i18n {
namespace {

using testing::TableRow;

const QStringList kLocales{QStringLiteral("en"), QStringLiteral("fr"), QStringLiteral("ar")};

QSet<QString> braces(const QString& text)
{
    static const QRegularExpression token(QStringLiteral("\\{(\\w+)\\}"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : token.globalMatch(text))
        found.insert(m.captured(1));
    return found;
}

QString where(const TableRow& row)
{
    return row.file + u':' + QString::number(row.line) + u' ' + row.path + u'.' + row.key;
}

// French and Arabic cells that the text-writing work still has to fill fall
// back to English; until it is done they are listed, not failed. Set this when
// the last of them is written: from then on every leaf needs all three texts.
constexpr bool kAllTextsWritten = false;

TEST(TableDataTest, EveryLeafHasItsTextsInAllThreeLocales)
{
    QHash<QString, int> missing;
    QMap<QString, QPair<int, int>> perTable;  // file: French and Arabic cells to write
    for (const TableRow& row : testing::readTables()) {
        if (row.kind == u"section" || row.kind == u"list")
            continue;
        for (const QString& locale : kLocales) {
            if (!row.text(locale).isEmpty())
                continue;
            ++missing[locale];
            if (locale == u"fr")
                ++perTable[row.file].first;
            else if (locale == u"ar")
                ++perTable[row.file].second;
        }
    }
    EXPECT_EQ(missing.value("en"), 0) << "every leaf needs its English text";
    if (kAllTextsWritten) {
        EXPECT_EQ(missing.value("fr"), 0);
        EXPECT_EQ(missing.value("ar"), 0);
    }
    std::cout << "texts still to write (French, Arabic): " << missing.value("fr") << ", " << missing.value("ar")
              << "\n";
    for (auto it = perTable.cbegin(); it != perTable.cend(); ++it)
        std::cout << "  " << it.key().toStdString() << ": " << it.value().first << ", " << it.value().second << "\n";
}

TEST(TableDataTest, TheTextsOfARowUseTheSameTokensAndParameters)
{
    QStringList wrong;
    for (const TableRow& row : testing::readTables()) {
        if (row.kind == u"section" || row.kind == u"list")
            continue;
        const QSet<QString> params(row.params.begin(), row.params.end());
        auto check = [&](const QString& text, const QString& locale) {
            const QSet<QString> found = braces(text);
            if (row.kind == u"param" && found != params)
                wrong.append(where(row) + QStringLiteral(" (") + locale + QStringLiteral(") parameters"));
            else if (row.kind == u"plural" && !(found - params).isEmpty())
                wrong.append(where(row) + QStringLiteral(" (") + locale + QStringLiteral(") parameters"));
            else if ((row.kind == u"token" || row.kind == u"plain") && found != braces(row.en))
                wrong.append(where(row) + QStringLiteral(" (") + locale + QStringLiteral(") tokens"));
            if (row.kind == u"plain" && !found.isEmpty())
                wrong.append(where(row) + QStringLiteral(" is a token text marked plain"));
        };
        for (const QString& locale : kLocales) {
            if (row.text(locale).isEmpty())
                continue;
            if (row.kind == u"plural") {
                for (const QString& form : testing::pluralForms(row.text(locale)))
                    check(form, locale);
            } else {
                check(row.text(locale), locale);
            }
        }
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}

TEST(TableDataTest, APluralTextHasItsOtherForm)
{
    int plurals = 0;
    for (const TableRow& row : testing::readTables()) {
        if (row.kind != u"plural")
            continue;
        ++plurals;
        for (const QString& locale : kLocales) {
            if (row.text(locale).isEmpty())
                continue;
            EXPECT_TRUE(testing::pluralForms(row.text(locale)).contains("other"))
                << where(row).toStdString() << " " << locale.toStdString();
        }
    }
    EXPECT_EQ(plurals, 2);
}

}  // namespace
}  // namespace selvo::i18n
