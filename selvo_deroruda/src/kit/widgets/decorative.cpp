#include "selvo_deroruda/src/kit/widgets/decorative.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QAbstractScrollArea>
#include <QConicalGradient>
#include <QLabel>
#include <QLinearGradient>
#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace selvo::ui {

QList<QList<QColor>> glowPalettes()
{
    const QColor blue(0x448AFF), purple(0xE040FB), teal(0x64FFDA), red(0xFF5252), orange(0xFFAB40), yellow(0xFFFF00),
        green(0x69F0AE), cyan(0x18FFFF), indigo(0x536DFE), pink(0xFF4081), lime(0xEEFF41), amber(0xFFD740);
    return {{blue, purple, teal, blue}, {red, orange, yellow, red}, {green, cyan, indigo, green},
            {pink, lime, amber, pink}};
}

namespace {

// The glows turn a few rounds in each showing, then rest.
constexpr int kGlowRounds = 3;

QConicalGradient sweep(const QPointF& centre, double angleRadians, const QList<QColor>& colors)
{
    QConicalGradient g(centre, -angleRadians * 180 / std::numbers::pi);
    for (int i = 0; i < colors.size(); ++i)
        g.setColorAt(double(i) / (colors.size() - 1), colors[i]);
    return g;
}

}  // namespace

namespace {

// How strong the glow is at each pixel: the box's shape blurred, faded out over
// the margin beside it. Worked out once per size and box (the blur is the dear
// part), while the colours sweep over it on every frame.
QImage glowStrength(const QSize& size, const QRectF& box)
{
    struct Kept final {
        QSize size;
        QRectF box;
        QImage strength;
    };
    static std::vector<Kept> kept;
    for (const Kept& k : kept)
        if (k.size == size && k.box == box)
            return k.strength;
    // Drawn with room for the blur's reach, so the blur fades where the shape
    // ends instead of smearing the image's edge.
    constexpr int kBlur = 8;
    constexpr int kReach = 3 * kBlur;  // three box passes
    QImage glow(size + QSize(2 * kReach, 2 * kReach), QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter g(&glow);
        g.setRenderHint(QPainter::Antialiasing);
        g.translate(kReach, kReach);
        g.setOpacity(0.6);
        g.fillPath(roundedRect(box.translated(0, 8), 30), Qt::black);
    }
    glow = blurred(glow, kBlur).copy(kReach, kReach, size.width(), size.height());
    // A widget cannot paint past its edges, so the glow fades out over the
    // margin beside the box on each side instead of being cut to a rectangle.
    QPainter fade(&glow);
    fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    // Nothing in the outermost pixel, full strength from the box inwards.
    const auto across = [](double length, double start, double end) {
        QLinearGradient g;
        g.setColorAt(0, Qt::transparent);
        g.setColorAt(std::clamp(1 / length, 0.0, 0.5), Qt::transparent);
        g.setColorAt(std::clamp(start / length, 1 / length, 0.5), Qt::black);
        g.setColorAt(std::clamp(1 - end / length, 0.5, 1 - 1 / length), Qt::black);
        g.setColorAt(std::clamp(1 - 1 / length, 0.5, 1.0), Qt::transparent);
        g.setColorAt(1, Qt::transparent);
        return g;
    };
    const QRectF all(QPointF(0, 0), QSizeF(size));
    QLinearGradient horizontal = across(all.width(), box.left(), all.right() - box.right());
    horizontal.setStart(all.left(), 0);
    horizontal.setFinalStop(all.right(), 0);
    fade.fillRect(all, horizontal);
    QLinearGradient vertical = across(all.height(), box.top(), all.bottom() - box.bottom());
    vertical.setStart(0, all.top());
    vertical.setFinalStop(0, all.bottom());
    fade.fillRect(all, vertical);
    fade.end();
    if (kept.size() >= 8)
        kept.erase(kept.begin());
    kept.push_back({size, box, glow});
    return glow;
}

}  // namespace

QImage containerGlow(const QSize& size, const QRectF& box, const QBrush& fill)
{
    QImage glow(size, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&glow);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(QRectF(QPointF(0, 0), QSizeF(size)), fill);
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    p.drawImage(0, 0, glowStrength(size, box));
    return glow;
}

NiceContainer::NiceContainer(QWidget* child, int borderWidth, QWidget* parent)
    : QWidget(parent), m_borderWidth(borderWidth)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(borderWidth + 12, borderWidth + 12, borderWidth + 12, borderWidth + 12);
    layout->addWidget(child, 0, Qt::AlignCenter);
    m_rotation = new Animation(RootScope::clockOf(this), milliseconds(4000), Curve::linear, this);
    connect(m_rotation, &Animation::changed, this, qOverload<>(&QWidget::update));
    m_rotation->loop(this, {.rounds = kGlowRounds});
}

