#pragma once

#include "selvo/auth/auth_response.h"
#include "selvo/core/repository/mixins.h"
#include "selvo/selvo.h"
#include "selvo/users/user.h"
#include "selvo/users/user_update.h"
#include "selvo/users/user_update_me.h"

#include <memory>
#include <optional>
#include <stdexcept>

class QObject;

namespace selvo {

class Realtime;
class SelvoStorage;
class Subscription;

// The session check could not confirm the session for another reason than a
// refused token.
class NetworkException final : public std::runtime_error {
public:
    explicit NetworkException(std::string message) : std::runtime_error(message), m_message(std::move(message)) {}
    [[nodiscard]] const std::string& message() const { return m_message; }
    [[nodiscard]] std::string toString() const { return "NetworkException: " + m_message; }

private:
    std::string m_message;
};

// The session keys of SelvoStorage.
inline constexpr const char* kTokenKey = "services.auth.token";
inline constexpr const char* kTokenDataKey = "services.auth.tokenData";
inline constexpr const char* kUserKey = "services.auth.user";

using UserRepositoryBase = ModelFindMixin<ModelUpdateMixin<ModelRepository<User, NoPayload, UserUpdate>>>;

// The merchant's session: sign-in in its several forms, the saved session and
// its check with the server, the "Authorization" header of the SDK's client, the
// session stream, and the user's realtime channel while signed in.
class ModelAuthMixin : public UserRepositoryBase {
public:
    ModelAuthMixin(HttpClient& client, PushTokenSource pushTokenSource, Realtime* realtime,
                   std::shared_ptr<SelvoStorage> storage);
    ~ModelAuthMixin() override;

    // Restores the saved session, publishes it and checks it with the server; never fails
    // for a failed check.
    QCoro::Task<> init();
    // GET /users/auth: 401/403 clear the session; other failures raise NetworkException.
    QCoro::Task<User> me();

    [[nodiscard]] const std::optional<AuthResponse>& auth() const { return m_auth; }
    // Assigns, saves (in the background) and publishes the session.
    void setAuth(std::optional<AuthResponse> value);
    [[nodiscard]] Broadcast<std::optional<AuthResponse>>& authStream() { return m_authStream; }

    QCoro::Task<AuthResponse> signin(QString email, QString password);
    QCoro::Task<AuthResponse> signup(QString email, QString name, QString password, std::optional<QString> phone,
                                     std::optional<QString> referral);
    QCoro::Task<AuthResponse> signinWithToken(QString token);
    QCoro::Task<AuthResponse> signinWithFacebook(QString code);
    QCoro::Task<AuthResponse> signinWithGitHub(QString code);
    QCoro::Task<> signout();

    QCoro::Task<User> updateMe(UserUpdateMe update);
    QCoro::Task<> sendResetPasswordEmail(QString email);
    QCoro::Task<std::vector<Json>> listPasskeys();
    QCoro::Task<> deletePasskey(QString id);
    QCoro::Task<User> unlinkSocialAccount(QString provider);
    QCoro::Task<Json> transferMoney(double amount, std::optional<QString> note, std::optional<QString> recipientId,
                                    std::optional<QString> recipientEmail, std::optional<QString> recipientPhone);
    // GET /actions/searchUser with one query pair (id, email or phone) as the
    // signed-in user; none when the answer names nobody. Failed requests raise.
    QCoro::Task<std::optional<User>> searchUser(QString key, QString value);

    // The held user channel subscription, if any.
    [[nodiscard]] std::shared_ptr<Subscription> userSubscription() const { return m_subscription; }

private:
    QCoro::Task<std::optional<QString>> pushToken();
    QCoro::Task<AuthResponse> socialSignin(QString provider, QString code);
    QCoro::Task<AuthResponse> finishSignin(QByteArray answer);
    QCoro::Task<HttpResponse> sendAccount(HttpRequest request);
    QCoro::Task<> saveUserData(std::optional<AuthResponse> value);
    QCoro::Task<> loadCachedUserData();
    // Opens users/<id> in the background: a hub that is down never holds up the caller.
    void listenToRealtimeSubscription();
    QCoro::Task<> subscribeUserChannel(std::uint64_t generation, QString userId);
    void handleUserMessage(const Json& payload);
    // `coming`, or the session's user when that is a later copy of the same user.
    [[nodiscard]] User laterUser(User coming) const;
    // What the channel sent while the hub was away is lost: once the hub holds
    // it again the user (and so the wallet) is read again.
    void watchHubBack(const QString& channel);
    QCoro::Task<> rereadUser(std::uint64_t generation);
    void dropSubscription(const char* logWhenDone);

    PushTokenSource m_pushTokenSource;
    Realtime* m_realtime;
    std::shared_ptr<SelvoStorage> m_storage;
    std::optional<AuthResponse> m_auth;
    Broadcast<std::optional<AuthResponse>> m_authStream;
    std::shared_ptr<Subscription> m_subscription;
    std::function<void()> m_removeHandler;
    std::unique_ptr<QObject> m_hubBackWatch;  // the context of the hub-back watch, held with the channel
    std::uint64_t m_sessionGeneration = 0;  // bumped whenever the session's user changes or ends
    bool m_subscribing = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// The users repository (resource `users`): find and update plus the session.
class UserRepository final : public ModelAuthMixin {
public:
    using ModelAuthMixin::ModelAuthMixin;
};

}  // namespace selvo
