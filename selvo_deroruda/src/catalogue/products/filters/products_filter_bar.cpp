#include "selvo_deroruda/src/catalogue/products/filters/products_filter_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/orders/state/orders_filter_button.h"
#include "selvo_deroruda/src/orders/state/orders_filter_choices.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter_dialog.h"
#include "selvo_deroruda/src/catalogue/products/filters/product_ready_filters.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_date_range.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_fields.h"
#include "selvo_deroruda/src/kit/widgets/date_range/date_range_sheet.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace selvo::ui {

namespace {

// A ready-made filter kept under its own name shows that name in the language shown.
SavedFilterEntry productsEntryOf(const SavedFilter& filter, const QWidget* context)
{
    return {QString::fromStdString(filter.id),
            readyFilterName(filter, RootScope::translationsOf(context)).value_or(QString::fromStdString(filter.name))};
}

// One submenu entry: a radio mark, an optional tinted icon and the text.
QAction* productsChoiceAction(const QString& name, bool checked, std::optional<std::pair<Glyph, QColor>> icon,
                              const QString& text, std::function<void()> onChoose, QWidget* context,
                              bool disabled = false)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* leading = new QWidget;
    auto* row = new QHBoxLayout(leading);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    if (!disabled) {
        auto* radio = new GlyphView(icons::rounded(checked ? "radio_button_checked" : "radio_button_unchecked"),
                                    checked ? theme.colors.primary : theme.colors.onSurfaceVariant, 18);
        radio->setObjectName(checked ? QStringLiteral("radioOn") : QStringLiteral("radioOff"));
        row->addWidget(radio);
    }
    if (icon)
        row->addWidget(new GlyphView(icon->first, icon->second, 18));
    auto* menuRow = new FilterMenuRow(leading, text, {}, disabled);
    if (disabled)
        menuRow->label()->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    auto* action = new FilterMenuRowAction(menuRow, nullptr);
    action->setObjectName(QStringLiteral("choice_") + name);
    action->setCheckable(true);
    action->setChecked(checked);
    action->setEnabled(!disabled);
    if (onChoose)
        QObject::connect(action, &QAction::triggered, action, std::move(onChoose));
    return action;
}

PreferencesStore* productsPreferences(const QObject* context)
{
    RootScope* scope = RootScope::of(context);
    return scope ? scope->holder<PreferencesStore>() : nullptr;
}

}  // namespace

QWidget* buildProductsActiveFilterChip(const Glyph& icon, const QString& label, std::function<void()> onPressed,
                                       std::function<void()> onDelete, QWidget* parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    SelvoCard::Options o;
    o.radius = 14;
    o.blur = 10;
    o.onTap = std::move(onPressed);
    auto* card = new SelvoCard(std::move(o), parent);
    card->setObjectName(QStringLiteral("productsActiveFilterChip"));
    card->setFixedHeight(38);
    card->setCursor(Qt::PointingHandCursor);
    auto* body = new QWidget;
    auto* row = new QHBoxLayout(body);
    row->setContentsMargins(10, 0, 4, 0);
    row->setSpacing(6);
    QColor ink = theme.colors.onSurface;
    ink.setAlphaF(0.8);
    row->addWidget(new GlyphView(icon, ink, 16));
    auto* text = new QLabel(label);
    text->setObjectName(QStringLiteral("chipLabel"));
    QFont font = text->font();
    font.setPixelSize(12);
    text->setFont(font);
    QPalette palette = text->palette();
    palette.setColor(QPalette::WindowText, ink);
    text->setPalette(palette);
    row->addWidget(text);
    auto* remove = new FilterIconButton(icons::rounded("delete"), [](const ColorScheme& c) { return c.error; }, 18, 30);
    remove->setObjectName(QStringLiteral("chipDelete"));
    QObject::connect(remove, &QAbstractButton::clicked, remove, [onDelete = std::move(onDelete)] {
        if (onDelete)
            onDelete();
    });
    row->addWidget(remove);
    card->setChild(body);
    return card;
}

