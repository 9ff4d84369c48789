#pragma once

#include "selvo_deroruda/src/kit/algeria_map/algeria_states_service.h"
#include "selvo_deroruda/src/kit/algeria_map/map_geometry.h"
#include "selvo_deroruda/src/kit/algeria_map/map_painter.h"
#include "selvo_deroruda/src/kit/core/clock.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;

namespace selvo::ui {

class Animation;
class ClockTimer;
class SelvoAnimatedLogo;

// The interactive map of the wilayas: painted outlines with hover, tap to
// select and zoom onto a wilaya, double tap to zoom in, drag, wheel and pinch,
// three zoom buttons and optional labels. Time runs on the scope's clock.
class RenderAlgeriaMap final : public QWidget {
    Q_OBJECT
public:
    using StyleBuilder =
        std::function<StateStyle(QWidget* context, const AlgeriaStateModel& state, bool isHovered, bool isSelected)>;

    struct Options {
        std::function<void(const AlgeriaStateModel&)> onStateSelected;
        StyleBuilder stateStyleBuilder;  // absent: the theme's surface, primary when hovered or selected
        bool showLabels = false;
        double labelMinScale = 1.5;
        double initialScale = 1;
        double minScale = 0.5;
        double maxScale = 10;
        AlgeriaStatesService* service = nullptr;  // absent: the shared one
    };

    explicit RenderAlgeriaMap(Options options, QWidget* parent = nullptr);
    ~RenderAlgeriaMap() override;

    // The first wilaya whose ref, "0" + ref, English name or name equals `code`.
    [[nodiscard]] std::optional<AlgeriaStateModel> findStateByCode(const QString& code) const;
    // Selects the wilaya and zooms onto it, without calling onStateSelected.
    void animateToState(const AlgeriaStateModel& state);

    [[nodiscard]] const MapTransform& viewTransform() const { return m_transform; }
    void setViewTransform(const MapTransform& transform);
    [[nodiscard]] double currentScale() const { return m_transform.scale(); }
    [[nodiscard]] QSizeF mapSize() const { return m_mapSize; }
    [[nodiscard]] AlgeriaStates states() const { return m_states; }
    [[nodiscard]] const std::optional<AlgeriaStateModel>& hoveredState() const { return m_hovered; }
    [[nodiscard]] const std::optional<AlgeriaStateModel>& selectedState() const { return m_selected; }
    [[nodiscard]] bool isAnimating() const;
    // The map-box point under a widget position.
    [[nodiscard]] QPointF toMap(QPointF viewPosition) const;
    [[nodiscard]] QPointF toView(QPointF mapPosition) const { return m_transform.map(mapPosition); }
    // What the last paint drew of the labels.
    [[nodiscard]] int labelsDrawn() const { return m_labelsDrawn; }
    [[nodiscard]] QSize sizeHint() const override { return {600, 400}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool event(QEvent* event) override;

private:
    enum class Phase { loading, degenerate, zeroSize, ready };

    QCoro::Task<> loadStates();
    void applyTexts();
    void relayout();
    void handleHover(QPointF viewPosition);
    void handleTap(QPointF viewPosition);
    void handleDoubleTap(QPointF viewPosition);
    void zoomIn();
    void zoomOut();
    void applyZoom(double factor);
    void bounce(double factor);
    void resetView();
    void zoomToState(const AlgeriaStateModel& state);
    void zoomAbout(QPointF mapPoint, double factor);
    void animateTransformation(const MapTransform& target, milliseconds duration = milliseconds(300));
    void stopAnimation();
    [[nodiscard]] QPointF viewportCenterInChildSpace() const;
    [[nodiscard]] ScaleLimits limits() const { return {m_options.minScale, m_options.maxScale}; }
    [[nodiscard]] std::optional<std::size_t> stateIndexAt(QPointF viewPosition) const;
    [[nodiscard]] MapScene scene() const;

    Options m_options;
    AlgeriaStatesService* m_service;
    AlgeriaStates m_states;
    LatLngBounds m_bounds;
    std::vector<ProjectedState> m_projected;
    Phase m_phase = Phase::loading;
    QSizeF m_mapSize{0, 0};
    QSizeF m_viewSize{0, 0};
    std::optional<AlgeriaStateModel> m_hovered;
    std::optional<AlgeriaStateModel> m_selected;
    MapTransform m_transform;
    MapTransform m_animationFrom;
    MapTransform m_animationTo;
    Animation* m_animation = nullptr;
    std::unique_ptr<ClockTimer> m_pendingTap;
    std::unique_ptr<ClockTimer> m_pendingStep;
    std::optional<QPointF> m_pressAt;
    std::optional<QPointF> m_dragFrom;
    bool m_dragged = false;
    int m_labelsDrawn = 0;
    SelvoAnimatedLogo* m_logo = nullptr;
    QAbstractButton* m_zoomIn = nullptr;
    QAbstractButton* m_zoomOut = nullptr;
    QAbstractButton* m_reset = nullptr;
};

}  // namespace selvo::ui
