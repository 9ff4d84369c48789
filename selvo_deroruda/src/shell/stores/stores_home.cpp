#include "selvo_deroruda/src/shell/stores/stores_home.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/src/shell/profile/email_verification_banner.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"
#include "selvo_deroruda/src/shell/stores/background_blur.h"
#include "selvo_deroruda/src/shell/stores/background_panel.h"
#include "selvo_deroruda/src/shell/stores/create_store_dialog.h"
#include "selvo_deroruda/src/shell/stores/flappy_bird_game.h"
#include "selvo_deroruda/src/shell/stores/invite_acceptance_view.h"
#include "selvo_deroruda/src/shell/stores/leave_store_dialog.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/store_list_view.h"
#include "selvo_deroruda/src/shell/stores/stores_home_parts.h"
#include "selvo_deroruda/src/shell/stores/stores_screens.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/shell/stores/utility_bar.h"
#include "selvo_deroruda/src/shell/stores/wait_for.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/stores/wallet_card.h"
#include "selvo_deroruda/src/kit/widgets/decorative.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/vertical_scroll_area.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace selvo::ui {

namespace {

namespace ev = reraviri_stores_event;

constexpr int kColumnWidth = 420;
constexpr int kWideFrom = 500;
constexpr int kPullDistance = 80;
const QColor kGreen600(0x43, 0xA0, 0x47);
const QColor kGreen700(0x38, 0x8E, 0x3C);

// Shows or hides `widget` only when that changes something: showing a part
// not hidden lays it out at once, even before the window is shown.
void setShown(QWidget* widget, bool shown)
{
    if (widget->isHidden() == shown)
        widget->setVisible(shown);
}

}  // namespace

QWidget* createStoresHome(bool showCreateStore, QWidget* parent)
{
    return new ReraviriStores(showCreateStore, parent);
}

QWidget* createInviteAcceptanceView(const QString& storeId, const QString& inviteId, std::optional<QString> token,
                                    QWidget* parent)
{
    return new InviteAcceptanceView(storeId, inviteId, std::move(token), parent);
}

