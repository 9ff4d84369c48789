#pragma once

// The names the viewport's own files (editor_viewport*.cpp) share; included by them only.

#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"

namespace selvo::ui {

using canvas::Item;
using canvas::ItemKind;
using canvas::Mark;
using canvas::Part;
using template_doc::DragDropSession;
using template_doc::TemplateEditorController;

// canvas_accessible.cpp
void installCanvasAccessibility();
void announceCanvasFocus(EditorViewport* view);

}  // namespace selvo::ui
