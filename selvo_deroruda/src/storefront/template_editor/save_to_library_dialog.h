#pragma once

// Saving the selected custom component to the store's component library:
// the checks on the selection, the listing dialog, the create request and,
// once the dialog has closed, turning the placement into a reference to the
// new library entry.

#include "selvo/template_components/template_component.h"

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

// The saved library entry, or none (a refused selection, shown in a snack
// bar, or Cancel).
QCoro::Task<std::optional<selvo::TemplateComponent>> showSaveCustomToLibraryDialog(
    QWidget* context, template_doc::TemplateEditorController* controller, QString storeId);

}  // namespace selvo::ui
