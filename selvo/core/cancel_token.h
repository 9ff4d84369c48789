#pragma once

#include <QObject>

#include <memory>

namespace selvo {

class CancelTokenState final : public QObject {
    Q_OBJECT
public:
    bool cancelled = false;
signals:
    void cancelRequested();
};

// A handle shared by the requests it is given to; cancel() aborts every request
// still in flight with it, and requests started afterwards fail at once.
class CancelToken final {
public:
    CancelToken() : m_state(std::make_shared<CancelTokenState>()) {}

    void cancel() const
    {
        if (m_state->cancelled)
            return;
        m_state->cancelled = true;
        emit m_state->cancelRequested();
    }
    [[nodiscard]] bool isCancelled() const { return m_state->cancelled; }
    [[nodiscard]] CancelTokenState* state() const { return m_state.get(); }

private:
    std::shared_ptr<CancelTokenState> m_state;
};

}  // namespace selvo
