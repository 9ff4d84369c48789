#include "selvo_deroruda/src/shell/dashboard/merchant_stores_dashboard_view.h"

#include "selvo/realtime/realtime_crud_event.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shell/dashboard/app_content_mask.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_background.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_texts.h"
#include "selvo_deroruda/src/shell/dashboard/navigation_sidebar.h"
#include "selvo_deroruda/src/shell/dashboard/store_error_state.h"
#include "selvo_deroruda/src/shell/dashboard/store_onboarding_helper.h"
#include "selvo_deroruda/src/shell/dashboard/store_switcher.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/shell/stores/background_blur.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui {

namespace {

namespace ev = reraviri_stores_event;

std::optional<std::string> dashboardUserId(const QObject* context)
{
    const AuthBloc* auth = AuthBloc::of(context);
    if (!auth || !auth->state() || !auth->state()->response())
        return std::nullopt;
    return auth->state()->response()->user.id;
}

bool sameStore(const std::optional<Store>& a, const std::optional<Store>& b)
{
    return a.has_value() == b.has_value() && (!a || *a == *b);
}

}  // namespace

MerchantStoresDashboardView::MerchantStoresDashboardView(QString storeId, DashboardOptions options, QWidget* parent)
    : RouterFrame(parent)
    , m_storeId(std::move(storeId))
    , m_options(std::move(options))
{
    setObjectName(QStringLiteral("storeDashboard"));
    m_background = new DashboardBackground(this);

    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("dashboardContent"));
    auto* page = new QVBoxLayout(m_content);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebarBox = new QWidget(m_content);
    m_sidebarBox->setObjectName(QStringLiteral("sidebarBox"));
    auto* sidebarLayout = new QVBoxLayout(m_sidebarBox);
    sidebarLayout->setContentsMargins(0, 0, 0, 0);
    m_sidebar = new NavigationSidebar({.mode = NavigationSidebarItemMode::full,
                                       .onModeChange = [this](bool collapse) { onModeChange(collapse); },
                                       .axis = Qt::Vertical},
                                      m_sidebarBox);
    sidebarLayout->addWidget(m_sidebar);
    row->addWidget(m_sidebarBox);

    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = new QWidget(m_content);
    m_appBar->setObjectName(QStringLiteral("dashboardAppBar"));
    m_appBar->setFixedHeight(56);
    auto* bar = new QHBoxLayout(m_appBar);
    bar->setContentsMargins(0, 0, 8, 0);
    bar->setSpacing(0);
    bar->addStretch(1);
    bar->addWidget(new AppBarActions(m_appBar));
    column->addWidget(m_appBar);
    m_offline = new OfflineIndicator(m_content);
    column->addWidget(m_offline);
    m_mask = new AppContentMask(m_content);
    column->addWidget(m_mask, 1);
    row->addLayout(column, 1);
    page->addLayout(row, 1);
    m_bottomBar = new StoreBottomNavigationBar(m_content);
    page->addWidget(m_bottomBar);

    m_logo = new QWidget(this);
    m_logo->setObjectName(QStringLiteral("dashboardLoading"));
    auto* logoLayout = new QVBoxLayout(m_logo);
    logoLayout->addWidget(new SelvoAnimatedLogo(m_logo), 0, Qt::AlignCenter);

    // Tab reads the shell as it stands: the sidebar at the start side, the app
    // bar from its start, then the page as it stands (a page that lays its own
    // order keeps it), the bottom bar last.
    setReadingTabOrder(this, {{m_sidebarBox}, {m_appBar}, {m_mask}, {m_bottomBar}});

    new WindowResizeWatch(this, [this] { layoutForWidth(); });
    start();
}

MerchantStoresDashboardView::~MerchantStoresDashboardView()
{
    m_follow.leave();
    // The wizard belongs to this store's dashboard: it goes with it, unless
    // the store's next dashboard took it over (another store and straight back).
    StoreOnboardingHelper::dismissHeldBy(m_onboarding, this);
}

void MerchantStoresDashboardView::start()
{
    if (m_started)
        return;
    m_started = true;
    auto* stores = ReraviriStoresBloc::of(this);
    if (stores) {
        m_lastState = std::make_unique<ReraviriStoresState>(stores->state());
        connect(stores, &ReraviriStoresBloc::stateChanged, this, &MerchantStoresDashboardView::onStoresState);
    }
    if (auto* auth = AuthBloc::of(this))
        connect(auth, &AuthBloc::stateChanged, this, [this] { render(); });
    loadStoreIfNeeded();
    if (!m_storeId.isEmpty())
        openChannel();
    new GameSpeedBlur(this, [this](double blur) {
        m_backgroundBlur = blur;
        m_background->setBlur(blur);
    });
    render();
}

