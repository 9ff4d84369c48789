// printing.so: the machine's printers and its print dialog, the only code of
// the program that links Qt Print Support (loaded at the first ticket; built
// into the application library on Windows).
#include "selvo_deroruda/src/counter/pos/ticket_printers.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

#include <memory>
#include <stdexcept>

namespace selvo::ui::pos {

namespace {

class SystemPrinters final : public TicketPrinters {
public:
    std::vector<PrinterEntry> printers() override
    {
        std::vector<PrinterEntry> out;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            out.push_back({info.printerName(), info.isDefault()});
        return out;
    }

    void print(const QString& name, const QPageLayout& page, const TicketPainter& paint) override
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(name);
        if (info.isNull())
            throw TicketPrintFailure(TicketPrintProblem::printerGone, "printer not found: " + name.toStdString(), name);
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setPageLayout(page);
        paint(printer);
    }

    void openDialog(QWidget* context, const QPageLayout& page, TicketPainter paint) override
    {
        // The printer goes with the dialog (its answer's handler holds it): also a
        // dialog gone unanswered with its window, after its own widgets.
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setPageLayout(page);
        auto* dialog = new QPrintDialog(printer.get(), context ? context->window() : nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [printer, paint = std::move(paint)](int result) {
            // A failure or a cancel of the system's own dialog is not reported.
            if (result != QDialog::Accepted)
                return;
            try {
                paint(*printer);
            } catch (const std::exception&) {
            }
        });
        dialog->open();  // no nested event loop
    }
};

}  // namespace

}  // namespace selvo::ui::pos

#ifdef SELVO_PRINTING_BUILT_IN
#define SELVO_PRINTING_ENTRY
#else
#define SELVO_PRINTING_ENTRY Q_DECL_EXPORT
#endif

extern "C" SELVO_PRINTING_ENTRY selvo::ui::pos::TicketPrinters* selvo_ticket_printers()
{
    return new selvo::ui::pos::SystemPrinters;
}
