#pragma once

// The template document: pages by id (each with its props, sections and
// layout) and the theme props. The JSON is kept as read, so writing it back
// loses nothing the editor does not know about.

#include "selvo/core/json.h"

#include <string>
#include <string_view>
#include <vector>

namespace selvo::template_doc {

// One component of a section, with the components nested in it.
struct TemplateComponentNode final {
    std::string type;
    std::string instanceId;
    std::string title;  // empty when none
    Json props;
    std::vector<TemplateComponentNode> children;  // its children, then its slots' children
};

struct TemplateSectionOutline final {
    std::string id;
    std::vector<TemplateComponentNode> components;
};

class TemplateData final {
public:
    TemplateData();  // {"pages": {}, "props": {}}

    // Throws std::runtime_error when the document is not an object, or its
    // pages, a page or the props are not objects. Absent or null pages and
    // props read as none.
    [[nodiscard]] static TemplateData fromJson(const Json& json);
    [[nodiscard]] const Json& toJson() const { return m_json; }

    [[nodiscard]] std::vector<std::string> pageIds() const;  // in document order
    [[nodiscard]] bool hasPage(std::string_view id) const;
    [[nodiscard]] Json page(std::string_view id) const;  // null when absent
    [[nodiscard]] Json props() const;  // {} when absent

    // A copy with one theme prop set (appended, or replaced in place).
    [[nodiscard]] TemplateData withProp(std::string_view key, Json value) const;

    // The sections of a page in order, each with its component tree; entries
    // that are not objects are skipped.
    [[nodiscard]] std::vector<TemplateSectionOutline> outline(std::string_view pageId) const;

    friend bool operator==(const TemplateData& a, const TemplateData& b) { return a.m_json == b.m_json; }

private:
    explicit TemplateData(Json json) : m_json(std::move(json)) {}
    Json m_json;
};

// Whether any AI placeholder component ("selvo_ai_placeholder") of the
// document is still generating (its `_selvoAiStatus` is "generating").
[[nodiscard]] bool documentHasPendingAiPlaceholder(const TemplateData& data);

}  // namespace selvo::template_doc
