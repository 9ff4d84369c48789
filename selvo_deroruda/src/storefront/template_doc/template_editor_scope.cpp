#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <stdexcept>

namespace selvo::template_doc {

TemplateEditorScope::TemplateEditorScope(QObject* host, TemplateEditorController* controller)
    : QObject(host), m_controller(controller)
{
    setObjectName(QStringLiteral("templateEditorScope"));
}

TemplateEditorScope* TemplateEditorScope::install(QObject* host, TemplateEditorController* controller)
{
    if (auto* existing = host->findChild<TemplateEditorScope*>(QString(), Qt::FindDirectChildrenOnly)) {
        existing->m_controller = controller;
        return existing;
    }
    return new TemplateEditorScope(host, controller);
}

TemplateEditorController* TemplateEditorScope::of(const QObject* object)
{
    if (TemplateEditorController* controller = maybeOf(object))
        return controller;
    throw std::logic_error("No template editor scope above this object");
}

TemplateEditorController* TemplateEditorScope::maybeOf(const QObject* object)
{
    for (const QObject* at = object; at; at = at->parent())
        if (auto* scope = at->findChild<TemplateEditorScope*>(QString(), Qt::FindDirectChildrenOnly); scope && scope->m_controller)
            return scope->m_controller;
    return nullptr;
}

}  // namespace selvo::template_doc