ProductsSmartFilterBar::ProductsSmartFilterBar(ProductsFilterHost host, QWidget* parent)
    : QWidget(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("productsSmartFilterBar"));
    SmartFilterBarHost h;
    h.filterConfigs = [this] { return productsFilterConfigProvider(RootScope::translationsOf(this)); };
    h.availableFilters = productsFilterKeys();
    h.filters = [this] {
        // Every part by value: the plain filters and the saved one (which replaces them in the request).
        const ProductListFilters& f = m_host.filters();
        ProductListFilters plain = f;
        plain.savedFilter.reset();
        OrderedJson snapshot = {{"plain", plain.toQueryParams().value()},
                                {"saved", f.savedFilter ? f.savedFilter->toJson().value() : OrderedJson()}};
        return Json(std::move(snapshot));
    };
    h.isFilterActive = [this](const QString& key, const Json&) { return productFilterChecker(key, m_host.filters()); };
    h.getActiveSavedFilterId = [this](const Json&) -> std::optional<QString> {
        const auto& saved = m_host.filters().savedFilter;
        return saved ? std::optional<QString>(QString::fromStdString(saved->id)) : std::nullopt;
    };
    h.buildFilterChip = [this](const QString& key, QWidget* parentWidget) { return buildFilterWidget(key, parentWidget); };
    h.savedFilters = [this] {
        QList<SavedFilterEntry> entries;
        for (const SavedFilter& filter : m_saved)
            entries.append(productsEntryOf(filter, this));
        return entries;
    };
    h.onSavedFiltersChanged = [this](QList<SavedFilterEntry> entries) {
        std::vector<SavedFilter> next;
        for (const SavedFilterEntry& entry : entries) {
            const std::string id = entry.id.toStdString();
            const auto known = std::find_if(m_saved.begin(), m_saved.end(), [&](const SavedFilter& f) { return f.id == id; });
            if (known != m_saved.end())
                next.push_back(*known);
            else if (m_lastCreated && m_lastCreated->id == id)
                next.push_back(*m_lastCreated);
        }
        const auto held = [](const std::vector<SavedFilter>& list, const std::string& id) {
            return std::any_of(list.begin(), list.end(), [&](const SavedFilter& f) { return f.id == id; });
        };
        // The applied one goes with its deletion (a type choice is not in the list).
        const auto& applied = m_host.filters().savedFilter;
        const bool deleted = applied && held(m_saved, applied->id) && !held(next, applied->id);
        const std::vector<SavedFilter> before = std::exchange(m_saved, std::move(next));
        saveSavedFilters(before);
        if (deleted)
            update(m_host.filters().copyWith({.resetSavedFilter = true}));
    };
    h.selectedCount = [this] { return m_host.selectedCount ? m_host.selectedCount() : 0; };
    h.itemCount = [this] { return m_host.shownCount ? m_host.shownCount() : std::nullopt; };
    h.onSelectionChanged = [this](bool all) {
        if (m_host.onSelectAll)
            m_host.onSelectAll(all);
    };
    h.onStateChanged = [this] {
        if (m_host.onStateChanged)
            m_host.onStateChanged();
    };
    h.onCreateSavedFilter = [this](QWidget* context, std::optional<SavedFilterEntry>)
        -> QCoro::Task<std::optional<SavedFilterEntry>> {
        QPointer<ProductsSmartFilterBar> self(this);
        auto showing = SavedFilterDialog::show(context, productFilterFields(), std::nullopt);
        std::optional<SavedFilter> result = co_await std::move(showing);
        if (!self || !result)
            co_return std::nullopt;
        m_lastCreated = result;
        co_return productsEntryOf(*result, this);
    };
    h.onOpenDateFilter = [this](QWidget* context) { openDateSheet(context); };
    h.getFilterSubmenuItems = [this](const QString& key, QWidget* context) { return submenuItems(key, context); };
    h.onSavedFilterToggled = [this](const SavedFilterEntry& entry, bool activate) {
        const std::string id = entry.id.toStdString();
        for (const SavedFilter& filter : m_saved)
            if (filter.id == id)
                return toggleSavedFilter(filter, activate);
        if (!activate)
            update(m_host.filters().copyWith({.resetSavedFilter = true}));
    };
    m_bar = new SmartFilterBar(std::move(h), productsPreferences(parent ? static_cast<QObject*>(parent) : this), this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_bar);
}

