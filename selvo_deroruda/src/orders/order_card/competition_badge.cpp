#include "selvo_deroruda/src/orders/order_card/competition_badge.h"

#include "selvo/core/endpoints.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QRadialGradient>
#include <QTextLayout>

namespace selvo::ui {

namespace {

const QColor kBadgeAccent = QColor::fromRgba(0xFFFFA726);
const QColor kBadgeStrong = QColor::fromRgba(0xFFFB8C00);

// Up to `lines` lines of `text` in `width`, the last cut with an ellipsis.
QStringList badgeLines(const QString& text, const QFont& font, double width, int lines)
{
    QStringList out;
    QTextLayout layout(text, font);
    layout.beginLayout();
    int consumed = 0;
    while (out.size() < lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        out << text.mid(line.textStart(), line.textLength()).trimmed();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    if (consumed < text.size() && !out.isEmpty()) {
        const QFontMetricsF fm(font);
        out.last() = elidedInOwnDirection(QFontMetricsF(fm), out.last() + QStringLiteral(" ") + text.mid(consumed), width);
    }
    return out;
}

}  // namespace

CompetitionPulse CompetitionPulse::at(double controller)
{
    const double eased = Curve::easeInOut(std::clamp(controller, 0.0, 1.0));
    CompetitionPulse p;
    p.scale = 1.0 + 0.15 * eased;
    p.glow = 0.3 + 0.5 * eased;
    p.arrowShift = p.scale * 2 - 2;
    return p;
}

QPointF competitionPictureOrigin(QSizeF size)
{
    return {(size.width() - 50) * 0.2, (size.height() - 50) * 0.15};
}

QString competitionBadgePictureUrl()
{
    return QString::fromUtf8(kStorageBaseUrl.data(), qsizetype(kStorageBaseUrl.size())) +
           QStringLiteral("u/t2p9e0x7ualh/ptfvcs95nzwm.webp");
}

void paintCompetitionBadge(QPainter& painter, const QRectF& rect, double controller, const QString& title,
                           const QString& subtitle, const QImage* picture, Qt::LayoutDirection direction)
{
    const bool rtl = direction == Qt::RightToLeft;
    const CompetitionPulse pulse = CompetitionPulse::at(controller);
    const QRectF local(QPointF(0, 0), rect.size());
    const auto place = [&](const QRectF& r) { return mirrored(r, local, direction).translated(rect.topLeft()); };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(rect);

    // The picture, turned 12° about its centre.
    if (picture && !picture->isNull()) {
        const QRectF box = place(QRectF(competitionPictureOrigin(rect.size()), QSizeF(100, 100)));
        painter.save();
        painter.setOpacity(0.7);
        painter.translate(box.center());
        painter.rotate(rtl ? -12 : 12);
        const QSizeF scaled = QSizeF(picture->size()).scaled(QSizeF(100, 100), Qt::KeepAspectRatioByExpanding);
        const QRectF source((picture->width() - 100 * picture->width() / scaled.width()) / 2,
                            (picture->height() - 100 * picture->height() / scaled.height()) / 2,
                            100 * picture->width() / scaled.width(), 100 * picture->height() / scaled.height());
        painter.drawImage(QRectF(-50, -50, 100, 100), *picture, source);
        painter.restore();
    }

    // The body row, laid out left to right and mirrored.
    const QRectF body = local.adjusted(24, 10, -24, -10);
    const double emblem = 22 + 16;
    const double arrow = 20;
    const double textWidth = qMax(0.0, body.width() - emblem - 12 - 8 - arrow);

    QFont titleFont = painter.font();
    titleFont.setPixelSize(13);
    titleFont.setWeight(QFont::Weight(800));
    titleFont.setLetterSpacing(QFont::AbsoluteSpacing, 0.2);
    QFont subFont = painter.font();
    subFont.setPixelSize(12);
    subFont.setWeight(QFont::DemiBold);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF subMetrics(subFont);
    const QString titleText = elidedInOwnDirection(QFontMetricsF(titleMetrics), title, qMax(0.0, textWidth - 18));
    const QStringList subLines = badgeLines(subtitle, subFont, qMax(1.0, textWidth - 12), 2);
    const double subLineHeight = 11.5 * 1.2 + 1;
    const double columnHeight = titleMetrics.height() + 4 + subLineHeight * double(subLines.size());
    const double cy = body.center().y();

    // Emblem.
    {
        const QRectF circle = place(QRectF(body.left(), cy - emblem / 2, emblem, emblem));
        painter.save();
        painter.translate(circle.center());
        painter.scale(pulse.scale, pulse.scale);
        const QRectF c(-emblem / 2, -emblem / 2, emblem, emblem);
        QPainterPath glow;
        glow.addEllipse(c.adjusted(-2, -2, 2, 2));
        paintShadow(painter, glow, 6, withOpacity(kBadgeAccent, pulse.glow / 2));
        QRadialGradient gradient(QPointF(0, 0), emblem / 2);
        gradient.setColorAt(0, withOpacity(kBadgeAccent, pulse.glow));
        gradient.setColorAt(1, withOpacity(kBadgeStrong, 0.3));
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawEllipse(c);
        paintGlyph(painter, c, icons::rounded("bolt"), kBadgeStrong, 22);
        painter.restore();
    }

    // Title and subtitle.
    const double left = body.left() + emblem + 12;
    double y = cy - columnHeight / 2;
    paintGlyph(painter, place(QRectF(left, y + (titleMetrics.height() - 14) / 2, 14, 14)), icons::rounded("groups"),
               kBadgeStrong, 14);
    const Qt::Alignment along = startSide(direction) | Qt::AlignVCenter;
    painter.setFont(titleFont);
    painter.setPen(kBadgeStrong);
    painter.drawText(place(QRectF(left + 18, y, textWidth - 18, titleMetrics.height())), along, titleText);
    y += titleMetrics.height() + 4;
    painter.setPen(Qt::NoPen);
    painter.setBrush(kBadgeStrong);
    painter.drawEllipse(place(QRectF(left, y + subLineHeight / 2 - 3, 6, 6)));
    painter.setFont(subFont);
    painter.setPen(withOpacity(kBadgeStrong, 0.85));
    for (const QString& line : subLines) {
        painter.drawText(place(QRectF(left + 12, y, textWidth - 12, subLineHeight)), along, line);
        y += subLineHeight;
    }

    // Arrow, nudged with the pulse.
    const double arrowLeft = body.right() - arrow + pulse.arrowShift;
    paintGlyph(painter, place(QRectF(arrowLeft, cy - arrow / 2, arrow, arrow)), icons::rounded("arrow_forward", true),
               withOpacity(kBadgeStrong, 0.7), arrow, rtl);
    painter.restore();
}

CompetitionPulseDriver::CompetitionPulseDriver(Clock* clock, QObject* parent)
    : QObject(parent), m_animation(std::make_unique<Animation>(clock, milliseconds(1500)))
{
    connect(m_animation.get(), &Animation::changed, this, &CompetitionPulseDriver::changed);
    connect(m_animation.get(), &Animation::completed, this, [this] {
        if (m_running)
            m_animation->reverse();
    });
    connect(m_animation.get(), &Animation::dismissed, this, [this] {
        if (m_running)
            m_animation->forward();
    });
}

CompetitionPulseDriver::~CompetitionPulseDriver() = default;

void CompetitionPulseDriver::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running)
        m_animation->isForward() && m_animation->raw() < 1 ? m_animation->forward() : m_animation->reverse();
    else
        m_animation->stop();
}

