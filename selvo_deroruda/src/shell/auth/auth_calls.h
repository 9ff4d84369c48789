#pragma once

// The server requests of the sign-in holder, the ways in (forms, reset dialog,
// social sign-in, passkeys) and the signed-in user's own pages (profile, the
// e-mail check), held by the holder; `sdkAuthCalls` sends them through the
// SDK's users repository.

#include "selvo/core/json.h"
#include "selvo/core/stream.h"
#include "selvo/auth/auth_response.h"
#include "selvo/users/user_update_me.h"
#include "selvo_deroruda/src/shell/auth/auth_event.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace selvo {
class HttpClient;
}

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned. A sign-in sets the session its calls hold.
struct AuthCalls final {
    std::function<QCoro::Task<>(QString email, QString password)> signin;
    std::function<QCoro::Task<>(QString token)> signinWithToken;
    // Exchanges a one-time code for a session; inspecting it answers the user
    // it signs in (the answer's "user").
    std::function<QCoro::Task<>(QString code)> signinWithAuthCode;
    std::function<QCoro::Task<Json>(QString code)> inspectAuthCode;
    std::function<QCoro::Task<>(QString code)> signinWithFacebook;
    std::function<QCoro::Task<>(QString code)> signinWithGitHub;
    std::function<QCoro::Task<>(AuthSignup form)> signup;
    std::function<QCoro::Task<>()> signout;
    // Reads the signed-in user again (GET /users/me).
    std::function<QCoro::Task<>()> refreshMe;
    std::function<QCoro::Task<>(QString email)> sendResetPasswordEmail;
    // The signed-in user's account.
    std::function<QCoro::Task<>(UserUpdateMe update)> updateMe;
    std::function<QCoro::Task<std::vector<Json>>()> listPasskeys;
    std::function<QCoro::Task<>(QString id)> deletePasskey;
    std::function<QCoro::Task<>(QString provider)> unlinkSocialAccount;
    // The e-mail check: a new code, and the code typed (an HttpException on refusal).
    std::function<QCoro::Task<>()> resendVerificationEmail;
    std::function<QCoro::Task<>(QString code)> confirmEmail;
    // The session as held now, and its changes until the subscription ends.
    std::function<std::optional<AuthResponse>()> session;
    std::function<StreamSubscription(std::function<void(const std::optional<AuthResponse>&)>)> followSession;
    // What the passkeys and the social pages talk to; outlives every request.
    HttpClient* client = nullptr;
};

using AuthCallsRef = std::shared_ptr<const AuthCalls>;

[[nodiscard]] AuthCallsRef sdkAuthCalls();

}  // namespace selvo::ui
