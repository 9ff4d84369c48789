#pragma once

// One node of a template document with the nodes nested in it, and the tree
// that arranges its slots. Immutable values: versions share unchanged parts.

#include "selvo/core/model/model.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace selvo::template_doc {

struct SlotLayoutNode;

// A slot whose children appear at this place of the arrangement.
struct SlotLayoutSlotKey final {
    std::string key;
    bool operator==(const SlotLayoutSlotKey&) const = default;
};

// A nested arrangement.
struct SlotLayoutNested final {
    Box<SlotLayoutNode> node;
    bool operator==(const SlotLayoutNested&) const = default;
};

class SlotLayoutChild final {
public:
    SlotLayoutChild(SlotLayoutSlotKey key) : m_value(std::move(key)) {}  // NOLINT(google-explicit-constructor)
    SlotLayoutChild(SlotLayoutNested nested) : m_value(std::move(nested)) {}  // NOLINT(google-explicit-constructor)

    [[nodiscard]] const SlotLayoutSlotKey* slotKey() const { return std::get_if<SlotLayoutSlotKey>(&m_value); }
    [[nodiscard]] const SlotLayoutNested* nested() const { return std::get_if<SlotLayoutNested>(&m_value); }

    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SlotLayoutChild&) const = default;

private:
    std::variant<SlotLayoutSlotKey, SlotLayoutNested> m_value;
};

// How the slots of a node are arranged: "row" side by side, anything else stacked.
struct SlotLayoutNode final {
    static constexpr std::string_view typeName = "SlotLayoutNode";

    std::string type;  // never empty
    List<SlotLayoutChild> children;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &SlotLayoutNode::type);
        v("children", &SlotLayoutNode::children);
    }

    // None when the value is not a valid layout node; throws JsonReadError when
    // "type" is present and not text.
    [[nodiscard]] static std::optional<SlotLayoutNode> fromJson(const OrderedJson& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const SlotLayoutNode&) const = default;
};

struct TemplateComponent;
using ComponentList = List<TemplateComponent>;
using Slots = OrderedMap<ComponentList>;  // slot name → its nodes
using SlotsLayout = OrderedMap<SlotLayoutNode>;  // breakpoint key → arrangement

struct SlotDescendantCounts final {
    int inlineCustomCount = 0;
    int referenceCount = 0;
    bool operator==(const SlotDescendantCounts&) const = default;
};

// One node: a built-in component, a layout (grid, flex, container), an inline
// custom component, a reference to a library component or an AI placeholder.
struct TemplateComponent final {
    static constexpr std::string_view typeName = "TemplateComponent";

    std::string type;
    std::optional<std::string> instanceId;
    std::optional<std::string> title;
    std::optional<std::string> code;
    std::optional<JsonMap> propsSchema;
    std::optional<JsonMap> slotsSchema;
    std::optional<SlotsLayout> slotsLayout;
    JsonMap props;
    ComponentList children;
    std::optional<Slots> slotChildren;  // JSON "slots" (a Qt keyword here)
    std::optional<std::string> refId;
    std::optional<std::int64_t> refVersion;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("type", &TemplateComponent::type);
        v("instanceId", &TemplateComponent::instanceId);
        v("title", &TemplateComponent::title);
        v("code", &TemplateComponent::code);
        v("propsSchema", &TemplateComponent::propsSchema);
        v("slotsSchema", &TemplateComponent::slotsSchema);
        v("slotsLayout", &TemplateComponent::slotsLayout);
        v("props", &TemplateComponent::props);
        v("children", &TemplateComponent::children);
        v("slots", &TemplateComponent::slotChildren);
        v("refId", &TemplateComponent::refId);
        v("refVersion", &TemplateComponent::refVersion);
    }

    // All or nothing: throws JsonReadError for a missing "type", a value of
    // the wrong kind, or nodes nested deeper than the model toolkit's bound.
    [[nodiscard]] static TemplateComponent fromJson(const Json& json);
    [[nodiscard]] static TemplateComponent fromJson(const OrderedJson& json);
    // Every one of the twelve keys, nulls included.
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] OrderedJson toOrderedJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const TemplateComponent&) const = default;
    template <class F>
    [[nodiscard]] TemplateComponent copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }

    [[nodiscard]] bool isInlineCustom() const { return type == "custom"; }
    [[nodiscard]] bool isReference() const { return type == "reference" && refId && !refId->empty(); }

    // Custom and reference nodes below this one through slots only (children
    // lists are not walked); the node itself is not counted.
    [[nodiscard]] SlotDescendantCounts inspectSlotDescendants() const;

    // A copy whose node and descendants carry new ids type_<micros>_<n>: slots
    // first, then children, then the node itself, all with one clock reading.
    [[nodiscard]] TemplateComponent withFreshInstanceIds() const;
    [[nodiscard]] TemplateComponent withFreshInstanceIds(std::int64_t micros) const;

    // The JSON of a node without "instanceId" at any depth (children and slots).
    [[nodiscard]] static Json stripInstanceIdsFromJson(const Json& json);
};

// The wall clock of instance ids, in microseconds since the Unix epoch.
using MicrosClock = std::int64_t (*)();
[[nodiscard]] std::int64_t instanceIdMicros();
// Replaces that clock (tests); nullptr puts the system clock back.
void setInstanceIdClock(MicrosClock clock);

// The field rules of node readers, for other readers of the same shapes.
struct SafeMapConverter final {
    // An object → a copy; anything else → empty.
    [[nodiscard]] static JsonMap fromJson(const OrderedJson& json);
    [[nodiscard]] static Json toJson(const JsonMap& map) { return map.json(); }
};
struct SafeNullableMapConverter final {
    // An object → a copy; anything else → none.
    [[nodiscard]] static std::optional<JsonMap> fromJson(const OrderedJson& json);
    [[nodiscard]] static Json toJson(const std::optional<JsonMap>& map) { return map ? map->json() : Json(); }
};
struct SlotsConverter final {
    // Not an object, or no entry: none. A slot that is not an array: empty.
    [[nodiscard]] static std::optional<Slots> fromJson(const OrderedJson& json);
    [[nodiscard]] static Json toJson(const std::optional<Slots>& value);
};
struct SlotsLayoutConverter final {
    // Not an object, or no valid arrangement left: none.
    [[nodiscard]] static std::optional<SlotsLayout> fromJson(const OrderedJson& json);
    [[nodiscard]] static Json toJson(const std::optional<SlotsLayout>& layout);
};

}  // namespace selvo::template_doc
