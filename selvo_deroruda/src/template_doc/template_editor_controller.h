#pragma once

// The state of one template editing session: the document being edited, the
// baseline it started from, the schema it is edited against, the page and
// breakpoint shown, and what the document AI dialog starts with.

#include "selvo_deroruda/src/template_doc/template_data.h"
#include "selvo_deroruda/src/template_doc/template_schema.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace selvo::template_doc {

struct TemplateEditorOptions final {
    // The product the AI code generation attaches by default.
    std::optional<std::string> aiCodegenDefaultProductId;
    // Attachment objects ({type, value, label}) the document AI dialog offers.
    std::optional<std::vector<Json>> documentAiComposerAttachmentSuggestions;
    // The dialog starts with the suggestions as its attachments.
    bool documentAiPrefillComposerAttachments = false;
    bool schemaReadonly = false;
};

class TemplateEditorController final : public QObject {
    Q_OBJECT
public:
    TemplateEditorController(std::string breakpoint, std::string pageId, TemplateData data, TemplateData baseline,
                             Json rawSchema, TemplateSchema schema, TemplateEditorOptions options = {},
                             QObject* parent = nullptr);

    [[nodiscard]] const std::string& breakpoint() const { return m_breakpoint; }
    [[nodiscard]] const std::string& pageId() const { return m_pageId; }
    [[nodiscard]] const TemplateData& data() const { return m_data; }
    [[nodiscard]] const TemplateData& baseline() const { return m_baseline; }
    [[nodiscard]] const Json& rawSchema() const { return m_rawSchema; }
    [[nodiscard]] const TemplateSchema& schema() const { return m_schema; }
    [[nodiscard]] const TemplateEditorOptions& options() const { return m_options; }
    [[nodiscard]] const std::optional<std::string>& aiCodegenDefaultProductId() const
    {
        return m_options.aiCodegenDefaultProductId;
    }
    [[nodiscard]] const std::optional<std::vector<Json>>& documentAiComposerAttachmentSuggestions() const
    {
        return m_options.documentAiComposerAttachmentSuggestions;
    }
    [[nodiscard]] bool documentAiPrefillComposerAttachments() const
    {
        return m_options.documentAiPrefillComposerAttachments;
    }
    [[nodiscard]] bool schemaReadonly() const { return m_options.schemaReadonly; }
    // The document differs from the baseline.
    [[nodiscard]] bool isDirty() const { return !(m_data == m_baseline); }

    void setBreakpoint(std::string breakpoint);
    void setPageId(std::string pageId);
    // Replaces the whole document (a reset, an applied JSON edit): the page
    // shown stays when the new document or the schema has it, else the
    // document's first page.
    void updateData(TemplateData data);
    // One theme prop edited in place.
    void setThemeProp(const std::string& key, Json value);

signals:
    // Anything changed.
    void changed();
    // The document was replaced as a whole (views built from it rebuild).
    void dataReplaced();

private:
    std::string m_breakpoint;
    std::string m_pageId;
    TemplateData m_data;
    TemplateData m_baseline;
    Json m_rawSchema;
    TemplateSchema m_schema;
    TemplateEditorOptions m_options;
};

}  // namespace selvo::template_doc
