#include "selvo_deroruda/src/storefront/template_editor/editor_panes.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_inspector/theme_panel.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/components_catalog.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/storefront/template_editor/property_panel.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

using template_doc::TemplateEditorController;
using template_doc::TemplateEditorScope;

QWidget* paneBox(QWidget* parent, const QString& objectName, QVBoxLayout** column)
{
    auto* box = new QWidget(parent);
    box->setObjectName(objectName);
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(16, 12, 16, 16);
    (*column)->setSpacing(8);
    return box;
}

QWidget* componentsPane(TemplateEditorController* controller, QWidget* parent)
{
    QVBoxLayout* column = nullptr;
    QWidget* box = paneBox(parent, QStringLiteral("templateEditorComponentsPane"), &column);
    column->addWidget(new ComponentsCatalog(controller, box), 1);
    return box;
}

QWidget* propertiesPane(TemplateEditorController* controller, QWidget* parent)
{
    // Compact below 600: the bottom sheet's panes.
    return new PropertyPanel(controller, parent->window()->width() < 600, parent);
}

QWidget* themePane(TemplateEditorController* controller, QWidget* parent)
{
    return new ThemePanel(controller, parent);
}

}  // namespace

QWidget* makeEditorPane(int tab, QWidget* parent)
{
    TemplateEditorController* controller = TemplateEditorScope::maybeOf(parent);
    if (!controller)
        return new QWidget(parent);
    switch (tab) {
    case EditorTabController::components:
        return componentsPane(controller, parent);
    case EditorTabController::properties:
        return propertiesPane(controller, parent);
    default:
        return themePane(controller, parent);
    }
}

}  // namespace selvo::ui
