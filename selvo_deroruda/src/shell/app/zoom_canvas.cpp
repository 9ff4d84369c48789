#include "selvo_deroruda/src/shell/app/zoom_canvas.h"

#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr const char* kCanvasProperty = "selvo_zoom_canvas";

const QObject* viewOfEmbedded(const QObject* object)
{
    const auto* widget = qobject_cast<const QWidget*>(object);
    if (!widget)
        return nullptr;
    return widget->property(kCanvasProperty).value<QObject*>();
}

}  // namespace

ZoomCanvas::ZoomCanvas(QWidget* content, QWidget* parent) : QWidget(parent), m_content(content)
{
    setObjectName(QStringLiteral("zoomCanvas"));
    m_content->setParent(this);
    m_content->show();
    if (auto* scope = RootScope::of(this)) {
        connect(scope, &RootScope::themeChanged, this, [this] { restyle(); });
        connect(scope, &RootScope::languageChanged, this, [this] {
            restyle();
            if (m_proxy && m_content)
                broadcastLanguageChange(m_content);
        });
    }
}

ZoomCanvas::~ZoomCanvas()
{
    if (m_proxy && m_content) {
        m_proxy->setWidget(nullptr);
        delete m_content;
    }
}

void ZoomCanvas::installParentResolver()
{
    i18n::setParentResolver(&viewOfEmbedded);
}

void ZoomCanvas::setZoom(double zoom)
{
    if (!std::isfinite(zoom))
        zoom = 1.0;
    zoom = std::clamp(zoom, 0.6, 1.5);
    if (std::abs(zoom - m_zoom) < 1e-9 && (m_proxy != nullptr) == (std::abs(zoom - 1.0) > 1e-9))
        return;
    m_zoom = zoom;
    const bool scaled = std::abs(m_zoom - 1.0) > 1e-9;
    if (scaled && !m_view) {
        m_scene = new QGraphicsScene(this);
        m_view = new QGraphicsView(m_scene, this);
        m_view->setObjectName(QStringLiteral("zoomView"));
        m_view->setFrameShape(QFrame::NoFrame);
        m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        m_view->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
        m_content->setParent(nullptr);
        m_content->setProperty(kCanvasProperty, QVariant::fromValue(static_cast<QObject*>(this)));
        m_proxy = m_scene->addWidget(m_content);
        restyle();
        m_view->show();
    } else if (!scaled && m_view) {
        m_proxy->setWidget(nullptr);
        m_content->setProperty(kCanvasProperty, QVariant());
        m_content->setParent(this);
        m_content->show();
        delete m_view;
        delete m_scene;
        m_view = nullptr;
        m_scene = nullptr;
        m_proxy = nullptr;
    }
    layoutContent();
}

QSize ZoomCanvas::canvasSize() const
{
    return QSize(int(std::floor(width() / m_zoom + 1e-6)), int(std::floor(height() / m_zoom + 1e-6)));
}

void ZoomCanvas::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutContent();
}

void ZoomCanvas::layoutContent()
{
    if (!m_content)
        return;
    if (!m_view) {
        m_content->setGeometry(rect());
        return;
    }
    m_view->setGeometry(rect());
    const QSize canvas = canvasSize();
    m_proxy->resize(canvas);
    m_content->resize(canvas);
    m_scene->setSceneRect(0, 0, canvas.width(), canvas.height());
    m_view->resetTransform();
    m_view->scale(m_zoom, m_zoom);
}

void ZoomCanvas::restyle()
{
    if (!m_proxy || !m_content)
        return;
    if (auto* scope = RootScope::of(this))
        scope->applyTo(m_content);
}

}  // namespace selvo::ui
