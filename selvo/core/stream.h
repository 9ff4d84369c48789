#pragma once

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace selvo {

// Ends one listener's subscription when destroyed or cancelled.
class StreamSubscription final {
public:
    StreamSubscription() = default;
    explicit StreamSubscription(std::function<void()> cancel) : m_cancel(std::move(cancel)) {}
    StreamSubscription(StreamSubscription&& other) noexcept : m_cancel(std::exchange(other.m_cancel, {})) {}
    StreamSubscription& operator=(StreamSubscription&& other) noexcept
    {
        if (this != &other) {
            cancel();
            m_cancel = std::exchange(other.m_cancel, {});
        }
        return *this;
    }
    StreamSubscription(const StreamSubscription&) = delete;
    StreamSubscription& operator=(const StreamSubscription&) = delete;
    ~StreamSubscription() { cancel(); }

    void cancel()
    {
        if (auto cancel = std::exchange(m_cancel, {}))
            cancel();
    }

private:
    std::function<void()> m_cancel;
};

// A broadcast stream: any number of listeners, each seeing the events emitted
// while it listens; an event nobody listens to is lost.
template <typename T>
class Broadcast final {
public:
    using Listener = std::function<void(const T&)>;

    Broadcast() : m_state(std::make_shared<State>()) {}

    // Listens until the returned subscription is destroyed.
    [[nodiscard]] StreamSubscription listen(Listener listener)
    {
        const int id = m_state->nextId++;
        m_state->listeners.push_back({id, std::move(listener), {}, false});
        return StreamSubscription([weak = std::weak_ptr<State>(m_state), id] {
            if (auto state = weak.lock())
                std::erase_if(state->listeners, [id](const Entry& e) { return e.id == id; });
        });
    }

    // Listens for as long as `context` lives.
    void listen(QObject* context, Listener listener)
    {
        m_state->listeners.push_back({m_state->nextId++, std::move(listener), QPointer<QObject>(context), true});
    }

    // A listener whose subscription ended during this publish (its own or
    // another listener's doing) is not called.
    void publish(const T& value)
    {
        const std::shared_ptr<State> state = m_state;  // a listener may destroy the stream
        std::erase_if(state->listeners, [](const Entry& e) { return e.bound && !e.context; });
        const auto listeners = state->listeners;  // listeners may unsubscribe while called
        for (const auto& entry : listeners)
            if ((!entry.bound || entry.context) && state->listens(entry.id))
                entry.listener(value);
    }

    [[nodiscard]] bool hasListeners() const { return !m_state->listeners.empty(); }

private:
    struct Entry {
        int id;
        Listener listener;
        QPointer<QObject> context;
        bool bound;
    };
    struct State {
        std::vector<Entry> listeners;
        int nextId = 1;

        [[nodiscard]] bool listens(int id) const
        {
            return std::any_of(listeners.begin(), listeners.end(), [id](const Entry& e) { return e.id == id; });
        }
    };
    std::shared_ptr<State> m_state;
};

}  // namespace selvo
