#include "selvo/realtime/subscription.h"

#include "transmit_client/transmit.h"

#include <nlohmann/json.hpp>

#include <QPointer>

#include <stdexcept>

using namespace std::chrono_literals;

namespace selvo {

namespace {

constexpr transmit::Milliseconds kConnectedPoll{100};

bool isSuccess(int status) { return status >= 200 && status <= 299; }

}  // namespace

Subscription::Subscription(SubscriptionOptions options) : m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = transmit::systemClock();
}

bool Subscription::wantsRegistration() const
{
    return m_status == SubscriptionStatus::created || (m_status == SubscriptionStatus::pending && m_unregistered);
}

QCoro::Task<> Subscription::create()
{
    if (m_status == SubscriptionStatus::created)
        co_return;
    co_await forceCreate();
}

QCoro::Task<> Subscription::forceCreate()
{
    const auto self = shared_from_this();
    m_withdrawn = false;
    while (!m_options.statusGetter || m_options.statusGetter() != transmit::TransmitStatus::connected) {
        if ((m_options.canConnect && !m_options.canConnect()) || m_withdrawn || m_hubClosed)
            co_return;
        co_await m_connectWait.sleep(*m_options.clock, kConnectedPoll);
        if (m_status == SubscriptionStatus::created || m_withdrawn || m_hubClosed)
            co_return;
    }
    co_await registerOnHub();
}

void Subscription::hubClosed()
{
    m_hubClosed = true;
    m_connectWait.wake();
}

QCoro::Task<std::optional<transmit::HubResponse>> Subscription::sendChannel(
    const QString& path, transmit::Hook& (transmit::Hook::*before)(const transmit::HubRequest&))
{
    const auto request =
        m_options.httpClient->createRequest(path, nlohmann::ordered_json{{"channel", channel().toStdString()}});
    ((*m_options.hooks).*before)(request);
    try {
        co_return co_await m_options.httpClient->send(request);
    } catch (const std::exception&) {
        co_return std::nullopt;  // not sent
    }
}

QCoro::Task<> Subscription::registerOnHub()
{
    const auto self = shared_from_this();
    const auto connected = [this] {
        return m_options.statusGetter && m_options.statusGetter() == transmit::TransmitStatus::connected;
    };
    const auto stream = [this] { return m_options.streamGetter ? m_options.streamGetter() : 0; };
    m_inFlight = true;
    // Sent again while the stream it was sent on has been replaced meanwhile:
    // the new stream's own registrations passed this one by.
    int sentOn = 0;
    for (;;) {
        sentOn = stream();
        const auto response = co_await sendChannel(QStringLiteral("/__transmit/subscribe"), &transmit::Hook::beforeSubscribe);
        if (!response || !isSuccess(response->statusCode)) {
            m_inFlight = false;
            // Not registered: the hub client tries again on a fresh stream.
            if (m_status == SubscriptionStatus::pending)
                m_unregistered = true;
            if (response)
                m_options.hooks->onSubscribeFailed(*response);
            if (m_status != SubscriptionStatus::deleted && !m_withdrawn && !m_hubClosed && connected()
                && m_options.onRefused)
                m_options.onRefused(channel());
            co_return;
        }
        if (m_status == SubscriptionStatus::deleted) {
            m_inFlight = false;
            co_return;
        }
        m_status = SubscriptionStatus::created;
        m_unregistered = false;
        m_options.hooks->onSubscription(channel());
        if (stream() == sentOn || !connected())
            break;  // not connected: the next stream registers it again
    }
    m_inFlight = false;
    if (m_options.onHeld)
        m_options.onHeld(channel());
    if (m_status == SubscriptionStatus::created && connected() && stream() == sentOn && m_options.onRegistered)
        m_options.onRegistered(channel());
}

QCoro::Task<> Subscription::del()
{
    if (m_status != SubscriptionStatus::created) {
        if (m_status == SubscriptionStatus::pending) {
            m_unregistered = false;
            m_withdrawn = true;
            if (m_options.onHeld)
                m_options.onHeld(channel());  // no longer waited for
        }
        co_return;
    }
    const auto self = shared_from_this();
    const auto response = co_await sendChannel(QStringLiteral("/__transmit/unsubscribe"), &transmit::Hook::beforeUnsubscribe);
    if (!response || !isSuccess(response->statusCode) || m_status != SubscriptionStatus::created)
        co_return;
    m_status = SubscriptionStatus::deleted;
    m_options.hooks->onUnsubscription(channel());
    if (m_options.onDelete)
        m_options.onDelete(channel());
    if (!m_streamClosed) {
        m_streamClosed = true;
        m_end.publish(true);
    }
}

std::function<void()> Subscription::onMessage(Handler handler)
{
    const int id = m_nextHandlerId++;
    m_handlers->push_back({id, std::move(handler)});
    return [weak = std::weak_ptr(m_handlers), id] {
        if (auto handlers = weak.lock())
            std::erase_if(*handlers, [id](const Entry& e) { return e.id == id; });
    };
}

StreamSubscription Subscription::listen(std::function<void(const Json&)> onPayload, std::function<void()> onEnd)
{
    auto payloads = m_payloads.listen(std::move(onPayload));
    if (!onEnd)
        return payloads;
    auto end = std::make_shared<StreamSubscription>(m_end.listen([onEnd = std::move(onEnd)](bool) { onEnd(); }));
    return StreamSubscription(
        [payloads = std::make_shared<StreamSubscription>(std::move(payloads)), end]() mutable {
            payloads->cancel();
            end->cancel();
        });
}

void Subscription::runHandler(const Json& payload)
{
    if (!m_streamClosed)
        m_payloads.publish(payload);
    const auto handlers = *m_handlers;  // handlers added or removed now wait for the next payload
    for (const auto& entry : handlers)
        entry.handler(payload);
}

void Subscription::runHandler(const nlohmann::ordered_json& payload) { runHandler(Json(payload)); }

std::shared_ptr<Subscription> subscriptionFor(transmit::Transmit& hub, const QString& channel)
{
    const auto stored = hub.findSubscription(channel);
    if (auto existing = std::dynamic_pointer_cast<Subscription>(stored);
        existing && existing->status() != SubscriptionStatus::deleted)
        return existing;
    if (stored)
        hub.removeSubscription(channel);

    QPointer<transmit::Transmit> guard(&hub);
    SubscriptionOptions options;
    options.channel = channel;
    options.httpClient = hub.httpClient();
    options.statusGetter = [guard] { return guard ? guard->status() : transmit::TransmitStatus::disconnected; };
    options.hooks = hub.hooks();
    options.onDelete = [guard](const QString& name) {
        if (guard)
            guard->removeSubscription(name);
    };
    options.canConnect = [guard] { return guard && !guard->hasGivenUp(); };
    options.clock = hub.clock();
    options.streamGetter = [guard] { return guard ? guard->streamNumber() : 0; };
    options.onRefused = [guard](const QString& name) {
        if (guard)
            guard->registrationRefused(name);
    };
    options.onHeld = [guard](const QString& name) {
        if (guard)
            guard->registrationHeld(name);
    };
    options.onRegistered = [guard](const QString& name) {
        if (guard)
            emit guard->channelRegistered(name);
    };
    auto subscription = std::make_shared<Subscription>(std::move(options));
    hub.storeSubscription(channel, subscription);
    return subscription;
}

}  // namespace selvo
