#include "selvo_deroruda/src/orders/orders_list/toolbar/orders_toolbar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_dashboard.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/order_card/order_card_rules.h"
#include "selvo_deroruda/src/orders/state/orders_filter_bar.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/orders/orders_list/orders_view_rules.h"
#include "selvo_deroruda/src/orders/orders_list/toolbar/toolbar_rules.h"
#include "selvo_deroruda/src/shared/pickers/pickers.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>

#include <utility>

namespace selvo::ui {

using namespace orders_toolbar;

namespace {

constexpr int kSearchWidth = 200;
constexpr int kSearchHeight = 38;
constexpr int kGap = 4;

QToolButton* iconButton(const char* name, const QString& object, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(object);
    b->setAutoRaise(true);
    b->setFixedSize(36, 36);
    b->setIconSize(QSize(20, 20));
    b->setProperty("glyph", QString::fromLatin1(name));
    return b;
}

void paintIcon(QAbstractButton* b, const ColorScheme& cs, bool rtl)
{
    const QByteArray name = b->property("glyph").toString().toLatin1();
    b->setIcon(glyphIcon(icons::rounded(name.constData()), cs.onSurfaceVariant, 20, rtl));
}

}  // namespace

OrdersToolbar::OrdersToolbar(const OrderListFilters& filters, Hooks hooks, QWidget* parent)
    : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("ordersToolbar"));
    setAutoFillBackground(true);  // the rows scroll under it
    m_view.filters = filters;
    if (!m_hooks.pickProduct) {
        // The route's store: picking a product never makes another store current.
        const QString storeId = m_hooks.storeId;
        m_hooks.pickProduct = [storeId](QWidget* context) { return showProductPicker(context, storeId); };
    }
    RootScope* scope = RootScope::of(this);
    m_saved = readSavedFilters(scope ? scope->holder<PreferencesStore>() : nullptr);

    m_faces = new QStackedLayout(this);
    m_faces->setContentsMargins(0, 0, 0, 0);
    m_filterRow = buildFilterRow();
    m_selectionRow = buildSelectionRow();
    m_faces->addWidget(m_filterRow);
    m_faces->addWidget(m_selectionRow);
    retranslate();
}

OrdersToolbar::~OrdersToolbar() = default;

QuickFilterEnv OrdersToolbar::quickEnv(QWidget* context) const
{
    QuickFilterEnv env;
    env.filters = m_view.filters;
    env.store = m_view.store;
    env.update = m_hooks.updateFilters;
    env.pickProduct = m_hooks.pickProduct;
    const QWidget* top = context ? context->window() : nullptr;
    env.screenWidth = top ? top->width() : width();
    env.now = [] { return QDateTime::currentDateTime(); };
    env.couriers = m_hooks.couriers;
    return env;
}

QWidget* OrdersToolbar::buildFilterRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("ordersFilterRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(kGap);

    OrdersSmartFilterBar::Inputs in;
    in.filters = m_view.filters;
    in.onFiltersChanged = [this](OrderListFilters next) {
        if (m_hooks.updateFilters)
            m_hooks.updateFilters(std::move(next));
    };
    in.buildFilterChip = [this](const QString& key, QWidget* parentWidget) {
        return buildFilterByKey(key, quickEnv(parentWidget), parentWidget);
    };
    in.savedFilters = m_saved;
    in.onSavedFiltersChanged = [this](std::vector<SavedFilter> list) {
        const std::vector<SavedFilter> before = std::exchange(m_saved, std::move(list));
        RootScope* scope = RootScope::of(this);
        std::optional<std::vector<SavedFilter>> stored = storeSavedFiltersChange(
            scope ? scope->holder<PreferencesStore>() : nullptr, kOrdersSavedFiltersKey, before, m_saved);
        // What another list saved meanwhile is shown beside this change.
        if (stored && *stored != m_saved) {
            m_saved = *std::move(stored);
            m_bar->setSavedFilters(m_saved);
        }
    };
    in.onSelectionChanged = [this](OrderRefs chosen) {
        if (m_hooks.onSelectionChanged)
            m_hooks.onSelectionChanged(std::move(chosen));
    };
    // A saved filter tapped narrows the list through onFiltersChanged; then this.
    in.onRefresh = [this] {
        if (m_hooks.onRefresh)
            m_hooks.onRefresh();
    };
    in.builderFields = [](QWidget*) { return orderFilterFields(); };
    in.pickProduct = [this](QWidget* context, QString) -> QCoro::Task<std::any> {
        auto picking = m_hooks.pickProduct(context);
        const std::optional<Product> product = co_await std::move(picking);
        if (!product)
            co_return std::any();
        co_return std::any(*product);
    };
    in.couriers = m_hooks.couriers;
    m_bar = new OrdersSmartFilterBar(std::move(in), row);
    line->addWidget(m_bar, 1);

    m_search = new QLineEdit(row);
    m_search->setObjectName(QStringLiteral("ordersSearchField"));
    setFieldKind(m_search, FieldKind::finder);
    m_search->setFixedHeight(kSearchHeight);
    m_search->setMaximumWidth(kSearchWidth);
    m_search->setClearButtonEnabled(false);
    m_search->addAction(glyphIcon(icons::rounded("search"), QColor(0x70, 0x70, 0x70), 18), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (m_hooks.onSearchChanged)
            m_hooks.onSearchChanged(text);
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_hooks.onSearchSubmitted)
            m_hooks.onSearchSubmitted();
    });
    line->addWidget(m_search);
    m_searchClose = iconButton("close", QStringLiteral("ordersSearchClose"), row);
    connect(m_searchClose, &QToolButton::clicked, this, [this] { closeCompactSearch(); });
    line->addWidget(m_searchClose);
    m_searchButton = iconButton("search", QStringLiteral("ordersSearchButton"), row);
    connect(m_searchButton, &QToolButton::clicked, this, [this] { openCompactSearch(); });
    line->addWidget(m_searchButton);

    m_more = iconButton("more_vert", QStringLiteral("ordersMoreButton"), row);
    auto* syncing = new SelvoAnimatedLogo(m_more);
    syncing->setObjectName(QStringLiteral("ordersSyncingLogo"));
    syncing->setGeometry(10, 10, 16, 16);
    syncing->hide();
    m_moreMenu = new QMenu(m_more);
    m_moreMenu->setObjectName(QStringLiteral("ordersMoreMenu"));
    QAction* sync = m_moreMenu->addAction(QString());
    sync->setObjectName(QStringLiteral("syncOrders"));
    connect(sync, &QAction::triggered, this, [this] {
        if (m_hooks.syncOrders)
            m_hooks.syncOrders();
    });
    QAction* exporting = m_moreMenu->addAction(QString());
    exporting->setObjectName(QStringLiteral("exportOrders"));
    connect(exporting, &QAction::triggered, this, [this] {
        if (m_view.store && m_hooks.exportOrders)
            m_hooks.exportOrders();
    });
    opensMenuUnder(m_more, m_moreMenu);
    line->addWidget(m_more);
    return row;
}

