#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_send_failure.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_bulk.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_send.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// The rows of one tab, as positions in the bulk state.
class ZimouRowsModel final : public QAbstractListModel {
public:
    explicit ZimouRowsModel(QObject* parent) : QAbstractListModel(parent) {}
    void setRows(std::vector<std::size_t> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }
    [[nodiscard]] std::size_t rowAt(int i) const { return m_rows.at(std::size_t(i)); }
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    QVariant data(const QModelIndex&, int) const override { return {}; }

private:
    std::vector<std::size_t> m_rows;
};

constexpr int kZimouRowHeight = 64;
constexpr int kZimouLineHeight = 20;

int zimouFieldLines(const ZimouBulkRow& row)
{
    return row.validationError ? int(std::min<std::size_t>(3, row.validationError->errors().size())) : 0;
}

// One painted card per row: badge, "Order #id" over the name, the amount, the error box.
class ZimouRowDelegate final : public QStyledItemDelegate {
public:
    ZimouRowDelegate(const ZimouBulkSend* bulk, const ZimouRowsModel* model, QWidget* view)
        : QStyledItemDelegate(view), m_bulk(bulk), m_model(model), m_view(view)
    {
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ZimouBulkRow& row = m_bulk->rows().at(m_model->rowAt(index.row()));
        const int extra = row.failed() ? 8 + kZimouLineHeight * (1 + zimouFieldLines(row)) : 0;
        return {option.rect.width(), kZimouRowHeight + extra + 8};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const ZimouBulkRow& row = m_bulk->rows().at(m_model->rowAt(index.row()));
        const Theme& theme = RootScope::themeOf(m_view);
        const auto& tr = i18n::translationsOf(m_view);
        const Qt::LayoutDirection dir = m_view->layoutDirection();
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(option.rect).adjusted(2, 4, -2, -4);
        painter->fillPath(roundedRect(card, 12), theme.colors.surfaceContainerLow);
        const QColor tint = row.isSent ? QColor(0x2e, 0x7d, 0x32) : row.failed() ? theme.colors.error : QColor(0x1e, 0x88, 0xe5);
        const QRectF badge = mirrored(QRectF(card.left() + 12, card.top() + 12, 40, 40), card, dir);
        QColor soft = tint;
        soft.setAlpha(36);
        painter->fillPath(roundedRect(badge, 10), soft);
        const Glyph glyph = row.isSent ? icons::rounded("check_circle")
                            : row.failed() ? icons::rounded("warning")
                                           : icons::rounded("schedule");
        paintGlyph(*painter, badge.adjusted(8, 8, -8, -8), glyph, tint, 24);
        const QString amount = dinarsText(row.order.total.toDouble(), tr);
        QFont bold = theme.text.titleSmall.font();
        const QRectF amountBox = mirrored(QRectF(card.right() - 150, card.top() + 12, 110, 40), card, dir);
        painter->setFont(bold);
        painter->setPen(theme.colors.onSurface);
        painter->drawText(amountBox, Qt::AlignVCenter | endSide(dir), amount);
        if (!row.isSent)
            paintGlyph(*painter, mirrored(QRectF(card.right() - 34, card.top() + 22, 20, 20), card, dir),
                       icons::rounded("edit"), theme.colors.primary, 20);
        const QRectF text = mirrored(QRectF(card.left() + 64, card.top() + 10, card.width() - 64 - 160, 44), card, dir);
        const int align = Qt::AlignVCenter | Qt::AlignLeading;
        painter->drawText(text.adjusted(0, 0, 0, -22), align, tr.ordersView().dialogs().zimou().orderNumber(courierText(row.order.id)));
        painter->setFont(theme.text.bodyMedium.font());
        painter->setPen(theme.colors.onSurfaceVariant);
        const QString name = row.order.customerName ? courierText(*row.order.customerName) : tr.ordersView().dialogs().customer();
        painter->drawText(text.adjusted(0, 22, 0, 0), align,
                          elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), name, int(text.width())));
        if (row.failed()) {
            const int lines = 1 + zimouFieldLines(row);
            const QRectF box(card.left() + 12, card.top() + kZimouRowHeight, card.width() - 24, kZimouLineHeight * lines + 4);
            QColor light = theme.colors.error;
            light.setAlpha(24);
            painter->fillPath(roundedRect(box, 8), light);
            painter->setPen(theme.colors.error);
            const QString message = row.errorMessage ? row.errorMessage->in(tr)
                                    : row.validationError ? courierText(row.validationError->message())
                                                          : tr.app().orders().dialogs().noest().unknownError();
            const QRectF first = mirrored(QRectF(box.left() + 8, box.top() + 2, box.width() - 16, kZimouLineHeight), box, dir);
            painter->drawText(first, align, elidedInOwnDirection(QFontMetricsF(painter->fontMetrics()), message, int(first.width())));
            if (row.validationError) {
                int i = 0;
                for (const auto& [field, messages] : row.validationError->errors()) {
                    if (i == 3)
                        break;
                    ++i;
                    const QRectF line = first.translated(0, kZimouLineHeight * i);
                    painter->drawText(line, align, QStringLiteral("• ") + tr.g().labelled(courierText(field),
                                                                          courierText(joinTexts(messages, ", "))));
                }
            }
        }
        painter->restore();
    }

