#include "selvo_deroruda/src/shell/auth/auth_messages.h"

#include "selvo/core/http_types.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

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

QString authMessage(const HttpException& error)
{
    switch (error.kind()) {
    case HttpException::Kind::Timeout:
        return QStringLiteral("Connection timeout. Please check your internet connection.");
    case HttpException::Kind::BadResponse: {
        const int status = error.statusCode().value_or(0);
        if (status == 403)
            return QStringLiteral("Access denied. Please try again.");
        if (status == 429)
            return QStringLiteral("Too many attempts. Please try again later.");
        if (status >= 500)
            return QStringLiteral("Server error. Please try again later.");
        const QString own = answerMessage(error);
        return own.isEmpty() ? QStringLiteral("An error occurred during authentication") : own;
    }
    case HttpException::Kind::Transport:
        if (isCertificateFailure(error))
            return QStringLiteral("Authentication failed. Please try again.");
        return QStringLiteral("Network error. Please check your connection.");
    }
    return QStringLiteral("An unexpected error occurred");
}

QString signupMessage(const HttpException& error)
{
    switch (error.kind()) {
    case HttpException::Kind::Timeout:
        return QStringLiteral("Connection timeout. Please check your internet connection.");
    case HttpException::Kind::BadResponse:
        if (error.statusCode().value_or(0) >= 500)
            return QStringLiteral("Server error. Please try again later.");
        return QStringLiteral("Registration failed");
    case HttpException::Kind::Transport:
        if (isCertificateFailure(error))
            return QStringLiteral("Registration failed");
        return QStringLiteral("Network error. Please check your connection.");
    }
    return QStringLiteral("Registration failed");
}

}  // namespace

QString authFailureMessage(const std::exception_ptr& failure, AuthMessageTable table)
{
    try {
        std::rethrow_exception(failure);
    } catch (const HttpException& error) {
        return table == AuthMessageTable::signup ? signupMessage(error) : authMessage(error);
    } catch (const RequestCancelled&) {
        return table == AuthMessageTable::signup ? QStringLiteral("Registration failed")
                                                 : QStringLiteral("Authentication request was cancelled");
    } catch (const std::exception& error) {
        if (table == AuthMessageTable::signup)
            return QStringLiteral("An unexpected error occurred. Please try again.");
        if (table == AuthMessageTable::token)
            return QStringLiteral("حدث خطأ غير متوقع أثناء تسجيل الدخول بالرمز. الرجاء المحاولة مرة أخرى.");
        if (dynamic_cast<const AuthFlowError*>(&error))
            return QStringLiteral("Exception: ") + QString::fromUtf8(error.what());
        return QString::fromUtf8(error.what());
    } catch (...) {
    }
    if (table == AuthMessageTable::signup)
        return QStringLiteral("An unexpected error occurred. Please try again.");
    if (table == AuthMessageTable::token)
        return QStringLiteral("حدث خطأ غير متوقع أثناء تسجيل الدخول بالرمز. الرجاء المحاولة مرة أخرى.");
    return QStringLiteral("An unexpected error occurred");
}

}  // namespace selvo::ui
