#include "selvo_deroruda/src/counter/partner/partner_portal_view.h"

#include "selvo/config/app_config.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_partners_program.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/counter/partner/portal_parts.h"
#include "selvo_deroruda/src/counter/partner/wallet_actions.h"
#include "selvo_deroruda/src/counter/partner/wallet_card.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/counter/wallet/payment_method_dialog.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::partner {

namespace {

QWidget* gap(int height, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setFixedHeight(height);
    return w;
}

QToolButton* barButton(const QString& name, const Glyph& glyph, const QColor& colour, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setAutoRaise(true);
    b->setIconSize({24, 24});
    b->setIcon(glyphIcon(glyph, colour, 24, parent->isRightToLeft()));
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

}  // namespace

PartnerPortalView::PartnerPortalView(PartnerPortalOptions options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("partnerPortalView"));
    auto* stack = new QStackedLayout(this);
    m_gate = new QWidget(this);
    m_gate->setObjectName(QStringLiteral("partnerPortalGate"));
    auto* gateBox = new QVBoxLayout(m_gate);
    gateBox->addStretch();
    gateBox->addWidget(new CircularProgress(m_gate), 0, Qt::AlignCenter);
    gateBox->addStretch();
    stack->addWidget(m_gate);
    m_page = new QWidget(this);
    stack->addWidget(m_page);
    build();
}

void PartnerPortalView::build()
{
    const Theme& theme = RootScope::themeOf(parentWidget());
    auto* column = new QVBoxLayout(m_page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QWidget(m_page);
    bar->setObjectName(QStringLiteral("partnerPortalBar"));
    bar->setFixedHeight(56);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 8, 0);
    m_back = barButton(QStringLiteral("partnerPortalBack"), icons::rounded("arrow_back", true), theme.colors.onSurface, bar);
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (Navigation* navigation = Navigation::of(this))
            navigation->go(QStringLiteral("/"));
    });
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("partnerPortalTitle"));
    m_title->setFont(theme.text.titleLarge.withWeight(600).font());
    m_contact = barButton(QStringLiteral("partnerPortalContact"), whatsappGlyph(), theme.colors.primary, bar);
    connect(m_contact, &QToolButton::clicked, this, &PartnerPortalView::openContact);
    barRow->addWidget(m_back);
    barRow->addWidget(m_title, 1);
    barRow->addWidget(m_contact);
    column->addWidget(bar);

    m_scroll = new QScrollArea(m_page);
    m_scroll->setObjectName(QStringLiteral("partnerPortalScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->installEventFilter(this);
    m_body = new QWidget(m_scroll);
    m_body->setObjectName(QStringLiteral("partnerPortalBody"));
    m_column = new QVBoxLayout(m_body);
    m_column->setSpacing(0);
    m_column->setAlignment(Qt::AlignTop);
    m_walletCard = new WalletCard(m_options.calls, {}, m_body);
    m_column->addWidget(m_walletCard);
    m_bannerGap = gap(12, m_body);
    m_column->addWidget(m_bannerGap);
    m_banner = new PendingBanner([this] { openContact(); }, m_body);
    m_column->addWidget(m_banner);
    m_walletGap = gap(20, m_body);
    m_column->addWidget(m_walletGap);
    m_cardArea = new QWidget(m_body);
    m_cardArea->setObjectName(QStringLiteral("partnerActionCards"));
    m_cards = new QGridLayout(m_cardArea);
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setHorizontalSpacing(16);
    m_cards->setVerticalSpacing(16);
    m_cards->setAlignment(Qt::AlignTop | Qt::AlignLeading);
    m_depositCard = new ActionCard(QStringLiteral("depositCard"), icons::rounded("account_balance_wallet"), m_cardArea);
    m_sendCard = new ActionCard(QStringLiteral("sendMoneyCard"), icons::rounded("send", true), m_cardArea);
    m_column->addWidget(m_cardArea);
    m_column->addWidget(gap(24, m_body));
    m_legal = new LegalCard([this] { openContact(); }, m_body);
    m_column->addWidget(m_legal);
    m_column->addStretch(1);
    m_scroll->setWidget(m_body);
    column->addWidget(m_scroll, 1);
    renderTexts();
}

const FeatureConfig* PartnerPortalView::feature() const
{
    const ConfigProvider* provider = ConfigProvider::of(this);
    return provider ? provider->feature("partnersProgram") : nullptr;
}

bool PartnerPortalView::showWallet() const
{
    const ConfigProvider* provider = ConfigProvider::of(this);
    if (!provider || !provider->config() || !provider->config()->extra || !provider->config()->extra->showWallet)
        return true;
    return *provider->config()->extra->showWallet;
}

bool PartnerPortalView::subfeatureOn(const char* name) const
{
    const FeatureConfig* f = feature();
    if (!f || !f->subfeatures)
        return false;
    const std::string_view which(name);
    if (which == "send")
        return f->subfeatures->send;
    if (which == "receive")
        return f->subfeatures->receive;
    if (which == "deposit")
        return f->subfeatures->deposit;
    return false;
}

bool PartnerPortalView::approved() const
{
    const AuthBloc* auth = AuthBloc::of(this);
    return auth && auth->currentUser() && auth->currentUser()->partnerApprovedAt.has_value();
}

QUrl PartnerPortalView::contactLink() const
{
    const FeatureConfig* f = feature();
    return whatsappUrl(f ? f->whatsappNumber : std::nullopt);
}

void PartnerPortalView::openContact() const
{
    const QUrl link = contactLink();
    if (!isOpenableContactLink(link))
        return;
    if (UrlLauncher* launcher = RootScope::of(this) ? RootScope::of(this)->holder<UrlLauncher>() : nullptr)
        launcher->launchExternal(link);
}

void PartnerPortalView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_connected) {
        m_connected = true;
        if (ConfigProvider* provider = ConfigProvider::of(this))
            connect(provider, &ConfigProvider::configChanged, this, &PartnerPortalView::render);
        if (AuthBloc* auth = AuthBloc::of(this)) {
            connect(auth, &AuthBloc::stateChanged, this, &PartnerPortalView::render);
            connect(auth, &AuthBloc::currentUserChanged, this, &PartnerPortalView::render);
        }
        renderTexts();
    }
    render();
}

