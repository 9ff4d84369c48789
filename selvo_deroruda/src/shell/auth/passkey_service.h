#pragma once

#include "selvo/auth/auth_response.h"
#include "selvo/core/json.h"

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QString>

#include <optional>
#include <stdexcept>

class QWidget;

namespace selvo {
class HttpClient;
}

namespace selvo::ui {

class PasskeyAuthenticator;

// A failure of a ceremony: its text for the log, and the server's words when
// its answer gave some (what the dialogs show then).
class PasskeyServiceError final : public std::runtime_error {
public:
    explicit PasskeyServiceError(const std::string& what, std::optional<QString> serverWords = std::nullopt)
        : std::runtime_error(what), m_serverWords(std::move(serverWords))
    {
    }
    [[nodiscard]] const std::optional<QString>& serverWords() const { return m_serverWords; }

private:
    std::optional<QString> m_serverWords;
};

// The two passkey ceremonies between the merchant API's /passkeys calls and
// the platform's authenticator. Keeps nothing between calls.
class PasskeyService final {
public:
    PasskeyService(HttpClient& client, PasskeyAuthenticator& authenticator);

    // False also when the authenticator fails to answer.
    QCoro::Task<bool> isSupported();

    QCoro::Task<Json> startRegistration(std::optional<QString> deviceName);
    QCoro::Task<AuthResponse> registerPasskey(std::optional<QString> deviceName);
    QCoro::Task<Json> startAuthentication();
    QCoro::Task<AuthResponse> authenticate();

private:
    HttpClient& m_client;
    PasskeyAuthenticator& m_authenticator;
};

// The texts the dialogs show for a failure: the server's words, the tables' own
// for a prompt closed or a device without passkeys, else the kit's failureWording.
[[nodiscard]] Wording passkeyRegistrationFailureText(const std::exception_ptr& failure);
[[nodiscard]] Wording passkeyAuthenticationFailureText(const std::exception_ptr& failure);

// Registers this device for the signed-in merchant (the profile screen's
// action): support check, a blocking progress dialog, then a snack bar. The
// answer's session is not kept: the signed-in session keeps its token.
QCoro::Task<std::optional<AuthResponse>> showPasskeyRegistrationDialog(QWidget* context);
// Runs a passkey sign-in and gives the server's answer; failures are shown
// here. The caller signs in with the answer's token and reports the success
// once that sign-in has produced the session.
QCoro::Task<std::optional<AuthResponse>> showPasskeyAuthenticationDialog(QWidget* context);

}  // namespace selvo::ui
