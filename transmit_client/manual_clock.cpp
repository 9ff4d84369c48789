#include "transmit_client/manual_clock.h"

#include <algorithm>

namespace transmit {

struct ManualClock::Entry {
    Milliseconds due;
    std::uint64_t sequence;
    std::function<void()> onFire;
    bool cancelled = false;
};

class ManualClock::Handle final : public Timer {
public:
    explicit Handle(std::weak_ptr<Entry> entry) : m_entry(std::move(entry)) {}
    ~Handle() override
    {
        if (auto entry = m_entry.lock())
            entry->cancelled = true;
    }

private:
    std::weak_ptr<Entry> m_entry;
};

ManualClock::~ManualClock() = default;

std::unique_ptr<Timer> ManualClock::start(Milliseconds delay, std::function<void()> onFire)
{
    auto entry = std::make_shared<Entry>(Entry{m_now + std::max(delay, Milliseconds(0)), m_sequence++, std::move(onFire)});
    m_entries.push_back(entry);
    return std::make_unique<Handle>(entry);
}

void ManualClock::prune()
{
    std::erase_if(m_entries, [](const auto& entry) { return entry->cancelled; });
}

std::shared_ptr<ManualClock::Entry> ManualClock::earliest() const
{
    std::shared_ptr<Entry> best;
    for (const auto& entry : m_entries) {
        if (entry->cancelled)
            continue;
        if (!best || entry->due < best->due || (entry->due == best->due && entry->sequence < best->sequence))
            best = entry;
    }
    return best;
}

void ManualClock::advance(Milliseconds step)
{
    const Milliseconds target = m_now + step;
    for (;;) {
        prune();
        const auto next = earliest();
        if (!next || next->due > target)
            break;
        m_now = next->due;
        next->cancelled = true;
        auto onFire = std::move(next->onFire);
        onFire();
    }
    m_now = target;
}

bool ManualClock::fireNext()
{
    prune();
    const auto next = earliest();
    if (!next)
        return false;
    advance(next->due - m_now);
    return true;
}

std::size_t ManualClock::pendingTimers() const
{
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const auto& entry) { return !entry->cancelled; }));
}

std::optional<Milliseconds> ManualClock::nextDelay() const
{
    const auto next = earliest();
    if (!next)
        return std::nullopt;
    return next->due - m_now;
}

}  // namespace transmit
