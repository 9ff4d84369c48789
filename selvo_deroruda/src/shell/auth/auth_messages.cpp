#include "selvo_deroruda/src/shell/auth/auth_messages.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"

#include "selvo/core/http_types.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

using AuthText = const QString& (i18n::TranslationsAppAuthAr::*)() const;

// A failure told by one of the tables' texts, its English form kept for the log.
AuthFailureText told(const char* logged, AuthText text)
{
    return {QString::fromUtf8(logged), Wording([text](const i18n::Translations& t) { return (t.app().auth().*text)(); })};
}

// The server's own words, told as they came.
AuthFailureText ownWords(const QString& words) { return {words, Wording(words)}; }

// A TLS failure of the transport (the platform names them in its message).
bool isCertificateFailure(const HttpException& error)
{
    const QString text = QString::fromUtf8(error.what());
    return text.contains(QLatin1String("SSL"), Qt::CaseInsensitive)
        || text.contains(QLatin1String("certificate"), Qt::CaseInsensitive);
}

// The answer's own "message" when it carries one.
QString answerMessage(const HttpException& error)
{
    const Json body = error.body();
    const Json message = body["message"];
    if (message.isString() && !message->get<std::string>().empty())
        return QString::fromStdString(message->get<std::string>());
    return {};
}

using T = i18n::TranslationsAppAuthAr;

AuthFailureText authFailure(const HttpException& error)
{
    switch (error.kind()) {
    case HttpException::Kind::Timeout:
        return told("Connection timeout. Please check your internet connection.", &T::failureTimeout);
    case HttpException::Kind::BadResponse: {
        const int status = error.statusCode().value_or(0);
        if (status == 403)
            return told("Access denied. Please try again.", &T::failureAccessDenied);
        if (status == 429)
            return told("Too many attempts. Please try again later.", &T::failureTooManyAttempts);
        if (status >= 500)
            return told("Server error. Please try again later.", &T::failureServer);
        if (const QString own = answerMessage(error); !own.isEmpty())
            return ownWords(own);
        return told("An error occurred during authentication", &T::failureDuringAuthentication);
    }
    case HttpException::Kind::Transport:
        if (isCertificateFailure(error))
            return told("Authentication failed. Please try again.", &T::failureAuthentication);
        return told("Network error. Please check your connection.", &T::failureNetwork);
    }
    return told("An unexpected error occurred", &T::failureUnexpected);
}

AuthFailureText signupFailure(const HttpException& error)
{
    switch (error.kind()) {
    case HttpException::Kind::Timeout:
        return told("Connection timeout. Please check your internet connection.", &T::failureTimeout);
    case HttpException::Kind::BadResponse:
        if (error.statusCode().value_or(0) >= 500)
            return told("Server error. Please try again later.", &T::failureServer);
        return told("Registration failed", &T::failureRegistration);
    case HttpException::Kind::Transport:
        if (isCertificateFailure(error))
            return told("Registration failed", &T::failureRegistration);
        return told("Network error. Please check your connection.", &T::failureNetwork);
    }
    return told("Registration failed", &T::failureRegistration);
}

AuthFailureText unexpectedFailure(AuthMessageTable table)
{
    if (table == AuthMessageTable::signup)
        return told("An unexpected error occurred. Please try again.", &T::failureUnexpectedTryAgain);
    if (table == AuthMessageTable::token)
        return told("An unexpected error occurred while signing in with the token. Please try again.", &T::failureTokenSignIn);
    return told("An unexpected error occurred", &T::failureUnexpected);
}

}  // namespace

AuthFailureText authFailureText(const std::exception_ptr& failure, AuthMessageTable table)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpException& error) {
        return table == AuthMessageTable::signup ? signupFailure(error) : authFailure(error);
    } catch (const RequestCancelled&) {
        return table == AuthMessageTable::signup ? told("Registration failed", &T::failureRegistration)
                                                 : told("Authentication request was cancelled", &T::failureCancelled);
    } catch (const std::exception& error) {
        if (table != AuthMessageTable::auth)
            return unexpectedFailure(table);
        // The program's own text goes to the log only.
        const bool own = dynamic_cast<const AuthFlowError*>(&error) != nullptr;
        AuthFailureText text = own ? told("", &T::failureDuringAuthentication) : unexpectedFailure(table);
        text.logged = (own ? QStringLiteral("Exception: ") : QString()) + QString::fromUtf8(error.what());
        return text;
    } catch (...) {
    }
    return unexpectedFailure(table);
}

QString authFailureMessage(const std::exception_ptr& failure, AuthMessageTable table)
{
    return authFailureText(failure, table).logged;
}

AuthFailureText sessionFailureText(SessionFailure failure)
{
    switch (failure) {
    case SessionFailure::checkRefused:
        return told("Session verification failed", &T::failureSessionCheck);
    case SessionFailure::offlineWithoutSession:
        return told("Network error. Please check your connection and try again.", &T::failureNetworkTryAgain);
    case SessionFailure::checkFailed:
        return told("An unexpected error occurred. Please try again.", &T::failureUnexpectedTryAgain);
    case SessionFailure::signOutFailed:
        return told("An unexpected error occurred while signing out. Please try again.", &T::failureSignOut);
    }
    return told("An unexpected error occurred", &T::failureUnexpected);
}

}  // namespace selvo::ui
