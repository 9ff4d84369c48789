#include "selvo_deroruda/src/kit/algeria_map/render_algeria_map.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGestureEvent>
#include <QLoggingCategory>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPinchGesture>
#include <QWheelEvent>

#include <cmath>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcMapView, "selvo.ui.map")

// Exponential ease-out.
constexpr Curve kEaseOutExpo(0.19, 1.0, 0.22, 1.0);
constexpr int kButtonSize = 36;

// A small round button of the map's corner column.
class MapZoomButton final : public QAbstractButton {
public:
    MapZoomButton(Glyph glyph, const QString& tip, const QString& name, QWidget* parent)
        : QAbstractButton(parent), m_glyph(std::move(glyph))
    {
        setToolTip(tip);
        setObjectName(name);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(kButtonSize, kButtonSize);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF circle = QRectF(rect()).adjusted(3, 3, -3, -3);
        QPainterPath shape;
        shape.addEllipse(circle);
        paintShadow(painter, shape, 2, theme.colors.shadow);
        painter.setPen(QPen(theme.colors.outlineVariant, 1));
        painter.setBrush(isDown() ? theme.colors.surfaceContainerHighest : theme.colors.surfaceContainerLowest);
        painter.drawPath(shape);
        paintGlyph(painter, circle, m_glyph, theme.colors.onSurface, 18);
    }

private:
    Glyph m_glyph;
};

StateStyle themeStyle(QWidget* context, bool hovered, bool selected)
{
    const Theme& theme = RootScope::themeOf(context);
    QColor fill = theme.colors.surfaceContainerHighest;
    if (selected)
        fill = theme.colors.primary;
    else if (hovered) {
        fill = theme.colors.primary;
        fill.setAlphaF(0.3);
    }
    return {.fillColor = fill, .borderColor = theme.colors.surface, .borderWidth = 1.2, .shadow = std::nullopt};
}

}  // namespace

RenderAlgeriaMap::RenderAlgeriaMap(Options options, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)),
      m_service(m_options.service ? m_options.service : &AlgeriaStatesService::instance())
{
    setMouseTracking(true);
    grabGesture(Qt::PinchGesture);
    m_logo = new SelvoAnimatedLogo(this);
    m_logo->setObjectName(QStringLiteral("mapLoading"));
    m_zoomIn = new MapZoomButton(icons::rounded("add"), QString(), QStringLiteral("zoomInButton"), this);
    m_zoomOut = new MapZoomButton(icons::rounded("remove"), QString(), QStringLiteral("zoomOutButton"), this);
    m_reset = new MapZoomButton(icons::rounded("fit_screen"), QString(), QStringLiteral("resetViewButton"), this);
    applyTexts();
    connect(m_zoomIn, &QAbstractButton::clicked, this, &RenderAlgeriaMap::zoomIn);
    connect(m_zoomOut, &QAbstractButton::clicked, this, &RenderAlgeriaMap::zoomOut);
    connect(m_reset, &QAbstractButton::clicked, this, &RenderAlgeriaMap::resetView);
    relayout();
    loadStates();
}

RenderAlgeriaMap::~RenderAlgeriaMap()
{
    stopAnimation();
}

QCoro::Task<> RenderAlgeriaMap::loadStates()
{
    QPointer<RenderAlgeriaMap> guard(this);
    AlgeriaStatesService* service = m_service;
    try {
        AlgeriaStates states = co_await service->loadStates();
        if (!guard)
            co_return;
        m_states = std::move(states);
        m_bounds = boundsOf(*m_states);
        m_mapSize = QSizeF(0, 0);
        relayout();
        update();
    } catch (const std::exception& error) {
        qCWarning(lcMapView).noquote() << "Error loading states: " + QString::fromUtf8(error.what());
    }
}

