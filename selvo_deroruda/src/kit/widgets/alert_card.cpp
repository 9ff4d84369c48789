#include "selvo_deroruda/src/kit/widgets/alert_card.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace selvo::ui {

AlertCard::AlertCard(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("alertCard"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 10, 16, 10);
    row->setSpacing(16);
    row->addWidget(new GlyphView(m_options.icon, m_options.color, 24, this), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    // Made inside the card: shown without a parent it would open as a window.
    m_title = new QLabel(m_options.title, this);
    m_title->setObjectName(QStringLiteral("alertCardTitle"));
    m_title->setWordWrap(true);
    m_title->setFont(RootScope::themeOf(nullptr).text.labelLarge.font());
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, m_options.color);
    m_title->setPalette(pal);
    m_title->setVisible(!m_options.title.isEmpty());
    texts->addWidget(m_title);
    if (m_options.subtitle)
        texts->addWidget(m_options.subtitle);
    row->addLayout(texts, 1);
    if (m_options.trailing)
        row->addWidget(m_options.trailing, 0, Qt::AlignVCenter);
}

void AlertCard::setTitle(const QString& title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

QString AlertCard::title() const
{
    return m_title->text();
}

bool AlertCard::hasTitle() const
{
    return !m_title->isHidden();
}

void AlertCard::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = roundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_options.radius);
    p.fillPath(shape, withOpacity(m_options.color, 0.1));
    p.setPen(QPen(withOpacity(m_options.color, 0.5), 1));
    p.drawPath(shape);
}

}  // namespace selvo::ui