bool MerchantStoresDashboardView::isOwnStoreFound() const
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    return stores && stores->state().store && QString::fromStdString(stores->state().store->id) == m_storeId
        && stores->state().status == ReraviriStoresStatus::found;
}

void MerchantStoresDashboardView::loadStoreIfNeeded()
{
    if (isOwnStoreFound()) {
        m_storeRequested = true;
        return;
    }
    QPointer<MerchantStoresDashboardView> guard(this);
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (!guard || guard->m_storeRequested)
                return;
            guard->m_storeRequested = true;
            if (auto* stores = ReraviriStoresBloc::of(guard))
                stores->add(ev::Find{guard->m_storeId});
        },
        Qt::QueuedConnection);
}

void MerchantStoresDashboardView::openChannel()
{
    const QString storeId = m_storeId;
    // What changed while the hub was away never arrives: the store is read
    // again, or the next write built from the holder's copy would undo it.
    m_follow.setWhenBack([this, storeId] {
        if (auto* stores = ReraviriStoresBloc::of(this))
            stores->add(ev::Refresh{storeId});
    });
    auto following = m_follow.follow(QStringLiteral("stores/") + storeId, [this, storeId](const Json& payload) {
        if (!payload.isObject())
            return;
        RealtimeCrudEvent event;
        try {
            event = RealtimeCrudEvent::fromJson(payload);
        } catch (...) {
            return;  // unreadable payloads are dropped
        }
        if (auto* stores = ReraviriStoresBloc::of(this))
            stores->add(ev::HandleRealtimeEvent{storeId, std::move(event)});
    });
    (void)following;
}

void MerchantStoresDashboardView::onStoresState(const ReraviriStoresState& state)
{
    ReraviriStoresState previous = m_lastState ? *m_lastState : ReraviriStoresState{};
    m_lastState = std::make_unique<ReraviriStoresState>(state);
    const bool storeChanged = !sameStore(previous.store, state.store);
    bool run = previous.status != state.status || storeChanged;
    const auto isOwn = [&](const std::optional<Store>& store) {
        return store && QString::fromStdString(store->id) == m_storeId;
    };
    if (previous.status == ReraviriStoresStatus::found && state.status == ReraviriStoresStatus::finding
        && isOwn(previous.store) && isOwn(state.store))
        run = false;
    if (run) {
        if (state.status == ReraviriStoresStatus::findError)
            showErrorSnackBar(this, dashboardText(this, DashboardText::error));
        if (state.status == ReraviriStoresStatus::found && isOwn(state.store)) {
            const QString location = Navigation::of(this) ? Navigation::of(this)->location() : QString();
            const auto target = memberRedirect(dashboardUserId(this), *state.store, m_storeId,
                                               location.section(QLatin1Char('?'), 0, 0));
            if (target) {
                QPointer<MerchantStoresDashboardView> guard(this);
                const QString to = *target;
                QMetaObject::invokeMethod(
                    this,
                    [guard, to] {
                        if (guard)
                            if (auto* navigation = Navigation::of(guard))
                                navigation->go(to);
                    },
                    Qt::QueuedConnection);
            }
            initOnboarding();
        }
    }
    render();
}

void MerchantStoresDashboardView::initOnboarding()
{
    if (m_onboardingTriggered || !isOwnStoreFound())
        return;
    m_onboardingTriggered = true;
    // Decided now, while the state is this store's found one: a list load that
    // lands a moment later must not hide the wizard.
    m_onboarding = StoreOnboardingHelper::openIfNeeded(this, m_options.onboardingFeature);
}

void MerchantStoresDashboardView::showPage(QWidget* page, const RouterState& state, bool keepPrevious)
{
    m_route = state;
    m_mask->setChild(page, keepPrevious);
    m_sidebar->setRoute(m_storeId, state.fullPath);
    m_bottomBar->navigation()->setRoute(m_storeId, state.fullPath);
    render();
}

