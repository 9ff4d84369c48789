#pragma once

#include "selvo_deroruda/src/shell/dashboard/dashboard_rules.h"

#include <QWidget>

namespace selvo::ui {

class Menu;
class MenuController;
class NavigationSidebarItem;

// The current store at the foot of the sidebar (and in the compact app bar):
// its picture, name and address; a tap opens the menu with "Open store",
// "Copy link" and the user's other stores. Choosing one goes to the same
// section of that store. Follows ReraviriStoresBloc; a progress indicator
// while there is no current store.
class StoreSwitcher final : public QWidget {
    Q_OBJECT
public:
    explicit StoreSwitcher(NavigationSidebarItemMode mode, QWidget* parent = nullptr);

    [[nodiscard]] MenuController* menuController() const { return m_controller; }
    // The route pattern whose ":storeId" a chosen store replaces; by default
    // the router's current one.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void rebuildMenu();

    NavigationSidebarItemMode m_mode;
    MenuController* m_controller;
    Menu* m_menu = nullptr;
    QWidget* m_panel = nullptr;
    QString m_shownKey;
    QString m_listedKey;  // the stores the open menu lists
    bool m_connected = false;
};

// The picture of a store (icon, else logo) drawn into `box` with corners of
// `radius`; a tinted circle with a store glyph without one. Asks the image
// cache for it and repaints `owner` when it arrives.
void paintStorePicture(QPainter& painter, const QRectF& box, const QString& pictureUrl, double radius, QWidget* owner);

}  // namespace selvo::ui
