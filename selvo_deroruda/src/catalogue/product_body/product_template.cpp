#include "selvo_deroruda/src/catalogue/product_body/product_template.h"

#include "selvo_deroruda/src/storefront/template_doc/template_service.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

namespace selvo::product_template {

namespace {

Json pageSchemaOf(const Json& schema, const std::string& pageId)
{
    return schema["pages"][pageId];
}

Json cutSchema(const Json& schema, const std::string& pageId)
{
    const Json props = schema["propsSchema"].isObject() ? schema["propsSchema"] : Json::object();
    return schema.with("pages", Json::object({{pageId, pageSchemaOf(schema, pageId)}})).with("propsSchema", props);
}

Json defaultPageOf(const Json& defaults, const std::string& pageId)
{
    const Json page = defaults["pages"][pageId];
    return page.isObject() && page.size() > 0 ? page : emptyPage();
}

Json defaultPropsOf(const Json& defaults)
{
    const Json props = defaults["props"];
    return props.isObject() ? props : Json::object();
}

std::string requirePage(const TemplateFetchResult& fetched, const std::optional<std::string>& held)
{
    std::optional<std::string> id = held ? held : pickProductPageId(schemaPageIds(fetched.rawSchema));
    if (!id)
        throw std::runtime_error("Template schema has no pages");
    if (!pageSchemaOf(fetched.rawSchema, *id).isObject())
        throw std::runtime_error("Product page not found in template schema");
    return *id;
}

}  // namespace

Json emptyPage()
{
    return Json::object({{"props", Json::object()}, {"sections", Json::object()}, {"layout", Json::object()}});
}

std::vector<std::string> schemaPageIds(const Json& schema)
{
    std::vector<std::string> ids;
    const Json pages = schema["pages"];
    if (!pages.isObject())
        return ids;
    for (auto it = pages->begin(); it != pages->end(); ++it)
        ids.push_back(it.key());
    return ids;
}

std::optional<std::string> pickProductPageId(const std::vector<std::string>& pageIds)
{
    for (const std::string& id : pageIds) {
        std::string lower = id;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (lower.find("product") != std::string::npos)
            return id;
    }
    if (pageIds.empty())
        return std::nullopt;
    return pageIds.front();
}

Json filterPageOnly(const Json& source, const std::string& pageId, const Json& fallbackPage, const Json& baseProps)
{
    Json page = fallbackPage;
    Json props = baseProps.isObject() ? baseProps : Json::object();
    if (!source.isNull()) {
        if (!source.isObject())
            throw std::runtime_error("Template document is not an object");
        const Json pages = source["pages"];
        if (!pages.isNull()) {
            if (!pages.isObject())
                throw std::runtime_error("Template pages are not an object");
            const Json own = pages[pageId];
            if (!own.isNull() && !own.isObject())
                throw std::runtime_error("Template page is not an object");
            if (own.isObject())
                page = own;
        }
        const Json sourceProps = source["props"];
        if (!sourceProps.isNull()) {
            if (!sourceProps.isObject())
                throw std::runtime_error("Template props are not an object");
            for (auto it = sourceProps->begin(); it != sourceProps->end(); ++it)
                props = props.with(it.key(), Json(*it));
        }
    }
    return Json::object({{"pages", Json::object({{pageId, page}})}, {"props", props}});
}

std::string PreparedTemplate::breakpoint() const
{
    const Json layout = schemaJson["pages"][pageId]["layout"];
    if (layout.isObject() && layout.size() > 0)
        return layout->begin().key();
    return "sm";
}

PreparedTemplate prepareReset(const TemplateFetchResult& fetched, const std::optional<std::string>& heldPageId)
{
    const std::string pageId = requirePage(fetched, heldPageId);
    return {pageId,
            filterPageOnly(fetched.data, pageId, defaultPageOf(fetched.data, pageId), defaultPropsOf(fetched.data)),
            cutSchema(fetched.rawSchema, pageId)};
}

PreparedTemplate prepareOpening(const TemplateFetchResult& fetched, const Json& savedTemplateData)
{
    const std::string pageId = requirePage(fetched, std::nullopt);
    return {pageId,
            filterPageOnly(savedTemplateData, pageId, defaultPageOf(fetched.data, pageId), defaultPropsOf(fetched.data)),
            cutSchema(fetched.rawSchema, pageId)};
}

}  // namespace selvo::product_template
