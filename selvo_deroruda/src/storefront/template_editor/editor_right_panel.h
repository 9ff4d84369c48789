#pragma once

// The editor's panes on a wide window: the tab bar over a scroll area that
// holds the three tab bodies, only the current one shown. The catalogue and
// the theme panel stay alive across tab changes; each new selection gets a
// fresh property panel. A selection of another component brings the
// Properties tab forward after the notification; a tab change scrolls the
// body back to the top over 200 ms.

#include "selvo_deroruda/src/storefront/template_doc/template_selection.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QScrollArea;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class ClockTimer;
class EditorTabBar;
class EditorTabController;

class EditorRightPanel final : public QWidget {
    Q_OBJECT
public:
    using PaneFactory = std::function<QWidget*(int tab, QWidget* parent)>;

    EditorRightPanel(template_doc::TemplateEditorController* controller, EditorTabController* tabs,
                     QWidget* parent = nullptr);
    ~EditorRightPanel() override;

    void setPaneFactory(PaneFactory factory);
    // A hidden panel holds no pane; showing it builds the current one.
    void setActive(bool active);
    [[nodiscard]] QScrollArea* body() const { return m_body; }
    // The body of the current tab, and that of any tab (none while inactive).
    [[nodiscard]] QWidget* pane() const;
    [[nodiscard]] QWidget* paneOf(int tab) const;
    [[nodiscard]] EditorTabBar* tabBar() const { return m_tabBar; }

private:
    void onTabChanged();
    void onControllerChanged();
    void buildBodies();
    void dropBodies();
    void showCurrent();
    void scrollToTop();

    QPointer<template_doc::TemplateEditorController> m_controller;
    EditorTabController* m_tabs;
    PaneFactory m_paneFactory;
    EditorTabBar* m_tabBar = nullptr;
    QScrollArea* m_body = nullptr;
    QWidget* m_stack = nullptr;
    std::array<QPointer<QWidget>, 3> m_bodies;
    // The selection the property panel was made for.
    std::optional<template_doc::TemplateSelection> m_propertiesFor;
    bool m_active = false;
    std::optional<template_doc::TemplateSelection> m_seen;
    std::unique_ptr<ClockTimer> m_scroll;
};

}  // namespace selvo::ui
