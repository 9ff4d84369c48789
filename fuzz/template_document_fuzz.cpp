// The template readers: any document or schema is read or refused with
// JsonReadError; a written document reads back to the same document.
#include "selvo/core/errors.h"
#include "selvo/core/json.h"

#ifdef SELVO_FUZZ_TEMPLATE_SCHEMA
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"
#else
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#endif

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selvo::template_doc;
    try {
        const selvo::Json json = selvo::Json::parse(std::string_view(reinterpret_cast<const char*>(data), size));
#ifdef SELVO_FUZZ_TEMPLATE_SCHEMA
        const TemplateSchema schema = TemplateSchema::fromMap(json);
        (void)schema.toString();
        (void)schema.hash();
        for (const auto& [id, prop] : schema.propsSchema)
            if (const auto* select = prop.tool.as<PropToolSelect>())
                (void)parseSelectToolOptions(select->options);
#else
        const TemplateData document = TemplateData::fromJson(json);
        (void)document.toString();
        const selvo::Json written = document.toJson();
        const TemplateData again = TemplateData::fromJson(written);
        if (!(again == document) || again.hash() != document.hash() || !(again.toJson() == written))
            std::abort();
        for (const auto& [pageId, page] : document.pages)
            for (const auto& [sectionId, section] : page.sections)
                for (const TemplateComponent& node : section.components) {
                    (void)node.inspectSlotDescendants();
                    (void)node.withFreshInstanceIds(1);
                    (void)TemplateComponent::stripInstanceIdsFromJson(node.toJson());
                }
#endif
    } catch (const selvo::JsonReadError&) {
    }
    return 0;
}
