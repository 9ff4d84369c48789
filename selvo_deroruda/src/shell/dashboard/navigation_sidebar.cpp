#include "selvo_deroruda/src/shell/dashboard/navigation_sidebar.h"

#include "selvo/auth/auth_response.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_item.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_sheets.h"
#include "selvo_deroruda/src/shell/dashboard/store_switcher.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

const AuthResponse* sidebarSession(const QObject* context)
{
    const AuthBloc* auth = AuthBloc::of(context);
    if (!auth || !auth->state() || !auth->state()->response())
        return nullptr;
    return &*auth->state()->response();
}

const Store* sidebarStore(const QObject* context)
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(context);
    return stores && stores->state().store ? &*stores->state().store : nullptr;
}

// The small bold "NEW" text on a glowing container.
QWidget* newBadge(QWidget* parent)
{
    auto* label = new QLabel(dashboardText(parent, DashboardText::newBadge));
    label->setObjectName(QStringLiteral("newBadge"));
    QFont font = RootScope::themeOf(parent).text.labelSmall.withWeight(800).withSize(9).font();
    label->setFont(font);
    label->setContentsMargins(6, 2, 6, 2);
    return new NiceContainer(label, 1, parent);
}

void paintWordmark(QPainter& p, const QRectF& box, const QColor& color, const QString& name, const Theme& theme)
{
    p.setFont(theme.text.titleMedium.withWeight(800).font());
    p.setPen(color);
    p.drawText(box, Qt::AlignVCenter | Qt::AlignLeading, name);
}

}  // namespace

NavigationSidebar::NavigationSidebar(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
{
    setObjectName(m_options.axis == Qt::Vertical ? QStringLiteral("navigationSidebar")
                                                 : QStringLiteral("navigationBottomBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (m_options.axis == Qt::Horizontal)
        setFixedHeight(67);
}

void NavigationSidebar::setRoute(const QString& storeId, const QString& routePattern)
{
    m_storeId = storeId;
    m_pattern = routePattern;
    refresh();
}

void NavigationSidebar::setMode(NavigationSidebarItemMode mode)
{
    if (mode == m_options.mode)
        return;
    m_options.mode = mode;
    refresh();
}

void NavigationSidebar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_builtKey.clear();
        refresh();
    }
}

void NavigationSidebar::refresh()
{
    const AuthResponse* session = sidebarSession(this);
    const Store* store = sidebarStore(this);
    const DashboardAccess access = dashboardAccess(session, store);
    QString key = m_storeId + QLatin1Char('|') + toString(m_options.mode)
        + (store ? QLatin1String("|store|") : QLatin1String("|none|"));
    key += access.owner ? QLatin1Char('o') : QLatin1Char('-');
    key += access.editor ? QLatin1Char('e') : QLatin1Char('-');
    key += access.confirmer ? QLatin1Char('c') : QLatin1Char('-');
    for (const auto& scope : access.scopes)
        key += QLatin1Char(',') + QString::fromStdString(scope);
    if (window())
        key += QLatin1Char('|') + QString::number(window()->width() >= 960);
    if (key != m_builtKey) {
        m_builtKey = key;
        build();
    }
    markRoute();
}

void NavigationSidebar::markRoute()
{
    for (const Mark& mark : m_marks)
        if (mark.item)
            mark.item->setSelected(mark.marked(m_pattern));
}

void NavigationSidebar::build()
{
    retireWidget(m_body);
    m_marks.clear();
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("navigationBody"));
    layout()->addWidget(m_body);
    m_emptyBar = false;
    if (!sidebarStore(this)) {
        auto* column = new QVBoxLayout(m_body);
        column->addWidget(new SelvoAnimatedLogo(m_body), 0, Qt::AlignCenter);
        return;
    }
    const DashboardAccess access = dashboardAccess(sidebarSession(this), sidebarStore(this));
    if (m_options.axis == Qt::Horizontal) {
        auto* row = new QHBoxLayout(m_body);
        row->setContentsMargins(0, 1, 0, 0);
        row->setSpacing(0);
        buildHorizontal(row, access);
    } else {
        auto* column = new QVBoxLayout(m_body);
        column->setContentsMargins(0, 0, 0, 8);
        column->setSpacing(2);
        buildVertical(column, access);
    }
    m_body->show();
}

