#pragma once

// The app bar's JSON button of the template editor: the full template JSON
// editor over the screen's controller, whose apply replaces that controller.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui {

class TemplateEditorFrame;
class TemplateEditorView;

// The first button of the action card, before Reset; always enabled.
void attachFullJsonAction(TemplateEditorView* view, TemplateEditorFrame* frame);

// Opens the panel on the view's controller; completes when it closes.
QCoro::Task<> openSchemaDataEditor(TemplateEditorView* view);

// Checks both texts and, when they read, gives the view its new controller.
// Messages show on `context` while it lives; true when the controller changed.
QCoro::Task<bool> applyFullTemplateFromMonaco(TemplateEditorView* view, QWidget* context, QString schemaText,
                                              QString documentText);

}  // namespace selvo::ui
