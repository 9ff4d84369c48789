#pragma once

#include "selvo/core/change_notices.h"
#include "selvo/core/model/update_body.h"
#include "selvo/core/repository/model_repository.h"

#include <QCoroTask>

namespace selvo {

template <typename U>
struct ModelUpdateEvent final {
    U data;
    QString id;
};

// Each write marks what it touched on the change notices (`change_notices.h`).

// POST /<resource>; the created model is emitted on modelCreateStream.
template <typename Base>
class ModelCreateMixin : public Base {
public:
    using Base::Base;
    using typename Base::CreatePayload;
    using typename Base::Model;

    QCoro::Task<Model> create(CreatePayload data, Json params = {})
    {
        HttpRequest request;
        request.method = "POST";
        request.path = this->collectionPath();
        request.json = withParams(data.toJson(), params);
        request.cancelToken = m_createToken;
        try {
            const HttpResponse response = co_await this->client().send(std::move(request));
            Model model = this->modelFromBytes(response.body);
            m_createStream.publish(model);
            markModelChange(this->resource(), model, ChangeKind::created);
            co_return model;
        } catch (...) {
            rethrowWriteError();
        }
    }

    [[nodiscard]] Broadcast<Model>& modelCreateStream() { return m_createStream; }

private:
    Broadcast<Model> m_createStream;
    CancelToken m_createToken;
};

// GET /<resource>/<id>; emits on the find stream when someone has read it.
template <typename Base>
class ModelFindMixin : public Base {
public:
    using Base::Base;
    using typename Base::Model;

    QCoro::Task<Model> find(QString id, Json params = {})
    {
        HttpRequest request;
        request.path = this->itemPath(id);
        appendQuery(request.query, params);
        request.cancelToken = this->modelFindCancelToken();
        const HttpResponse response = co_await this->client().send(std::move(request));
        Model model = this->modelFromBytes(response.body);
        this->emitFound(model);
        co_return model;
    }
};

// GET /<resource> with page, limit and the extra parameters, in that order.
template <typename Base>
class ModelListMixin : public Base {
public:
    using Base::Base;
    using typename Base::Model;

    QCoro::Task<ListResponse<Model>> list(std::optional<int> page = {}, std::optional<int> limit = {},
                                          Json params = {})
    {
        HttpRequest request;
        request.path = this->collectionPath();
        if (page)
            setQueryValue(request.query, QStringLiteral("page"), *page);
        if (limit)
            setQueryValue(request.query, QStringLiteral("limit"), *limit);
        appendQuery(request.query, params);
        request.cancelToken = m_listToken;
        const HttpResponse response = co_await this->client().send(std::move(request));
        co_return this->listFromBytes(response.body);
    }

private:
    CancelToken m_listToken;
};

// PUT /<resource>/<id> with the update body; emits {data, id} and the found model.
template <typename Base>
class ModelUpdateMixin : public Base {
public:
    using Base::Base;
    using typename Base::Model;
    using typename Base::UpdatePayload;

    QCoro::Task<Model> update(UpdatePayload data, QString id, Json params = {})
    {
        HttpRequest request;
        request.method = "PUT";
        request.path = this->itemPath(id);
        request.json = withParams(toUpdateJson(data), params);
        request.cancelToken = m_updateToken;
        try {
            const HttpResponse response = co_await this->client().send(std::move(request));
            Model model = this->modelFromBytes(response.body);
            m_updateStream.publish(ModelUpdateEvent<UpdatePayload>{std::move(data), id});
            this->emitFound(model);
            markModelChange(this->resource(), model, ChangeKind::updated);
            co_return model;
        } catch (...) {
            rethrowWriteError();
        }
    }

    [[nodiscard]] Broadcast<ModelUpdateEvent<UpdatePayload>>& modelUpdateStream() { return m_updateStream; }

private:
    Broadcast<ModelUpdateEvent<UpdatePayload>> m_updateStream;
    CancelToken m_updateToken;
};

// DELETE /<resource>/<id>; the id is emitted on modelDeleteStream.
template <typename Base>
class ModelDeleteMixin : public Base {
public:
    using Base::Base;

    QCoro::Task<> remove(QString id)
    {
        HttpRequest request;
        request.method = "DELETE";
        request.path = this->itemPath(id);
        request.cancelToken = m_deleteToken;
        try {
            co_await this->client().send(std::move(request));
        } catch (...) {
            rethrowWriteError();
        }
        m_deleteStream.publish(id);
        markChange(this->resource(), QString(), id, ChangeKind::deleted);
    }

    [[nodiscard]] Broadcast<QString>& modelDeleteStream() { return m_deleteStream; }

private:
    Broadcast<QString> m_deleteStream;
    CancelToken m_deleteToken;
};

// A repository with all five standard operations.
template <typename M, typename C, typename U>
class ResourceRepository
    : public ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<M, C, U>>>>>> {
    using Chain = ModelCreateMixin<ModelFindMixin<ModelListMixin<ModelUpdateMixin<ModelDeleteMixin<ModelRepository<M, C, U>>>>>>;

public:
    using Chain::Chain;
};

}  // namespace selvo
