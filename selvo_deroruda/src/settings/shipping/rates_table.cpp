#include "selvo_deroruda/src/settings/shipping/rates_table.h"

#include "selvo/core/model/both_changed.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <limits>
#include <set>

namespace selvo::ui {

namespace {

const QRegularExpression& wholePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?[0-9]+$"));
    return pattern;
}

const QRegularExpression& decimalPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[+-]?([0-9]+\\.[0-9]*|\\.[0-9]+)$"));
    return pattern;
}

std::optional<Number> feeNumber(const std::optional<double>& fee)
{
    if (!fee || !std::isfinite(*fee))
        return std::nullopt;
    const double value = *fee;
    if (value == std::trunc(value) && std::abs(value) < 9.0e15)
        return Number(static_cast<long long>(value));
    return Number(value);
}

}  // namespace

std::optional<Number> readRate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (wholePattern().match(trimmed).hasMatch()) {
        bool ok = false;
        const qlonglong whole = trimmed.toLongLong(&ok);
        if (ok)
            return Number(static_cast<long long>(whole));
        // Digits beyond the 64-bit range keep their value as a real.
        const double real = trimmed.toDouble(&ok);
        if (ok && std::isfinite(real))
            return Number(real);
        return std::nullopt;
    }
    if (decimalPattern().match(trimmed).hasMatch()) {
        bool ok = false;
        const double real = trimmed.toDouble(&ok);
        if (ok && std::isfinite(real))
            return Number(real);
    }
    return std::nullopt;
}

bool isRateText(const QString& text)
{
    return text.trimmed().isEmpty() || readRate(text).has_value();
}

