#pragma once

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"
#include "selvo_deroruda/src/kit/widgets/form_submit.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace selvo::ui {

class BusyButton;
class RatesEditor;
class ReraviriStoresBloc;

namespace store_settings {
class StoreSettingsWriter;
}

// The store's default rates per wilaya (/stores/<id>/shipping_rates without a
// selected country): edited, filled, exported and imported here, saved as the
// store's defaultShippingRates one second after Save. Rates stored meanwhile
// by another screen (a courier's copy) reach the fields the user left alone.
class StoreShippingRatesView final : public QWidget {
    Q_OBJECT
public:
    StoreShippingRatesView(ReraviriStoresBloc* stores, Store store, QWidget* parent = nullptr);

    QCoro::Task<> save();
    // Every field back to the store as the holder has it now.
    void reset();
    [[nodiscard]] FutureStatus status() const { return m_status; }
    [[nodiscard]] RatesEditor* editor() const { return m_editor; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void takeStoredRates();

    store_settings::StoreSettingsWriter* m_writer;
    QPointer<ReraviriStoresBloc> m_stores;
    Store m_store;
    RateTexts m_loaded;  // the texts of the rates the fields were last given
    RatesEditor* m_editor;
    QLabel* m_title;
    QPushButton* m_reset;
    BusyButton* m_save;
    FutureStatus m_status = FutureStatus::initial;
    ChangeFollow m_changes;
};

// The loading logo until the route's store is the current one, then the view.
QWidget* createStoreShippingRatesPage(const QString& storeId, QWidget* parent = nullptr);

}  // namespace selvo::ui
