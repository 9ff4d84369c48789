#pragma once

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace selvo::testing {

// Holds a scripted answer in the server's thread until the test opens the
// gate (or the gate goes): an answer that must still be on its way while the
// test checks something, however slow the machine.
//
//   AnswerGate gate;
//   server->route("GET", path, [held = gate.held()](const LoggedRequest&) -> std::optional<Answer> {
//       held.wait_for(std::chrono::seconds(60));
//       return answer;
//   });
//   ... checks while the answer is held ...
//   gate.open();
class AnswerGate final {
public:
    AnswerGate() : m_held(m_gate.get_future().share()) {}
    ~AnswerGate() { open(); }
    AnswerGate(const AnswerGate&) = delete;
    AnswerGate& operator=(const AnswerGate&) = delete;

    // What a route waits on; copies may outlive the gate.
    [[nodiscard]] std::shared_future<void> held() const { return m_held; }

    // A route handler that holds each request until the gate opens, then
    // passes it on to the next handler (the stand-in's own answer).
    [[nodiscard]] auto holdThenPass() const
    {
        return [held = m_held](const auto&) {
            held.wait_for(std::chrono::seconds(60));
            return std::nullopt;
        };
    }

    // A route handler that holds each request until the gate opens, then
    // answers with `answer` (none: passes it on to the next handler).
    template <typename Answer>
    [[nodiscard]] auto holdThenAnswer(std::optional<Answer> answer) const
    {
        return [held = m_held, answer = std::move(answer)](const auto&) {
            held.wait_for(std::chrono::seconds(60));
            return answer;
        };
    }

    // As holdThenAnswer for the first request alone; later ones pass on, so
    // a route left in place after its test answers no one else.
    template <typename Answer>
    [[nodiscard]] auto holdFirstThenAnswer(Answer answer) const
    {
        return [held = m_held, answer = std::move(answer), taken = std::make_shared<std::atomic<bool>>(false)](
                   const auto&) -> std::optional<Answer> {
            if (taken->exchange(true))
                return std::nullopt;
            held.wait_for(std::chrono::seconds(60));
            return answer;
        };
    }

    void open()
    {
        if (!std::exchange(m_opened, true))
            m_gate.set_value();
    }

private:
    std::promise<void> m_gate;
    std::shared_future<void> m_held;
    bool m_opened = false;
};

}  // namespace selvo::testing
