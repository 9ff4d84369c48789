#include "selvo/store_templates/store_templates_repository.h"

#include "selvo/core/parsed_json.h"
#include "selvo/core/repository/model_repository_impl.h"

template class selvo::ModelRepository<selvo::StoreTemplate, selvo::StoreTemplateCreate, selvo::StoreTemplateUpdate>;

namespace selvo {

QCoro::Task<ListResponse<StoreTemplate>> StoreTemplatesRepository::list(std::optional<QString> storeId,
                                                                        std::optional<int> limit)
{
    Json params = Json::object();
    if (storeId)
        params = params.with("storeId", Json(storeId->toStdString()));
    co_return co_await ModelListMixin::list(std::nullopt, limit, std::move(params));
}

QCoro::Task<StoreTemplateInstallResult> StoreTemplatesRepository::install(QString templateId, QString storeId)
{
    QString path = itemPath(templateId) + QStringLiteral("/install");
    Json body = Json::object().with("storeId", Json(storeId.toStdString()));
    const HttpResponse response = co_await client().post(std::move(path), std::move(body));
    co_return withParsedJson(response.body, [](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError("StoreTemplateInstallResult: expected an object");
        return StoreTemplateInstallResult::fromJson(root);
    });
}

}  // namespace selvo
