#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_bulk_send_state.h"

#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/handover_guard.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_parcel_builder.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include <QElapsedTimer>
#include <QString>

namespace selvo::ui {

namespace {

qsizetype ecotrackLength(const std::string& text) { return QString::fromStdString(text).size(); }

}  // namespace

BulkFieldErrors validateEcotrackRequest(const EcotrackOrderCreateRequest& r, const i18n::Translations& texts)
{
    const auto& c = texts.ordersView().dialogs().ecotrack().checks();
    BulkFieldErrors errors;
    auto fail = [&](const char* key, const QString& message) {
        errors.emplace_back(key, std::vector<std::string>{message.toStdString()});
    };
    if (r.nomClient.empty())
        fail("nom_client", c.customerNameRequired());
    else if (ecotrackLength(r.nomClient) > 100)
        fail("nom_client", c.customerNameTooLong());
    if (r.telephone.empty())
        fail("telephone", c.phoneRequired());
    else if (ecotrackLength(r.telephone) > 20)
        fail("telephone", c.phoneTooLong());
    if (r.telephone2 && ecotrackLength(*r.telephone2) > 20)
        fail("telephone_2", c.secondPhoneTooLong());
    if (r.adresse.empty())
        fail("adresse", c.addressRequired());
    else if (ecotrackLength(r.adresse) > 200)
        fail("adresse", c.addressTooLong());
    if (r.commune.empty())
        fail("commune", c.communeRequired());
    else if (ecotrackLength(r.commune) > 100)
        fail("commune", c.communeTooLong());
    if (r.codeWilaya < 1 || r.codeWilaya > 58)
        fail("code_wilaya", c.wilayaRequired());
    if (r.montant < 0)
        fail("montant", c.amountNotNegative());
    if (r.remarque && ecotrackLength(*r.remarque) > 500)
        fail("remarque", c.noteTooLong());
    if (ecotrackLength(r.produit) > 500)
        fail("produit", c.productTooLong());
    if (ecotrackLength(r.boutique) > 100)
        fail("boutique", c.storeTooLong());
    if (r.type < 0 || r.type > 10)
        fail("type", c.invalidType());
    return errors;
}

EcotrackBulkSendState::EcotrackBulkSendState(std::vector<BulkSendRow> rows, std::vector<ParcelCreate> parcels,
                                             Store store, std::string userId, DeliveryCallsRef calls,
                                             TextsSource texts)
    : BulkSendCore(QStringLiteral("EcotrackBulkSend"), std::move(rows), std::move(calls)),
      m_parcels(std::move(parcels)),
      m_store(std::move(store)),
      m_userId(std::move(userId)),
      m_texts(std::move(texts))
{
}

const i18n::Translations& EcotrackBulkSendState::texts() const
{
    return m_texts ? m_texts() : storesTexts(nullptr);
}

std::string EcotrackBulkSendState::statusMessage(std::size_t index) const
{
    const BulkSendRow& row = m_rows.at(index);
    const auto& e = texts().ordersView().dialogs().ecotrack();
    const auto& sent = texts().app().orders().dialogs().ecotrack();
    BulkStatusTexts t{.pending = e.pendingLabel(), .validating = e.validating(), .sending = e.sending2(),
                      .sent = e.sentSuccessfully(), .failed = e.failedLabel(), .skipped = e.skippedAlreadySent(),
                      .outcomeUnknown = sent.outcomeUnknown()};
    t.sentWithTracking = [&e](const QString& tracking) { return e.sentSuccessfullyTracking(tracking); };
    t.createdNotRecorded = [&sent](const QString& tracking) { return sent.createdNotRecorded(tracking); };
    return bulkStatusLine(row, t, texts());
}

QCoro::Task<std::unique_ptr<EcotrackBulkSendState>> EcotrackBulkSendState::create(std::vector<Order> orders,
                                                                                 Store store, std::string userId,
                                                                                 DeliveryCallsRef calls, TextsSource texts)
{
    const auto textsNow = [&texts]() -> const i18n::Translations& { return texts ? texts() : storesTexts(nullptr); };
    std::vector<BulkSendRow> rows;
    std::vector<ParcelCreate> parcels;
    rows.reserve(orders.size());
    parcels.reserve(orders.size());
    CommuneLabelCache communes;
    QElapsedTimer sinceYield;
    sinceYield.start();
    for (auto& order : orders) {
        // Parcels of known communes build without waiting: every few milliseconds
        // one event-loop turn, so the dialog keeps painting its progress.
        if (sinceYield.elapsed() >= 8) {
            co_await yieldToEventLoop();
            sinceYield.restart();
        }
        parcels.push_back(co_await buildDefaultParcelCreateRequest(order, store, calls, &communes));
        BulkSendRow row{.order = std::move(order)};
        std::optional<std::string> tracking;
        try {
            tracking = ecotrackTrackingId(row.order);
        } catch (const std::exception&) {
            row.markFailed(textsNow().ordersView().dialogs().ecotrack().deliveryDataUnreadable().toStdString());
        }
        if (tracking && !tracking->empty()) {
            row.status = BulkRowStatus::skipped;
            row.errorMessage =
                textsNow().ordersView().dialogs().ecotrack().alreadySentTracking(QString::fromStdString(*tracking)).toStdString();
            row.trackingCode = tracking;
        } else if (handoverOutcomeOpen(row.order.id)) {
            // An earlier hand-over ended without a known outcome.
            row.status = BulkRowStatus::unknown;
        }
        rows.push_back(std::move(row));
    }
    std::unique_ptr<EcotrackBulkSendState> state(
        new EcotrackBulkSendState(std::move(rows), std::move(parcels), std::move(store), std::move(userId), std::move(calls),
                                  std::move(texts)));
    state->log(QStringLiteral("Initialized with %1 orders").arg(state->size()));
    co_return state;
}

EcotrackOrderCreateRequest EcotrackBulkSendState::requestOf(const ParcelCreate& parcel) const
{
    return ecotrackOrderFromParcelCreateRequest(parcel, QString::fromStdString(m_store.name).trimmed().toStdString());
}

EcotrackOrderCreateRequest EcotrackBulkSendState::taggedRequest(std::size_t index) const
{
    const ParcelCreate& parcel = m_parcels.at(index);
    return requestOf(parcel.copyWith(ecotrackTaggedNote(parcel.note, m_userId)));
}

void EcotrackBulkSendState::updateOrderRequest(std::size_t index, ParcelCreate parcel)
{
    if (!canEdit(index))
        return;
    log(QStringLiteral("Updating parcel for order %1").arg(QString::fromStdString(m_rows[index].order.id)));
    m_parcels[index] = std::move(parcel);
    m_rows[index].reset();
    notifyRow(index);
}

BulkFieldErrors EcotrackBulkSendState::validateRow(std::size_t index) const
{
    return logValidation(index, validateEcotrackRequest(requestOf(m_parcels.at(index)), texts()));
}

QCoro::Task<DeliveryBulkSendApiResult> EcotrackBulkSendState::postRows(std::vector<std::size_t> indexes)
{
    std::vector<Order> orders;
    std::vector<EcotrackOrderCreateRequest> requests;
    for (const auto i : indexes) {
        orders.push_back(m_rows[i].order);
        requests.push_back(taggedRequest(i));
    }
    EcotrackDeliveryService service(*m_store.integrations.ecotrack, calls().client, m_store.id);
    co_return co_await service.sendMany(std::move(orders), std::move(requests));
}

QCoro::Task<std::string> EcotrackBulkSendState::sendRow(std::size_t index)
{
    const Order order = m_rows[index].order;
    EcotrackOrderCreateRequest request = taggedRequest(index);
    EcotrackDeliveryService service(*m_store.integrations.ecotrack, calls().client, m_store.id);
    const EcotrackSendResult result = co_await service.send(order, std::move(request));
    co_return result.tracking;
}

}  // namespace selvo::ui
