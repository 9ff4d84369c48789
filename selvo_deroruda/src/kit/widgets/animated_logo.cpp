#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace selvo::ui {

namespace {

QPainterPath legPath(double w, double h, double r)
{
    QPainterPath path;
    path.moveTo(0, h);
    path.lineTo(0, r);
    path.arcTo(QRectF(0, 0, 2 * r, 2 * r), 180, -90);
    path.lineTo(w, 0);
    return path;
}

}  // namespace

void paintSelvoLogoLeg(QPainter& painter, const QSizeF& size, const SelvoLogoLeg& leg)
{
    const double stroke = leg.baseStrokeWidth * leg.widthMultiplier;
    const double radius = std::clamp(leg.cornerRadius, 0.0, 1000.0);
    const double start = std::clamp(leg.start, 0.0, 1.0), end = std::clamp(leg.end, 0.0, 1.0);
    const QPainterPath path = legPath(size.width(), size.height(), std::min(radius, std::min(size.width(), size.height())));
    const double length = path.length();
    const double from = leg.reverse ? 1 - end : start, to = leg.reverse ? 1 - start : end;
    if (!(from * length < to * length) || stroke <= 0)
        return;
    QPainterPath piece;
    constexpr int samples = 48;
    const bool whole = from <= 0 && to >= 1;
    if (whole)
        piece = path;  // the whole leg: no walk along it (a still mark is painted often)
    for (int i = 0; !whole && i <= samples; ++i) {
        const double pct = path.percentAtLength(length * (from + (to - from) * i / samples));
        const QPointF pt = path.pointAtPercent(std::clamp(pct, 0.0, 1.0));
        if (i == 0)
            piece.moveTo(pt);
        else
            piece.lineTo(pt);
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(leg.color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(piece);
    if (end < 1 && end > start) {
        const double tip = (leg.reverse ? 1 - end : end) * length;
        if (tip > 0) {
            QColor c = leg.color;
            c.setAlphaF(float(c.alphaF() * 0.6));
            painter.setPen(Qt::NoPen);
            painter.setBrush(c);
            const QPointF at = path.pointAtPercent(std::clamp(path.percentAtLength(tip), 0.0, 1.0));
            painter.drawEllipse(at, 0.6 * stroke, 0.6 * stroke);
        }
    }
    painter.restore();
}

QRectF selvoLogoRect(const QRectF& box)
{
    constexpr double aspect = 17.0 / 30.0;
    double w = box.width(), h = box.height();
    if (w / h > aspect)
        w = h * aspect;
    else
        h = w / aspect;
    return QRectF(box.center().x() - w / 2, box.center().y() - h / 2, w, h);
}

void paintSelvoLogo(QPainter& painter, const QRectF& box, const SelvoLogo& logo)
{
    const QRectF mark = selvoLogoRect(box);
    const double s = std::min(mark.width(), mark.height());
    const double stroke = std::clamp(logo.strokeWidthFactor, 0.0, 1.0) * s;
    const double radius = std::clamp(logo.cornerRadiusFactor, 0.0, 1.0) * s;
    SelvoLogoLeg shortLeg{logo.color, stroke, radius, false, logo.start, logo.end, logo.widthMultiplier};
    SelvoLogoLeg tallLeg{logo.tallColor.value_or(logo.color), stroke, radius, logo.reverseTall, logo.start, logo.end,
                         logo.widthMultiplier};
    painter.save();
    painter.translate(mark.left(), mark.top() + mark.height() * 0.6);
    paintSelvoLogoLeg(painter, QSizeF(mark.width(), mark.height() * 0.4), shortLeg);
    painter.restore();
    painter.save();
    painter.translate(mark.topLeft());
    paintSelvoLogoLeg(painter, mark.size(), tallLeg);
    painter.restore();
}

SelvoAnimatedLogo::SelvoAnimatedLogo(QWidget* parent) : SelvoAnimatedLogo(Options{}, parent) {}

SelvoAnimatedLogo::SelvoAnimatedLogo(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("selvoAnimatedLogo"));
}

void SelvoAnimatedLogo::ensureControllers()
{
    if (m_draw)
        return;
    Clock* clock = RootScope::clockOf(this);
    m_draw = new Animation(clock, m_options.duration, Curve::easeInOutCubic, this);
    m_erase = new Animation(clock, m_options.duration, Curve::easeInOutCubic, this);
    m_progress = new Animation(clock, m_options.duration, Curve::easeInOutCubic, this);
    m_fade = new Animation(clock, milliseconds(500), Curve::easeInOut, this);
    for (Animation* a : {m_draw, m_erase, m_progress, m_fade})
        connect(a, &Animation::changed, this, qOverload<>(&QWidget::update));
    m_gap = std::make_unique<SeenFrames>(this, [this] {
        m_gap->stop();
        startCycle();
    }, SeenFrames::Options{.interval = milliseconds(200), .clock = clock});
    QPointer<SelvoAnimatedLogo> guard(this);
    connect(m_draw, &Animation::completed, this, [this, clock] {
        if (m_options.progress)
            return;
        m_waiting = true;
        clock->singleShot(m_options.pauseDuration, this, [this] {
            if (!m_waiting)
                return;
            m_waiting = false;
            m_erasing = true;
            m_erase->forward();
        });
    });
    connect(m_erase, &Animation::completed, this, [this] {
        if (m_options.progress)
            return;
        disconnect(m_fade, &Animation::dismissed, this, nullptr);
        connect(m_fade, &Animation::dismissed, this, [this] {
            disconnect(m_fade, &Animation::dismissed, this, nullptr);
            m_erasing = false;
            m_draw->setRaw(0);
            m_erase->setRaw(0);
            m_gap->start();
        });
        m_fade->reverse();
    });
}

void SelvoAnimatedLogo::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    ensureControllers();
    if (m_options.progress) {
        m_fade->setRaw(1);
        m_progressFrom = 0;
        m_progressTo = std::clamp(*m_options.progress, 0.0, 1.0);
        m_progress->setRaw(0);
        m_progress->forward();
    } else {
        startCycle();
    }
}

