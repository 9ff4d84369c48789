#include "selvo_deroruda/src/kit/widgets/alert_card.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kIcon = 24;
constexpr int kColumnGap = 16;
// Below this width beside the trailing view, the texts wrap word by word: the
// trailing view moves under them instead.
constexpr int kMinTextWidth = 180;

}  // namespace

AlertCard::AlertCard(Options options, QWidget* parent) : QWidget(parent), m_options(std::move(options))
{
    setObjectName(QStringLiteral("alertCard"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(16, 10, 16, 10);
    m_grid->setHorizontalSpacing(kColumnGap);
    m_grid->setVerticalSpacing(4);
    m_grid->addWidget(new GlyphView(m_options.icon, m_options.color, kIcon, this), 0, 0, Qt::AlignVCenter);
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
    m_grid->addLayout(texts, 0, 1);
    m_grid->setColumnStretch(1, 1);
    placeTrailing(false);
}

bool AlertCard::trailingBelow() const
{
    return m_below;
}

void AlertCard::placeTrailing(bool below)
{
    QWidget* trailing = m_options.trailing;
    if (!trailing)
        return;
    m_below = below;
    m_grid->removeWidget(trailing);
    if (below)
        m_grid->addWidget(trailing, 1, 1, Qt::AlignTrailing | Qt::AlignVCenter);
    else
        m_grid->addWidget(trailing, 0, 2, Qt::AlignVCenter);
}

void AlertCard::fitTrailing()
{
    if (!m_options.trailing)
        return;
    const QMargins m = m_grid->contentsMargins();
    const int beside = width() - m.left() - m.right() - kIcon - 2 * kColumnGap - m_options.trailing->sizeHint().width();
    const bool below = beside < kMinTextWidth;
    if (below != m_below)
        placeTrailing(below);
}

void AlertCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitTrailing();
}

bool AlertCard::event(QEvent* event)
{
    // The trailing view's width changes with its text (a language switch).
    if (event->type() == QEvent::LayoutRequest)
        fitTrailing();
    return QWidget::event(event);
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