void NiceContainer::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double angle = m_rotation->raw() * 2 * std::numbers::pi;
    const QRectF box = QRectF(rect()).adjusted(4, 4, -4, -12);
    const QList<QColor> colors = glowPalettes()[0];
    p.drawImage(0, 0, containerGlow(size(), box, sweep(box.center(), angle, colors)));
    p.fillPath(roundedRect(box, 30), sweep(box.center(), angle, colors));
    const QColor panel = theme.colors.surfaceContainerLowest.isValid() ? theme.colors.surfaceContainerLowest
                                                                       : theme.colors.surface;
    p.fillPath(squircle(box.adjusted(m_borderWidth, m_borderWidth, -m_borderWidth, -m_borderWidth), 19 + m_borderWidth),
               panel);
}

NiceMask::NiceMask(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    child->setParent(this);
    child->hide();  // painted through the mask
    child->installEventFilter(this);
    m_current = glowPalettes()[0];
    Clock* clock = RootScope::clockOf(this);
    m_rotation = new Animation(clock, milliseconds(4000), Curve::linear, this);
    connect(m_rotation, &Animation::changed, this, qOverload<>(&QWidget::update));
    m_rotation->loop(this, {.rounds = kGlowRounds});
    // A new palette every 3 s of the turn.
    m_palettes = std::make_unique<SeenFrames>(this, [this] { changePalette(); },
                                              SeenFrames::Options{.interval = milliseconds(3000),
                                                                  .limit = m_rotation->duration() * kGlowRounds});
    m_colors = new Animation(clock, milliseconds(800), Curve::easeInOut, this);
    connect(m_colors, &Animation::changed, this, qOverload<>(&QWidget::update));
    connect(m_colors, &Animation::completed, this, [this] {
        m_current = m_next;
        m_colors->setRaw(0);
    });
}

void NiceMask::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_palettes->isWanted())
        m_palettes->start();
    captureShape();
}

void NiceMask::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_child->setGeometry(rect());
    if (isVisible())  // else its show takes the picture, once, at the size it is shown at
        captureShape();
}

QSize NiceMask::sizeHint() const
{
    return m_child->sizeHint();
}

QSize NiceMask::minimumSizeHint() const
{
    return m_child->minimumSizeHint();
}

void NiceMask::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::FontChange:
        captureLater();
        break;
    default: break;
    }
}

bool NiceMask::eventFilter(QObject* watched, QEvent* event)
{
    // The hidden child's content changed (a new text): take its new size and picture.
    if (watched == m_child && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        captureLater();
    }
    return QWidget::eventFilter(watched, event);
}

void NiceMask::captureLater()
{
    if (m_capturePending)
        return;
    m_capturePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_capturePending = false;
            captureShape();
        },
        Qt::QueuedConnection);
}

void NiceMask::captureShape()
{
    // Rendered outside painting: a nested render inside paintEvent would
    // disturb the paint of the widgets drawn after this one.
    if (size().isEmpty() || m_capturing)
        return;
    m_capturing = true;
    const qreal dpr = devicePixelRatioF();
    m_shape = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
    m_shape.setDevicePixelRatio(dpr);
    m_shape.fill(Qt::transparent);
    QImage target = m_shape;
    // A picture is drawn as its label draws it. A render of the hidden child
    // would lay out and polish the whole window first, mid-show.
    const auto* label = qobject_cast<const QLabel*>(m_child);
    if (label && !label->pixmap().isNull() && label->text().isEmpty() && !label->hasScaledContents()) {
        QPainter p(&target);
        const int margin = label->margin();
        const QRect box = QRect(QPoint(), size()).marginsRemoved(label->contentsMargins()).adjusted(margin, margin, -margin, -margin);
        label->style()->drawItemPixmap(&p, box, QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                                       label->pixmap());
    } else {
        m_child->render(&target, QPoint(), QRegion(), QWidget::DrawChildren);
    }
    m_shape = target;
    m_capturing = false;
    update();
}

void NiceMask::changePalette()
{
    const auto palettes = glowPalettes();
    std::mt19937 random{std::random_device{}()};
    QList<QColor> pick;
    do {
        pick = palettes[std::uniform_int_distribution<int>(0, int(palettes.size()) - 1)(random)];
    } while (pick == m_current);
    m_next = pick;
    m_colors->setRaw(0);
    m_colors->forward();
}

void NiceMask::paintEvent(QPaintEvent*)
{
    if (m_shape.size() != size() * devicePixelRatioF())
        return;
    QImage shape = m_shape;
    QList<QColor> colors = m_current;
    if (m_colors->raw() > 0 && m_next.size() == colors.size())
        for (int i = 0; i < colors.size(); ++i)
            colors[i] = lerp(m_current[i], m_next[i], m_colors->value());
    {
        QPainter g(&shape);
        g.setCompositionMode(QPainter::CompositionMode_SourceIn);
        const QPointF centre(width() * 0.6, height() * 0.6);
        g.fillRect(rect(), sweep(centre, m_rotation->raw() * 2 * std::numbers::pi, colors));
    }
    QPainter p(this);
    p.drawImage(0, 0, shape);
}

// --- scroll fades ---

