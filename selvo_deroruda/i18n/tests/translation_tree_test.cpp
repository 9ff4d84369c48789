#include "selvo_deroruda/i18n/plural_rules.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_app_desktop_update.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_create_or_update_order_form.h"
#include "selvo_deroruda/i18n/strings_image_prompt_wizard.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/i18n/strings_walk.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/i18n/translation_table.h"
#include "table_reader.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QSet>

#include <typeinfo>

namespace selvo::i18n {
namespace {

using testing::TableRow;

std::unique_ptr<Translations> makeRoot(AppLocale locale)
{
    return Translations::create(TranslationTable::parse(embeddedTable(locale), locale));
}

// One root per locale for the whole test program.
const Translations& root(AppLocale locale)
{
    static const std::unique_ptr<Translations> roots[] = {makeRoot(AppLocale::ar), makeRoot(AppLocale::en),
                                                          makeRoot(AppLocale::fr)};
    return *roots[int(locale)];
}

QString localeTag(AppLocale locale)
{
    switch (locale) {
    case AppLocale::ar:
        return QStringLiteral("Ar");
    case AppLocale::en:
        return QStringLiteral("En");
    case AppLocale::fr:
        return QStringLiteral("Fr");
    }
    return {};
}

QString categoryName(PluralCategory category)
{
    static const char* names[] = {"zero", "one", "two", "few", "many", "other"};
    return QString::fromLatin1(names[int(category)]);
}

// Records what the generated accessors give, to compare with the tables.
struct Recorder final : TranslationWalker {
    AppLocale locale;
    QStringList wrongTypes;
    QSet<QString> sections;
    QHash<QString, QString> values;  // "path key" (+ " count" for plurals)
    QHash<QString, QList<QStringList>> lists;

    explicit Recorder(AppLocale l) : locale(l) {}