ReraviriStores::ReraviriStores(bool showCreateStore, QWidget* parent)
    : QWidget(parent)
    , m_showCreateStore(showCreateStore)
    , m_photo(stores_settings::randomHomePhoto())
{
    setObjectName(QStringLiteral("storesHome"));
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    // The narrow app bar, filled the first time the window is narrow: a wide
    // one shows the utility bar's controls instead.
    m_appBar = new QWidget(this);
    m_appBar->setObjectName(QStringLiteral("storesAppBar"));
    m_appBar->setFixedHeight(56);
    m_appBar->hide();
    page->addWidget(m_appBar);

    // Here the error state, made the first time it shows (errorState).

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("storesBody"));
    auto* row = new QHBoxLayout(m_body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The panel takes what the column and the bar leave, down to nothing.
    m_panel = new BackgroundPanel(m_photo, m_body);
    m_panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    row->addWidget(m_panel, 1);

    m_column = new QWidget(m_body);
    m_column->setObjectName(QStringLiteral("storesColumn"));
    auto* columnBox = new QVBoxLayout(m_column);
    columnBox->setContentsMargins(0, 0, 0, 0);
    m_scroll = new VerticalScrollArea(m_column);
    m_scroll->setObjectName(QStringLiteral("storesScroll"));
    m_scroll->viewport()->installEventFilter(this);
    columnBox->addWidget(m_scroll);
    new ScrollGradientOverlay(m_scroll, 0.8);

    // Placed while still empty: placing a built column sizes it all at once,
    // long before its texts, fonts and width are known.
    m_columnContent = new QWidget;
    m_columnContent->setObjectName(QStringLiteral("storesColumnContent"));
    m_scroll->setWidget(m_columnContent);
    auto* column = new QVBoxLayout(m_columnContent);
    column->setContentsMargins(16, 16, 16, 24);
    column->setSpacing(12);
    m_invites = new QVBoxLayout;
    m_invites->setSpacing(12);
    column->addLayout(m_invites);
    column->addWidget(new EmailVerificationGlobalBanner(m_columnContent));
    m_walletCard = new WalletCardSlot([this] { showWalletSheet(this); }, m_columnContent);
    column->addWidget(m_walletCard);
    m_aiTools = new AiToolsGrid([this](const QString& location) { go(location); }, m_columnContent);
    column->addWidget(m_aiTools);

    auto* header = new QWidget(m_columnContent);
    header->setObjectName(QStringLiteral("allStoresHeader"));
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 8, 0, 0);
    auto* storeIcon = new QLabel(header);
    storeIcon->setObjectName(QStringLiteral("allStoresIcon"));
    m_allStores = new QLabel(header);
    m_allStores->setObjectName(QStringLiteral("allStoresTitle"));
    m_refresh = new QToolButton(header);
    m_refresh->setObjectName(QStringLiteral("refreshStoresButton"));
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        if (m_stores)
            m_stores->add(ev::Reload{});
    });
    headerRow->addWidget(storeIcon);
    headerRow->addWidget(m_allStores, 1);
    headerRow->addWidget(m_refresh);
    column->addWidget(header);

    m_firstRow = new QWidget(m_columnContent);
    m_firstRow->setObjectName(QStringLiteral("storesFirstRow"));
    auto* first = new QHBoxLayout(m_firstRow);
    first->setContentsMargins(0, 0, 0, 0);
    first->setSpacing(10);
    m_createCard = new HomeActionCard(HomeActionCard::Kind::createStore, [this] { showCreateStoreDialog(this); },
                                      m_firstRow);
    m_partnerCard = new HomeActionCard(HomeActionCard::Kind::partnerProgram, [this] { go(QStringLiteral("/partner")); },
                                       m_firstRow);
    first->addWidget(m_createCard, 1);
    first->addWidget(m_partnerCard, 1);
    column->addWidget(m_firstRow);

    m_list = new StoreListView({.onOpen = [this](const Store& store) { openStore(store); },
                                .onChart = [](const Store&) {},
                                .onMenu = [this](const Store& store, QPoint at) { showStoreMenu(store, at); },
                                .onQr = [this](const Store& store) { showStoreQrCode(store); }},
                               m_columnContent);
    column->addWidget(m_list);  // the empty state under it, made the first time it shows
    column->addStretch(1);
    row->addWidget(m_column);

    m_utilityBar = new RightUtilityBar(m_body);
    auto* barBox = new QWidget(m_body);
    auto* barMargins = new QVBoxLayout(barBox);
    barMargins->setContentsMargins(0, 0, 0, 0);
    barMargins->addWidget(m_utilityBar);
    row->addWidget(barBox);
    page->addWidget(m_body, 1);

    setTabOrder();
    new GameSpeedBlur(this, [this](double blur) {
        m_backgroundBlur = blur;
        m_panel->setBlur(blur);
    });
    new WindowResizeWatch(this, [this] {
        layoutForWidth();
        maybeLoadStores();
    });
    refreshTexts();
    layoutForWidth();  // the bars of the other width are not shown at all
    // Built in its place, it renders what the holders hold before its first
    // layout; it follows them from its first show.
    m_stores = ReraviriStoresBloc::of(this);
    m_auth = AuthBloc::of(this);
    render();
}

ReraviriStores::~ReraviriStores() = default;

std::optional<std::string> ReraviriStores::userId() const
{
    if (!m_auth || !m_auth->state() || !m_auth->state()->response())
        return std::nullopt;
    return m_auth->state()->response()->user.id;
}

