#pragma once

// A template schema as far as the editors read it: its pages by id, in
// schema order, each with the breakpoint names of its `layout`, and the
// theme's props schema.

#include "selvo/core/json.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace selvo::template_doc {

class TemplateSchema final {
public:
    TemplateSchema() = default;

    // Throws std::runtime_error when the schema is not an object, or its
    // pages, a page or a page's layout are not objects. Absent or null pages
    // and layouts read as none.
    [[nodiscard]] static TemplateSchema fromMap(const Json& map);

    [[nodiscard]] std::vector<std::string> pageIds() const;
    [[nodiscard]] bool hasPage(std::string_view id) const;
    // The layout keys of the page in order; empty when the page is unknown.
    [[nodiscard]] std::vector<std::string> breakpoints(std::string_view pageId) const;
    [[nodiscard]] const Json& propsSchema() const { return m_propsSchema; }  // {} when none

private:
    struct Page final {
        std::string id;
        std::vector<std::string> breakpoints;
    };
    std::vector<Page> m_pages;
    Json m_propsSchema = Json::object();
};

}  // namespace selvo::template_doc
