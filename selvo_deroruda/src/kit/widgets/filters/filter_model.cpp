#include "selvo_deroruda/src/kit/widgets/filters/filter_model.h"

#include "selvo/core/ascii_text.h"
#include "selvo/core/errors.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace selvo::ui {

using braxo::QueryOperation;

namespace {

[[noreturn]] void typeError(const std::string& what)
{
    throw JsonReadError("FilterGroup: " + what);
}

bool present(const Json& object, std::string_view key)
{
    return object.contains(key) && !object[key].isNull();
}

}  // namespace

bool isListOperation(QueryOperation operation)
{
    return operation == QueryOperation::InList || operation == QueryOperation::NotIn;
}

std::string operandText(const Json& value)
{
    if (value.isString())
        return value->get<std::string>();
    return value.dump();
}

FilterCondition FilterCondition::fromJson(const Json& json)
{
    if (!json.isObject())
        typeError("a condition must be an object");
    FilterCondition condition;
    if (present(json, "field")) {
        if (!json["field"].isString())
            typeError("\"field\" must be text");
        condition.field = json["field"]->get<std::string>();
    }
    if (present(json, "operation")) {
        if (!json["operation"].isString())
            typeError("\"operation\" must be text");
        condition.operation =
            braxo::queryOperationFromWire(json["operation"]->get<std::string>()).value_or(QueryOperation::Equals);
    }
    if (present(json, "values")) {
        const Json list = json["values"];
        if (!list.isArray())
            typeError("\"values\" must be a list");
        std::vector<Json> values;
        for (std::size_t i = 0; i < list.size(); ++i)
            values.push_back(list.at(i));
        condition.values = std::move(values);
    }
    if (present(json, "value"))
        condition.value = json["value"];
    return condition;
}

Json FilterCondition::toJson() const
{
    OrderedJson out = OrderedJson::object();
    if (field)
        out["field"] = *field;
    if (operation)
        out["operation"] = std::string(braxo::wireName(*operation));
    if (operation && isListOperation(*operation) && values) {
        OrderedJson list = OrderedJson::array();
        for (const Json& item : *values)
            list.push_back(item.value());
        out["values"] = std::move(list);
    } else if (value) {
        out["value"] = value->value();
    }
    return Json(std::move(out));
}

bool FilterCondition::isValid() const
{
    if (!field || !operation)
        return false;
    if (*operation == QueryOperation::IsNull || *operation == QueryOperation::IsNotNull)
        return true;
    if (isListOperation(*operation))
        return values && !values->empty();
    return value && !value->isNull() && !trimmedAscii(operandText(*value)).empty();
}

std::optional<braxo::ApiQueryFilter> FilterCondition::toApiQueryFilter() const
{
    if (!isValid())
        return std::nullopt;
    braxo::ApiQueryFilter filter{.field = *field, .operation = *operation};
    if (isListOperation(*operation)) {
        std::vector<Json> texts;
        for (const Json& item : *values)
            texts.emplace_back(operandText(item));
        filter.values = std::move(texts);
    } else {
        filter.value = value;
    }
    return filter;
}

std::string FilterCondition::toString() const
{
    if (!isValid())
        return "Invalid condition";
    std::string operand;
    if (isListOperation(*operation)) {
        for (std::size_t i = 0; i < values->size(); ++i)
            operand += (i ? ", " : "") + operandText((*values)[i]);
    } else if (value) {
        operand = operandText(*value);
    }
    return *field + " " + std::string(braxo::wireName(*operation)) + " " + operand;
}

void FilterCondition::readTypedText(const QString& text)
{
    const QString typed = text.trimmed();
    if (operation && isListOperation(*operation)) {
        value.reset();
        if (typed.isEmpty()) {
            values.reset();
            return;
        }
        std::vector<Json> parts;
        for (const QString& part : typed.split(u',')) {
            const QString item = part.trimmed();
            if (!item.isEmpty())
                parts.emplace_back(item.toStdString());
        }
        values = std::move(parts);
        return;
    }
    values.reset();
    if (typed.isEmpty())
        value.reset();
    else
        value = Json(typed.toStdString());
}

FilterGroup FilterGroup::fromJson(const Json& json)
{
    if (!json.isObject())
        typeError("a group must be an object");
    FilterGroup group;
    if (present(json, "condition")) {
        if (!json["condition"].isString())
            typeError("\"condition\" must be text");
        group.isAnd = json["condition"]->get<std::string>() == "and";
    }
    if (present(json, "filters")) {
        const Json list = json["filters"];
        if (!list.isArray())
            typeError("\"filters\" must be a list");
        for (std::size_t i = 0; i < list.size(); ++i)
            group.filters.push_back(FilterCondition::fromJson(list.at(i)));
    }
    if (present(json, "groups")) {
        const Json list = json["groups"];
        if (!list.isArray())
            typeError("\"groups\" must be a list");
        for (std::size_t i = 0; i < list.size(); ++i)
            group.groups.push_back(fromJson(list.at(i)));
    }
    return group;
}

Json FilterGroup::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["condition"] = isAnd ? "and" : "or";
    if (!filters.empty()) {
        OrderedJson list = OrderedJson::array();
        for (const FilterCondition& condition : filters)
            list.push_back(condition.toJson().value());
        out["filters"] = std::move(list);
    }
    if (!groups.empty()) {
        OrderedJson list = OrderedJson::array();
        for (const FilterGroup& group : groups)
            list.push_back(group.toJson().value());
        out["groups"] = std::move(list);
    }
    return Json(std::move(out));
}

bool FilterGroup::hasValidConditions() const
{
    for (const FilterCondition& condition : filters)
        if (condition.isValid())
            return true;
    for (const FilterGroup& group : groups)
        if (group.hasValidConditions())
            return true;
    return false;
}

braxo::ApiQueryFilteringGroup FilterGroup::toFilteringGroup() const
{
    std::vector<braxo::ApiQueryFilter> converted;
    for (const FilterCondition& condition : filters)
        if (auto filter = condition.toApiQueryFilter())
            converted.push_back(std::move(*filter));
    std::vector<braxo::ApiQueryFilteringGroup> nested;
    for (const FilterGroup& group : groups)
        if (group.hasValidConditions())
            nested.push_back(group.toFilteringGroup());
    return isAnd ? braxo::and_(std::move(converted), std::move(nested))
                 : braxo::or_(std::move(converted), std::move(nested));
}

std::optional<braxo::ApiQuery> buildQuery(const FilterGroup& root)
{
    if (root.isEmpty() || !root.hasValidConditions())
        return std::nullopt;
    return braxo::ApiQuery{.filtering = root.toFilteringGroup()};
}

}  // namespace selvo::ui
