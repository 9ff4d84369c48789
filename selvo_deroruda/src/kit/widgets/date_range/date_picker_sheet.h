#pragma once

#include <QWidget>

#include <optional>

class QScrollArea;

namespace selvo::ui {

// Heights of the sheet as fractions of the window height.
struct SheetExtents {
    double initial = 0;
    double min = 0;
    double max = 0;
    bool operator==(const SheetExtents&) const = default;
};
// Narrow windows (under 600) open taller and can be dragged higher.
[[nodiscard]] SheetExtents datePickerSheetExtents(int windowWidth);

// A bottom sheet surface with a drag handle and the child in a scroll area.
// Dragging it changes its height between the extents of the window's width;
// dragged well below the lowest it dismisses the route it sits in.
class DatePickerSheet final : public QWidget {
    Q_OBJECT
public:
    explicit DatePickerSheet(QWidget* child, QWidget* parent = nullptr);

    [[nodiscard]] QWidget* child() const { return m_child; }
    // The current height as a fraction of the window height.
    [[nodiscard]] double extent() const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] int windowHeight() const;
    void dragTo(double globalY);
    void release();
    void placeSurface();

    QWidget* m_child;
    QWidget* m_surface;
    QScrollArea* m_scroll;
    std::optional<double> m_extent;  // set once dragged
    std::optional<double> m_pressY;
    double m_pressExtent = 0;
    double m_overdrag = 0;
};

}  // namespace selvo::ui
