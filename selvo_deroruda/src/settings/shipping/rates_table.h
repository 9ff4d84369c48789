#pragma once

#include "selvo/core/model/number.h"
#include "selvo/delivery/integration_api/courier_integration_apis.h"
#include "selvo/stores/store.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo {
class SelvoValidationException;
}

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// The wilayas of a rates table, "01" to "58".
inline constexpr int kWilayaCount = 58;
inline constexpr int kDeskColumn = 0;
inline constexpr int kHomeColumn = 1;
// Import files larger than this are refused.
inline constexpr qint64 kMaxRatesFileBytes = 1024 * 1024;

// The texts of a rates table as typed: 58 rows of [desk, home].
using RateTexts = std::vector<std::array<QString, 2>>;

// A rate typed in a field, trimmed: an optional sign and digits read as a whole
// number, a plain decimal ("450.5", ".5") as a real; empty text and anything else
// (exponents, "nan", "inf", words) as nothing.
[[nodiscard]] std::optional<Number> readRate(const QString& text);
// Empty text, or text that readRate accepts.
[[nodiscard]] bool isRateText(const QString& text);
// The text a field shows for a stored rate: digits for whole numbers, the
// shortest decimal form for reals ("450.5"); empty for none.
[[nodiscard]] QString rateText(const std::optional<Number>& rate);
// An imported cell or copied fee normalised: "0450" gives "450", "+5" "5";
// anything unreadable gives empty.
[[nodiscard]] QString normalisedRateText(const QString& text);

// 58 rows of empty texts.
[[nodiscard]] RateTexts emptyRateTexts();
// The stored table as texts; rows missing, null rows and null values are empty.
[[nodiscard]] RateTexts rateTextsOf(const ShippingRatesTable& table);
// The 58 rows to write, each [desk, home] read with readRate.
[[nodiscard]] ShippingRatesTable ratesTableOf(const RateTexts& texts);
// The first cell (row, column) whose text is no rate.
[[nodiscard]] std::optional<std::pair<int, int>> firstInvalidCell(const RateTexts& texts);

// Every row's desk and home set to the two texts (empty ones included).
[[nodiscard]] RateTexts filledWith(const RateTexts& texts, const QString& desk, const QString& home);
// The rates stored elsewhere meanwhile laid over the texts shown: a field still
// as it was loaded (`loaded`) takes the stored text, one the user changed keeps his.
[[nodiscard]] RateTexts mergedRates(const RateTexts& loaded, const RateTexts& shown, const RateTexts& stored);
// The 58 rows a save sends: the fields changed from `loaded` in `shown` over
// the table as it is stored when the write leaves.
[[nodiscard]] ShippingRatesTable ratesOver(const RateTexts& loaded, const RateTexts& shown, const ShippingRatesTable& stored);
// The cells typed here (`shown` changed from `loaded`) that were set
// elsewhere meanwhile to another rate (`stored`), which ratesOver would write
// over; `base` is `loaded` with those cells as stored: a save compared with it
// sends what was typed.
struct RateCellsChangedMeanwhile final {
    std::vector<std::pair<std::size_t, std::size_t>> cells;  // [row, column]
    RateTexts base;
};
[[nodiscard]] RateCellsChangedMeanwhile rateCellsChangedMeanwhile(const RateTexts& loaded, const RateTexts& shown,
                                                                  const RateTexts& stored);
// What a form compares with once it heard `stored` (`shown` as it stood
// before mergedRates laid `stored` over it): a field left alone takes the
// stored text, one typed in keeps what it was loaded with, so a change made
// elsewhere to it is still told at the save.
[[nodiscard]] RateTexts heardRates(const RateTexts& loaded, const RateTexts& shown, const RateTexts& stored);
// Such cells as a refusal names them, the wilaya as every screen names it:
// "Chlef – Home (900)", each keyed "row/column".
struct NamedRateCell final {
    std::string key;
    QString label;
    QString value;
};
[[nodiscard]] std::vector<NamedRateCell> namedRateCells(const std::vector<std::pair<std::size_t, std::size_t>>& cells,
                                                        const RateTexts& stored, const i18n::Translations& t);
// The refusal of a save over such fields, in their order: "Changed elsewhere
// while you were editing: Chlef – Home (900). Nothing was saved; …".
[[nodiscard]] QString fieldsChangedText(const std::vector<NamedRateCell>& named, const i18n::Translations& t);

// A carrier's fees over the texts: row i fills wilaya i + 1 (up to the 58th), a
// null row or value empties the field, rows it does not have keep their texts.
[[nodiscard]] RateTexts withFees(const RateTexts& texts, const FeeTable& fees);

// The rows of the exported file: the header `wilaya,toDesk,toHome`, then the
// Latin name and both texts as typed per wilaya.
[[nodiscard]] QList<QVariantList> exportRows(const RateTexts& texts);

struct RatesImport final {
    RateTexts texts;
    int rowsRead = 0;  // data lines taken, at most 58
};
// Reads an exported file over `texts` (bytes taken one character each): the
// first line is the header, the n-th following line fills wilaya n with its
// second and third cells; lines past the 58th and the empty piece after a final
// line end are ignored, a missing cell empties its field. None when the file is
// larger than kMaxRatesFileBytes.
[[nodiscard]] std::optional<RatesImport> importRates(const QByteArray& bytes, const RateTexts& texts);

// The message of the first violation on `prefix` + row + "." + column.
[[nodiscard]] std::optional<QString> cellError(const std::optional<SelvoValidationException>& error,
                                               const QString& prefix, int row, int column);

}  // namespace selvo::ui
