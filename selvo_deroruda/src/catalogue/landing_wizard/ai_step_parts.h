#pragma once

#include <QColor>
#include <QString>

class QLabel;
class QVBoxLayout;
class QWidget;

namespace selvo::ui::landing_wizard {

// A word-wrapped label in `color`, optionally semi-bold and at a pixel size.
QLabel* aiStepLabel(const QString& text, const QColor& color, bool bold, QWidget* parent, int pixelSize = 0);

// Fills `host` with a column centred horizontally, at most `maxWidth` wide,
// inside 24 of margin; returns the column's layout.
QVBoxLayout* centredStepColumn(QWidget* host, int maxWidth, int spacing);

}  // namespace selvo::ui::landing_wizard
