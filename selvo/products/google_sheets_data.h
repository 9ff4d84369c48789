#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/google_sheets_column.h"

namespace selvo {

// The spreadsheet that receives a product's orders.
struct GoogleSheetsData final {
    static constexpr std::string_view typeName = "GoogleSheetsData";

    bool enabled = true;
    std::optional<std::string> sheetId;
    std::optional<std::string> sheetName;
    std::optional<std::string> spreadsheetId;
    std::optional<std::int64_t> nextRow;
    std::optional<List<GoogleSheetsColumn>> columns;  // stays null when absent

    template <class V>
    static constexpr void fields(V& v)
    {
        v("enabled", &GoogleSheetsData::enabled);
        v("sheetId", &GoogleSheetsData::sheetId);
        v("sheetName", &GoogleSheetsData::sheetName);
        v("spreadsheetId", &GoogleSheetsData::spreadsheetId);
        v("nextRow", &GoogleSheetsData::nextRow);
        v("columns", &GoogleSheetsData::columns);
    }

    [[nodiscard]] static GoogleSheetsData fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const GoogleSheetsData&) const = default;
};

}  // namespace selvo
