#pragma once

// The per-product integration dialogs' pure rules: pixel selections, the
// payment choice list, the spreadsheet columns and the records they save.

#include "selvo/products/google_sheets_data.h"
#include "selvo/products/meta_pixel_data.h"
#include "selvo/products/payment_method_data.h"
#include "selvo/products/tiktok_pixel_data.h"

#include <string>
#include <vector>

namespace selvo {
struct PaymentIntegration;
struct StorePaymentMethodsConfig;
}  // namespace selvo

namespace selvo::ui::product_integrations {

// Meta: checking appends an id not yet there, unchecking drops its first copy.
[[nodiscard]] std::vector<std::string> toggledMetaPixel(std::vector<std::string> ids, const std::string& id, bool checked);
// TikTok: checking always appends, unchecking drops every copy.
[[nodiscard]] std::vector<std::string> toggledTiktokPixel(std::vector<std::string> ids, const std::string& id,
                                                          bool checked);
// The saved `ids`: none when nothing is selected.
[[nodiscard]] std::optional<List<std::string>> savedPixelIds(const std::vector<std::string>& ids);

enum class PaymentOrigin { store, config };
struct PaymentChoice final {
    std::string id;
    std::string name;
    PaymentOrigin origin = PaymentOrigin::store;
    bool operator==(const PaymentChoice&) const = default;
};
// Active store methods, then active platform methods that no active store method covers.
[[nodiscard]] std::vector<PaymentChoice> paymentChoices(const PaymentIntegration* store,
                                                        const StorePaymentMethodsConfig* platform);
// Each id once, at its first place.
[[nodiscard]] std::vector<std::string> orderedIdSet(const List<std::string>& ids);
[[nodiscard]] std::vector<std::string> toggledMethod(std::vector<std::string> ids, const std::string& id, bool checked);
[[nodiscard]] PaymentMethodData paymentRecord(bool enabled, const std::vector<std::string>& ids);

// The default columns whose field no column uses yet, in the default order.
[[nodiscard]] std::vector<GoogleSheetsColumn> addableColumns(const std::vector<GoogleSheetsColumn>& columns);
[[nodiscard]] std::vector<GoogleSheetsColumn> withoutColumn(std::vector<GoogleSheetsColumn> columns,
                                                            const GoogleSheetsColumn& column);
[[nodiscard]] std::vector<GoogleSheetsColumn> withColumnEnabled(std::vector<GoogleSheetsColumn> columns,
                                                                const GoogleSheetsColumn& column, bool enabled);
// The store export's column edits: defaults equal to no column are offered;
// a switch or delete acts on every column equal to the row's.
[[nodiscard]] std::vector<GoogleSheetsColumn> defaultsNotPresent(const std::vector<GoogleSheetsColumn>& columns);
[[nodiscard]] std::vector<GoogleSheetsColumn> withoutEveryColumn(std::vector<GoogleSheetsColumn> columns,
                                                                 const GoogleSheetsColumn& column);
[[nodiscard]] std::vector<GoogleSheetsColumn> withEveryColumnEnabled(std::vector<GoogleSheetsColumn> columns,
                                                                     const GoogleSheetsColumn& column, bool enabled);
[[nodiscard]] bool canSyncSheet(const std::optional<std::string>& spreadsheetId, const std::optional<std::string>& sheetName,
                                const std::vector<GoogleSheetsColumn>& columns);
// The record a Save gives: the opened record's sheetId and nextRow stay while
// the file and tab are the ones it was opened on.
[[nodiscard]] GoogleSheetsData sheetRecord(const GoogleSheetsData& opened, bool enabled,
                                           const std::optional<std::string>& spreadsheetId,
                                           const std::optional<std::string>& sheetName,
                                           const std::vector<GoogleSheetsColumn>& columns);
// The header sync's column objects: field, name, enabled and, when present, defaultValue.
[[nodiscard]] std::vector<Json> syncColumnsJson(const std::vector<GoogleSheetsColumn>& columns);

}  // namespace selvo::ui::product_integrations
