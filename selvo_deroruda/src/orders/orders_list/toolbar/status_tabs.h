#pragma once

#include "selvo_deroruda/src/orders/orders_list/toolbar/toolbar_rules.h"

#include <QWidget>

#include <functional>
#include <vector>

class QHBoxLayout;
class QToolButton;

namespace selvo::ui {

class TabChip;

// The strip above the orders list: "Back", then "All" and the status or
// custom-status tabs as the kit's tab chips, with their counts as badges.
class OrdersStatusTabs final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        std::function<void(OrderListFilters)> updateFilters;
        std::function<void()> back;
    };
    OrdersStatusTabs(Hooks hooks, QWidget* parent);

    void sync(const orders_toolbar::StatusTabsInput& input);
    [[nodiscard]] const std::vector<orders_toolbar::StatusTab>& tabs() const { return m_tabs; }
    [[nodiscard]] const std::vector<TabChip*>& chips() const { return m_chips; }
    [[nodiscard]] QToolButton* backButton() const { return m_back; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void tap(std::size_t index);

    Hooks m_hooks;
    OrderListFilters m_filters;
    std::vector<orders_toolbar::StatusTab> m_tabs;
    QToolButton* m_back = nullptr;
    QHBoxLayout* m_row = nullptr;
    std::vector<TabChip*> m_chips;
};

}  // namespace selvo::ui
