#pragma once

#include <QColor>
#include <QCoroTask>

class QColorDialog;
class QWidget;

namespace selvo::ui {

// The colour picker: a non-modal colour dialog over the window of `context`,
// starting on `start`, its swatches the Material primary and accent colours
// and its colour wheel. Answers the confirmed colour, or `start` when it is
// closed without confirming.
QCoro::Task<QColor> showColorPicker(QWidget* context, QColor start);

// The open picker of the window of `context`, if any (tests answer it).
[[nodiscard]] QColorDialog* openColorPicker(const QWidget* context);

}  // namespace selvo::ui
