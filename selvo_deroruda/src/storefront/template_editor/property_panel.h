#pragma once

// The Properties tab's body: the node the selection addresses (a section's
// root component, a layout child or a slot child) with its breadcrumb, slots
// summary, custom component tools, title field and property fields in three
// groups; a reference node shows the reference inspector instead. The panel
// follows every change of the controller but builds its fields again only
// when what they show changed, so typing never loses focus.

#include "selvo_deroruda/src/storefront/schema_props/property_field.h"

#include "selvo/core/json.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>

class QVBoxLayout;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class EditorInput;

struct PropertyGroupsInput final {
    Json values;
    Json fieldSchema;
    Json sharedSchema;
    bool compact = false;
    PropertyField::UpdateProperty onUpdateProperty;
    PropertyField::AiEditCustomComponent onAiEditCustomComponent;  // custom nodes only
    PropertyField::RequestAiCode onRequestAiCode;
};
// Simple props, then complex ones (objects and lists), then "Shared
// Properties"; each group in the field schema's order.
[[nodiscard]] QWidget* buildPropertyGroups(const PropertyGroupsInput& input, QWidget* parent);

class PropertyPanel final : public QWidget {
    Q_OBJECT
public:
    PropertyPanel(template_doc::TemplateEditorController* controller, bool compact, QWidget* parent = nullptr);

    // What the current build shows, for tests and the benchmark.
    [[nodiscard]] int builds() const { return m_builds; }
    [[nodiscard]] const Json& shownValues() const { return m_values; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void rebuild();
    void clearContent();
    void writeProperty(const std::string& key, std::optional<Json> value);

    QPointer<template_doc::TemplateEditorController> m_controller;
    bool m_compact;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_content = nullptr;
    EditorInput* m_title = nullptr;
    std::string m_key;  // what the build was made for
    std::string m_identity;  // the node it shows, whatever its values
    Json m_values;      // the values the fields show, with their own edits
    bool m_layoutChild = false;
    int m_builds = 0;
};

}  // namespace selvo::ui
