#include "selvo_deroruda/src/catalogue/products/filters/products_filter_area.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_products_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/orders_scope.h"
#include "selvo_deroruda/src/catalogue/products/filters/products_filter_fields.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/tab_chip.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace selvo::ui {

ProductsFilterHeader::ProductsFilterHeader(Hooks hooks, QWidget* parent) : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("productsFilterHeader"));
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    auto* strip = new QWidget;
    m_row = new QHBoxLayout(strip);
    m_row->setContentsMargins(12, 0, 12, 0);
    m_row->setSpacing(4);
    m_row->addStretch();
    scroll->setWidget(strip);
    auto* column = new QHBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(scroll);
    setFixedHeight(44);
    setState({}, std::nullopt);
}

void ProductsFilterHeader::setState(const std::vector<ProductStatus>& statuses, std::optional<std::int64_t> total)
{
    if (m_shown && m_shown->first == statuses && m_shown->second == total)
        return;
    m_shown = std::pair{statuses, total};
    // A tab may be running its own tap: out of sight now, deleted later.
    for (QWidget* tab : m_tabs) {
        m_row->removeWidget(tab);
        tab->hide();
        tab->deleteLater();
    }
    m_tabs.clear();
    const auto& t = ordersTexts(this);
    auto* back = new FilterIconButton(icons::rounded("arrow_back", true), [](const ColorScheme& c) { return c.onSurface; },
                                      20, 36);
    back->setObjectName(QStringLiteral("productsBack"));
    back->setToolTip(t.app().general().back());
    connect(back, &QAbstractButton::clicked, this, [this] {
        if (m_hooks.onBack)
            m_hooks.onBack();
    });
    m_tabs.append(back);
    TabChip::Options all;
    all.icon = icons::rounded("grid_view");
    all.label = t.app().general().all();
    m_badge = total ? QString::number(*total) : QString();
    all.trailing = m_badge;
    all.selected = statuses.empty();
    all.onTap = [this] {
        if (m_hooks.onAll)
            m_hooks.onAll();
    };
    auto* allTab = new TabChip(std::move(all));
    allTab->setObjectName(QStringLiteral("productsTab_all"));
    m_tabs.append(allTab);
    for (const ProductStatus status : enumValues<ProductStatus>()) {
        const ProductStatusLook look = productStatusLook(status, this);
        TabChip::Options o;
        o.icon = look.icon;
        o.label = look.label;
        o.selected = std::find(statuses.begin(), statuses.end(), status) != statuses.end();
        if (o.selected)
            o.color = look.color;
        o.onTap = [this, status] {
            if (m_hooks.onToggle)
                m_hooks.onToggle(status);
        };
        auto* tab = new TabChip(std::move(o));
        tab->setObjectName(QStringLiteral("productsTab_") + QString::fromLatin1(wireString(status).data()));
        m_tabs.append(tab);
    }
    for (int i = 0; i < m_tabs.size(); ++i)
        m_row->insertWidget(i, m_tabs[i]);
}

void ProductsFilterHeader::retranslate()
{
    if (!m_shown)
        return;
    const auto shown = *m_shown;
    m_shown.reset();
    setState(shown.first, shown.second);
}

void ProductsFilterHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

ProductsFilterRow::ProductsFilterRow(Hooks hooks, QWidget* parent) : QWidget(parent), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("productsFilterRow"));
    auto* stack = new QHBoxLayout(this);
    stack->setContentsMargins(12, 4, 12, 4);
    stack->setSpacing(0);

    // The bulk-actions bar.
    m_bulk = new QWidget;
    m_bulk->setObjectName(QStringLiteral("productsBulkBar"));
    auto* bulk = new QHBoxLayout(m_bulk);
    bulk->setContentsMargins(0, 0, 0, 0);
    bulk->setSpacing(8);
    m_bulkClose = new FilterIconButton(icons::close(), [](const ColorScheme& c) { return c.onSurface; }, 20, 36);
    m_bulkClose->setObjectName(QStringLiteral("productsBulkClear"));
    connect(m_bulkClose, &QAbstractButton::clicked, this, [this] {
        if (m_hooks.onClearSelection)
            m_hooks.onClearSelection();
    });
    bulk->addWidget(m_bulkClose);
    m_bulkCount = new QLabel;
    m_bulkCount->setObjectName(QStringLiteral("productsBulkCount"));
    bulk->addWidget(m_bulkCount);
    bulk->addStretch();
    // Each chip opens or closes its menu under it, without a menu loop of its own.
    m_bulkDelete = new QPushButton;
    m_bulkDelete->setObjectName(QStringLiteral("productsBulkDelete"));
    m_bulkDelete->setProperty("variant", QStringLiteral("tonal"));
    m_bulkDeleteMenu = new QMenu(m_bulkDelete);
    m_bulkDeleteMenu->setObjectName(QStringLiteral("productsBulkDeleteMenu"));
    opensMenuUnder(m_bulkDelete, m_bulkDeleteMenu);
    bulk->addWidget(m_bulkDelete);
    m_bulkStatus = new QPushButton;
    m_bulkStatus->setObjectName(QStringLiteral("productsBulkStatus"));
    m_bulkStatus->setProperty("variant", QStringLiteral("tonal"));
    m_bulkStatusMenu = new QMenu(m_bulkStatus);
    m_bulkStatusMenu->setObjectName(QStringLiteral("productsBulkStatusMenu"));
    opensMenuUnder(m_bulkStatus, m_bulkStatusMenu);
    bulk->addWidget(m_bulkStatus);
    stack->addWidget(m_bulk);

    // The filter bar and the search.
    m_filters = new QWidget;
    auto* row = new QHBoxLayout(m_filters);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    m_filterLine = row;  // the bar goes first once the row is in a window
    SelvoCard::Options card;
    card.blur = 10;
    m_searchCard = new SelvoCard(std::move(card));
    m_searchCard->setObjectName(QStringLiteral("productsSearchCard"));
    m_searchCard->setFixedHeight(38);
    auto* field = new QWidget;
    auto* fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(8, 0, 4, 0);
    fieldRow->setSpacing(4);
    auto* magnifier = new GlyphView(icons::rounded("search"), RootScope::themeOf(this).colors.onSurfaceVariant, 18);
    fieldRow->addWidget(magnifier);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("productsSearchField"));
    setFieldKind(m_search, FieldKind::finder);
    m_search->setFrame(false);
    m_search->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    fieldRow->addWidget(m_search, 1);
    m_searchClose = new FilterIconButton(icons::close(), [](const ColorScheme& c) { return c.onSurfaceVariant; }, 18, 30);
    m_searchClose->setObjectName(QStringLiteral("productsSearchClose"));
    fieldRow->addWidget(m_searchClose);
    m_searchCard->setChild(field);
    row->addWidget(m_searchCard);
    m_searchButton = new FilterIconButton(icons::rounded("search"), [](const ColorScheme& c) { return c.onSurfaceVariant; },
                                          20, 36);
    m_searchButton->setObjectName(QStringLiteral("productsSearchButton"));
    row->addWidget(m_searchButton);
    stack->addWidget(m_filters);

    connect(m_search, &QLineEdit::textEdited, this, [this] {
        if (m_hooks.onSearchEdited)
            m_hooks.onSearchEdited();
    });
    connect(m_search, &QLineEdit::returnPressed, this, [this] {
        if (m_hooks.onSearchSubmitted)
            m_hooks.onSearchSubmitted();
    });
    connect(m_searchButton, &QAbstractButton::clicked, this, [this] { setSearchExpanded(true); });
    connect(m_searchClose, &QAbstractButton::clicked, this, [this] {
        setSearchExpanded(false);
        m_search->clear();
        if (m_hooks.onSearchSubmitted)
            m_hooks.onSearchSubmitted();
    });
    setFixedHeight(48);
    renderTexts();
    relayout();
}

