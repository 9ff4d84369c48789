#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/i18n/translation_table.h"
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
// back to English; until it is done they are listed, not failed, except in the
// tables below, whose texts are all written. Set this when the last of them is
// written: from then on every leaf of every table needs all three texts.
constexpr bool kAllTextsWritten = true;

const QSet<QString> kWrittenTables{
    QStringLiteral("app_bar_actions.tsv"),
    QStringLiteral("dispatcher.tsv"),
    QStringLiteral("filter_builder.tsv"),
    QStringLiteral("g.tsv"),
    QStringLiteral("google_sheets_view.tsv"),
    QStringLiteral("image_landing_page_gen.tsv"),
    QStringLiteral("image_prompt_wizard.tsv"),
    QStringLiteral("integrations.tsv"),
    QStringLiteral("leaderboard.tsv"),
    QStringLiteral("mdm_express.tsv"),
    QStringLiteral("merchant_store_products_create_view.tsv"),
    QStringLiteral("orders_distribution_map.tsv"),
    QStringLiteral("orders_view.tsv"),
    QStringLiteral("partners_program.tsv"),
    QStringLiteral("payment_method_dialog.tsv"),
    QStringLiteral("product_landing_page.tsv"),
    QStringLiteral("product_landing_page_wizard.tsv"),
    QStringLiteral("settings_view.tsv"),
    QStringLiteral("shipping_prices.tsv"),
    QStringLiteral("template_editor.tsv"),
    QStringLiteral("templates.tsv"),
    QStringLiteral("zrexpress.tsv"),
};

// Leaves of the written tables whose Arabic text is Latin on purpose: names,
// codes and sample values that read the same in every locale.
const QSet<QString> kLatinArabicTexts{
    QStringLiteral("ordersView.filters.deliveryServiceNames.orderDZ"),
    QStringLiteral("ordersView.ui.swipeActions.sms"),
    QStringLiteral("ordersView.filterBuilder.sourceOptions.meta"),
    QStringLiteral("settingsView.shippingMethods.maystro"),
    QStringLiteral("integrations.catalogCsv.tiktok"),
    QStringLiteral("integrations.catalogCsv.facebook"),
    QStringLiteral("merchantStoreProductsCreateView.variantsWizard.sku"),
    QStringLiteral("zrexpress.integration.zrExpress"),
    QStringLiteral("zrexpress.dialog.apiKeyHint"),
    QStringLiteral("zrexpress.dialog.tenantHint"),
    QStringLiteral("zrexpress.settings.webhookSecretHint"),
    QStringLiteral("partnersProgram.actions.sendMoney.dialog.amountHint"),
    QStringLiteral("appBarActions.language.english"),
    QStringLiteral("appBarActions.language.french"),
};

bool isLeaf(const TableRow& row)
{
    return row.kind != u"section" && row.kind != u"list";
}

TEST(TableDataTest, EveryLeafHasItsTextsInAllThreeLocales)
{
    QHash<QString, int> missing;
    QMap<QString, QPair<int, int>> perTable;  // file: French and Arabic cells to write
    QStringList missingInWrittenTables;
    for (const TableRow& row : testing::readTables()) {
        if (!isLeaf(row))
            continue;
        for (const QString& locale : kLocales) {
            if (!row.text(locale).isEmpty())
                continue;
            ++missing[locale];
            if (locale == u"fr")
                ++perTable[row.file].first;
            else if (locale == u"ar")
                ++perTable[row.file].second;
            if (locale != u"en" && kWrittenTables.contains(row.file))
                missingInWrittenTables.append(where(row) + QStringLiteral(" (") + locale + u')');
        }
    }
    EXPECT_EQ(missing.value("en"), 0) << "every leaf needs its English text";
    EXPECT_TRUE(missingInWrittenTables.isEmpty()) << missingInWrittenTables.join(u'\n').toStdString();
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

TEST(TableDataTest, ArabicTextsOfTheWrittenTablesAreInArabicScript)
{
    static const QRegularExpression arabic(QStringLiteral("\\p{Arabic}"));
    QStringList latin;
    for (const TableRow& row : testing::readTables()) {
        if (!isLeaf(row) || !kWrittenTables.contains(row.file))
            continue;
        const QString id = row.path + u'.' + row.key;
        const bool isArabic = row.ar.contains(arabic);
        if (!isArabic && !hasWordsBesideTokens(row.ar))
            continue;
        if (isArabic == kLatinArabicTexts.contains(id))
            latin.append(where(row) + (isArabic ? QStringLiteral(" is allowed Latin but reads Arabic") : QString()) +
                         QStringLiteral(": ") + row.ar);
    }
    EXPECT_TRUE(latin.isEmpty()) << latin.join(u'\n').toStdString();
}

// The instructions that the landing-page wizard hands to the AI generator are
// read by a model: each translation keeps every technical term in backticks
// and the paragraphs of the English text.
// A courier's or a service's description in sentences over lines (a painted card
// joins them into one paragraph): each line closes its sentence, in every language.
TEST(TableDataTest, IntegrationTextsCloseASentenceBeforeEachLineBreak)
{
    QStringList open;
    for (const TableRow& row : testing::readTables()) {
        if (!row.path.startsWith(u"app.integrations") && !row.path.startsWith(u"integrations"))
            continue;
        for (const QString& locale : kLocales) {
            const QStringList lines = row.text(locale).split(u'\n');
            for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
                const QString line = lines[i].trimmed();
                if (lines[i + 1].startsWith(u' ') || line.isEmpty())
                    continue;  // one sentence carried on to the next line
                if (!QStringLiteral(".!?:\u061F").contains(line.back()))
                    open << where(row) + QStringLiteral(" (") + locale + QStringLiteral("): ") + line;
            }
        }
    }
    EXPECT_TRUE(open.isEmpty()) << "lines that run into the next sentence:\n" << open.join(u'\n').toStdString();
}

