#pragma once

#include "selvo/stores/store.h"

#include <QPointer>
#include <QWidget>

#include <optional>
#include <string_view>

class QAbstractButton;
class QToolButton;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class Menu;
class MenuController;
class ProfileMenuPanel;

// "3.5M" from 1,000,000 on (one decimal), else the whole amount grouped as the
// language writes it ("999,999").
[[nodiscard]] QString walletAmountText(double balance, const i18n::Translations& texts);
// A remote switch as the screens see it: the scope's configuration, else the SDK's cache.
[[nodiscard]] bool remoteFeatureActive(const QObject* context, std::string_view name);

// The wallet pill of the app bars: the signed-in user's balance in dinars
// under "Wallet"; takes no space without the remote feature "wallet". A tap opens
// the wallet sheet.
class WalletBadge final : public QWidget {
    Q_OBJECT
public:
    explicit WalletBadge(QWidget* parent = nullptr);
    [[nodiscard]] QString amountText() const;
    [[nodiscard]] QSize sizeHint() const override;
    // Never narrower than its amount: a crowded bar squeezes its title instead.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }
    // The title's ("Wallet") and the amount's.
    [[nodiscard]] QFont labelFont() const;
    [[nodiscard]] QFont amountFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void refresh();
    [[nodiscard]] double balance() const;
    bool m_connected = false;
};

// The avatar button with the account menu: language, theme with the zoom row,
// profile, feedback and sign-out. Needs AuthBloc and SettingsBloc in the scope.
class ProfileIconButton final : public QWidget {
    Q_OBJECT
public:
    explicit ProfileIconButton(QWidget* parent = nullptr);
    ~ProfileIconButton() override;

    [[nodiscard]] MenuController* menuController() const { return m_controller; }
    [[nodiscard]] bool isMenuOpen() const;
    [[nodiscard]] QSize sizeHint() const override { return {52, 52}; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    MenuController* m_controller;
    Menu* m_menu = nullptr;
    bool m_connected = false;
};

// The end of the dashboard's app bar: the wallet badge and the profile button.
class AppBarActions final : public QWidget {
    Q_OBJECT
public:
    explicit AppBarActions(QWidget* parent = nullptr);
};

// The start of the dashboard's app bar: below 500 window width the current
// store's tile (the store switcher's place), from 500 on the "Open My Store"
// button that opens the store's public address.
class StoreHeader final : public QWidget {
    Q_OBJECT
public:
    explicit StoreHeader(Store store, QWidget* parent = nullptr);
    void setStore(Store store);
    // Shows `widget` (the dashboard's store switcher) in the tile's place on
    // compact windows; the header takes it.
    void setCompactWidget(QWidget* widget);
    [[nodiscard]] bool isCompact() const { return m_compact; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void layoutForWidth();
    Store m_store;
    bool m_compact = false;
    bool m_ownTile = true;
    QWidget* m_tile;
    QAbstractButton* m_open;
};

// The banner of the store overview: nothing in this desktop build.
class AppDownloadBanner final : public QWidget {
    Q_OBJECT
public:
    explicit AppDownloadBanner(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {0, 0}; }
};

}  // namespace selvo::ui
