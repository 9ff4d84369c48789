#include "selvo_deroruda/src/storefront/template_doc/template_data.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/model/hash.h"
#include "selvo/core/model/merge.h"
#include "selvo/core/model/text_form.h"
#include "selvo/core/model/write.h"

#include <algorithm>
#include <type_traits>
#include <vector>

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

// Whether `value` is a list of objects, each with an "id" none of the others has.
bool itemsWithIds(const OrderedJson& value)
{
    if (!value.is_array())
        return false;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const auto id = value[i].is_object() ? value[i].find("id") : value[i].end();
        if (id == value[i].end() || id->is_null() || id->is_structured())
            return false;
        for (std::size_t j = 0; j < i; ++j)
            if (jsonEquals(value[j]["id"], *id))
                return false;
    }
    return true;
}

// A prop value changed on both sides that is not an object on all three: a
// list of items with ids item by item (the merchant's order when moved here;
// an item changed here and removed there refuses), each item member by member.
// Any other value goes whole from `mine`: a list without ids changed on both
// sides has no items to match, and the merchant's list is the one on screen.
OrderedJson itemsOver(const OrderedJson& base, const OrderedJson& mine, const OrderedJson& theirs)
{
    if (!itemsWithIds(base) || !itemsWithIds(mine) || !itemsWithIds(theirs))
        return mine;
    const auto items = [](const OrderedJson& list) { return List<Json>(std::vector<Json>(list.begin(), list.end())); };
    const List<Json> merged = model::mergedInOrderBy(
        items(base), items(mine), items(theirs), [](const Json& item) { return item["id"]; },
        [](const Json& was, const Json& now, const Json& their) { return Json(membersOver(*was, *now, *their, itemsOver)); },
        model::GoneEdit::refuse);
    OrderedJson out = OrderedJson::array();
    for (const Json& item : merged)
        out.push_back(item.value());
    return out;
}

JsonMap propsOver(const JsonMap& base, const JsonMap& mine, const JsonMap& theirs)
{
    return JsonMap(Json(membersOver(*base, *mine, *theirs, itemsOver)));
}

TemplateComponent nodeOver(const TemplateComponent& base, const TemplateComponent& mine, const TemplateComponent& theirs);

ComponentList nodesOver(const ComponentList& base, const ComponentList& mine, const ComponentList& theirs)
{
    return model::mergedInOrderBy(base, mine, theirs, instanceIdOf, nodeOver, model::GoneEdit::refuse);
}

// The fields of a node `mine` changed, laid over `theirs`: props key by key,
// nested nodes node by node, slots slot by slot; any other field whole.
struct NodeChanges {
    TemplateComponent& out;
    const TemplateComponent& base;
    const TemplateComponent& mine;

    template <class F, class... Options>
    void operator()(std::string_view, F TemplateComponent::*field, Options...)
    {
        const F& was = base.*field;
        const F& now = mine.*field;
        F& their = out.*field;
        if (was == now)
            return;
        if constexpr (std::is_same_v<F, JsonMap>)
            their = propsOver(was, now, their);
        else if constexpr (std::is_same_v<F, ComponentList>)
            their = nodesOver(was, now, their);
        else if constexpr (std::is_same_v<F, std::optional<Slots>>)
            their = was && now && their ? std::optional<Slots>(model::mergedInOrderByKey(*was, *now, *their, nodesOver,
                                                                                         model::GoneEdit::refuse))
                                        : now;
        else
            their = now;
    }
};

TemplateComponent nodeOver(const TemplateComponent& base, const TemplateComponent& mine, const TemplateComponent& theirs)
{
    TemplateComponent merged = theirs;
    NodeChanges take{merged, base, mine};
    TemplateComponent::fields(take);
    // A reference's library entry and its version go together.
    if (base.refId != mine.refId || base.refVersion != mine.refVersion) {
        merged.refId = mine.refId;
        merged.refVersion = mine.refVersion;
    }
    // So do an inline component's code, its schemas and its slots' arrangement.
    if (base.code != mine.code || base.propsSchema != mine.propsSchema || base.slotsSchema != mine.slotsSchema ||
        base.slotsLayout != mine.slotsLayout) {
        merged.code = mine.code;
        merged.propsSchema = mine.propsSchema;
        merged.slotsSchema = mine.slotsSchema;
        merged.slotsLayout = mine.slotsLayout;
    }
    return merged;
}

TemplateSectionData sectionOver(const TemplateSectionData& base, const TemplateSectionData& mine, const TemplateSectionData& theirs)
{
    return {.components = nodesOver(base.components, mine.components, theirs.components)};
}

TemplatePage pageOver(const TemplatePage& base, const TemplatePage& mine, const TemplatePage& theirs)
{
    return {.props = propsOver(base.props, mine.props, theirs.props),
            .sections = model::mergedInOrderByKey(base.sections, mine.sections, theirs.sections, sectionOver,
                                                  model::GoneEdit::refuse)};
}

// Equal, the sections in the same order too (a map's equality ignores its order).
struct SamePage {
    bool operator()(const TemplatePage& a, const TemplatePage& b) const
    {
        return a == b && std::equal(a.sections.begin(), a.sections.end(), b.sections.begin(),
                                    [](const auto& x, const auto& y) { return x.first == y.first; });
    }
};

}  // namespace

TemplateData documentOver(const TemplateData& opened, const TemplateData& mine, const TemplateData& theirs)
{
    return {.pages = model::mergedInOrderByKey(opened.pages, mine.pages, theirs.pages, pageOver, model::GoneEdit::refuse,
                                               SamePage()),
            .props = propsOver(opened.props, mine.props, theirs.props)};
}

SavedDocument savedDocument(const TemplateData& sent, const TemplateData& now, const TemplateData& written)
{
    if (now == sent)
        return {.shown = written, .base = written};
    try {
        return {.shown = documentOver(sent, now, written), .base = written};
    } catch (const model::EntryGone&) {
        return {.shown = now, .base = sent};
    }
}

}  // namespace selvo::template_doc
