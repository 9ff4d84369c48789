#pragma once

// The Theme tab's body: one property field per theme prop of the template
// schema, in its order, on a working copy that shows each schema default the
// document does not set; edits go to the controller and into the copy.

#include "selvo_deroruda/src/storefront/schema_props/property_field.h"

#include "selvo/core/json.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string>

class QVBoxLayout;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

// Opens the AI content dialog for a code prop of the inspector's fields.
[[nodiscard]] PropertyField::RequestAiCode inspectorRequestAiCode();

class ThemePanel final : public QWidget {
    Q_OBJECT
public:
    explicit ThemePanel(template_doc::TemplateEditorController* controller, QWidget* parent = nullptr);

    [[nodiscard]] const Json& workingCopy() const { return m_copy; }
    // A field's change: written to the document and to the working copy.
    void updateThemeProperty(const std::string& key, std::optional<Json> value);

protected:
    void changeEvent(QEvent* event) override;

private:
    // After every change of the controller; fields are rebuilt only when the
    // copy they show changed, so typing in a field is never interrupted.
    void reload();
    void rebuildFields();

    QPointer<template_doc::TemplateEditorController> m_controller;
    Json m_copy = Json::object();
    QVBoxLayout* m_column = nullptr;
    QWidget* m_fields = nullptr;
    bool m_reword = false;  // a language switch: the fields are built again
};

}  // namespace selvo::ui
