#include "selvo_deroruda/src/template_doc/template_editor_controller.h"

namespace selvo::template_doc {

TemplateEditorController::TemplateEditorController(std::string breakpoint, std::string pageId, TemplateData data,
                                                   TemplateData baseline, Json rawSchema, TemplateSchema schema,
                                                   TemplateEditorOptions options, QObject* parent)
    : QObject(parent),
      m_breakpoint(std::move(breakpoint)),
      m_pageId(std::move(pageId)),
      m_data(std::move(data)),
      m_baseline(std::move(baseline)),
      m_rawSchema(std::move(rawSchema)),
      m_schema(std::move(schema)),
      m_options(std::move(options))
{
}

void TemplateEditorController::setBreakpoint(std::string breakpoint)
{
    if (breakpoint == m_breakpoint)
        return;
    m_breakpoint = std::move(breakpoint);
    emit changed();
}

void TemplateEditorController::setPageId(std::string pageId)
{
    if (pageId == m_pageId)
        return;
    m_pageId = std::move(pageId);
    emit changed();
}

void TemplateEditorController::updateData(TemplateData data)
{
    m_data = std::move(data);
    if (!m_data.pages.contains(m_pageId) && !m_schema.pages.contains(m_pageId) && !m_data.pages.empty())
        m_pageId = m_data.pages.entries().front().first;
    emit dataReplaced();
    emit changed();
}

void TemplateEditorController::setThemeProp(const std::string& key, Json value)
{
    m_data = m_data.withProp(key, std::move(value));
    emit changed();
}

}  // namespace selvo::template_doc
