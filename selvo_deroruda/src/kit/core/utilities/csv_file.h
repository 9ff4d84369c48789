#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::ui {

// Asks the user where to save: a suggested name and an extension filter in, the
// chosen path (or nothing when cancelled) out.
using SavePathChooser = std::function<QCoro::Task<std::optional<QString>>(QString suggestedName, QString extension)>;

// A save-file dialog over `parent`'s window, opened without a nested event loop.
[[nodiscard]] SavePathChooser fileDialogChooser(QWidget* parent);

// Values by their text form, separated by ","; rows by CRLF, none after the last;
// a value is quoted only when it holds a comma, a quote, CR or LF.
[[nodiscard]] QString csvText(const QList<QVariantList>& rows);

// Writes `text` as UTF-8 (no byte-order mark) to the chosen path, replacing any
// file there; a write failure throws std::runtime_error.
QCoro::Task<std::optional<QString>> saveStringToFile(QString text, QString fileName, SavePathChooser choose,
                                                     QString extension = QStringLiteral("CSV"));
// Saves the rows as "shipping_rates.csv" (suggested name).
QCoro::Task<std::optional<QString>> saveCsvFile(QList<QVariantList> rows, SavePathChooser choose);

}  // namespace selvo::ui
