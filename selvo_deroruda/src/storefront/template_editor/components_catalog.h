#pragma once

// The body of the editor's Components tab: a search box and the schema's
// components grouped by category (groups closed at first), two cards a row.
// A tap on a card appends that component to the selected section; a drag
// drops it wherever the canvas takes it.

#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QLineEdit;
class QVBoxLayout;

namespace selvo::template_doc {
class DragSafeRefresh;
class TemplateEditorController;
}

namespace selvo::ui {

class ComponentsCatalog final : public QWidget {
    Q_OBJECT
public:
    explicit ComponentsCatalog(template_doc::TemplateEditorController* controller, QWidget* parent = nullptr);

    [[nodiscard]] QLineEdit* searchBox() const { return m_search; }
    // Opens or closes a category's group.
    void setGroupOpen(const std::string& category, bool open);
    // Appends `componentId` to the selected section; nothing without one.
    void addToSelectedSection(const std::string& componentId);

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    void addGroups(QVBoxLayout* groups, const std::vector<canvas::CatalogueGroup>& shown);

    // The editor may end before a posted rebuild of this catalogue runs.
    QPointer<template_doc::TemplateEditorController> m_controller;
    template_doc::DragSafeRefresh* m_refresh;
    QLineEdit* m_search;
    QWidget* m_groups = nullptr;
    QVBoxLayout* m_column;
    std::set<std::string> m_open;
    // What the groups show: built again only when these change (not on every edit or selection).
    std::optional<std::pair<std::vector<canvas::CatalogueGroup>, std::set<std::string>>> m_shown;
};

}  // namespace selvo::ui