void ReraviriStores::connectHolders()
{
    if (m_connected)
        return;
    RootScope* scope = RootScope::of(this);
    if (!scope)
        return;
    m_connected = true;
    m_stores = ReraviriStoresBloc::of(this);
    m_auth = AuthBloc::of(this);
    if (m_stores)
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, &ReraviriStores::onStoresState);
    if (m_auth) {
        m_lastUserId = m_auth->currentUser() ? std::optional<std::string>(m_auth->currentUser()->id) : std::nullopt;
        connect(m_auth, &AuthBloc::stateChanged, this, &ReraviriStores::onAuthState);
    }
    if (auto* navigation = Navigation::of(this))
        connect(navigation, &Navigation::locationChanged, this, &ReraviriStores::maybeLoadStores);
    // The AI tools and the partner card follow the remote switches as they come.
    if (auto* provider = ConfigProvider::of(this))
        connect(provider, &ConfigProvider::configChanged, this, &ReraviriStores::render);
    connect(scope, &RootScope::themeChanged, this, [this] {
        refreshTexts();
        maybeLoadStores();
    });
}

void ReraviriStores::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    connectHolders();
    refreshTexts();
    if (!m_firstShown) {
        m_firstShown = true;
        if (m_showCreateStore) {
            // After the first frame.
            QPointer<ReraviriStores> guard(this);
            QMetaObject::invokeMethod(
                this,
                [guard] {
                    if (guard)
                        showCreateStoreDialog(guard);
                },
                Qt::QueuedConnection);
        }
    }
    layoutForWidth();
    render();
    maybeLoadStores();
}

void ReraviriStores::maybeLoadStores()
{
    QPointer<ReraviriStores> guard(this);
    QMetaObject::invokeMethod(
        this,
        [guard] {
            if (!guard || !guard->m_stores)
                return;
            try {
                const Navigation* navigation = Navigation::of(guard);
                const QString path = navigation ? navigation->location().section(QLatin1Char('?'), 0, 0)
                                                : QStringLiteral("/stores");
                const auto status = guard->m_stores->state().status;
                if (path == QLatin1String("/stores") && status != ReraviriStoresStatus::loaded
                    && status != ReraviriStoresStatus::loading)
                    guard->m_stores->add(ev::Load{});
            } catch (...) {
            }
        },
        Qt::QueuedConnection);
}

void ReraviriStores::onAuthState()
{
    if (!m_auth || !m_auth->state())
        return;
    const AuthState& state = *m_auth->state();
    using Kind = AuthState::Kind;
    if (state.kind() == Kind::loading || state.kind() == Kind::error || state.kind() == Kind::validationError)
        return;
    const std::optional<std::string> user =
        state.response() ? std::optional<std::string>(state.response()->user.id) : std::nullopt;
    // Compared with the last state that counted, so a session check passing
    // through a busy state changes nothing.
    if (m_lastUserId && *m_lastUserId == user) {
        render();
        return;
    }
    m_lastUserId = user;
    if (m_stores) {
        m_stores->add(ev::Reset{});
        if (user)
            m_stores->add(ev::Load{});
    }
    render();
}

void ReraviriStores::onStoresState(const ReraviriStoresState& state)
{
    using Status = ReraviriStoresStatus;
    if (state.status == Status::loaded && !state.stores.empty() && m_showLoadedSnackBar) {
        showSnackBar(this,
                     [count = qint64(state.stores.size())](const i18n::Translations& t) {
                         return t.app().stores().views().successfullyLoadedStores(count);
                     },
                     SnackBarOptions{.backgroundColor = kGreen600, .duration = milliseconds(2000)});
        m_showLoadedSnackBar = false;
    }
    if (state.status == Status::loadError) {
        m_showLoadedSnackBar = true;
        showErrorSnackBar(this, [](const i18n::Translations& t) { return t.app().stores().views().errorLoadingStores(); });
    }
    if (state.status == Status::loaded && state.stores.empty() && state.pendingInvites.empty()
        && !m_autoOpenedCreateStore && !m_showCreateStore) {
        m_autoOpenedCreateStore = true;
        QPointer<ReraviriStores> guard(this);
        QMetaObject::invokeMethod(
            this,
            [guard] {
                if (guard)
                    showCreateStoreDialog(guard);
            },
            Qt::QueuedConnection);
    }
    render();
}

