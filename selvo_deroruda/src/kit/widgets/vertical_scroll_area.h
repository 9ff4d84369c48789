#pragma once

#include <QScrollArea>

class QScrollBar;

namespace selvo::ui {

// A vertical scroll area whose content always takes the viewport's whole
// width. Its scroll bar floats over the content's end edge, shown while there
// is more to see, instead of taking width from the viewport: the content's
// height never feeds back into its width. (A stock QScrollArea with a scroll
// bar as needed shows and hides the bar while it resizes the content; content
// taller at one width and shorter at the other — a wrapped text, a block whose
// height follows its width — resized it for ever, each resize inside the last.)
// Keep both scroll bar policies off; the floating bar is the only one.
// The area scrolls to the focus when Tab walks to it, not when the focus
// moves on because the focused control went away (a button that hides once
// pressed), nor when Tab leaves it for a control beside it: the content stays
// where the user had scrolled it.
class VerticalScrollArea final : public QScrollArea {
    Q_OBJECT
public:
    explicit VerticalScrollArea(QWidget* parent = nullptr);

    // The floating bar, shown while the content is taller than the viewport.
    [[nodiscard]] QScrollBar* floatingBar() const { return m_bar; }
    // Room kept clear at the edges, such as the band under a page's floating
    // title: the content scrolls below it, never under it.
    using QScrollArea::setViewportMargins;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void follow();
    void placeBar();

    QScrollBar* m_bar;
};

}  // namespace selvo::ui
