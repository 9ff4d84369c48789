#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/widgets/integrations/integration_card.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QFontMetricsF>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPainter>
#include <QAbstractButton>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

IntegrationCard::IntegrationCard(Options options, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("integrationCard"));
    setMinimumHeight(180);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SelvoCard(SelvoCard::Options{.onTap = options.onTap}, this);
    // A Tab stop before its own buttons: what the card opens (the overview,
    // the courier's panel) is none of theirs.
    if (options.onTap)
        tapOnKeys(card, options.onTap);
    outer->addWidget(card);
    auto* inner = new QWidget(card);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    card->setChild(inner);

    auto* top = new QHBoxLayout;
    top->setSpacing(8);
    auto* logoBox = new QWidget(inner);
    logoBox->setObjectName(QStringLiteral("integrationCardLogo"));
    logoBox->setFixedSize(48, 48);
    auto* logoLayout = new QVBoxLayout(logoBox);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    if (options.logo) {
        options.logo->setParent(logoBox);
        logoLayout->addWidget(options.logo, 0, Qt::AlignCenter);
    }
    top->addWidget(logoBox, 0, Qt::AlignTop);
    top->addStretch(1);
    if (options.onAction && !options.actionLabel.isEmpty()) {
        const Theme& theme = RootScope::themeOf(parent);
        auto* button = new QPushButton(options.actionLabel, inner);
        button->setObjectName(QStringLiteral("integrationCardAction"));
        button->setToolTip(options.actionLabel);
        m_actionLabel = options.actionLabel;
        button->setProperty("variant", QStringLiteral("filled"));
        button->setMinimumHeight(40);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton { padding: 6px 12px; }"));
        if (options.actionIcon) {
            button->setIcon(glyphIcon(*options.actionIcon, theme.colors.onPrimary, 14));
            button->setIconSize(QSize(14, 14));
        }
        connect(button, &QPushButton::clicked, this, [fn = options.onAction] { fn(); });
        top->addWidget(button, 0, Qt::AlignTop);
        m_action = button;
        m_beside = top;
        if (options.trailing)
            options.trailing->deleteLater();
    } else if (options.trailing) {
        options.trailing->setParent(inner);
        top->addWidget(options.trailing, 0, Qt::AlignTop);
    }
    column->addLayout(top);
    // The button's place when the row beside the logo is too short for its label.
    m_under = new QHBoxLayout;
    m_under->setContentsMargins(0, 0, 0, 0);
    m_under->addStretch(1);
    column->addLayout(m_under);
    column->addSpacing(16);
    if (options.content) {
        options.content->setParent(inner);
        column->addWidget(options.content);
    }
    if (!options.key.isEmpty())
        setFocusKey(this, options.key);
    column->addStretch(1);
}

QWidget* IntegrationCard::actionButton() const
{
    return m_action;
}

void IntegrationCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fitActionLabel();
}

// The label stays on one line: beside the logo where it fits there, else on a
// row of its own under the logo, at the same end; only a label wider than the
// card is cut with an ellipsis (the tooltip holds it whole).
void IntegrationCard::fitActionLabel()
{
    if (!m_action)
        return;
    if (m_action->text() != m_actionLabel)
        m_action->setText(m_actionLabel);
    const int need = m_action->sizeHint().width();
    const int beside = width() - 2 * 20 - 48 - 8;
    const int under = width() - 2 * 20;
    const bool below = need > beside;
    QBoxLayout* row = below ? m_under : m_beside;
    if (row->indexOf(m_action) < 0) {
        (below ? m_beside : m_under)->removeWidget(m_action);
        row->addWidget(m_action, 0, Qt::AlignTop);
        m_under->setContentsMargins(0, below ? 12 : 0, 0, 0);
    }
    if (need > under) {
        const QFontMetricsF metrics(m_action->font());
        const double room = metrics.horizontalAdvance(m_actionLabel) - (need - under);
        m_action->setText(elidedInOwnDirection(metrics, m_actionLabel, std::max(room, 40.0)));
    }
}

// --- action tile ---

