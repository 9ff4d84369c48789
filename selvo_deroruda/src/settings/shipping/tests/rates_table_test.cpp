// The rules of the per-wilaya rates: reading typed rates, the stored table as
// texts and back, CSV rows, the import of malformed files, carrier fees, the
// shipping methods list state and the sheet's checks.
#include "selvo/core/http_types.h"
#include "selvo/core/json.h"
#include "selvo/core/model/update_body.h"
#include "selvo/core/validation_exception.h"
#include "selvo/shipping_methods/shipping_method_create.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/utilities/csv_file.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/orders/delivery_send/known/known_couriers.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_sheet.h"
#include "selvo_deroruda/src/settings/shipping/shipping_methods_state.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QUrl>

namespace selvo::ui {
namespace {

ShippingRatesTable table(std::vector<std::optional<std::vector<std::optional<Number>>>> rows)
{
    std::vector<std::optional<List<std::optional<Number>>>> out;
    for (auto& row : rows)
        out.emplace_back(row ? std::optional(List<std::optional<Number>>(*row)) : std::nullopt);
    return ShippingRatesTable(std::move(out));
}

ShippingRateRow prices(std::optional<Number> desk, std::optional<Number> home)
{
    return List<std::optional<Number>>({desk, home});
}

TEST(RatesTable, ReadsWholeNumbersAsIntegersPlainDecimalsAsRealsAndNothingElse)
{
    struct Case {
        const char* text;
        std::optional<Number> value;
        bool whole;
    } cases[] = {
        {"350", Number(350), true},   {"  350  ", Number(350), true}, {"+5", Number(5), true},
        {"-3", Number(-3), true},     {"0450", Number(450), true},   {"0", Number(0), true},
        {"450.5", Number(450.5), false}, {".5", Number(0.5), false},  {"12.", Number(12.0), false},
        {"", std::nullopt, true},     {"12abc", std::nullopt, true}, {"nan", std::nullopt, true},
        {"inf", std::nullopt, true},  {"1e999", std::nullopt, true}, {"1e3", std::nullopt, true},
        {"0x10", std::nullopt, true}, {"1,5", std::nullopt, true},   {"--1", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const auto read = readRate(QString::fromUtf8(c.text));
        EXPECT_EQ(read, c.value) << c.text;
        if (read) {
            EXPECT_EQ(read->isWhole(), c.whole) << c.text;
        }
        EXPECT_EQ(isRateText(QString::fromUtf8(c.text)), c.value.has_value() || QString::fromUtf8(c.text).trimmed().isEmpty())
            << c.text;
    }
}

TEST(RatesTable, AStoredRealSurvivesAnUntouchedSave)
{
    // 01 whole, 02 a real and a null, 03 a null row, 04 a short row; the rest missing.
    const ShippingRatesTable stored =
        table({std::vector<std::optional<Number>>{Number(400), Number(650)},
               std::vector<std::optional<Number>>{Number(450.5), std::nullopt}, std::nullopt,
               std::vector<std::optional<Number>>{Number(0)}});
    const RateTexts texts = rateTextsOf(stored);
    ASSERT_EQ(texts.size(), 58u);
    EXPECT_EQ(texts[0][0], "400");
    EXPECT_EQ(texts[1][0], "450.5");
    EXPECT_EQ(texts[1][1], "");
    EXPECT_EQ(texts[2][0], "");
    EXPECT_EQ(texts[3][0], "0");
    EXPECT_EQ(texts[3][1], "");
    EXPECT_EQ(texts[57][1], "");

    const ShippingRatesTable written = ratesTableOf(texts);
    ASSERT_EQ(written.size(), 58u);
    ASSERT_TRUE(written[1].has_value());
    EXPECT_EQ((*written[1])[0], Number(450.5));
    EXPECT_FALSE((*written[1])[0]->isWhole());
    EXPECT_TRUE((*written[0])[0]->isWhole());
    EXPECT_EQ((*written[2])[0], std::nullopt);  // a null row is written as [null, null]
    EXPECT_EQ(written[2]->size(), 2u);
    for (const auto& row : written)
        EXPECT_TRUE(row.has_value() && row->size() == 2u);
}

TEST(RatesTable, FirstInvalidCellFindsTheFieldASaveMustRefuse)
{
    RateTexts texts = emptyRateTexts();
    EXPECT_EQ(firstInvalidCell(texts), std::nullopt);
    texts[4][1] = QStringLiteral("12abc");
    texts[9][0] = QStringLiteral("inf");
    EXPECT_EQ(firstInvalidCell(texts), (std::pair{4, 1}));
}

TEST(RatesTable, FillAllCopiesBothTextsEmptyOnesIncluded)
{
    RateTexts texts = emptyRateTexts();
    texts[3][1] = QStringLiteral("700");
    const RateTexts filled = filledWith(texts, QStringLiteral("400"), QString());
    for (const auto& row : filled) {
        EXPECT_EQ(row[0], "400");
        EXPECT_EQ(row[1], "");
    }
}

TEST(RatesTable, RatesStoredElsewhereReachOnlyTheFieldsTheUserLeftAlone)
{
    // One cell per case: as loaded, as shown, as stored now -> what the field shows after.
    struct Case {
        const char* loaded;
        const char* shown;
        const char* stored;
        const char* merged;
    } cases[] = {
        {"400", "400", "650", "650"},  // untouched: the stored value
        {"400", "500", "650", "500"},  // typed: kept
        {"400", "", "650", ""},        // emptied by the user: kept empty
        {"", "", "650", "650"},
        {"400", "400", "", ""},        // no longer offered
        {"400", "650", "650", "650"},
    };
    for (const auto& c : cases) {
        RateTexts loaded = emptyRateTexts();
        RateTexts shown = emptyRateTexts();
        RateTexts stored = emptyRateTexts();
        loaded[7][1] = QString::fromLatin1(c.loaded);
        shown[7][1] = QString::fromLatin1(c.shown);
        stored[7][1] = QString::fromLatin1(c.stored);
        stored[0][0] = QStringLiteral("300");  // another field, untouched
        const RateTexts merged = mergedRates(loaded, shown, stored);
        ASSERT_EQ(merged.size(), std::size_t(kWilayaCount));
        EXPECT_EQ(merged[7][1], QString::fromLatin1(c.merged)) << c.loaded << " " << c.shown << " " << c.stored;
        EXPECT_EQ(merged[0][0], "300");
    }
}

TEST(RatesTable, ExportHasTheHeaderAndFiftyEightLatinLines)
{
    RateTexts texts = emptyRateTexts();
    texts[15] = {QStringLiteral("400"), QStringLiteral("4 5")};
    const QString csv = csvText(exportRows(texts));
    const QStringList lines = csv.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 59);
    EXPECT_EQ(lines[0], "wilaya,toDesk,toHome");
    EXPECT_EQ(lines[1], "Adrar,,");
    EXPECT_EQ(lines[16], "Alger,400,4 5");  // as typed
    EXPECT_EQ(lines[58], "El menia,,");
    EXPECT_FALSE(csv.endsWith(u'\n'));
}

TEST(RatesTable, ImportRestoresAnExportAndToleratesMalformedFiles)
{
    RateTexts typed = emptyRateTexts();
    typed[0] = {QStringLiteral("400"), QStringLiteral("650")};
    typed[1] = {QStringLiteral("450.5"), QString()};
    const QByteArray exported = csvText(exportRows(typed)).toUtf8();
    const auto back = importRates(exported, emptyRateTexts());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->texts, typed);
    EXPECT_EQ(back->rowsRead, 58);

