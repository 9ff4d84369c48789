#pragma once

#include "transmit_client/clock.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace transmit {

// A clock that only moves when told to. Timers fire in due order (then in the
// order they were started) while advance() passes their due time; "now" is the
// due time of the timer being fired.
class ManualClock final : public Clock {
public:
    ManualClock() = default;
    ~ManualClock() override;

    [[nodiscard]] Milliseconds now() const override { return m_now; }
    [[nodiscard]] std::unique_ptr<Timer> start(Milliseconds delay, std::function<void()> onFire) override;

    // Moves time forward by `step`, firing every timer that falls due, including
    // those started by fired timers.
    void advance(Milliseconds step);
    // Moves time to the next due timer and fires it; false when none is pending.
    bool fireNext();

    [[nodiscard]] std::size_t pendingTimers() const;
    // Delay from now to the earliest pending timer.
    [[nodiscard]] std::optional<Milliseconds> nextDelay() const;

private:
    struct Entry;
    class Handle;

    void prune();
    [[nodiscard]] std::shared_ptr<Entry> earliest() const;

    Milliseconds m_now{0};
    std::uint64_t m_sequence = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};

}  // namespace transmit
