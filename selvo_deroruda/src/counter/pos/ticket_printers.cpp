#include "selvo_deroruda/src/counter/pos/ticket_printers.h"

#include "selvo_deroruda/src/kit/core/platform/lazy_library.h"

#include <QLoggingCategory>

#include <stdexcept>

namespace selvo::ui::pos {

std::optional<QString> choosePrinter(const std::vector<PrinterEntry>& printers)
{
    for (const PrinterEntry& printer : printers)
        if (printer.isDefault)
            return printer.name;
    if (printers.empty())
        return std::nullopt;
    return printers.front().name;
}

#ifdef SELVO_PRINTING_BUILT_IN
extern "C" TicketPrinters* selvo_ticket_printers();

std::shared_ptr<TicketPrinters> systemPrinters()
{
    return std::shared_ptr<TicketPrinters>(selvo_ticket_printers());
}
#else
namespace {

Q_LOGGING_CATEGORY(lcPrinting, "selvo.printing")

// Where printing.so cannot be loaded: no printers, and a print says why.
class NoPrinters final : public TicketPrinters {
public:
    std::vector<PrinterEntry> printers() override { return {}; }
    void print(const QString&, const QPageLayout&, const TicketPainter&) override { refuse(); }
    void openDialog(QWidget*, const QPageLayout&, TicketPainter) override { refuse(); }

private:
    [[noreturn]] static void refuse()
    {
        throw TicketPrintFailure(TicketPrintProblem::notInstalled, "printing is not installed (printing.so)");
    }
};

}  // namespace

std::shared_ptr<TicketPrinters> systemPrinters()
{
    using Entry = TicketPrinters* (*)();
    static const auto entry = reinterpret_cast<Entry>(
        lazyLibraryEntry(QStringLiteral("printing"), "selvo_ticket_printers", lcPrinting()));
    if (!entry)
        return std::make_shared<NoPrinters>();
    return std::shared_ptr<TicketPrinters>(entry());
}
#endif

}  // namespace selvo::ui::pos
