// The template editor's requests through the SDK: the one place of the
// editor's folders that reaches the SDK root.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"

#include "selvo/selvo.h"
#include "selvo/store_templates/store_templates_repository.h"
#include "selvo/stores/store_repository.h"
#include "selvo/template_components/template_components_repository.h"

namespace selvo::template_doc {

TemplateEditorCallsRef sdkTemplateEditorCalls()
{
    auto calls = std::make_shared<TemplateEditorCalls>();
    calls->findStore = [](QString storeId, Json query) { return sv.stores.find(std::move(storeId), std::move(query)); };
    calls->findStoreTemplate = [](QString id) { return sv.storeTemplates.find(std::move(id)); };
    calls->listStoreTemplates = [](QString storeId, int limit) {
        return sv.storeTemplates.list(std::move(storeId), limit);
    };
    calls->createStoreTemplate = [](StoreTemplateCreate body) { return sv.storeTemplates.create(std::move(body)); };
    calls->updateStoreTemplate = [](StoreTemplateUpdate body, QString id) {
        return sv.storeTemplates.update(std::move(body), std::move(id));
    };
    calls->findComponent = [](QString id) { return sv.templateComponents.find(std::move(id)); };
    calls->listComponents = [](int page, std::optional<QString> storeId, std::optional<QString> search) {
        return storeId ? sv.templateComponents.list(page, std::move(storeId), std::move(search))
                       : sv.templateComponents.listMarketplace(page, std::move(search));
    };
    calls->createComponent = [](TemplateComponentCreate payload) {
        return sv.templateComponents.create(std::move(payload));
    };
    calls->updateComponent = [](TemplateComponentUpdate change, QString id) {
        return sv.templateComponents.update(std::move(change), std::move(id));
    };
    calls->forkComponent = [](QString id, QString storeId) {
        return sv.templateComponents.fork(std::move(id), std::move(storeId));
    };
    calls->generateCustomComponentCode = [](CustomComponentCodeRequest request, std::optional<CancelToken> token) {
        return sv.actions.generateCustomComponentCode(std::move(request), std::move(token));
    };
    calls->generateSimpleCode = [](QString input, GenerateSimpleCodeLanguage language, AICodeGenerationMode mode,
                                   QString storeId) {
        return sv.actions.generateSimpleCode(std::move(input), language, mode, std::move(storeId));
    };
    return calls;
}

}  // namespace selvo::template_doc
