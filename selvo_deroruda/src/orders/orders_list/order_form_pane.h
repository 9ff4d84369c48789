#pragma once

#include "selvo/orders/order.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;
class QPushButton;

namespace selvo::ui {

class CreateOrUpdateOrderForm;

// The order form beside the list (wide: 400 px, a "Cancel" button while an
// order is focused) or in the sheet over it (a primary bar on top, a toggle
// as the header's leading control and a close button). The form restarts
// when another order is focused; a move between the side and the sheet (a
// resize across 1400) keeps it and what was typed in it.
class OrderFormPane final : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        QString storeId;
        std::function<void()> onCancel;  // beside the list: unfocus
        std::function<void()> onToggle;  // the sheet's leading control
        std::function<void()> onClose;   // the sheet's close button
    };

    OrderFormPane(Hooks hooks, QWidget* parent);

    // Shows the form of `order` (none: a new order) in the given mode.
    void present(const std::optional<Order>& order, bool wide);
    // The sheet's size decides the toggle's icon.
    void setSheetSize(double size);
    [[nodiscard]] CreateOrUpdateOrderForm* form() const { return m_form; }
    [[nodiscard]] bool isWideMode() const { return m_wide; }
    // Whether the form holds typed edits a drop would lose (a form saving goes
    // on out of view, and one the merchant agreed to drop no longer counts).
    [[nodiscard]] bool hasEdits() const;
    // Runs `drop` (what lets the form go) at once when the form holds no
    // edits, else only once the merchant confirmed the leave question.
    void dropFormThen(std::function<void()> drop);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void rebuild(const std::optional<Order>& order);
    // The controls of the form's title bar in the present mode.
    struct BarControls {
        QWidget* leading = nullptr;
        QWidget* action = nullptr;
    };
    BarControls barControls();
    // The form taken away; one still saving stays, out of view, until its save ends.
    void letGo(CreateOrUpdateOrderForm* form);
    // Escape closes as the pane's close or Cancel button does.
    void escape();
    // The close or Cancel button: it drops the form of an order, never a new one.
    void closeWith(const std::function<void()>& hook);
    QCoro::Task<> askThenDrop(std::function<void()> drop);

    Hooks m_hooks;
    CreateOrUpdateOrderForm* m_form = nullptr;
    std::optional<Order> m_order;
    bool m_wide = false;
    bool m_built = false;
    double m_sheetSize = 0;
    QToolButton* m_toggle = nullptr;
    QPointer<CreateOrUpdateOrderForm> m_dropAgreed;
    bool m_asking = false;
};

}  // namespace selvo::ui
