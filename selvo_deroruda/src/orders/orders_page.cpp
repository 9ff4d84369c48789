#include "selvo_deroruda/src/orders/orders_page.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_orders_entry.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/auth/auth_bloc.h"
#include "selvo_deroruda/src/order_card/order_cards_view.h"
#include "selvo_deroruda/src/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/orders/orders_bloc.h"
#include "selvo_deroruda/src/orders/orders_date_range.h"
#include "selvo_deroruda/src/orders/orders_filter_bar.h"
#include "selvo_deroruda/src/orders/orders_filter_button.h"
#include "selvo_deroruda/src/orders/orders_filter_choices.h"
#include "selvo_deroruda/src/orders/orders_scope.h"
#include "selvo_deroruda/src/delivery_send/yalidine/yalidine_entry.h"
#include "selvo_deroruda/src/delivery_send/other_couriers/couriers_entry.h"
#include "selvo_deroruda/widgets/date_range/date_picker_sheet.h"
#include "selvo_deroruda/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/widgets/filters/smart_filter_bar.h"
#include "selvo_deroruda/widgets/menu/menu_placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// An active filter's chip: its name in a tinted pill with a close button.
class OrdersFilterChip final : public QWidget {
public:
    OrdersFilterChip(const QString& text, std::function<void()> onTap, std::function<void()> onClear)
        : m_onTap(std::move(onTap))
    {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 4, 4, 4);
        row->setSpacing(4);
        m_label = new QLabel(text);
        m_label->setObjectName(QStringLiteral("chipLabel"));
        row->addWidget(m_label);
        auto* clear = new FilterIconButton(icons::close(), [](const ColorScheme& c) { return c.onPrimaryContainer; }, 16, 24);
        clear->setObjectName(QStringLiteral("chipClear"));
        row->addWidget(clear);
        connect(clear, &QAbstractButton::clicked, this, [onClear = std::move(onClear)] { onClear(); });
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(roundedRect(box, box.height() / 2), withOpacity(theme.colors.primaryContainer, 0.7));
        m_label->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onPrimaryContainer.name()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (m_onTap && rect().contains(event->position().toPoint()))
            m_onTap();
    }

private:
    QLabel* m_label;
    std::function<void()> m_onTap;
};

QString dayRangeText(const OrderListFilters& f)
{
    const auto day = [](const std::optional<DateTime>& at) {
        return at ? qDateTimeOf(*at).toString(QStringLiteral("yyyy/MM/dd")) : QStringLiteral("…");
    };
    return day(f.createdAfter) + QStringLiteral(" – ") + day(f.createdBefore);
}

class OrdersPage final : public QWidget {
public:
    OrdersPage(QString storeId, QWidget* parent) : QWidget(parent), m_storeId(std::move(storeId))
    {
        setObjectName(QStringLiteral("ordersPage"));
        m_bloc = new OrdersBloc(this);
        readSavedFilters();

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 12, 16, 16);
        column->setSpacing(12);

        OrdersSmartFilterBar::Inputs in;
        in.filters = m_filters;
        in.onFiltersChanged = [this](OrderListFilters next) { setFilters(std::move(next)); };
        in.buildFilterChip = [this](const QString& key, QWidget* parentWidget) { return buildChip(key, parentWidget); };
        in.savedFilters = m_saved;
        in.onSavedFiltersChanged = [this](std::vector<SavedFilter> list) {
            m_saved = std::move(list);
            writeSavedFilters();
        };
        in.onRefresh = [this] { m_bar->setFilters(m_filters); };
        in.builderFields = builderFields();
        m_bar = new OrdersSmartFilterBar(std::move(in), this);
        column->addWidget(m_bar);
        // The Ecotrack dialogs, until the orders list has its row and bulk menus.
        column->addWidget(createEcotrackOrdersEntry(m_storeId, [this] { return listedOrders(); }, this), 0, Qt::AlignLeading);
        addYalidineEntry(column);

