#include "selvo/stores/store_invites_repository.h"

#include "selvo/core/http_client.h"
#include "selvo/core/parsed_json.h"
#include "selvo/core/repository/model_repository.h"
#include "selvo/core/validation_exception.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

std::vector<StoreInvite> inviteList(const QByteArray& body)
{
    return withParsedJson(body, [](simdjson::dom::element root) {
        if (!root.is_array())
            throw JsonReadError("StoreInvite list: expected a list");
        std::vector<StoreInvite> invites;
        simdjson::dom::array items = root.get_array().value_unsafe();
        for (simdjson::dom::element item : items) {
            if (!item.is_object())
                throw JsonReadError("StoreInvite: expected an object");
            invites.push_back(StoreInvite::fromJson(item));
        }
        return invites;
    });
}

template <typename T>
T readObject(const QByteArray& body, const char* what)
{
    return withParsedJson(body, [what](simdjson::dom::element root) {
        if (!root.is_object())
            throw JsonReadError(std::string(what) + ": expected an object");
        return T::fromJson(root);
    });
}

std::string textOf(const OrderedJson& value) { return value.is_string() ? value.get<std::string>() : value.dump(); }

// Invitation creation: 422 with "errors" as usual; any other 4xx object body with
// an "errors" list or a "message" is a validation error too (on "email").
[[noreturn]] void rethrowInviteError()
{
    try {
        throw;
    } catch (const HttpException& error) {
        const auto status = error.statusCode();
        const Json body = error.body();
        if (status && *status == 422 && body.isObject() && body.contains("errors") && !body["errors"].isNull())
            throw SelvoValidationException::fromJson(body);
        if (status && *status >= 400 && *status <= 499 && body.isObject()) {
            const OrderedJson& value = body.value();
            const auto errors = value.find("errors");
            if (errors != value.end() && errors->is_array() && !errors->empty()) {
                std::vector<SelvoViolation> violations;
                for (const auto& entry : *errors) {
                    if (entry.is_object()) {
                        const auto message = entry.find("message");
                        const auto field = entry.find("field");
                        violations.push_back({message != entry.end() && !message->is_null() ? textOf(*message) : "Request failed",
                                              std::nullopt,
                                              field != entry.end() && !field->is_null() ? std::optional(textOf(*field))
                                                                                        : std::nullopt});
                    } else {
                        violations.push_back({textOf(entry), std::nullopt, std::nullopt});
                    }
                }
                throw SelvoValidationException(std::move(violations));
            }
            const auto message = value.find("message");
            if (message != value.end() && !message->is_null() && !textOf(*message).empty())
                throw SelvoValidationException({{textOf(*message), std::nullopt, std::string("email")}});
        }
        throw;
    }
}

}  // namespace

QString StoreInvitesRepository::invitePath(const QString& storeId, const QString& inviteId) const
{
    QString path = QLatin1Char('/') + m_resource + QLatin1Char('/') + pathSegment(storeId) + QStringLiteral("/invites");
    if (!inviteId.isEmpty())
        path += QLatin1Char('/') + pathSegment(inviteId);
    return path;
}

QCoro::Task<std::vector<StoreInvite>> StoreInvitesRepository::list(QString storeId)
{
    QString path = invitePath(storeId);
    QueryPairs query{{QStringLiteral("status"), QStringLiteral("pending")}};
    QByteArray answer;
    try {
        answer = (co_await m_client->get(std::move(path), std::move(query))).body;
    } catch (...) {
        rethrowWriteError();
    }
    co_return inviteList(answer);
}

QCoro::Task<StoreInvite> StoreInvitesRepository::get(QString storeId, QString inviteId)
{
    QString path = invitePath(storeId, inviteId);
    QByteArray answer;
    try {
        answer = (co_await m_client->get(std::move(path))).body;
    } catch (...) {
        rethrowWriteError();
    }
    co_return readObject<StoreInvite>(answer, "StoreInvite");
}

QCoro::Task<StoreMember> StoreInvitesRepository::accept(QString storeId, QString inviteId, QString token)
{
    QString path = invitePath(storeId, inviteId) + QStringLiteral("/accept");
    Json body = Json::object().with("token", Json(token.toStdString()));
    QByteArray answer;
    try {
        answer = (co_await m_client->post(std::move(path), std::move(body))).body;
    } catch (...) {
        rethrowWriteError();
    }
    co_return readObject<StoreMember>(answer, "StoreMember");
}

QCoro::Task<> StoreInvitesRepository::decline(QString storeId, QString inviteId)
{
    HttpRequest request;
    request.method = "POST";
    request.path = invitePath(storeId, inviteId) + QStringLiteral("/decline");
    try {
        co_await m_client->send(std::move(request));
    } catch (...) {
        rethrowWriteError();
    }
}

QCoro::Task<> StoreInvitesRepository::revoke(QString storeId, QString inviteId)
{
    QString path = invitePath(storeId, inviteId);
    try {
        co_await m_client->del(std::move(path));
    } catch (...) {
        rethrowWriteError();
    }
}

QCoro::Task<StoreInvite> StoreInvitesRepository::create(QString storeId, QString email, StoreMemberRole role,
                                                        std::optional<std::vector<QString>> scopes)
{
    OrderedJson body = OrderedJson::object();
    body["email"] = email.toStdString();
    body["role"] = std::string(wireString(role));
    if (scopes && !scopes->empty()) {
        OrderedJson list = OrderedJson::array();
        for (const auto& scope : *scopes)
            list.push_back(scope.toStdString());
        body["scopes"] = std::move(list);
    }
    QString path = invitePath(storeId);
    Json payload(std::move(body));
    QByteArray answer;
    try {
        answer = (co_await m_client->post(std::move(path), std::move(payload))).body;
    } catch (...) {
        rethrowInviteError();
    }
    co_return readObject<StoreInvite>(answer, "StoreInvite");
}

QCoro::Task<std::vector<StoreInvite>> StoreInvitesRepository::listPendingForMe()
{
    QString path = QStringLiteral("/me/store-invites");
    QByteArray answer;
    try {
        answer = (co_await m_client->get(std::move(path))).body;
    } catch (...) {
        rethrowWriteError();
    }
    co_return inviteList(answer);
}

}  // namespace selvo
