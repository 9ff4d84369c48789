#pragma once

// The server requests of the store templates screen, handed in by its route;
// `sdkStoreTemplatesCalls` sends them through the SDK.

#include "selvo/core/list_response.h"
#include "selvo/store_templates/store_template.h"
#include "selvo/store_templates/store_template_install_result.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace selvo::ui::store_templates {

// Each returns the request's task; the function object is not needed once
// it has returned.
struct StoreTemplatesCalls final {
    // Without a store: the marketplace's templates.
    std::function<QCoro::Task<ListResponse<StoreTemplate>>(std::optional<QString> storeId, int limit)> listTemplates;
    std::function<QCoro::Task<StoreTemplateInstallResult>(QString templateId, QString storeId)> installTemplate;
};

using StoreTemplatesCallsRef = std::shared_ptr<const StoreTemplatesCalls>;

[[nodiscard]] StoreTemplatesCallsRef sdkStoreTemplatesCalls();

}  // namespace selvo::ui::store_templates
