#pragma once

#include <QPainterPath>
#include <QWidget>

namespace selvo::ui {

// The outline around the page from 600 wide on: the top edge from `radius`
// in from the start corner to the end, the start edge from `radius` down to
// the bottom, and the quarter arc joining them (mirrored right to left), as
// one path in `size`.
[[nodiscard]] QPainterPath topStartBorderPath(const QSizeF& size, double radius, Qt::LayoutDirection direction);

// The page area of the dashboard: its child clipped to a box with rounded top
// corners (below 600 wide) or with only the top-start corner rounded and the
// outline drawn around it; inset 1 from the start and top.
class AppContentMask final : public QWidget {
    Q_OBJECT
public:
    explicit AppContentMask(QWidget* parent = nullptr);
    // Takes `child` as the page; the previous one is deleted, or, with
    // `keepPrevious`, hidden as it is (a page pushed over it), until it is
    // given again as the child.
    void setChild(QWidget* child, bool keepPrevious = false);
    [[nodiscard]] QWidget* child() const { return m_child; }
    [[nodiscard]] bool isWideShape() const { return width() >= 600; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    [[nodiscard]] QRectF boxRect() const;
    [[nodiscard]] QPainterPath boxPath() const;
    void place();
    QWidget* m_child = nullptr;
};

}  // namespace selvo::ui
