#include "selvo_deroruda/src/shell/stores/app_bar_actions.h"

#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_auth.h"
#include "selvo_deroruda/i18n/strings_app_stores.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/feedback_entry.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/shell/stores/profile_menu.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/shell/stores/wallet_card.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace selvo::ui {

namespace {

// The round avatar of the signed-in user: the photo, or a user icon.
class Avatar final : public QWidget {
public:
    explicit Avatar(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("profileAvatar"));
        setCursor(Qt::PointingHandCursor);
        setFixedSize(52, 52);
    }

    void setPhotoUrl(QString url)
    {
        if (url == m_url)
            return;
        m_url = std::move(url);
        if (!m_url.isEmpty())
            NetworkImageCache::instance().load(m_url, this, [this] { update(); });
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF circle(8, 8, 36, 36);
        p.setPen(QPen(withOpacity(theme.colors.primary, 0.2), 2));
        p.setBrush(theme.colors.surfaceContainerHigh);
        p.drawEllipse(circle);
        const auto photo = m_url.isEmpty() ? std::nullopt : NetworkImageCache::instance().image(m_url);
        if (photo) {
            QPainterPath clip;
            clip.addEllipse(circle.adjusted(1, 1, -1, -1));
            p.setClipPath(clip);
            const QImage scaled = photo->scaled(circle.size().toSize() * devicePixelRatioF(),
                                                Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            p.drawImage(circle, scaled, QRectF(QPointF((scaled.width() - circle.width() * devicePixelRatioF()) / 2,
                                                       (scaled.height() - circle.height() * devicePixelRatioF()) / 2),
                                               circle.size() * devicePixelRatioF()));
        } else {
            paintGlyph(p, circle, icons::rounded("person"), theme.colors.onSurfaceVariant, 22);
        }
    }

    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            if (auto* controller = Menu::controllerOf(this))
                controller->toggle();
    }

private:
    QString m_url;
};

}  // namespace

bool remoteFeatureActive(const QObject* context, std::string_view name)
{
    // The scope's configuration when there is one (the SDK's, published as it comes), else the SDK's cache.
    if (const ConfigProvider* provider = ConfigProvider::of(context))
        return provider->isFeatureActive(name);
    return storesCallsOf(context)->featureActive(name);
}

QString walletAmountText(double balance, const i18n::Translations& texts)
{
    if (balance >= 1000000)
        // The decimal mark of the language: where "." groups thousands, "3.5M" would read as 35M.
        return i18n::formattingLocale(texts.locale()).toString(balance / 1000000, 'f', 1) + QLatin1Char('M');
    return dinarsDigits(balance, texts);
}

// --- WalletBadge ---

WalletBadge::WalletBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("walletBadge"));
    setCursor(Qt::PointingHandCursor);
    tapOnKeys(this, [this] { showWalletSheet(this); });
    setProperty("focusRadius", 999);  // round ends at any height: the mark keeps to half its height
}

double WalletBadge::balance() const
{
    const AuthBloc* auth = AuthBloc::of(this);
    if (!auth || !auth->currentUser())
        return 0;
    return auth->currentUser()->wallet.balance;
}

QString WalletBadge::amountText() const
{
    const i18n::Translations& texts = storesTexts(this);
    return dinarsText(walletAmountText(balance(), texts), texts);
}

// The title in 9 px type, at medium weight: the label style's light face drew the
// Arabic title faint beside the bar's other small texts.
QFont WalletBadge::labelFont() const
{
    QFont font = RootScope::themeOf(this).text.labelSmall.withWeight(500).font();
    font.setPixelSize(9);
    return font;
}

QFont WalletBadge::amountFont() const
{
    return RootScope::themeOf(this).text.labelLarge.withWeight(700).font();
}

QSize WalletBadge::sizeHint() const
{
    const QFontMetrics amount(amountFont());
    const QFontMetrics label(labelFont());
    const int width = std::max(amount.horizontalAdvance(amountText()),
                               label.horizontalAdvance(storesTexts(this).app().auth().user().wallet().wallet()));
    // The title over the amount, 4 above and below.
    const int height = std::max(40, label.ascent() + label.descent() + amount.ascent() + amount.descent() + 8);
    return {4 + 32 + 8 + width + 14, height};
}

