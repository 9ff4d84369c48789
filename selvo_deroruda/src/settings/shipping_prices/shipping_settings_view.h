#pragma once

#include "selvo/shipping_prices/shipping_price.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_prices_calls.h"

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

namespace selvo::ui {

class ReraviriStoresBloc;
class ShippingPricesListCubit;

namespace store_settings {
class StoreSettingsWriter;
}

// The store's shipping screen: its shipping prices with the default one when it
// sells in a chosen country, else the legacy shipping methods. Works only while
// the route's store is the current one.
class ShippingSettingsView final : public QWidget {
    Q_OBJECT
public:
    ShippingSettingsView(ReraviriStoresBloc* stores, ShippingPricesCallsRef calls, QString storeId,
                         QWidget* parent = nullptr);
    ~ShippingSettingsView() override;

    [[nodiscard]] ShippingPricesListCubit* cubit() const { return m_cubit; }
    QCoro::Task<> select(ShippingPrice price);

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QWidget* pricesSection(QWidget* parent);
    QWidget* legacySection(QWidget* parent);

    QPointer<ReraviriStoresBloc> m_stores;
    QString m_storeId;
    store_settings::StoreSettingsWriter* m_writer;
    ShippingPricesListCubit* m_cubit;
    QWidget* m_body;
    std::optional<std::string> m_selecting;
};

// Pushes the price editor's route (the price's id, or "new"); returns at once.
void showShippingPriceDialog(QWidget* context, const QString& storeId,
                             const std::optional<ShippingPrice>& shippingPrice = std::nullopt);
// Asks, then deletes the price; a refused delete keeps the dialog open.
void showDeleteShippingPriceDialog(QWidget* context, ShippingPricesCallsRef calls, const ShippingPrice& shippingPrice);

// /stores/<id>/shipping_rates: the loading logo without the route's store, the
// default rates table while it has no selected country, else the settings screen.
QWidget* createShippingRatesRoute(const QString& storeId, ShippingPricesCallsRef calls, QWidget* parent = nullptr);
// /stores/<id>/settings/shipping: the loading logo without the route's store, else the settings screen.
QWidget* createShippingSettingsRoute(const QString& storeId, ShippingPricesCallsRef calls, QWidget* parent = nullptr);

}  // namespace selvo::ui
