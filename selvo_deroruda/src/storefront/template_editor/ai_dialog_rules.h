#pragma once

// The pure parts of the AI custom component dialog: the attachments a
// request carries, and the slots, slots schema and slot layout read from a
// reply (an edit falls back to the node's own).

#include "selvo/attachments/attachment.h"
#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include <optional>
#include <vector>

namespace selvo::ui::ai_dialog {

// Only image, url and product attachments with a non-blank value, in order:
// {"type", "value" trimmed, "label" trimmed when not blank}.
[[nodiscard]] std::vector<Json> attachmentsToPayload(const std::vector<Attachment>& attachments);

// The reply's slots (slot name → node JSON list) as nodes with fresh ids when
// any node reads; else, for an edit, `current`; else none. Lists that are not
// arrays and nodes that do not read are left out.
[[nodiscard]] std::optional<template_doc::Slots> replySlots(const std::optional<Json>& reply, bool isEdit,
                                                            const std::optional<template_doc::Slots>& current);
// A copy of the reply's slots schema when it is an object; else, for an edit, `current`.
[[nodiscard]] std::optional<JsonMap> replySlotsSchema(const std::optional<Json>& reply, bool isEdit,
                                                      const std::optional<JsonMap>& current);
// Every entry of a non-empty object that reads as a layout node, in order;
// none when nothing reads or reading fails. An edit falls back to reading `current` the same way.
[[nodiscard]] std::optional<template_doc::SlotsLayout> replySlotsLayout(const std::optional<Json>& reply, bool isEdit,
                                                                        const std::optional<Json>& current);

}  // namespace selvo::ui::ai_dialog
