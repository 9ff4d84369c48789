// Where a card's parts lie on the canvas, what a node drags and what its
// actions do.
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_node_kinds.h"

#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

namespace selvo::ui::canvas {

namespace {

using template_doc::SlotPathSegment;
using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

QRect inCanvas(const Item& card, const QRect& local)
{
    return local.isNull() ? QRect() : local.translated(card.rect.topLeft());
}

}  // namespace

QRect actionRect(const Item& card, ComponentCard::Action action)
{
    return inCanvas(card, card.card.parts.actions[int(action)]);
}

QRect nameRect(const Item& card)
{
    return inCanvas(card, card.card.parts.name);
}

QRect leadingRect(const Item& card)
{
    return inCanvas(card, card.card.parts.leading);
}

QRect prefixRect(const Item& card)
{
    return inCanvas(card, card.card.parts.prefix);
}

std::optional<ComponentCard::Action> actionAt(const Item& card, QPoint point)
{
    for (const auto action : {ComponentCard::Action::aiEdit, ComponentCard::Action::duplicate, ComponentCard::Action::remove})
        if (card.card.actions[int(action)] && actionRect(card, action).contains(point))
            return action;
    return std::nullopt;
}

QRect toggleRect(const Item& node)
{
    const Item* card = node.cardItem();
    if (!card)
        return {};
    if (card->card.prefixToggle)
        return prefixRect(*card);
    if (card->card.leading == CardState::Lead::toggle)
        return leadingRect(*card);
    return {};
}

QRect dragRect(const Item& node)
{
    if (node.kind == ItemKind::root) {
        const Item* card = node.cardItem();
        if (card && card->card.leading == CardState::Lead::handle)
            return leadingRect(*card);
        for (const auto& child : node.children)
            if (child->kind == ItemKind::card || child->kind == ItemKind::placeholder)
                return child->rect;
        return {};
    }
    return node.rect;
}

std::optional<template_doc::DragPayload> dragPayloadOf(const Item& node)
{
    const NodePlace& p = node.place;
    switch (node.kind) {
    case ItemKind::root:
        return template_doc::SectionComponentPayload{.layoutIndex = p.layout, .sectionId = p.section,
                                                     .componentIndex = p.root, .instanceId = node.node.instanceId};
    case ItemKind::gridChild:
        return template_doc::GridChildPayload{
            .layoutIndex = p.layout, .sectionId = p.section, .layoutRootIndex = p.root,
            .layoutParentPath = std::vector<int>(p.childPath.begin(), p.childPath.end() - 1),
            .layoutChildIndex = p.childPath.back(), .instanceId = node.node.instanceId};
    case ItemKind::slotChild: {
        template_doc::SlotChildPayload made{.layoutIndex = p.layout, .sectionId = p.section, .slotRootIndex = p.root,
                                            .slotKey = p.slotPath.back().key, .slotChildIndex = p.slotPath.back().index,
                                            .instanceId = node.node.instanceId};
        if (p.slotPath.size() >= 2)
            made.slotPathPrefix = std::vector<SlotPathSegment>(p.slotPath.begin(), p.slotPath.end() - 1);
        return made;
    }
    default:
        return std::nullopt;
    }
}

NodeActions actionsOf(const CanvasContext& context, const Item& node)
{
    TemplateEditorController* controller = context.controller;
    NodeActions out;
    if (!controller)
        return out;
    const NodePlace p = node.place;
    const bool placeholder = isPlaceholder(node.node);
    const bool custom = !placeholder && node.node.isInlineCustom() && context.aiEditSelection;
    switch (node.kind) {
    case ItemKind::root:
        out.tap = [=] { controller->selectComponent(p.layout, p.section, p.root); };
        out.duplicate = [=] { controller->duplicateComponent(p.layout, p.section, p.root); };
        out.copyToPage = [=](const std::string& page, const std::string& section) {
            controller->copyRootComponentToOtherPageSection(p.root, p.section, page, section);
        };
        out.remove = [=] { controller->removeComponent(p.section, p.root); };
        break;
    case ItemKind::gridChild: {
        const std::vector<int> parent(p.childPath.begin(), p.childPath.end() - 1);
        const int index = p.childPath.back();
        out.tap = [=] { controller->selectChildPath(p.layout, p.section, p.root, p.childPath); };
        out.duplicate = [=] {
            controller->duplicateChildInLayoutComponentAtPath(index, p.layout, parent, p.root, p.section);
        };
        out.copyToPage = [=](const std::string& page, const std::string& section) {
            controller->copyLayoutChildToOtherPageSection(index, parent, p.root, p.section, page, section);
        };
        out.remove = [=] { controller->removeChildFromLayoutComponentAtPath(index, p.layout, parent, p.root, p.section); };
        break;
    }
    case ItemKind::slotChild:
        out.tap = [=] { controller->selectSlotChild(p.layout, p.section, p.root, p.slotPath); };
        out.duplicate = [=] { controller->duplicateSlotChildAtPath(p.layout, p.slotPath, p.section, p.root); };
        out.copyToPage = [=](const std::string& page, const std::string& section) {
            controller->copySlotChildToOtherPageSection(p.slotPath, p.root, p.section, page, section);
        };
        out.remove = [=] {
            if (p.slotPath.size() == 1)
                controller->removeComponentFromSlot(p.section, p.slotPath[0].index, p.slotPath[0].key, p.root);
            else
                controller->removeComponentFromSlotAtPath(p.slotPath, p.section, p.root);
        };
        break;
    default:
        return out;
    }
    if (placeholder) {
        out.duplicate = nullptr;
        out.copyToPage = nullptr;
    }
    // Undone from its notice, unless it took a generation on its way (that run is stopped for good).
    if (context.removed && !template_doc::templateSubtreeHasPendingAiPlaceholder(node.node))
        out.remove = [remove = out.remove, controller, removed = context.removed] {
            const template_doc::TemplateData before = controller->data();
            remove();
            if (!(controller->data() == before))
                removed(before);
        };
    if (custom)
        out.aiEdit = [tap = out.tap, edit = context.aiEditSelection] {
            tap();
            edit();
        };
    return out;
}

}  // namespace selvo::ui::canvas
