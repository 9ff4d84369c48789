#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <coroutine>
#include <memory>
#include <optional>
#include <stdexcept>

class QWidget;

namespace selvo::ui {

class AppLinks;
class ClockTimer;

// How a browser sign-in ended without a callback: closed by a newer start or
// by its owner, timed out, or the browser could not be opened. The screen words
// it by its reason; the text is for the log.
class BrowserAuthError final : public std::runtime_error {
public:
    enum class Reason { cancelled, timedOut, browserNotOpened };
    BrowserAuthError(Reason reason, const std::string& text) : std::runtime_error(text), m_reason(reason) {}
    [[nodiscard]] Reason reason() const { return m_reason; }

private:
    Reason m_reason;
};

// A one-time value for the `state` parameter: 32 random bytes, base64url.
[[nodiscard]] QString oneTimeState();

// Sign-in through the default browser: opens the start address with the URL
// launcher and waits for a link of the callback scheme that the host program
// hands over through AppLinks. Only a link carrying this session's `state`
// completes it, and only while it waits; other links are ignored.
class BrowserAuthSession final : public QObject {
    Q_OBJECT
public:
    explicit BrowserAuthSession(QObject* parent = nullptr);
    ~BrowserAuthSession() override;

    // The callback link; throws BrowserAuthError. A newer call cancels the
    // one still waiting.
    QCoro::Task<QUrl> authenticate(QWidget* context, QUrl start, QString callbackScheme, QString state);
    // Ends the waiting sign-in, if any, as cancelled.
    void cancel();
    [[nodiscard]] bool isWaiting() const { return m_pending != nullptr; }

    // How long a sign-in waits for its callback.
    static constexpr int kTimeoutMs = 10 * 60 * 1000;

private:
    struct Pending;
    void finish(std::optional<QUrl> url, BrowserAuthError::Reason reason, QString error);

    std::shared_ptr<Pending> m_pending;
};

}  // namespace selvo::ui