private:
    const ZimouBulkSend* m_bulk;
    const ZimouRowsModel* m_model;
    QWidget* m_view;
};

class ZimouBulkDialog final : public QWidget {
public:
    ZimouBulkDialog(ZimouBulkSend* bulk, QPointer<QWidget> screen, Store store, QWidget* parent)
        : QWidget(parent), m_bulk(bulk), m_screen(std::move(screen)), m_store(std::move(store))
    {
        setObjectName(QStringLiteral("zimouBulkDialog"));
        setAttribute(Qt::WA_StyledBackground);
        bulk->setParent(this);
        const Theme& theme = RootScope::themeOf(parent);
        setStyleSheet(QStringLiteral("#zimouBulkDialog { background: %1; border-radius: 24px; }")
                          .arg(theme.colors.surfaceContainerHigh.name()));
        setFixedWidth(560);
        setMinimumHeight(560);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(20, 20, 20, 16);
        column->setSpacing(12);
        m_title = new QLabel;
        m_title->setFont(theme.text.titleLarge.font());
        column->addWidget(m_title);
        auto* counters = new QWidget;
        counters->setObjectName(QStringLiteral("zimouCounters"));
        counters->setAttribute(Qt::WA_StyledBackground);
        counters->setStyleSheet(QStringLiteral("#zimouCounters { background: %1; border-radius: 12px; }")
                                    .arg(theme.colors.surfaceContainerLow.name()));
        auto* countersRow = new QHBoxLayout(counters);
        for (int i = 0; i < 3; ++i) {
            m_counters[i] = new QLabel;
            m_counters[i]->setObjectName(QStringLiteral("zimouCounter%1").arg(i));
            m_counters[i]->setAlignment(Qt::AlignCenter);
            countersRow->addWidget(m_counters[i], 1);
        }
        column->addWidget(counters);
        auto* tabs = new QHBoxLayout;
        for (int i = 0; i < 2; ++i) {
            m_tabs[i] = new QPushButton;
            m_tabs[i]->setObjectName(QStringLiteral("zimouTab%1").arg(i));
            m_tabs[i]->setCheckable(true);
            m_tabs[i]->setProperty("variant", "text");
            m_tabs[i]->setStyleSheet(QStringLiteral("QPushButton:checked { border-bottom: 2px solid %1; border-radius: 0; }")
                                         .arg(theme.colors.primary.name()));
            connect(m_tabs[i], &QPushButton::clicked, this, [this, i] { m_bulk->selectTab(i); });
            tabs->addWidget(m_tabs[i], 1);
        }
        column->addLayout(tabs);
        m_model = new ZimouRowsModel(this);
        m_list = new QListView;
        m_list->setObjectName(QStringLiteral("zimouRows"));
        m_list->setModel(m_model);
        m_list->setItemDelegate(new ZimouRowDelegate(bulk, m_model, m_list));
        m_list->setFrameShape(QFrame::NoFrame);
        m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        m_list->setUniformItemSizes(false);
        m_list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        connect(m_list, &QListView::clicked, this, [this](const QModelIndex& index) { edit(m_model->rowAt(index.row())); });
        column->addWidget(m_list, 1);
        m_empty = new QLabel;
        m_empty->setObjectName(QStringLiteral("zimouEmpty"));
        m_empty->setAlignment(Qt::AlignCenter);
        column->addWidget(m_empty, 1);
        auto* actions = new QHBoxLayout;
        actions->addStretch(1);
        m_close = new QPushButton;
        m_close->setObjectName(QStringLiteral("zimouClose"));
        m_close->setProperty("variant", "text");
        connect(m_close, &QPushButton::clicked, this, [this] {
            if (auto* route = Route::of(this))
                route->close(true);
        });
        m_send = new QPushButton;
        m_send->setObjectName(QStringLiteral("zimouSend"));
        m_send->setProperty("variant", "filled");
        connect(m_send, &QPushButton::clicked, this, [this] { send(); });
        actions->addWidget(m_close);
        actions->addWidget(m_send);
        column->addLayout(actions);
        connect(bulk, &ZimouBulkSend::changed, this, &ZimouBulkDialog::render);
        render();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::LanguageChange)
            render();
        QWidget::changeEvent(event);
    }

