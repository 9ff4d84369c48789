#pragma once

#include <QWidget>

#include <functional>

namespace selvo::ui {

// Opens the signed-in user's wallet sheet when the remote feature "wallet" is
// active; returns at once.
void showWalletSheet(QWidget* context);

// The wallet card of the stores home: with the feature "wallet" and a
// signed-in user, a primary card with the balance; nothing otherwise. A stand-in
// until the wallet screens: it shows no deposit, scan or receive buttons.
class WalletCard final : public QWidget {
    Q_OBJECT
public:
    explicit WalletCard(std::function<void()> onTap, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();
    std::function<void()> m_onTap;
    bool m_connected = false;
};

}  // namespace selvo::ui