        m_body = new QWidget;
        m_body->setObjectName(QStringLiteral("ordersListPlaceholder"));
        auto* body = new QVBoxLayout(m_body);
        body->addStretch(1);
        m_title = new QLabel;
        m_title->setObjectName(QStringLiteral("ordersPlaceholderTitle"));
        m_title->setAlignment(Qt::AlignCenter);
        QFont titleFont = RootScope::themeOf(this).text.titleLarge.font();
        m_title->setFont(titleFont);
        m_text = new QLabel;
        m_text->setWordWrap(true);
        m_text->setAlignment(Qt::AlignCenter);
        m_count = new QLabel;
        m_count->setObjectName(QStringLiteral("ordersMatching"));
        m_count->setAlignment(Qt::AlignCenter);
        body->addWidget(m_title);
        body->addWidget(m_text);
        body->addWidget(m_count);
        body->addStretch(2);
        column->addWidget(m_body, 1);
        // The loaded orders as cards until the list screen lands.
        OrderCardsView::Inputs cards;
        cards.onStatusChosen = [this](std::string id, OrderUpdate update) {
            m_bloc->add(orders_event::Update{std::move(id), std::move(update)});
        };
        m_cards = new OrderCardsView(std::move(cards));
        m_cards->hide();
        column->addWidget(m_cards, 1);
        if (ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this))
            connect(stores, &ReraviriStoresBloc::stateChanged, this, [this] { renderCardStore(); });
        renderCardStore();

        connect(m_bloc, &OrdersBloc::stateChanged, this, [this] { render(); });
        // The first page after the first frame.
        QMetaObject::invokeMethod(this, [this] { load(1); }, Qt::QueuedConnection);
        render();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            render();
    }

