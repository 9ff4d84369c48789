#include "selvo/delivery/laravel_validation_error.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_log.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

std::optional<std::string> optionalTextMember(const Json& object, std::string_view key)
{
    const Json value = object[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonReadError("LaravelValidationError." + std::string(key) + ": expected text");
    return value->get<std::string>();
}

std::string elementText(const OrderedJson& value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

}  // namespace

LaravelValidationError::LaravelValidationError(std::string message, FieldErrors errors)
    : m_message(std::move(message)), m_errors(std::move(errors))
{
}

LaravelValidationError LaravelValidationError::fromJson(const Json& body)
{
    const std::string message = optionalTextMember(body, "message").value_or("Validation failed");
    FieldErrors fields;
    const Json errors = body["errors"];
    if (errors.isObject()) {
        for (auto it = errors->begin(); it != errors->end(); ++it) {
            if (it.value().is_array()) {
                std::vector<std::string> messages;
                for (const auto& item : it.value())
                    messages.push_back(elementText(item));
                fields.emplace_back(it.key(), std::move(messages));
            } else if (it.value().is_string()) {
                fields.emplace_back(it.key(), std::vector<std::string>{it.value().get<std::string>()});
            }
        }
    } else if (errors.isArray()) {
        for (const auto& item : *errors) {
            if (!item.is_object())
                continue;
            const Json entry(item);
            const std::string field = optionalTextMember(entry, "field").value_or("unknown");
            const std::string text = optionalTextMember(entry, "message").value_or("Validation error");
            auto found = std::find_if(fields.begin(), fields.end(), [&](const auto& f) { return f.first == field; });
            if (found == fields.end())
                fields.emplace_back(field, std::vector<std::string>{text});
            else
                found->second.push_back(text);
        }
    }
    return {message, std::move(fields)};
}

std::optional<LaravelValidationError> LaravelValidationError::fromHttpException(const HttpException& error)
{
    if (!error.response())
        return std::nullopt;
    try {
        Json body = error.body();
        if (!body.isObject())
            return std::nullopt;
        if (!body.contains("message"))
            body = body.with("message", "Error!");
        if (body.contains("errors") || body["message"].isString())
            return fromJson(body);
        return std::nullopt;
    } catch (const std::exception& e) {
        qCWarning(deliveryLog) << "Error parsing Laravel validation error:" << e.what();
        return std::nullopt;
    }
}

std::optional<std::string> LaravelValidationError::getFieldError(std::string_view field) const
{
    const auto* messages = getFieldErrors(field);
    if (!messages || messages->empty())
        return std::nullopt;
    return messages->front();
}

const std::vector<std::string>* LaravelValidationError::getFieldErrors(std::string_view field) const
{
    for (const auto& [name, messages] : m_errors)
        if (name == field)
            return &messages;
    return nullptr;
}

bool LaravelValidationError::hasFieldError(std::string_view field) const { return getFieldError(field).has_value(); }

std::vector<std::string> LaravelValidationError::allMessages() const
{
    std::vector<std::string> all{m_message};
    for (const auto& [name, messages] : m_errors)
        all.insert(all.end(), messages.begin(), messages.end());
    return all;
}

SelvoValidationException LaravelValidationError::toSelvoValidationException() const
{
    std::vector<SelvoViolation> violations{SelvoViolation{m_message, std::nullopt, std::nullopt}};
    for (const auto& [name, messages] : m_errors)
        for (const auto& message : messages)
            violations.push_back(SelvoViolation{message, std::nullopt, name});
    return SelvoValidationException(std::move(violations));
}

}  // namespace selvo
