#include "selvo_deroruda/src/shell/stores/invite_acceptance_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/shell/stores/invite_rules.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/shell/stores/stores_home_parts.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {


// The store's picture, 80 high, or a store icon.
class StorePicture final : public QWidget {
public:
    StorePicture(QString url, QWidget* parent) : QWidget(parent), m_url(std::move(url))
    {
        setObjectName(QStringLiteral("invitationStorePicture"));
        setFixedHeight(80);
        if (!m_url.isEmpty())
            NetworkImageCache::instance().load(m_url, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF box((width() - 80) / 2.0, 0, 80, 80);
        const auto picture = m_url.isEmpty() ? std::nullopt : NetworkImageCache::instance().image(m_url);
        if (picture) {
            p.setClipPath(roundedRect(box, 16));
            const QImage cover = picture->scaled(box.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawImage(QPointF(box.center().x() - cover.width() / 2.0, box.center().y() - cover.height() / 2.0), cover);
            return;
        }
        paintGlyph(p, box, icons::rounded("storefront"), theme.colors.primary, 40);
    }

private:
    QString m_url;
};

// The tinted box of a status message.
class MessageBox final : public QLabel {
public:
    MessageBox(const QString& message, QWidget* parent) : QLabel(message, parent)
    {
        setObjectName(QStringLiteral("invitationStatusMessage"));
        setWordWrap(true);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(16, 12, 16, 12);
    }

protected:
    void paintEvent(QPaintEvent* event) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 12), withOpacity(theme.colors.errorContainer, 0.3));
        p.end();
        QLabel::paintEvent(event);
    }
};

QPushButton* inviteButton(const QString& name, const QString& label, const char* variant, QWidget* parent)
{
    auto* b = new QPushButton(label, parent);
    b->setObjectName(name);
    b->setProperty("variant", QString::fromLatin1(variant));
    b->setMinimumHeight(44);
    return b;
}


}  // namespace

InviteAcceptanceView::InviteAcceptanceView(QString storeId, QString inviteId, std::optional<QString> token,
                                           QWidget* parent)
    : QWidget(parent)
    , m_storeId(std::move(storeId))
    , m_inviteId(std::move(inviteId))
    , m_token(std::move(token))
{
    setObjectName(QStringLiteral("inviteAcceptanceView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("invitationAppBar"));
    bar->setFixedHeight(56);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(8, 0, 16, 0);
    auto* back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("invitationBackArrow"));
    back->setAutoRaise(true);
    back->setFixedSize(40, 40);
    back->setIconSize(QSize(24, 24));
    connect(back, &QToolButton::clicked, this, &InviteAcceptanceView::goBack);
    m_title = new QLabel(bar);
    m_title->setObjectName(QStringLiteral("invitationTitle"));
    barRow->addWidget(back);
    barRow->addWidget(m_title, 1);
    column->addWidget(bar);
    auto* host = new QWidget(this);
    m_bodyHost = new QVBoxLayout(host);
    m_bodyHost->setContentsMargins(0, 0, 0, 0);
    column->addWidget(host, 1);
    new WindowResizeWatch(this, [this] { render(); });
    render();
}

InviteAcceptanceView::~InviteAcceptanceView() = default;

void InviteAcceptanceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_started) {
        m_started = true;
        loadInvite();
    }
}

QString InviteAcceptanceView::signedInEmail() const
{
    const std::optional<std::string> email = storesCallsOf(this)->signedInEmail();
    return email ? qtext(*email) : QString();
}

QCoro::Task<> InviteAcceptanceView::loadInvite()
{
    const ScopedRequest request = m_reading.start();
    m_loading = true;
    m_error.reset();
    render();
    std::optional<StoreInvite> loaded;
    std::exception_ptr failure;
    try {
        auto task = storesCallsOf(this)->findInvite(m_storeId, m_inviteId);
        loaded = co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!request)
        co_return;
    if (loaded)
        m_invite = std::move(loaded);
    else
        m_error = firstMessageOr(failure, QString());
    m_loading = false;
    render();
}

