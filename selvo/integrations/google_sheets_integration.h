#pragma once

#include "selvo/core/model/model.h"
#include "selvo/integrations/google_sheets_column.h"

namespace selvo {

// The export of a store's orders to a spreadsheet: the target spreadsheet and sheet,
// the Google grant the server stored (null until an account is linked; masked in the
// text form) and the columns in order (the 22 defaults when none are stored).
struct GoogleSheetsIntegration final {
    static constexpr std::string_view typeName = "GoogleSheetsIntegration";

    std::optional<std::string> id;  // the spreadsheet
    std::optional<std::string> name;  // the sheet (tab) inside it
    bool active = true;
    std::optional<JsonMap> oauth2;
    List<GoogleSheetsColumn> columns = defaultGoogleSheetsColumns();
    JsonMap metadata;

    template <class V>
    static constexpr void fields(V& v)
    {
        v("id", &GoogleSheetsIntegration::id);
        v("name", &GoogleSheetsIntegration::name);
        v("active", &GoogleSheetsIntegration::active);
        v("oauth2", &GoogleSheetsIntegration::oauth2, model::redacted);
        v("columns", &GoogleSheetsIntegration::columns);
        v("metadata", &GoogleSheetsIntegration::metadata);
    }

    [[nodiscard]] static GoogleSheetsIntegration fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const GoogleSheetsIntegration&) const = default;
    template <class F>
    [[nodiscard]] GoogleSheetsIntegration copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }
};

}  // namespace selvo
