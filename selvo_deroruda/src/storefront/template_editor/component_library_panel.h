#pragma once

// The "Add component" panel of the template editor: the built-in components
// of the schema, the store's own library and the public marketplace, in
// three tabs under one search field. Choosing an entry inserts it at the
// panel's place (a built-in type as a new node, a library entry as a
// reference) and closes the panel with true.

#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

enum class TemplateComponentLibraryTab { builtIn, library, marketplace };

// True after an insert (also one the controller refused, as into a full
// slot); false when the panel was closed any other way. `storeId`: the
// current store, owner of "My library" and target of forks.
QCoro::Task<bool> showTemplateComponentLibraryPanel(QWidget* context,
                                                    template_doc::TemplateEditorController* controller,
                                                    QString storeId, AddComponentTarget target);

}  // namespace selvo::ui
