#include "selvo_deroruda/src/storefront/template_doc/template_data.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/model/hash.h"
#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"
#include "selvo/core/model/text_form.h"
#include "selvo/core/model/write.h"

#include <algorithm>
#include <tuple>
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

namespace {

std::string escapedKey(std::string_view key)
{
    std::string out;
    for (const char c : key)
        out += c == '~' ? std::string("~0") : c == '/' ? std::string("~1") : std::string(1, c);
    return out;
}

std::string placeOf(const std::string& at, std::string_view key) { return at + '/' + escapedKey(key); }

const TemplateComponent* nodeWithId(const ComponentList& list, const std::string& id)
{
    for (const TemplateComponent& node : list)
        if (node.instanceId == id)
            return &node;
    return nullptr;
}

const OrderedJson* itemWithId(const OrderedJson& list, const OrderedJson& id)
{
    for (const OrderedJson& item : list)
        if (jsonEquals(item["id"], id))
            return &item;
    return nullptr;
}

// A node's field as a refusal shows its value: a text or a number, else null.
template <class F>
OrderedJson plainValue(const F& value)
{
    if constexpr (std::is_same_v<F, std::string> || std::is_same_v<F, std::int64_t>)
        return value;
    else if constexpr (std::is_same_v<F, std::optional<std::string>> || std::is_same_v<F, std::optional<std::int64_t>>)
        return value ? OrderedJson(*value) : OrderedJson();
    else
        return OrderedJson();
}

// The walk of documentOver's merge that keeps, instead of a merged copy,
// `opened` with each value changed on both sides as `theirs` holds it.
struct BothWalk {
    std::vector<BothChangedValue>& values;

    void note(std::string key, const std::string& owner, std::string field, OrderedJson stored)
    {
        values.push_back({std::move(key), owner, std::move(field), Json(std::move(stored))});
    }

    // An object's members: one `mine` changed or removed, and `theirs` changed
    // otherwise, or one both added with other values.
    OrderedJson members(const std::string& at, const std::string& owner, const std::string& field, const OrderedJson& base,
                        const OrderedJson& mine, const OrderedJson& theirs)
    {
        OrderedJson told = base;
        const auto named = [&field](const std::string& key) { return field.empty() ? key : field + '.' + key; };
        for (auto it = base.begin(); it != base.end(); ++it) {
            const auto now = mine.find(it.key());
            const auto their = theirs.find(it.key());
            if (their == theirs.end() || jsonEquals(*their, *it) || (now != mine.end() && jsonEquals(*now, *it)) ||
                (now != mine.end() && jsonEquals(*now, *their)))
                continue;
            const std::string place = placeOf(at, it.key());
            if (now != mine.end() && it->is_object() && now->is_object() && their->is_object())
                told[it.key()] = members(place, owner, named(it.key()), *it, *now, *their);
            else if (now != mine.end() && itemsWithIds(*it) && itemsWithIds(*now) && itemsWithIds(*their))
                told[it.key()] = items(place, owner, named(it.key()), *it, *now, *their);
            else {
                note(place, owner, named(it.key()), *their);
                told[it.key()] = *their;
            }
        }
        for (auto it = mine.begin(); it != mine.end(); ++it) {
            const auto their = theirs.find(it.key());
            if (base.contains(it.key()) || their == theirs.end() || jsonEquals(*their, *it))
                continue;
            note(placeOf(at, it.key()), owner, named(it.key()), *their);
            told[it.key()] = *their;
        }
        return told;
    }

    // A prop list's items with ids held on all three sides, member by member.
    OrderedJson items(const std::string& at, const std::string& owner, const std::string& field, const OrderedJson& base,
                      const OrderedJson& mine, const OrderedJson& theirs)
    {
        OrderedJson told = base;
        for (OrderedJson& item : told) {
            const OrderedJson* now = itemWithId(mine, item["id"]);
            const OrderedJson* their = itemWithId(theirs, item["id"]);
            if (now && their)
                item = members(placeOf(at, item["id"].is_string() ? item["id"].get<std::string>() : item["id"].dump()), owner,
                               field, item, *now, *their);
        }
        return told;
    }

    JsonMap props(const std::string& at, const std::string& owner, const JsonMap& base, const JsonMap& mine, const JsonMap& theirs)
    {
        return JsonMap(Json(members(at, owner, {}, *base, *mine, *theirs)));
    }

    ComponentList nodes(const std::string& at, const ComponentList& base, const ComponentList& mine, const ComponentList& theirs)
    {
        std::vector<TemplateComponent> told(base.begin(), base.end());
        for (TemplateComponent& was : told) {
            if (!was.instanceId)
                continue;
            const TemplateComponent* now = nodeWithId(mine, *was.instanceId);
            const TemplateComponent* their = nodeWithId(theirs, *was.instanceId);
            if (now && their)
                was = node(placeOf(at, *was.instanceId), was, *now, *their);
        }
        return ComponentList(std::move(told));
    }

    struct NodeFields {
        BothWalk& walk;
        const std::string& at;
        const std::string& owner;
        TemplateComponent& told;
        const TemplateComponent& base;
        const TemplateComponent& mine;
        const TemplateComponent& theirs;

