#include "selvo_deroruda/src/shell/app/blur_feature.h"

#include "selvo_deroruda/src/kit/core/cached_blur.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QPainter>

namespace selvo::ui {

namespace {

// The tint over the blurred child; 10 px beyond each edge, clipped by the parent.
class TintLayer final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), withOpacity(RootScope::themeOf(this).colors.surface, 0.5));
    }
};

}  // namespace

BlurFeature::BlurFeature(QWidget* child, QWidget* overlay, QWidget* parent)
    : QWidget(parent), m_layer(new TintLayer(this)), m_overlay(overlay)
{
    setObjectName(QStringLiteral("blurFeature"));
    m_layer->setObjectName(QStringLiteral("blurLayer"));
    m_layer->hide();
    if (m_overlay)
        m_overlay->setParent(m_layer);
    setChild(child);
}

void BlurFeature::setChild(QWidget* child)
{
    if (!child)
        child = new QWidget;  // an empty box
    if (m_child == child)
        return;
    m_child = child;
    child->setParent(this);
    child->show();
    m_layer->raise();
    setBlurred(m_blurred);
    layoutParts();
}

void BlurFeature::setBlurred(bool blurred)
{
    m_blurred = blurred;
    if (m_child) {
        if (blurred) {
            auto* effect = new CachedBlurEffect(m_child);
            effect->setBlurRadius(10);  // sigma 5 in both directions
            m_child->setGraphicsEffect(effect);
        } else {
            m_child->setGraphicsEffect(nullptr);
        }
    }
    m_layer->setVisible(blurred);
    if (blurred) {
        m_layer->raise();
        layoutParts();
    }
}

void BlurFeature::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void BlurFeature::layoutParts()
{
    if (m_child)
        m_child->setGeometry(rect());
    m_layer->setGeometry(rect().adjusted(-10, -10, 10, 10));
    // The overlay is measured only when it shows: its texts would load fonts
    // before the first frame for a panel that is hidden.
    if (m_overlay && m_blurred) {
        const QSize hint = m_overlay->sizeHint().boundedTo(m_layer->size());
        m_overlay->setGeometry(QRect(QPoint((m_layer->width() - hint.width()) / 2, (m_layer->height() - hint.height()) / 2), hint));
    }
}

}  // namespace selvo::ui
