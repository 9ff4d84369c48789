#pragma once

#include <QWidget>

#include <functional>

namespace selvo::ui {

// A focusable painted widget that tracks hovering and runs a function when
// clicked or activated with Space or Enter.
class TapTarget : public QWidget {
    Q_OBJECT
public:
    explicit TapTarget(std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    [[nodiscard]] bool isHovered() const { return m_hovered; }

    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void tap();

    std::function<void()> m_onTap;
    bool m_hovered = false;
};

}  // namespace selvo::ui
