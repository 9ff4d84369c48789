#include "selvo_deroruda/src/orders/orders_filter_layout.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_orders_entry.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/core/theme.h"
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

}  // namespace

OrdersFilterLayout::OrdersFilterLayout(OrderListFilters filters, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks)), m_filters(std::move(filters))
{
    setObjectName(QStringLiteral("ordersFilterLayout"));
    readSavedFilters();

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 6, 16, 6);
    column->setSpacing(6);

    OrdersSmartFilterBar::Inputs in;
    in.filters = m_filters;
    in.onFiltersChanged = [this](OrderListFilters next) { change(std::move(next)); };
    in.buildFilterChip = [this](const QString& key, QWidget* parentWidget) { return buildChip(key, parentWidget); };
    in.savedFilters = m_saved;
    in.onSavedFiltersChanged = [this](std::vector<SavedFilter> list) {
        m_saved = std::move(list);
        writeSavedFilters();
    };
    in.onRefresh = [this] {
        m_bar->setFilters(m_filters);
        if (m_hooks.onRefresh)
            m_hooks.onRefresh();
    };
    in.builderFields = builderFields();
    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    m_bar = new OrdersSmartFilterBar(std::move(in), this);
    top->addWidget(m_bar, 1);
    // The courier dialogs over the listed orders, until the list has its row and bulk menus.
    const QString storeId = m_hooks.storeId;
    top->addWidget(createEcotrackOrdersEntry(storeId, [this] { return m_hooks.listedOrders(); }, this));
    top->addWidget(yalidineOrdersEntry(storeId, [this] { return m_hooks.heldOrders(); }, this));
    top->addWidget(otherCouriersOrdersEntry(storeId, [this] { return m_hooks.heldOrders(); }, this));
    column->addLayout(top);
}

OrdersFilterLayout::~OrdersFilterLayout() = default;

void OrdersFilterLayout::setFilters(const OrderListFilters& filters)
{
    m_filters = filters;
    m_bar->setFilters(m_filters);
}

void OrdersFilterLayout::change(OrderListFilters next)
{
    setFilters(next);
    if (m_hooks.onFiltersChanged)
        m_hooks.onFiltersChanged(std::move(next));
}

QWidget* OrdersFilterLayout::buildChip(const QString& key, QWidget* parentWidget)
{
    const FilterConfigProvider& provider = ordersFilterConfigProvider(this);
    const bool active = orderFilterChecker(key, m_filters);
    QPointer<OrdersFilterLayout> self(this);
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
                    self->change(clearFilterKey(self->m_filters, key));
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

QWidget* OrdersFilterLayout::dateContent()
{
    QPointer<OrdersFilterLayout> self(this);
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
                    self->change(chooseDateRange(self->m_filters, range));
            },
            Qt::QueuedConnection);
    };
    auto* content = new OrdersViewDateRangeContent(std::move(o));
    content->setFixedWidth(360);
    return content;
}

std::vector<FilterFieldConfig> OrdersFilterLayout::builderFields() const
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

void OrdersFilterLayout::readSavedFilters()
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

void OrdersFilterLayout::writeSavedFilters()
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

}  // namespace selvo::ui