    RateTexts before = emptyRateTexts();
    before[10] = {QStringLiteral("1"), QStringLiteral("2")};
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::tuple<int, QString, QString>> expect;
        int rowsRead;
    } cases[] = {
        {"name column ignored, cells normalised",
         "h\nx,1,2\nAlger,0450,+5\n", {{0, "1", "2"}, {1, "450", "5"}, {10, "1", "2"}}, 2},
        {"word and missing cells empty their fields", "h\nAdrar,abc\nChlef\n", {{0, "", ""}, {1, "", ""}}, 2},
        {"a real cell keeps its value", "h\r\nA, 450.5 ,1e3\r\n", {{0, "450.5", ""}}, 1},
        {"digits past 64 bits stay plain digits", "h\nA,123456789012345678901234567890,1\n",
         {{0, "123456789012345680000000000000", "1"}}, 1},
        {"only the header", "wilaya,toDesk,toHome", {{10, "1", "2"}}, 0},
        {"a spreadsheet's semicolons and decimal comma", "wilaya;toDesk;toHome\r\nAdrar;400;450,5\r\nChlef;;600\r\n",
         {{0, "400", "450.5"}, {1, "", "600"}}, 2},
        {"semicolons in a comma file stay in their cell", "wilaya,toDesk,toHome\nA,4;5,600\n", {{0, "", "600"}}, 1},
    };
    for (const Case& c : cases) {
        const auto read = importRates(c.bytes, before);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(read->rowsRead, c.rowsRead) << c.name;
        for (const auto& [row, desk, home] : c.expect) {
            EXPECT_EQ(read->texts[std::size_t(row)][0], desk) << c.name << " row " << row;
            EXPECT_EQ(read->texts[std::size_t(row)][1], home) << c.name << " row " << row;
        }
        EXPECT_FALSE(firstInvalidCell(read->texts)) << c.name;
    }