// The invites and the wallet arrive after the rest: Tab still reads the
// column from its top, then the bar beside it.
void ReraviriStores::setTabOrder()
{
    setReadingTabOrder(this, {{m_appBar}, {m_errorState}, {m_body}});
}

// The error and empty states are made the first time they show: most opens of
// the screen list stores, and laying the states out hidden cost every one.
StoresErrorState* ReraviriStores::errorState()
{
    if (!m_errorState) {
        m_errorState = new StoresErrorState([this] { if (m_stores) m_stores->add(ev::Reload{}); },
                                            [this] { openLinkOrTell(this, QUrl(stores_settings::supportChatUrl())); },
                                            this);
        static_cast<QBoxLayout*>(layout())->insertWidget(1, m_errorState, 1);  // under the app bar
        setTabOrder();
    }
    return m_errorState;
}

StoresEmptyState* ReraviriStores::emptyState()
{
    if (!m_empty) {
        m_empty = new StoresEmptyState([this] { showCreateStoreDialog(this); },
                                       [this] { openLinkOrTell(this, QUrl(stores_settings::tutorialVideoUrl())); },
                                       m_columnContent);
        auto* column = static_cast<QBoxLayout*>(m_columnContent->layout());
        column->insertWidget(column->indexOf(m_list) + 1, m_empty);
    }
    return m_empty;
}

// The wordmark, then language, theme and profile.
void ReraviriStores::fillAppBar()
{
    auto* bar = new QHBoxLayout(m_appBar);
    bar->setContentsMargins(16, 0, 4, 0);
    bar->setSpacing(0);
    bar->addWidget(new Wordmark(m_appBar));
    bar->addStretch();
    bar->addWidget(new MobileLanguageButton(m_appBar));
    bar->addWidget(new ThemeToggleButton(m_appBar));
    bar->addWidget(new ProfileIconButton(m_appBar));
}

