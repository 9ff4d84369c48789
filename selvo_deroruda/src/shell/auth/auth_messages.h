#pragma once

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

// The message of an AuthError for a failure that is neither a validation
// error nor a 401 answer.
[[nodiscard]] QString authFailureMessage(const std::exception_ptr& failure, AuthMessageTable table);

// A failure of the application's own making; its text form is
// "Exception: " + the message.
class AuthFlowError final : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace selvo::ui