void PartnerPortalView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        renderTexts();
}

bool PartnerPortalView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void PartnerPortalView::renderTexts()
{
    const auto& t = RootScope::translationsOf(this).partnersProgram();
    // The back arrow points to the reading start, in the window's language.
    m_back->setIcon(glyphIcon(icons::rounded("arrow_back", true), RootScope::themeOf(this).colors.onSurface, 24, isRightToLeft()));
    m_back->setToolTip(RootScope::translationsOf(this).app().general().back());
    m_title->setText(t.partnerProgram());
    m_contact->setToolTip(t.whatsApp());
    m_depositCard->setTexts(t.actions().deposit().depositBalance(), t.actions().deposit().addFundsToYourWalletUsing(),
                            t.actions().deposit().depositNow());
    m_sendCard->setTexts(t.actions().sendMoney().sendMoney(), t.actions().sendMoney().sendMoneyToAnotherUserEasily(),
                         t.actions().sendMoney().sendNow());
    m_banner->setTexts(t.pendingBanner().yourPartnerAccountIsUnderReview(), t.pendingBanner().contactViaWhatsApp());
    m_legal->setTexts(t.legal().legalInformation(), t.legal().allOperationsArePerformedAtYour(), t.legal().contactSupport());
}

void PartnerPortalView::render()
{
    const FeatureConfig* f = feature();
    m_gateOpen = f && f->active;
    auto* stack = static_cast<QStackedLayout*>(layout());
    stack->setCurrentWidget(m_gateOpen ? m_page : m_gate);
    if (!m_gateOpen) {
        if (!m_leaving) {
            m_leaving = true;
            QTimer::singleShot(0, this, [this] {
                if (Navigation* navigation = Navigation::of(this))
                    navigation->go(QStringLiteral("/"));
            });
        }
        return;
    }
    m_leaving = false;
    const bool wallet = showWallet();
    const bool pending = wallet && !approved();
    const bool enabled = approved() && !m_busy;
    m_walletCard->setWanted(wallet);  // then it shows itself while the feature "wallet" is on
    m_bannerGap->setVisible(pending);
    m_banner->setVisible(pending);
    m_walletGap->setVisible(wallet);
    const bool deposit = wallet && subfeatureOn("deposit");
    const bool send = wallet && subfeatureOn("send");
    m_depositCard->setVisible(deposit);
    m_sendCard->setVisible(send);
    m_depositCard->setAction(enabled ? std::function<void()>([this] { openDepositFlow(); }) : std::function<void()>());
    m_sendCard->setAction(enabled ? std::function<void()>([this] { openSendMoneyFlow(); }) : std::function<void()>());
    relayout();
}

void PartnerPortalView::relayout()
{
    const int width = m_scroll->viewport()->width();
    const PortalLayout layout = portalLayout(width);
    m_layout = layout;
    const int side = std::max(layout.margin, (width - layout.contentWidth) / 2);
    m_column->setContentsMargins(side, 20, width - side - layout.contentWidth, 20);
    std::vector<ActionCard*> shown;
    for (ActionCard* card : {m_depositCard, m_sendCard}) {
        if (!card->isHidden())
            shown.push_back(card);
        card->setFixedWidth(layout.cardWidth);
    }
    m_cards->removeWidget(m_depositCard);
    m_cards->removeWidget(m_sendCard);
    for (std::size_t i = 0; i < shown.size(); ++i)
        m_cards->addWidget(shown[i], int(i) / layout.columns, int(i) % layout.columns);
    m_cardArea->setVisible(!shown.empty());
}

void PartnerPortalView::showError(const std::exception_ptr& error)
{
    showFloatingSnackBar(
        this,
        [why = failureWording(error)](const i18n::Translations& t) { return t.partnersProgram().errorOccurred(why.in(t)); },
        QColor(), milliseconds(3000));
}

QCoro::Task<> PartnerPortalView::openDepositFlow()
{
    if (m_busy)
        co_return;
    m_busy = true;
    render();
    QPointer<PartnerPortalView> self(this);
    try {
        PaymentWizardOptions wizard{.calls = m_options.calls->wallet};
        if (m_options.deposit)
            co_await m_options.deposit(this);
        else
            co_await showPaymentMethodDialog(this, std::move(wizard));
        if (self)
            co_await m_options.calls->refreshMe();
    } catch (...) {
        if (self)
            showError(std::current_exception());
    }
    if (!self)
        co_return;
    m_busy = false;
    render();
}

QCoro::Task<> PartnerPortalView::openSendMoneyFlow()
{
    QPointer<PartnerPortalView> self(this);
    try {
        if (m_options.send)
            co_await m_options.send(this);
        else
            co_await openSendMoneyDialog(this, m_options.calls);
        if (self)
            co_await m_options.calls->refreshMe();
    } catch (...) {
        if (self)
            showError(std::current_exception());
    }
}

}  // namespace selvo::ui::partner