void ProductsFilterRow::setSearchExpanded(bool expanded)
{
    m_searchExpanded = expanded;
    relayout();
    if (expanded && isCompact())
        m_search->setFocus();
}

void ProductsFilterRow::ensureBar()
{
    // The bar reads its pins from the scope's preferences: made once there is one.
    if (m_bar || !RootScope::of(this))
        return;
    m_bar = new ProductsSmartFilterBar(m_hooks.bar, this);
    m_filterLine->insertWidget(0, m_bar, 1);
}

void ProductsFilterRow::refresh(int selectedCount)
{
    ensureBar();
    if (selectedCount != m_selectedCount) {
        m_selectedCount = selectedCount;
        renderTexts();
    }
    if (m_bar)
        m_bar->refresh();
    relayout();
}

void ProductsFilterRow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void ProductsFilterRow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        renderTexts();
        relayout();
    }
}

void ProductsFilterRow::relayout()
{
    const bool bulk = m_selectedCount > 0;
    m_bulk->setVisible(bulk);
    m_filters->setVisible(!bulk);
    const bool compact = isCompact();
    const bool expanded = compact && m_searchExpanded;
    if (m_bar)
        m_bar->setVisible(!expanded);
    m_searchCard->setVisible(!compact || expanded);
    m_searchClose->setVisible(expanded);
    if (expanded) {
        m_searchCard->setMinimumWidth(0);
        m_searchCard->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // The filters keep at least half the row.
        fitSearchBox(m_searchCard, m_search, width() / 2);
    }
    m_searchButton->setVisible(compact && !expanded);
}

void ProductsFilterRow::renderTexts()
{
    const auto& view = ordersTexts(this).productsView();
    const Theme& theme = RootScope::themeOf(this);
    m_search->setPlaceholderText(view.search().searchProducts());
    m_searchButton->setToolTip(view.search().search());
    m_bulkClose->setToolTip(view.bulkActions().clearSelection());
    m_bulkCount->setText(QString(view.bulkActions().productSelected()).replace(QStringLiteral("{count}"), QString::number(m_selectedCount)));
    m_bulkDelete->setText(view.general().deleteLabel());
    m_bulkDelete->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 18));
    m_bulkStatus->setText(view.bulkActions().changeStatus());
    QMenu* deleteMenu = m_bulkDeleteMenu;
    deleteMenu->clear();
    QAction* deleteAll = deleteMenu->addAction(glyphIcon(icons::rounded("delete"), theme.colors.error, 18),
                                               view.bulkActions().deleteSelectedProducts());
    deleteAll->setObjectName(QStringLiteral("bulk_delete"));
    connect(deleteAll, &QAction::triggered, this, [this] {
        if (m_hooks.onBulkDelete)
            m_hooks.onBulkDelete();
    });
    QMenu* statusMenu = m_bulkStatusMenu;
    statusMenu->clear();
    for (const ProductStatus status : enumValues<ProductStatus>()) {
        const ProductStatusLook look = productStatusLook(status, this);
        QAction* entry = statusMenu->addAction(glyphIcon(look.icon, productBulkStatusColor(status), 18), look.label);
        entry->setObjectName(QStringLiteral("bulk_status_") + QString::fromLatin1(wireString(status).data()));
        connect(entry, &QAction::triggered, this, [this, status] {
            if (m_hooks.onBulkStatus)
                m_hooks.onBulkStatus(status);
        });
    }
}

}  // namespace selvo::ui
