// The store templates screen's requests through the SDK: the one place of the
// folder that reaches the SDK root.
#include "selvo_deroruda/src/storefront/store_templates/store_templates_calls.h"

#include "selvo/selvo.h"
#include "selvo/store_templates/store_templates_repository.h"

namespace selvo::ui::store_templates {

StoreTemplatesCallsRef sdkStoreTemplatesCalls()
{
    auto calls = std::make_shared<StoreTemplatesCalls>();
    calls->listTemplates = [](std::optional<QString> storeId, int limit) {
        return sv.storeTemplates.list(std::move(storeId), limit);
    };
    calls->installTemplate = [](QString templateId, QString storeId) {
        return sv.storeTemplates.install(std::move(templateId), std::move(storeId));
    };
    return calls;
}

}  // namespace selvo::ui::store_templates
