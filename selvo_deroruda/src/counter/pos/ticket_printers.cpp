#include "selvo_deroruda/src/counter/pos/ticket_printers.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QWidget>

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
            throw std::runtime_error("printer not found: " + name.toStdString());
        QPrinter printer(info, QPrinter::HighResolution);
        printer.setPageLayout(page);
        paint(printer);
    }

    void openDialog(QWidget* context, const QPageLayout& page, TicketPainter paint) override
    {
        auto* printer = new QPrinter(QPrinter::HighResolution);
        printer->setPageLayout(page);
        auto* dialog = new QPrintDialog(printer, context ? context->window() : nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(dialog, &QDialog::finished, dialog, [printer, paint = std::move(paint)](int result) {
            // A failure or a cancel of the system's own dialog is not reported.
            if (result == QDialog::Accepted) {
                try {
                    paint(*printer);
                } catch (const std::exception&) {
                }
            }
            delete printer;
        });
        dialog->open();  // no nested event loop
    }
};

}  // namespace

std::shared_ptr<TicketPrinters> systemPrinters()
{
    return std::make_shared<SystemPrinters>();
}

}  // namespace selvo::ui::pos
