#include "selvo_deroruda/src/shell/auth/auth_validators.h"

#include <QRegularExpression>

namespace selvo::ui {

namespace {

std::optional<QString> minLength(const QString& value, int min)
{
    if (value.size() < min)
        return QStringLiteral("Value must have a length greater than or equal to %1").arg(min);
    return std::nullopt;
}

std::optional<QString> maxLength(const QString& value, int max)
{
    if (value.size() > max)
        return QStringLiteral("Value must have a length less than or equal to %1").arg(max);
    return std::nullopt;
}

}  // namespace

std::optional<QString> validateRequired(const QString& value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("This field cannot be empty.");
    return std::nullopt;
}

std::optional<QString> validateEmail(const QString& value)
{
    if (auto failed = validateRequired(value))
        return failed;
    static const QRegularExpression address(QStringLiteral(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)"));
    if (!address.match(value).hasMatch())
        return QStringLiteral("This field requires a valid email address.");
    return maxLength(value, kEmailMaxLength);
}

std::optional<QString> validatePassword(const QString& value)
{
    if (auto failed = validateRequired(value))
        return failed;
    if (auto failed = minLength(value, kPasswordMinLength))
        return failed;
    return maxLength(value, kPasswordMaxLength);
}

std::optional<QString> validateName(const QString& value)
{
    if (auto failed = validateRequired(value))
        return failed;
    if (auto failed = minLength(value, 1))
        return failed;
    return maxLength(value, kNameMaxLength);
}

std::optional<QString> validatePhone(const QString& value) { return maxLength(value, kPhoneMaxLength); }

}  // namespace selvo::ui
