#include "selvo_deroruda/src/storefront/template_editor/ai_dialog_rules.h"

#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace selvo::ui::ai_dialog {

namespace {

std::string trimmedAttachmentText(const std::string& text)
{
    const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    const auto first = std::find_if(text.begin(), text.end(), notSpace);
    const auto last = std::find_if(text.rbegin(), text.rend(), notSpace).base();
    return first < last ? std::string(first, last) : std::string();
}

std::optional<template_doc::SlotsLayout> readLayout(const std::optional<Json>& value)
{
    if (!value || !value->isObject() || value->size() == 0)
        return std::nullopt;
    try {
        std::vector<template_doc::SlotsLayout::Entry> entries;
        for (auto it = value->value().begin(); it != value->value().end(); ++it)
            if (std::optional<template_doc::SlotLayoutNode> node = template_doc::SlotLayoutNode::fromJson(*it))
                entries.emplace_back(it.key(), std::move(*node));
        if (entries.empty())
            return std::nullopt;
        return template_doc::SlotsLayout(std::move(entries));
    } catch (const JsonReadError&) {
        return std::nullopt;
    }
}

}  // namespace

std::vector<Json> attachmentsToPayload(const std::vector<Attachment>& attachments)
{
    std::vector<Json> out;
    for (const Attachment& attachment : attachments) {
        if (attachment.kind != AttachmentKind::image && attachment.kind != AttachmentKind::url
            && attachment.kind != AttachmentKind::product)
            continue;
        const std::string value = trimmedAttachmentText(attachment.value);
        if (value.empty())
            continue;
        OrderedJson item{{"type", std::string(attachment.typeId())}, {"value", value}};
        if (const std::string label = trimmedAttachmentText(attachment.label.value_or(std::string())); !label.empty())
            item["label"] = label;
        out.emplace_back(std::move(item));
    }
    return out;
}

std::optional<template_doc::Slots> replySlots(const std::optional<Json>& reply, bool isEdit,
                                              const std::optional<template_doc::Slots>& current)
{
    if (reply && reply->isObject()) {
        std::vector<template_doc::Slots::Entry> entries;
        for (auto it = reply->value().begin(); it != reply->value().end(); ++it) {
            if (!it->is_array())
                continue;
            std::vector<template_doc::TemplateComponent> nodes;
            for (const OrderedJson& item : *it) {
                if (!item.is_object())
                    continue;
                try {
                    nodes.push_back(template_doc::TemplateComponent::fromJson(item).withFreshInstanceIds());
                } catch (const JsonReadError&) {
                    // a node the reply wrote badly is left out
                }
            }
            entries.emplace_back(it.key(), template_doc::ComponentList(std::move(nodes)));
        }
        const bool any = std::any_of(entries.begin(), entries.end(), [](const auto& e) { return !e.second.empty(); });
        if (any)
            return template_doc::Slots(std::move(entries));
    }
    return isEdit ? current : std::nullopt;
}

std::optional<JsonMap> replySlotsSchema(const std::optional<Json>& reply, bool isEdit, const std::optional<JsonMap>& current)
{
    if (reply && reply->isObject())
        return JsonMap(*reply);
    return isEdit ? current : std::nullopt;
}

std::optional<template_doc::SlotsLayout> replySlotsLayout(const std::optional<Json>& reply, bool isEdit,
                                                          const std::optional<Json>& current)
{
    if (std::optional<template_doc::SlotsLayout> read = readLayout(reply))
        return read;
    return isEdit ? readLayout(current) : std::nullopt;
}

}  // namespace selvo::ui::ai_dialog