void RenderAlgeriaMap::relayout()
{
    const QSizeF available = size();
    Phase phase = Phase::ready;
    QSizeF box;
    if (!m_states || m_states->empty())
        phase = Phase::loading;
    else if (!m_bounds.isUsable())
        phase = Phase::degenerate;
    else {
        box = fitMapBox(available, m_bounds.ratio());
        if (!(box.width() > 0) || !(box.height() > 0))
            phase = Phase::zeroSize;
    }
    m_phase = phase;
    if (phase == Phase::ready) {
        if (box != m_mapSize) {
            m_mapSize = box;
            m_projected.clear();
            for (const auto& state : *m_states)
                m_projected.push_back(projectState(state, m_mapSize, m_bounds));
        }
        m_viewSize = available;
        if (m_transform.isIdentity() && m_options.initialScale != 1)
            m_transform = MapTransform::scalingAbout({box.width() / 2, box.height() / 2}, m_options.initialScale);
    }
    const bool waiting = phase == Phase::loading || phase == Phase::degenerate;
    m_logo->setVisible(waiting);
    const QSize logo = m_logo->sizeHint();
    const int logoTop = phase == Phase::degenerate ? height() / 2 - logo.height() - 4 : (height() - logo.height()) / 2;
    m_logo->setGeometry((width() - logo.width()) / 2, logoTop, logo.width(), logo.height());
    // The column stands at the map's foot, just past its end: in an area
    // wider than the map it would stand apart, mid-card.
    const int x = std::min(width() - 16 - kButtonSize, int(std::ceil(m_mapSize.width())) + 8);
    int y = height() - 16 - kButtonSize;
    for (QAbstractButton* button : {m_reset, m_zoomOut, m_zoomIn}) {
        button->setVisible(phase == Phase::ready);
        button->move(x, y);
        y -= kButtonSize + 8;
    }
}

MapScene RenderAlgeriaMap::scene() const
{
    MapScene s;
    s.states = m_states.get();
    s.projected = &m_projected;
    s.mapSize = m_mapSize;
    s.bounds = m_bounds;
    s.transform = m_transform;
    s.hovered = m_hovered ? &*m_hovered : nullptr;
    s.selected = m_selected ? &*m_selected : nullptr;
    return s;
}

void RenderAlgeriaMap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const Theme& theme = RootScope::themeOf(this);
    if (m_phase == Phase::degenerate || m_phase == Phase::zeroSize) {
        const bool degenerate = m_phase == Phase::degenerate;
        painter.setPen(degenerate ? theme.colors.onSurface : theme.colors.error);
        painter.setFont(theme.text.bodyMedium.font());
        const QRectF line(0, degenerate ? height() / 2.0 + 4 : 0, width(), degenerate ? 24 : height());
        painter.drawText(line, Qt::AlignHCenter | (degenerate ? Qt::AlignTop : Qt::AlignVCenter),
                         degenerate ? RootScope::translationsOf(this).g().map().calculatingBoundaries()
                                    : RootScope::translationsOf(this).g().map().noRoom());
        return;
    }
    if (m_phase != Phase::ready)
        return;
    const MapScene current = scene();
    const StyleBuilder& builder = m_options.stateStyleBuilder;
    paintMapStates(painter, current, [this, &builder](const AlgeriaStateModel& state, bool hovered, bool selected) {
        return builder ? builder(this, state, hovered, selected) : themeStyle(this, hovered, selected);
    });
    m_labelsDrawn = m_options.showLabels ? paintMapLabels(painter, current, m_options.labelMinScale) : 0;
}

void RenderAlgeriaMap::resizeEvent(QResizeEvent*)
{
    relayout();
}

QPointF RenderAlgeriaMap::toMap(QPointF viewPosition) const
{
    return m_transform.unmap(viewPosition);
}

std::optional<std::size_t> RenderAlgeriaMap::stateIndexAt(QPointF mapPoint) const
{
    if (m_phase != Phase::ready)
        return std::nullopt;
    return findStateAt(m_projected, mapPoint);
}

std::optional<AlgeriaStateModel> RenderAlgeriaMap::findStateByCode(const QString& code) const
{
    if (!m_states)
        return std::nullopt;
    const AlgeriaStateModel* found = selvo::ui::findStateByCode(*m_states, code);
    return found ? std::optional<AlgeriaStateModel>(*found) : std::nullopt;
}

