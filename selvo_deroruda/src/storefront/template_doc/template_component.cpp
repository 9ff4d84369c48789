#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include "selvo_deroruda/src/storefront/template_doc/template_json_read.h"

#include "selvo/core/model/hash.h"
#include "selvo/core/model/text_form.h"
#include "selvo/core/model/write.h"

#include <atomic>
#include <chrono>
#include <limits>

namespace selvo::template_doc {

using model::Where;

namespace {

std::atomic<MicrosClock> g_clock{nullptr};

std::int64_t systemMicros()
{
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

std::optional<std::string> optionalText(const OrderedJson& object, const char* key, const Where& at)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string())
        failKind(Where{&at, key}, "text or null", *it);
    return it->get_ref<const std::string&>();
}

std::optional<std::int64_t> optionalInteger(const OrderedJson& object, const char* key, const Where& at)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return std::nullopt;
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        return value > std::uint64_t(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max()
                                                                              : std::int64_t(value);
    }
    if (it->is_number_integer())
        return it->get<std::int64_t>();
    if (it->is_number_float())
        return truncateToInt64(it->get<double>());
    failKind(Where{&at, key}, "a number or null", *it);
}

std::optional<SlotLayoutNode> readLayoutNode(const OrderedJson& json, const Where& at);

std::optional<SlotsLayout> readSlotsLayout(const OrderedJson& json, const Where& at)
{
    if (!json.is_object())
        return std::nullopt;
    std::vector<SlotsLayout::Entry> entries;
    for (auto it = json.begin(); it != json.end(); ++it)
        if (auto node = readLayoutNode(*it, Where{&at, it.key()}))
            entries.emplace_back(it.key(), std::move(*node));
    if (entries.empty())
        return std::nullopt;
    return SlotsLayout(std::move(entries));
}

std::optional<SlotLayoutNode> readLayoutNode(const OrderedJson& json, const Where& at)
{
    if (!json.is_object())
        return std::nullopt;
    const OrderedJson* type = findMember(json, "type");
    if (type && !type->is_null() && !type->is_string())
        failKind(Where{&at, "type"}, "text", *type);
    const OrderedJson* children = findMember(json, "children");
    if (!type || !type->is_string() || type->get_ref<const std::string&>().empty() || !children
        || !children->is_array())
        return std::nullopt;
    model::NestingGuard guard(SlotLayoutNode::typeName);
    std::vector<SlotLayoutChild> read;
    read.reserve(children->size());
    std::size_t index = 0;
    for (const OrderedJson& child : *children) {
        const Where place{&at, "children"};
        const Where item{&place, {}, index++, true};
        if (child.is_string()) {
            read.emplace_back(SlotLayoutSlotKey{child.get<std::string>()});
        } else if (child.is_object()) {
            if (auto nested = readLayoutNode(child, item))
                read.emplace_back(SlotLayoutNested{std::move(*nested)});
        }
    }
    return SlotLayoutNode{.type = type->get<std::string>(), .children = std::move(read)};
}

ComponentList readNodes(const OrderedJson& array, const Where& at)
{
    std::vector<TemplateComponent> nodes;
    nodes.reserve(array.size());
    std::size_t index = 0;
    for (const OrderedJson& item : array) {
        const Where place{&at, {}, index++, true};
        nodes.push_back(readNode(item, place));
    }
    return ComponentList(std::move(nodes));
}

std::optional<Slots> readSlots(const OrderedJson& json, const Where& at)
{
    if (!json.is_object())
        return std::nullopt;
    std::vector<Slots::Entry> entries;
    entries.reserve(json.size());
    for (auto it = json.begin(); it != json.end(); ++it)
        entries.emplace_back(it.key(), it->is_array() ? readNodes(*it, Where{&at, it.key()}) : ComponentList());
    if (entries.empty())
        return std::nullopt;
    return Slots(std::move(entries));
}

struct FreshIdContext final {
    std::int64_t micros;
    int counter = 0;
    std::string next(const std::string& type)
    {
        return type + "_" + std::to_string(micros) + "_" + std::to_string(counter++);
    }
};

