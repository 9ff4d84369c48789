#pragma once

#include "selvo/delivery/parcel_create.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"

#include <functional>
#include <memory>

namespace selvo {
struct EcotrackOrderCreateRequest;
}

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

using EcotrackOrderStatus = BulkRowStatus;
using EcotrackBulkOrderState = BulkSendRow;

// The Ecotrack bulk send of a selection: the parcels of the rows, Ecotrack's
// local checks and its service calls over the shared bulk core.
class EcotrackBulkSendState final : public BulkSendCore {
    Q_OBJECT
public:
    // The texts of the open dialog's language, read at each use.
    using TextsSource = std::function<const i18n::Translations&()>;

    // Builds each order's parcel in turn. An order already sent starts skipped;
    // one whose earlier hand-over has no known outcome starts unknown.
    static QCoro::Task<std::unique_ptr<EcotrackBulkSendState>> create(std::vector<Order> orders, Store store,
                                                                      std::string userId, DeliveryCallsRef calls,
                                                                      TextsSource texts = {});

    [[nodiscard]] const ParcelCreate& parcelRequest(std::size_t index) const { return m_parcels.at(index); }
    [[nodiscard]] const Store& store() const { return m_store; }
    [[nodiscard]] const std::string& userId() const { return m_userId; }
    // Replaces a pending or failed row's parcel and makes the row pending again.
    void updateOrderRequest(std::size_t index, ParcelCreate parcel);

    // The Ecotrack request of a parcel (the store's trimmed name as shop name).
    [[nodiscard]] EcotrackOrderCreateRequest requestOf(const ParcelCreate& parcel) const;
    [[nodiscard]] std::string statusMessage(std::size_t index) const override;

protected:
    [[nodiscard]] BulkFieldErrors validateRow(std::size_t index) const override;
    QCoro::Task<DeliveryBulkSendApiResult> postRows(std::vector<std::size_t> indexes) override;
    QCoro::Task<std::string> sendRow(std::size_t index) override;

private:
    EcotrackBulkSendState(std::vector<BulkSendRow> rows, std::vector<ParcelCreate> parcels, Store store,
                          std::string userId, DeliveryCallsRef calls, TextsSource texts);
    [[nodiscard]] const i18n::Translations& texts() const;
    [[nodiscard]] EcotrackOrderCreateRequest taggedRequest(std::size_t index) const;

    std::vector<ParcelCreate> m_parcels;
    Store m_store;
    std::string m_userId;
    TextsSource m_texts;
};

// Ecotrack's checks of one request, in order: key -> its one message.
[[nodiscard]] BulkFieldErrors validateEcotrackRequest(const EcotrackOrderCreateRequest& request, const i18n::Translations& texts);

}  // namespace selvo::ui
