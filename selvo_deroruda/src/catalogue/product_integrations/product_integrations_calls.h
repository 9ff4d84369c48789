#pragma once

// The server requests of the per-product integration panels and the
// spreadsheet file and tab selector, handed in by their opener (the product
// tools the application installs, the integrations hub's spreadsheet page);
// `sdkProductIntegrationsCalls` sends them through the SDK.

#include "selvo/actions/action_results.h"
#include "selvo/config/app_config.h"
#include "selvo/core/json.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace selvo::ui {

// Each request returns its task; the function object is not needed once it
// has returned.
struct ProductIntegrationsCalls final {
    // The spreadsheet files of the store's linked account, as sent.
    std::function<QCoro::Task<std::vector<Json>>(QString storeId)> listSheetFiles;
    std::function<QCoro::Task<std::vector<SheetTab>>(QString storeId, QString spreadsheetId)> listSheetTabs;
    // Writes the column headers into the sheet.
    std::function<QCoro::Task<Json>(std::vector<Json> columns, QString spreadsheetId, QString sheetName, QString storeId)>
        syncHeaders;
    // The remote configuration as last loaded (the platform's payment methods); none before.
    std::function<std::shared_ptr<const AppConfig>()> cachedConfig;
};

using ProductIntegrationsCallsRef = std::shared_ptr<const ProductIntegrationsCalls>;

[[nodiscard]] ProductIntegrationsCallsRef sdkProductIntegrationsCalls();

}  // namespace selvo::ui