void ReraviriStores::layoutForWidth()
{
    const QWidget* top = window();
    const bool wide = !top || top->width() >= kWideFrom;
    m_wide = wide;
    if (!wide && !m_appBar->layout())
        fillAppBar();
    setShown(m_appBar, !wide);
    setShown(m_panel, wide);
    setShown(m_utilityBar->parentWidget(), wide);
    if (wide)
        m_column->setFixedWidth(kColumnWidth);
    else {
        m_column->setMinimumWidth(0);
        m_column->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

bool ReraviriStores::partnerCardShown() const
{
    if (!remoteFeatureActive(this, "partnersProgram") || !m_auth || !m_auth->state() || !m_auth->state()->response()
        || !m_auth->state()->response()->user.partnerApprovedAt)
        return false;
    // The card itself also asks the loaded configuration, without its rules.
    const auto config = storesCallsOf(this)->cachedConfig();
    if (!config)
        return false;
    for (const auto& [name, feature] : config->features)
        if (name == "partnersProgram")
            return feature.active;
    return false;
}

void ReraviriStores::render()
{
    const ReraviriStoresState empty;
    const ReraviriStoresState& state = m_stores ? m_stores->state() : empty;
    using Status = ReraviriStoresStatus;
    const bool failed = state.status == Status::loadError;
    if (failed || m_errorState)
        setShown(errorState(), failed);
    setShown(m_body, !failed);
    if (failed)
        m_errorState->setMessage(state.errorMessage);

    const bool signedIn = userId().has_value();
    setShown(m_columnContent, signedIn);
    if (!signedIn)
        return;
    renderInvites();
    setShown(m_aiTools, remoteFeatureActive(this, "aitools"));
    const bool loading = state.status == Status::loading;
    const bool none = !loading && state.stores.empty();
    if (none || m_empty)
        setShown(emptyState(), none);
    setShown(m_firstRow, !loading && !none);
    setShown(m_partnerCard, partnerCardShown());
    setShown(m_list, !none);
    if (loading) {
        m_list->setPlaceholders(6);
    } else {
        std::vector<StoreListRow> rows;
        const auto user = userId();
        for (const auto& store : state.stores)
            rows.push_back({store, isMemberNotOwner(store, user)});
        m_list->setRows(std::move(rows));
    }
}

void ReraviriStores::renderInvites()
{
    const auto& invites = m_stores ? m_stores->state().pendingInvites : std::vector<StoreInvite>{};
    bool same = invites.size() == m_inviteCards.size();
    for (std::size_t i = 0; same && i < invites.size(); ++i)
        same = m_inviteCards[i]->invite() == invites[i];
    if (!same) {
        for (auto* card : m_inviteCards)
            card->deleteLater();
        m_inviteCards.clear();
        for (const auto& invite : invites) {
            auto* card = new PendingInviteCard(
                invite, [this, invite] { acceptPendingInvite(invite); }, [this, invite] { declinePendingInvite(invite); },
                m_columnContent);
            m_invites->addWidget(card);
            m_inviteCards.push_back(card);
        }
    }
    // An answered invitation stays pending in the list until the reload after
    // the answer: its buttons stay off until then.
    QSet<QString> listed;
    for (const auto& invite : invites)
        listed.insert(qtext(invite.id));
    m_answered.intersect(listed);
    for (auto* card : m_inviteCards) {
        const QString id = qtext(card->invite().id);
        card->setBusy(m_processing.contains(id) || m_answered.contains(id));
    }
}

void ReraviriStores::refreshTexts()
{
    const auto& t = storesTexts(this);
    const Theme& theme = RootScope::themeOf(this);
    m_allStores->setText(t.app().stores().views().allStores());
    m_allStores->setFont(theme.text.titleMedium.withWeight(700).font());
    if (auto* icon = findChild<QLabel*>(QStringLiteral("allStoresIcon")))
        icon->setPixmap(glyphIcon(icons::rounded("storefront"), theme.colors.onSurface, 20).pixmap(20, 20));
    m_refresh->setIcon(glyphIcon(icons::rounded("refresh"), withOpacity(theme.colors.onSurface, 0.5), 20));
    m_createCard->setTexts(t.app().stores().views().createStore(), t.app().stores().views().startSellingToday());
    m_partnerCard->setTexts(t.app().stores().views().partnerProgram().partnerProgram(),
                            t.app().stores().views().partnerProgram().subscribeToPartnerProgramAndGet());
}

void ReraviriStores::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        refreshTexts();
        maybeLoadStores();
    }
}

void ReraviriStores::go(const QString& location)
{
    if (auto* navigation = Navigation::of(this))
        navigation->go(location);
}

void ReraviriStores::openStore(const Store& store)
{
    QPointer<ReraviriStores> guard(this);
    const QString location = QStringLiteral("/stores/") + qtext(store.id);
    QMetaObject::invokeMethod(
        this,
        [guard, location] {
            if (guard)
                guard->go(location);
        },
        Qt::QueuedConnection);
}

void ReraviriStores::showStoreQrCode(const Store& store)
{
    const QString address = stores_settings::storefrontAddress(qtext(store.slug));
    const Wording subtitle = [](const i18n::Translations& now) { return now.app().stores().views().storeLinkQrCode(); };
    showQRCodeDialog(this, QrCodeDialogOptions{.valueIcon = icons::rounded("link"),
                                               .valueText = address,
                                               .data = address,
                                               .subtitle = subtitle,
                                               .title = qtext(store.name)});
}

