#pragma once

#include "selvo_deroruda/src/counter/pos/ticket.h"

#include <QPageLayout>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

class QWidget;

namespace selvo::ui::pos {

struct PrinterEntry final {
    QString name;
    bool isDefault = false;
};

// The first printer marked as the default, else the first one; none without printers.
[[nodiscard]] std::optional<QString> choosePrinter(const std::vector<PrinterEntry>& printers);

// Why a ticket did not print, for the merchant's words (what() is for the log).
enum class TicketPrintProblem { noStore, noFont, noPrinter, printerGone, notInstalled };
class TicketPrintFailure final : public std::runtime_error {
public:
    TicketPrintFailure(TicketPrintProblem problem, const std::string& line, QString printer = {})
        : std::runtime_error(line), m_problem(problem), m_printer(std::move(printer))
    {
    }
    [[nodiscard]] TicketPrintProblem problem() const { return m_problem; }
    [[nodiscard]] const QString& printer() const { return m_printer; }  // printerGone: the one asked

private:
    TicketPrintProblem m_problem;
    QString m_printer;
};

// What the point of sale needs of the printing system. Failures are thrown
// (TicketPrintFailure for those it can name).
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
