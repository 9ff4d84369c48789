// The default rates CSV import: any file gives 58 rows of rate texts (or is
// refused for its size); every text is a rate the table accepts, stays as it
// is when normalised again and survives the table and an export read back.
#include "fuzz/fuzz_quiet.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"

#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fail(const char* what, const QString& text)
{
    std::fprintf(stderr, "%s: \"%s\"\n", what, qPrintable(text));
    std::abort();
}

}  // namespace

#ifdef SELVO_FUZZ_FROM_SOURCES
namespace selvo::ui {
// The table's failure texts read validation errors through the stores holder,
// which a fuzz build does not compile; the import never gets there.
std::optional<SelvoValidationException> validationOf(const std::exception_ptr&) { std::abort(); }
}  // namespace selvo::ui
#endif

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    selvo::fuzz::silenceLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::ui;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<RatesImport> read = importRates(bytes, emptyRateTexts());
    if (!read) {
        if (bytes.size() <= kMaxRatesFileBytes)
            fail("a file within the size bound was refused", QString::number(bytes.size()));
        return 0;
    }
    if (read->texts.size() != std::size_t(kWilayaCount) || read->rowsRead < 0 || read->rowsRead > kWilayaCount)
        fail("not 58 rows", QString::number(read->texts.size()));
    for (const auto& row : read->texts)
        for (const QString& text : row) {
            if (!isRateText(text))
                fail("an imported text is no rate", text);
            if (normalisedRateText(text) != text)
                fail("an imported text changes when normalised again", text);
        }
    if (rateTextsOf(ratesTableOf(read->texts)) != read->texts)
        fail("the texts do not survive the table", QString());
    // The exported rows, written as the export writes them, read back the same.
    QStringList lines;
    for (const QVariantList& row : exportRows(read->texts)) {
        QStringList cells;
        for (const QVariant& cell : row)
            cells.append(cell.toString());
        lines.append(cells.join(u','));
    }
    const auto again = importRates(lines.join(QStringLiteral("\r\n")).toLatin1(), emptyRateTexts());
    if (!again || again->texts != read->texts)
        fail("an export does not read back", lines.join(u'\n'));
    return 0;
}
