#pragma once

#include <QString>

#include <optional>
#include <variant>

namespace selvo::ui {

// The events of AuthBloc: small immutable values that carry only texts.
struct AuthSignin {
    QString email;
    QString password;
};
struct AuthSigninWithToken {
    QString token;
};
struct AuthSigninWithAuthCode {
    QString authCode;
};
struct AuthSigninWithFacebook {
    QString code;
};
struct AuthSigninWithGitHub {
    QString code;
};
struct AuthSignup {
    QString referral;              // empty when none
    QString name;
    QString email;
    std::optional<QString> phone;  // none when the field is empty
    QString password;
};
struct AuthSignout {};
struct AuthCheck {};
struct AuthClear {};
struct AuthRetry {};

using AuthEvent = std::variant<AuthSignin, AuthSigninWithToken, AuthSigninWithAuthCode, AuthSigninWithFacebook,
                               AuthSigninWithGitHub, AuthSignup, AuthSignout, AuthCheck, AuthClear, AuthRetry>;

}  // namespace selvo::ui
