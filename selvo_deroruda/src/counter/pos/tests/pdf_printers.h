#pragma once

#include "selvo_deroruda/src/counter/pos/ticket_printers.h"

#include <QDir>
#include <QPdfWriter>
#include <QStandardPaths>

#include <stdexcept>

namespace selvo::ui::pos::testing {

// Whether poppler's tools can read the PDFs back. The Linux test machine has
// them (a missing one fails there); a Windows machine seldom does, and its
// tests then say that they read nothing back.
inline bool canReadPdfBack()
{
#ifdef _WIN32
    return !QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()
        && !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty();
#else
    return true;
#endif
}

// Printers of a test: named, one perhaps the default, each job written as a
// PDF file in a folder; the system dialog is recorded and accepted by hand.
class PdfPrinters final : public TicketPrinters {
public:
    struct Job {
        QString printer;  // "dialog" for a job of the system dialog
        QString path;
        QPageLayout page;
    };

    PdfPrinters(QString folder, std::vector<PrinterEntry> printers) : m_folder(std::move(folder)), m_printers(std::move(printers)) {}

    void setPrinters(std::vector<PrinterEntry> printers) { m_printers = std::move(printers); }
    std::vector<PrinterEntry> printers() override { return m_printers; }

    void print(const QString& printer, const QPageLayout& page, const TicketPainter& paint) override
    {
        write(printer, page, paint);
    }

    void openDialog(QWidget*, const QPageLayout& page, TicketPainter paint) override
    {
        m_dialog = {page, std::move(paint)};
        ++dialogs;
    }
    // The merchant presses Print in the system dialog.
    void acceptDialog()
    {
        if (!m_dialog)
            throw std::logic_error("no dialog open");
        const auto [page, paint] = *m_dialog;
        m_dialog.reset();
        write(QStringLiteral("dialog"), page, paint);
    }

    std::vector<Job> jobs;
    int dialogs = 0;

private:
    void write(const QString& printer, const QPageLayout& page, const TicketPainter& paint)
    {
        const QString path = QDir(m_folder).filePath(QStringLiteral("%1-%2.pdf").arg(printer).arg(jobs.size()));
        {
            QPdfWriter writer(path);
            writer.setResolution(300);
            writer.setPageLayout(page);
            paint(writer);
        }
        jobs.push_back({printer, path, page});
    }

    QString m_folder;
    std::vector<PrinterEntry> m_printers;
    std::optional<std::pair<QPageLayout, TicketPainter>> m_dialog;
};

}  // namespace selvo::ui::pos::testing
