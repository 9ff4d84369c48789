#include "selvo/users/user_repository.h"

#include "selvo/auth/selvo_storage.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/model_impl.h"
#include "selvo/core/model/parse.h"
#include "selvo/core/model/stamp.h"
#include "selvo/core/repository/model_repository_impl.h"
#include "selvo/core/validation_exception.h"
#include "selvo/realtime/realtime.h"
#include "selvo/realtime/realtime_crud_event.h"
#include "selvo/realtime/subscription.h"

#include <QLoggingCategory>
#include <QObject>
#include <nlohmann/json.hpp>

namespace selvo {

template class ModelRepository<User, NoPayload, UserUpdate>;

namespace {

Q_LOGGING_CATEGORY(lcSession, "selvo.sdk.session")

const QByteArray kAuthorization = "Authorization";

QString text(const char* key) { return QString::fromLatin1(key); }

// Reads {user, token} where the token object's bearer is replaced by `bearer`
// when one is given.
AuthResponse readAuthAnswer(const QByteArray& answer, const std::optional<std::string>& bearer)
{
    const Json json = Json::parse(std::string_view(answer.constData(), static_cast<std::size_t>(answer.size())));
    if (!json.isObject() || !json["token"].isObject())
        throw JsonReadError("AuthResponse: expected an object with a token object");
    Json token = json["token"];
    if (bearer)
        token = token.with("token", *bearer);
    return {modelFromJson<User>(json["user"]), modelFromJson<AuthToken>(token)};
}

bool hasBearer(const AuthResponse& auth) { return auth.token.token && !auth.token.token->empty(); }

}  // namespace

ModelAuthMixin::ModelAuthMixin(HttpClient& client, PushTokenSource pushTokenSource, Realtime* realtime,
                               std::shared_ptr<SelvoStorage> storage)
    : UserRepositoryBase(client, QStringLiteral("users"))
    , m_pushTokenSource(std::move(pushTokenSource))
    , m_realtime(realtime)
    , m_storage(std::move(storage))
{
}

ModelAuthMixin::~ModelAuthMixin() { *m_alive = false; }

void ModelAuthMixin::setAuth(std::optional<AuthResponse> value)
{
    const bool anotherSession = !value || !m_auth || m_auth->user.id != value->user.id;
    if (anotherSession)
        ++m_sessionGeneration;
    m_auth = value;
    [](ModelAuthMixin* self, std::optional<AuthResponse> saved) -> QCoro::Task<> {
        co_await self->saveUserData(std::move(saved));
    }(this, value);
    m_authStream.publish(value);
    // A signout, or a sign-in as another user over a session: the channel of
    // the user before goes, and the new one opens its own.
    if (anotherSession && m_subscription)
        dropSubscription(nullptr);
}

void ModelAuthMixin::dropSubscription(const char* logWhenDone)
{
    auto subscription = std::exchange(m_subscription, nullptr);
    if (m_removeHandler)
        std::exchange(m_removeHandler, {})();
    m_hubBackWatch.reset();
    // Left through the registry: a session subscribing to the same channel
    // meanwhile waits for the leave instead of sharing the subscription going.
    // outlives the call: the SDK's hub and a literal
    [](Realtime* realtime, QString channel, const char* doneText) -> QCoro::Task<> {
        try {
            co_await realtime->unsubscribe(std::move(channel));
            if (doneText)
                qCInfo(lcSession).noquote() << doneText;
        } catch (const std::exception& error) {
            qCWarning(lcSession).noquote() << "Error cleaning up realtime subscription:" << error.what();
        }
    }(m_realtime, subscription->channel(), logWhenDone);
}

QCoro::Task<> ModelAuthMixin::saveUserData(std::optional<AuthResponse> value)
{
    auto storage = m_storage;
    if (!storage)
        co_return;
    try {
        if (!value) {
            co_await storage->remove(text(kUserKey));
            co_await storage->remove(text(kTokenDataKey));
            co_await storage->remove(text(kTokenKey));
            co_return;
        }
        co_await storage->set(text(kUserKey), QString::fromStdString(value->user.toJson().dump()));
        co_await storage->set(text(kTokenDataKey), QString::fromStdString(value->token.toJson().dump()));
        if (hasBearer(*value))
            co_await storage->set(text(kTokenKey), QString::fromStdString(*value->token.token));
    } catch (const std::exception& error) {
        qCWarning(lcSession).noquote() << "Error saving user data:" << error.what();
    }
}

QCoro::Task<> ModelAuthMixin::init()
{
    if (!m_storage)
        co_return;
    const std::optional<QString> token = co_await m_storage->get(text(kTokenKey));
    if (!token || token->isEmpty())
        co_return;
    client().setHeader(kAuthorization, "Bearer " + token->toUtf8());
    co_await loadCachedUserData();
    try {
        co_await me();
        qCInfo(lcSession) << "Server verification successful";
    } catch (const std::exception& error) {
        qCInfo(lcSession).noquote() << "Server verification failed, but keeping cached data:" << error.what();
    }
}

QCoro::Task<> ModelAuthMixin::loadCachedUserData()
{
    try {
        const auto user = co_await m_storage->get(text(kUserKey));
        const auto tokenData = co_await m_storage->get(text(kTokenDataKey));
        if (!user || !tokenData)
            co_return;
        m_auth = AuthResponse{parseModel<User>(user->toStdString()), parseModel<AuthToken>(tokenData->toStdString())};
        ++m_sessionGeneration;
        listenToRealtimeSubscription();
        m_authStream.publish(m_auth);
        qCInfo(lcSession) << "Loaded cached user data for offline mode";
    } catch (const std::exception& error) {
        qCWarning(lcSession).noquote() << "Error loading cached user data:" << error.what();
    }
}

QCoro::Task<User> ModelAuthMixin::me()
{
    qCInfo(lcSession) << "Verifying authentication with server...";
    // An answer about a token no longer in force (a sign-out or another sign-in
    // meanwhile) leaves the session in force as it is.
    const QByteArray sent = client().header(kAuthorization).value_or(QByteArray());
    const auto stillInForce = [this, sent] { return client().header(kAuthorization).value_or(QByteArray()) == sent; };
    QByteArray body;
    try {
        const HttpResponse response = co_await client().get(QStringLiteral("/users/auth"));
        body = response.body;
    } catch (const HttpException& error) {
        const auto status = error.statusCode();
        qCInfo(lcSession).noquote() << "Session check failed:" << error.what() << "Status code:"
                                    << (status ? QString::number(*status) : QStringLiteral("null"));
        if (!stillInForce()) {
            qCInfo(lcSession) << "The session changed meanwhile; it stays as it is";
            throw;
        }
        if (status == 401 || status == 403) {
            qCInfo(lcSession) << "Authentication error detected, clearing cached data";
            setAuth(std::nullopt);
            client().removeHeader(kAuthorization);
            throw;
        }
        qCInfo(lcSession) << "Network error during verification, keeping cached data";
        throw NetworkException("Network error during authentication verification");
    }
    if (!stillInForce())
        throw SelvoError("The session changed while it was being checked");
    try {
        const QByteArray header = client().header(kAuthorization).value_or(QByteArray());
        const qsizetype at = header.lastIndexOf("Bearer ");
        const QByteArray bearer = at < 0 ? header : header.mid(at + 7);
        AuthResponse auth = readAuthAnswer(body, bearer.toStdString());
        auth.user = laterUser(std::move(auth.user));
        setAuth(auth);
        listenToRealtimeSubscription();
        co_return auth.user;
    } catch (const std::exception& error) {
        qCWarning(lcSession).noquote() << "Unexpected error during server verification:" << error.what();
        throw NetworkException("Unexpected error during authentication verification");
    }
}

QCoro::Task<std::optional<QString>> ModelAuthMixin::pushToken()
{
    if (!m_pushTokenSource)
        co_return std::nullopt;
    try {
        co_return co_await m_pushTokenSource();
    } catch (const std::exception& error) {
        qCWarning(lcSession).noquote() << "Failed to get FCM token:" << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<HttpResponse> ModelAuthMixin::sendAccount(HttpRequest request)
{
    try {
        co_return co_await client().send(std::move(request));
    } catch (const HttpException& error) {
        throwIfValidation(error, true);
        throw;
    }
}

QCoro::Task<AuthResponse> ModelAuthMixin::finishSignin(QByteArray answer)
{
    AuthResponse auth = readAuthAnswer(answer, std::nullopt);
    // An answer without a bearer token cannot make a session: no "Bearer null",
    // and the previous session stays as it was.
    if (!hasBearer(auth))
        throw SelvoError("Sign-in answer carries no token");
    setAuth(auth);
    client().setHeader(kAuthorization, "Bearer " + QByteArray::fromStdString(*auth.token.token));
    listenToRealtimeSubscription();
    co_return auth;
}

QCoro::Task<AuthResponse> ModelAuthMixin::signin(QString email, QString password)
{
    const std::optional<QString> push = co_await pushToken();
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/users/auth/signin");
    request.json = Json(OrderedJson{{"email", email.toStdString()},
                                    {"password", password.toStdString()},
                                    {"fcmToken", push ? OrderedJson(push->toStdString()) : OrderedJson()}});
    const HttpResponse response = co_await sendAccount(std::move(request));
    co_return co_await finishSignin(response.body);
}

QCoro::Task<AuthResponse> ModelAuthMixin::signup(QString email, QString name, QString password,
                                                 std::optional<QString> phone, std::optional<QString> referral)
{
    const std::optional<QString> push = co_await pushToken();
    auto orNull = [](const std::optional<QString>& v) { return v ? OrderedJson(v->toStdString()) : OrderedJson(); };
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/users/auth/signup");
    request.json = Json(OrderedJson{{"referral", orNull(referral)},
                                    {"name", name.toStdString()},
                                    {"email", email.toStdString()},
                                    {"phone", orNull(phone)},
                                    {"password", password.toStdString()},
                                    {"fcmToken", orNull(push)}});
    const HttpResponse response = co_await sendAccount(std::move(request));
    co_return co_await finishSignin(response.body);
}

QCoro::Task<AuthResponse> ModelAuthMixin::socialSignin(QString provider, QString code)
{
    const std::optional<QString> push = co_await pushToken();
    OrderedJson body = {{"code", code.toStdString()}};
    if (push)
        body["fcmToken"] = push->toStdString();
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/social/") + provider + QStringLiteral("/callback");
    request.json = Json(std::move(body));
    const HttpResponse response = co_await sendAccount(std::move(request));
    co_return co_await finishSignin(response.body);
}

QCoro::Task<AuthResponse> ModelAuthMixin::signinWithFacebook(QString code)
{
    return socialSignin(QStringLiteral("facebook"), std::move(code));
}

QCoro::Task<AuthResponse> ModelAuthMixin::signinWithGitHub(QString code)
{
    return socialSignin(QStringLiteral("github"), std::move(code));
}

QCoro::Task<AuthResponse> ModelAuthMixin::signinWithToken(QString token)
{
    const std::optional<QString> push = co_await pushToken();
    const std::optional<QByteArray> previousHeader = client().header(kAuthorization);
    client().setHeader(kAuthorization, "Bearer " + token.toUtf8());
    qCInfo(lcSession) << "Set Authorization header with token";
    qCInfo(lcSession) << "Calling auth endpoint to get user data";
    AuthResponse auth;
    try {
        const HttpResponse response = co_await client().get(QStringLiteral("/users/auth"));
        auth = readAuthAnswer(response.body, token.toStdString());
    } catch (...) {
        // A refused token leaves the session that was there, with its header.
        if (previousHeader)
            client().setHeader(kAuthorization, *previousHeader);
        else
            client().removeHeader(kAuthorization);
        try {
            throw;
        } catch (const HttpException& error) {
            qCInfo(lcSession).noquote() << "Token sign-in failed:" << error.what() << "Status code:"
                                        << (error.statusCode() ? QString::number(*error.statusCode()) : QStringLiteral("null"));
            qCDebug(lcSession).noquote() << "Response data:" << QString::fromStdString(error.body().dump());
            try {
                throwIfValidation(error, true);
            } catch (const SelvoValidationException& validation) {
                QStringList messages;
                for (const auto& message : validation.messages())
                    messages << QString::fromStdString(message);
                qCInfo(lcSession).noquote() << "Validation errors:" << messages.join(QStringLiteral(", "));
                throw;
            }
            throw;
        } catch (const std::exception& error) {
            qCWarning(lcSession).noquote() << "Unexpected error during token authentication:" << error.what();
            throw;
        }
    }
    setAuth(auth);
    listenToRealtimeSubscription();
    qCInfo(lcSession) << "Auth response created successfully";
    if (push) {
        qCInfo(lcSession) << "Updating FCM token";
        try {
            Json body = Json(OrderedJson{{"fcmToken", push->toStdString()}});
            co_await client().post(QString::fromLatin1("/users/auth/fcm-token"), std::move(body));
            qCInfo(lcSession) << "FCM token updated successfully";
        } catch (const std::exception& error) {
            qCWarning(lcSession).noquote() << "Failed to update FCM token:" << error.what();
        }
    }
    qCInfo(lcSession) << "Token authentication completed successfully";
    co_return auth;
}

QCoro::Task<> ModelAuthMixin::signout()
{
    if (m_subscription)
        dropSubscription("Cleaned up realtime subscription on signout");
    setAuth(std::nullopt);
    client().removeHeader(kAuthorization);
    co_return;
}

QCoro::Task<User> ModelAuthMixin::updateMe(UserUpdateMe update)
{
    if (!m_auth)
        throw SelvoError("Not signed in");
    HttpRequest request;
    request.method = "PUT";
    request.path = QStringLiteral("/users/auth");
    request.json = toUpdateJson(update);
    const HttpResponse response = co_await sendAccount(std::move(request));
    User user = modelFromBytes(response.body);
    if (!m_auth)
        throw SelvoError("Signed out during the profile update");
    user = laterUser(std::move(user));
    setAuth(m_auth->copyWith(user));
    listenToRealtimeSubscription();
    co_return user;
}

QCoro::Task<> ModelAuthMixin::sendResetPasswordEmail(QString email)
{
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/users/auth/reset-password");
    setQueryValue(request.query, QStringLiteral("email"), email.toStdString());
    co_await sendAccount(std::move(request));
}

QCoro::Task<std::vector<Json>> ModelAuthMixin::listPasskeys()
{
    HttpRequest request;
    request.path = QStringLiteral("/passkeys");
    const HttpResponse response = co_await sendAccount(std::move(request));
    const Json answer = response.json();
    const Json list = answer["passkeys"];
    if (!list.isArray())
        throw JsonReadError("Passkeys: expected a passkeys list");
    std::vector<Json> out;
    for (std::size_t i = 0; i < list.size(); ++i)
        out.push_back(list.at(i));
    co_return out;
}

QCoro::Task<> ModelAuthMixin::deletePasskey(QString id)
{
    HttpRequest request;
    request.method = "DELETE";
    request.path = QStringLiteral("/passkeys/") + pathSegment(id);
    co_await sendAccount(std::move(request));
}

QCoro::Task<User> ModelAuthMixin::unlinkSocialAccount(QString provider)
{
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/social/unlink");
    request.json = Json(OrderedJson{{"provider", provider.toStdString()}});
    const HttpResponse response = co_await sendAccount(std::move(request));
    const Json answer = response.json();
    User user = selvo::modelFromJson<User>(answer["user"]);
    if (m_auth && m_auth->user.id == user.id)
        setAuth(m_auth->copyWith(laterUser(user)));
    co_return user;
}

QCoro::Task<Json> ModelAuthMixin::transferMoney(double amount, std::optional<QString> note,
                                                std::optional<QString> recipientId,
                                                std::optional<QString> recipientEmail,
                                                std::optional<QString> recipientPhone)
{
    OrderedJson body = {{"amount", amount}};
    if (note)
        body["note"] = note->toStdString();
    if (recipientId)
        body["recipientId"] = recipientId->toStdString();
    else if (recipientEmail)
        body["recipientEmail"] = recipientEmail->toStdString();
    else if (recipientPhone)
        body["recipientPhone"] = recipientPhone->toStdString();
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/users/auth/transfer");
    request.json = Json(std::move(body));
    const HttpResponse response = co_await sendAccount(std::move(request));
    const Json answer = response.json();
    if (!answer.isObject())
        throw JsonReadError("Transfer: expected an object");
    const Json sender = answer["sender"];
    if (m_auth && sender.isObject() && sender["id"].isString() && sender["id"]->get<std::string>() == m_auth->user.id)
        setAuth(m_auth->copyWith(laterUser(selvo::modelFromJson<User>(sender))));
    co_return answer;
}

QCoro::Task<std::optional<User>> ModelAuthMixin::searchUser(QString key, QString value)
{
    HttpRequest request;
    request.path = QStringLiteral("/actions/searchUser");
    request.query = {{std::move(key), std::move(value)}};
    const HttpResponse response = co_await client().send(std::move(request));
    const Json answer = response.json();
    std::optional<User> found;
    if (answer.isObject() && answer["user"].isObject())
        found = selvo::modelFromJson<User>(answer["user"]);
    co_return found;
}

void ModelAuthMixin::listenToRealtimeSubscription()
{
    if (!m_auth || !m_realtime)
        return;
    if (m_subscription && m_subscription->status() == SubscriptionStatus::created) {
        qCDebug(lcSession).noquote() << "Realtime subscription already exists for user" << QString::fromStdString(m_auth->user.id);
        return;
    }
    if (m_subscribing)
        return;
    m_subscribing = true;
    subscribeUserChannel(m_sessionGeneration, QString::fromStdString(m_auth->user.id));
}

QCoro::Task<> ModelAuthMixin::subscribeUserChannel(std::uint64_t generation, QString userId)
{
    auto alive = m_alive;
    const QString channel = QStringLiteral("users/") + userId;
    qCInfo(lcSession).noquote() << "Setting up realtime subscription for channel:" << channel;
    std::shared_ptr<Subscription> subscription;
    try {
        subscription = co_await m_realtime->subscribe(channel);
    } catch (const std::exception& error) {
        if (*alive) {
            m_subscribing = false;
            qCWarning(lcSession).noquote() << "Error setting up realtime subscription:" << error.what();
        }
        co_return;
    }
    if (!*alive)
        co_return;
    m_subscribing = false;
    if (!subscription)
        co_return;
    if (generation != m_sessionGeneration) {
        // The session ended or changed user while the hub was connecting: the
        // channel goes, and the session in force now opens its own.
        co_await m_realtime->unsubscribe(channel);
        if (*alive)
            listenToRealtimeSubscription();
        co_return;
    }
    m_subscription = subscription;
    m_removeHandler = subscription->onMessage([this, alive](const Json& payload) {
        if (*alive)
            handleUserMessage(payload);
    });
    watchHubBack(channel);
    qCInfo(lcSession).noquote() << "Realtime subscription set up successfully for user" << userId;
}

void ModelAuthMixin::watchHubBack(const QString& channel)
{
    m_hubBackWatch = std::make_unique<QObject>();
    onHubBack(m_realtime->hub(), m_hubBackWatch.get(), [this, generation = m_sessionGeneration] {
        rereadUser(generation);
    }, channel);
}

QCoro::Task<> ModelAuthMixin::rereadUser(std::uint64_t generation)
{
    if (generation != m_sessionGeneration || !m_auth)
        co_return;
    qCInfo(lcSession) << "Realtime hub back: reading the user again";
    try {
        auto reading = me();
        co_await std::move(reading);
    } catch (const std::exception& error) {
        qCWarning(lcSession).noquote() << "Reading the user again failed:" << error.what();
    }
}

User ModelAuthMixin::laterUser(User coming) const
{
    if (m_auth && m_auth->user.id == coming.id && model::writtenBefore(coming, m_auth->user))
        return m_auth->user;  // a late answer: the wallet and profile written since stay
    return coming;
}

void ModelAuthMixin::handleUserMessage(const Json& payload)
{
    qCDebug(lcSession).noquote() << "Received realtime message on users/"
                                 << (m_auth ? QString::fromStdString(m_auth->user.id) : QString());
    if (!payload.isObject()) {
        qCInfo(lcSession) << "Cant parse realtime message - not a Map";
        return;
    }
    try {
        const RealtimeCrudEvent event = RealtimeCrudEvent::fromJson(payload);
        if (!m_auth)
            throw SelvoError("no session");
        // Only a change of the signed-in user itself replaces the session's user;
        // a deletion leaves the session for the server's next check to settle.
        if (event.event == RealtimeCrudEvents::deleted)
            return;
        User user = selvo::modelFromJson<User>(event.data);
        if (user.id != m_auth->user.id)
            return;
        qCInfo(lcSession).noquote() << "Processing realtime event:" << QString::fromUtf8(toWire(event.event).data(), static_cast<qsizetype>(toWire(event.event).size()))
                                    << "for user" << QString::fromStdString(user.id);
        setAuth(m_auth->copyWith(laterUser(std::move(user))));
        qCDebug(lcSession).noquote() << "Updated auth with new user data:" << QString::fromStdString(m_auth->user.toString());
    } catch (const std::exception& error) {
        qCWarning(lcSession).noquote() << "Error processing realtime message:" << error.what();
    }
}

}  // namespace selvo