IntegrationActionTile::IntegrationActionTile(QWidget* icon, const QString& title, const QString& subtitle,
                                             std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), m_onTap(std::move(onTap))
{
    setObjectName(QStringLiteral("integrationActionTile"));
    setProperty("ownFocusMark", true);  // the focus mark is painted here
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(12);
    if (icon) {
        icon->setParent(this);
        row->addWidget(icon, 0, Qt::AlignVCenter);
    }
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("integrationActionTileTitle"));
    heading->setFont(theme.text.bodyLarge.withWeight(500).font());
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.primary.name()));
    heading->setWordWrap(true);
    texts->addWidget(heading);
    if (!subtitle.isEmpty()) {
        auto* sub = new QLabel(this);
        sub->setObjectName(QStringLiteral("integrationActionTileSubtitle"));
        sub->setFont(theme.text.bodySmall.font());
        sub->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        sub->setWordWrap(true);  // every line shown: the tile grows with its text
        sub->setText(subtitle);
        sub->setToolTip(subtitle);
        texts->addWidget(sub);
    }
    row->addLayout(texts, 1);
    auto* chevron = new GlyphView(icons::rounded("chevron_right", true), theme.colors.onSurfaceVariant, 18, this);
    row->addWidget(chevron, 0, Qt::AlignVCenter);
}

void IntegrationActionTile::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor base = theme.colors.surfaceContainerHighest.isValid() ? theme.colors.surfaceContainerHighest
                                                                        : theme.colors.surface;
    p.fillPath(roundedRect(QRectF(rect()), 12), withOpacity(base, m_hovered ? 0.8 : 0.5));
    if (showsFocusMark(this)) {
        p.setPen(QPen(withOpacity(theme.colors.primary, 0.6), 1.5));
        p.drawPath(roundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 11));
    }
}

void IntegrationActionTile::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
        event->accept();
        m_onTap();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void IntegrationActionTile::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void IntegrationActionTile::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QWidget::enterEvent(event);
}

void IntegrationActionTile::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QWidget::leaveEvent(event);
}

// --- card parts ---

QWidget* integrationCardContent(QWidget* parent, const QString& title, const QString& description)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* box = new QWidget(parent);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* heading = new WrappedLabel(title, box);
    heading->setObjectName(QStringLiteral("integrationCardTitle"));
    heading->setFont(theme.text.headlineSmall.withSize(20).withWeight(600).font());
    column->addWidget(heading);
    auto* text = new WrappedLabel(description, box);
    text->setObjectName(QStringLiteral("integrationCardDescription"));
    text->setFont(theme.text.bodySmall.font());
    text->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    column->addWidget(text);
    return box;
}

namespace {

// A round 40 x 40 icon button: a tonal fill, or a hover tint only.
class RoundIconButton final : public QAbstractButton {
public:
    RoundIconButton(Glyph glyph, bool tonal, QWidget* parent) : QAbstractButton(parent), m_glyph(std::move(glyph)), m_tonal(tonal)
    {
        setFixedSize(40, 40);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor base = m_tonal ? theme.colors.secondaryContainer : QColor(Qt::transparent);
        const QColor ink = m_tonal ? theme.colors.onSecondaryContainer : theme.colors.onSurfaceVariant;
        QColor fill = base;
        if (underMouse() || showsFocusMark(this))
            fill = m_tonal ? lerp(base, ink, 0.1) : withOpacity(ink, 0.08);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        paintGlyph(p, rect(), m_glyph, ink, 20, isRightToLeft());
    }

private:
    Glyph m_glyph;
    bool m_tonal;
};

}  // namespace

QWidget* integrationIconButton(QWidget* parent, const Glyph& glyph, const QString& tooltip, bool tonal,
                               const QString& objectName, std::function<void()> onPressed)
{
    auto* button = new RoundIconButton(glyph, tonal, parent);
    button->setObjectName(objectName);
    if (!tooltip.isEmpty())
        button->setToolTip(tooltip);
    button->setAccessibleName(tooltip);
    QObject::connect(button, &QAbstractButton::clicked, button, [fn = std::move(onPressed)] {
        if (fn)
            fn();
    });
    return button;
}

QWidget* integrationTrailingRow(QWidget* parent, QList<QWidget*> buttons)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("integrationCardTrailing"));
    auto* box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(8);
    for (QWidget* button : buttons) {
        button->setParent(row);
        box->addWidget(button);
    }
    return row;
}

}  // namespace selvo::ui