QCoro::Task<> InviteAcceptanceView::accept()
{
    const QString token = m_token ? m_token->trimmed() : QString();
    if (token.isEmpty()) {
        showErrorSnackBar(this, [](const i18n::Translations& t) { return t.app().general().error(); });
        co_return;
    }
    if (!m_invite)
        co_return;
    const ScopedRequest request = m_acceptance.start();
    m_accepting = true;
    render();
    const QString storeId = m_storeId;
    // The screen may be left while the acceptance is on its way.
    QPointer<ReraviriStoresBloc> holder = ReraviriStoresBloc::of(this);
    QPointer<QWidget> window(this->window());
    const Wording joined = [](const i18n::Translations& t) { return t.app().stores().views().youJoinedStore(); };
    std::exception_ptr failure;
    try {
        auto task = storesCallsOf(this)->acceptInvite(storeId, m_inviteId, token);
        co_await std::move(task);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!request) {
        if (request.overtaken() || !window)
            co_return;
        // Left meanwhile: the window tells how it ended; the store joined
        // still reaches the list, the current one stays.
        if (failure) {
            showErrorSnackBar(window, [failure](const i18n::Translations& t) {
                return firstMessageOr(failure, t.app().general().error());
            });
            co_return;
        }
        if (holder)
            holder->add(reraviri_stores_event::Reload{});
        showSuccessSnackBar(window, joined);
        co_return;
    }
    if (!failure) {
        // The screen is left; accepting stays on until then.
        if (auto* stores = ReraviriStoresBloc::of(this))
            stores->add(reraviri_stores_event::Find{storeId});
        if (auto* navigation = Navigation::of(this))
            navigation->go(QString::fromUtf8("/stores/") + storeId);
        co_return;
    }
    m_accepting = false;
    render();
    showErrorSnackBar(this, firstMessageOr(failure, storesTexts(this).app().general().error()));
}

void InviteAcceptanceView::goBack()
{
    auto* navigation = Navigation::of(this);
    if (!navigation)
        return;
    if (navigation->canPop())
        navigation->pop();
    else
        navigation->go(QStringLiteral("/stores"));
}

void InviteAcceptanceView::render()
{
    const auto& t = storesTexts(this);
    const auto& texts = t.settingsView().members().inviteAcceptance();
    const Theme& theme = RootScope::themeOf(this);
    m_title->setText(texts.storeInvitation());
    m_title->setFont(theme.text.titleLarge.withWeight(600).font());
    if (auto* back = findChild<QToolButton*>(QStringLiteral("invitationBackArrow")))
        back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.onSurface, 24, isRtl(this)));

    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("invitationBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    m_body = scroll;
    auto* content = new QWidget;
    auto* outer = new QHBoxLayout(content);
    const QWidget* top = window();
    const int margin = top && top->width() > 600 ? 24 : 16;
    outer->setContentsMargins(margin, 16, margin, 16);
    auto* middle = new QWidget(content);
    middle->setMaximumWidth(420);
    auto* column = new QVBoxLayout(middle);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    outer->addStretch();
    outer->addWidget(middle, 1);
    outer->addStretch();
    column->addStretch();

    if (m_loading) {
        auto* spinner = new CircularProgress(middle);
        spinner->setObjectName(QStringLiteral("invitationLoading"));
        spinner->setFixedSize(36, 36);
        column->addWidget(spinner, 0, Qt::AlignHCenter);
    } else if (m_error) {
        auto* icon = new QLabel(middle);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(glyphIcon(icons::errorOutline(), theme.colors.error, 64).pixmap(64, 64));
        column->addWidget(icon);
        auto* message = new QLabel(m_error->isEmpty() ? texts.couldNotLoadInvitationPleaseCheck() : *m_error, middle);
        message->setObjectName(QStringLiteral("invitationError"));
        message->setWordWrap(true);
        message->setAlignment(Qt::AlignCenter);
        message->setFont(theme.text.bodyLarge.font());
        column->addWidget(message);
        auto* retry = inviteButton(QStringLiteral("invitationRetry"), t.app().general().retry(), "filled", middle);
        retry->setIcon(glyphIcon(icons::rounded("refresh"), theme.colors.onPrimary, 18));
        retry->setEnabled(!m_loading);
        connect(retry, &QPushButton::clicked, this, [this] { loadInvite(); });
        column->addWidget(retry);
        auto* back = inviteButton(QStringLiteral("invitationBack"), t.g().back(), "outlined", middle);
        back->setIcon(glyphIcon(icons::rounded("arrow_back", true), theme.colors.primary, 18, isRtl(this)));
        connect(back, &QPushButton::clicked, this, &InviteAcceptanceView::goBack);
        column->addWidget(back);
    } else if (m_invite) {
        buildLoaded(column);
    }
    column->addStretch();
    scroll->setWidget(content);
    m_bodyHost->addWidget(scroll);
}

