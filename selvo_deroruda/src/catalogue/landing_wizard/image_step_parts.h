#pragma once

// Small pieces shared by the images, confirm and generate steps.

#include <QString>

#include <functional>

class QLabel;
class QPainter;
class QRectF;
class QVBoxLayout;
class QWidget;

namespace selvo::ui::landing_wizard {

// Runs `fn` on a later turn of the event loop while `owner` lives: a step
// view's own controls ask for changes that build the view again.
void runLater(QWidget* owner, std::function<void()> fn);

// A step view whose content sits in a centred column at most `maxWidth` wide;
// `column` receives the column's layout.
[[nodiscard]] QWidget* centredStepView(QWidget* parent, int maxWidth, int spacing, QVBoxLayout** column,
                                       const QString& objectName);
[[nodiscard]] QLabel* boldLabel(const QString& text, QWidget* parent, bool large = false);
[[nodiscard]] QLabel* secondaryLabel(const QString& text, QWidget* parent, bool small = false);

// Pictures of the steps load through the scope's image cache, and only from
// https addresses (or http on this machine). `owner` repaints when one arrives.
void requestStepImage(QWidget* owner, const QString& url);
enum class StepImage { loading, shown, failed };
// Paints the picture covering `box` (clipped by the caller) once it is here.
StepImage paintStepImage(QPainter& painter, const QRectF& box, const QWidget* owner, const QString& url);

}  // namespace selvo::ui::landing_wizard
