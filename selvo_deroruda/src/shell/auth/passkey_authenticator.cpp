#include "selvo_deroruda/src/shell/auth/passkey_authenticator.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

namespace selvo::ui {

PasskeyAuthenticator* PasskeyAuthenticator::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* authenticator = scope->holder<PasskeyAuthenticator>())
            return authenticator;
    static DesktopPasskeyAuthenticator fallback;
    return &fallback;
}

QCoro::Task<bool> DesktopPasskeyAuthenticator::canAuthenticate() { co_return false; }

QCoro::Task<PasskeyRegistrationResult> DesktopPasskeyAuthenticator::create(PasskeyRegistrationRequest)
{
    throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::other, "Passkeys are not available on this device");
    co_return {};
}

QCoro::Task<PasskeyAuthenticationResult> DesktopPasskeyAuthenticator::get(PasskeyAuthenticationRequest)
{
    throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::other, "Passkeys are not available on this device");
    co_return {};
}

}  // namespace selvo::ui
