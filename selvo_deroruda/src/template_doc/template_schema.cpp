#include "selvo_deroruda/src/template_doc/template_schema.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace selvo::template_doc {

TemplateSchema TemplateSchema::fromMap(const Json& map)
{
    if (!map.isObject())
        throw std::runtime_error("Template schema is not an object");
    TemplateSchema schema;
    const OrderedJson& value = map.value();
    if (const auto pages = value.find("pages"); pages != value.end() && !pages->is_null()) {
        if (!pages->is_object())
            throw std::runtime_error("Template schema pages are not an object");
        for (const auto& [id, page] : pages->items()) {
            if (!page.is_object())
                throw std::runtime_error("Template schema page \"" + id + "\" is not an object");
            Page read{.id = id, .breakpoints = {}};
            if (const auto layout = page.find("layout"); layout != page.end() && !layout->is_null()) {
                if (!layout->is_object())
                    throw std::runtime_error("Template schema layout of \"" + id + "\" is not an object");
                for (const auto& [breakpoint, rows] : layout->items()) {
                    (void)rows;
                    read.breakpoints.push_back(breakpoint);
                }
            }
            schema.m_pages.push_back(std::move(read));
        }
    }
    if (const auto props = value.find("propsSchema"); props != value.end() && props->is_object())
        schema.m_propsSchema = Json(*props);
    return schema;
}

std::vector<std::string> TemplateSchema::pageIds() const
{
    std::vector<std::string> ids;
    ids.reserve(m_pages.size());
    for (const Page& page : m_pages)
        ids.push_back(page.id);
    return ids;
}

bool TemplateSchema::hasPage(std::string_view id) const
{
    for (const Page& page : m_pages)
        if (page.id == id)
            return true;
    return false;
}

std::vector<std::string> TemplateSchema::breakpoints(std::string_view pageId) const
{
    for (const Page& page : m_pages)
        if (page.id == pageId)
            return page.breakpoints;
    return {};
}

}  // namespace selvo::template_doc
