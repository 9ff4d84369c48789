#pragma once

// The editor's panes on a wide window: the tab bar over a scroll area that
// shows the pane of the current tab. A selection of another component brings
// the Properties tab forward; a tab change scrolls the body back to the top.

#include "selvo_deroruda/src/template_doc/template_selection.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class EditorTabBar;
class EditorTabController;

class EditorRightPanel final : public QWidget {
    Q_OBJECT
public:
    using PaneFactory = std::function<QWidget*(int tab, QWidget* parent)>;

    EditorRightPanel(template_doc::TemplateEditorController* controller, EditorTabController* tabs,
                     QWidget* parent = nullptr);

    void setPaneFactory(PaneFactory factory);
    // A hidden panel holds no pane; showing it builds the current one.
    void setActive(bool active);
    [[nodiscard]] QScrollArea* body() const { return m_body; }
    [[nodiscard]] QWidget* pane() const { return m_pane; }
    [[nodiscard]] EditorTabBar* tabBar() const { return m_tabBar; }

private:
    void onTabChanged();
    void onControllerChanged();
    void rebuildPane();

    QPointer<template_doc::TemplateEditorController> m_controller;
    EditorTabController* m_tabs;
    PaneFactory m_paneFactory;
    EditorTabBar* m_tabBar = nullptr;
    QScrollArea* m_body = nullptr;
    QWidget* m_pane = nullptr;
    bool m_active = false;
    std::optional<template_doc::TemplateSelection> m_seen;
};

}  // namespace selvo::ui
