#pragma once

// One descriptor per courier, read by whatever lists or opens couriers (the
// orders list's delivery menus); the app fills the registry at start from each
// courier's own descriptor.

#include "selvo/orders/order.h"
#include "selvo/stores/store.h"

#include <QColor>
#include <QCoroTask>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace selvo::ui {

// How a courier's logo is drawn: its picture (":/selvo/order_card/<mark>.svg")
// in its brand colour, or in the text colour without one; a courier without a
// picture shows `glyph` (a thin icon code point), else the shipping glyph.
struct CourierLogoLook final {
    QString mark;
    std::optional<QColor> brand;
    char32_t glyph = 0;
};

struct CourierDescriptor final {
    using SendOne = std::function<QCoro::Task<>(QWidget* context, Order order, Store store)>;
    using SendMany = std::function<QCoro::Task<>(QWidget* context, std::vector<Order> orders, Store store,
                                                 std::function<void()> afterSend)>;

    std::string key;  // the store's integration member and the delivery "service"
    QString name;     // as the courier writes it
    CourierLogoLook logo;
    // Opens the send dialog of one order; completes once it is done.
    SendOne sendOne;
    // Opens the bulk send of several orders; `afterSend` (may be empty) runs
    // after a send went through. Empty for a courier that sends one at a time.
    SendMany sendMany;
};

// The bulk send of a dialog that has no use for `afterSend`.
[[nodiscard]] CourierDescriptor::SendMany bulkDialog(QCoro::Task<> (*show)(QWidget*, std::vector<Order>, Store));

class CourierRegistry final : public QObject {
    Q_OBJECT
public:
    explicit CourierRegistry(QObject* parent = nullptr) : QObject(parent) {}

    // The registry of the scope above `context`; nullptr where none is installed.
    [[nodiscard]] static CourierRegistry* of(const QObject* context);

    // A second descriptor with a key already held replaces the first.
    void add(CourierDescriptor descriptor);
    [[nodiscard]] const CourierDescriptor* find(std::string_view key) const;
    [[nodiscard]] const std::vector<CourierDescriptor>& all() const { return m_couriers; }

private:
    std::vector<CourierDescriptor> m_couriers;
};

}  // namespace selvo::ui
