#pragma once

#include "selvo/core/json.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace selvo {

class HttpException;

// One violation of a rejected request: message, and the rule and field when given.
struct SelvoViolation final {
    std::string message;
    std::optional<std::string> rule;
    std::optional<std::string> field;

    bool operator==(const SelvoViolation&) const = default;

    [[nodiscard]] static SelvoViolation fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
};

// The server's rejection of input ({"errors": [{message, rule?, field?}, ...]}).
class SelvoValidationException final : public std::runtime_error {
public:
    explicit SelvoValidationException(std::vector<SelvoViolation> errors);

    [[nodiscard]] const std::vector<SelvoViolation>& errors() const { return m_errors; }

    [[nodiscard]] static SelvoValidationException fromJson(const Json& json);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;

    // GetField: every message in order, and the first message for a field.
    [[nodiscard]] std::vector<std::string> messages() const;
    [[nodiscard]] std::optional<std::string> getFieldMessage(std::string_view field) const;

    friend bool operator==(const SelvoValidationException& a, const SelvoValidationException& b)
    {
        return a.m_errors == b.m_errors;
    }

private:
    std::vector<SelvoViolation> m_errors;
};

// Rethrows `error` as SelvoValidationException when its answer's status is 422
// (or any 4xx when `anyClientError`); returns otherwise. A body that is not a JSON
// object is a JsonReadError.
void throwIfValidation(const HttpException& error, bool anyClientError = false);

}  // namespace selvo