        template <class F, class... Options>
        void operator()(std::string_view key, F TemplateComponent::*field, Options...)
        {
            const F& was = base.*field;
            const F& now = mine.*field;
            const F& their = theirs.*field;
            const std::string place = placeOf(at, key);
            if constexpr (std::is_same_v<F, JsonMap>) {
                told.*field = walk.props(place, owner, was, now, their);
            } else if constexpr (std::is_same_v<F, ComponentList>) {
                told.*field = walk.nodes(place, was, now, their);
            } else if constexpr (std::is_same_v<F, std::optional<Slots>>) {
                if (!was || !now || !their)
                    return;
                std::vector<typename Slots::Entry> bySlot;
                for (const auto& [slot, list] : *was) {
                    const ComponentList* mineList = now->find(slot);
                    const ComponentList* theirList = their->find(slot);
                    bySlot.emplace_back(slot, mineList && theirList ? walk.nodes(placeOf(place, slot), list, *mineList, *theirList)
                                                                   : list);
                }
                told.*field = Slots(std::move(bySlot));
            } else if (key != "instanceId" && !grouped(key) && model::changedOnBoth(was, now, their)) {
                walk.note(place, owner, std::string(key), plainValue(their));
                told.*field = their;
            }
        }

        // Fields that go together (documentOver's nodeOver), judged as one.
        static bool grouped(std::string_view key)
        {
            return key == "code" || key == "propsSchema" || key == "slotsSchema" || key == "slotsLayout" || key == "refId" ||
                   key == "refVersion";
        }
    };

    TemplateComponent node(const std::string& at, const TemplateComponent& base, const TemplateComponent& mine,
                           const TemplateComponent& theirs)
    {
        TemplateComponent told = base;
        const std::string owner = theirs.title && !theirs.title->empty() ? *theirs.title : theirs.type;
        NodeFields visit{*this, at, owner, told, base, mine, theirs};
        TemplateComponent::fields(visit);
        const auto code = [](auto& n) { return std::tie(n.code, n.propsSchema, n.slotsSchema, n.slotsLayout); };
        if (model::changedOnBoth(code(base), code(mine), code(theirs))) {
            note(placeOf(at, "code"), owner, "code", OrderedJson());
            code(told) = code(theirs);
        }
        const auto ref = [](auto& n) { return std::tie(n.refId, n.refVersion); };
        if (model::changedOnBoth(ref(base), ref(mine), ref(theirs))) {
            note(placeOf(at, "refVersion"), owner, "refVersion", plainValue(theirs.refVersion));
            ref(told) = ref(theirs);
        }
        return told;
    }

    TemplatePage page(const std::string& at, const std::string& id, const TemplatePage& base, const TemplatePage& mine,
                      const TemplatePage& theirs)
    {
        TemplatePage told = base;
        told.props = props(placeOf(at, "props"), id, base.props, mine.props, theirs.props);
        std::vector<typename OrderedMap<TemplateSectionData>::Entry> sections;
        for (const auto& [key, section] : base.sections) {
            const TemplateSectionData* now = mine.sections.find(key);
            const TemplateSectionData* their = theirs.sections.find(key);
            sections.emplace_back(key, now && their ? TemplateSectionData{.components = nodes(placeOf(placeOf(at, "sections"), key),
                                                                                             section.components, now->components,
                                                                                             their->components)}
                                                    : section);
        }
        told.sections = OrderedMap<TemplateSectionData>(std::move(sections));
        return told;
    }
};

}  // namespace

DocumentChangedOnBoth documentChangedOnBoth(const TemplateData& opened, const TemplateData& mine, const TemplateData& theirs)
{
    DocumentChangedOnBoth out;
    BothWalk walk{out.values};
    std::vector<typename OrderedMap<TemplatePage>::Entry> pages;
    for (const auto& [id, page] : opened.pages) {
        const TemplatePage* now = mine.pages.find(id);
        const TemplatePage* their = theirs.pages.find(id);
        pages.emplace_back(id, now && their ? walk.page(placeOf("pages", id), id, page, *now, *their) : page);
    }
    out.base = {.pages = OrderedMap<TemplatePage>(std::move(pages)), .props = walk.props("props", {}, opened.props, mine.props, theirs.props)};
    return out;
}

namespace {

std::set<std::string> keysOf(const DocumentChangedOnBoth& both)
{
    std::set<std::string> keys;
    for (const BothChangedValue& value : both.values)
        keys.insert(value.key);
    return keys;
}

}  // namespace

DocumentChangedMeanwhile::DocumentChangedMeanwhile(DocumentChangedOnBoth both)
    : ChangedOnBoth(keysOf(both)), m_both(std::move(both))
{
}

TemplateData editedDocumentOver(const TemplateData& opened, const TemplateData& mine, const TemplateData& theirs)
{
    TemplateData merged = documentOver(opened, mine, theirs);
    if (DocumentChangedOnBoth both = documentChangedOnBoth(opened, mine, theirs); !both.values.empty())
        throw DocumentChangedMeanwhile(std::move(both));
    return merged;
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
