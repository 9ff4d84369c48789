#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QList>
#include <QWidget>

#include <functional>

namespace selvo::ui {

class FilterIconButton;
class Menu;
class MenuController;

// The opener of one per-key filter menu of the orders list: an icon button
// with a tooltip while the filter is inactive, the caller's chip while it is
// active; both open the same menu of the given entries.
class OrdersViewFilterButton final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Glyph icon;
        QString tooltip;
        QList<QWidget*> menuEntries;  // taken over
        bool active = false;
        std::function<QWidget*(MenuController* controller)> activeBuilder;
    };
    explicit OrdersViewFilterButton(Options options, QWidget* parent = nullptr);
    ~OrdersViewFilterButton() override;

    [[nodiscard]] MenuController* controller() const { return m_controller; }
    [[nodiscard]] FilterIconButton* iconButton() const { return m_iconButton; }
    [[nodiscard]] QWidget* trigger() const { return m_trigger; }
    [[nodiscard]] QWidget* menuContent() const { return m_content; }

    [[nodiscard]] QSize sizeHint() const override;

private:
    MenuController* m_controller;
    FilterIconButton* m_iconButton = nullptr;
    QWidget* m_trigger = nullptr;
    QWidget* m_content = nullptr;
    Menu* m_menu = nullptr;
};

}  // namespace selvo::ui
