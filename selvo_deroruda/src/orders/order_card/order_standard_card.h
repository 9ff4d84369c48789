#pragma once

// The order card: one painting routine and its hit testing, called per row by
// the orders list's delegate and by any view that shows one card alone.

#include <QImage>
#include <QRectF>
#include <Qt>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace selvo {
struct Order;
}
namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

struct Theme;
struct CourierDescriptor;
struct OrderCardStore;
struct OrderCardContext;

// One column of the table line: a fixed width or a share of what is left.
struct OrderCardColumn final {
    std::optional<int> width;
    int flex = 1;
    std::function<void(QPainter&, const QRectF&, const Order&, const OrderCardContext&)> paint;
};

// What one paint pass shares across rows.
struct OrderCardContext final {
    const Theme* theme = nullptr;
    const i18n::Translations* texts = nullptr;
    const OrderCardStore* store = nullptr;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool compact = false;  // window narrower than 500: the add-tag button is a plus only
    const std::vector<OrderCardColumn>* columns = nullptr;
    double tableHeight = 44;  // the line of cells
    const std::vector<CourierDescriptor>* couriers = nullptr;  // the registered ones; none: no courier marks
};

// The row's own state.
struct OrderCardState final {
    bool selected = false;
    bool hovered = false;
    double pulse = 0;  // the badge's controller, 0..1
    const QImage* badgePicture = nullptr;
};

enum class OrderCardTarget { none, card, selection, statusButton, tagChip, addTag };

struct OrderCardHit final {
    OrderCardTarget target = OrderCardTarget::none;
    int tagIndex = -1;  // the entry of a tag chip
    QRectF rect;        // the part hit, in the card's coordinates
    bool operator==(const OrderCardHit&) const = default;
};

class OrderStandardCard final {
public:
    [[nodiscard]] static double height(const Order& order, const OrderCardContext& context, double width);
    static void paint(QPainter* painter, const QRectF& rect, const Order& order, const OrderCardState& state,
                      const OrderCardContext& context);
    // A blurred card takes no input: everything is `none`.
    [[nodiscard]] static OrderCardHit hitTest(const QPointF& point, const QRectF& rect, const Order& order,
                                              const OrderCardContext& context);
    // The rectangle of a part (the first tag chip for tagChip without index).
    [[nodiscard]] static QRectF partRect(OrderCardTarget target, const QRectF& rect, const Order& order,
                                         const OrderCardContext& context, int tagIndex = 0);
};

// The standard columns of the orders list: customer, address, products,
// total and date.
[[nodiscard]] const std::vector<OrderCardColumn>& defaultOrderCardColumns();

}  // namespace selvo::ui