private:
    void render()
    {
        const auto& tr = i18n::translationsOf(this);
        const auto& z = tr.ordersView().dialogs().zimou();
        const auto& b = tr.ordersView().dialogs().bulk();
        const Theme& theme = RootScope::themeOf(this);
        const auto pending = m_bulk->pendingRows();
        const auto sent = m_bulk->sentRows();
        m_title->setText(z.sendOrdersToZimouExpress());
        const std::tuple<QString, std::size_t, QColor> counters[] = {
            {z.total(), m_bulk->rows().size(), QColor(0x1e, 0x88, 0xe5)},
            {z.pending(), pending.size(), QColor(0xef, 0x6c, 0x00)},
            {z.sent(), sent.size(), QColor(0x2e, 0x7d, 0x32)}};
        for (int i = 0; i < 3; ++i) {
            const auto& [label, value, colour] = counters[i];
            m_counters[i]->setText(QStringLiteral("<div>%1</div><div style='font-size:18px; font-weight:700; color:%2'>%3</div>")
                                       .arg(label.toHtmlEscaped(), colour.name())
                                       .arg(value));
        }
        m_tabs[0]->setText(z.pendingTab(int(pending.size())));
        m_tabs[1]->setText(z.sentTab(int(sent.size())));
        m_tabs[0]->setIcon(glyphIcon(icons::rounded("schedule"), theme.colors.primary, 18));
        m_tabs[1]->setIcon(glyphIcon(icons::rounded("check_circle"), theme.colors.primary, 18));
        const int tab = m_bulk->selectedTab();
        for (int i = 0; i < 2; ++i)
            m_tabs[i]->setChecked(i == tab);
        const auto& shown = tab == 0 ? pending : sent;
        m_model->setRows(shown);
        m_list->setVisible(!shown.empty());
        m_empty->setVisible(shown.empty());
        m_empty->setText(tab == 0 ? b.noPendingOrders() : b.noOrdersSentYet());
        m_close->setText(pending.empty() ? tr.g().close() : tr.g().cancel());
        m_close->setEnabled(!m_bulk->isSending());
        m_send->setVisible(!pending.empty());
        m_send->setEnabled(!m_bulk->isSending());
        m_send->setText(m_bulk->isSending() ? z.sending() : z.sendOrders(int(pending.size())));
        m_send->setIcon(glyphIcon(icons::rounded("send", true), theme.colors.onPrimary, 18, isRtl(this)));
    }

    void edit(std::size_t row)
    {
        const ZimouBulkRow& r = m_bulk->rows().at(row);
        if (!r.isSent && !r.changed)  // a changed order is sent again from the list
            editRow(row);
    }

    QCoro::Task<> editRow(std::size_t row);
    QCoro::Task<> send();

    ZimouBulkSend* m_bulk;
    QPointer<QWidget> m_screen;
    Store m_store;
    QLabel* m_title;
    QLabel* m_counters[3];
    QPushButton* m_tabs[2];
    ZimouRowsModel* m_model;
    QListView* m_list;
    QLabel* m_empty;
    QPushButton* m_close;
    QPushButton* m_send;
};

