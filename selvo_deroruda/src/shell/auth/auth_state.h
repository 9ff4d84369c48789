#pragma once

#include "selvo/auth/auth_response.h"
#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QMetaType>
#include <QString>

#include <memory>
#include <optional>

namespace selvo::ui {

class AuthState;
// States have identity semantics: two states are the same only when they are
// the same object.
using AuthStatePtr = std::shared_ptr<const AuthState>;

// One state of AuthBloc. `kind()` says which of the six it is; "signed in"
// is `response()` being present, whatever the kind.
class AuthState final {
public:
    enum class Kind {
        session,          // AuthState: the session (or its absence) mirrored from the SDK
        initial,          // AuthInitial
        loading,          // AuthLoading
        error,            // AuthError
        validationError,  // AuthValidationError
        unauthenticated,  // AuthUnauthenticated
    };

    [[nodiscard]] static AuthStatePtr session(std::optional<AuthResponse> response, bool offline);
    // A new object on every call.
    [[nodiscard]] static AuthStatePtr initial();
    // One of two shared constants.
    [[nodiscard]] static const AuthStatePtr& loading(bool loading);
    // `message` for the log and the tests, `shown` what the merchant reads (the
    // message itself when none is given).
    [[nodiscard]] static AuthStatePtr error(QString message, Wording shown = {});
    [[nodiscard]] static AuthStatePtr validationError(SelvoValidationException exception);
    // A shared constant.
    [[nodiscard]] static const AuthStatePtr& unauthenticated();

    [[nodiscard]] Kind kind() const { return m_kind; }
    [[nodiscard]] const std::optional<AuthResponse>& response() const { return m_response; }
    [[nodiscard]] bool offline() const { return m_offline; }
    [[nodiscard]] bool signedIn() const { return m_response.has_value(); }

    // Either AuthLoading constant: screens treat both as busy.
    [[nodiscard]] bool isLoading() const { return m_kind == Kind::loading; }
    // The AuthLoading flag: true when a request started, false when it ended.
    [[nodiscard]] bool loadingFlag() const { return m_loading; }
    // AuthError's message; empty otherwise.
    [[nodiscard]] const QString& message() const { return m_message; }
    [[nodiscard]] const Wording& shown() const { return m_shown; }
    // AuthValidationError's exception; none otherwise.
    [[nodiscard]] const std::optional<SelvoValidationException>& exception() const { return m_exception; }

    // "AuthLoading(true)", "AuthError(...)": for logs and test output; never
    // shows a token.
    [[nodiscard]] QString describe() const;

private:
    explicit AuthState(Kind kind) : m_kind(kind) {}

    Kind m_kind;
    std::optional<AuthResponse> m_response;
    bool m_offline = false;
    bool m_loading = false;
    QString m_message;
    Wording m_shown;
    std::optional<SelvoValidationException> m_exception;
};

}  // namespace selvo::ui

Q_DECLARE_METATYPE(selvo::ui::AuthStatePtr)
