#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Both accept an empty value (a required check comes first) and otherwise
// answer the slug message when the value does not fit.
[[nodiscard]] std::optional<Wording> slugValidator(const std::optional<QString>& value);
[[nodiscard]] std::optional<Wording> domainValidator(const std::optional<QString>& value);

// "P-" and 8 random capital letters or digits; uniqueness is not checked.
[[nodiscard]] QString skug();

// One rule of a form field: the message when the text fails it, none otherwise.
// The message is a Wording, so what shows it reads it again in another language.
using FieldRule = std::function<std::optional<Wording>(const QString& text)>;

// The standard rules with their messages. Every rule but `required` passes an
// empty (or blank) text.
struct FieldRules final {
    Wording requiredText;
    Wording numericText;
    std::function<Wording(const QString& limit)> atMostText;
    std::function<Wording(const QString& limit)> atLeastText;
    std::function<Wording(int limit)> maxLengthText;
    std::function<Wording(int limit)> minLengthText;
    Wording emailText;
    Wording urlText;
    Wording uuidText;

    [[nodiscard]] FieldRule required() const;
    [[nodiscard]] FieldRule numeric() const;
    [[nodiscard]] FieldRule atMost(double limit) const;
    [[nodiscard]] FieldRule atLeast(double limit) const;
    // Lengths count the text as typed, surrounding blanks included.
    [[nodiscard]] FieldRule maxLength(int limit) const;
    [[nodiscard]] FieldRule minLength(int limit) const;
    [[nodiscard]] FieldRule email() const;
    // Unlike the others, an empty text fails (isValidUrlAddress).
    [[nodiscard]] FieldRule url() const;
    // A UUID of any version, in either case, nothing around it.
    [[nodiscard]] FieldRule uuid() const;
};

// 8-4-4-4-12 hexadecimal digits in either case; `versionOneToFive` also asks
// for a version digit 1 to 5 and a variant digit 8, 9, a or b.
[[nodiscard]] bool isUuid(const QString& text, bool versionOneToFive = false);

// A web address: http, https or ftp (the scheme may be left out), a host with
// a top-level domain of letters (or an IPv4 address, or localhost), an optional port, path,
// query and fragment, no blanks, at most 2083 characters, not a mailto: address. Empty fails.
[[nodiscard]] bool isValidUrlAddress(const QString& text);

// The rules with the messages of the texts (g.validators), read in the language shown.
[[nodiscard]] FieldRules fieldRules();

// The first failing rule's message, in the order given.
[[nodiscard]] std::optional<Wording> firstFailure(const std::vector<FieldRule>& rules, const QString& text);

}  // namespace selvo::ui