QWidget* OrdersToolbar::buildSelectionRow()
{
    auto* row = new QWidget(this);
    row->setObjectName(QStringLiteral("ordersSelectionRow"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(12, 6, 12, 6);
    line->setSpacing(kGap);
    m_cancelSelection = iconButton("close", QStringLiteral("cancelSelection"), row);
    connect(m_cancelSelection, &QToolButton::clicked, this, [this] {
        if (m_hooks.clearSelection)
            m_hooks.clearSelection();
    });
    line->addWidget(m_cancelSelection);
    m_selectedLabel = new QLabel(row);
    m_selectedLabel->setObjectName(QStringLiteral("selectedCount"));
    line->addWidget(m_selectedLabel);
    line->addStretch(1);
    // The delivery menus are filled at each press by the bulk delivery menus.
    const auto textButton = [row](const char* glyph, const QString& object) {
        auto* b = new QPushButton(row);
        b->setObjectName(object);
        b->setFlat(true);
        b->setFixedHeight(36);
        b->setIconSize(QSize(20, 20));
        b->setProperty("glyph", QString::fromLatin1(glyph));
        return b;
    };
    m_printLabels = textButton("print", QStringLiteral("printLabels"));
    m_printLabelsMenu = new QMenu(m_printLabels);
    m_printLabelsMenu->setObjectName(QStringLiteral("printLabelsMenu"));
    connect(m_printLabels, &QPushButton::clicked, this,
            [this] { openDeliveryMenu(m_printLabels, m_printLabelsMenu, false); });
    line->addWidget(m_printLabels);
    m_sendToDelivery = textButton("local_shipping", QStringLiteral("sendToDelivery"));
    m_sendToDeliveryMenu = new QMenu(m_sendToDelivery);
    m_sendToDeliveryMenu->setObjectName(QStringLiteral("sendToDeliveryMenu"));
    connect(m_sendToDelivery, &QPushButton::clicked, this,
            [this] { openDeliveryMenu(m_sendToDelivery, m_sendToDeliveryMenu, true); });
    line->addWidget(m_sendToDelivery);
    m_bulkMore = iconButton("more_vert", QStringLiteral("bulkMoreButton"), row);
    m_bulkMenu = new QMenu(m_bulkMore);
    m_bulkMenu->setObjectName(QStringLiteral("bulkMoreMenu"));
    connect(m_bulkMenu, &QMenu::aboutToShow, this, [this] { fillBulkMenu(); });
    opensMenuUnder(m_bulkMore, m_bulkMenu);
    line->addWidget(m_bulkMore);
    return row;
}

// A second press closes the open menu. "Send to Delivery" opens even without an
// entry; "Print Labels" only when the filler added some (it reports otherwise).
void OrdersToolbar::openDeliveryMenu(QPushButton* button, QMenu* menu, bool openEmpty)
{
    if (menu->isVisible()) {
        menu->close();
        return;
    }
    menu->clear();
    menu->setLayoutDirection(button->layoutDirection());
    const auto& fill = menu == m_sendToDeliveryMenu ? m_deliveryMenus.sendToDelivery : m_deliveryMenus.printLabels;
    if (fill)
        fill(*menu, m_view.selected, this);
    if (menu->isEmpty() && !openEmpty)
        return;
    popupUnder(menu, button);
}

void OrdersToolbar::fillBulkMenu()
{
    m_bulkMenu->clear();
    if (m_hooks.fillBulkMenu)
        m_hooks.fillBulkMenu(*m_bulkMenu);
}

void OrdersToolbar::sync(const View& view)
{
    const bool filtersChanged = !(view.filters == m_view.filters);
    const bool storeChanged = view.store != m_view.store;
    const bool selectionChanged = view.selected.size() != m_view.selected.size() ||
                                  !std::equal(view.selected.begin(), view.selected.end(), m_view.selected.begin());
    m_view = view;
    if (filtersChanged || storeChanged)
        m_bar->setFilters(m_view.filters);
    // Only a new selection rebuilds the bar; new rows would close an open menu.
    if (selectionChanged)
        m_bar->setSelection(m_view.selected, m_view.visible);
    else
        m_bar->setShownOrders(m_view.visible);
    if (auto* logo = m_more->findChild<SelvoAnimatedLogo*>())
        logo->setVisible(m_view.syncing);
    m_more->setIcon(m_view.syncing ? QIcon() : m_more->icon());
    m_faces->setCurrentWidget(showsSelection() ? m_selectionRow : m_filterRow);
    m_selectedLabel->setText(
        i18n::fillTokens(ordersTexts(this).ordersView().ui().selected(), {{u"count", QString::number(m_view.selected.size())}}));
    if (m_view.syncing == false)
        paintIcon(m_more, RootScope::themeOf(this).colors, layoutDirection() == Qt::RightToLeft);
}

bool OrdersToolbar::showsSelection() const { return !m_view.selected.empty(); }

void OrdersToolbar::openCompactSearch()
{
    m_compactSearchOpen = true;
    layoutRow();
    m_search->setFocus();
}

void OrdersToolbar::closeCompactSearch()
{
    m_compactSearchOpen = false;
    layoutRow();
    // Cleared without the typing path, then reloaded once.
    {
        const QSignalBlocker quiet(m_search);
        m_search->clear();
    }
    if (m_hooks.onSearchChanged)
        m_hooks.onSearchChanged(QString());
    if (m_hooks.onSearchSubmitted)
        m_hooks.onSearchSubmitted();
}

void OrdersToolbar::layoutRow()
{
    const bool searchOpen = m_compact && m_compactSearchOpen;
    m_bar->setVisible(!searchOpen);
    m_searchButton->setVisible(m_compact && !m_compactSearchOpen);
    m_search->setVisible(!m_compact || m_compactSearchOpen);
    m_searchClose->setVisible(searchOpen);
    if (searchOpen) {
        m_search->setMinimumWidth(0);
        m_search->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // The filters keep at least half the row.
        fitSearchBox(m_search, m_search, width() / 2, kSearchWidth);
    }
    auto* line = static_cast<QHBoxLayout*>(m_filterRow->layout());
    line->setStretchFactor(m_search, searchOpen ? 1 : 0);
}

void OrdersToolbar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Also once the field is polished: its label's width follows the sheet's font.
    m_compact = width() < kCompactBelow;
    layoutRow();
}

void OrdersToolbar::retranslate()
{
    const i18n::Translations& t = ordersTexts(this);
    const auto& ui = t.ordersView().ui();
    const QString searchLabel = t.app().dashboard().sections().orders().searchOrders();
    m_search->setPlaceholderText(searchLabel);
    layoutRow();  // the field's width follows its label
    m_search->setToolTip(ui.examplePhoneNumber());
    m_search->setAccessibleName(searchLabel);
    m_searchButton->setToolTip(searchLabel);
    m_moreMenu->actions().at(0)->setText(ui.syncOrders());
    m_moreMenu->actions().at(1)->setText(ui.exportOrders());
    m_cancelSelection->setToolTip(ui.cancelSelection());
    m_printLabels->setText(ui.printLabels());
    m_sendToDelivery->setText(ui.sendToDelivery());
    m_printLabels->setToolTip(ui.printLabels());
    m_sendToDelivery->setToolTip(ui.sendToDelivery());
    m_bulkMore->setToolTip(ui.more());
    const ColorScheme& cs = RootScope::themeOf(this).colors;
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    for (QAbstractButton* b : findChildren<QAbstractButton*>())
        if (b->property("glyph").isValid())
            paintIcon(b, cs, rtl);
    m_selectedLabel->setText(
        i18n::fillTokens(ui.selected(), {{u"count", QString::number(m_view.selected.size())}}));
}

void OrdersToolbar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        retranslate();
}

QSize OrdersToolbar::sizeHint() const
{
    const QSize row = m_faces->currentWidget() ? m_faces->currentWidget()->sizeHint() : QSize();
    return {row.width(), std::max(row.height(), kSearchHeight + 12)};
}

}  // namespace selvo::ui
