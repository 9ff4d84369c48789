#include "selvo_deroruda/src/core/utilities/validators.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"

#include <QRandomGenerator>
#include <QRegularExpression>

namespace selvo::ui {

namespace {

std::optional<QString> check(const i18n::Translations& texts, const std::optional<QString>& value,
                             const QRegularExpression& pattern)
{
    if (!value || value->isEmpty() || pattern.match(*value).hasMatch())
        return std::nullopt;
    return texts.app().stores().fields().slug().slugMustBeInEnglishAnd();
}

}  // namespace

std::optional<QString> slugValidator(const i18n::Translations& texts, const std::optional<QString>& value)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]+[a-z0-9-]*$"));
    return check(texts, value, pattern);
}

std::optional<QString> domainValidator(const i18n::Translations& texts, const std::optional<QString>& value)
{
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(((?!-))(xn--|_)?[a-z0-9-]{0,61}[a-z0-9]{1,1}\.)*(xn--)?([a-z0-9][a-z0-9\-]{0,60}|[a-z0-9-]{1,30}\.[a-z]{2,})$)"));
    return check(texts, value, pattern);
}

QString skug()
{
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QRandomGenerator generator(QRandomGenerator::system()->generate());
    QString sku = QStringLiteral("P-");
    for (int i = 0; i < 8; ++i)
        sku.append(QLatin1Char(alphabet[generator.bounded(36)]));
    return sku;
}

}  // namespace selvo::ui
