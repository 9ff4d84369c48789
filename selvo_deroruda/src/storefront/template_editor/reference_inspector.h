#pragma once

// The inspector of a reference node (a placement of a library component):
// the library component loaded and described, a banner for a newer version,
// the placement's overrides over the library defaults, and the actions
// Update, Reset, Detach, Fork (another store's component) and AI edit source
// (the store's own).

#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include "selvo/core/json.h"
#include "selvo/template_components/template_component.h"

#include <QString>

#include <exception>
#include <optional>

class QWidget;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

// Deep equality where an absent side equals an empty object or list, and
// numbers compare by value.
[[nodiscard]] bool jsonEqual(const std::optional<Json>& a, const std::optional<Json>& b);
// None, an empty object or an empty list (an empty text is not).
[[nodiscard]] bool isEmptyContainer(const std::optional<Json>& x);
// The readable text of a failed request: the body's "message", else its first
// error's "message"; empty otherwise (the client's own texts are never shown).
[[nodiscard]] QString readableRequestError(const std::exception& error);
// Props that differ from the library defaults, or slot children (compared
// without instance ids) that differ from its default slots.
[[nodiscard]] bool hasLocalOverrides(const template_doc::TemplateComponent& placement, const selvo::TemplateComponent& source);
// A placement's slot children as document JSON, without instance ids; none without slots.
[[nodiscard]] std::optional<Json> placementSlotsJson(const template_doc::TemplateComponent& placement);
// The library defaults with the placement's own props laid over them.
[[nodiscard]] Json referenceValues(const template_doc::TemplateComponent& placement, const selvo::TemplateComponent& source);

// `placement` is the selected reference node; `onUpdateProperty` its write-back.
[[nodiscard]] QWidget* makeReferenceInspector(template_doc::TemplateEditorController* controller,
                                              template_doc::TemplateComponent placement,
                                              PropertyField::UpdateProperty onUpdateProperty, bool compact,
                                              QWidget* parent);

}  // namespace selvo::ui