void InviteAcceptanceView::buildLoaded(QVBoxLayout* column)
{
    QWidget* middle = column->parentWidget();
    const auto& t = storesTexts(this);
    const auto& texts = t.settingsView().members().inviteAcceptance();
    const Theme& theme = RootScope::themeOf(this);
    const StoreInvite& invite = *m_invite;

    QString picture;
    if (invite.store) {
        if (invite.store->iconUrl && !invite.store->iconUrl->empty())
            picture = qtext(*invite.store->iconUrl);
        else if (!invite.store->iconUrl && invite.store->logoUrl && !invite.store->logoUrl->empty())
            picture = qtext(*invite.store->logoUrl);
    }
    column->addWidget(new StorePicture(picture, middle));
    const QString storeName = invite.store ? qtext(invite.store->name) : storesTexts(this).app().stores().views().storeFallbackName();
    auto* heading = new QLabel(texts.invitationToJoinStore(storeName), middle);
    heading->setObjectName(QStringLiteral("invitationHeading"));
    heading->setWordWrap(true);
    heading->setAlignment(Qt::AlignCenter);
    heading->setFont(theme.text.titleLarge.withWeight(700).font());
    column->addWidget(heading);

    const InviteDecision decision = decideInvite(invite, signedInEmail(), m_token, DateTime::nowUtc());
    using M = InviteDecision::Message;
    QString message;
    switch (decision.message) {
    case M::alreadyAccepted:
        message = texts.thisInvitationHasAlreadyBeenAccepted();
        break;
    case M::revoked:
        message = texts.thisInvitationHasBeenRevoked();
        break;
    case M::expired:
        message = texts.thisInvitationHasExpired();
        break;
    case M::otherAccount:
        message = texts.thisInvitationWasSentToYou(qtext(invite.email), signedInEmail());
        break;
    case M::none:
        break;
    }
    if (!message.isEmpty()) {
        column->addWidget(new MessageBox(message, middle));
        auto* back = inviteButton(QStringLiteral("invitationBack"), t.g().back(), "filled", middle);
        connect(back, &QPushButton::clicked, this, &InviteAcceptanceView::goBack);
        column->addWidget(back);
        return;
    }
    auto* sentence = new QLabel(texts.youVeBeenInvitedToJoin(storeName, roleName(invite.role)), middle);
    sentence->setObjectName(QStringLiteral("invitationSentence"));
    sentence->setWordWrap(true);
    sentence->setAlignment(Qt::AlignCenter);
    sentence->setFont(theme.text.bodyLarge.font());
    column->addWidget(sentence);
    if (decision.canAccept) {
        auto* acceptButton = inviteButton(QStringLiteral("invitationAccept"),
                              m_accepting ? texts.accepting() : texts.acceptInvitation(), "filled", middle);
        acceptButton->setEnabled(!m_accepting);
        if (m_accepting) {
            auto* ring = new CircularProgress(acceptButton);
            ring->setFixedSize(18, 18);
            ring->move(12, 13);
        } else {
            acceptButton->setIcon(glyphIcon(icons::check(), theme.colors.onPrimary, 18));
        }
        connect(acceptButton, &QPushButton::clicked, this, [this] { accept(); });
        column->addWidget(acceptButton);
        auto* decline = inviteButton(QStringLiteral("invitationDecline"), texts.decline(), "outlined", middle);
        decline->setEnabled(!m_accepting);
        // Declining here sends nothing: the invitation stays pending.
        connect(decline, &QPushButton::clicked, this, &InviteAcceptanceView::goBack);
        column->addWidget(decline);
        return;
    }
    if (decision.showLinkHint) {
        auto* hint = new QLabel(texts.useLinkSentToYourEmail(), middle);
        hint->setObjectName(QStringLiteral("invitationLinkHint"));
        hint->setWordWrap(true);
        hint->setAlignment(Qt::AlignCenter);
        column->addWidget(hint);
    }
    auto* back = inviteButton(QStringLiteral("invitationBack"), t.g().back(), "outlined", middle);
    connect(back, &QPushButton::clicked, this, &InviteAcceptanceView::goBack);
    column->addWidget(back);
}

void InviteAcceptanceView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

}  // namespace selvo::ui