TEST(TableDataTest, AiInstructionTextsKeepTheirTechnicalTerms)
{
    static const QRegularExpression term(QStringLiteral("`[^`]+`"));
    auto terms = [](const QString& text) {
        QStringList found;
        for (const QRegularExpressionMatch& m : term.globalMatch(text))
            found.append(m.captured());
        found.sort();
        return found.join(u' ').toStdString();
    };
    const QSet<QString> instructions{
        QStringLiteral("productLandingPageWizard.step1.aiPlusSeedInstructions"),
        QStringLiteral("productLandingPageWizard.aiPlusStructure.empathyShoppersDesignForTiredMobile"),
    };
    int seen = 0;
    for (const TableRow& row : testing::readTables()) {
        if (!instructions.contains(row.path + u'.' + row.key))
            continue;
        ++seen;
        for (const QString& locale : {QStringLiteral("fr"), QStringLiteral("ar")}) {
            EXPECT_EQ(terms(row.text(locale)), terms(row.en))
                << where(row).toStdString() << " " << locale.toStdString();
            EXPECT_EQ(row.text(locale).count(u"\n\n"), row.en.count(u"\n\n"))
                << where(row).toStdString() << " " << locale.toStdString();
        }
    }
    EXPECT_EQ(seen, instructions.size());
}