ProductsSmartFilterBar::~ProductsSmartFilterBar() = default;

void ProductsSmartFilterBar::refresh()
{
    m_bar->refresh();
}

void ProductsSmartFilterBar::loadSavedFilters()
{
    PreferencesStore* store = productsPreferences(this);
    if (!store)
        return;
    const QString key = QString::fromLatin1(kProductsSavedFiltersKey);
    std::optional<std::string> stored;
    try {
        if (const std::optional<QString> text = store->getString(key))
            stored = text->toStdString();
    } catch (const std::exception&) {
        return;
    }
    std::optional<LoadedProductFilters> loaded = mergeStoredProductFilters(stored, m_host.now());
    if (!loaded)
        return;  // a broken text stays as it is
    m_saved = std::move(loaded->filters);
    if (loaded->write)
        saveSavedFilters({});  // the built-in ones it lacked
    refresh();
}

void ProductsSmartFilterBar::saveSavedFilters(const std::vector<SavedFilter>& before)
{
    // What another list saved meanwhile is kept and shown beside this change.
    if (std::optional<std::vector<SavedFilter>> stored =
            storeSavedFiltersChange(productsPreferences(this), kProductsSavedFiltersKey, before, m_saved))
        m_saved = *std::move(stored);
}

void ProductsSmartFilterBar::update(ProductListFilters next)
{
    if (m_host.updateFilters)
        m_host.updateFilters(std::move(next));
}

void ProductsSmartFilterBar::toggleSavedFilter(const SavedFilter& filter, bool activate)
{
    const ProductListFilters& current = m_host.filters();
    update(activate ? current.copyWith({.savedFilter = filterInForce(filter, m_host.now())})
                    : current.copyWith({.resetSavedFilter = true}));
}

void ProductsSmartFilterBar::applyDateRange(const std::optional<DateTimeRange>& range)
{
    const ProductListFilters& current = m_host.filters();
    if (!range) {
        update(current.clearDates());
        return;
    }
    update(current.copyWith({.createdAfter = localDateTimeOf(range->start), .createdBefore = localDateTimeOf(range->end)}));
}

void ProductsSmartFilterBar::openDateSheet(QWidget* context)
{
    const ProductListFilters& f = m_host.filters();
    auto options = productsViewDateRangeOptions(
        f.createdAfter ? std::optional<QDateTime>(qDateTimeOf(*f.createdAfter)) : std::nullopt,
        f.createdBefore ? std::optional<QDateTime>(qDateTimeOf(*f.createdBefore)) : std::nullopt, {}, m_host.now);
    QPointer<ProductsSmartFilterBar> self(this);
    [](QPointer<ProductsSmartFilterBar> bar, QWidget* where, DateRangePickerContent::Options o) -> QCoro::Task<> {
        auto sheet = showDateRangePickerSheet(where, std::move(o));
        const std::optional<AppliedDateRange> applied = co_await std::move(sheet);
        if (bar && applied)
            bar->applyDateRange(applied->range);
    }(self, context, std::move(options));
}

