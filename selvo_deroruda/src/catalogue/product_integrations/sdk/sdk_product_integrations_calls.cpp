// The product integration panels' requests through the SDK: the one place of
// the folder that reaches the SDK root.
#include "selvo_deroruda/src/catalogue/product_integrations/product_integrations_calls.h"

#include "selvo/actions/actions.h"
#include "selvo/config/config_repository.h"
#include "selvo/selvo.h"

namespace selvo::ui {

ProductIntegrationsCallsRef sdkProductIntegrationsCalls()
{
    auto calls = std::make_shared<ProductIntegrationsCalls>();
    calls->listSheetFiles = [](QString storeId) {
        return sv.actions.fetchGoogleSheetsFilesByStoreId(std::move(storeId));
    };
    calls->listSheetTabs = [](QString storeId, QString spreadsheetId) {
        return sv.actions.fetchGoogleSheetsTabsByFileId(std::move(storeId), std::move(spreadsheetId));
    };
    calls->syncHeaders = [](std::vector<Json> columns, QString spreadsheetId, QString sheetName, QString storeId) {
        return sv.actions.syncHeaders(std::move(columns), std::move(spreadsheetId), std::move(sheetName),
                                      std::move(storeId));
    };
    calls->cachedConfig = [] { return sv.configs.cached(); };
    return calls;
}

}  // namespace selvo::ui
