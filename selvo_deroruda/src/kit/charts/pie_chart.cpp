#include "selvo_deroruda/src/kit/charts/pie_chart.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace selvo::ui::charts {

namespace {

QPointF pointAt(QPointF centre, double radius, double degreesFromTop)
{
    const double radians = (degreesFromTop - 90.0) * std::numbers::pi / 180.0;
    return centre + QPointF(radius * std::cos(radians), radius * std::sin(radians));
}

}  // namespace

std::vector<PieSlice> pieSlices(const std::vector<PieSection>& sections, QPointF centre, double centreSpace, double gap)
{
    double total = 0;
    for (const auto& section : sections)
        total += std::max(0.0, section.value);
    std::vector<PieSlice> slices;
    double start = 0;
    for (const auto& section : sections) {
        const double span = total > 0 ? std::max(0.0, section.value) / total * 360.0 : 0.0;
        PieSlice slice{.startDegrees = start, .spanDegrees = span, .inner = centreSpace,
                       .outer = centreSpace + section.radius};
        slice.badgeCentre = pointAt(centre, slice.inner + 0.75 * (slice.outer - slice.inner), start + span / 2);
        slices.push_back(slice);
        start += span;
    }
    (void)gap;
    return slices;
}

std::vector<QRectF> pieBadgeRects(const std::vector<PieSlice>& slices, const std::vector<QSizeF>& sizes,
                                  const QRectF& bounds, QPointF centre, double hole)
{
    std::vector<QRectF> rects(slices.size());
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < slices.size() && i < sizes.size(); ++i)
        if (!sizes[i].isEmpty() && slices[i].spanDegrees > 0)
            order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (slices[a].outer != slices[b].outer)
            return slices[a].outer > slices[b].outer;
        return slices[a].spanDegrees > slices[b].spanDegrees;
    });
    std::vector<QRectF> placed;
    const auto inHole = [&](const QRectF& box) {
        if (hole <= 0)
            return false;
        const double dx = centre.x() - std::clamp(centre.x(), box.left(), box.right());
        const double dy = centre.y() - std::clamp(centre.y(), box.top(), box.bottom());
        return dx * dx + dy * dy < hole * hole;
    };
    const auto isFree = [&](const QRectF& box) {
        return !inHole(box) &&
               std::none_of(placed.begin(), placed.end(), [&](const QRectF& other) { return other.intersects(box); });
    };
    constexpr double step = 2;
    // Offsets at distance k steps, nearest to the slice's own line first.
    constexpr std::pair<int, int> kMoves[] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const int inside = int(std::max(bounds.width(), bounds.height()) / step) + 1;
    for (const std::size_t i : order) {
        const QSizeF size = sizes[i];
        const QRectF home(slices[i].badgeCentre - QPointF(size.width() / 2, size.height() / 2), size);
        QRectF box = home;
        bool found = false;
        // Inside the bounds while there is a place there, anywhere after.
        for (int k = 0; !found && k <= 3 * inside; ++k) {
            const bool anywhere = k > inside;
            for (const auto& [x, y] : kMoves) {
                const QRectF moved = home.translated(x * k * step, y * k * step);
                if (isFree(moved) && (anywhere || bounds.contains(moved))) {
                    box = moved;
                    found = true;
                    break;
                }
            }
        }
        placed.push_back(box);
        rects[i] = box;
    }
    return rects;
}

int pieSectionAt(const std::vector<PieSlice>& slices, QPointF centre, QPointF point)
{
    const QPointF d = point - centre;
    const double distance = std::hypot(d.x(), d.y());
    double degrees = std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi + 90.0;
    if (degrees < 0)
        degrees += 360.0;
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const PieSlice& s = slices[i];
        if (s.spanDegrees > 0 && degrees >= s.startDegrees && degrees < s.startDegrees + s.spanDegrees
            && distance >= s.inner && distance <= s.outer)
            return int(i);
    }
    return -1;
}

PieChart::PieChart(QWidget* parent) : QWidget(parent)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_TranslucentBackground);
}

