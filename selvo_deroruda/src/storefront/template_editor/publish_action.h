#pragma once

// Publishing the store's template to the marketplace from the editor: the
// partners' app bar button, the lookup of the store's own listing, and the
// create or update of that listing with the store's link to it.

#include "selvo/core/json.h"
#include "selvo/core/model/json_map.h"
#include "selvo/store_templates/store_template.h"
#include "selvo/store_templates/store_template_create.h"
#include "selvo/store_templates/store_template_update.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"
#include "selvo_deroruda/src/storefront/template_editor/publish_panel.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <vector>

namespace selvo {
struct Store;
}

namespace selvo::ui {

class TemplateEditorFrame;
class TemplateEditorView;

// Adds the publish button between Reset and Save of `frame`, shown while the
// signed-in user is an approved partner.
void attachPublishAction(TemplateEditorView* view, TemplateEditorFrame* frame);

namespace template_publish {

// A non-blank templateId, or an embedded template of the store itself.
[[nodiscard]] bool storeHasOwnListing(const Store& store);

// The listing updated most recently (its creation time when never updated).
[[nodiscard]] std::optional<StoreTemplate> newestListing(const std::vector<StoreTemplate>& listings);

// The store's own listing. `failure` is set when the last lookup (the list of
// the store's listings) failed: then nobody knows whether a listing exists.
struct ExistingListing final {
    std::optional<StoreTemplate> listing;
    std::exception_ptr failure;
};
[[nodiscard]] QCoro::Task<ExistingListing> resolveExistingStoreTemplate(Store store,
                                                                       template_doc::TemplateEditorCallsRef calls);

// A copy sharing nothing with the editor's state; an empty map for none or a
// value that is not an object.
[[nodiscard]] JsonMap deepJsonMapForPublish(const std::optional<Json>& map);

[[nodiscard]] StoreTemplateCreate createBody(const std::string& storeId, const PublishStoreTemplateResult& result,
                                             JsonMap schema, JsonMap data);
[[nodiscard]] StoreTemplateUpdate updateBody(const PublishStoreTemplateResult& result, JsonMap schema, JsonMap data);

}  // namespace template_publish
}  // namespace selvo::ui