QString rateText(const std::optional<Number>& rate)
{
    if (!rate)
        return {};
    if (rate->isWhole())
        return QString::fromStdString(rate->toString());
    const double value = rate->realValue();
    if (value == std::trunc(value) && std::abs(value) < 9.0e15)
        return QString::number(static_cast<long long>(value));
    // Plain digits even for the largest values: readRate refuses exponents.
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

QString normalisedRateText(const QString& text)
{
    return rateText(readRate(text));
}

RateTexts emptyRateTexts()
{
    return RateTexts(kWilayaCount);
}

RateTexts rateTextsOf(const ShippingRatesTable& table)
{
    RateTexts texts = emptyRateTexts();
    for (std::size_t i = 0; i < table.size() && i < texts.size(); ++i) {
        const auto& row = table[i];
        if (!row)
            continue;
        for (std::size_t column = 0; column < 2 && column < row->size(); ++column)
            texts[i][column] = rateText((*row)[column]);
    }
    return texts;
}

ShippingRatesTable ratesTableOf(const RateTexts& texts)
{
    std::vector<std::optional<List<std::optional<Number>>>> rows;
    rows.reserve(kWilayaCount);
    for (int i = 0; i < kWilayaCount; ++i) {
        const bool has = static_cast<std::size_t>(i) < texts.size();
        rows.emplace_back(List<std::optional<Number>>(
            {has ? readRate(texts[i][kDeskColumn]) : std::nullopt, has ? readRate(texts[i][kHomeColumn]) : std::nullopt}));
    }
    return ShippingRatesTable(std::move(rows));
}

std::optional<std::pair<int, int>> firstInvalidCell(const RateTexts& texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (int column = 0; column < 2; ++column)
            if (!isRateText(texts[i][column]))
                return std::pair{static_cast<int>(i), column};
    return std::nullopt;
}

RateTexts filledWith(const RateTexts& texts, const QString& desk, const QString& home)
{
    RateTexts filled = texts;
    filled.resize(kWilayaCount);
    for (auto& row : filled)
        row = {desk, home};
    return filled;
}

namespace {

// The 58 rows, each cell typed in (`shown` differs from `loaded`) as `typed`
// has it, any other as `stored` has it.
RateTexts cellsByTyping(const RateTexts& loaded, const RateTexts& shown, const RateTexts& stored, const RateTexts& typed)
{
    const auto at = [](const RateTexts& texts, std::size_t row, std::size_t column) {
        return row < texts.size() ? texts[row][column] : QString();
    };
    RateTexts out(kWilayaCount);
    for (std::size_t row = 0; row < out.size(); ++row)
        for (std::size_t column = 0; column < 2; ++column)
            out[row][column] = at(shown, row, column) != at(loaded, row, column) ? at(typed, row, column)
                                                                                  : at(stored, row, column);
    return out;
}

}  // namespace

RateTexts mergedRates(const RateTexts& loaded, const RateTexts& shown, const RateTexts& stored)
{
    return cellsByTyping(loaded, shown, stored, shown);
}

ShippingRatesTable ratesOver(const RateTexts& loaded, const RateTexts& shown, const ShippingRatesTable& stored)
{
    return ratesTableOf(mergedRates(loaded, shown, rateTextsOf(stored)));
}

RateCellsChangedMeanwhile rateCellsChangedMeanwhile(const RateTexts& loaded, const RateTexts& shown, const RateTexts& stored)
{
    RateCellsChangedMeanwhile both{.base = loaded};
    for (std::size_t row = 0; row < loaded.size() && row < shown.size() && row < stored.size(); ++row)
        for (std::size_t column = 0; column < 2; ++column)
            if (selvo::model::changedOnBoth(readRate(loaded[row][column]), readRate(shown[row][column]),
                                            readRate(stored[row][column]))) {
                both.cells.emplace_back(row, column);
                both.base[row][column] = stored[row][column];
            }
    return both;
}

RateTexts heardRates(const RateTexts& loaded, const RateTexts& shown, const RateTexts& stored)
{
    return cellsByTyping(loaded, shown, stored, loaded);
}

std::vector<NamedRateCell> namedRateCells(const std::vector<std::pair<std::size_t, std::size_t>>& cells, const RateTexts& stored,
                                          const i18n::Translations& t)
{
    const QStringList wilayas = wilayaNames(t);
    std::vector<NamedRateCell> named;
    for (const auto& [row, column] : cells) {
        const QString wilaya = qsizetype(row) < wilayas.size() ? wilayas[qsizetype(row)] : QString::number(row + 1);
        named.push_back({std::to_string(row) + '/' + std::to_string(column),
                         t.app().general().entryField(wilaya, column == std::size_t(kDeskColumn) ? t.shippingPrices().office()
                                                                                                 : t.shippingPrices().home()),
                         row < stored.size() ? stored[row][column] : QString()});
    }
    return named;
}

QString fieldsChangedText(const std::vector<NamedRateCell>& named, const i18n::Translations& t)
{
    std::set<std::string> keys;
    std::vector<NamedValue> entries;  // pointing at `named`'s keys while namedValues runs
    for (const NamedRateCell& cell : named) {
        keys.insert(cell.key);
        entries.push_back({cell.key, cell.label, cell.value});
    }
    return t.settingsView().messages().fieldsChangedMeanwhile(namedValues(keys, entries, t));
}

RateTexts withFees(const RateTexts& texts, const FeeTable& fees)
{
    RateTexts result = texts;
    result.resize(kWilayaCount);
    for (std::size_t i = 0; i < fees.size() && i < result.size(); ++i) {
        const auto& row = fees[i];
        for (std::size_t column = 0; column < 2; ++column)
            result[i][column] = row && column < row->size() ? rateText(feeNumber((*row)[column])) : QString();
    }
    return result;
}

QList<QVariantList> exportRows(const RateTexts& texts)
{
    QList<QVariantList> rows;
    rows.append({QStringLiteral("wilaya"), QStringLiteral("toDesk"), QStringLiteral("toHome")});
    const QList<StateRecord> states = getAllStates(AlgeriaScript::latin);
    for (int i = 0; i < kWilayaCount; ++i) {
        const bool has = static_cast<std::size_t>(i) < texts.size();
        rows.append({states.value(i).name, has ? texts[i][kDeskColumn] : QString(), has ? texts[i][kHomeColumn] : QString()});
    }
    return rows;
}

std::optional<RatesImport> importRates(const QByteArray& bytes, const RateTexts& texts)
{
    if (bytes.size() > kMaxRatesFileBytes)
        return std::nullopt;
    RatesImport result{texts, 0};
    result.texts.resize(kWilayaCount);
    QStringList lines = QString::fromLatin1(bytes).split(u'\n');
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();  // the piece after a final line end
    // A spreadsheet saving CSV under a French or Arabic Windows separates
    // cells with ";" and writes a decimal comma: the header says which.
    const bool semicolons = !lines.isEmpty() && lines[0].contains(u';') && !lines[0].contains(u',');
    const auto cell = [semicolons](const QStringList& cells, qsizetype i) {
        return semicolons ? cells.value(i).replace(u',', u'.') : cells.value(i);
    };
    for (qsizetype n = 1; n < lines.size() && n <= kWilayaCount; ++n) {
        const QStringList cells = lines[n].split(semicolons ? u';' : u',');
        auto& row = result.texts[static_cast<std::size_t>(n - 1)];
        row[kDeskColumn] = normalisedRateText(cell(cells, 1));
        row[kHomeColumn] = normalisedRateText(cell(cells, 2));
        ++result.rowsRead;
    }
    return result;
}

std::optional<QString> cellError(const std::optional<SelvoValidationException>& error, const QString& prefix, int row,
                                 int column)
{
    if (!error)
        return std::nullopt;
    const std::string field = (prefix + QString::number(row) + u'.' + QString::number(column)).toStdString();
    for (const auto& violation : error->errors())
        if (violation.field == field)
            return QString::fromStdString(violation.message);
    return std::nullopt;
}

}  // namespace selvo::ui