void PieChart::setSections(std::vector<PieSection> sections)
{
    if (sections == m_sections)
        return;
    m_previous = shown();
    m_sections = std::move(sections);
    if (!m_animation) {
        m_animation = new Animation(RootScope::clockOf(this), milliseconds(150), Curve::linear, this);
        connect(m_animation, &Animation::changed, this, qOverload<>(&QWidget::update));
    }
    m_animation->setRaw(0);
    m_animation->forward();
    update();
}

std::vector<PieSection> PieChart::shown() const
{
    const double t = m_animation ? m_animation->value() : 1.0;
    if (t >= 1 || m_previous.size() != m_sections.size())
        return m_sections;
    std::vector<PieSection> mixed = m_sections;
    for (std::size_t i = 0; i < mixed.size(); ++i) {
        mixed[i].value = m_previous[i].value + (m_sections[i].value - m_previous[i].value) * t;
        mixed[i].radius = m_previous[i].radius + (m_sections[i].radius - m_previous[i].radius) * t;
    }
    return mixed;
}

void PieChart::setCentreSpace(double radius)
{
    m_centreSpace = radius;
    update();
}

void PieChart::setGap(double gap)
{
    m_gap = gap;
    update();
}

void PieChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre = QRectF(rect()).center();
    const std::vector<PieSection> sections = shown();
    const auto slices = pieSlices(sections, centre, m_centreSpace, m_gap);
    for (std::size_t i = 0; i < slices.size(); ++i) {
        const PieSlice& s = slices[i];
        if (s.spanDegrees <= 0)
            continue;
        // The gap is cut as a band of constant width along each boundary.
        const double mid = (s.inner + s.outer) / 2;
        const double gapDegrees = std::min(s.spanDegrees * 0.45, m_gap / mid * 180.0 / std::numbers::pi);
        const double a0 = s.startDegrees + gapDegrees / 2;
        const double span = s.spanDegrees >= 359.999 ? 360.0 : s.spanDegrees - gapDegrees;
        QPainterPath path;
        const QRectF outer(centre.x() - s.outer, centre.y() - s.outer, 2 * s.outer, 2 * s.outer);
        const QRectF inner(centre.x() - s.inner, centre.y() - s.inner, 2 * s.inner, 2 * s.inner);
        path.arcMoveTo(outer, 90 - a0);
        path.arcTo(outer, 90 - a0, -span);
        path.arcTo(inner, 90 - a0 - span, span);
        path.closeSubpath();
        painter.fillPath(path, sections[i].color);
    }
    const std::vector<QRectF> boxes = badgeRects(slices);
    painter.setFont(badgeFont());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (!sections[i].badge || boxes[i].isEmpty())
            continue;
        painter.setPen(Qt::NoPen);
        painter.setBrush(sections[i].color);
        painter.drawRoundedRect(boxes[i], 6, 6);
        painter.setPen(Qt::white);
        painter.drawText(boxes[i], Qt::AlignCenter, *sections[i].badge);
    }
}

QFont PieChart::badgeFont() const
{
    QFont font = this->font();
    font.setPixelSize(10);
    font.setBold(true);
    return font;
}

std::vector<QRectF> PieChart::badgeRects(const std::vector<PieSlice>& slices) const
{
    const QFontMetricsF metrics(badgeFont());
    std::vector<QSizeF> sizes;
    for (const PieSection& section : m_sections)
        sizes.push_back(section.badge ? QSizeF(metrics.horizontalAdvance(*section.badge) + 12, metrics.height() + 6)
                                      : QSizeF());
    return pieBadgeRects(slices, sizes, QRectF(rect()), QRectF(rect()).center(), m_centreSpace);
}

std::vector<QRectF> PieChart::badgeRects() const
{
    return badgeRects(pieSlices(shown(), QRectF(rect()).center(), m_centreSpace, m_gap));
}

void PieChart::report(QPointF position)
{
    if (!onTouch)
        return;
    const QPointF centre = QRectF(rect()).center();
    onTouch(pieSectionAt(pieSlices(m_sections, centre, m_centreSpace, m_gap), centre, position));
}

void PieChart::mouseMoveEvent(QMouseEvent* event)
{
    report(event->position());
}

void PieChart::mousePressEvent(QMouseEvent* event)
{
    report(event->position());
}

void PieChart::leaveEvent(QEvent*)
{
    if (onTouch)
        onTouch(std::nullopt);
}

}  // namespace selvo::ui::charts
