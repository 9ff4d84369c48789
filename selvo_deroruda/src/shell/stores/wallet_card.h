#pragma once

#include <QObject>
#include <QWidget>

#include <functional>

namespace selvo::ui {

// The wallet's screens live above this library (they link the media library,
// which links this one): the application registers them in the root scope as
// holder<WalletEntry>() at start-up; a bare scope has none.
class WalletEntry : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Opens the signed-in user's wallet sheet when the feature "wallet" is active.
    virtual void openSheet(QWidget* context) = 0;
    // The balance card of the stores home; `onTap` runs for a tap on the card.
    virtual QWidget* createCard(std::function<void()> onTap, QWidget* parent) = 0;

    [[nodiscard]] static WalletEntry* of(const QObject* object);
};

// Opens the wallet sheet through the scope's entry; returns at once, and does
// nothing without an entry.
void showWalletSheet(QWidget* context);

// Holds the card that the scope's entry builds, once shown inside the scope;
// stays empty without an entry.
class WalletCardSlot final : public QWidget {
    Q_OBJECT
public:
    explicit WalletCardSlot(std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] QWidget* card() const { return m_card; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void()> m_onTap;
    QWidget* m_card = nullptr;
};

}  // namespace selvo::ui
