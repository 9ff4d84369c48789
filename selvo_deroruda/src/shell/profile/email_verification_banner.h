#pragma once

#include "selvo_deroruda/src/shell/auth/auth_state.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace selvo::ui {

class ClockTimer;

// The stores home's card asking a signed-in merchant whose e-mail address is
// not verified to verify it: a code panel and a resend button locked for
// 600 s per user (the lock is the preference "email_verify_resend_after_" +
// user id, epoch milliseconds). Zero-sized for signed-out or verified users.
class EmailVerificationGlobalBanner final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        // Wall-clock time in epoch milliseconds; the ticker runs on the scope's clock.
        std::function<qint64()> epochNow;
    };
    static constexpr qint64 kCooldownMs = 600'000;
    [[nodiscard]] static QString cooldownKey(const QString& userId);
    // "mm:ss" of the remaining time, minutes padded to two digits at least.
    [[nodiscard]] static QString remainingLabel(qint64 remainingMs);
    // Letters and digits only, at most six.
    [[nodiscard]] static QString filterCode(const QString& text);

    explicit EmailVerificationGlobalBanner(QWidget* parent = nullptr);
    EmailVerificationGlobalBanner(Options options, QWidget* parent);
    ~EmailVerificationGlobalBanner() override;

    // Whether the card shows (a signed-in user with an unverified address).
    [[nodiscard]] bool isCardShown() const;
    [[nodiscard]] bool isCoolingDown() const;
    [[nodiscard]] qint64 remainingMs() const;

    QCoro::Task<> resend();
    QCoro::Task<bool> verify(QString code);
    QCoro::Task<> openVerificationPanel();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void attach();
    void onAuthState(const AuthStatePtr& state);
    void loadCooldown();
    void saveCooldown(const QString& userId);
    void startTicker();
    void render();
    void buildCard();
    [[nodiscard]] std::optional<User> shownUser() const;
    [[nodiscard]] qint64 now() const;

    Options m_options;
    bool m_attached = false;
    AuthStatePtr m_lastState;
    std::unique_ptr<ClockTimer> m_ticker;
    bool m_resending = false;
    bool m_verifying = false;
    std::optional<qint64> m_cooldownEnd;
    std::optional<std::optional<QString>> m_lastUserId;  // outer: nothing seen yet
    QWidget* m_card = nullptr;  // the rest with it, at the first show
    QLabel* m_text = nullptr;
    QPushButton* m_verify = nullptr;
    QPushButton* m_resend = nullptr;
};

}  // namespace selvo::ui
