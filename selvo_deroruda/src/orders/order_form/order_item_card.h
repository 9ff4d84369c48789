#pragma once

#include "selvo/orders/order_item.h"

#include <QCoroTask>
#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

namespace selvo {
struct Product;
}

namespace selvo::ui {

struct Theme;

// The parts of an order line's card that answer a tap.
enum class OrderItemCardPart { none, title, chips, increase, decrease };

// Where the parts of one card go inside `rect` (mirrored right to left).
struct OrderItemCardGeometry final {
    QRectF picture, title, chips, increase, decrease, error;
    double height = 0;
};

[[nodiscard]] QStringList orderItemChipTexts(const OrderItem& item);
[[nodiscard]] QString orderItemTitle(const OrderItem& item);
[[nodiscard]] OrderItemCardGeometry orderItemCardGeometry(const OrderItem& item, const QRectF& rect,
                                                          bool hasError, Qt::LayoutDirection direction);
[[nodiscard]] OrderItemCardPart orderItemCardPartAt(const OrderItemCardGeometry& geometry, const QPointF& point);

// Paints one line: picture (or the items glyph), "<name> x<quantity>", the
// edit, variant, offer and add-on chips, the error line and the quantity
// buttons. The order form and the point of sale both paint with it.
void paintOrderItemCard(QPainter& painter, const QRectF& rect, const OrderItem& item, const Theme& theme,
                        const std::optional<QImage>& picture, const std::optional<QString>& error,
                        Qt::LayoutDirection direction, OrderItemCardPart hovered = OrderItemCardPart::none);

// What a card host gives its cards.
struct OrderItemCardHost final {
    std::function<void(const OrderItem&, int index)> onItemChanged;
    std::function<void(const OrderItem&, int index)> onItemDeleted;
    // A line changed in its dialog, given as the dialog opened on it; false when that line is
    // gone (a teammate removed it meanwhile): the dialog stays with the choices made. None: onItemChanged.
    std::function<bool(const OrderItem& opened, const OrderItem& changed, int index)> onItemEdited;
    // A gone line's dialog adds its choices as a line again.
    std::function<void(const OrderItem&)> onItemAddedAgain;
    std::function<QCoro::Task<Product>(QString productId)> productLookup;
    std::function<std::optional<QString>(const QString& key)> errorLookup;
    std::function<void(const QString& productId)> openProduct;
};

// The lines of an order as painted cards with a divider after each; "Empty"
// when there are none. One Tab stop: the arrows, Page Up and Down (what shows
// of it in its scroll area), Home and End walk the lines,
// Enter or Space opens the current line's edit, + and - change its quantity
// and Delete asks to take it out, each only on a line shown as current (the
// first such key shows it).
class OrderItemsView final : public QWidget {
    Q_OBJECT
public:
    explicit OrderItemsView(OrderItemCardHost host, QWidget* parent = nullptr);

    void setItems(std::vector<OrderItem> items);
    [[nodiscard]] const std::vector<OrderItem>& items() const { return m_items; }
    // The host's error lookup answers otherwise now: lays the cards out again.
    void errorsChanged();
    // Runs the card action of line `index` as a tap would.
    void tapPart(int index, OrderItemCardPart part);
    // Where part `part` of line `index` is painted, if that line has it.
    [[nodiscard]] std::optional<QRect> partRect(int index, OrderItemCardPart part) const;
    // The line the keys stand on, -1 with none.
    [[nodiscard]] int current() const { return m_current; }
    // Line `index`'s card, in the view's coordinates.
    [[nodiscard]] QRectF lineRect(int index) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] std::vector<OrderItemCardGeometry> geometries(int width) const;
    // Whether the merchant sees its mark; the keys on it, in view.
    [[nodiscard]] bool currentShows() const;
    void makeCurrent(int index);
    [[nodiscard]] std::optional<QString> errorOf(const OrderItem& item) const;
    void decrease(int index);
    void askDelete(int index);

    OrderItemCardHost m_host;
    std::vector<OrderItem> m_items;
    int m_current = -1;
    bool m_standsIn = false;  // current since its line went: no mark until a key shows it
    int m_hoverIndex = -1;
    OrderItemCardPart m_hoverPart = OrderItemCardPart::none;
};

// The edit dialog of one line: the variant, offer and add-on selectors over a
// working copy; Save hands the copy to `done`, which says false when the line
// is gone: the dialog then says so and keeps the choices, its Save adding them
// as a line again through `addAgain` (none: Cancel alone).
void showOrderItemEditDialog(QWidget* context, const OrderItem& item,
                             std::function<QCoro::Task<Product>(QString)> productLookup,
                             std::function<bool(const OrderItem&)> done,
                             std::function<void(const OrderItem&)> addAgain = {});

}  // namespace selvo::ui
