#include "selvo_deroruda/src/storefront/template_doc/template_data.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/model/hash.h"
#include "selvo/core/model/merge.h"
#include "selvo/core/model/text_form.h"
#include "selvo/core/model/write.h"

namespace selvo::template_doc {

using model::Where;

namespace {

// An object of objects, each read by `read`, kept in key order.
template <class T, class Read>
OrderedMap<T> readObjectMap(const OrderedJson* json, const Where& at, Read read)
{
    if (!json || !json->is_object())
        failKind(at, "an object", json ? *json : OrderedJson());
    std::vector<typename OrderedMap<T>::Entry> entries;
    entries.reserve(json->size());
    for (auto it = json->begin(); it != json->end(); ++it) {
        const Where place{&at, it.key()};
        if (!it->is_object())
            failKind(place, "an object", *it);
        entries.emplace_back(it.key(), read(*it, place));
    }
    return OrderedMap<T>(std::move(entries));
}

JsonMap propsOf(const OrderedJson& object)
{
    const OrderedJson* props = findMember(object, "props");
    return props ? SafeMapConverter::fromJson(*props) : JsonMap();
}

TemplateSectionData readSection(const OrderedJson& json, const Where& at)
{
    return {.components = readNodeList(findMember(json, "components"), Where{&at, "components"})};
}

TemplatePage readPage(const OrderedJson& json, const Where& at)
{
    // Stored landing pages hold a page without sections as "sections": [] (an
    // empty map written as a list): no sections.
    const OrderedJson* sections = findMember(json, "sections");
    if (sections && sections->is_array() && sections->empty())
        return {.props = propsOf(json)};
    return {.props = propsOf(json),
            .sections = readObjectMap<TemplateSectionData>(sections, Where{&at, "sections"}, readSection)};
}

}  // namespace

TemplateSectionData TemplateSectionData::fromJson(const OrderedJson& json)
{
    const Where at{nullptr, typeName};
    if (!json.is_object())
        failKind(at, "an object", json);
    return readSection(json, at);
}

Json TemplateSectionData::toJson() const { return Json(model::writeModel(*this)); }
std::string TemplateSectionData::toString() const { return model::textForm(*this); }
std::size_t TemplateSectionData::hash() const { return model::hashModel(*this); }

TemplatePage TemplatePage::fromJson(const OrderedJson& json)
{
    const Where at{nullptr, typeName};
    if (!json.is_object())
        failKind(at, "an object", json);
    return readPage(json, at);
}

Json TemplatePage::toJson() const { return Json(model::writeModel(*this)); }
std::string TemplatePage::toString() const { return model::textForm(*this); }
std::size_t TemplatePage::hash() const { return model::hashModel(*this); }

TemplateData TemplateData::fromJson(const Json& json) { return fromJson(json.value()); }

TemplateData TemplateData::fromJson(const OrderedJson& json)
{
    const Where at{nullptr, typeName};
    if (!json.is_object())
        failKind(at, "an object", json);
    return {.pages = readObjectMap<TemplatePage>(findMember(json, "pages"), Where{&at, "pages"}, readPage),
            .props = propsOf(json)};
}

Json TemplateData::toJson() const { return Json(model::writeModel(*this)); }
std::string TemplateData::toString() const { return model::textForm(*this); }
std::size_t TemplateData::hash() const { return model::hashModel(*this); }

TemplateData TemplateData::withProp(std::string_view key, Json value) const
{
    return copyWith([&](TemplateData& d) { d.props = d.props.with(key, std::move(value)); });
}

namespace {

const std::optional<std::string>& instanceIdOf(const TemplateComponent& node) { return node.instanceId; }

const TemplateComponent& nodeOver(const TemplateComponent&, const TemplateComponent& mine, const TemplateComponent&)
{
    return mine;
}

TemplateSectionData sectionOver(const TemplateSectionData& base, const TemplateSectionData& mine, const TemplateSectionData& theirs)
{
    return {.components = model::mergedInOrderBy(base.components, mine.components, theirs.components, instanceIdOf,
                                                 nodeOver, model::GoneEdit::refuse)};
}

TemplatePage pageOver(const TemplatePage& base, const TemplatePage& mine, const TemplatePage& theirs)
{
    return {.props = changedMembersOver(base.props, mine.props, theirs.props),
            .sections =
                model::mergedByKey(base.sections, mine.sections, theirs.sections, sectionOver, model::GoneEdit::refuse)};
}

}  // namespace

TemplateData documentOver(const TemplateData& opened, const TemplateData& mine, const TemplateData& theirs)
{
    return {.pages = model::mergedByKey(opened.pages, mine.pages, theirs.pages, pageOver, model::GoneEdit::refuse),
            .props = changedMembersOver(opened.props, mine.props, theirs.props)};
}

}  // namespace selvo::template_doc
