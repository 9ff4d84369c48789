#include "selvo_deroruda/src/orders/state/orders_filter_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter_dialog.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"

#include <QCoroSignal>
#include <QPointer>
#include <QVBoxLayout>

#include <map>
#include <optional>

namespace selvo::ui {

namespace {

SavedFilterEntry entryOf(const SavedFilter& filter)
{
    return {QString::fromStdString(filter.id), QString::fromStdString(filter.name)};
}

}  // namespace

ProductPicker routeProductPicker()
{
    return [](QWidget* context, QString storeId) -> QCoro::Task<std::any> {
        Navigation* navigation = Navigation::of(context);
        if (!navigation)
            co_return std::any();
        const QString location = QStringLiteral("/stores/") + storeId + QStringLiteral("/products");
        Json extra = Json::object({{"multiple", true}, {"mode", "select"}});
        QPointer<Navigation> guard(navigation);
        const QString from = navigation->location();
        navigation->push(location, std::any(std::move(extra)));
        // Wait until the picker's page is left again.
        while (guard) {
            auto changed = qCoro(guard.data(), &Navigation::locationChanged);
            const QString now = co_await std::move(changed);
            if (!now.startsWith(location))
                break;
        }
        co_return std::any();
    };
}

const FilterConfigProvider& ordersFilterConfigProvider(const QObject* context)
{
    // One per language: the labels follow a language switch.
    static std::map<Language, FilterConfigProvider> providers;
    const RootScope* scope = RootScope::of(context);
    const Language language = scope ? scope->language() : Language::ar;
    if (const auto found = providers.find(language); found != providers.end())
        return found->second;
    FilterConfigProvider made = [context] {
        const i18n::Translations& texts = ordersTexts(context);
        const auto& f = texts.ordersView().filters();
        FilterConfigProvider p;
        p.configs = {
            {QStringLiteral("date"), {f.dateFilter(), QStringLiteral("calendar_month")}},
            {QStringLiteral("tag"), {f.tagsFilter(), QStringLiteral("sell")}},
            {QStringLiteral("member"), {f.confirmedByFilter(), QStringLiteral("how_to_reg")}},
            {QStringLiteral("product"), {f.productFilter(), QStringLiteral("inventory_2")}},
            {QStringLiteral("shippingState"), {f.stateFilter(), QStringLiteral("location_on")}},
            {QStringLiteral("deliveryService"), {f.deliveryServiceFilter(), QStringLiteral("local_shipping")}},
            {QStringLiteral("deliveryStatus"), {f.deliveryStatusFilter(), QStringLiteral("fact_check")}},
            {QStringLiteral("paymentStatus"), {f.paymentStatusFilter(), QStringLiteral("payments")}},
            {QStringLiteral("source"), {texts.g().source(), QStringLiteral("campaign")}},
            {QStringLiteral("status"), {f.orderStatusFilter(), QStringLiteral("flag")}},
            {QStringLiteral("customStatus"), {f.customStatusFilter(), QStringLiteral("label")}},
        };
        return p;
    }();
    return providers.emplace(language, std::move(made)).first->second;
}

OrdersSmartFilterBar::OrdersSmartFilterBar(Inputs inputs, QWidget* parent)
    : QWidget(parent), m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("ordersSmartFilterBar"));
    if (m_inputs.filterKeys.isEmpty())
        m_inputs.filterKeys = ordersFilterKeys();
    if (!m_inputs.pickProduct)
        m_inputs.pickProduct = routeProductPicker();

    SmartFilterBarHost host;
    host.filterConfigs = [this] { return ordersFilterConfigProvider(this); };
    host.availableFilters = m_inputs.filterKeys;
    host.filters = [this] { return m_inputs.filters.snapshot(); };
    host.isFilterActive = [this](const QString& key, const Json&) { return orderFilterChecker(key, m_inputs.filters); };
    host.getActiveSavedFilterId = [this](const Json&) {
        const auto& applied = m_inputs.filters.savedFilter;
        return applied ? std::optional<QString>(QString::fromStdString(applied->id)) : std::nullopt;
    };
    host.onSavedFilterToggled = [this](const SavedFilterEntry& entry, bool activate) {
        if (!activate) {
            choose(m_inputs.filters.clearSavedFilter());
            return;
        }
        for (const SavedFilter& filter : m_inputs.savedFilters)
            if (filter.id == entry.id.toStdString()) {
                OrderListFilters next = m_inputs.filters;
                next.savedFilter = filter;
                choose(std::move(next));
            }
    };
    host.buildFilterChip = [this](const QString& key, QWidget* parentWidget) -> QWidget* {
        return m_inputs.buildFilterChip ? m_inputs.buildFilterChip(key, parentWidget) : nullptr;
    };
    host.savedFilters = [this] {
        QList<SavedFilterEntry> entries;
        for (const SavedFilter& filter : m_inputs.savedFilters)
            entries.append(entryOf(filter));
        return entries;
    };
    host.onSavedFiltersChanged = [this](QList<SavedFilterEntry> entries) {
        // The generic bar hands back entries; map them to the full filters,
        // taking a just-created one from the editor's last result.
        std::vector<SavedFilter> next;
        for (const SavedFilterEntry& entry : entries) {
            const std::string id = entry.id.toStdString();
            auto known = std::find_if(m_inputs.savedFilters.begin(), m_inputs.savedFilters.end(),
                                      [&](const SavedFilter& f) { return f.id == id; });
            if (known != m_inputs.savedFilters.end())
                next.push_back(*known);
            else if (m_lastEdited && m_lastEdited->id == id)
                next.push_back(*m_lastEdited);
        }
        m_inputs.savedFilters = next;
        if (m_inputs.onSavedFiltersChanged)
            m_inputs.onSavedFiltersChanged(next);
        // The applied one follows its edit, and goes with its deletion.
        if (const auto& applied = m_inputs.filters.savedFilter) {
            const auto kept = std::find_if(next.begin(), next.end(), [&](const SavedFilter& f) { return f.id == applied->id; });
            if (kept == next.end()) {
                choose(m_inputs.filters.clearSavedFilter());
            } else if (!(*kept == *applied)) {
                OrderListFilters edited = m_inputs.filters;
                edited.savedFilter = *kept;
                choose(std::move(edited));
            }
        }
    };
    host.selectedCount = [this] { return int(m_inputs.selectedOrders.size()); };
    host.itemCount = [this] { return std::optional<int>(int(m_inputs.shownOrders.size())); };
    host.onSelectionChanged = [this](bool all) {
        if (m_inputs.onSelectionChanged)
            m_inputs.onSelectionChanged(all ? m_inputs.shownOrders : OrderRefs{});
    };
    host.onStateChanged = [this] {
        if (m_inputs.onRefresh)
            m_inputs.onRefresh();
    };
    // A member coroutine: the closure may go while the editor is open.
    host.onCreateSavedFilter = [this](QWidget* context, std::optional<SavedFilterEntry> toEdit) {
        return editSavedFilter(context, std::move(toEdit));
    };
    host.onOpenProductFilter = [this](QWidget* context) { return openProductPicker(context); };
    host.onOpenDateFilter = [this](QWidget* context) { openDateSheet(context); };
    host.getFilterSubmenuItems = [this](const QString& key, QWidget* context) { return choiceMenu(key, context); };

    PreferencesStore* preferences = nullptr;
    if (RootScope* scope = RootScope::of(parent ? static_cast<QObject*>(parent) : this))
        preferences = scope->holder<PreferencesStore>();
    m_bar = new SmartFilterBar(std::move(host), preferences, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bar);
}