void RenderAlgeriaMap::setViewTransform(const MapTransform& transform)
{
    stopAnimation();
    m_transform = transform;
    update();
}

bool RenderAlgeriaMap::isAnimating() const
{
    return m_animation && m_animation->isRunning();
}

// --- pointer input ---

void RenderAlgeriaMap::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position();
    m_dragFrom = event->position();
    m_dragged = false;
}

void RenderAlgeriaMap::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    if ((event->buttons() & Qt::LeftButton) && m_dragFrom) {
        const QPointF delta = at - *m_dragFrom;
        if (!m_dragged && delta.manhattanLength() < 4)
            return;
        m_dragged = true;
        stopAnimation();
        m_transform = MapTransform::translation(delta) * m_transform;
        m_dragFrom = at;
        update();
        return;
    }
    handleHover(toMap(at));
}

void RenderAlgeriaMap::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool tapped = m_pressAt && !m_dragged;
    m_pressAt.reset();
    m_dragFrom.reset();
    m_dragged = false;
    if (!tapped)
        return;
    // A single tap counts once the double-tap interval has passed without a second one.
    const QPointF mapPoint = toMap(event->position());
    m_pendingTap = RootScope::clockOf(this)->start(milliseconds(QApplication::doubleClickInterval()), false, this,
                                                   [this, mapPoint] {
                                                       m_pendingTap.reset();
                                                       handleTap(mapPoint);
                                                   });
}

void RenderAlgeriaMap::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pendingTap.reset();
    m_pressAt.reset();
    m_dragFrom.reset();
    handleDoubleTap(toMap(event->position()));
}

void RenderAlgeriaMap::leaveEvent(QEvent*)
{
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
}

void RenderAlgeriaMap::wheelEvent(QWheelEvent* event)
{
    if (m_phase != Phase::ready)
        return;
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0)
        return;
    stopAnimation();
    zoomAbout(toMap(event->position()), std::pow(1.2, steps));
    event->accept();
}

void RenderAlgeriaMap::applyTexts()
{
    const auto& t = RootScope::translationsOf(this).g().map();
    m_zoomIn->setToolTip(t.zoomIn());
    m_zoomOut->setToolTip(t.zoomOut());
    m_reset->setToolTip(t.resetView());
}

bool RenderAlgeriaMap::event(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::Show)
        applyTexts();
    if (event->type() == QEvent::NativeGesture && m_phase == Phase::ready) {
        auto* gesture = static_cast<QNativeGestureEvent*>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            stopAnimation();
            zoomAbout(toMap(gesture->position()), 1 + gesture->value());
            return true;
        }
    }
    if (event->type() == QEvent::Gesture && m_phase == Phase::ready) {
        auto* gestures = static_cast<QGestureEvent*>(event);
        if (auto* pinch = static_cast<QPinchGesture*>(gestures->gesture(Qt::PinchGesture))) {
            stopAnimation();
            zoomAbout(toMap(mapFromGlobal(pinch->centerPoint())), pinch->scaleFactor());
            gestures->accept(pinch);
            return true;
        }
    }
    return QWidget::event(event);
}

void RenderAlgeriaMap::zoomAbout(QPointF mapPoint, double factor)
{
    const double k = clampedFactor(currentScale(), factor, limits());
    m_transform = m_transform * MapTransform::scalingAbout(mapPoint, k);
    update();
}

void RenderAlgeriaMap::handleHover(QPointF mapPoint)
{
    const std::optional<std::size_t> index = stateIndexAt(mapPoint);
    std::optional<AlgeriaStateModel> next;
    if (index)
        next = (*m_states)[*index];
    if (next == m_hovered)
        return;
    m_hovered = std::move(next);
    update();
}

