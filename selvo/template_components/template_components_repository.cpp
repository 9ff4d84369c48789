#include "selvo/template_components/template_components_repository.h"

#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::TemplateComponent, selvo::TemplateComponentCreate,
                                      selvo::TemplateComponentUpdate>;

namespace selvo {

Json TemplateComponentsRepository::listParams(const std::optional<QString>& storeId,
                                              const std::optional<QString>& searchQuery,
                                              std::optional<TemplateComponentPolicy> policy)
{
    Json params = Json::object();
    if (storeId)
        params = params.with("storeId", Json(storeId->toStdString()));
    if (searchQuery && !searchQuery->isEmpty())
        params = params.with("q", Json(searchQuery->toStdString()));
    if (policy)
        params = params.with("policy", Json(std::string(wireString(*policy))));
    return params.with("orderBy", Json("createdAt")).with("orderDirection", Json("desc"));
}

QCoro::Task<ListResponse<TemplateComponent>> TemplateComponentsRepository::list(
    int page, std::optional<QString> storeId, std::optional<QString> searchQuery,
    std::optional<TemplateComponentPolicy> policy)
{
    Json params = listParams(storeId, searchQuery, policy);
    co_return co_await ModelListMixin::list(page, 24, std::move(params));
}

QCoro::Task<ListResponse<TemplateComponent>> TemplateComponentsRepository::listMarketplace(
    int page, std::optional<QString> searchQuery)
{
    co_return co_await list(page, std::nullopt, std::move(searchQuery), TemplateComponentPolicy::public_);
}

QCoro::Task<TemplateComponent> TemplateComponentsRepository::fork(QString id, QString storeId)
{
    QString path = itemPath(id) + QStringLiteral("/fork");
    Json body = Json::object().with("storeId", Json(storeId.toStdString()));
    const HttpResponse response = co_await client().post(std::move(path), std::move(body));
    co_return modelFromBytes(response.body);
}

}  // namespace selvo
