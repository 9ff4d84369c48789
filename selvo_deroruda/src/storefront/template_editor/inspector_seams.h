#pragma once

// Where the inspector hands over to work of other parts of the editor: the
// AI dialog that rewrites a custom component and the library's save dialog.
// Each is one function; tests put their own answer in place.

#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"

#include "selvo/template_components/template_component.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

// What the AI component dialog gives back when the user generates.
struct AiComponentResult final {
    QString code;
    Json propsSchema = Json::object();
    Json props = Json::object();
    QString title;
    std::optional<Json> slotsSchema;
    std::optional<Json> slotChildren;  // slot name → nodes
    std::optional<Json> slotsLayout;
};

struct AiComponentDialogRequest final {
    AiCustomComponentEdit edit;
    // With a controller the dialog replaces the selected custom node by a placeholder.
    template_doc::TemplateEditorController* controller = nullptr;
    std::function<QCoro::Task<>(AiComponentResult)> onGenerated;
    // What the direct flow sends through.
    template_doc::TemplateEditorCallsRef calls;
};

// Opens the AI custom component dialog: with a controller on the selected
// custom node (it becomes a draft placeholder), else handing the generated
// component to `onGenerated`.
QCoro::Task<> openAiComponentDialog(QWidget* context, AiComponentDialogRequest request);

// The save-to-library dialog for the selected custom component; the saved
// library component, or nothing.
QCoro::Task<std::optional<selvo::TemplateComponent>> saveCustomToLibraryFromInspector(
    QWidget* context, template_doc::TemplateEditorController* controller, QString storeId);

// Tests: answers in place of the dialogs (empty functions put the defaults back).
void setAiComponentDialogForTests(std::function<QCoro::Task<>(QWidget*, AiComponentDialogRequest)> open);
void setSaveToLibraryForTests(
    std::function<QCoro::Task<std::optional<selvo::TemplateComponent>>(QWidget*, template_doc::TemplateEditorController*, QString)>
        save);

}  // namespace selvo::ui