void NavigationSidebar::goTo(DashboardSection section)
{
    if (auto* navigation = Navigation::of(this))
        navigation->go(sectionPath(section, m_storeId));
}

void NavigationSidebar::buildVertical(QBoxLayout* column, const DashboardAccess& access)
{
    const NavigationSidebarItemMode mode = m_options.mode;
    const bool full = mode == NavigationSidebarItemMode::full;
    const Theme& theme = RootScope::themeOf(this);
    auto modeChange = m_options.onModeChange;

    // The header: the wordmark in full mode, "Back" otherwise.
    NavigationSidebarItem::Options header;
    header.icon = full ? Glyph{} : icons::rounded("arrow_back", true);
    if (full) {
        header.paintIcon = [primary = theme.colors.primary](QPainter& p, const QRectF& box, const QColor&) {
            paintSelvoLogo(p, QRectF(box.center().x() - 7, box.center().y() - 12, 14, 24), SelvoLogo{.color = primary});
        };
        const QString name = storesTexts(this).app().title();
        header.paintTitle = [name, theme](QPainter& p, const QRectF& box, const QColor& color) {
            paintWordmark(p, box, color, name, theme);
        };
    }
    header.title = dashboardText(this, DashboardText::back);
    header.mode = mode;
    header.height = 56;
    if (window() && window()->width() >= 960) {
        auto* toggle = new QToolButton;
        toggle->setObjectName(QStringLiteral("sidebarCollapseButton"));
        toggle->setAutoRaise(true);
        toggle->setIcon(glyphIcon(icons::rounded(full ? "menu_open" : "menu", true), theme.colors.onSurfaceVariant, 20,
                                  layoutDirection() == Qt::RightToLeft));
        connect(toggle, &QToolButton::clicked, this, [modeChange, full] {
            if (modeChange)
                modeChange(full);
        });
        header.trailing = toggle;
    }
    QPointer<NavigationSidebar> self(this);
    header.onTap = [self, modeChange, full] {
        if (!self)
            return;
        if (full) {
            if (auto* navigation = Navigation::of(self))
                navigation->go(QStringLiteral("/stores"));
        }
        if (modeChange)
            modeChange(full);
    };
    auto* headerItem = new NavigationSidebarItem(std::move(header), m_body);
    headerItem->setObjectName(QStringLiteral("sidebarHeader"));
    column->addWidget(headerItem);

    auto entry = [&](DashboardSection section, QWidget* parent) {
        NavigationSidebarItem::Options o;
        o.icon = sectionIcon(section);
        o.title = sectionTitle(this, section);
        o.selected = false;  // markRoute
        o.mode = mode;
        o.onTap = [self, section] {
            if (self)
                self->goTo(section);
        };
        const bool badged = section == DashboardSection::templates || section == DashboardSection::securityIntegration;
        if (badged && full)
            o.trailing = newBadge(parent);
        auto* item = new NavigationSidebarItem(std::move(o), parent);
        m_marks.push_back({item, [section](const QString& pattern) { return isSectionMarked(section, pattern); }});
        item->setObjectName(QStringLiteral("sidebarEntry-") + sectionSuffix(section).mid(1).replace('/', '-'));
        if (section == DashboardSection::overview)
            item->setObjectName(QStringLiteral("sidebarEntry-overview"));
        return item;
    };

    auto* scroll = new QScrollArea(m_body);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* upper = new QWidget;
    upper->setAutoFillBackground(false);
    auto* upperColumn = new QVBoxLayout(upper);
    upperColumn->setContentsMargins(0, 0, 0, 0);
    upperColumn->setSpacing(2);
    for (DashboardSection section : sidebarUpperSections(access))
        upperColumn->addWidget(entry(section, upper));
    upperColumn->addStretch(1);
    scroll->setWidget(upper);
    column->addWidget(scroll, 1);

    auto* divider = new QFrame(m_body);
    divider->setFrameShape(QFrame::HLine);
    divider->setObjectName(QStringLiteral("sidebarDivider"));
    column->addWidget(divider);
    for (DashboardSection section : sidebarLowerSections(access)) {
        auto* item = entry(section, m_body);
        column->addWidget(item);
    }
    column->addSpacing(8);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = full ? 16.0 : 12.0}, m_body);
    card->setObjectName(QStringLiteral("switcherCard"));
    card->contentLayout()->setContentsMargins(2, 2, 2, 2);
    card->setChild(new StoreSwitcher(mode, card));
    auto* cardRow = new QHBoxLayout;
    cardRow->setContentsMargins(6, 0, 6, 0);
    cardRow->addWidget(card);
    column->addLayout(cardRow);
}

