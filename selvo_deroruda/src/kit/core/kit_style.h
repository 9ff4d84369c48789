#pragma once

#include <QByteArray>
#include <QColor>
#include <QProxyStyle>
#include <QString>

class QImage;

class QApplication;
class QPlainTextEdit;
class QPushButton;

namespace selvo::ui {

// The application's style under the kit's style sheet: Fusion, with the
// stock behaviours that go wrong right to left or under the sheet set right.
// (A push button's icon and label are kept together by the sheet's
// `text-align: center`: the stock label of a right-to-left application lands
// at the far edge, and the sheet draws button labels itself.)
//  - Texts drawn for a widget read in the widget's direction, not the
//    application's: a button or label of a dialog fixed right to left in a
//    French window keeps its label beside its icon and its quotes in place.
//  - A text label aligned to its start, in a right-to-left layout, stands on
//    the right whatever its text: a Latin name in an Arabic screen sits with
//    its neighbours (a stock label takes its side from its text). It follows
//    later changes of direction; left to right, labels keep the stock rule.
//  - Push buttons of the kit's windows are at least 40 high, unless their
//    maker fixed a smaller height.
//  - No square focus rectangle: the keyboard focus mark is drawn around the
//    control in its own shape (`focus_ring.h`). Plain scroll areas take no
//    Tab stop of their own (Tab walks their fields and scrolls to them).
//  - A scroll bar, button or tab that a layout moves from under a still
//    pointer (a language switch mirrors the window) stops drawing itself hovered.
//  - A one-line field shows the start of a value the program set (Qt puts the
//    cursor at its end), in either direction; typing keeps the cursor.
//  - A check box's square is the list cards' selection box: 18 pixels, an
//    outline in the muted text colour, filled with the primary colour once
//    ticked, in either brightness.
//  - A menu longer than the screen scrolls in one column.
//  - Qt's button boxes show no stock icons and put the answer last, after
//    Cancel, as the kit's dialogs do.
//  - An ampersand in a button's or a menu action's text is shown as written,
//    never taken as a shortcut mark (the texts come from the translations
//    and the platform; the application has no shortcut marks).
//  - A drop-down's list takes the drop-down's direction, not the application's.
//  - Tab and Shift+Tab leave a multi-line text box for the next or previous
//    control, as in a form; a code or template editor keeps Tab as text
//    (`keepTabAsText`).
class KitStyle final : public QProxyStyle {
    Q_OBJECT
public:
    KitStyle();

    void polish(QWidget* widget) override;
    using QProxyStyle::polish;
    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette, bool enabled,
                      const QString& text, QPalette::ColorRole textRole = QPalette::NoRole) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr, const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Tab types a tab in `box` (a code or template editor) instead of moving on.
void keepTabAsText(QPlainTextEdit* box);

// Makes KitStyle the application's style, once.
void installKitStyle(QApplication* application);

// Gives `button` the sheet `QPushButton { text-align: left; <rules> }` (rules
// without braces): under this style Qt mirrors the sheet's left for a button
// read from the right, and again after a switch, so its icon and label stand
// at its start edge. A side picked from the direction at build time stands
// at the far edge right to left, and stays there after a switch.
void setStartAlignedSheet(QPushButton* button, const QString& rules);

// `colour` as a style sheet's rgba(), its alpha a fraction with three decimals.
[[nodiscard]] QString cssRgba(const QColor& colour);

// The file of the drop-down arrow image in `colour` (style sheets take images
// only by file), written on first use into the user's cache.
[[nodiscard]] QString dropDownArrowImage(const QColor& colour);
// `image` as PNG file bytes (RGBA, unfiltered lines), made without Qt's image
// writer and its plugins.
[[nodiscard]] QByteArray pngBytes(const QImage& image);

// The groove, fill and handle rules of a horizontal slider in `direction`: the
// style sheet's sub-page is always the left part, so right to left the fill is
// the add-page. Declarations are given without braces.
[[nodiscard]] QString sliderFillRules(Qt::LayoutDirection direction, const QString& fill,
                                      const QString& fillDisabled = {});

}  // namespace selvo::ui
