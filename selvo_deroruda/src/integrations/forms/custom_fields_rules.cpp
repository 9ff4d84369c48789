#include "selvo_deroruda/src/integrations/forms/custom_fields_rules.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_integrations.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"

#include <QRegularExpression>

#include <algorithm>

namespace selvo::ui::integrations {

const std::vector<CustomFieldType>& customFieldKinds()
{
    using T = CustomFieldType;
    static const std::vector<CustomFieldType> kinds{T::text,     T::phone,     T::email,     T::image,
                                                    T::file,     T::date,      T::time,      T::datetime,
                                                    T::timerange, T::daterange, T::datetimerange};
    return kinds;
}

QString customFieldKindLabel(CustomFieldType type, const i18n::Translations& texts)
{
    const auto& t = texts.integrations().forms();
    switch (type) {
    case CustomFieldType::text: return t.kindText();
    case CustomFieldType::phone: return t.kindPhone();
    case CustomFieldType::email: return t.kindEmail();
    case CustomFieldType::image: return t.kindImage();
    case CustomFieldType::file: return t.kindFile();
    case CustomFieldType::date: return t.kindDate();
    case CustomFieldType::time: return t.kindTime();
    case CustomFieldType::datetime: return t.kindDatetime();
    case CustomFieldType::timerange: return t.kindTimerange();
    case CustomFieldType::daterange: return t.kindDaterange();
    case CustomFieldType::datetimerange: return t.kindDatetimerange();
    }
    return {};
}

Glyph customFieldKindIcon(CustomFieldType type)
{
    switch (type) {
    case CustomFieldType::text: return icons::rounded("text_fields");
    case CustomFieldType::phone: return icons::rounded("phone");
    case CustomFieldType::email: return icons::rounded("email");
    case CustomFieldType::image: return icons::rounded("image");
    case CustomFieldType::file: return icons::rounded("attach_file");
    case CustomFieldType::date:
    case CustomFieldType::daterange: return icons::rounded("calendar_today");
    case CustomFieldType::time:
    case CustomFieldType::timerange: return icons::rounded("access_time");
    case CustomFieldType::datetime:
    case CustomFieldType::datetimerange: return icons::rounded("event");
    }
    return icons::rounded("text_fields");
}

std::int64_t nextCustomFieldOrder(const List<CustomField>& fields)
{
    std::int64_t next = 0;
    for (const CustomField& field : fields)
        next = std::max(next, field.order + 1);
    return next;
}

std::optional<std::int64_t> parseCustomFieldCount(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!integer.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = trimmed.toLongLong(&ok, 10);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

QString customFieldSubtitle(const CustomField& field, const i18n::Translations& texts)
{
    const QString dot = QStringLiteral(" • ");
    QString subtitle = customFieldKindLabel(field.type, texts);
    if (field.required)
        subtitle += dot + texts.integrations().forms().markRequired();
    if (field.multiple)
        subtitle += dot + texts.integrations().forms().markMultiple();
    return subtitle;
}

CustomFieldInputs customFieldInputs(const CustomField& field)
{
    const auto count = [](const std::optional<std::int64_t>& value) {
        return value ? QString::number(*value) : QString();
    };
    const auto text = [](const std::optional<std::string>& value) {
        return value ? QString::fromStdString(*value) : QString();
    };
    return CustomFieldInputs{.label = QString::fromStdString(field.label),
                             .type = field.type,
                             .required = field.required,
                             .multiple = field.multiple,
                             .minCount = count(field.minCount),
                             .maxCount = count(field.maxCount),
                             .placeholder = text(field.placeholder),
                             .helpText = text(field.helpText),
                             .regexPattern = text(field.regexPattern)};
}

CustomFieldErrors checkCustomField(const CustomFieldInputs& inputs, const FieldRules& rules)
{
    CustomFieldErrors errors;
    errors.label = firstFailure({rules.required(), rules.maxLength(kCustomFieldLabelLimit)}, inputs.label);
    if (inputs.multiple) {
        const auto low = parseCustomFieldCount(inputs.minCount);
        const auto high = parseCustomFieldCount(inputs.maxCount);
        if (low && high && *low > *high)
            errors.count = [](const i18n::Translations& in) { return in.integrations().forms().countOrder(); };
    }
    if (inputs.type == CustomFieldType::text && !inputs.regexPattern.isEmpty()
        && !QRegularExpression(inputs.regexPattern).isValid())
        errors.pattern = [](const i18n::Translations& in) { return in.integrations().forms().patternInvalid(); };
    return errors;
}

CustomField customFieldFromInputs(const CustomFieldInputs& inputs, CustomField base)
{
    const auto text = [](const QString& value) {
        return value.isEmpty() ? std::nullopt : std::optional<std::string>(value.toStdString());
    };
    base.label = inputs.label.toStdString();
    base.type = inputs.type;
    base.required = inputs.required;
    base.multiple = inputs.multiple;
    base.minCount = parseCustomFieldCount(inputs.minCount);
    base.maxCount = parseCustomFieldCount(inputs.maxCount);
    base.placeholder = text(inputs.placeholder);
    base.helpText = text(inputs.helpText);
    base.regexPattern = text(inputs.regexPattern);
    return base;
}

}  // namespace selvo::ui::integrations
