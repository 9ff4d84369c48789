#pragma once

#include <QColor>
#include <QPainterPath>
#include <QRectF>
#include <Qt>

class QPainter;
class QString;
class QWidget;

namespace selvo::ui {

// Right to left in one place: a rectangle laid out for left-to-right, placed
// for the widget's direction.
[[nodiscard]] QRectF mirrored(const QRectF& rect, const QRectF& outer, Qt::LayoutDirection direction);
[[nodiscard]] bool isRtl(const QWidget* widget);

// The start or the end side of a box for `direction`, as an absolute
// alignment. A painter on a right-to-left widget, and a text option laid right
// to left, swap a plain AlignLeft or AlignRight, so a side already chosen for
// the direction must not be swapped a second time.
[[nodiscard]] Qt::Alignment startSide(Qt::LayoutDirection direction);
[[nodiscard]] Qt::Alignment endSide(Qt::LayoutDirection direction);

struct ColorScheme;

// The kit's on/off switch filling `track` (a pill): the knob at the end side
// when on, at the start side when off, in the reading direction. The off knob
// and outline are drawn in on-surface-variant, which reads on the off track.
void paintSwitch(QPainter& painter, const QRectF& track, bool on, bool enabled, Qt::LayoutDirection direction,
                 const ColorScheme& colors);

// The kit's rounded rectangle (plain circular corners).
[[nodiscard]] QPainterPath roundedRect(const QRectF& rect, double radius);
// A continuous-curvature rounded rectangle (superellipse corners; circular
// ones, as on a pill, where they do not fit).
[[nodiscard]] QPainterPath squircle(const QRectF& rect, double radius);

// The keyboard mark a painted grid draws on its current item `item` (corner
// `radius`, outline made by `shape`): a 3-pixel line of `mark` and inside it a
// thin line of `window`, which shows on an item as dark as the mark.
void paintItemFocusMark(QPainter& painter, const QRectF& item, double radius, const QColor& mark, const QColor& window,
                        QPainterPath (*shape)(const QRectF&, double) = roundedRect);
// The same in `control`'s mark colour (`focusRingColor`) over its window's.
void paintItemFocusMark(QPainter& painter, const QRectF& item, double radius, const QWidget* control,
                        QPainterPath (*shape)(const QRectF&, double) = roundedRect);

// A soft drop shadow under `shape`, `elevation` deep.
void paintShadow(QPainter& painter, const QPainterPath& shape, double elevation, const QColor& color);

// QPainter::drawText(rect, flags, text), except that a wrapped right-to-left
// text holding Latin words places each line by where its words are drawn (Qt
// moves a line that breaks inside a Latin run one space past the left edge),
// and the text is shown as `shownInParagraph` gives it.
void drawWrappedText(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// The same for the style's item texts: false, drawing nothing, where Qt's own
// drawing is right (not wrapped, left to right, no Latin word, a mnemonic).
bool drawMixedRightToLeftWrapped(QPainter& painter, const QRectF& rect, int flags, const QString& text);
// While a test listens (`setTextCutListener`): reports `text` when `shown` (its
// drawn form) drawn with `flags` in the painter's font needs more than `rect`.
void reportIfCut(QPainter& painter, const QRectF& rect, int flags, const QString& shown, const QString& text);

// A box blur of an image region, for frosted surfaces and glows.
[[nodiscard]] QImage blurred(const QImage& image, double sigma);

}  // namespace selvo::ui
