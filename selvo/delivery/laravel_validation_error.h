#pragma once

#include "selvo/core/json.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace selvo {

class HttpException;
class SelvoValidationException;

// A rejected request as the couriers' endpoints describe it: a general message and
// the messages per request field, fields in the order the body named them.
class LaravelValidationError final {
public:
    using FieldErrors = std::vector<std::pair<std::string, std::vector<std::string>>>;

    LaravelValidationError(std::string message, FieldErrors errors);

    // Throws JsonReadError when "message", "field" or an entry's "message" holds
    // something other than text or null.
    [[nodiscard]] static LaravelValidationError fromJson(const Json& body);
    // Nothing when the call had no answer or its body is not a readable object.
    [[nodiscard]] static std::optional<LaravelValidationError> fromHttpException(const HttpException& error);

    [[nodiscard]] const std::string& message() const { return m_message; }
    [[nodiscard]] const FieldErrors& errors() const { return m_errors; }
    [[nodiscard]] std::optional<std::string> getFieldError(std::string_view field) const;
    [[nodiscard]] const std::vector<std::string>* getFieldErrors(std::string_view field) const;
    [[nodiscard]] bool hasFieldError(std::string_view field) const;
    [[nodiscard]] std::vector<std::string> allMessages() const;
    [[nodiscard]] SelvoValidationException toSelvoValidationException() const;

    bool operator==(const LaravelValidationError&) const = default;

private:
    std::string m_message;
    FieldErrors m_errors;
};

}  // namespace selvo
