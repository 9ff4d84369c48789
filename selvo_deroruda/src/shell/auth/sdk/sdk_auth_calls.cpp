// The sign-in requests through the SDK: the one place of the folder that
// reaches the SDK root.
#include "selvo_deroruda/src/shell/auth/auth_calls.h"

#include "selvo/core/http_client.h"
#include "selvo/selvo.h"
#include "selvo/users/user_repository.h"
#include "selvo_deroruda/src/shell/auth/auth_messages.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

// The one-time code is exchanged without the session's credentials: the
// request carries the default headers except "Authorization".
QCoro::Task<> signinWithAuthCode(QString code)
{
    HttpClient& client = sv.client;
    HttpRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/users/auth/code/consume");
    request.json = Json::object({{"authCode", code.toStdString()}});
    request.useDefaultHeaders = false;
    for (const auto& header : client.headers())
        if (header.first.compare("Authorization", Qt::CaseInsensitive) != 0)
            request.headers.append(header);
    const HttpResponse response = co_await client.send(request);
    const Json token = response.json()["token"]["token"];
    QString text;
    if (token.isString())
        text = QString::fromStdString(token->get<std::string>());
    else if (token.isNumber())
        text = QString::fromStdString(token.dump());
    if (text.isEmpty())
        throw AuthFlowError("Missing token in auth code response");
    co_await sv.users->signinWithToken(text);
}

QCoro::Task<Json> inspectAuthCode(Json body)
{
    const HttpResponse answer = co_await sv.client.post(QString::fromLatin1("/users/auth/code/inspect"), body);
    Json user = answer.json()["user"];
    co_return user;
}

}  // namespace

AuthCallsRef sdkAuthCalls()
{
    auto calls = std::make_shared<AuthCalls>();
    calls->signin = [](QString email, QString password) -> QCoro::Task<> {
        co_await sv.users->signin(email, password);
    };
    calls->signinWithToken = [](QString token) -> QCoro::Task<> { co_await sv.users->signinWithToken(token); };
    calls->signinWithAuthCode = &signinWithAuthCode;
    // The body is built outside the coroutine: GCC 12 cannot keep an
    // initializer list in a coroutine frame.
    calls->inspectAuthCode = [](QString code) {
        return inspectAuthCode(Json::object({{"authCode", Json(code.toStdString())}}));
    };
    calls->signinWithFacebook = [](QString code) -> QCoro::Task<> { co_await sv.users->signinWithFacebook(code); };
    calls->signinWithGitHub = [](QString code) -> QCoro::Task<> { co_await sv.users->signinWithGitHub(code); };
    calls->signup = [](AuthSignup form) -> QCoro::Task<> {
        co_await sv.users->signup(form.email, form.name, form.password, form.phone, form.referral);
    };
    calls->signout = [] { return sv.users->signout(); };
    calls->refreshMe = []() -> QCoro::Task<> { co_await sv.users->me(); };
    calls->sendResetPasswordEmail = [](QString email) { return sv.users->sendResetPasswordEmail(std::move(email)); };
    calls->updateMe = [](UserUpdateMe update) -> QCoro::Task<> { co_await sv.users->updateMe(std::move(update)); };
    calls->listPasskeys = [] { return sv.users->listPasskeys(); };
    calls->deletePasskey = [](QString id) { return sv.users->deletePasskey(std::move(id)); };
    calls->unlinkSocialAccount = [](QString provider) -> QCoro::Task<> {
        co_await sv.users->unlinkSocialAccount(provider);
    };
    calls->resendVerificationEmail = []() -> QCoro::Task<> {
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/users/auth/verify-email/resend");
        co_await sv.client.send(std::move(request));
    };
    calls->confirmEmail = [](QString code) -> QCoro::Task<> {
        HttpRequest request;
        request.method = "POST";
        request.path = QStringLiteral("/users/auth/verify-email/confirm");
        request.json = Json::object({{"code", Json(code.toStdString())}});
        co_await sv.client.send(std::move(request));
    };
    calls->session = []() -> std::optional<AuthResponse> { return sv.users->auth(); };
    calls->followSession = [](std::function<void(const std::optional<AuthResponse>&)> changed) {
        return sv.users->authStream().listen(std::move(changed));
    };
    calls->client = &sv.client;
    return calls;
}

}  // namespace selvo::ui
