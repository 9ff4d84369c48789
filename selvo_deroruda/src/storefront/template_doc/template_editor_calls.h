#pragma once

// The server requests of the template editor and its panels and dialogs:
// handed to the controller by whoever opens the editor (the store route, the
// landing page editor), held by the controller and read through it.
// `sdkTemplateEditorCalls` sends them through the SDK.

#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls_ref.h"

#include "selvo/actions/actions.h"
#include "selvo/core/list_response.h"
#include "selvo/store_templates/store_template.h"
#include "selvo/store_templates/store_template_create.h"
#include "selvo/store_templates/store_template_update.h"
#include "selvo/stores/store.h"
#include "selvo/template_components/template_component.h"
#include "selvo/template_components/template_component_create.h"
#include "selvo/template_components/template_component_update.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>

namespace selvo::template_doc {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct TemplateEditorCalls final {
    // The store with the query's relations (`with[]`).
    std::function<QCoro::Task<Store>(QString storeId, Json query)> findStore;

    std::function<QCoro::Task<StoreTemplate>(QString id)> findStoreTemplate;
    std::function<QCoro::Task<ListResponse<StoreTemplate>>(QString storeId, int limit)> listStoreTemplates;
    std::function<QCoro::Task<StoreTemplate>(StoreTemplateCreate body)> createStoreTemplate;
    std::function<QCoro::Task<StoreTemplate>(StoreTemplateUpdate body, QString id)> updateStoreTemplate;

    std::function<QCoro::Task<selvo::TemplateComponent>(QString id)> findComponent;
    // Pages of 24: the store's library, or with no store the marketplace.
    std::function<QCoro::Task<ListResponse<selvo::TemplateComponent>>(int page, std::optional<QString> storeId,
                                                               std::optional<QString> search)>
        listComponents;
    std::function<QCoro::Task<selvo::TemplateComponent>(TemplateComponentCreate payload)> createComponent;
    std::function<QCoro::Task<selvo::TemplateComponent>(TemplateComponentUpdate change, QString id)> updateComponent;
    std::function<QCoro::Task<selvo::TemplateComponent>(QString id, QString storeId)> forkComponent;

    // Throws RequestCancelled when the token cancels it.
    std::function<QCoro::Task<AICustomComponentResponse>(CustomComponentCodeRequest request,
                                                         std::optional<CancelToken> token)>
        generateCustomComponentCode;
    std::function<QCoro::Task<AICodeGenerationResponse>(QString input, GenerateSimpleCodeLanguage language,
                                                        AICodeGenerationMode mode, QString storeId)>
        generateSimpleCode;
};

[[nodiscard]] TemplateEditorCallsRef sdkTemplateEditorCalls();

}  // namespace selvo::template_doc
