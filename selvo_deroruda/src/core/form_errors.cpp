#include "selvo_deroruda/src/core/form_errors.h"

#include "selvo/core/http_types.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace selvo::ui {

QStringList FormErrors::messages() const
{
    QStringList out;
    for (const auto& v : violations)
        out << v.message;
    return out;
}

std::optional<QString> FormErrors::messageFor(const QString& field) const
{
    for (const auto& v : violations)
        if (v.field == field)
            return v.message;
    return std::nullopt;
}

namespace {

std::optional<QString> text(const nlohmann::ordered_json& object, const char* key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<FormErrors> validationErrors(const HttpException& e)
{
    if (e.statusCode() != 422)
        return std::nullopt;
    const Json bodyValue = e.body();
    const nlohmann::ordered_json& body = bodyValue.value();
    if (!body.is_object() || !body.contains("errors") || !body["errors"].is_array())
        return std::nullopt;
    FormErrors out;
    for (const auto& item : body["errors"]) {
        if (!item.is_object())
            continue;
        if (auto message = text(item, "message"))
            out.violations.push_back({*message, text(item, "rule"), text(item, "field")});
    }
    if (out.violations.empty())
        return std::nullopt;
    return out;
}

}  // namespace

FormErrors formErrorsFrom(std::exception_ptr error, const QString& genericMessage)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const HttpException& e) {
        if (auto found = validationErrors(e))
            return *found;
    } catch (...) {
    }
    return FormErrors{{FormViolation{genericMessage, std::nullopt, std::nullopt}}};
}

}  // namespace selvo::ui
