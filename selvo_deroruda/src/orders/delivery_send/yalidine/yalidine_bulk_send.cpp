#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_send.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_bulk_result.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/order_delivery.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_errors.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <algorithm>
#include <map>
#include <set>

namespace selvo::ui {

namespace {

QString bulkJsonText(const Json& value, const char* key)
{
    const Json member = value[key];
    return member.isString() ? QString::fromStdString(member->get<std::string>()) : QString();
}

QCoro::Task<> prepareYalidineRows(std::shared_ptr<std::vector<YalidineBulkRow>> rows,
                                  std::shared_ptr<std::size_t> next, Store store, YalidineBulkTexts texts,
                                  DeliveryCallsRef calls, std::optional<CancelToken> token)
{
    while (*next < rows->size()) {
        const std::size_t i = (*next)++;
        YalidineBulkRow& row = (*rows)[i];
        if (row.status != YalidineRowStatus::waiting)
            continue;
        YalidineRequestOptions options;
        options.silent = true;
        options.noCentersMessage = texts.noCentersMessage;
        options.token = token;
        std::exception_ptr failure;
        bool noCenters = false;
        try {
            YalidineOrderCreateRequest built = co_await buildDefaultYalidineRequest(row.order, store, calls, options);
            (*rows)[i].request = std::move(built);
        } catch (const RequestCancelled&) {
            throw;
        } catch (const YalidineRequestError& error) {
            failure = std::current_exception();
            noCenters = error.kind() == YalidineRequestError::Kind::noCenters;
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            YalidineBulkRow& failedRow = (*rows)[i];
            failedRow.status = YalidineRowStatus::unprepared;
            failedRow.message = noCenters ? yalidineBulkWording([](const YalidineBulkTexts& t) { return t.noCentersMessage; })
                                          : yalidineRequestWording(failure);
            failedRow.error =
                LaravelValidationError((noCenters ? texts.noCentersMessage : texts.sendFailed).toStdString(), {});
        }
    }
}

// The pending orders with no wilaya and those with no commune, by id.
struct MissingDestinations final {
    QStringList noState;
    QStringList noCity;
};

MissingDestinations missingDestinations(const std::vector<YalidineBulkRow>& rows)
{
    MissingDestinations missing;
    for (const YalidineBulkRow& row : rows) {
        if (!row.isPending())
            continue;
        if (!row.hasState())
            missing.noState << QString::fromStdString(row.order.id);
        if (!row.hasCommune())
            missing.noCity << QString::fromStdString(row.order.id);
    }
    return missing;
}

std::optional<QString> destinationProblem(const MissingDestinations& missing, const YalidineBulkTexts& texts)
{
    QStringList lines;
    if (!missing.noState.isEmpty())
        lines << texts.missingState(missing.noState.join(QStringLiteral(", ")));
    if (!missing.noCity.isEmpty())
        lines << texts.missingCity(missing.noCity.join(QStringLiteral(", ")));
    if (lines.isEmpty())
        return std::nullopt;
    return lines.join(QLatin1Char('\n'));
}

}  // namespace

Wording yalidineBulkWording(std::function<QString(const YalidineBulkTexts&)> pick)
{
    return [pick = std::move(pick)](const i18n::Translations& t) { return pick(yalidineBulkTexts(t)); };
}

YalidineBulkTexts yalidineBulkTexts(const i18n::Translations& tr)
{
    const auto& d = tr.ordersView().dialogs();
    const auto& e = tr.ordersView().dialogs().ecotrack();
    const auto& y = tr.yalidine();
    YalidineBulkTexts t;
    t.missingState = [&d](const QString& ids) { return d.followingOrdersAreMissingState(ids); };
    t.missingCity = [&d](const QString& ids) { return d.followingOrdersAreMissingCity(ids); };
    t.sent = [&y](const QString& tracking) { return y.status().sent(tracking); };
    t.sentNotRecorded = [&y](const QString& tracking) { return y.handover().sentNotRecorded(tracking); };
    t.alreadySent = [&y](const QString& tracking) { return y.handover().alreadySent(tracking); };
    t.resentTracking = [&e](const QString& tracking) { return e.sentSuccessfullyTracking(tracking); };
    t.unavailable = y.bulkSend().unavailable();
    t.notFound = y.bulkSend().orderNotFoundInResponse();
    t.networkError = e.networkError();
    t.dataUpdated = e.dataUpdatedButNotYetSent();
    t.outcomeUnknown = y.handover().outcomeUnknown();
    t.inProgress = y.handover().inProgress();
    t.changedMeanwhile = [&tr](const QString& id) { return tr.ordersView().deliveryServices().orderChangedMeanwhile(id); };
    t.otherStore = y.handover().otherStore();
    t.noOrdersToSend = y.handover().noOrdersToSend();
    t.sentSomeFailed = [&y](int sent, int failed) { return y.results().sentOrdersOrdersFailed(sent, failed); };
    t.sentAll = [&y](int count) { return y.results().successfullySentOrders(count); };
    t.changesSaved = [&e](const QString& id) { return e.changesSavedForOrder(id); };
    t.resentOk = [&e](const QString& id) { return e.orderResentSuccessfully(id); };
    t.resendFailed = [&e](const QString& message) { return e.resendFailed(message); };
    t.noCentersMessage = y.dialog().noCentersAvailableForThisCity();
    t.sendFailed = tr.ordersView().dialogs().bulk().sendFailed();
    return t;
}

QCoro::Task<std::vector<YalidineBulkRow>> initializeOrderStatesWithCityMatching(std::vector<Order> orders, Store store,
                                                                               YalidineBulkTexts texts,
                                                                               DeliveryCallsRef calls,
                                                                               std::optional<CancelToken> token,
                                                                               int inFlight)
{
    auto rows = std::make_shared<std::vector<YalidineBulkRow>>();
    rows->reserve(orders.size());
    for (Order& order : orders) {
        YalidineBulkRow row;
        row.request.orderId = order.id;
        if (order.storeId != store.id) {
            row.status = YalidineRowStatus::unprepared;
            row.message = yalidineBulkWording([](const YalidineBulkTexts& t) { return t.otherStore; });
            row.error = LaravelValidationError(texts.otherStore.toStdString(), {});
        } else if (const auto tracking = yalidineTrackingId(order); tracking && !tracking->empty()) {
            row.status = YalidineRowStatus::sent;
            row.message = yalidineBulkWording(
                [tracking = QString::fromStdString(*tracking)](const YalidineBulkTexts& t) { return t.alreadySent(tracking); });
        }
        row.order = std::move(order);
        rows->push_back(std::move(row));
    }
    auto next = std::make_shared<std::size_t>(0);
    std::vector<QCoro::Task<>> workers;
    const int count = std::max(1, inFlight);
    for (int w = 0; w < count; ++w)
        workers.push_back(prepareYalidineRows(rows, next, store, texts, calls, token));
    std::exception_ptr failure;
    for (auto& worker : workers) {
        try {
            co_await std::move(worker);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    std::vector<YalidineBulkRow> result = *rows;
    co_return result;
}

YalidineBulkSend::YalidineBulkSend(Store store, std::vector<YalidineBulkRow> rows, YalidineBulkTexts texts,
                                   std::shared_ptr<YalidineDeliveryService> service, QObject* parent)
    : QObject(parent),
      m_store(std::move(store)),
      m_rows(std::move(rows)),
      m_texts(std::move(texts)),
      m_service(std::move(service))
{
    recount();
    for (const YalidineBulkRow& row : m_rows)
        if (row.error)
            m_errorLines.set(row.order.id, row.message.value_or(Wording()));
}

QStringList YalidineBulkSend::errorLines(const i18n::Translations& texts) const
{
    return m_errorLines.in(texts);
}

YalidineBulkSend::~YalidineBulkSend() = default;

bool YalidineBulkSend::forceFree() const
{
    return m_store.integrations.yalidine && m_store.integrations.yalidine->forceFreeShipping;
}

std::optional<QString> YalidineBulkSend::validateAllOrders() const
{
    return destinationProblem(missingDestinations(m_rows), m_texts);
}

void YalidineBulkSend::notify(Notice notice, const Wording& text) const
{
    if (m_notice)
        m_notice(notice, text);
}

void YalidineBulkSend::recount()
{
    m_successCount = 0;
    m_failedCount = 0;
    for (const YalidineBulkRow& row : m_rows) {
        if (row.isSent())
            ++m_successCount;
        else if (row.error)
            ++m_failedCount;
    }
}

void YalidineBulkSend::failRow(YalidineBulkRow& row, LaravelValidationError error, std::optional<Wording> message)
{
    if (!message)
        message = error.message().empty() ? yalidineBulkWording([](const YalidineBulkTexts& t) { return t.networkError; })
                                          : Wording(QString::fromStdString(error.message()));
    row.status = row.status == YalidineRowStatus::unknown ? YalidineRowStatus::unknown : YalidineRowStatus::failed;
    row.message = message;
    row.error = std::move(error);
    m_errorLines.set(row.order.id, *message);
}

LaravelValidationError YalidineBulkSend::errorOf(const std::exception_ptr& failure) const
{
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException& e) {
        return laravelErrorOfValidation(e);
    } catch (const HttpException& e) {
        if (auto read = LaravelValidationError::fromHttpException(e))
            return *read;
        // The server's words; none (a bare status line): failRow tells the network error.
        return LaravelValidationError(serverMessage(e).toStdString(), {});
    } catch (const YalidineApiException& e) {
        return LaravelValidationError(e.message(), {});
    } catch (const DeliveryOrderChanged& e) {
        return LaravelValidationError(m_texts.changedMeanwhile(QString::fromStdString(e.orderId())).toStdString(), {});
    } catch (...) {
        return LaravelValidationError(m_texts.sendFailed.toStdString(), {});  // the program's own: for the log
    }
}

QCoro::Task<> YalidineBulkSend::sendOrders()
{
    if (m_sendingAll)
        co_return;
    if (m_resends > 0) {
        m_startQueued = true;
        emit changed();
        co_return;
    }
    m_startQueued = false;
    if (const MissingDestinations missing = missingDestinations(m_rows); destinationProblem(missing, m_texts)) {
        notify(Notice::error, yalidineBulkWording([missing](const YalidineBulkTexts& t) {
                   return destinationProblem(missing, t).value_or(QString());
               }));
        co_return;
    }
    std::vector<std::size_t> batch;
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].isPending())
            batch.push_back(i);
    if (batch.empty()) {
        notify(Notice::info, yalidineBulkWording([](const YalidineBulkTexts& t) { return t.noOrdersToSend; }));
        co_return;
    }
    m_sendingAll = true;
    m_batchSize = int(batch.size());
    std::vector<Order> orders;
    std::vector<YalidineOrderCreateRequest> requests;
    for (const auto i : batch) {
        YalidineBulkRow& row = m_rows[i];
        row.status = YalidineRowStatus::sending;
        row.touched = true;
        row.error.reset();
        row.message.reset();
        m_errorLines.remove(row.order.id);
        orders.push_back(row.order);
        YalidineOrderCreateRequest request = row.request;
        if (forceFree())
            request.freeShipping = true;
        requests.push_back(std::move(request));
    }
    recount();
    emit changed();