    // Seventy data lines and a final line end: 58 wilayas, the rest ignored.
    QByteArray seventy = "wilaya,toDesk,toHome\n";
    for (int i = 1; i <= 70; ++i)
        seventy += "w," + QByteArray::number(i * 10) + "," + QByteArray::number(i) + "\n";
    const auto many = importRates(seventy, emptyRateTexts());
    ASSERT_TRUE(many);
    EXPECT_EQ(many->rowsRead, 58);
    EXPECT_EQ(many->texts.size(), 58u);
    EXPECT_EQ(many->texts[57][0], "580");

    EXPECT_FALSE(importRates(QByteArray(kMaxRatesFileBytes + 1, 'a'), emptyRateTexts()));
}

TEST(RatesTable, CarrierFeesFillRowsUpToTheFiftyEighthAndEmptyNulls)
{
    RateTexts texts = emptyRateTexts();
    texts[0] = {QStringLiteral("9"), QStringLiteral("9")};
    texts[57] = {QStringLiteral("7"), QStringLiteral("7")};
    FeeTable fees(60, FeeRow{100.0, 200.0});
    fees[0] = std::nullopt;
    fees[4] = FeeRow{350.0, 600.0};
    fees[5] = FeeRow{std::nullopt, 450.5};
    fees[57] = FeeRow{1.0, 2.0};
    const RateTexts copied = withFees(texts, fees);
    EXPECT_EQ(copied.size(), 58u);
    EXPECT_EQ(copied[0][0], "");
    EXPECT_EQ(copied[4][0], "350");
    EXPECT_EQ(copied[4][1], "600");
    EXPECT_EQ(copied[5][0], "");
    EXPECT_EQ(copied[5][1], "450.5");
    EXPECT_EQ(copied[57][1], "2");

    const RateTexts shortCopy = withFees(texts, FeeTable(3, FeeRow{5.0, 6.0}));
    EXPECT_EQ(shortCopy[57][0], "7");  // rows the carrier did not send keep their texts
}

TEST(RatesTable, CellErrorsFollowTheViolatedField)
{
    const std::optional<SelvoValidationException> error = SelvoValidationException(
        {{"m", std::nullopt, std::string("defaultShippingRates.4.1")}, {"n", std::nullopt, std::string("rates.15.0")}});
    EXPECT_EQ(cellError(error, QStringLiteral("defaultShippingRates."), 4, 1), QStringLiteral("m"));
    EXPECT_EQ(cellError(error, QStringLiteral("defaultShippingRates."), 4, 0), std::nullopt);
    EXPECT_EQ(cellError(error, QStringLiteral("rates."), 15, 0), QStringLiteral("n"));
    EXPECT_EQ(cellError(std::nullopt, QStringLiteral("rates."), 15, 0), std::nullopt);
}

