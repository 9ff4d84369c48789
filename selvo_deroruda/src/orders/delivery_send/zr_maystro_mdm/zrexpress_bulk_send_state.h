#pragma once

// The ZR Express bulk send of a selection over the shared bulk core: one
// request per order (built without a network call), ZR's local checks, its
// service calls and its texts in the interface language.

#include "selvo/delivery/parcel_send_request.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"

#include <functional>
#include <vector>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class ZrexpressBulkSendState final : public BulkSendCore {
    Q_OBJECT
public:
    using TextsSource = std::function<const i18n::Translations&()>;

    // An order holding a ZR Express parcel id starts skipped ("already_sent - <id>");
    // one whose earlier hand-over has no known outcome starts unknown.
    ZrexpressBulkSendState(std::vector<Order> orders, Store store, DeliveryCallsRef calls, TextsSource texts = {});

    [[nodiscard]] const ParcelSendRequest& request(std::size_t index) const { return m_requests.at(index); }
    [[nodiscard]] const Store& store() const { return m_store; }
    // Replaces a pending or failed row's request and makes the row pending again.
    void updateOrderRequest(std::size_t index, ParcelSendRequest request);

    [[nodiscard]] std::string statusMessage(std::size_t index) const override;
    [[nodiscard]] std::string fieldErrorLine(const std::string& key, const std::string& message) const override;
    [[nodiscard]] std::size_t fieldErrorLineLimit() const override { return 2; }

protected:
    [[nodiscard]] BulkFieldErrors validateRow(std::size_t index) const override;
    QCoro::Task<DeliveryBulkSendApiResult> postRows(std::vector<std::size_t> indexes) override;
    QCoro::Task<std::string> sendRow(std::size_t index) override;
    [[nodiscard]] std::optional<std::string> trackingOf(const Json& entry) const override;
    [[nodiscard]] BulkFailedEntry readFailed(const Json& entry) const override;
    [[nodiscard]] std::string skippedReason(const Json& entry) const override;
    [[nodiscard]] BulkError httpError(const std::exception_ptr& error) const override;

private:
    [[nodiscard]] const i18n::Translations& texts() const;

    std::vector<ParcelSendRequest> m_requests;
    Store m_store;
    TextsSource m_texts;
};

}  // namespace selvo::ui