void ReraviriStores::showStoreMenu(const Store& store, QPoint globalPos)
{
    const auto user = userId();
    if (!user)
        return;
    std::optional<StoreMember> member;
    for (const auto& [id, entry] : store.members)
        if (id == *user)
            member = entry;
    if (!member)
        return;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("storeCardMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const Theme& theme = RootScope::themeOf(this);
    QAction* leave = menu->addAction(glyphIcon(icons::rounded("logout"), theme.colors.error, 18),
                                     storesTexts(this).settingsView().members().leaveStore());
    leave->setObjectName(QStringLiteral("leave"));
    leave->setData(QStringLiteral("leave"));
    const QString storeId = qtext(store.id);
    connect(leave, &QAction::triggered, this, [this, member = *member, storeId] { showLeaveStoreDialog(this, member, storeId); });
    menu->popup(globalPos);
}

QCoro::Task<> ReraviriStores::acceptPendingInvite(StoreInvite invite)
{
    const QString token = invite.token ? qtext(*invite.token).trimmed() : QString();
    if (token.isEmpty()) {
        showErrorSnackBar(this, [](const i18n::Translations& t) { return t.app().stores().views().thisInviteCannotBeAcceptedHere(); });
        co_return;
    }
    co_await answerPendingInvite(std::move(invite), token);
}

QCoro::Task<> ReraviriStores::declinePendingInvite(StoreInvite invite)
{
    co_await answerPendingInvite(std::move(invite), std::nullopt);
}

QCoro::Task<> ReraviriStores::answerPendingInvite(StoreInvite invite, std::optional<QString> token)
{
    const QString id = qtext(invite.id);
    if (m_processing.contains(id) || m_answered.contains(id))
        co_return;  // already accepting or declining this one, or answered
    QPointer<ReraviriStores> guard(this);
    // The home may be left while the answer is on its way (a store opened):
    // the list still follows and the window tells how it ended.
    QPointer<ReraviriStoresBloc> stores = m_stores;
    QPointer<QWidget> window(this->window());
    const Wording joined = [](const i18n::Translations& t) { return t.app().stores().views().youJoinedStore(); };
    m_processing.insert(id);
    renderInvites();
    std::exception_ptr failure;
    try {
        const StoresCallsRef calls = storesCallsOf(this);
        if (token) {
            auto accepting = calls->acceptInvite(qtext(invite.storeId), id, *token);
            co_await std::move(accepting);
        } else {
            auto declining = calls->declineInvite(qtext(invite.storeId), id);
            co_await std::move(declining);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (guard && !failure)
        m_answered.insert(id);
    if (!failure && stores)
        stores->add(ev::Reload{});
    if (QWidget* teller = guard ? static_cast<QWidget*>(guard.data()) : window.data()) {
        if (failure)
            showErrorSnackBar(teller, [failure](const i18n::Translations& t) {
                return firstMessageOr(failure, t.app().general().error());
            });
        else if (token)
            showSnackBar(teller, joined, SnackBarOptions{.backgroundColor = kGreen700, .duration = milliseconds(2000)});
    }
    if (!guard)
        co_return;
    m_processing.remove(id);
    renderInvites();
}

QCoro::Task<> ReraviriStores::refreshStoresList()
{
    if (!m_stores)
        co_return;
    QPointer<ReraviriStores> guard(this);
    QPointer<ReraviriStoresBloc> stores = m_stores;
    const ReraviriStoresState noted = stores->state();
    stores->add(ev::Reload{});
    auto changed = waitForState(stores, [noted](const ReraviriStoresState& state) { return !(state == noted); },
                                RootScope::clockOf(this), milliseconds(30000));
    co_await std::move(changed);
    if (!guard || !stores || stores->state().status != ReraviriStoresStatus::loading)
        co_return;
    co_await waitForState(stores, [](const ReraviriStoresState& state) {
        return state.status != ReraviriStoresStatus::loading;
    });
}

bool ReraviriStores::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport()) {
        if (event->type() == QEvent::MouseButtonPress && m_scroll->verticalScrollBar()->value() == 0)
            m_pullStart = static_cast<QMouseEvent*>(event)->position().toPoint().y();
        else if (event->type() == QEvent::MouseMove && m_pullStart) {
            const int pulled = static_cast<QMouseEvent*>(event)->position().toPoint().y() - *m_pullStart;
            if (pulled >= kPullDistance) {
                m_pullStart.reset();
                refreshStoresList();
            }
        } else if (event->type() == QEvent::MouseButtonRelease) {
            m_pullStart.reset();
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace selvo::ui
