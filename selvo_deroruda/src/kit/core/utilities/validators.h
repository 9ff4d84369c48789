#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Both accept an empty value (a required check comes first) and otherwise
// answer the slug message of `texts` when the value does not fit.
[[nodiscard]] std::optional<QString> slugValidator(const i18n::Translations& texts, const std::optional<QString>& value);
[[nodiscard]] std::optional<QString> domainValidator(const i18n::Translations& texts, const std::optional<QString>& value);

// "P-" and 8 random capital letters or digits; uniqueness is not checked.
[[nodiscard]] QString skug();

// One rule of a form field: the message when the text fails it, none otherwise.
using FieldRule = std::function<std::optional<QString>(const QString& text)>;

// The standard rules with their messages. Every rule but `required` passes an
// empty (or blank) text.
struct FieldRules final {
    QString requiredText;
    QString numericText;
    std::function<QString(const QString& limit)> atMostText;
    std::function<QString(const QString& limit)> atLeastText;
    std::function<QString(int limit)> maxLengthText;
    std::function<QString(int limit)> minLengthText;
    QString emailText;
    QString urlText;
    QString uuidText;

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

// The rules with the messages of `texts` (g.validators).
[[nodiscard]] FieldRules fieldRules(const i18n::Translations& texts);

// The first failing rule's message, in the order given.
[[nodiscard]] std::optional<QString> firstFailure(const std::vector<FieldRule>& rules, const QString& text);

}  // namespace selvo::ui
