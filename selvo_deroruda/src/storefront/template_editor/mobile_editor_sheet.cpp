#include "selvo_deroruda/src/storefront/template_editor/mobile_editor_sheet.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_bars.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

using template_doc::DragDropSession;
using template_doc::TemplateEditorController;

namespace {

constexpr int handleHeight = 22;
constexpr double cornerRadius = 20;
constexpr milliseconds moveDuration{300};
constexpr milliseconds frameInterval{16};

double easeOutCubic(double t)
{
    const double u = 1 - t;
    return 1 - u * u * u;
}

}  // namespace

MobileEditorSheet::MobileEditorSheet(TemplateEditorController* controller, EditorTabController* tabs, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_tabs(tabs), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("templateEditorSheet"));
    m_column->setContentsMargins(0, handleHeight, 0, 0);
    m_column->setSpacing(0);
    m_tabBar = new EditorTabBar(m_tabs, true, true, this);
    m_column->addWidget(m_tabBar);
    auto* body = new QScrollArea(this);
    body->setObjectName(QStringLiteral("templateEditorSheetBody"));
    body->setWidgetResizable(true);
    body->setFrameShape(QFrame::NoFrame);
    body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_paneHolder = body;
    m_column->addWidget(body, 1);
    connect(m_tabBar, &EditorTabBar::tapped, this, &MobileEditorSheet::onTabTapped);
    connect(m_tabs, &EditorTabController::indexChanged, this, [this] {
        if (m_active)
            rebuildPane();
    });
    if (m_controller)
        connect(m_controller, &TemplateEditorController::changed, this, &MobileEditorSheet::onControllerChanged);
    hide();
}

MobileEditorSheet::~MobileEditorSheet()
{
    if (m_active)
        DragDropSession::setDragStartHook({});
}

void MobileEditorSheet::setPaneFactory(PaneFactory factory)
{
    m_paneFactory = std::move(factory);
    if (m_active)
        rebuildPane();
}

void MobileEditorSheet::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    setVisible(active);
    if (active) {
        // The sheet shown last owns the hook.
        QPointer<MobileEditorSheet> self(this);
        DragDropSession::setDragStartHook([self] {
            if (self)
                self->collapseOnDragStart();
        });
        rebuildPane();
        raise();
    } else {
        DragDropSession::setDragStartHook({});
        m_animation.reset();
        static_cast<QScrollArea*>(m_paneHolder)->takeWidget();
        delete m_pane;
        m_pane = nullptr;
    }
}

void MobileEditorSheet::setAvailableHeight(int height)
{
    m_available = std::max(height, 1);
    if (!m_collapsed) {
        m_collapsed = std::min(1.0, static_cast<double>(collapsedHeight) / m_available);
        m_current = m_target = *m_collapsed;
    }
    place();
}

void MobileEditorSheet::animateTo(double size)
{
    if (!m_collapsed)
        return;
    const double target = std::clamp(size, *m_collapsed, 1.0);
    m_target = target;
    const double from = m_current;
    const milliseconds start = RootScope::clockOf(this)->now();
    m_animation = RootScope::clockOf(this)->start(frameInterval, true, this, [this, from, target, start] {
        const double t = std::min(1.0, static_cast<double>((RootScope::clockOf(this)->now() - start).count())
                                           / static_cast<double>(moveDuration.count()));
        applySize(from + (target - from) * easeOutCubic(t));
        if (t >= 1.0 && m_animation)
            m_animation->stop();
    });
}

void MobileEditorSheet::collapseOnDragStart()
{
    if (!m_active || !isVisible() || !m_collapsed)
        return;
    animateTo(*m_collapsed);
}

void MobileEditorSheet::onTabTapped(int)
{
    if (m_target < raisedSize)
        animateTo(raisedSize);
}

void MobileEditorSheet::onControllerChanged()
{
    if (!m_controller || !m_active)
        return;
    const template_doc::TemplateSelection& s = m_controller->selection();
    if (!(s.layout && s.section && s.component))
        return;
    // After the notification, not inside it.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!m_active || !m_collapsed)
                return;
            animateTo(m_target < raisedSize ? raisedSize : expandedSize);
            m_tabs->setIndex(EditorTabController::properties);
        },
        Qt::QueuedConnection);
}

void MobileEditorSheet::rebuildPane()
{
    auto* body = static_cast<QScrollArea*>(m_paneHolder);
    QWidget* pane = m_paneFactory ? m_paneFactory(m_tabs->index(), body) : new QWidget(body);
    body->takeWidget();
    delete m_pane;
    m_pane = pane;
    body->setWidget(m_pane);
}

void MobileEditorSheet::applySize(double size)
{
    m_current = size;
    place();
}

void MobileEditorSheet::place()
{
    if (!parentWidget())
        return;
    const int height = std::max(collapsedHeight, static_cast<int>(std::lround(m_current * m_available)));
    setGeometry(0, m_available - height, parentWidget()->width(), height);
}

void MobileEditorSheet::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    const QRectF r = rect();
    shape.moveTo(r.left(), r.bottom() + 1);
    shape.lineTo(r.left(), r.top() + cornerRadius);
    shape.arcTo(QRectF(r.left(), r.top(), 2 * cornerRadius, 2 * cornerRadius), 180, -90);
    shape.lineTo(r.right() - cornerRadius, r.top());
    shape.arcTo(QRectF(r.right() - 2 * cornerRadius, r.top(), 2 * cornerRadius, 2 * cornerRadius), 90, -90);
    shape.lineTo(r.right() + 1, r.bottom() + 1);
    shape.closeSubpath();
    p.fillPath(shape, theme.colors.surfaceContainerLow);
    p.setPen(QPen(withAlpha(theme.colors.outline, 70), 1));
    p.drawPath(shape.translated(0.5, 0.5));
    // The handle.
    const QRectF handle(r.center().x() - 20, 8, 40, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(withAlpha(theme.colors.onSurfaceVariant, 110));
    p.drawRoundedRect(handle, 2.5, 2.5);
}

void MobileEditorSheet::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && event->position().y() < handleHeight + 8) {
        m_dragStartY = static_cast<int>(event->globalPosition().y());
        m_dragStartSize = m_current;
        m_animation.reset();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MobileEditorSheet::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_dragStartY || !m_collapsed) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const double moved = (*m_dragStartY - event->globalPosition().y()) / std::max(1, m_available);
    m_target = std::clamp(m_dragStartSize + moved, *m_collapsed, 1.0);
    applySize(m_target);
}

void MobileEditorSheet::mouseReleaseEvent(QMouseEvent* event)
{
    m_dragStartY.reset();
    QWidget::mouseReleaseEvent(event);
}

}  // namespace selvo::ui
