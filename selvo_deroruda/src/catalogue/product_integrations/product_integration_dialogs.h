#pragma once

// The per-product integration panels the product editor opens. Each opens a
// side panel (a bottom sheet below 500 px, closable by a tap outside) and
// completes with the record `onSave` took, or none when the panel was closed
// otherwise; `onSave` is not called then. While `onSave` runs, Save is ignored;
// when it fails, the panel stays open with its 422 messages (or the generic text).

#include "selvo/products/google_sheets_data.h"
#include "selvo/products/meta_pixel_data.h"
#include "selvo/products/payment_method_data.h"
#include "selvo/products/tiktok_pixel_data.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integrations_calls.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QObject;
class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

// Meta and TikTok: the store's pixels used for this product (none checked: the
// store's own) and the events sent for orders and drafts ("Store default": none).
// Both read the current store of the stores holder above `context`.
QCoro::Task<std::optional<MetaPixelData>> showMetaPixelIntegrationDataEditDialog(
    QWidget* context, MetaPixelData data, std::function<QCoro::Task<>(MetaPixelData)> onSave);
QCoro::Task<std::optional<TiktokPixelData>> showTiktokPixelIntegrationDataEditDialog(
    QWidget* context, TiktokPixelData data, std::function<QCoro::Task<>(TiktokPixelData)> onSave);

// The payment step after an order and its methods (active store methods, then
// the platform's own, from the configuration `calls` gives); an empty choice
// means all active store methods.
QCoro::Task<std::optional<PaymentMethodData>> showPaymentMethodIntegrationDataEditDialog(
    QWidget* context, PaymentMethodData data, std::function<QCoro::Task<>(PaymentMethodData)> onSave,
    ProductIntegrationsCallsRef calls);

// The spreadsheet this product's orders go to and its columns; `data` none
// starts enabled on the default columns. `storeId` lists the files and tabs and
// receives the header sync, both sent through `calls`.
QCoro::Task<std::optional<GoogleSheetsData>> showGoogleSheetsIntegrationDataEditDialog(
    QWidget* context, std::optional<GoogleSheetsData> data, std::function<QCoro::Task<>(GoogleSheetsData)> onSave,
    QString storeId, ProductIntegrationsCallsRef calls);

// Writes the column headers into the sheet (every column, in order, switched
// off ones too) and tells the merchant in snack bars; never fails itself.
QCoro::Task<> syncGoogleSheetsHeaders(QWidget* context, std::vector<GoogleSheetsColumn> columns, QString spreadsheetId,
                                      QString sheetName, QString storeId, ProductIntegrationsCallsRef calls);

[[nodiscard]] QString localizedMetaPixelEventTitle(const QObject* view, MetaPixelEvent event);
[[nodiscard]] QString localizedTiktokPixelEventTitle(const QObject* view, TiktokPixelEvent event);
[[nodiscard]] QString localizedMetaPixelEventTitle(const i18n::Translations& t, MetaPixelEvent event);
[[nodiscard]] QString localizedTiktokPixelEventTitle(const i18n::Translations& t, TiktokPixelEvent event);

}  // namespace selvo::ui
