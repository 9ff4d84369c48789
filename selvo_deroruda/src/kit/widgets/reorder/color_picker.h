#pragma once

#include <QColor>
#include <QCoroTask>
#include <QString>

#include <optional>

class QColorDialog;
class QObject;
class QWidget;

namespace selvo::ui {

// The colour picker: a dialog on the overlay of the window of `context`,
// titled `title` when one is given, starting on `start`, its swatches the
// Material primary and accent colours and its colour wheel, Qt's texts without
// their mnemonic marks (which break an Arabic label's joining). Answers the
// confirmed colour with the alpha of `start` (the picker shows none), or none
// when there is nothing to write: closed without
// confirming (Cancel, Escape, a tap on the barrier) or confirmed on `start`
// (a write of it could undo a teammate's newer colour). It closes, answering
// none, once `context` goes (a field rebuilt for another selection).
QCoro::Task<std::optional<QColor>> showColorPicker(QWidget* context, QColor start, QString title = {});

// The open picker of the window of `context`, if any (tests answer it).
[[nodiscard]] QColorDialog* openColorPicker(const QWidget* context);
// Whether `widget` is one of the picker's swatch grids (Qt's private class).
[[nodiscard]] bool isSwatchGrid(const QObject* widget);

}  // namespace selvo::ui
