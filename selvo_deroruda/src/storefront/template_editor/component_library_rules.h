#pragma once

// The decisions of the component library panel and of saving a custom
// component to the library, apart from their views: which controller call
// an insert makes, the paging of the remote tabs, the readable text of a
// failed request, the checks before saving and the create payload.

#include "selvo_deroruda/src/storefront/template_doc/template_component.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"

#include "selvo/template_components/template_component.h"
#include "selvo/template_components/template_component_create.h"

#include <QString>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

namespace selvo {
class HttpException;
}
namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui::library {

// Inserts at the panel's place, by the first position group given whole
// (slot, layout child, section index, section end). The controller may
// refuse silently (a full slot).
void insertBuiltIn(template_doc::TemplateEditorController& controller, const AddComponentTarget& target,
                   const std::string& type);
// A reference to the library entry: its id, version, props defaults, title
// and its slot defaults under fresh ids.
void insertReference(template_doc::TemplateEditorController& controller, const AddComponentTarget& target,
                     const selvo::TemplateComponent& entry);
// The entry's slot defaults read as nodes with fresh ids; none when nothing reads.
[[nodiscard]] std::optional<template_doc::Slots> seedSlotsFromLibraryEntry(const std::optional<JsonMap>& slotsDefault);

// The answer's "message", else its "errors" joined (message, else rule);
// empty when the answer gives neither.
[[nodiscard]] QString readableRequestError(const selvo::HttpException& error);
// Any failure as the panel and the dialog show it: the server's own words;
// empty for any other failure, which the caller shows as its own "Unknown error".
[[nodiscard]] QString errorText(const std::exception_ptr& error);

// What a remote tab does with an answer.
struct PageOutcome final {
    std::int64_t page = 0;
    bool hasMore = true;
    bool operator==(const PageOutcome&) const = default;
};
// An answer without paging keeps "Load more"; otherwise currentPage × perPage < total.
[[nodiscard]] PageOutcome pageOutcome(std::int64_t requestedPage, std::optional<std::int64_t> currentPage,
                                      std::optional<std::int64_t> perPage, std::optional<std::int64_t> total);
// The list store id ("" for the marketplace) + "|" + the query.
[[nodiscard]] QString queryKey(const std::optional<QString>& listStoreId, const QString& query);
// Scrolled within 240 px of the end with nothing loading and more to come.
[[nodiscard]] bool wantsNextPage(int position, int maximum, bool loading, bool hasMore);

// Why the selection cannot be saved to the library, in the order checked.
enum class SaveRefusal { noSelection, child, notFound, noCode, notCustom };
[[nodiscard]] std::optional<SaveRefusal> saveRefusal(const template_doc::TemplateEditorController& controller);
// The selected root node, when the checks pass.
[[nodiscard]] std::optional<template_doc::TemplateComponent> savableNode(
    const template_doc::TemplateEditorController& controller);

struct SaveFields final {
    QString title;
    QString subtitle;
    QString category;
    QString tags;
    QString imageUrl;
    TemplateComponentPolicy policy = TemplateComponentPolicy::private_;
};
// Split at commas, trimmed, empty parts dropped.
[[nodiscard]] List<std::string> parseTags(const QString& text);
// Each slot's children in full JSON without any "instanceId"; none for no or empty slots.
[[nodiscard]] std::optional<JsonMap> slotsDefaultFromPlacement(const std::optional<template_doc::Slots>& placed);
// Breakpoint → layout JSON; an empty map stays empty, none stays none.
[[nodiscard]] std::optional<JsonMap> slotsLayoutToWire(const std::optional<template_doc::SlotsLayout>& layout);
[[nodiscard]] TemplateComponentCreate saveToLibraryPayload(const std::string& storeId,
                                                           const template_doc::TemplateComponent& node,
                                                           const SaveFields& fields);

}  // namespace selvo::ui::library
