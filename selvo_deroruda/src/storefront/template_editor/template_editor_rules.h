#pragma once

// The pure choices of the template editor screen: the merge of a store's
// saved document over the baseline's defaults, the first page and
// breakpoint, the page menu's labels, the catalogue order and the decoding
// of a library entry's slot layout.

#include "selvo/core/json.h"
#include "selvo_deroruda/src/storefront/template_doc/template_component.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selvo {
struct Store;
struct StoreTemplate;
}

namespace selvo::i18n {
class Translations;
}

namespace selvo::template_doc {
struct BothChangedValue;
struct TemplateSchema;
struct TemplateComponentSchema;
struct TemplateData;
}

namespace selvo::ui::template_editor {

// The saved document over the defaults: saved values win, sections are
// replaced whole, keys only the defaults have stay, saved pages the defaults
// lack come after theirs. None saved: the defaults. Neither input changes.
[[nodiscard]] Json mergeTemplateData(const std::optional<Json>& saved, const Json& defaults);
[[nodiscard]] Json mergePages(const Json& saved, const Json& defaults);
[[nodiscard]] Json mergePage(const Json& saved, const Json& defaults);
[[nodiscard]] Json mergeSections(const Json& saved, const Json& defaults);
// Objects on both sides merge key by key; any other saved value replaces.
[[nodiscard]] Json mergeProps(const Json& saved, const Json& defaults);

// The store's saved document: its metadata's "templateData", which must be
// an object when present (throws std::runtime_error otherwise).
[[nodiscard]] std::optional<Json> savedTemplateData(const Store& store);
// The store's metadata with "templateData" replaced by `document`.
[[nodiscard]] JsonMap metadataWithTemplateData(const Store& store, const Json& document);
// The document the editor shows for the store: its saved one over the defaults.
[[nodiscard]] template_doc::TemplateData storeDocument(const Store& store, const Json& defaults);
// The store's metadata with "templateData" holding what `mine` changed from
// `opened` over the store's document as it is now (template_doc::documentOver),
// so pages, sections and nodes written elsewhere meanwhile stay. A value
// changed there too, to another value, refuses the write
// (template_doc::DocumentChangedMeanwhile); one removed there, EntryGone.
[[nodiscard]] JsonMap metadataWithEditedDocument(const Store& store, const Json& defaults,
                                                 const template_doc::TemplateData& opened,
                                                 const template_doc::TemplateData& mine);

// The refusal of a save over values changed elsewhere too (DocumentChangedMeanwhile):
// "Changed elsewhere while you were editing: Hero – title (Summer sale), …".
[[nodiscard]] QString documentChangedMeanwhileText(const std::vector<template_doc::BothChangedValue>& values,
                                                   const i18n::Translations& t);

// The schema's first page; "home" without pages.
[[nodiscard]] std::string firstPageId(const template_doc::TemplateSchema& schema);
// The first layout key of that page; "sm" when it has none.
[[nodiscard]] std::string firstBreakpoint(const template_doc::TemplateSchema& schema, const std::string& pageId);

// The store's linked template id, trimmed; none when empty.
[[nodiscard]] std::optional<std::string> linkedTemplateId(const Store& store);
// The embedded template when both its schema and data are not empty.
[[nodiscard]] const StoreTemplate* usableEmbeddedTemplate(const Store& store);
// Another store's template is edited with a read-only schema.
[[nodiscard]] bool isSchemaReadonly(const StoreTemplate& storeTemplate, const Store& store);

// "home" → "Home", "all_products" → "AllProducts": words split at spaces,
// . / _ \ - and upper-case letters (unless all is upper case), each
// capitalised, joined.
[[nodiscard]] std::string pascalCase(std::string_view id);

// Catalogue order: by category, then by name, code unit by code unit.
[[nodiscard]] bool catalogueLess(const template_doc::TemplateComponentSchema& a,
                                 const template_doc::TemplateComponentSchema& b);

// A library entry's slot layout as the canvas draws it: none when absent,
// empty or without one valid breakpoint.
[[nodiscard]] std::optional<template_doc::SlotsLayout> decodeSlotsLayout(const std::optional<JsonMap>& layout);

// The layout key to draw for `breakpoint`: itself when `keys` hold it or
// are empty; else sm → md → lg, md → sm → lg, lg → md → sm; else the first.
[[nodiscard]] std::string resolveLayoutKey(const std::string& breakpoint, const std::vector<std::string>& keys);

// The height of a tile's insert-before drop area: the top 64 px of a layout
// component (drops lower down reach its children), none (the whole tile)
// otherwise.
[[nodiscard]] std::optional<int> insertBeforeOverlayHeight(std::string_view type);

}  // namespace selvo::ui::template_editor
