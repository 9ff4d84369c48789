#include "selvo_deroruda/src/catalogue/product_integrations/integration_rules.h"

#include "selvo/config/payment_config.h"
#include "selvo/integrations/payment_integration.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace selvo::ui::product_integrations {

std::vector<std::string> toggledMetaPixel(std::vector<std::string> ids, const std::string& id, bool checked)
{
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (checked && found == ids.end())
        ids.push_back(id);
    else if (!checked && found != ids.end())
        ids.erase(found);
    return ids;
}

std::vector<std::string> toggledTiktokPixel(std::vector<std::string> ids, const std::string& id, bool checked)
{
    if (checked)
        ids.push_back(id);
    else
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    return ids;
}

std::optional<List<std::string>> savedPixelIds(const std::vector<std::string>& ids)
{
    if (ids.empty())
        return std::nullopt;
    return List<std::string>(ids);
}

std::vector<PaymentChoice> paymentChoices(const PaymentIntegration* store, const StorePaymentMethodsConfig* platform)
{
    std::vector<PaymentChoice> choices;
    if (store)
        for (const auto& method : store->methods)
            if (method.active)
                choices.push_back({method.id, method.name, PaymentOrigin::store});
    const auto storeCount = static_cast<std::ptrdiff_t>(choices.size());
    if (platform)
        for (const auto& method : platform->methods) {
            if (!method.active)
                continue;
            const auto end = choices.begin() + storeCount;
            if (std::none_of(choices.begin(), end, [&](const PaymentChoice& c) { return c.id == method.id; }))
                choices.push_back({method.id, method.name, PaymentOrigin::config});
        }
    return choices;
}

std::vector<std::string> orderedIdSet(const List<std::string>& ids)
{
    std::vector<std::string> set;
    for (const auto& id : ids)
        if (std::find(set.begin(), set.end(), id) == set.end())
            set.push_back(id);
    return set;
}

std::vector<std::string> toggledMethod(std::vector<std::string> ids, const std::string& id, bool checked)
{
    const bool present = std::find(ids.begin(), ids.end(), id) != ids.end();
    if (checked && !present)
        ids.push_back(id);
    else if (!checked)
        ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
    return ids;
}

PaymentMethodData paymentRecord(bool enabled, const std::vector<std::string>& ids)
{
    PaymentMethodData record;
    record.enabled = enabled;
    record.methodIds = enabled ? List<std::string>(ids) : List<std::string>();
    return record;
}

std::vector<GoogleSheetsColumn> addableColumns(const std::vector<GoogleSheetsColumn>& columns)
{
    std::vector<GoogleSheetsColumn> addable;
    for (const auto& column : defaultGoogleSheetsColumns())
        if (std::none_of(columns.begin(), columns.end(), [&](const GoogleSheetsColumn& c) { return c.field == column.field; }))
            addable.push_back(column);
    return addable;
}

std::vector<GoogleSheetsColumn> withoutColumn(std::vector<GoogleSheetsColumn> columns, const GoogleSheetsColumn& column)
{
    const auto found = std::find(columns.begin(), columns.end(), column);
    if (found != columns.end())
        columns.erase(found);
    return columns;
}

std::vector<GoogleSheetsColumn> withColumnEnabled(std::vector<GoogleSheetsColumn> columns, const GoogleSheetsColumn& column,
                                                  bool enabled)
{
    const auto found = std::find(columns.begin(), columns.end(), column);
    if (found != columns.end())
        found->enabled = enabled;
    return columns;
}

std::vector<GoogleSheetsColumn> defaultsNotPresent(const std::vector<GoogleSheetsColumn>& columns)
{
    std::vector<GoogleSheetsColumn> addable;
    for (const auto& column : defaultGoogleSheetsColumns())
        if (std::find(columns.begin(), columns.end(), column) == columns.end())
            addable.push_back(column);
    return addable;
}

std::vector<GoogleSheetsColumn> withoutEveryColumn(std::vector<GoogleSheetsColumn> columns, const GoogleSheetsColumn& column)
{
    columns.erase(std::remove(columns.begin(), columns.end(), column), columns.end());
    return columns;
}

std::vector<GoogleSheetsColumn> withEveryColumnEnabled(std::vector<GoogleSheetsColumn> columns,
                                                       const GoogleSheetsColumn& column, bool enabled)
{
    for (GoogleSheetsColumn& c : columns)
        if (c == column)
            c.enabled = enabled;
    return columns;
}

bool canSyncSheet(const std::optional<std::string>& spreadsheetId, const std::optional<std::string>& sheetName,
                  const std::vector<GoogleSheetsColumn>& columns)
{
    return spreadsheetId && sheetName && !columns.empty();
}

GoogleSheetsData sheetRecord(const GoogleSheetsData& opened, bool enabled, const std::optional<std::string>& spreadsheetId,
                             const std::optional<std::string>& sheetName, const std::vector<GoogleSheetsColumn>& columns)
{
    GoogleSheetsData record;
    record.enabled = enabled;
    record.spreadsheetId = spreadsheetId;
    record.sheetName = sheetName;
    record.columns = List<GoogleSheetsColumn>(columns);
    // The row counter and tab id belong to that file and tab: a new choice drops them.
    if (spreadsheetId == opened.spreadsheetId && sheetName == opened.sheetName) {
        record.sheetId = opened.sheetId;
        record.nextRow = opened.nextRow;
    }
    return record;
}

std::vector<Json> syncColumnsJson(const std::vector<GoogleSheetsColumn>& columns)
{
    std::vector<Json> list;
    for (const auto& column : columns) {
        nlohmann::ordered_json item = nlohmann::ordered_json::object();
        item["field"] = column.field ? nlohmann::ordered_json(*column.field) : nlohmann::ordered_json(nullptr);
        item["name"] = column.name;
        item["enabled"] = column.enabled;
        if (!column.defaultValue.isNull())
            item["defaultValue"] = column.defaultValue.value();
        list.emplace_back(std::move(item));
    }
    return list;
}

}  // namespace selvo::ui::product_integrations