TemplateComponent withFreshIds(const TemplateComponent& node, FreshIdContext& context)
{
    TemplateComponent copy = node;
    if (node.slotChildren) {
        std::vector<Slots::Entry> renewedSlots;
        renewedSlots.reserve(node.slotChildren->size());
        for (const auto& [name, list] : *node.slotChildren) {
            std::vector<TemplateComponent> renewed;
            renewed.reserve(list.size());
            for (const TemplateComponent& child : list)
                renewed.push_back(withFreshIds(child, context));
            renewedSlots.emplace_back(name, ComponentList(std::move(renewed)));
        }
        copy.slotChildren = Slots(std::move(renewedSlots));
    }
    if (!node.children.empty()) {
        std::vector<TemplateComponent> renewed;
        renewed.reserve(node.children.size());
        for (const TemplateComponent& child : node.children)
            renewed.push_back(withFreshIds(child, context));
        copy.children = ComponentList(std::move(renewed));
    }
    copy.instanceId = context.next(node.type);
    return copy;
}

void countSlotDescendants(const TemplateComponent& node, SlotDescendantCounts& counts)
{
    if (!node.slotChildren)
        return;
    for (const auto& [name, list] : *node.slotChildren)
        for (const TemplateComponent& child : list) {
            if (child.isReference())
                ++counts.referenceCount;
            else if (child.isInlineCustom())
                ++counts.inlineCustomCount;
            countSlotDescendants(child, counts);
        }
}

OrderedJson stripped(const OrderedJson& node)
{
    OrderedJson copy = node;
    copy.erase("instanceId");
    const auto stripList = [](OrderedJson& list) {
        for (OrderedJson& item : list)
            if (item.is_object())
                item = stripped(item);
    };
    if (const auto slotMap = copy.find("slots"); slotMap != copy.end() && slotMap->is_object())
        for (auto& [name, list] : slotMap->items())
            if (list.is_array())
                stripList(list);
    if (const auto children = copy.find("children"); children != copy.end() && children->is_array())
        stripList(*children);
    return copy;
}

}  // namespace

const OrderedJson* findMember(const OrderedJson& object, const char* key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string jsonValueText(const OrderedJson& value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_number_float())
        return formatDouble(value.get<double>());
    return value.dump();
}

void failKind(const Where& at, std::string_view expected, const OrderedJson& got)
{
    throw JsonReadError(model::pathOf(at) + ": expected " + std::string(expected) + ", got " + got.type_name());
}

TemplateComponent readNode(const OrderedJson& json, const Where& at)
{
    if (!json.is_object())
        failKind(at, "an object", json);
    model::NestingGuard guard(TemplateComponent::typeName);
    const OrderedJson* type = findMember(json, "type");
    if (!type || type->is_null())
        model::failMissing(Where{&at, "type"});
    if (!type->is_string())
        failKind(Where{&at, "type"}, "text", *type);
    TemplateComponent node{.type = type->get<std::string>()};
    node.instanceId = optionalText(json, "instanceId", at);
    node.title = optionalText(json, "title", at);
    node.code = optionalText(json, "code", at);
    if (const OrderedJson* value = findMember(json, "propsSchema"))
        node.propsSchema = SafeNullableMapConverter::fromJson(*value);
    if (const OrderedJson* value = findMember(json, "slotsSchema"))
        node.slotsSchema = SafeNullableMapConverter::fromJson(*value);
    if (const OrderedJson* value = findMember(json, "slotsLayout"))
        node.slotsLayout = readSlotsLayout(*value, Where{&at, "slotsLayout"});
    if (const OrderedJson* value = findMember(json, "props"))
        node.props = SafeMapConverter::fromJson(*value);
    if (const OrderedJson* value = findMember(json, "children"); value && !value->is_null()) {
        if (!value->is_array())
            failKind(Where{&at, "children"}, "a list or null", *value);
        node.children = readNodes(*value, Where{&at, "children"});
    }
    if (const OrderedJson* value = findMember(json, "slots"))
        node.slotChildren = readSlots(*value, Where{&at, "slots"});
    node.refId = optionalText(json, "refId", at);
    node.refVersion = optionalInteger(json, "refVersion", at);
    return node;
}

