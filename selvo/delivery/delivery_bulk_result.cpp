#include "selvo/delivery/delivery_bulk_result.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo {

namespace {

std::string trimmedDeliveryText(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n\f\v");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

std::optional<std::string> optionalDeliveryText(const Json& object, std::string_view key)
{
    const Json value = object[key];
    if (value.isNull())
        return std::nullopt;
    return deliveryText(value);
}

class UserLines final {
public:
    void add(const std::string& line)
    {
        const std::string trimmed = trimmedDeliveryText(line);
        if (trimmed.empty() || std::find(m_lines.begin(), m_lines.end(), trimmed) != m_lines.end())
            return;
        m_lines.push_back(trimmed);
    }
    [[nodiscard]] std::optional<std::string> joined() const
    {
        if (m_lines.empty())
            return std::nullopt;
        std::string out;
        for (const auto& line : m_lines) {
            if (!out.empty())
                out += '\n';
            out += line;
        }
        return out;
    }

private:
    std::vector<std::string> m_lines;
};

void addDetailLines(UserLines& lines, const Json& object)
{
    if (auto message = optionalDeliveryText(object, "message"))
        lines.add(*message);
    if (auto error = optionalDeliveryText(object, "error"))
        lines.add(*error);
    const Json errors = object["errors"];
    if (errors.isObject()) {
        for (auto it = errors->begin(); it != errors->end(); ++it) {
            const Json value(it.value());
            if (value.isNull())
                continue;
            if (value.isArray()) {
                if (value.size() == 0)
                    continue;
                std::string joined;
                for (const auto& item : *value) {
                    if (!joined.empty())
                        joined += ", ";
                    joined += deliveryText(Json(item));
                }
                lines.add(it.key() + ": " + joined);
            } else if (!trimmedDeliveryText(deliveryText(value)).empty()) {
                lines.add(it.key() + ": " + deliveryText(value));
            }
        }
    } else if (errors.isString()) {
        lines.add(errors->get<std::string>());
    }
    for (const char* key : {"commune", "to_commune_name", "city", "district"}) {
        if (auto value = optionalDeliveryText(object, key); value && !trimmedDeliveryText(*value).empty())
            lines.add(std::string(key) + ": " + trimmedDeliveryText(*value));
    }
}

}  // namespace

std::string deliveryText(const Json& value)
{
    if (value.isString())
        return value->get<std::string>();
    return value.dump();
}

std::vector<Json> deliveryObjectRows(const Json& object, std::string_view key)
{
    std::vector<Json> rows;
    const Json list = object[key];
    if (!list.isArray())
        return rows;
    for (const auto& item : *list)
        if (item.is_object())
            rows.emplace_back(item);
    return rows;
}

DeliveryBulkSendApiResult DeliveryBulkSendApiResult::fromHttpBody(const Json& body)
{
    const Json data = body["data"].isObject() ? body["data"] : Json::object();
    DeliveryBulkSendApiResult result;
    result.created = deliveryObjectRows(data, "created");
    result.failed = deliveryObjectRows(data, "failed");
    result.skipped = deliveryObjectRows(data, "skipped");
    return result;
}

std::optional<DeliveryBulkFailedItem> DeliveryBulkFailedItem::tryParse(const Json& raw)
{
    if (!raw.isObject() || raw.size() == 0)
        return std::nullopt;
    DeliveryBulkFailedItem item;
    const Json fields = raw["fields"];
    if (fields.isObject()) {
        std::map<std::string, std::vector<std::string>> byField;
        for (auto it = fields->begin(); it != fields->end(); ++it) {
            if (!it.value().is_array())
                continue;
            auto& messages = byField[it.key()];
            for (const auto& message : it.value())
                messages.push_back(deliveryText(Json(message)));
        }
        if (!byField.empty())
            item.fields = std::move(byField);
    }
    item.error = optionalDeliveryText(raw, "error");
    item.message = optionalDeliveryText(raw, "message").value_or(item.error.value_or(""));
    if (item.message.empty())
        item.message = item.error.value_or("");
    if (raw.contains("details") && !raw["details"].isNull())
        item.details = raw["details"];
    return item;
}

std::string DeliveryBulkFailedItem::effectiveMessage() const
{
    if (!message.empty())
        return message;
    return error.value_or(message);
}

DeliveryBulkFailedItem deliveryBulkFailedItemFromMap(const Json& map)
{
    if (auto item = DeliveryBulkFailedItem::tryParse(map))
        return *item;
    DeliveryBulkFailedItem item;
    item.error = optionalDeliveryText(map, "error");
    item.message = optionalDeliveryText(map, "message").value_or(item.error.value_or(""));
    return item;
}

std::optional<std::string> deliveryBulkFailedUserMessage(const DeliveryBulkFailedItem& item)
{
    UserLines lines;
    std::string primary = trimmedDeliveryText(item.effectiveMessage());
    if (primary == kDeliveryBulkServerFailedMessage)
        primary.clear();
    lines.add(primary);
    if (!item.fields || item.fields->empty()) {
        if (item.details && item.details->isObject()) {
            addDetailLines(lines, *item.details);
            const Json carrier = (*item.details)["carrier"];
            if (carrier.isObject())
                addDetailLines(lines, carrier);
        }
    } else {
        // std::map orders its keys by plain code-unit comparison.
        for (const auto& [field, messages] : *item.fields) {
            std::string joined;
            for (const auto& message : messages) {
                const std::string trimmed = trimmedDeliveryText(message);
                if (trimmed.empty())
                    continue;
                if (!joined.empty())
                    joined += ", ";
                joined += trimmed;
            }
            if (!joined.empty())
                lines.add(field + ": " + joined);
        }
    }
    return lines.joined();
}

}  // namespace selvo