void WalletBadge::refresh()
{
    if (!m_connected) {
        if (auto* auth = AuthBloc::of(this)) {
            connect(auth, &AuthBloc::currentUserChanged, this, [this] { refresh(); });
            connect(auth, &AuthBloc::stateChanged, this, [this] { refresh(); });
            if (auto* provider = ConfigProvider::of(this))
                connect(provider, &ConfigProvider::configChanged, this, [this] { refresh(); });
            m_connected = true;
        }
    }
    // Decided under the scope and again as its configuration comes: one made
    // before it came kept the badge away for the session.
    if (parentWidget())
        setVisible(remoteFeatureActive(this, "wallet"));
    updateGeometry();
    update();
}

void WalletBadge::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& c = theme.colors;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath pill = roundedRect(area, area.height() / 2);
    p.fillPath(pill, c.surfaceContainer);
    p.setPen(QPen(withOpacity(c.outline, 0.24), 1));
    p.drawPath(pill);

    const bool funded = balance() > 0;
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF circle = mirrored(QRectF(4, (height() - 32) / 2.0, 32, 32), QRectF(rect()), direction);
    p.setPen(Qt::NoPen);
    p.setBrush(funded ? withOpacity(c.primary, 0.12) : withOpacity(c.outlineVariant, 0.5));
    p.drawEllipse(circle);
    paintGlyph(p, circle, icons::rounded("account_balance_wallet"), funded ? c.primary : c.outline, 18);

    const QRectF text = mirrored(QRectF(44, 4, width() - 44 - 12, height() - 8), QRectF(rect()), direction);
    const int align = startSide(direction);
    p.setFont(labelFont());
    p.setPen(c.onSurfaceVariant);
    p.drawText(text, align | Qt::AlignTop, storesTexts(this).app().auth().user().wallet().wallet());
    p.setFont(amountFont());
    p.setPen(c.onSurface);
    p.drawText(text, align | Qt::AlignBottom, amountText());
}

void WalletBadge::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        showWalletSheet(this);
}

void WalletBadge::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        refresh();
}

void WalletBadge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    refresh();
}

// --- ProfileIconButton ---

ProfileIconButton::ProfileIconButton(QWidget* parent)
    : QWidget(parent)
    , m_controller(new MenuController(this))
{
    setObjectName(QStringLiteral("profileIconButton"));
    setFixedSize(52, 52);
    auto* avatar = new Avatar(nullptr);
    m_menu = new Menu(avatar, nullptr, m_controller, this);
    m_menu->setContentMaker([this] {
        // the feedback form opens for this button: it sits inside the routed screens
        return new ProfileMenuPanel([this] { m_controller->close(); }, [this] {
            if (auto* entry = FeedbackEntry::of(this))
                entry->open(this);
        });
    });
    m_menu->setAlignment(MenuAlignment::bottomRight);
    m_menu->setGeometry(rect());
    tapOnKeys(this, [this] { m_controller->toggle(); });
    // A click on the avatar takes the focus too, so the menu's close gives it back here.
    setFocusPolicy(Qt::StrongFocus);
    setProperty("focusRadius", 26);  // the round avatar
}

ProfileIconButton::~ProfileIconButton() = default;

bool ProfileIconButton::isMenuOpen() const
{
    return m_controller->isOpen();
}

void ProfileIconButton::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_menu->setGeometry(rect());
}

void ProfileIconButton::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    auto* avatar = static_cast<Avatar*>(m_menu->child());
    auto update = [this, avatar] {
        const AuthBloc* auth = AuthBloc::of(this);
        const auto& user = auth ? auth->currentUser() : std::nullopt;
        avatar->setPhotoUrl(user && user->photoUrl ? QString::fromStdString(*user->photoUrl) : QString());
    };
    if (!m_connected) {
        if (auto* auth = AuthBloc::of(this)) {
            connect(auth, &AuthBloc::currentUserChanged, this, update);
            m_connected = true;
        }
    }
    update();
}

// --- AppBarActions ---

AppBarActions::AppBarActions(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appBarActions"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(new WalletBadge(this));
    row->addWidget(new ProfileIconButton(this));
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
}

// --- StoreHeader ---