void NavigationSidebar::buildHorizontal(QBoxLayout* row, const DashboardAccess& access)
{
    const std::vector<BottomBarEntry> entries = bottomBarEntries(access);
    m_emptyBar = entries.empty();
    QPointer<NavigationSidebar> self(this);
    const QString storeId = m_storeId;
    for (BottomBarEntry entry : entries) {
        NavigationSidebarItem::Options o;
        o.mode = NavigationSidebarItemMode::squareWithTitle;
        o.axis = Qt::Horizontal;
        QString name;
        std::function<bool(const QString&)> marked;
        auto section = [&](DashboardSection s) {
            o.icon = sectionIcon(s);
            o.title = sectionTitle(this, s);
            o.selected = false;  // markRoute
            marked = [s](const QString& pattern) { return isSectionMarked(s, pattern); };
            o.onTap = [self, s] {
                if (self)
                    self->goTo(s);
            };
        };
        switch (entry) {
        case BottomBarEntry::overview:
            section(DashboardSection::overview);
            name = QStringLiteral("overview");
            break;
        case BottomBarEntry::products:
            section(DashboardSection::products);
            name = QStringLiteral("products");
            break;
        case BottomBarEntry::orders:
            section(DashboardSection::orders);
            name = QStringLiteral("orders");
            break;
        case BottomBarEntry::leaderboard:
            section(DashboardSection::leaderboard);
            name = QStringLiteral("leaderboard");
            break;
        case BottomBarEntry::more:
            o.icon = icons::rounded("more_horiz");
            o.title = dashboardText(this, DashboardText::more);
            o.selected = false;  // markRoute
            marked = [access](const QString& pattern) { return isMoreMarked(access, pattern); };
            o.onTap = [self, storeId, access] {
                if (self)
                    openMoreSheet(self, storeId, self->m_pattern, access);
            };
            name = QStringLiteral("more");
            break;
        case BottomBarEntry::create:
            o.mode = NavigationSidebarItemMode::square;
            o.paintIcon = [primary = RootScope::themeOf(this).colors.primary](QPainter& p, const QRectF& box,
                                                                              const QColor&) {
                const QRectF square(box.center().x() - 24, box.center().y() - 24, 48, 48);
                paintSelvoLogo(p, square.adjusted(14, 8, -14, -8), SelvoLogo{.color = primary});
            };
            o.onTap = [self, storeId, access] {
                if (self)
                    openCreateSheet(self, storeId, access);
            };
            name = QStringLiteral("create");
            break;
        }
        auto* item = new NavigationSidebarItem(std::move(o), m_body);
        if (marked)
            m_marks.push_back({item, std::move(marked)});
        item->setObjectName(QStringLiteral("bottomEntry-") + name);
        row->addWidget(item, 1);
    }
}

void NavigationSidebar::paintEvent(QPaintEvent*)
{
    if (m_options.axis != Qt::Horizontal || m_emptyBar)
        return;
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.fillRect(rect(), theme.colors.surfaceContainerLow);
    p.fillRect(QRect(0, 0, width(), 1), theme.colors.outlineVariant);
}

StoreBottomNavigationBar::StoreBottomNavigationBar(QWidget* parent)
    : QWidget(parent)
    , m_navigation(new NavigationSidebar({.mode = NavigationSidebarItemMode::square, .axis = Qt::Horizontal}, this))
{
    setObjectName(QStringLiteral("storeBottomNavigationBar"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_navigation);
}

}  // namespace selvo::ui
