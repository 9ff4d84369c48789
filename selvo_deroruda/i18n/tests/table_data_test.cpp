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

// Top-level sections whose French and Arabic texts are all written; add a
// section once its last cell is filled.
const QStringList kWrittenSections{QStringLiteral("app"), QStringLiteral("createOrUpdateOrderForm"),
                                   QStringLiteral("productsView"), QStringLiteral("voiceGen"),
                                   QStringLiteral("yalidine")};

// Leaves of those sections whose Arabic text is the English one: names, codes,
// addresses and sample values that read the same in every locale.
const QSet<QString> kArabicKeepsTheEnglishText{
    QStringLiteral("app.integrations.metaPixel.facebookIntegrationCard.metaBusiness"),
    QStringLiteral("app.integrations.metaPixel.selectPixelsDialog.id"),
    QStringLiteral("app.integrations.maystro.dialog.baseUrlHint"),
    QStringLiteral("app.integrations.webhooks.webhooks"),
    QStringLiteral("app.integrations.googleAnalytics.settings.measurementIdHint"),
    QStringLiteral("productsView.filters.sku"),
    QStringLiteral("productsView.embedCode.codeCopiedToClipboard"),
    QStringLiteral("productsView.embedCode.copyCode"),
    QStringLiteral("productsView.embedCode.html"),
    QStringLiteral("productsView.embedCode.javaScript"),
    QStringLiteral("yalidine.integration.yalidine"),
};

bool inWrittenSection(const TableRow& row)
{
    const QString top = row.path.section(u'.', 0, 0);
    return kWrittenSections.contains(top);
}

bool hasArabicScript(const QString& text)
{
    for (const QChar c : text)
        if (c.script() == QChar::Script_Arabic)
            return true;
    return false;
}

// A text that is nothing but its tokens and punctuation ("{communes}") has no
// words to write in any script.
bool hasWordsBesideTokens(const QString& text)
{
    static const QRegularExpression token(QStringLiteral("\\{\\w+\\}"));
    QString rest = text;
    rest.remove(token);
    for (const QChar c : rest)
        if (c.isLetter())
            return true;
    return false;
}

TEST(TableDataTest, TheWrittenSectionsHaveEveryText)
{
    QStringList missing;
    int rows = 0;
    for (const TableRow& row : testing::readTables()) {
        if (row.kind == u"section" || row.kind == u"list" || !inWrittenSection(row))
            continue;
        ++rows;
        for (const QString& locale : kLocales)
            if (row.text(locale).isEmpty())
                missing.append(where(row) + QStringLiteral(" (") + locale + u')');
    }
    EXPECT_GT(rows, 0);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u'\n').toStdString();
}

TEST(TableDataTest, ArabicTextsOfTheWrittenSectionsAreInArabicScript)
{
    QStringList latin;
    QStringList notEnglish;
    QSet<QString> seen;
    for (const TableRow& row : testing::readTables()) {
        if (row.kind == u"section" || row.kind == u"list" || !inWrittenSection(row) || row.ar.isEmpty())
            continue;
        const QString id = row.path + u'.' + row.key;
        if (kArabicKeepsTheEnglishText.contains(id)) {
            seen.insert(id);
            if (row.ar != row.en)
                notEnglish.append(where(row));
            continue;
        }
        if (hasWordsBesideTokens(row.ar) && !hasArabicScript(row.ar))
            latin.append(where(row) + QStringLiteral(": ") + row.ar);
    }
    EXPECT_TRUE(latin.isEmpty()) << "Arabic cells without Arabic script:\n" << latin.join(u'\n').toStdString();
    EXPECT_TRUE(notEnglish.isEmpty()) << "cells listed as keeping the English text:\n"
                                      << notEnglish.join(u'\n').toStdString();
    const QSet<QString> stale = kArabicKeepsTheEnglishText - seen;
    EXPECT_TRUE(stale.isEmpty()) << "listed leaves not in the tables: "
                                 << QStringList(stale.begin(), stale.end()).join(u", ").toStdString();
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