TEST(ShippingMethodPayloads, CreateSendsEveryKeyAndUpdateOnlyWhatItCarries)
{
    const ShippingRatesTable rates = ratesTableOf(emptyRateTexts());
    const Json create = methodCreateOf(QStringLiteral("s6"), QStringLiteral("Express"), rates).toJson();
    std::vector<std::string> keys;
    for (const auto& [key, value] : create->items())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"id", "metadata", "name", "description", "logoUrl", "ondarkLogoUrl", "price",
                                              "forks", "sourceId", "storeId", "rates", "status", "policy", "verifiedAt"}));
    EXPECT_EQ(create["status"]->get<std::string>(), "published");
    EXPECT_EQ(create["policy"]->get<std::string>(), "private");
    EXPECT_EQ(create["rates"]->size(), 58u);

    const ShippingMethod opened{.name = "N", .rates = rates};
    const ShippingMethodUpdate update = methodUpdateOf(opened, QStringLiteral("N"), emptyRateTexts(), opened);
    EXPECT_EQ(update.status, ShippingMethodStatus::published);
    EXPECT_FALSE(update.name);  // left as it opened
    EXPECT_FALSE(update.policy);
    EXPECT_FALSE(update.logoUrl);
    EXPECT_FALSE(update.description);

    // The known couriers with fees to copy, those the store has, in menu order.
    const std::vector<CourierDescriptor> couriers = knownCouriers();
    const auto offered = [&](const StoreIntegrations& integrations) {
        std::vector<std::string> out;
        for (const CourierDescriptor* courier : copyableCarriers(couriers, integrations))
            out.push_back(courier->key);
        return out;
    };
    StoreIntegrations all;
    all.ecotrack = EcotrackDeliveryIntegration{};
    all.yalidine = YalidineDeliveryIntegration{};
    all.procolis = ProcolisDeliveryIntegration{};
    all.noest = NoestDeliveryIntegration{};
    EXPECT_EQ(offered(all), (std::vector<std::string>{"procolis", "yalidine", "ecotrack"}));
    StoreIntegrations only;
    only.yalidine = YalidineDeliveryIntegration{};
    EXPECT_EQ(offered(only), std::vector<std::string>{"yalidine"});
    EXPECT_TRUE(offered(StoreIntegrations{}).empty());
}

TEST(ShippingMethodsList, StatesCompareByValueAndConcatenatePages)
{
    ShippingMethod a;
    a.id = "a";
    ShippingMethod b;
    b.id = "b";
    const ShippingMethodsListState loaded = ShippingMethodsListLoadedState{{{{a}}, {{b}}}};
    EXPECT_EQ(allMethods(loaded).size(), 2u);
    EXPECT_EQ(allMethods(loaded)[1].id, "b");
    EXPECT_TRUE(allMethods(ShippingMethodsListLoadingState{}).empty());
    EXPECT_EQ(pagesOf(ShippingMethodsListInitialState{}), nullptr);
    EXPECT_EQ(toString(ShippingMethodsListInitialState{}), "ShippingMethodsListState.initial(pages: null)");
    EXPECT_EQ(toString(ShippingMethodsListErrorState{"x"}), "ShippingMethodsListState.error(pages: null, error: x)");
    EXPECT_EQ(ShippingMethodsListState(ShippingMethodsListErrorState{"x"}),
              ShippingMethodsListState(ShippingMethodsListErrorState{"x"}));
}

