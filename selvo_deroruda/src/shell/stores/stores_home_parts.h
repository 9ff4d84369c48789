#pragma once

#include "selvo/stores/store_invite.h"
#include "selvo/stores/store_member_role.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;

namespace selvo::ui {

class CircularProgress;

// "editor", "viewer", "confermer".
[[nodiscard]] QString roleName(StoreMemberRole role);

// A tappable card of the stores column with a 40-unit badge at the start, a
// title over a subtitle and a chevron: the create-store card (filled with the
// primary colour) and the partner programme card.
class HomeActionCard final : public QWidget {
    Q_OBJECT
public:
    enum class Kind { createStore, partnerProgram };
    HomeActionCard(Kind kind, std::function<void()> onTap, QWidget* parent = nullptr);
    void setTexts(QString title, QString subtitle);
    [[nodiscard]] QSize sizeHint() const override { return {200, heightForWidth(200)}; }
    [[nodiscard]] QSize minimumSizeHint() const override { return {120, 72}; }
    // The title wraps onto a second line where one is too short.
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QStringList titleLinesAt(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Kind m_kind;
    std::function<void()> m_onTap;
    QString m_title;
    QString m_subtitle;
    bool m_hover = false;
};

// One pending invitation: the store's name over the role, Decline and Accept.
// While its own request runs both buttons are off and Accept shows a ring.
class PendingInviteCard final : public QWidget {
    Q_OBJECT
public:
    PendingInviteCard(StoreInvite invite, std::function<void()> onAccept, std::function<void()> onDecline,
                      QWidget* parent = nullptr);
    void setBusy(bool busy);
    void refreshTexts();
    [[nodiscard]] const StoreInvite& invite() const { return m_invite; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    StoreInvite m_invite;
    QLabel* m_name;
    QLabel* m_role;
    QPushButton* m_decline;
    QPushButton* m_accept;
    CircularProgress* m_ring;
    bool m_busy = false;
};

// The AI tools: the header drawn through the animated mask and three square
// picture tiles in one row.
class AiToolsGrid final : public QWidget {
    Q_OBJECT
public:
    explicit AiToolsGrid(std::function<void(const QString& location)> go, QWidget* parent = nullptr);
    void refreshTexts();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_title;
    std::vector<QWidget*> m_tileList;
};

// The stores column when the user has no store: badge, headline, text, the
// "Create Store" button and the tutorial link.
class StoresEmptyState final : public QWidget {
    Q_OBJECT
public:
    StoresEmptyState(std::function<void()> onCreate, std::function<void()> onTutorial, QWidget* parent = nullptr);
    void refreshTexts();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_create;
    QPushButton* m_tutorial;
};

// The body of a failed load: the message with Retry and Support.
class StoresErrorState final : public QWidget {
    Q_OBJECT
public:
    StoresErrorState(std::function<void()> onRetry, std::function<void()> onSupport, QWidget* parent = nullptr);
    void setMessage(std::optional<QString> message);
    [[nodiscard]] QString message() const;
    void refreshTexts();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QString> m_message;
    QLabel* m_icon;
    QLabel* m_text;
    QPushButton* m_retry;
    QPushButton* m_support;
};

// The full wordmark of the narrow app bar: the mark and the app's name.
class Wordmark final : public QWidget {
    Q_OBJECT
public:
    explicit Wordmark(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
};

}  // namespace selvo::ui