QCoro::Task<> ZimouBulkDialog::editRow(std::size_t row)
{
    // The panel sends the order itself and outlives this call; its row leaves
    // the batch once the parcel exists.
    QPointer<ZimouBulkSend> bulk(m_bulk);
    const Order order = m_bulk->rows().at(row).order;
    std::function<void()> sent = [bulk, id = order.id] {
        if (bulk)
            bulk->markSent(id);
    };
    // The task in a statement of its own: GCC 12 destroys the temporaries of a
    // co_await expression twice.
    auto opening = openZimouSendPanel(this, order, m_store, std::move(sent));
    co_await std::move(opening);
}

QCoro::Task<> ZimouBulkDialog::send()
{
    // The dialog or its list may go while the batch is on its way: its outcome is told over the window then.
    const OutcomePlace told(m_screen ? m_screen.data() : static_cast<QWidget*>(this));
    const ZimouBulkSend::Outcome outcome = co_await m_bulk->sendOrders();
    const auto bulk = [](const i18n::Translations& t) -> const auto& { return t.ordersView().dialogs().bulk(); };
    const ZimouBulkCounts c = outcome.counts;
    const QString why = outcome.text;
    switch (outcome.kind) {
    case ZimouBulkSend::Outcome::nothingToSend:
        told.showInfo([bulk](const i18n::Translations& t) { return bulk(t).noOrdersRemainingToSend(); });
        break;
    case ZimouBulkSend::Outcome::sent:
        told.showSuccess([c](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().orderSentToZimouExpressSuccessfully2(c.created);
        });
        break;
    case ZimouBulkSend::Outcome::partial:
        told.showInfo([c](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().ofOrderSentOrderFailed(c.created, c.sent, c.failed);
        });
        break;
    case ZimouBulkSend::Outcome::fields:
        told.showError(outcome.text);
        break;
    case ZimouBulkSend::Outcome::http:
        told.showError([bulk, why](const i18n::Translations& t) {
            return bulk(t).error(QString()) + (why.isEmpty() ? bulk(t).sendFailed() : why);
        });
        break;
    case ZimouBulkSend::Outcome::other:
        told.showError([bulk, why](const i18n::Translations& t) { return bulk(t).error(QString()) + why; });
        break;
    case ZimouBulkSend::Outcome::none:
        break;
    }
}

}  // namespace

QCoro::Task<> showBulkSendToZimouExpressDialog(QWidget* context, std::vector<Order> orders, Store store)
{
    QPointer<QWidget> guard(context);
    if (!context)
        co_return;
    const auto& tr = i18n::translationsOf(context);
    if (!zimouEnabled(store)) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().zimouExpressIsNotEnabledOr();
        });
        co_return;
    }
    if (orders.empty()) {
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().bulk().noOrdersSelectedToSend();
        });
        co_return;
    }
    std::erase_if(orders, [](const Order& o) { return zimouHeldBy(o).has_value(); });
    if (orders.empty()) {
        showInfoSnackBar(context, [](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().allSelectedOrdersHaveAlreadyBeen();
        });
        co_return;
    }
    const ZimouTexts packageTexts{tr.ordersView().dialogs().customer(), tr.app().orders().dialogs().noest().orderFromStore()};
    std::vector<ZimouState> states;
    std::exception_ptr failure;
    try {
        states = co_await loadZimouStates(store.id);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(guard, [why = deliveryFailureWording(failure, QStringLiteral("\n"))](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().failedToLoadStates(why.in(t));
        });
        co_return;
    }
    auto* bulk = new ZimouBulkSend(store.id, std::move(orders), std::move(states), packageTexts);
    auto* dialog = new ZimouBulkDialog(bulk, guard, store, guard->window());
    auto* route = new DialogRoute(Route::Options{}, dialog, QMargins(16, 16, 16, 16));
    route->setObjectName(QStringLiteral("zimouBulkRoute"));
    route->open(OverlayHost::rootOf(guard));
    broadcastLanguageChange(dialog);
    co_await route->result<bool>();
}

}  // namespace selvo::ui
