#pragma once

#include "selvo/products/product.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/orders/state/order_list_filters.h"

#include <QCoroTask>
#include <QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace selvo::ui {

class MenuController;

// The chip a filter control shows while its filter is set: the icon and the
// label in small text, and a red close button; as high as the search field.
class ActiveFilterChip final : public QWidget {
    Q_OBJECT
public:
    ActiveFilterChip(const Glyph& icon, const QString& label, std::function<void()> onPress,
                     std::function<void()> onClear, QWidget* parent = nullptr);
    [[nodiscard]] QString label() const;
    [[nodiscard]] QAbstractButton* clearButton() const { return m_clear; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Glyph m_icon;
    QLabel* m_label;
    QAbstractButton* m_clear;
    std::function<void()> m_onPress;
};

// What the per-key controls read and where their choices go.
struct QuickFilterEnv final {
    OrderListFilters filters;
    const Store* store = nullptr;  // the current store, read at build time
    // Takes the new filters; called after the control's menu has closed.
    std::function<void(OrderListFilters)> update;
    // The product picker (the toolbar gives it the route's store).
    std::function<QCoro::Task<std::optional<Product>>(QWidget* context)> pickProduct;
    // The width of the whole screen, for the date filter's pop-up or sheet.
    int screenWidth = 1280;
    // "Now" for the date chip's label.
    std::function<QDateTime()> now;
    CourierFilterChoices couriers;  // the courier filter's choices, in their order
};

// The control of one filter key of the bar; an empty view for unknown keys
// (and for "customStatus" when the store has no mappings).
[[nodiscard]] QWidget* buildFilterByKey(const QString& key, const QuickFilterEnv& env, QWidget* parent);

}  // namespace selvo::ui
