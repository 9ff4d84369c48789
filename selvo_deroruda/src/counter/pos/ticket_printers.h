#pragma once

#include "selvo_deroruda/src/counter/pos/ticket.h"

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace selvo::ui::pos {

struct PrinterEntry final {
    QString name;
    bool isDefault = false;
};

// The first printer marked as the default, else the first one; none without printers.
[[nodiscard]] std::optional<QString> choosePrinter(const std::vector<PrinterEntry>& printers);

// What the point of sale needs of the printing system. Failures are thrown.
class TicketPrinters {
public:
    virtual ~TicketPrinters() = default;
    [[nodiscard]] virtual std::vector<PrinterEntry> printers() = 0;
    // Prints one job on the named printer with the page given.
    virtual void print(const QString& printer, const QPageLayout& page, const TicketPainter& paint) = 0;
    // Opens the system print dialog with the page given and returns at once;
    // the ticket is painted when the dialog is accepted.
    virtual void openDialog(QWidget* context, const QPageLayout& page, TicketPainter paint) = 0;
};

// The machine's printers and its print dialog.
[[nodiscard]] std::shared_ptr<TicketPrinters> systemPrinters();

}  // namespace selvo::ui::pos
