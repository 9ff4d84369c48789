#pragma once

// The editor's panes on a narrow window: a sheet at the bottom of the canvas
// that the user pulls up by its handle. It starts collapsed at 78 px, rises
// to 0.4 of the height on a selection (0.7 when already that high) with the
// Properties tab shown, and collapses when a drag starts.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class ClockTimer;
class EditorTabBar;
class EditorTabController;

class MobileEditorSheet final : public QWidget {
    Q_OBJECT
public:
    static constexpr int collapsedHeight = 78;
    static constexpr double raisedSize = 0.4;
    static constexpr double expandedSize = 0.7;

    using PaneFactory = std::function<QWidget*(int tab, QWidget* parent)>;

    MobileEditorSheet(template_doc::TemplateEditorController* controller, EditorTabController* tabs,
                      QWidget* parent);
    ~MobileEditorSheet() override;

    void setPaneFactory(PaneFactory factory);
    // The height the sheet may take (its parent's), set by the frame on every layout.
    void setAvailableHeight(int height);
    // The sheet's size as a fraction of the available height (the target of a
    // running move), and the collapsed size (unset before the first layout).
    [[nodiscard]] double size() const { return m_target; }
    [[nodiscard]] std::optional<double> collapsedSize() const { return m_collapsed; }
    // Moves over 300 ms (ease-out cubic), clamped to [collapsed, 1].
    void animateTo(double size);
    // The drag-start hook: back to the collapsed size.
    void collapseOnDragStart();
    // Shows or hides the sheet with its layout; a hidden sheet holds no pane.
    void setActive(bool active);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void onControllerChanged();
    void onTabTapped(int tab);
    void rebuildPane();
    void applySize(double size);
    void place();

    QPointer<template_doc::TemplateEditorController> m_controller;
    EditorTabController* m_tabs;
    PaneFactory m_paneFactory;
    QVBoxLayout* m_column;
    EditorTabBar* m_tabBar = nullptr;
    QWidget* m_paneHolder = nullptr;
    QVBoxLayout* m_paneLayout = nullptr;
    QWidget* m_pane = nullptr;
    int m_available = 0;
    double m_current = 0;
    double m_target = 0;
    std::optional<double> m_collapsed;
    bool m_active = false;
    std::unique_ptr<ClockTimer> m_animation;
    std::optional<int> m_dragStartY;
    double m_dragStartSize = 0;
};

}  // namespace selvo::ui