    QPointer<YalidineBulkSend> guard(this);
    std::shared_ptr<YalidineDeliveryService> service = m_service;
    YalidineBulkResult result;
    std::exception_ptr failure;
    try {
        result = co_await service->sendMany(std::move(orders), std::move(requests));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;

    if (failure) {
        const LaravelValidationError shared = errorOf(failure);
        const std::optional<Wording> line = yalidineRefusalWording(failure);
        for (const auto i : batch)
            failRow(m_rows[i], shared, line);
    } else {
        std::map<std::string, YalidineCreatedParcel> created;
        for (const auto& parcel : result.created)
            created[parcel.orderId] = parcel;
        std::map<std::string, std::optional<std::string>> failed;  // none: Yalidine said nothing
        std::set<std::string> changed;                              // not sent: changed meanwhile
        for (const auto& item : result.failed) {
            const Json map = Json::object(
                {{"reference", item.orderId}, {"order_id", item.orderId}, {"message", item.error}, {"error", item.error}});
            failed[item.orderId] = deliveryBulkFailedUserMessage(deliveryBulkFailedItemFromMap(map));
            if (item.changed)
                changed.insert(item.orderId);
        }
        std::map<std::string, QString> notRecorded;
        for (const Json& row : result.notRecorded)
            notRecorded[bulkJsonText(row, "reference").toStdString()] = bulkJsonText(row, "tracking");
        std::map<std::string, Json> skipped;
        for (const Json& row : result.skipped) {
            QString id = bulkJsonText(row, "order_id");
            if (id.isEmpty())
                id = bulkJsonText(row, "reference");
            skipped[id.toStdString()] = row;
        }
        std::set<std::string> unknown;
        for (const Json& row : result.unknown)
            unknown.insert(bulkJsonText(row, "reference").toStdString());

        for (const auto i : batch) {
            YalidineBulkRow& row = m_rows[i];
            const std::string& id = row.order.id;
            if (auto it = notRecorded.find(id); it != notRecorded.end()) {
                row.status = YalidineRowStatus::notRecorded;
                row.message = yalidineBulkWording([tracking = it->second](const YalidineBulkTexts& t) {
                    return t.sentNotRecorded(tracking.isEmpty() ? t.unavailable : tracking);
                });
            } else if (auto c = created.find(id); c != created.end() && !unknown.count(id)) {
                const auto& parcel = c->second;
                const QString shown = parcel.tracking && !parcel.tracking->empty()
                                          ? QString::fromStdString(*parcel.tracking)
                                          : (parcel.label && !parcel.label->empty() ? QString::fromStdString(*parcel.label)
                                                                                     : QString());
                row.status = YalidineRowStatus::sent;
                row.message = yalidineBulkWording(
                    [shown](const YalidineBulkTexts& t) { return t.sent(shown.isEmpty() ? t.unavailable : shown); });
            } else if (changed.count(id)) {
                const auto line = [id = QString::fromStdString(id)](const YalidineBulkTexts& t) {
                    return t.changedMeanwhile(id);
                };
                failRow(row, LaravelValidationError(line(m_texts).toStdString(), {}), yalidineBulkWording(line));
                row.status = YalidineRowStatus::changed;
            } else if (auto f = failed.find(id); f != failed.end()) {
                if (f->second)
                    failRow(row, LaravelValidationError(*f->second, {}));
                else
                    failRow(row, LaravelValidationError(m_texts.sendFailed.toStdString(), {}),
                            yalidineBulkWording([](const YalidineBulkTexts& t) { return t.sendFailed; }));
            } else if (auto s = skipped.find(id); s != skipped.end()) {
                const QString reason = bulkJsonText(s->second, "reason");
                if (reason == QLatin1String("in_progress") || reason == QLatin1String("inProgress")) {
                    row.status = YalidineRowStatus::unknown;
                    failRow(row, LaravelValidationError(m_texts.inProgress.toStdString(), {}),
                            yalidineBulkWording([](const YalidineBulkTexts& t) { return t.inProgress; }));
                } else {
                    row.status = YalidineRowStatus::sent;
                    row.message = yalidineBulkWording([tracking = bulkJsonText(s->second, "tracking")](
                                                          const YalidineBulkTexts& t) { return t.alreadySent(tracking); });
                }
            } else {
                // A time-out, a dropped connection or an order the answer left out.
                row.status = YalidineRowStatus::unknown;
                failRow(row, LaravelValidationError(m_texts.outcomeUnknown.toStdString(), {}),
                        yalidineBulkWording([](const YalidineBulkTexts& t) { return t.outcomeUnknown; }));
            }
        }
    }
    m_sendingAll = false;
    recount();
    emit changed();
    if (m_failedCount != 0)
        notify(Notice::error, yalidineBulkWording([sent = m_successCount, failed = m_failedCount](const YalidineBulkTexts& t) {
                   return t.sentSomeFailed(sent, failed);
               }));
    else
        notify(Notice::success,
               yalidineBulkWording([count = int(batch.size())](const YalidineBulkTexts& t) { return t.sentAll(count); }));
}

void YalidineBulkSend::editOrder(std::size_t index, YalidineOrderCreateRequest request)
{
    if (index >= m_rows.size() || m_rows[index].isSending() || m_rows[index].status == YalidineRowStatus::changed)
        return;
    YalidineBulkRow& row = m_rows[index];
    row.request = std::move(request);
    row.touched = true;
    // A parcel that exists stays sent; only its stored request changes.
    if (!row.isSent() && row.status != YalidineRowStatus::unknown) {
        row.error.reset();
        row.status = YalidineRowStatus::edited;
        row.message = yalidineBulkWording([](const YalidineBulkTexts& t) { return t.dataUpdated; });
        m_errorLines.remove(row.order.id);
    }
    recount();
    emit changed();
    notify(Notice::info, yalidineBulkWording(
                             [id = QString::fromStdString(row.order.id)](const YalidineBulkTexts& t) { return t.changesSaved(id); }));
}

QCoro::Task<> YalidineBulkSend::resendSingleOrder(std::size_t index, YalidineOrderCreateRequest edited)
{
    if (index >= m_rows.size() || !m_rows[index].isOpen())
        co_return;
    YalidineBulkRow& row = m_rows[index];
    const YalidineRowStatus before = row.status;
    row.request = edited;
    row.touched = true;
    row.status = YalidineRowStatus::sending;
    row.error.reset();
    ++m_resends;
    emit changed();

    YalidineOrderCreateRequest toSend = edited;
    if (forceFree())
        toSend.freeShipping = true;
    const Order order = row.order;
    const std::string orderId = order.id;
    QPointer<YalidineBulkSend> guard(this);
    std::shared_ptr<YalidineDeliveryService> service = m_service;
    YalidineSendResult sent;
    std::exception_ptr failure;
    try {
        sent = co_await service->send(order, toSend);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    --m_resends;
    YalidineBulkRow& done = m_rows[index];
    bool ok = false;
    if (!failure) {
        done.status = YalidineRowStatus::sent;
        done.error.reset();
        done.message = yalidineBulkWording([tracking = QString::fromStdString(sent.tracking.value_or(""))](
                                               const YalidineBulkTexts& t) { return t.resentTracking(tracking); });
        m_errorLines.remove(orderId);
        ok = true;
    } else {
        try {
            std::rethrow_exception(failure);
        } catch (const DeliveryAlreadySent& e) {
            // Read again: Yalidine holds it already.
            done.status = YalidineRowStatus::sent;
            done.error.reset();
            done.message = yalidineBulkWording([tracking = QString::fromStdString(e.tracking().value_or(""))](
                                                   const YalidineBulkTexts& t) { return t.alreadySent(tracking); });
            m_errorLines.remove(orderId);
            ok = true;
        } catch (const HandoverException& e) {
            if (e.outcome() == HandoverOutcome::sentNotRecorded) {
                done.status = YalidineRowStatus::notRecorded;
                done.error.reset();
                done.message = yalidineBulkWording([tracking = QString::fromStdString(e.tracking().value_or(""))](
                                                       const YalidineBulkTexts& t) { return t.sentNotRecorded(tracking); });
                m_errorLines.remove(orderId);
            } else {
                done.status = YalidineRowStatus::unknown;
                const bool inProgress = e.outcome() == HandoverOutcome::inProgress;
                failRow(done,
                        LaravelValidationError((inProgress ? m_texts.inProgress : m_texts.outcomeUnknown).toStdString(), {}),
                        yalidineBulkWording([inProgress](const YalidineBulkTexts& t) {
                            return inProgress ? t.inProgress : t.outcomeUnknown;
                        }));
            }
        } catch (const DeliveryOrderChanged&) {
            failRow(done, errorOf(failure), deliveryStateWording(failure));
            done.status = YalidineRowStatus::changed;
        } catch (const DeliveryStateError&) {
            // A state the program met: worded from the tables.
            done.status = before == YalidineRowStatus::unknown ? YalidineRowStatus::unknown : YalidineRowStatus::failed;
            failRow(done, errorOf(failure), deliveryStateWording(failure));
        } catch (...) {
            done.status = before == YalidineRowStatus::unknown ? YalidineRowStatus::unknown : YalidineRowStatus::failed;
            failRow(done, errorOf(failure), yalidineRefusalWording(failure));
        }
    }
    recount();
    emit changed();
    if (ok)
        notify(Notice::success,
               yalidineBulkWording([id = QString::fromStdString(orderId)](const YalidineBulkTexts& t) { return t.resentOk(id); }));
    else
        notify(Notice::error, [why = done.message.value_or(Wording())](const i18n::Translations& t) {
            return yalidineBulkTexts(t).resendFailed(why.in(t));
        });
    if (m_startQueued && m_resends == 0)
        co_await sendOrders();
}

void YalidineBulkSend::applyBackgroundRows(const std::vector<YalidineBulkRow>& fresh)
{
    bool any = false;
    for (std::size_t i = 0; i < std::min(fresh.size(), m_rows.size()); ++i) {
        YalidineBulkRow& row = m_rows[i];
        if (row.touched || row.status != YalidineRowStatus::waiting || fresh[i].status != YalidineRowStatus::waiting)
            continue;
        if (fresh[i].order.id != row.order.id || fresh[i].request.toCommuneName.empty())
            continue;
        if (!(row.request == fresh[i].request)) {
            row.request = fresh[i].request;
            any = true;
        }
    }
    if (any)
        emit changed();
}

}  // namespace selvo::ui