QList<QAction*> ProductsSmartFilterBar::submenuItems(const QString& key, QWidget* context)
{
    QList<QAction*> out;
    const ProductListFilters current = m_host.filters();
    const auto& texts = ordersTexts(context).productsView();
    QPointer<ProductsSmartFilterBar> self(this);
    const auto pick = [self](ProductListFilters next) {
        return [self, next = std::move(next)] {
            if (self)
                self->update(next);
        };
    };
    const QString all = texts.filterOptions().all();
    if (key == QLatin1String("status")) {
        out.append(productsChoiceAction(QStringLiteral("all"), current.statuses.empty(), std::nullopt, all,
                                        pick(current.clearStatuses()), context));
        for (const ProductStatus status : enumValues<ProductStatus>()) {
            const ProductStatusLook look = productStatusLook(status, context);
            const bool chosen = std::find(current.statuses.begin(), current.statuses.end(), status) != current.statuses.end();
            out.append(productsChoiceAction(QString::fromLatin1(wireString(status).data()), chosen,
                                            std::pair{look.icon, look.color}, look.label,
                                            pick(toggledProductStatus(current, status)),
                                            context));
        }
    } else if (key == QLatin1String("category")) {
        out.append(productsChoiceAction(QStringLiteral("all"), !current.categoryId, std::nullopt, all,
                                        pick(current.clearCategories()), context));
        const auto& categories = m_host.categories();
        if (!categories || categories->empty()) {
            out.append(productsChoiceAction(QStringLiteral("none"), false, std::nullopt, texts.noCategoriesAvailable(), {},
                                            context, true));
        } else {
            for (const Category& category : *categories)
                out.append(productsChoiceAction(QStringLiteral("category_") + QString::fromStdString(category.id),
                                                current.categoryId == category.id, std::nullopt,
                                                QString::fromStdString(category.name),
                                                pick(current.copyWith({.categoryId = category.id})), context));
        }
    } else if (key == QLatin1String("type")) {
        const std::optional<ProductType> selected = selectedProductType(current);
        out.append(productsChoiceAction(QStringLiteral("all"), !selected, std::nullopt, all,
                                        pick(current.copyWith({.resetSavedFilter = true})), context));
        for (const ProductType type : enumValues<ProductType>()) {
            const ProductTypeLook look = productTypeLook(type, context);
            out.append(productsChoiceAction(QString::fromLatin1(wireString(type).data()), selected == type,
                                            std::pair{look.icon, look.color}, look.label,
                                            pick(current.copyWith({.savedFilter = productTypeSavedFilter(type, look.label)})),
                                            context));
        }
    }
    return out;
}

QMenu* ProductsSmartFilterBar::keyMenu(const QString& key, QWidget* anchor)
{
    auto* menu = new QMenu(anchor);
    menu->setObjectName(QStringLiteral("productsMenu_") + key);
    return menu;
}

void ProductsSmartFilterBar::fillMenu(const QString& key, QMenu* menu)
{
    menu->clear();
    for (QAction* action : submenuItems(key, menu->parentWidget())) {
        action->setParent(menu);
        menu->addAction(action);
    }
}

void ProductsSmartFilterBar::popupMenu(const QString& key, QWidget* anchor)
{
    QMenu* menu = keyMenu(key, anchor);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fillMenu(key, menu);
    popupUnder(menu, anchor);
}

QWidget* ProductsSmartFilterBar::buildFilterWidget(const QString& key, QWidget* parentWidget)
{
    if (key == QLatin1String("date"))
        return buildDateFilter(parentWidget);
    if (key == QLatin1String("type"))
        return buildTypeFilter(parentWidget);
    // Category and status have no control of their own in the bar.
    auto* none = new QWidget(parentWidget);
    none->setFixedSize(0, 0);
    return none;
}

QWidget* ProductsSmartFilterBar::buildTypeFilter(QWidget* parentWidget)
{
    const ProductListFilters& f = m_host.filters();
    QPointer<ProductsSmartFilterBar> self(this);
    QWidget* trigger = nullptr;
    auto opener = std::make_shared<QPointer<QWidget>>();
    const auto open = [self, opener] {
        if (self && *opener)
            self->popupMenu(QStringLiteral("type"), opener->data());
    };
    if (productTypeFilterActive(f)) {
        // Named in the language shown: the type's own name, else a ready-made filter's.
        const std::optional<ProductType> type = selectedProductType(f);
        const QString label = type ? productTypeLook(*type, this).label
                                   : readyFilterName(*f.savedFilter, RootScope::translationsOf(this))
                                         .value_or(QString::fromStdString(f.savedFilter->name));
        trigger = buildProductsActiveFilterChip(productsFilterKeyIcon(QStringLiteral("type")), label, open,
                                                [self] {
                                                    if (self)
                                                        self->update(self->m_host.filters().copyWith({.resetSavedFilter = true}));
                                                },
                                                parentWidget);
    } else {
        auto* button = new FilterIconButton(productsFilterKeyIcon(QStringLiteral("type")),
                                            [](const ColorScheme& c) { return c.onSurfaceVariant; }, 20, 36, parentWidget);
        button->setToolTip(ordersTexts(this).productsView().filters().productType());
        QMenu* menu = keyMenu(QStringLiteral("type"), button);
        opensMenuUnder(button, menu, [self, menu] {
            if (self)
                self->fillMenu(QStringLiteral("type"), menu);
        });
        trigger = button;
    }
    trigger->setObjectName(QStringLiteral("productsTypeFilter"));
    *opener = trigger;
    return trigger;
}