void MerchantStoresDashboardView::render()
{
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    if (!stores)
        return;
    const ReraviriStoresState& state = stores->state();
    enum class Shown { content, error, logo } shown = Shown::logo;
    if (isOwnStoreFound())
        shown = Shown::content;
    else if (state.status == ReraviriStoresStatus::findError)
        shown = Shown::error;
    else if (state.status == ReraviriStoresStatus::finding)
        shown = Shown::logo;
    else if (state.status == ReraviriStoresStatus::found || state.status == ReraviriStoresStatus::loaded)
        shown = Shown::content;
    if (shown == Shown::error) {
        if (!m_error) {
            m_error = new StoreErrorState(m_storeId, state.errorMessage, this);
            m_error->setGeometry(rect());
        } else {
            m_error->setMessage(state.errorMessage);
        }
        m_error->show();
        m_error->raise();
    } else if (m_error) {
        m_error->hide();
    }
    // A store found again shows the logo meanwhile: the cursor comes back to the page after.
    m_contentFocus.setVisible(m_content, shown == Shown::content);
    m_logo->setVisible(shown == Shown::logo);
    if (shown == Shown::logo)
        m_logo->raise();

    // The app bar's header follows the current store, whichever it is.
    if (state.store) {
        if (!m_header) {
            m_header = new StoreHeader(*state.store, m_appBar);
            m_header->setCompactWidget(new StoreSwitcher(NavigationSidebarItemMode::square));
            static_cast<QHBoxLayout*>(m_appBar->layout())->insertWidget(0, m_header);
        } else {
            m_header->setStore(*state.store);
        }
    } else if (m_header) {
        delete m_header;
        m_header = nullptr;
    }
    const AuthBloc* auth = AuthBloc::of(this);
    const bool offline = auth && auth->state() && auth->state()->offline();
    QPointer<MerchantStoresDashboardView> guard(this);
    m_offline->setOffline(offline, [guard] {
        if (guard)
            if (auto* bloc = AuthBloc::of(guard))
                bloc->add(AuthRetry{});
    });
    m_sidebar->refresh();
    m_bottomBar->navigation()->refresh();
    layoutForWidth();
    if (shown == Shown::content && isOwnStoreFound())
        initOnboarding();
}

void MerchantStoresDashboardView::layoutForWidth()
{
    const QWidget* top = window();
    const int width = top ? top->width() : this->width();
    const DashboardLayout layout = dashboardLayoutFor(width, m_sidebarCollapsed);
    m_appBar->layout()->setContentsMargins(layout.appBarInset, 0, 8, 0);
    m_sidebar->setMode(layout.itemMode);
    m_sidebarBox->setVisible(layout.sidebarWidth > 0);
    const ReraviriStoresBloc* stores = ReraviriStoresBloc::of(this);
    const bool found = stores && stores->state().status == ReraviriStoresStatus::found;
    m_bottomBar->setVisible(layout.bottomBar && found && !m_bottomBar->navigation()->isEmptyBar());
    if (layout.sidebarWidth == m_sidebarWidth)
        return;
    const bool animate = m_sidebarWidth > 0 && layout.sidebarWidth > 0 && isVisible();
    m_sidebarWidth = layout.sidebarWidth;
    if (!animate) {
        applySidebarWidth(m_sidebarWidth);
        return;
    }
    if (!m_sidebarAnimation) {
        m_sidebarAnimation = new Animation(RootScope::clockOf(this), milliseconds(150), Curve::easeInOut, this);
        connect(m_sidebarAnimation, &Animation::changed, this, [this] {
            applySidebarWidth(m_fromSidebarWidth + (m_sidebarWidth - m_fromSidebarWidth) * m_sidebarAnimation->value());
        });
    }
    m_fromSidebarWidth = m_shownSidebarWidth;
    m_sidebarAnimation->setRaw(0);
    m_sidebarAnimation->forward();
}

void MerchantStoresDashboardView::applySidebarWidth(double width)
{
    m_shownSidebarWidth = width;
    m_sidebarBox->setFixedWidth(int(std::round(width)));
}

void MerchantStoresDashboardView::onModeChange(bool collapse)
{
    const QWidget* top = window();
    const DashboardLayout layout = dashboardLayoutFor(top ? top->width() : width(), m_sidebarCollapsed);
    if (layout.collapsible) {
        m_sidebarCollapsed = collapse;
        layoutForWidth();
        return;
    }
    if (auto* navigation = Navigation::of(this))
        navigation->go(QStringLiteral("/stores"));
}

void MerchantStoresDashboardView::resizeEvent(QResizeEvent* event)
{
    RouterFrame::resizeEvent(event);
    m_background->setGeometry(rect());
    m_content->setGeometry(rect());
    m_logo->setGeometry(rect());
    if (m_error)
        m_error->setGeometry(rect());
}

void MerchantStoresDashboardView::showEvent(QShowEvent* event)
{
    RouterFrame::showEvent(event);
    render();
}

}  // namespace selvo::ui