    void section(const QString& path, const TranslationSection& s, const char* typeBase) override
    {
        sections.insert(path);
        // The Arabic root is Translations; every other type carries its locale tag.
        const QString expected = path.isEmpty() && locale == AppLocale::ar
                                     ? QStringLiteral("Translations")
                                     : QString::fromLatin1(typeBase) + localeTag(locale);
        const QByteArray mangled = typeid(s).name();
        if (!mangled.contains(QByteArray::number(expected.size()) + expected.toLatin1()) ||
            s.locale() != locale || s.i18nRoot().locale() != locale)
            wrongTypes.append(path + QStringLiteral(" is ") + QString::fromLatin1(mangled));
    }
    void text(const QString& path, const QString& key, const QString& value) override
    {
        values.insert(path + u' ' + key, value);
    }
    void formatted(const QString& path, const QString& key, const QString& value) override
    {
        values.insert(path + u' ' + key, value);
    }
    void plural(const QString& path, const QString& key, qint64 count, const QString& value) override
    {
        values.insert(path + u' ' + key + u' ' + QString::number(count), value);
    }
    void list(const QString& path, const QString& key, const QList<QStringList>& value) override
    {
        lists.insert(path + u' ' + key, value);
    }
};

QString filled(QString text, const TableRow& row, qint64 pluralCount = -1)
{
    for (qsizetype i = 0; i < row.params.size(); ++i) {
        QString value;
        if (row.paramTypes[i] == u"text")
            value = u'<' + row.params[i] + u'>';
        else
            value = QString::number(pluralCount >= 0 ? pluralCount : 10 + i);
        text.replace(u'{' + row.params[i] + u'}', value);
    }
    return text;
}

class TranslationTreeTest : public ::testing::TestWithParam<AppLocale> {};

// Every section reached from a root is of the root's locale and type, and every
// leaf gives the table's text of that locale (English where the cell is empty).
TEST_P(TranslationTreeTest, EveryLeafReadsItsLocalesTableThroughItsLocalesTypes)
{
    const AppLocale locale = GetParam();
    const QString code = languageCode(locale);
    Recorder recorder(locale);
    walkTranslations(root(locale), recorder);
    EXPECT_TRUE(recorder.wrongTypes.isEmpty()) << recorder.wrongTypes.join(u'\n').toStdString();

    QHash<QString, QList<QStringList>> expectedLists;
    int leaves = 0;
    qsizetype expectedValues = 0;
    for (const TableRow& row : testing::readTables()) {
        const QString where = row.file + u':' + QString::number(row.line);
        if (row.kind == u"section") {
            EXPECT_TRUE(recorder.sections.contains(row.path)) << where.toStdString();
            continue;
        }
        const QString id = row.path + u' ' + row.key;
        const QString cell = row.text(code).isEmpty() && row.kind != u"list" ? row.en : row.text(code);
        if (row.kind == u"list") {
            expectedLists[id].append(cell.isEmpty() ? QStringList() : cell.split(u'|'));
            continue;
        }
        ++leaves;
        if (row.kind == u"plural") {
            const QHash<QString, QString> forms = testing::pluralForms(cell);
            expectedValues += pluralSampleCounts().size();
            for (qint64 count : pluralSampleCounts()) {
                const QString form = forms.value(categoryName(pluralCategory(locale, count)), forms.value("other"));
                EXPECT_EQ(recorder.values.value(id + u' ' + QString::number(count)), filled(form, row, count))
                    << where.toStdString() << " count " << count;
            }
        } else {
            ++expectedValues;
            ASSERT_TRUE(recorder.values.contains(id)) << where.toStdString();
            EXPECT_EQ(recorder.values.value(id), filled(cell, row)) << where.toStdString();
        }
    }
    EXPECT_EQ(recorder.values.size(), expectedValues);
    EXPECT_GT(leaves, 2900);
    EXPECT_EQ(recorder.lists, expectedLists);
}

INSTANTIATE_TEST_SUITE_P(Locales, TranslationTreeTest,
                         ::testing::Values(AppLocale::ar, AppLocale::en, AppLocale::fr),
                         [](const auto& info) { return languageCode(info.param).toStdString(); });

TEST(TranslationSectionsTest, ASectionIsMadeOnceAndBelongsToItsRoot)
{
    const Translations& fr = root(AppLocale::fr);
    const TranslationsAppGeneralAr& general = fr.app().general();
    EXPECT_EQ(&general, &fr.app().general());
    EXPECT_EQ(&fr.app().orders().dialogs().maystro().status(), &fr.app().orders().dialogs().maystro().status());
    EXPECT_EQ(&general.i18nRoot(), &fr);
    EXPECT_NE(&general, &root(AppLocale::en).app().general());
    EXPECT_EQ(root(AppLocale::en).app().general().locale(), AppLocale::en);
    EXPECT_EQ(&fr.i18nRoot(), &fr);
}

struct TextCase {
    AppLocale locale;
    QString confirm, cancel, imported, call;
};

TEST(TranslationSectionsTest, GivesEachLocalesTextsAndAssemblesParameterisedTexts)
{
    const TextCase cases[] = {
        {AppLocale::ar, "تأكيد", "إلغاء", "تم استيراد 3 من 10 منتج", "إتصال"},
        {AppLocale::en, "Confirm", "Cancel", "Imported 3 of 10 products", "Call"},
        {AppLocale::fr, "Confirmer", "Annuler", "3 sur 10 produits importés", "Appeler"},
    };
    for (const TextCase& c : cases) {
        const Translations& r = root(c.locale);
        EXPECT_EQ(r.app().general().confirm(), c.confirm);
        EXPECT_EQ(r.app().general().cancel(), c.cancel);
        EXPECT_EQ(r.app().general().import().importedOfProducts(3, 10), c.imported);
        EXPECT_EQ(r.ordersView().ui().swipeActions().call(), c.call);
        EXPECT_EQ(r.createOrUpdateOrderForm().call(), c.call);
    }
    // Word order is each locale's own; the value is inserted as is.
    EXPECT_EQ(root(AppLocale::ar).app().general().import().confirmSelectionCount(4), "4 تأكيد اختيار");
    EXPECT_EQ(root(AppLocale::en).ordersView().thisOrderIsUnderReviewBy("Sara"),
              "This order is under review by \"Sara\". Do you want to continue?");
    EXPECT_EQ(root(AppLocale::en).app().desktopUpdate().downloadProgress(38), "38%");
    EXPECT_EQ(root(AppLocale::fr).app().desktopUpdate().downloadProgress(38), "38 %");
    EXPECT_EQ(root(AppLocale::ar).app().desktopUpdate().downloadProgress(38), "38٪");
}

TEST(TranslationSectionsTest, PluralTextsPickTheFormOfTheLocalesRule)
{
    const auto& en = root(AppLocale::en).templateEditor();
    EXPECT_EQ(en.saveToLibraryReferenceChildren(1, 1), "Contains 1 reference child. It will keep tracking its source.");
    EXPECT_EQ(en.saveToLibraryReferenceChildren(0, 0),
              "Contains 0 reference children. They will keep tracking their sources.");
    const auto& fr = root(AppLocale::fr).templateEditor();
    EXPECT_EQ(fr.saveToLibraryReferenceChildren(0, 0),
              "Contient 0 enfant de type référence. Il continuera à suivre sa source.");
    // No French text has a "many" form: a million takes "other".
    EXPECT_EQ(fr.saveToLibraryReferenceChildren(1000000, 1000000),
              "Contient 1000000 enfants de type référence. Ils continueront à suivre leurs sources.");
    const auto& ar = root(AppLocale::ar).templateEditor();
    EXPECT_EQ(ar.saveToLibraryReferenceChildren(0, 0), "لا يحتوي على عناصر مرجعية.");
    EXPECT_EQ(ar.saveToLibraryReferenceChildren(2, 2), "يحتوي على عنصرَيْن مرجعيَّيْن. سيستمرّان في الإشارة إلى مصدريهما.");
    EXPECT_EQ(ar.saveToLibraryReferenceChildren(103, 103), "يحتوي على 103 عناصر مرجعية. ستستمرّ في الإشارة إلى مصادرها.");
    EXPECT_EQ(ar.saveToLibraryReferenceChildren(111, 111), "يحتوي على 111 عنصرًا مرجعيًّا. ستستمرّ في الإشارة إلى مصادرها.");
    EXPECT_EQ(ar.saveToLibraryReferenceChildren(101, 101), "يحتوي على 101 عنصر مرجعي. ستستمرّ في الإشارة إلى مصادرها.");
}

TEST(TranslationSectionsTest, AnswersReadsByName)
{
    for (AppLocale locale : supportedLocales()) {
        const Translations& r = root(locale);
        const auto& currency = r.app().general().selectedCurrency();
        ASSERT_NE(currency.textByKey(u"name"), nullptr);
        EXPECT_EQ(*currency.textByKey(u"name"), currency.name());
        EXPECT_EQ(*r.ordersView().ui().swipeActions().textByKey(u"call"), r.ordersView().ui().swipeActions().call());
        EXPECT_EQ(r.app().orders().fields().sectionByKey(u"metadata"), &r.app().orders().fields().metadata());
        const TranslationSection* dialog = r.app().integrations().security().sectionByKey(u"dialog");
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(*dialog->textByKey(u"disconnectConfirmation"),
                  r.app().integrations().security().dialog().disconnectConfirmation());
        EXPECT_EQ(*r.app().integrations().googleSheets().textByKey(u"disconnectConfirmation"),
                  r.app().integrations().googleSheets().disconnectConfirmation());
        EXPECT_EQ(*r.settingsView().general().textByKey(u"name"), r.settingsView().general().name());
        const TranslationSection& customize = r.imagePromptWizard().customizeStep();
        for (const char16_t* key : {u"imageSizeLabel", u"resolutionLabel", u"imageSize1K", u"imageSize2K",
                                    u"imageSize4K", u"inputResolutionLow", u"inputResolutionMedium",
                                    u"inputResolutionHigh"})
            EXPECT_NE(customize.textByKey(key), nullptr) << QString::fromUtf16(key).toStdString();
        EXPECT_EQ(r.textByKey(u"app"), nullptr);
        EXPECT_EQ(r.sectionByKey(u"app"), &r.app());
        EXPECT_EQ(r.sectionByKey(u"nothing"), nullptr);
        EXPECT_EQ(currency.textByKey(u"nothing"), nullptr);
    }
    EXPECT_EQ(*root(AppLocale::fr).imagePromptWizard().customizeStep().textByKey(u"imageSize2K"), "2K (Moyen)");
    // A parameterised text is a method, not a text read by name.
    EXPECT_EQ(root(AppLocale::en).app().general().import().textByKey(u"importedOfProducts"), nullptr);
}

TEST(TranslationSectionsTest, TokenTextsKeepTheirTokensUntilTheViewFillsThem)
{
    const QString& selected = root(AppLocale::en).app().dashboard().sections().statistics().selectedState();
    EXPECT_EQ(selected, "Selected State: {state}");
    EXPECT_EQ(fillTokens(selected, {{u"state", QStringLiteral("Oran")}}), "Selected State: Oran");
    EXPECT_EQ(fillTokens(QStringLiteral("{count} of {count} ({missing})"), {{u"count", QStringLiteral("3")}}),
              "3 of 3 ({missing})");
}

}  // namespace
}  // namespace selvo::i18n
