#include "selvo_deroruda/src/catalogue/landing_wizard/length_views.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/length_buckets.h"

#include <QPainter>

namespace selvo::ui {

AspectRatioPreviewThumbnail::AspectRatioPreviewThumbnail(double ratio, double referenceRatio, bool selected,
                                                         QWidget* parent, QSizeF largest)
    : QWidget(parent), m_ratio(ratio), m_reference(referenceRatio), m_selected(selected), m_largest(largest)
{
    setObjectName(QStringLiteral("aspectRatioThumbnail"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_to = m_from = landing_wizard::aspectRatioThumbnailSize(ratio, referenceRatio, largest);
    m_selectionTo = m_selectionFrom = selected ? 1 : 0;
}

AspectRatioPreviewThumbnail::~AspectRatioPreviewThumbnail() = default;

QSize AspectRatioPreviewThumbnail::sizeHint() const
{
    return m_largest.toSize();
}

void AspectRatioPreviewThumbnail::setRatio(double ratio, double referenceRatio)
{
    if (ratio == m_ratio && referenceRatio == m_reference)
        return;
    m_ratio = ratio;
    m_reference = referenceRatio;
    startChange();
}

void AspectRatioPreviewThumbnail::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    startChange();
}

void AspectRatioPreviewThumbnail::startChange()
{
    // Run from what is drawn now to the new values.
    const double t = m_change ? m_change->value() : 1.0;
    m_from = QSizeF(m_from.width() + (m_to.width() - m_from.width()) * t,
                    m_from.height() + (m_to.height() - m_from.height()) * t);
    m_selectionFrom = m_selectionFrom + (m_selectionTo - m_selectionFrom) * t;
    m_to = landing_wizard::aspectRatioThumbnailSize(m_ratio, m_reference, m_largest);
    m_selectionTo = m_selected ? 1 : 0;
    if (!m_change) {
        m_change = std::make_unique<Animation>(RootScope::clockOf(this), milliseconds(180), Curve::easeOut);
        connect(m_change.get(), &Animation::changed, this, qOverload<>(&QWidget::update));
    }
    m_change->setRaw(0);
    m_change->forward();
    update();
}

void AspectRatioPreviewThumbnail::paintEvent(QPaintEvent*)
{
    const ColorScheme& c = RootScope::themeOf(this).colors;
    const double t = m_change ? m_change->value() : 1.0;
    const QSizeF size(m_from.width() + (m_to.width() - m_from.width()) * t,
                      m_from.height() + (m_to.height() - m_from.height()) * t);
    const double selection = m_selectionFrom + (m_selectionTo - m_selectionFrom) * t;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(QPointF((width() - m_largest.width()) / 2, (height() - m_largest.height()) / 2), m_largest);
    const QRectF shape(frame.center().x() - size.width() / 2, frame.center().y() - size.height() / 2, size.width(),
                       size.height());
    const QPainterPath path = roundedRect(shape.adjusted(0.5, 0.5, -0.5, -0.5), 6);
    p.fillPath(path, lerp(c.surfaceContainerHighest, c.primary, selection));
    p.setPen(QPen(lerp(c.outlineVariant, c.primary, selection), 1));
    p.drawPath(path);
}

WizardSectionLabel::WizardSectionLabel(QString text, QWidget* parent) : QWidget(parent), m_text(std::move(text))
{
    setObjectName(QStringLiteral("wizardSectionLabel"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAccessibleName(m_text);
}

QFont WizardSectionLabel::labelFont() const
{
    QFont font = RootScope::themeOf(this).text.labelSmall.withWeight(700).font();
    font.setCapitalization(QFont::AllUppercase);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    return font;
}

QSize WizardSectionLabel::sizeHint() const
{
    const QFontMetrics fm(labelFont());
    return {fm.horizontalAdvance(m_text.toUpper()) + 4, fm.height()};
}

void WizardSectionLabel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(labelFont());
    p.setPen(RootScope::themeOf(this).colors.onSurfaceVariant);
    const Qt::LayoutDirection direction = layoutDirection();
    const QRectF text = mirrored(QRectF(rect()).adjusted(4, 0, 0, 0), QRectF(rect()), direction);
    p.drawText(text, Qt::AlignVCenter | startSide(direction), m_text);
}

}  // namespace selvo::ui