bool CompetitionPulseDriver::isRunning() const
{
    return m_running;
}

double CompetitionPulseDriver::value() const
{
    return m_animation->raw();
}

CompetitionBadge::CompetitionBadge(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("competitionBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

CompetitionPulseDriver* CompetitionBadge::driver()
{
    if (!m_driver) {
        m_driver = new CompetitionPulseDriver(RootScope::clockOf(this), this);
        connect(m_driver, &CompetitionPulseDriver::changed, this, qOverload<>(&QWidget::update));
    }
    return m_driver;
}

double CompetitionBadge::controller() const
{
    return m_driver ? m_driver->value() : 0.0;
}

void CompetitionBadge::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    driver()->setRunning(true);
    ImageCache::of(this)->load(competitionBadgePictureUrl());
}

void CompetitionBadge::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_driver)
        m_driver->setRunning(false);
}

void CompetitionBadge::paintEvent(QPaintEvent*)
{
    const auto& t = builderTranslations(this).ordersView().orderStatus().competition();
    QPainter p(this);
    const std::optional<QImage> picture = ImageCache::of(this)->image(competitionBadgePictureUrl(), QSize(100, 100));
    paintCompetitionBadge(p, rect(), controller(), t.confirmedByAnotherTeamMember(),
                          t.beFasterConfirmOrdersBeforeOthers(), picture ? &*picture : nullptr, layoutDirection());
}

}  // namespace selvo::ui