QCoro::Task<std::optional<SavedFilterEntry>> OrdersSmartFilterBar::editSavedFilter(QWidget* context,
                                                                                 std::optional<SavedFilterEntry> toEdit)
{
    QPointer<OrdersSmartFilterBar> self(this);
    std::optional<SavedFilter> editing;
    if (toEdit) {
        for (const SavedFilter& f : m_inputs.savedFilters)
            if (f.id == toEdit->id.toStdString())
                editing = f;
    }
    std::vector<FilterFieldConfig> fields = m_inputs.builderFields ? m_inputs.builderFields(context) : std::vector<FilterFieldConfig>{};
    auto showing = SavedFilterDialog::show(context, std::move(fields), editing);
    std::optional<SavedFilter> result = co_await std::move(showing);
    if (!self || !result)
        co_return std::nullopt;
    m_lastEdited = result;
    co_return entryOf(*result);
}

void OrdersSmartFilterBar::setFilters(OrderListFilters filters)
{
    m_inputs.filters = std::move(filters);
    m_bar->refresh();
}

void OrdersSmartFilterBar::setSavedFilters(std::vector<SavedFilter> filters)
{
    m_inputs.savedFilters = std::move(filters);
    m_bar->refresh();
}

void OrdersSmartFilterBar::setSelection(OrderRefs selected, OrderRefs shown)
{
    m_inputs.selectedOrders = std::move(selected);
    m_inputs.shownOrders = std::move(shown);
    m_bar->refresh();
}

void OrdersSmartFilterBar::choose(OrderListFilters next)
{
    if (m_inputs.onFiltersChanged)
        m_inputs.onFiltersChanged(std::move(next));
}

const Store* OrdersSmartFilterBar::currentStore() const
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    if (!stores || !stores->state().store)
        return nullptr;
    return &*stores->state().store;
}

QCoro::Task<> OrdersSmartFilterBar::openProductPicker(QWidget* context)
{
    const Store* store = currentStore();
    if (!store)
        co_return;
    QPointer<OrdersSmartFilterBar> self(this);
    auto picker = m_inputs.pickProduct;
    auto picking = picker(context, QString::fromStdString(store->id));
    const std::any result = co_await std::move(picking);
    if (!self)
        co_return;
    if (std::optional<OrderListFilters> next = chooseProduct(m_inputs.filters, result))
        choose(std::move(*next));
}

void OrdersSmartFilterBar::openDateSheet(QWidget* context)
{
    DateRangePickerContent::Options options;
    if (m_inputs.filters.createdAfter)
        options.initialStartDate = qDateTimeOf(*m_inputs.filters.createdAfter);
    if (m_inputs.filters.createdBefore)
        options.initialEndDate = qDateTimeOf(*m_inputs.filters.createdBefore);
    options.now = [context = QPointer<QWidget>(context)] { return scopeWallClock(context.data()); };
    QPointer<OrdersSmartFilterBar> self(this);
    // The sheet closes itself on the first report; then the filters follow.
    auto waiting = [](QPointer<OrdersSmartFilterBar> bar, QWidget* where,
                      DateRangePickerContent::Options o) -> QCoro::Task<> {
        auto sheet = showDateRangePickerSheet(where, std::move(o));
        const std::optional<AppliedDateRange> applied = co_await std::move(sheet);
        if (bar && applied)
            bar->choose(chooseDateRange(bar->m_inputs.filters, applied->range));
    };
    waiting(self, context, std::move(options));
}

}  // namespace selvo::ui
