#pragma once

#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/order_card/order_standard_card.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"

#include <QAbstractScrollArea>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class QPushButton;

namespace selvo::ui {

class ClockTimer;
class SelvoAnimatedLogo;

// The orders list body: one painted scroll area over keyed rows (order cards
// and date separators) with a 48 px top band, the footer (loading logo, empty
// state or "Load More") and 300 px below. Up to 100 rows it keeps the rows it
// shows and animates them toward each new target (one sync after the turn);
// beyond that it paints the target as a plain list. Every frame of every
// animation is driven by one timer on the scope's clock.
class OrderRowsView final : public QAbstractScrollArea {
    Q_OBJECT
public:
    enum class Footer { none, loading, empty, loadMore };

    struct Callbacks {
        std::function<void(const OrderRef&)> onTap;
        std::function<void(const OrderRef&)> onToggleSelected;
        std::function<void(const OrderRef&, QPoint globalAt)> onStatusMenu;
        std::function<void(const OrderRef&, QPoint globalAt)> onAddTag;
        std::function<void(const OrderRef&, QPoint globalAt)> onRowMenu;
        std::function<void(const OrderRef&, const std::string& tagName)> onTagChip;
        // A swipe action: a target status, or "call", "sms", "assign".
        std::function<void(const OrderRef&, std::optional<OrderStatus> status, QString action)> onSwipeAction;
        std::function<void()> onLoadMore;
        std::function<void()> onRefresh;
        std::function<void()> onScrolled;
    };

    explicit OrderRowsView(Callbacks callbacks, QWidget* parent = nullptr);
    ~OrderRowsView() override;

    // The rows to reach; none while the holder has no list (the shown rows stay).
    void setTarget(std::optional<std::vector<OrderListItem>> target);
    void setSelection(std::set<std::string> ids);
    void setFocusedId(std::optional<std::string> id);
    void setCardStore(OrderCardStore store);
    void setColumns(std::vector<OrderCardColumn> columns, double cellsHeight);
    void setFooter(Footer footer);
    // Forgets the shown rows and the entered keys (pull-to-refresh).
    void resetDisplayed();
    [[nodiscard]] OrderCardContext context() const;