void RenderAlgeriaMap::handleTap(QPointF mapPoint)
{
    const std::optional<std::size_t> index = stateIndexAt(mapPoint);
    if (!index) {
        if (m_selected) {
            m_selected.reset();
            update();
        }
        return;
    }
    const AlgeriaStateModel state = (*m_states)[*index];
    const bool wasSelected = m_selected == state;
    m_selected = state;
    update();
    QPointer<RenderAlgeriaMap> guard(this);
    if (m_options.onStateSelected) {
        const auto callback = m_options.onStateSelected;
        callback(state);
    }
    if (!guard)
        return;
    if (wasSelected) {
        zoomToState(state);
        return;
    }
    m_pendingStep = RootScope::clockOf(this)->start(milliseconds(50), false, this, [this, state] {
        m_pendingStep.reset();
        zoomToState(state);
    });
}

void RenderAlgeriaMap::handleDoubleTap(QPointF mapPoint)
{
    const std::optional<double> factor = doubleTapFactor(currentScale(), limits());
    if (!factor)
        return;
    animateTransformation(m_transform * MapTransform::scalingAbout(mapPoint, *factor), milliseconds(250));
}

// --- zoom steps ---

void RenderAlgeriaMap::zoomIn()
{
    const std::optional<double> factor = zoomInFactor(currentScale(), limits());
    factor ? applyZoom(*factor) : bounce(1.02);
}

void RenderAlgeriaMap::zoomOut()
{
    const std::optional<double> factor = zoomOutFactor(currentScale(), limits());
    factor ? applyZoom(*factor) : bounce(0.98);
}

void RenderAlgeriaMap::bounce(double factor)
{
    const MapTransform saved = m_transform;
    animateTransformation(m_transform * MapTransform::scaling(factor), milliseconds(100));
    m_pendingStep = RootScope::clockOf(this)->start(milliseconds(120), false, this, [this, saved] {
        m_pendingStep.reset();
        animateTransformation(saved, milliseconds(100));
    });
}

void RenderAlgeriaMap::applyZoom(double factor)
{
    const QPointF center = viewportCenterInChildSpace();
    const double k = clampedFactor(currentScale(), factor, limits());
    // Scaling about the child-space point under the view's centre keeps that centre in place.
    animateTransformation(m_transform * MapTransform::scalingAbout(center, k));
}

QPointF RenderAlgeriaMap::viewportCenterInChildSpace() const
{
    const QPointF half(m_mapSize.width() / 2, m_mapSize.height() / 2);
    if (m_transform.determinant() == 0)
        return half;
    const QPointF q = m_viewSize.width() > 0 && m_viewSize.height() > 0
                          ? QPointF(m_viewSize.width() / 2, m_viewSize.height() / 2)
                          : half;
    return m_transform.unmap(q);
}

void RenderAlgeriaMap::resetView()
{
    if (m_mapSize.isNull())
        return;
    animateTransformation(MapTransform{}, milliseconds(500));
}

void RenderAlgeriaMap::animateToState(const AlgeriaStateModel& state)
{
    m_selected = state;
    update();
    zoomToState(state);
}

void RenderAlgeriaMap::zoomToState(const AlgeriaStateModel& state)
{
    if (m_mapSize.isNull() || !m_states)
        return;
    // The bounds of a wilaya that is not on this map are empty.
    QRectF bounds;
    for (std::size_t i = 0; i < m_states->size(); ++i)
        if ((*m_states)[i] == state) {
            bounds = m_projected[i].bounds;
            break;
        }
    const std::optional<MapTransform> target = zoomToBounds(m_mapSize, bounds, limits());
    if (target)
        animateTransformation(*target, milliseconds(400));
}

void RenderAlgeriaMap::stopAnimation()
{
    if (m_animation)
        m_animation->stop();
}

void RenderAlgeriaMap::animateTransformation(const MapTransform& target, milliseconds duration)
{
    stopAnimation();
    if (!m_animation) {
        m_animation = new Animation(RootScope::clockOf(this), duration, kEaseOutExpo, this);
        connect(m_animation, &Animation::changed, this, [this] {
            m_transform = MapTransform::lerp(m_animationFrom, m_animationTo, m_animation->value());
            update();
        });
    }
    m_animationFrom = m_transform;
    m_animationTo = target;
    m_animation->setDuration(duration);
    m_animation->setRaw(0);
    m_animation->forward();
}

}  // namespace selvo::ui
