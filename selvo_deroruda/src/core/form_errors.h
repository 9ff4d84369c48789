#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <vector>

namespace selvo::ui {

// One violation of a rejected submit: a message and, when the server names
// them, the rule and the field.
struct FormViolation {
    QString message;
    std::optional<QString> rule;
    std::optional<QString> field;
    bool operator==(const FormViolation&) const = default;
};

// What a form shows after a failed submit: the server's validation messages,
// or the single generic message for any other failure.
struct FormErrors {
    std::vector<FormViolation> violations;

    [[nodiscard]] QStringList messages() const;
    [[nodiscard]] std::optional<QString> messageFor(const QString& field) const;
    bool operator==(const FormErrors&) const = default;
};

// Reads a failure: an HTTP 422 answer with {errors: [{message, rule?, field?}]}
// becomes its violations; anything else becomes one violation holding
// `genericMessage`.
[[nodiscard]] FormErrors formErrorsFrom(std::exception_ptr error, const QString& genericMessage);

}  // namespace selvo::ui
