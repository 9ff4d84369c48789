#include "selvo_deroruda/src/shell/auth/auth_validators.h"

#include "selvo_deroruda/i18n/strings_g.h"

#include <QRegularExpression>

namespace selvo::ui {

namespace {

std::optional<QString> minLength(const QString& value, int min, const ValidatorTexts& texts)
{
    if (value.size() < min)
        return texts.minLength(min);
    return std::nullopt;
}

std::optional<QString> maxLength(const QString& value, int max, const ValidatorTexts& texts)
{
    if (value.size() > max)
        return texts.maxLength(max);
    return std::nullopt;
}

}  // namespace

std::optional<QString> validateRequired(const QString& value, const ValidatorTexts& texts)
{
    if (value.trimmed().isEmpty())
        return texts.required();
    return std::nullopt;
}

std::optional<QString> validateEmail(const QString& value, const ValidatorTexts& texts)
{
    if (auto failed = validateRequired(value, texts))
        return failed;
    static const QRegularExpression address(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"));
    if (!address.match(value).hasMatch())
        return texts.email();
    return maxLength(value, kEmailMaxLength, texts);
}

std::optional<QString> validatePassword(const QString& value, const ValidatorTexts& texts)
{
    if (auto failed = validateRequired(value, texts))
        return failed;
    if (auto failed = minLength(value, kPasswordMinLength, texts))
        return failed;
    return maxLength(value, kPasswordMaxLength, texts);
}

std::optional<QString> validateName(const QString& value, const ValidatorTexts& texts)
{
    if (auto failed = validateRequired(value, texts))
        return failed;
    if (auto failed = minLength(value, 1, texts))
        return failed;
    return maxLength(value, kNameMaxLength, texts);
}

std::optional<QString> validatePhone(const QString& value, const ValidatorTexts& texts) { return maxLength(value, kPhoneMaxLength, texts); }

}  // namespace selvo::ui