    // --- for tests and the benchmark ---
    [[nodiscard]] bool isAnimated() const { return m_animated; }
    // Rows still growing, entering or leaving, or a swipe settling.
    [[nodiscard]] bool isMoving() const { return m_ticker != nullptr; }
    [[nodiscard]] std::vector<QString> shownKeys() const;
    [[nodiscard]] int generation() const { return m_generation; }
    [[nodiscard]] const std::unordered_set<QString>& enteredKeys() const { return m_entered; }
    [[nodiscard]] std::optional<orders_list::DisplaySync> lastSync() const { return m_lastSync; }
    [[nodiscard]] std::optional<QRect> rowRect(const std::string& orderId) const;
    // The order a row shows (what its menus and parts act on), by id.
    [[nodiscard]] const Order* orderOf(const std::string& id) const;
    [[nodiscard]] std::optional<QRect> partRect(const std::string& orderId, OrderCardTarget part) const;
    // The end of the row's first line of cells, where a click opens its menu.
    [[nodiscard]] std::optional<QRect> rowMenuRect(const std::string& orderId) const;
    [[nodiscard]] std::optional<QRect> swipeButtonRect(int index) const;
    [[nodiscard]] std::optional<std::string> swipedId() const;
    // Opens the swipe actions of a row at once: leading (start edge) or trailing.
    void openSwipe(const std::string& orderId, bool leading);
    [[nodiscard]] QPushButton* loadMoreButton() const { return m_loadMore; }
    [[nodiscard]] double maxScroll() const;
    void syncNow();
    // The row the keys walk (empty before the list has the focus).
    [[nodiscard]] const std::string& currentId() const { return m_currentId; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    struct Row {
        OrderListItem item;
        QString key;
        qint64 growStart = -1;      // insert animation
        qint64 entranceAt = -1;     // when the delayed entrance starts, -1 for none
        bool entering = false;
    };
    struct Leaving {
        OrderListItem item;
        int index;
        qint64 start;
    };
    struct Placed {
        const OrderListItem* item;
        int index;  // -1 for a leaving row
        double top;
        double height;   // laid-out height (after the grow or collapse factor)
        double full;     // the row's own height
        double opacity;
        double shift;
    };
    struct Swipe {
        std::string orderId;
        double offset = 0;        // positive: leading actions showing
        double from = 0, to = 0;  // settle animation
        qint64 settleStart = -1;
    };

    void scheduleSync();
    void sync();
    [[nodiscard]] double heightOf(const OrderListItem& item) const;
    [[nodiscard]] double cardHeight(const OrderRef& order) const;
    [[nodiscard]] std::vector<Placed> placeRows(qint64 now) const;
    [[nodiscard]] std::vector<Placed> placeVisible(qint64 now, double top, double bottom) const;
    [[nodiscard]] double contentHeight() const;
    [[nodiscard]] qint64 now() const;
    void relayout();
    void rebuildPlainOffsets();
    void updateFooterChildren();
    void updateTicking();
    void tick();
    void paintRow(QPainter& p, const Placed& placed, qint64 now) const;
    void paintSwipeButtons(QPainter& p, const QRectF& row, const Order& order, double offset) const;
    [[nodiscard]] std::vector<std::pair<std::optional<OrderStatus>, QString>> swipeActions(const Order& order, bool leading) const;
    [[nodiscard]] std::optional<Placed> placedAt(QPointF viewportPos) const;
    [[nodiscard]] QRectF cardRectIn(const Placed& placed) const;
    // Where the card is drawn: an entering row is drawn lower by its shift.
    [[nodiscard]] QRectF shownCardRect(const Placed& placed) const;
    [[nodiscard]] static QRectF cardInner(const QRectF& row, const Order& order);
    [[nodiscard]] QRectF rowMenuArea(const QRectF& inner, const Order& order) const;
    // The row and the part of its card under a point: what a press began on and
    // what its release must still be on to count as a click.
    struct PartAt {
        std::string orderId;
        OrderCardHit hit;
        bool rowMenu = false;
        [[nodiscard]] bool samePart(const PartAt& other) const
        {
            return orderId == other.orderId && hit.target == other.hit.target && hit.tagIndex == other.hit.tagIndex
                && rowMenu == other.rowMenu;
        }
    };
    [[nodiscard]] std::optional<PartAt> partAt(const std::optional<Placed>& placed, QPointF viewportPos) const;
    [[nodiscard]] OrderRef refOf(const std::string& id) const;
    void settleSwipe(double to);
    // The orders as shown, from the top; the first one in view; the current
    // row, brought into view (order_rows_keys.cpp).
    [[nodiscard]] std::vector<std::string> shownOrderIds() const;
    [[nodiscard]] std::string firstOrderInView() const;
    void makeCurrent(const std::string& orderId);
    [[nodiscard]] double swipeOffsetNow(qint64 now) const;

    Callbacks m_callbacks;
    std::optional<std::vector<OrderListItem>> m_target;
    std::optional<std::vector<Row>> m_displayed;
    std::vector<Leaving> m_leaving;
    std::unordered_set<QString> m_entered;
    std::vector<OrderListItem> m_plain;  // the rows of the plain list
    std::vector<double> m_plainTops;     // their tops below the band, one more for the end
    bool m_animated = true;
    bool m_syncScheduled = false;
    int m_generation = 0;
    std::optional<orders_list::DisplaySync> m_lastSync;
    std::set<std::string> m_selection;
    std::optional<std::string> m_focusedId;
    std::string m_currentId;
    OrderCardStore m_store;
    std::vector<OrderCardColumn> m_columns;
    double m_cellsHeight = 50;
    Footer m_footer = Footer::none;
    struct CachedHeight {
        std::weak_ptr<const Order> order;
        double height = 0;
    };
    mutable std::unordered_map<const Order*, CachedHeight> m_heights;  // at m_heightsWidth
    mutable double m_heightsWidth = -1;
    std::optional<Swipe> m_swipe;
    QPointF m_pressAt;
    std::optional<PartAt> m_pressPart;  // none: the press began off any order
    bool m_dragging = false;
    bool m_horizontalDrag = false;
    double m_pull = 0;
    std::unique_ptr<ClockTimer> m_ticker;
    QPushButton* m_loadMore = nullptr;
    SelvoAnimatedLogo* m_loading = nullptr;
};

}  // namespace selvo::ui