namespace {

// The current store's logo, name and address: where the store switcher goes.
class StoreTile final : public QWidget {
public:
    explicit StoreTile(QWidget* parent) : QWidget(parent) { setObjectName(QStringLiteral("storeHeaderTile")); }
    void setStore(const Store& store)
    {
        m_name = QString::fromStdString(store.name);
        m_address = QString::fromStdString(store.getPublicUrl()).remove(QStringLiteral("https://"));
        m_logo = store.iconOrLogoONull() ? QString::fromStdString(*store.iconOrLogoONull()) : QString();
        if (!m_logo.isEmpty())
            NetworkImageCache::instance().load(m_logo, this, [this] { update(); });
        updateGeometry();
        update();
    }
    [[nodiscard]] QSize sizeHint() const override { return {220, 48}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const Qt::LayoutDirection direction = layoutDirection();
        const QRectF badge = mirrored(QRectF(0, (height() - 40) / 2.0, 40, 40), QRectF(rect()), direction);
        QPainterPath clip = roundedRect(badge, 10);
        const auto logo = m_logo.isEmpty() ? std::nullopt : NetworkImageCache::instance().image(m_logo);
        if (logo) {
            p.save();
            p.setClipPath(clip);
            p.drawImage(badge, logo->scaled(badge.size().toSize(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            p.restore();
        } else {
            p.fillPath(clip, withOpacity(theme.colors.primary, 0.1));
            paintGlyph(p, badge, icons::rounded("storefront"), theme.colors.primary, 22);
        }
        const QRectF text = mirrored(QRectF(50, 0, width() - 50, height()), QRectF(rect()), direction);
        const int align = startSide(direction);
        p.setPen(theme.colors.onSurface);
        p.setFont(theme.text.titleSmall.withWeight(800).font());
        p.drawText(text.adjusted(0, 4, 0, -height() / 2.0), align | Qt::AlignBottom,
                   elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), m_name, int(text.width())));
        p.setPen(theme.colors.onSurfaceVariant);
        p.setFont(theme.text.bodySmall.font());
        p.drawText(text.adjusted(0, height() / 2.0, 0, -4), align | Qt::AlignTop,
                   elidedInOwnDirection(QFontMetricsF(p.fontMetrics()), m_address, int(text.width())));
    }

private:
    QString m_name;
    QString m_address;
    QString m_logo;
};

}  // namespace

StoreHeader::StoreHeader(Store store, QWidget* parent)
    : QWidget(parent)
    , m_store(std::move(store))
{
    setObjectName(QStringLiteral("storeHeader"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* tile = new StoreTile(this);
    m_tile = tile;
    auto* open = new QPushButton(this);
    open->setObjectName(QStringLiteral("openMyStoreButton"));
    open->setProperty("variant", QStringLiteral("outlined"));
    open->setFixedHeight(40);
    m_open = open;
    row->addWidget(m_tile);
    row->addWidget(m_open);
    row->addStretch();
    connect(open, &QPushButton::clicked, this, [this] {
        openLinkOrTell(this, QUrl(QString::fromStdString(m_store.getPublicUrl())));
    });
    new WindowResizeWatch(this, [this] { layoutForWidth(); });
    setStore(m_store);
}

void StoreHeader::setStore(Store store)
{
    m_store = std::move(store);
    if (m_ownTile)
        static_cast<StoreTile*>(m_tile)->setStore(m_store);
    layoutForWidth();
}

void StoreHeader::setCompactWidget(QWidget* widget)
{
    auto* row = static_cast<QHBoxLayout*>(layout());
    widget->setParent(this);
    delete row->replaceWidget(m_tile, widget);  // the old tile's layout item is ours
    delete m_tile;
    m_tile = widget;
    m_ownTile = false;
    layoutForWidth();
}

void StoreHeader::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        layoutForWidth();
}

void StoreHeader::layoutForWidth()
{
    const QWidget* top = window();
    m_compact = top && top->width() < 500;
    m_tile->setVisible(m_compact);
    m_open->setVisible(!m_compact);
    const Theme& theme = RootScope::themeOf(this);
    m_open->setText(storesTexts(this).app().stores().views().openMyStore());
    m_open->setIcon(glyphIcon(icons::rounded("storefront"), theme.colors.onSurface, 18));
}

// --- AppDownloadBanner ---

AppDownloadBanner::AppDownloadBanner(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("appDownloadBanner"));
    setFixedSize(0, 0);
}

}  // namespace selvo::ui
