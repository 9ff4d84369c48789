#include "selvo/core/validation_exception.h"

#include "selvo/core/errors.h"
#include "selvo/core/http_types.h"
#include "selvo/core/answer_lost.h"

#include <nlohmann/json.hpp>

namespace selvo {

namespace {

std::optional<std::string> optionalText(const Json& json, const char* key)
{
    const Json value = json[key];
    if (value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw JsonReadError(std::string("SelvoViolation.") + key + " must be a text");
    return value->get<std::string>();
}

Json optionalJson(const std::optional<std::string>& value) { return value ? Json(*value) : Json(); }

}  // namespace

SelvoViolation SelvoViolation::fromJson(const Json& json)
{
    if (!json.isObject())
        throw JsonReadError("SelvoViolation must be a JSON object");
    const Json message = json["message"];
    if (!message.isString())
        throw JsonReadError("SelvoViolation.message must be a text");
    return {message->get<std::string>(), optionalText(json, "rule"), optionalText(json, "field")};
}

Json SelvoViolation::toJson() const
{
    return Json::object({{"message", message}, {"rule", optionalJson(rule)}, {"field", optionalJson(field)}});
}

std::string SelvoViolation::toString() const
{
    return "SelvoViolation(message: " + message + ", rule: " + rule.value_or("null") + ", field: "
           + field.value_or("null") + ")";
}

std::size_t SelvoViolation::hash() const { return toJson().hash(); }

SelvoValidationException::SelvoValidationException(std::vector<SelvoViolation> errors)
    : std::runtime_error("Validation failed"), m_errors(std::move(errors))
{
}

SelvoValidationException SelvoValidationException::fromJson(const Json& json)
{
    if (!json.isObject())
        throw JsonReadError("SelvoValidationException must be read from a JSON object");
    const Json errors = json["errors"];
    if (!errors.isArray())
        throw JsonReadError("SelvoValidationException.errors must be a list");
    std::vector<SelvoViolation> violations;
    violations.reserve(errors.size());
    for (std::size_t i = 0; i < errors.size(); ++i)
        violations.push_back(SelvoViolation::fromJson(errors.at(i)));
    return SelvoValidationException(std::move(violations));
}

Json SelvoValidationException::toJson() const
{
    Json list = Json::array();
    for (const auto& violation : m_errors)
        list = list.appended(violation.toJson());
    return Json::object({{"errors", list}});
}

std::string SelvoValidationException::toString() const
{
    std::string out = "SelvoValidationException(errors: [";
    for (std::size_t i = 0; i < m_errors.size(); ++i)
        out += (i ? ", " : "") + m_errors[i].toString();
    return out + "])";
}

std::size_t SelvoValidationException::hash() const { return toJson().hash(); }

std::vector<std::string> SelvoValidationException::messages() const
{
    std::vector<std::string> out;
    out.reserve(m_errors.size());
    for (const auto& violation : m_errors)
        out.push_back(violation.message);
    return out;
}

std::optional<std::string> SelvoValidationException::getFieldMessage(std::string_view field) const
{
    for (const auto& violation : m_errors)
        if (violation.field && *violation.field == field)
            return violation.message;
    return std::nullopt;
}

void throwIfValidation(const HttpException& error, bool anyClientError)
{
    const auto status = error.statusCode();
    if (!status)
        return;
    const bool matches = anyClientError ? (*status >= 400 && *status <= 499) : *status == 422;
    if (!matches)
        return;
    throw SelvoValidationException::fromJson(error.body());
}

bool answerLost(const std::exception_ptr& failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException&) {
        return false;
    } catch (const HttpException& e) {
        return !e.statusCode();
    } catch (...) {
        return true;
    }
}

}  // namespace selvo