QWidget* ProductsSmartFilterBar::buildDateFilter(QWidget* parentWidget)
{
    const ProductListFilters& f = m_host.filters();
    const bool set = f.createdAfter || f.createdBefore;
    QPointer<ProductsSmartFilterBar> self(this);
    const Glyph icon = productsFilterKeyIcon(QStringLiteral("date"));
    const QString tooltip = ordersTexts(this).productsView().dateLabels().createdAt();
    const QString label = productsDateFilterLabel(f, m_host.now(), this);
    const auto clear = [self] {
        if (self)
            self->update(self->m_host.filters().clearDates());
    };
    // Both forms are made; the window's width picks one (a sheet below 500).
    auto* control = new QWidget(parentWidget);
    control->setObjectName(QStringLiteral("productsDateFilter"));
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);

    QPointer<QWidget> narrowControl;
    const auto openSheet = [self, control] {
        if (self)
            self->openDateSheet(control);
    };
    if (set) {
        narrowControl = buildProductsActiveFilterChip(icon, label, openSheet, clear, control);
    } else {
        auto* button = new FilterIconButton(icon, [](const ColorScheme& c) { return c.onSurfaceVariant; }, 20, 36, control);
        button->setToolTip(tooltip);
        connect(button, &QAbstractButton::clicked, button, openSheet);
        narrowControl = button;
    }
    narrowControl->setObjectName(QStringLiteral("productsDateSheetTrigger"));
    row->addWidget(narrowControl);

    auto holder = std::make_shared<QPointer<OrdersViewFilterButton>>();
    auto options = productsViewDateRangeOptions(
        f.createdAfter ? std::optional<QDateTime>(qDateTimeOf(*f.createdAfter)) : std::nullopt,
        f.createdBefore ? std::optional<QDateTime>(qDateTimeOf(*f.createdBefore)) : std::nullopt,
        [self, holder](std::optional<DateTimeRange> range) {
            if (*holder)
                (*holder)->controller()->close();
            // Applied once the drop-down has closed: the control is rebuilt.
            QMetaObject::invokeMethod(
                self.data(),
                [self, range] {
                    if (self)
                        self->applyDateRange(range);
                },
                Qt::QueuedConnection);
        },
        m_host.now);
    auto* content = new ProductsViewDateRangeContent(std::move(options));
    content->setFixedWidth(360);
    OrdersViewFilterButton::Options o;
    o.icon = icon;
    o.tooltip = tooltip;
    o.active = set;
    o.activeBuilder = [icon, label, clear](MenuController* controller) -> QWidget* {
        return buildProductsActiveFilterChip(icon, label, [controller] { controller->toggle(); }, clear, nullptr);
    };
    o.menuEntries.append(content);
    auto* dropDown = new OrdersViewFilterButton(std::move(o), control);
    dropDown->setObjectName(QStringLiteral("productsDateDropDown"));
    *holder = dropDown;
    row->addWidget(dropDown);

    const auto follow = [control, narrowControl, dropDown] {
        const int width = control->window() ? control->window()->width() : control->width();
        const bool narrow = width < kDateDropDownFrom;
        if (narrowControl)
            narrowControl->setVisible(narrow);
        dropDown->setVisible(!narrow);
        if (narrow)
            dropDown->controller()->close();
    };
    new WindowResizeWatch(control, follow);
    follow();
    return control;
}

}  // namespace selvo::ui