TEST(ShippingMethodsList, TheSheetChecksAndTheSupportLink)
{
    i18n::TranslationRoots roots;
    const i18n::Translations& en = *selvo::testing::runTask(roots.load(i18n::AppLocale::en));
    struct Case {
        const char* text;
        bool ok;
    } rates[] = {{"100000", true}, {"0", true}, {"100001", false}, {"-1", false}, {"abc", false}, {"", false}};
    for (const Case& c : rates)
        EXPECT_EQ(!sheetRateError(en, QString::fromUtf8(c.text)).has_value(), c.ok) << c.text;
    EXPECT_EQ(sheetNameError(en, QString()), QStringLiteral("This field cannot be empty."));
    EXPECT_EQ(sheetNameError(en, QString(33, u'a')), QStringLiteral("Value must have a length less than or equal to 32."));
    EXPECT_FALSE(sheetNameError(en, QString(32, u'a')));

    SheetValues values{QStringLiteral("N"), ShippingMethodStatus::draft, ShippingMethodPolicy::public_, {}, {},
                       sheetRatesOf({}, ShippingRatesTable({prices(300, 350)}))};
    const Json update = toUpdateJson(sheetUpdateOf(SheetValues{}, values));
    const auto keysOf = [](const Json& body) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : body->items())
            keys.push_back(key);
        return keys;
    };
    EXPECT_EQ(keysOf(update), (std::vector<std::string>{"name", "rates", "status", "policy"}));
    // Only what the sheet changed since it opened: a logo or policy changed elsewhere stays.
    EXPECT_TRUE(keysOf(toUpdateJson(sheetUpdateOf(values, values))).empty());
    SheetValues renamed = values;
    renamed.name = QStringLiteral("M");
    EXPECT_EQ(keysOf(toUpdateJson(sheetUpdateOf(values, renamed))), std::vector<std::string>{"name"});
    EXPECT_EQ(update["rates"]->size(), 58u);
    EXPECT_EQ(update["rates"]->at(0).dump(), "[300,350]");
    EXPECT_EQ(sheetCreateOf(QStringLiteral("s1"), values).toJson()["rates"]->size(), 58u);

    const QUrl mail = deleteStoreMailto(QStringLiteral("help@x.dz"), QStringLiteral("Delete my store"),
                                        QStringLiteral("Please delete my store"));
    EXPECT_EQ(mail.toString(QUrl::FullyEncoded),
              "mailto:help@x.dz?subject=Delete%20my%20store&body=Please%20delete%20my%20store");
}

