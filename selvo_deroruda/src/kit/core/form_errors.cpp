#include "selvo_deroruda/src/kit/core/form_errors.h"

#include "selvo/actions/actions.h"
#include "selvo/core/answer_lost.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"

#include <nlohmann/json.hpp>

namespace selvo::ui {

QStringList messagesOf(const SelvoValidationException& error)
{
    QStringList out;
    for (const std::string& m : error.messages())
        out << QString::fromStdString(m);
    return out;
}

QString saveFailureText(const std::exception_ptr& error, const QString& generic)
{
    return messagesOf(validationErrorFrom(error, generic)).join(QLatin1Char('\n'));
}

QString failureText(const std::exception_ptr& error, const QString& generic)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpException& e) {
        if (e.kind() != HttpException::Kind::BadResponse)
            return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return saveFailureText(error, generic);
}

QString serverMessage(const HttpException& error)
{
    const Json body = error.body();
    if (body.isObject() && body.contains("message") && body["message"].isString())
        return QString::fromStdString(body["message"]->get<std::string>());
    return {};
}

QString serverFailureText(const std::exception_ptr& error, const QString& generic)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpException& e) {
        if (e.kind() == HttpException::Kind::BadResponse)
            if (const QString message = serverMessage(e); !message.isEmpty())
                return message;
    } catch (...) {
    }
    return failureText(error, generic);
}

Wording failureWording(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const WordedFailure& worded) {
        return worded.wording();
    } catch (...) {
    }
    return [error](const i18n::Translations& t) { return serverFailureText(error, kitTexts(t).somethingWentWrong); };
}

std::optional<QString> actionServerWords(const std::optional<std::string>& text)
{
    if (!text || QString::fromStdString(*text).trimmed().isEmpty() || isActionsOwnText(*text))
        return std::nullopt;
    return QString::fromStdString(*text);
}

Wording actionFailureWording(const std::optional<std::string>& text, Wording fallback)
{
    if (std::optional<QString> words = actionServerWords(text))
        return *std::move(words);
    return fallback;
}

bool mayHaveLanded(const std::exception_ptr& failure)
{
    if (answerLost(failure))
        return true;
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const HttpException& e) {
        return e.statusCode().value_or(0) >= 500;  // the server's own failure
    } catch (...) {
    }
    return false;
}

SelvoValidationException validationErrorFrom(std::exception_ptr error, const QString& genericMessage)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const SelvoValidationException& e) {
        return e;
    } catch (const HttpException& e) {
        try {
            throwIfValidation(e);
        } catch (const SelvoValidationException& validation) {
            if (!validation.errors().empty())
                return validation;
        } catch (...) {
        }
    } catch (...) {
    }
    return SelvoValidationException({SelvoViolation{genericMessage.toStdString(), std::nullopt, std::nullopt}});
}

}  // namespace selvo::ui
