// The landing-page card shown alone, its screenshot address and the haptics seam.
#include "selvo_deroruda/src/catalogue/landing_pages/landing_page_card.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/lor_report/lor_report_rules.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <QCheckBox>
#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace selvo::ui {

namespace {

constexpr milliseconds kCardLongPress{500};

}  // namespace

QString landingPagePublicAddress(QString storeAddress, const QString& pageId)
{
    while (storeAddress.endsWith(QLatin1Char('/')))
        storeAddress.chop(1);
    return storeAddress + QStringLiteral("/plp/") + pageId;
}

QString landingPageScreenshotService()
{
    return QStringLiteral(SELVO_SCREENSHOT_SERVICE_BASE);
}

QString landingPageScreenshotUrl(const std::optional<QString>& previewAddress, const QString& updatedAtIso,
                                 const QString& service)
{
    if (!previewAddress || previewAddress->isEmpty())
        return {};
    const QString target = *previewAddress + QStringLiteral("?v=") + updatedAtIso;
    // Encoded as a URI component: only letters, digits and -_.!~*'() stay.
    const QByteArray encoded = QUrl::toPercentEncoding(target, "!*'()");
    return landingPageScreenshotRequests(service) + QStringLiteral("url=") + QString::fromLatin1(encoded) +
           QStringLiteral("&width=1024&height=512.0");
}

QString landingPageScreenshotRequests(const QString& service)
{
    QString base = service;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base + QStringLiteral("/v1/screenshot?");
}

Haptics* Haptics::of(const QObject* object)
{
    RootScope* scope = RootScope::of(object);
    if (Haptics* found = scope ? scope->holder<Haptics>() : nullptr)
        return found;
    static Haptics none;
    return &none;
}

struct LandingPageCard::Press {
    std::unique_ptr<ClockTimer> timer;
    bool longPressed = false;
    LandingPageCardPart part = LandingPageCardPart::none;
};

LandingPageCard::LandingPageCard(Options options, QWidget* parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_images(this, [this](const QString& url) {
        if (url == screenshotUrl())
            update();
    })
    , m_press(std::make_unique<Press>())
{
    setObjectName(QStringLiteral("landingPageCard"));
    setMinimumHeight(int(kLandingPageCardHeight));
    if (m_options.menuBuilder) {
        m_menu = m_options.menuBuilder(m_options.page);
        if (m_menu)
            m_menu->setParent(this);
    }
    if (m_options.chart)
        m_options.chart->setParent(this);
    if (auto* stores = ReraviriStoresBloc::of(this))
        connect(stores, &ReraviriStoresBloc::stateChanged, this, qOverload<>(&QWidget::update));
}

LandingPageCard::~LandingPageCard() = default;

QString LandingPageCard::screenshotUrl() const
{
    return landingPageScreenshotUrl(m_options.previewAddress, QString::fromStdString(m_options.page.updatedAt.toIso8601()));
}

bool LandingPageCard::showsScreenshot()
{
    return screenshot().has_value();
}

std::optional<QImage> LandingPageCard::screenshot()
{
    const QString url = screenshotUrl();
    if (url.isEmpty())
        return std::nullopt;
    ImageCache* cache = m_images.cache();
    cache->addLastingAddresses(landingPageScreenshotRequests());
    std::optional<QImage> shown = cache->ready(url, geometry().preview.size().toSize(), devicePixelRatioF());
    if (shown)
        cache->notePainted(url);
    return shown;
}

LandingPageCardGeometry LandingPageCard::geometry() const
{
    return landingPageCardGeometry(QRectF(rect()), layoutDirection());
}

std::optional<QUrl> LandingPageCard::openAddress() const
{
    const auto* stores = ReraviriStoresBloc::of(this);
    if (!stores || !stores->state().store)
        return std::nullopt;
    return QUrl(landingPagePublicAddress(QString::fromStdString(stores->state().store->getPublicUrl()),
                                         QString::fromStdString(m_options.page.id)));
}

void LandingPageCard::place()
{
    const LandingPageCardGeometry g = geometry();
    if (m_menu)
        m_menu->setGeometry(g.menu.toRect());
    if (m_options.chart) {
        m_options.chart->setGeometry(g.badge.adjusted(4, 4, -4, -4).toRect());
        m_options.chart->raise();
    }
}

void LandingPageCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void LandingPageCard::paintEvent(QPaintEvent*)
{
    LandingPageCardData data;
    const ProductLandingPage& page = m_options.page;
    data.name = QString::fromStdString(page.name);
    if (page.description)
        data.description = QString::fromStdString(*page.description);
    data.updated = lorUpdateTimeText(QString::fromStdString(page.updatedAt.toIso8601()), QDateTime::currentDateTimeUtc(),
                                     RootScope::translationsOf(this));
    data.selected = m_options.selected;
    data.hasPublicUrl = openAddress().has_value();
    data.showLorBadge = false;
    data.screenshot = screenshot();
    QPainter p(this);
    if (m_options.chart) {
        const QRectF badge = geometry().badge;
        paintLandingPageCard(p, QRectF(rect()), data, RootScope::themeOf(this), layoutDirection());
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor surface = RootScope::themeOf(this).colors.surface;
        surface.setAlphaF(0.82);
        p.setBrush(surface);
        p.drawRoundedRect(badge, 6, 6);
        return;
    }
    paintLandingPageCard(p, QRectF(rect()), data, RootScope::themeOf(this), layoutDirection());
}

void LandingPageCard::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_press->longPressed = false;
    m_press->part = geometry().partAt(event->position(), openAddress().has_value());
    QPointer<LandingPageCard> guard(this);
    m_press->timer = RootScope::clockOf(this)->start(kCardLongPress, false, this, [guard] {
        if (!guard || guard->m_press->part != LandingPageCardPart::card)
            return;
        guard->m_press->longPressed = true;
        Haptics::of(guard)->mediumImpact();
        if (guard->m_options.onLongPress)
            guard->m_options.onLongPress();
    });
}

void LandingPageCard::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_press->timer)
        m_press->timer->stop();
    if (event->button() != Qt::LeftButton || m_press->longPressed)
        return;
    const LandingPageCardPart part = geometry().partAt(event->position(), openAddress().has_value());
    if (part != m_press->part)
        return;
    switch (part) {
    case LandingPageCardPart::checkbox:
        if (m_options.onSelectionChanged)
            m_options.onSelectionChanged(!m_options.selected);
        return;
    case LandingPageCardPart::open:
        if (const auto address = openAddress())
            openLinkOrTell(this, *address);
        return;
    case LandingPageCardPart::card:
        if (m_options.onTap)
            m_options.onTap();
        return;
    default:
        return;
    }
}

}  // namespace selvo::ui
