#pragma once

// The Maystro bulk send: one batch of the selected orders' default requests (no
// edit, no retry: a dialog serves one send), matched back row by row.

#include "selvo/delivery/maystro/maystro_models.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/bulk_send_core.h"

#include <QCoroTask>

#include <functional>
#include <vector>

class QWidget;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class MaystroBulkSendState final : public BulkSendCore {
    Q_OBJECT
public:
    using TextsSource = std::function<const i18n::Translations&()>;

    // An order carrying a Maystro order id (an empty one included) starts skipped;
    // one whose earlier hand-over has no known outcome starts unknown.
    MaystroBulkSendState(std::vector<Order> orders, Store store, DeliveryCallsRef calls, TextsSource texts = {});

    [[nodiscard]] const MaystroCreateOrderRequest& request(std::size_t index) const { return m_requests.at(index); }
    [[nodiscard]] std::string statusMessage(std::size_t index) const override;
    // "<sent> sent, <failed> failed, <skipped> skipped" (the same words in every language).
    [[nodiscard]] QString summary() const;

protected:
    [[nodiscard]] BulkFieldErrors validateRow(std::size_t) const override { return {}; }
    QCoro::Task<DeliveryBulkSendApiResult> postRows(std::vector<std::size_t> indexes) override;
    QCoro::Task<std::string> sendRow(std::size_t index) override;
    [[nodiscard]] std::optional<std::string> trackingOf(const Json& entry) const override;

private:
    [[nodiscard]] const i18n::Translations& texts() const;

    std::vector<MaystroCreateOrderRequest> m_requests;
    Store m_store;
    TextsSource m_texts;
};

// A modal dialog over the orders' batch; completes when it closes.
QCoro::Task<> showBulkSendToMaystroDialog(QWidget* context, std::vector<Order> orders, Store store,
                                         DeliveryCallsRef calls);

}  // namespace selvo::ui
