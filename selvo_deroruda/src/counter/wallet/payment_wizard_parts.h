#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace selvo::ui {

// Small pieces of the top-up wizard's steps.
namespace wizard_parts {

// A push button in one of the kit's variants ("filled", "tonal", "outlined", "text").
QPushButton* button(const QString& text, const char* variant, const QString& objectName, QWidget* parent);
// A back arrow and a bold title.
QWidget* header(const QString& title, bool backEnabled, std::function<void()> onBack, QWidget* parent);
// A text label in the body style (wrapping); `bold` for section labels.
QWidget* label(const QString& text, QWidget* parent, bool bold = false, double size = 0);
// A tinted box of label/value rows; a row's value may be large and bold.
struct SummaryRow {
    QString label;
    QString value;
    bool prominent = false;
};
QWidget* summaryBox(const std::vector<SummaryRow>& rows, QWidget* parent);
// A tinted box with a bold title and lines below it.
QWidget* infoBox(const QString& title, const QStringList& lines, QWidget* parent);
// The error box: error container colours, an error icon and the text.
QWidget* errorBox(const QString& text, QWidget* parent);
// A row of buttons pushed to the two ends.
QWidget* buttonRow(QWidget* start, QWidget* end, QWidget* parent);

}  // namespace wizard_parts

}  // namespace selvo::ui