// A logo the sheet removed is sent as null, one it set or replaced as its
// address; none it left alone is sent.
TEST(ShippingMethodsList, TheSheetSendsARemovedLogoAsNull)
{
    const std::optional<QString> old = QStringLiteral("https://cdn.example.dz/old.png");
    const std::optional<QString> fresh = QStringLiteral("https://cdn.example.dz/new.png");
    const std::optional<QString> none;
    const struct {
        std::optional<QString> openedLight, light, openedDark, dark;
        const char* body;
    } cases[] = {
        {old, none, old, old, R"({"logoUrl":null})"},
        {old, old, old, none, R"({"ondarkLogoUrl":null})"},
        {old, none, old, none, R"({"logoUrl":null,"ondarkLogoUrl":null})"},
        {old, fresh, none, fresh, R"({"logoUrl":"https://cdn.example.dz/new.png","ondarkLogoUrl":"https://cdn.example.dz/new.png"})"},
        {none, none, old, old, "{}"},
    };
    for (const auto& c : cases) {
        SheetValues opened{QStringLiteral("N"), ShippingMethodStatus::draft, ShippingMethodPolicy::public_,
                           c.openedLight, c.openedDark, ShippingRatesTable({prices(300, 350)})};
        SheetValues values = opened;
        values.logoUrl = c.light;
        values.ondarkLogoUrl = c.dark;
        EXPECT_EQ(toUpdateJson(sheetUpdateOf(opened, values)).dump(), c.body) << c.body;
    }
}

// One price per wilaya over the [desk, home] rows: what a field shows, and
// what a save writes for fields left as they opened and for changed ones.
// The method form and the method sheet name a wilaya a teammate priced
// otherwise meanwhile from the one list the rates rows show, in the
// language's script: Illizi, 33rd, is spelt one way in both.
TEST(ShippingMethodsList, TheFormAndTheSheetNameAWilayaAsTheRatesRowsDo)
{
    i18n::TranslationRoots roots;
    const struct {
        i18n::AppLocale locale;
        QString name;
    } cases[] = {{i18n::AppLocale::ar, QStringLiteral("اليزي")}, {i18n::AppLocale::fr, QStringLiteral("Illizi")},
                 {i18n::AppLocale::en, QStringLiteral("Illizi")}};
    std::vector<ShippingRateRow> opened(58, prices(100, 100));
    ShippingMethod method{.id = "m", .name = "M", .rates = ShippingRatesTable(opened)};
    ShippingMethod fresh = method;
    std::vector<ShippingRateRow> stored = opened;
    stored[32] = prices(300, 300);
    fresh.rates = ShippingRatesTable(stored);
    RateTexts shown(58, {QStringLiteral("100"), QStringLiteral("100")});
    shown[32][1] = QStringLiteral("200");
    SheetValues sheetOpened{.name = QStringLiteral("M"), .rates = ShippingRatesTable(opened)};
    SheetValues sheetTyped = sheetOpened;
    std::vector<ShippingRateRow> typed = opened;
    typed[32] = prices(200, 200);
    sheetTyped.rates = ShippingRatesTable(typed);
    for (const auto& c : cases) {
        const i18n::Translations& t = *selvo::testing::runTask(roots.load(c.locale));
        SCOPED_TRACE(t.locale() == i18n::AppLocale::ar ? "ar" : t.locale() == i18n::AppLocale::fr ? "fr" : "en");
        EXPECT_EQ(wilayaNames(t)[32], c.name);
        const std::optional<MethodChangedMeanwhile> form = methodChangedMeanwhile(method, QStringLiteral("M"), shown, fresh);
        ASSERT_TRUE(form);
        EXPECT_TRUE(form->wording.in(t).contains(c.name + QStringLiteral(" – "))) << form->wording.in(t).toStdString();
        const std::optional<SheetChangedMeanwhile> sheet = sheetChangedMeanwhile(sheetOpened, sheetTyped, fresh);
        ASSERT_TRUE(sheet);
        EXPECT_TRUE(sheet->wording.in(t).contains(c.name + QStringLiteral(" 33 (300)"))) << sheet->wording.in(t).toStdString();
    }
}

TEST(ShippingMethodsList, TheSheetsPricesReadAndWriteTheRates)
{
    const ShippingRatesTable stored(
        {prices(400, 650), prices(std::nullopt, 700), std::nullopt, prices(Number(450.5), Number(450.5))});
    QStringList opened = sheetRateTexts(stored);
    ASSERT_EQ(opened.size(), 58);
    EXPECT_EQ(opened.mid(0, 5), (QStringList{"400", "700", "0", "450.5", "0"}));
    EXPECT_EQ(opened[57], "0");
    EXPECT_EQ(sheetRateTexts({}), QStringList(58, QStringLiteral("0")));

    QStringList typed = opened;
    typed[2] = QStringLiteral("500");
    typed[4] = QStringLiteral(" 800 ");
    typed[57] = QStringLiteral("1200");
    const ShippingRatesTable rows = sheetRatesOf(typed, stored);
    ASSERT_EQ(rows.size(), 58u);
    const struct {
        std::size_t row;
        ShippingRateRow written;
    } cases[] = {
        {0, stored[0]},  // untouched: both prices kept
        {1, stored[1]},
        {2, prices(500, 500)},
        {3, stored[3]},  // a real stays a real
        {4, prices(800, 800)},
        {5, std::nullopt},  // no stored row and left at 0
        {57, prices(1200, 1200)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(rows[c.row], c.written) << c.row;

    // Over the rates stored when the save leaves: the rows typed here, the others as stored then.
    const ShippingRatesTable elsewhere({prices(401, 651), prices(std::nullopt, 700), std::nullopt, std::nullopt,
                                        prices(900, 900)});
    const ShippingRatesTable over = sheetRatesOver(stored, rows, elsewhere);
    ASSERT_EQ(over.size(), 58u);
    EXPECT_EQ(over[0], prices(401, 651));  // changed elsewhere only
    EXPECT_EQ(over[2], prices(500, 500));  // typed here
    EXPECT_EQ(over[3], std::nullopt);      // removed elsewhere, left alone here
    EXPECT_EQ(over[4], prices(800, 800));  // typed here over one written elsewhere
    EXPECT_EQ(over[57], prices(1200, 1200));

    // A new method: the typed prices of 01 and 02, the others none.
    QStringList fresh = sheetRateTexts({});
    fresh[0] = QStringLiteral("500");
    fresh[1] = QStringLiteral("700");
    const ShippingRatesTable added = sheetRatesOf(fresh, {});
    EXPECT_EQ(sheetRateTexts(added).mid(0, 3), (QStringList{"500", "700", "0"}));
    EXPECT_EQ(added[2], ShippingRateRow());
}

}  // namespace
}  // namespace selvo::ui
