#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace selvo::ui {

class AlertCard;

// The line over a list whose reading again failed while it still shows the
// rows read before: it says so and why (the server's words or the system's,
// `failureWording`), with Retry. The rows under it stay as they were.
class RefreshFailedLine final : public QWidget {
    Q_OBJECT
public:
    RefreshFailedLine(Wording why, std::function<void()> onRetry, QWidget* parent = nullptr);

    void setWhy(Wording why);
    [[nodiscard]] QString text() const;
    [[nodiscard]] QString why() const;
    [[nodiscard]] QPushButton* retryButton() const { return m_retry; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    Wording m_why;
    AlertCard* m_card;
    QLabel* m_reason;
    QPushButton* m_retry;
};

}  // namespace selvo::ui