void SelvoAnimatedLogo::startCycle()
{
    m_gap->stop();
    m_waiting = false;
    m_erasing = false;
    disconnect(m_fade, &Animation::completed, this, nullptr);
    connect(m_fade, &Animation::completed, this, [this] {
        disconnect(m_fade, &Animation::completed, this, nullptr);
        if (!m_waiting && !m_options.progress)
            m_draw->forward();
    });
    m_fade->forward();
}

void SelvoAnimatedLogo::setProgress(std::optional<double> progress)
{
    ensureControllers();
    const bool had = m_options.progress.has_value();
    m_options.progress = progress;
    if (progress) {
        const double current = had ? m_progressFrom + (m_progressTo - m_progressFrom) * m_progress->value()
                                   : m_draw->value();
        m_waiting = m_erasing = false;
        m_draw->stop();
        m_erase->stop();
        m_gap->stop();
        m_fade->animateTo(1, milliseconds(150));
        m_progressFrom = current;
        m_progressTo = std::clamp(*progress, 0.0, 1.0);
        m_progress->setRaw(0);
        m_progress->forward();
    } else if (had) {
        m_progress->stop();
        startCycle();
    }
    update();
}

SelvoLogo SelvoAnimatedLogo::frame() const
{
    const Theme& theme = RootScope::themeOf(this);
    const QColor shortColor = m_options.color.value_or(theme.colors.primary);
    const QColor tallColor = m_options.color.value_or(withAlpha(theme.colors.primary, 150));
    SelvoLogo logo;
    logo.color = shortColor;
    logo.tallColor = tallColor;
    if (m_options.progress) {
        logo.strokeWidthFactor = m_options.strokeWidthFactor;
        logo.end = m_progress ? m_progressFrom + (m_progressTo - m_progressFrom) * m_progress->value()
                              : std::clamp(*m_options.progress, 0.0, 1.0);
        return logo;
    }
    if (!m_draw) {
        logo.end = 0;
        return logo;
    }
    double pulse;
    if (m_waiting)
        pulse = 1;
    else if (m_erasing)
        pulse = 1 - Curve::easeIn(m_erase->raw());
    else
        pulse = Curve::easeOut(std::clamp(m_draw->raw() / 0.5, 0.0, 1.0));
    logo.reverseTall = true;
    logo.strokeWidthFactor = m_options.strokeWidthFactor * pulse;
    logo.cornerRadiusFactor = m_options.cornerRadiusFactor;
    logo.start = m_erasing ? m_erase->value() : 0;
    logo.end = m_erasing ? 1 : m_draw->value();
    logo.widthMultiplier = m_fade->value();
    return logo;
}

void SelvoAnimatedLogo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    SelvoLogo background;
    background.reverseTall = true;
    background.color = m_options.backgroundColor;
    background.strokeWidthFactor = m_options.strokeWidthFactor;
    background.cornerRadiusFactor = m_options.cornerRadiusFactor;
    paintSelvoLogo(p, rect(), background);
    paintSelvoLogo(p, rect(), frame());
}

}  // namespace selvo::ui
