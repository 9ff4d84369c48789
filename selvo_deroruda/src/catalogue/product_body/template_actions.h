#pragma once

// "Edit" and "Reset" of the product's custom template. Reset fills the
// template from the storefront's defaults; Edit prepares it once (the saved
// page over the defaults) and opens the template editor full-window. Both
// change only the editor's values: nothing reaches the server before the
// product is saved.

#include <QCoroTask>
#include <QString>

class QWidget;

namespace selvo::ui {

class ProductEditorExtensions;
class ProductEditorModel;

QCoro::Task<> resetProductTemplate(QWidget* context, ProductEditorModel& model, QString templateHost);
QCoro::Task<> openProductTemplateEditor(QWidget* context, ProductEditorModel& model, QString templateHost);

// Fills the template entry: the "templateReset" button resets, any other edits.
void installProductTemplateExtensions(ProductEditorExtensions& extensions, QString templateHost);

}  // namespace selvo::ui
