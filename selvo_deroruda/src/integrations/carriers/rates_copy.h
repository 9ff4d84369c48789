#pragma once

// "Copy Rates" of the delivery companies: read a company's fees per wilaya as
// the legacy rates table and make them the store's rates: a new published
// shipping price that becomes the default when the store has a selected
// country, else its default rates table; then open the screen that shows them.

#include "selvo/shipping_prices/shipping_state_rates.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_calls.h"

#include <QCoroTask>
#include <QDate>
#include <QString>

#include <functional>

class QWidget;

namespace selvo::ui::integrations {

enum class CopyCarrier { noest, procolis, yalidine, zimou, ecotrack, maystroDelivery, mdmExpress, zrexpress };

// The rates table as the country rates map: rows matched by position to the
// country's states (the 58 wilayas for DZ, else GET /states?countryCode=);
// pickup stays null. A failed state list is logged and fails the conversion.
QCoro::Task<ShippingPriceTable> convertLegacyFeesToNewFormat(ShippingRatesTable rows, QString countryCode,
                                                             CarrierCallsRef calls);

// "<prefix><yyyy-MM-dd>".
[[nodiscard]] QString shippingPriceName(const QString& prefix, const QDate& date);

// Today's date for the shipping price names; tests replace it.
std::function<QDate()>& ratesCopyToday();
// The Noest public API address of the copy; empty: the build setting (tests).
QString& ratesCopyNoestBaseUrl();

// The company's fees of the store's member (not Maystro Delivery, whose copy
// the server applies).
QCoro::Task<ShippingRatesTable> readCarrierRates(CopyCarrier carrier, Store store, CarrierCallsRef calls);

// Writes the table (shipping price + default, or default rates table) and,
// while `context` lives, opens the screen when `navigate`.
QCoro::Task<> applyRatesTable(QWidget* context, Store store, ShippingRatesTable table, QString namePrefix,
                              bool navigate, CarrierCallsRef calls);

// The confirmation dialog whose Save runs the copy.
void showCopyRatesDialog(QWidget* context, const Store& store, CopyCarrier carrier, CarrierCallsRef calls);

// The whole copy without the dialog (fetch, apply, navigate, report).
QCoro::Task<> copyMdmExpressRates(QWidget* context, Store store, CarrierCallsRef calls);
QCoro::Task<> copyZrexpressRates(QWidget* context, Store store, bool navigateAfterCopy, CarrierCallsRef calls);

}  // namespace selvo::ui::integrations