ComponentList readNodeList(const OrderedJson* json, const Where& at)
{
    if (!json || json->is_null())
        return {};
    if (!json->is_array())
        failKind(at, "a list or null", *json);
    return readNodes(*json, at);
}

JsonMap SafeMapConverter::fromJson(const OrderedJson& json)
{
    return json.is_object() ? JsonMap(Json(json)) : JsonMap();
}

std::optional<JsonMap> SafeNullableMapConverter::fromJson(const OrderedJson& json)
{
    if (!json.is_object())
        return std::nullopt;
    return JsonMap(Json(json));
}

std::optional<Slots> SlotsConverter::fromJson(const OrderedJson& json)
{
    return readSlots(json, Where{nullptr, "slots"});
}

Json SlotsConverter::toJson(const std::optional<Slots>& value)
{
    return Json(model::toOrderedJson(value));
}

std::optional<SlotsLayout> SlotsLayoutConverter::fromJson(const OrderedJson& json)
{
    return readSlotsLayout(json, Where{nullptr, "slotsLayout"});
}

Json SlotsLayoutConverter::toJson(const std::optional<SlotsLayout>& layout)
{
    return Json(model::toOrderedJson(layout));
}

Json SlotLayoutChild::toJson() const
{
    if (const SlotLayoutSlotKey* key = slotKey())
        return Json(key->key);
    return nested()->node->toJson();
}

std::string SlotLayoutChild::toString() const
{
    if (const SlotLayoutSlotKey* key = slotKey())
        return "SlotLayoutSlotKey(key: " + key->key + ")";
    return "SlotLayoutNested(node: " + nested()->node->toString() + ")";
}

std::size_t SlotLayoutChild::hash() const
{
    if (const SlotLayoutSlotKey* key = slotKey())
        return model::hashMix(0x5107u, std::hash<std::string>{}(key->key));
    return model::hashMix(0x4e57u, nested()->node->hash());
}

std::optional<SlotLayoutNode> SlotLayoutNode::fromJson(const OrderedJson& json)
{
    return readLayoutNode(json, Where{nullptr, typeName});
}

Json SlotLayoutNode::toJson() const { return Json(model::writeModel(*this)); }
std::string SlotLayoutNode::toString() const { return model::textForm(*this); }
std::size_t SlotLayoutNode::hash() const { return model::hashModel(*this); }

TemplateComponent TemplateComponent::fromJson(const Json& json) { return fromJson(json.value()); }

TemplateComponent TemplateComponent::fromJson(const OrderedJson& json)
{
    return readNode(json, Where{nullptr, typeName});
}

Json TemplateComponent::toJson() const { return Json(toOrderedJson()); }
OrderedJson TemplateComponent::toOrderedJson() const { return model::writeModel(*this); }
std::string TemplateComponent::toString() const { return model::textForm(*this); }
std::size_t TemplateComponent::hash() const { return model::hashModel(*this); }

SlotDescendantCounts TemplateComponent::inspectSlotDescendants() const
{
    SlotDescendantCounts counts;
    countSlotDescendants(*this, counts);
    return counts;
}

TemplateComponent TemplateComponent::withFreshInstanceIds() const { return withFreshInstanceIds(instanceIdMicros()); }

TemplateComponent TemplateComponent::withFreshInstanceIds(std::int64_t micros) const
{
    FreshIdContext context{micros};
    return withFreshIds(*this, context);
}

Json TemplateComponent::stripInstanceIdsFromJson(const Json& json)
{
    return json.isObject() ? Json(stripped(json.value())) : json;
}

std::int64_t instanceIdMicros()
{
    const MicrosClock clock = g_clock.load();
    return clock ? clock() : systemMicros();
}

void setInstanceIdClock(MicrosClock clock) { g_clock.store(clock); }

}  // namespace selvo::template_doc
