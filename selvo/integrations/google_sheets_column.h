#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// One column of the spreadsheet that receives a store's orders.
struct GoogleSheetsColumn final {
    static constexpr std::string_view typeName = "GoogleSheetsColumn";

    std::optional<std::string> field;  // the order field that fills the column
    std::string name;  // the header text
    bool enabled = false;
    Json defaultValue;  // carried unchanged

    template <class V>
    static constexpr void fields(V& v)
    {
        v("field", &GoogleSheetsColumn::field);
        v("name", &GoogleSheetsColumn::name, model::required);
        v("enabled", &GoogleSheetsColumn::enabled, model::required);
        v("defaultValue", &GoogleSheetsColumn::defaultValue);
    }

    [[nodiscard]] static GoogleSheetsColumn fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const GoogleSheetsColumn&) const = default;
    template <class F>
    [[nodiscard]] GoogleSheetsColumn copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

// The 22 columns a spreadsheet gets when none are stored, each enabled: also the
// catalogue the column editors offer from.
[[nodiscard]] const List<GoogleSheetsColumn>& defaultGoogleSheetsColumns();

}  // namespace selvo