private:
    // The Yalidine dialogs over the page's orders, until the list has row and bulk menus.
    void addYalidineEntry(QVBoxLayout* column)
    {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(yalidineOrdersEntry(m_storeId, [this] { return m_bloc->state().orders.value_or(OrderRefs{}); }, this));
        row->addWidget(otherCouriersOrdersEntry(m_storeId, [this] { return m_bloc->state().orders.value_or(OrderRefs{}); }, this));
        column->addLayout(row);
    }

    void load(std::int64_t page)
    {
        m_bloc->add(orders_event::Load{m_storeId.toStdString(), m_filters, page, std::nullopt});
    }

    [[nodiscard]] std::vector<Order> listedOrders() const
    {
        std::vector<Order> listed;
        if (const auto& orders = m_bloc->state().orders)
            for (const auto& order : m_filters.applyTo(*orders))
                listed.push_back(*order);
        return listed;
    }

    void setFilters(OrderListFilters next)
    {
        m_filters = std::move(next);
        m_bar->setFilters(m_filters);
        load(1);
        render();
    }

    void render()
    {
        const auto& t = ordersTexts(this).ordersView().filterBar();
        m_title->setText(t.placeholderTitle());
        m_text->setText(t.placeholderBody());
        const OrdersState& s = m_bloc->state();
        const qint64 shown = s.orders ? qint64(m_filters.applyTo(*s.orders).size()) : 0;
        const qint64 count = s.total ? std::max<qint64>(*s.total, shown) : shown;
        m_count->setText(s.status == FetchStatus::loading || s.status == FetchStatus::initial
                             ? QStringLiteral("…")
                             : t.ordersMatching(int(count)));
        if (s.orders) {
            m_cards->setOrders(m_filters.applyTo(*s.orders));
            m_cards->setVisible(m_cards->count() > 0);
            m_body->setVisible(m_cards->count() == 0);
        }
    }

    void renderCardStore()
    {
        const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
        const AuthBloc* auth = AuthBloc::of(this);
        const std::string user = auth && auth->currentUser() ? auth->currentUser()->id : std::string();
        if (stores && stores->state().store && stores->state().store->id == m_storeId.toStdString())
            m_cards->setStore(orderCardStoreFor(*stores->state().store, user));
    }

    QWidget* buildChip(const QString& key, QWidget* parentWidget)
    {
        const FilterConfigProvider& provider = ordersFilterConfigProvider(this);
        const bool active = orderFilterChecker(key, m_filters);
        QPointer<OrdersPage> self(this);
        OrdersViewFilterButton::Options o;
        o.icon = icons::rounded(provider.getIcon(key).toLatin1().constData());
        o.tooltip = provider.getDisplayName(key);
        o.active = active;
        const QString label = key == QLatin1String("date") ? provider.getDisplayName(key) + QStringLiteral(": ") + dayRangeText(m_filters)
                                                            : provider.getDisplayName(key);
        o.activeBuilder = [self, key, label](MenuController* controller) -> QWidget* {
            return new OrdersFilterChip(
                label, [controller] { controller->toggle(); },
                [self, key] {
                    if (self)
                        self->setFilters(clearFilterKey(self->m_filters, key));
                });
        };
        if (key == QLatin1String("date"))
            o.menuEntries.append(dateContent());
        auto* button = new OrdersViewFilterButton(std::move(o), parentWidget);
        button->setObjectName(QStringLiteral("filterChip_") + key);
        if (key == QLatin1String("date"))
            m_dateButton = button;
        return button;
    }

    QWidget* dateContent()
    {
        QPointer<OrdersPage> self(this);
        OrdersViewDateRangeContent::Options o;
        if (m_filters.createdAfter)
            o.initialStart = qDateTimeOf(*m_filters.createdAfter);
        if (m_filters.createdBefore)
            o.initialEnd = qDateTimeOf(*m_filters.createdBefore);
        o.onChanged = [self](std::optional<DateTimeRange> range) {
            if (!self)
                return;
            if (self->m_dateButton)
                self->m_dateButton->controller()->close();
            // Applied after the menu has closed: the chip is rebuilt.
            QMetaObject::invokeMethod(
                self.data(),
                [self, range] {
                    if (self)
                        self->setFilters(chooseDateRange(self->m_filters, range));
                },
                Qt::QueuedConnection);
        };
        auto* content = new OrdersViewDateRangeContent(std::move(o));
        content->setFixedWidth(360);
        return content;
    }

    [[nodiscard]] std::vector<FilterFieldConfig> builderFields() const
    {
        std::vector<FilterFieldOption> statuses;
        for (const auto& entry : EnumTable<OrderStatus>::entries) {
            const QString wire = QString::fromUtf8(entry.wire.data(), qsizetype(entry.wire.size()));
            statuses.push_back({wire, wire});
        }
        return {
            {QStringLiteral("status"), QStringLiteral("Status"), icons::rounded("flag"), FilterFieldType::select, statuses},
            {QStringLiteral("customerName"), QStringLiteral("Customer"), icons::rounded("person"), FilterFieldType::text, {}},
            {QStringLiteral("customerPhone"), QStringLiteral("Phone"), icons::rounded("call"), FilterFieldType::text, {}},
            {QStringLiteral("shippingState"), QStringLiteral("Wilaya"), icons::rounded("location_on"), FilterFieldType::text, {}},
            {QStringLiteral("total"), QStringLiteral("Total"), icons::rounded("payments"), FilterFieldType::number, {}},
            {QStringLiteral("createdAt"), QStringLiteral("Created"), icons::rounded("calendar_month"), FilterFieldType::date, {}},
        };
    }

    void readSavedFilters()
    {
        RootScope* scope = RootScope::of(this);
        PreferencesStore* store = scope ? scope->holder<PreferencesStore>() : nullptr;
        if (!store)
            return;
        try {
            if (const std::optional<QString> text = store->getString(QString::fromLatin1(kOrdersSavedFiltersKey)))
                m_saved = savedFiltersFromText(text->toStdString());
        } catch (const std::exception&) {
            // An unreadable list is ignored; the page starts without one.
        }
    }

    void writeSavedFilters()
    {
        RootScope* scope = RootScope::of(this);
        PreferencesStore* store = scope ? scope->holder<PreferencesStore>() : nullptr;
        if (!store)
            return;
        try {
            store->setString(QString::fromLatin1(kOrdersSavedFiltersKey), QString::fromStdString(savedFiltersToText(m_saved)));
        } catch (const std::exception&) {
            // Not saved; the list stays for this page.
        }
    }

    QString m_storeId;
    OrdersBloc* m_bloc = nullptr;
    OrderListFilters m_filters;
    std::vector<SavedFilter> m_saved;
    OrdersSmartFilterBar* m_bar = nullptr;
    QPointer<OrdersViewFilterButton> m_dateButton;
    QWidget* m_body = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_count = nullptr;
    OrderCardsView* m_cards = nullptr;
};

}  // namespace

QWidget* createOrdersPage(const QString& storeId, QWidget* parent)
{
    return new OrdersPage(storeId, parent);
}

}  // namespace selvo::ui