ScrollGradientOverlay::ScrollGradientOverlay(QAbstractScrollArea* area, double intensity)
    : QWidget(area), m_intensity(intensity)
{
    setObjectName(QStringLiteral("scrollGradientOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setArea(area);
}

std::pair<int, int> ScrollGradientOverlay::alphas(double intensity)
{
    return {int(intensity * 100), int(intensity * 255)};
}

void ScrollGradientOverlay::setArea(QAbstractScrollArea* area)
{
    if (m_area) {
        m_area->removeEventFilter(this);
        disconnect(m_area->verticalScrollBar(), nullptr, this, nullptr);
    }
    m_area = area;
    if (!m_area)
        return;
    setParent(m_area);
    m_area->installEventFilter(this);
    connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, this, &ScrollGradientOverlay::refresh);
    connect(m_area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &ScrollGradientOverlay::refresh);
    setGeometry(m_area->rect());
    raise();
    refresh();
}

bool ScrollGradientOverlay::eventFilter(QObject* watched, QEvent* event)
{
    // The type first: reading the guarded pointer while the area is being
    // destroyed (its child events) casts a half-destroyed object.
    if (event->type() == QEvent::Resize && watched == m_area) {
        setGeometry(m_area->rect());
        raise();
        refresh();
    }
    return QWidget::eventFilter(watched, event);
}

void ScrollGradientOverlay::refresh()
{
    if (!m_area)
        return;
    QScrollBar* bar = m_area->verticalScrollBar();
    double top = 0, bottom = 0;
    if (bar->maximum() > 0) {
        top = std::clamp(bar->value() / 80.0, 0.0, 1.0);
        bottom = std::clamp((bar->maximum() - bar->value()) / 80.0, 0.0, 1.0);
    }
    if (top != m_top || bottom != m_bottom) {
        m_top = top;
        m_bottom = bottom;
        update();
    }
}

void ScrollGradientOverlay::paintEvent(QPaintEvent*)
{
    const QColor bg = RootScope::themeOf(this).scaffoldBackground;
    const auto [a1, a2] = alphas(m_intensity);
    QPainter p(this);
    if (m_top > 0) {
        QLinearGradient g(0, 0, 0, 100);
        g.setColorAt(0, withAlpha(bg, a2));
        g.setColorAt(0.5, withAlpha(bg, a1));
        g.setColorAt(1, withAlpha(bg, 0));
        p.setOpacity(m_top);
        p.fillRect(QRectF(0, 0, width(), 100), g);
    }
    if (m_bottom > 0) {
        QLinearGradient g(0, height() - 200, 0, height());
        g.setColorAt(0, withAlpha(bg, 0));
        g.setColorAt(0.5, withAlpha(bg, a1));
        g.setColorAt(1, withAlpha(bg, a2));
        p.setOpacity(m_bottom);
        p.fillRect(QRectF(0, height() - 200, width(), 200), g);
    }
}

// --- dashed border ---

double dashedBorderCornerRadius(const QSizeF& size, double radius, double strokeWidth)
{
    return std::max(0.0, std::min({radius - strokeWidth / 2, (size.width() - strokeWidth) / 2,
                                   (size.height() - strokeWidth) / 2}));
}

QPainterPath dashedBorderPath(const QSizeF& size, double radius, double strokeWidth)
{
    const double half = strokeWidth / 2;
    const double r = dashedBorderCornerRadius(size, radius, strokeWidth);
    const double w = size.width(), h = size.height();
    QPainterPath path;
    path.moveTo(half + r, half);
    auto corner = [&](double cx, double cy, double sx, double sy, bool clockwiseFromVertical) {
        for (int i = 1; i <= 12; ++i) {
            const double theta = (std::numbers::pi / 24) * (clockwiseFromVertical ? i : 12 - i);
            const double px = std::pow(std::cos(theta), 0.8), py = std::pow(std::sin(theta), 0.8);
            path.lineTo(cx + sx * r * px, cy + sy * r * py);
        }
    };
    path.lineTo(w - half - r, half);
    corner(w - half - r, half + r, 1, -1, false);
    path.lineTo(w - half, h - half - r);
    corner(w - half - r, h - half - r, 1, 1, true);
    path.lineTo(half + r, h - half);
    corner(half + r, h - half - r, -1, 1, false);
    path.lineTo(half, half + r);
    corner(half + r, half + r, -1, -1, true);
    path.closeSubpath();
    return path;
}

DashedBorder::DashedBorder(QWidget* child, double radius, QColor color, double strokeWidth, QWidget* parent)
    : QWidget(parent), m_radius(radius), m_color(color), m_stroke(strokeWidth)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
}

void DashedBorder::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath outline = dashedBorderPath(size(), m_radius, m_stroke);
    const double length = outline.length();
    p.setPen(QPen(m_color, m_stroke, Qt::SolidLine, Qt::RoundCap));
    for (double start = 0; start < length; start += 12) {
        const double end = std::min(start + 8, length);
        QPainterPath dash;
        constexpr int steps = 6;
        for (int i = 0; i <= steps; ++i) {
            const QPointF pt = outline.pointAtPercent(outline.percentAtLength(start + (end - start) * i / steps));
            if (i == 0)
                dash.moveTo(pt);
            else
                dash.lineTo(pt);
        }
        p.drawPath(dash);
    }
}

}  // namespace selvo::ui
