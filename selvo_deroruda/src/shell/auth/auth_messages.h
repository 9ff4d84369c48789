#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <exception>
#include <stdexcept>

namespace selvo::ui {

// Which failure texts a sign-in handler shows.
enum class AuthMessageTable {
    auth,    // e-mail, token transport, auth code, social sign-in
    signup,  // account creation
    token,   // pasted or passkey token: auth texts for HTTP failures, else a fixed catch-all
};

// What an AuthError tells of a failure that is neither a validation error nor
// a 401 answer: the server's words, else one of the tables' texts (`shown`, read
// in the language of the moment), with its form for the log (`logged`: the
// English text, or the program's own for a failure of its making).
struct AuthFailureText {
    QString logged;
    Wording shown;
};
[[nodiscard]] AuthFailureText authFailureText(const std::exception_ptr& failure, AuthMessageTable table);
// Its form for the log.
[[nodiscard]] QString authFailureMessage(const std::exception_ptr& failure, AuthMessageTable table);

// The fixed failures of the session's own steps.
enum class SessionFailure { checkRefused, offlineWithoutSession, checkFailed, signOutFailed };
[[nodiscard]] AuthFailureText sessionFailureText(SessionFailure failure);

// A failure of the application's own making; its text form is
// "Exception: " + the message.
class AuthFlowError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace selvo::ui
