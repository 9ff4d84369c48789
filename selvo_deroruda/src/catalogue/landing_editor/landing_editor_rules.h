#pragma once

// The decisions of the landing page editor screen, free of widgets: what the
// route hands it, which schema, page and breakpoint it opens on, what the
// document AI dialog is offered, and what a save sends.

#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo/product_landing_pages/product_landing_page_update.h"
#include "selvo_deroruda/src/storefront/template_doc/template_data.h"
#include "selvo_deroruda/src/storefront/template_doc/template_schema.h"

#include <QString>

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace selvo {
struct Store;
}

namespace selvo::ui::landing_editor {

struct EditorRouteData final {
    std::optional<ProductLandingPage> page;
    bool prefill = false;
};

// A ProductLandingPageEditorLaunch gives its page and flag, a bare page that
// page and false, anything else no page and false.
[[nodiscard]] EditorRouteData editorRouteData(const std::any& extra);

// The page's own schema when it is a non-empty object, else the template
// service's.
[[nodiscard]] Json chooseSchemaMap(const ProductLandingPage& page, const Json& serviceSchema);

// "landing_page" when the schema has it, else its first page, else
// "landing_page"; then the first document page the schema also has.
[[nodiscard]] std::string chooseEditorPageId(const template_doc::TemplateSchema& schema,
                                             const template_doc::TemplateData& data);
// The page's first layout key; "sm" without one.
[[nodiscard]] std::string chooseEditorBreakpoint(const template_doc::TemplateSchema& schema, const std::string& pageId);

// The document AI dialog's suggestions: the current store (when there is one)
// and the page's product, labelled `productFallbackLabel` when its name is blank.
[[nodiscard]] std::vector<Json> productLandingDocumentComposerAttachmentMaps(const ProductLandingPage& page,
                                                                             const QString& productFallbackLabel,
                                                                             const std::optional<Store>& store);

// Only the document: the page's name, schema, template, product and store stay.
// It is what `mine` changed from `opened` over the page's document as the server
// holds it (`fresh`, template_doc::editedDocumentOver); an unreadable one takes `mine`.
// Throws model::EntryGone when `mine` changed a node, section or page `fresh` lacks,
// and template_doc::DocumentChangedMeanwhile over a value `fresh` holds otherwise.
[[nodiscard]] ProductLandingPageUpdate landingPageDocumentUpdate(const template_doc::TemplateData& opened,
                                                                 const template_doc::TemplateData& mine,
                                                                 const ProductLandingPage& fresh);

}  // namespace selvo::ui::landing_editor
