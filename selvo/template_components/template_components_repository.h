#pragma once

#include "selvo/core/repository/mixins.h"
#include "selvo/template_components/template_component.h"
#include "selvo/template_components/template_component_create.h"
#include "selvo/template_components/template_component_policy.h"
#include "selvo/template_components/template_component_update.h"

namespace selvo {

// The component library: resource `template_components`.
class TemplateComponentsRepository final
    : public ResourceRepository<TemplateComponent, TemplateComponentCreate, TemplateComponentUpdate> {
public:
    explicit TemplateComponentsRepository(HttpClient& client)
        : ResourceRepository(client, QStringLiteral("template_components"))
    {
    }

    // Pages of 24, newest first.
    QCoro::Task<ListResponse<TemplateComponent>> list(int page, std::optional<QString> storeId = {},
                                                      std::optional<QString> searchQuery = {},
                                                      std::optional<TemplateComponentPolicy> policy = {});
    // The public components of every store.
    QCoro::Task<ListResponse<TemplateComponent>> listMarketplace(int page, std::optional<QString> searchQuery = {});
    QCoro::Task<TemplateComponent> fork(QString id, QString storeId);

    // The query of a list call after page and limit, in the order it is sent.
    [[nodiscard]] static Json listParams(const std::optional<QString>& storeId, const std::optional<QString>& searchQuery,
                                         std::optional<TemplateComponentPolicy> policy);
};

}  // namespace selvo