// A courier's name reads as the company writes it, in every language: its key on
// the wire ("ecotrack", "zrexpress") is no name. Web addresses and tokens are not names.
TEST(TableDataTest, CourierNamesAreSpelledAsTheCompaniesWriteThem)
{
    const QStringList names{QStringLiteral("Ecotrack"),   QStringLiteral("Yalidine"),   QStringLiteral("Procolis"),
                            QStringLiteral("Noest"),      QStringLiteral("Zimou"),      QStringLiteral("Ecomanager"),
                            QStringLiteral("Maystro"),    QStringLiteral("ZR Express"), QStringLiteral("MDM Express"),
                            QStringLiteral("OrderDZ")};
    QStringList alternatives;
    for (QString name : names)
        alternatives << name.replace(u' ', QStringLiteral("\\s?"));
    const QRegularExpression named(QStringLiteral("(?<![\\w./@{-])(") + alternatives.join(u'|')
                                       + QStringLiteral(")(?![\\w/}-])(?!\\.\\w)"),
                                   QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    QStringList wrong;
    for (const TableRow& row : testing::readTables())
        for (const QString& locale : kLocales)
            for (const QRegularExpressionMatch& m : named.globalMatch(row.text(locale)))
                if (!names.contains(m.captured(1)))
                    wrong << where(row) + QStringLiteral(" (") + locale + QStringLiteral("): ") + m.captured(1);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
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
    EXPECT_EQ(plurals, 14);
}

// The two plural texts give each locale's forms; the count picks the form by
// the locale's rule and fills the places that show it.
TEST(TableDataTest, TemplateEditorPluralTextsGiveEachLocalesForms)
{
    struct Forms {
        AppLocale locale;
        QHash<QString, QString> referenceChildren, embeddedCustom;
        QStringList formOfCount;  // the form each of kCounts takes
    };
    const qint64 kCounts[] = {0, 1, 2, 3, 11, 100};
    const Forms locales[] = {
        {AppLocale::en,
         {{"one", "Contains {n} reference child. It will keep tracking its source."},
          {"other", "Contains {n} reference children. They will keep tracking their sources."}},
         {{"one", "Contains {n} inline custom child. It will be embedded — edits to the embedded copy won't "
                  "propagate to other places that use this component."},
          {"other", "Contains {n} inline custom children. They will be embedded — edits to the embedded copies "
                    "won't propagate to other places that use this component."}},
         {"other", "one", "other", "other", "other", "other"}},
        {AppLocale::fr,
         {{"one", "Contient {n} enfant de type référence. Il continuera à suivre sa source."},
          {"other", "Contient {n} enfants de type référence. Ils continueront à suivre leurs sources."}},
         {{"one", "Contient {n} enfant personnalisé intégré. Il sera intégré — les modifications apportées à la "
                  "copie intégrée ne se propageront pas aux autres endroits qui utilisent ce composant."},
          {"other", "Contient {n} enfants personnalisés intégrés. Ils seront intégrés — les modifications "
                    "apportées aux copies intégrées ne se propageront pas aux autres endroits qui utilisent ce "
                    "composant."}},
         {"one", "one", "other", "other", "other", "other"}},
        {AppLocale::ar,
         {{"zero", "لا يحتوي على عناصر مرجعية."},
          {"one", "يحتوي على عنصر مرجعي واحد. سيستمرّ في الإشارة إلى مصدره."},
          {"two", "يحتوي على عنصرَيْن مرجعيَّيْن. سيستمرّان في الإشارة إلى مصدريهما."},
          {"few", "يحتوي على {n} عناصر مرجعية. ستستمرّ في الإشارة إلى مصادرها."},
          {"many", "يحتوي على {n} عنصرًا مرجعيًّا. ستستمرّ في الإشارة إلى مصادرها."},
          {"other", "يحتوي على {n} عنصر مرجعي. ستستمرّ في الإشارة إلى مصادرها."}},
         {{"zero", "لا يحتوي على عناصر مخصّصة مضمَّنة."},
          {"one", "يحتوي على عنصر مخصّص واحد مضمَّن. سيُحفظ كنسخة داخل هذا المكوّن، ولن تنتقل تعديلات النسخة "
                  "المضمَّنة إلى الأماكن الأخرى التي تستخدم هذا المكوّن."},
          {"two", "يحتوي على عنصرَيْن مخصّصَين مضمَّنَيْن. سيُحفظان كنُسخ داخل هذا المكوّن، ولن تنتقل تعديلات "
                  "النُسخ المضمَّنة إلى الأماكن الأخرى التي تستخدم هذا المكوّن."},
          {"few", "يحتوي على {n} عناصر مخصّصة مضمَّنة. ستُحفظ كنُسخ داخل هذا المكوّن، ولن تنتقل تعديلات النُسخ "
                  "المضمَّنة إلى الأماكن الأخرى التي تستخدم هذا المكوّن."},
          {"many", "يحتوي على {n} عنصرًا مخصّصًا مضمَّنًا. ستُحفظ كنُسخ داخل هذا المكوّن، ولن تنتقل تعديلات "
                   "النُسخ المضمَّنة إلى الأماكن الأخرى التي تستخدم هذا المكوّن."},
          {"other", "يحتوي على {n} عنصر مخصّص مضمَّن. ستُحفظ كنُسخ داخل هذا المكوّن، ولن تنتقل تعديلات النُسخ "
                    "المضمَّنة إلى الأماكن الأخرى التي تستخدم هذا المكوّن."}},
         {"zero", "one", "two", "few", "many", "other"}},
    };
    for (const Forms& f : locales) {
        const auto root = Translations::create(TranslationTable::parse(embeddedTable(f.locale), f.locale));
        const TranslationsTemplateEditorAr& editor = root->templateEditor();
        ASSERT_EQ(f.formOfCount.size(), qsizetype(std::size(kCounts)));
        for (qsizetype i = 0; i < f.formOfCount.size(); ++i) {
            const qint64 count = kCounts[i];
            const QString& form = f.formOfCount[i];
            const QString n = QString::number(count);
            const std::string at = languageCode(f.locale).toStdString() + " " + n.toStdString();
            ASSERT_TRUE(f.referenceChildren.contains(form) && f.embeddedCustom.contains(form)) << at;
            EXPECT_EQ(editor.saveToLibraryReferenceChildren(count, count).toStdString(),
                      QString(f.referenceChildren.value(form)).replace(QStringLiteral("{n}"), n).toStdString())
                << at;
            EXPECT_EQ(editor.saveToLibraryEmbeddedCustom(count, count).toStdString(),
                      QString(f.embeddedCustom.value(form)).replace(QStringLiteral("{n}"), n).toStdString())
                << at;
        }
    }
}

// The texts read in place are the blob's, slot by slot: Arabic and Latin
// letters, emoji (two UTF-16 units), escapes and hex digits after them, empty slots.
TEST(TableDataTest, TheTextsReadInPlaceAreTheBlobsTexts)
{
    for (const AppLocale locale : {AppLocale::ar, AppLocale::en, AppLocale::fr}) {
        SCOPED_TRACE(languageCode(locale).toStdString());
        const auto decoded = TranslationTable::parse(embeddedTable(locale), locale);
        const auto inPlace = TranslationTable::embedded(locale);
        ASSERT_EQ(inPlace->locale(), locale);
        ASSERT_EQ(inPlace->groupCount(), decoded->groupCount());
        const std::vector<int>& counts = detail::groupSlotCounts();
        for (int g = 0; g < decoded->groupCount(); ++g)
            for (int i = 0; i < counts[std::size_t(g)]; ++i)
                ASSERT_EQ(inPlace->group(g)[i], decoded->group(g)[i]) << "group " << g << " slot " << i;
    }
}

}  // namespace
}  // namespace selvo::i18n
