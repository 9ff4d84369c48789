#include "selvo_deroruda/src/partner/send_money_parts.h"

#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/widgets/glyph_view.h"
#include "selvo_deroruda/widgets/layout_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::partner {

namespace {

QWidget* iconTile(const Glyph& icon, const QColor& ground, const QColor& color, int side, QWidget* parent,
                  GlyphView** view = nullptr)
{
    auto* tile = new QFrame(parent);
    tile->setFixedSize(side, side);
    tile->setStyleSheet(QStringLiteral("QFrame { background: %1; border-radius: 12px; }").arg(ground.name(QColor::HexArgb)));
    auto* box = new QHBoxLayout(tile);
    box->setContentsMargins(0, 0, 0, 0);
    auto* glyph = new GlyphView(icon, color, side / 2, tile);
    box->addWidget(glyph, 0, Qt::AlignCenter);
    if (view)
        *view = glyph;
    return tile;
}

}  // namespace

QToolButton* glyphButton(const QString& name, const Glyph& glyph, const QColor& colour, int size, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIconSize({size, size});
    button->setIcon(glyphIcon(glyph, colour, size));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

GlyphButton::GlyphButton(const QString& name, const char* variant, const Glyph& glyph, const QColor& colour,
                         QWidget* parent)
    : QPushButton(parent), m_colour(colour)
{
    setObjectName(name);
    setProperty("variant", QString::fromLatin1(variant));
    setCursor(Qt::PointingHandCursor);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 0, 12, 0);
    row->setSpacing(8);
    m_icon = new GlyphView(glyph, colour, 18, this);
    auto* spinner = new CircularProgress(this);
    spinner->setFixedSize(16, 16);
    m_spinner = spinner;
    m_spinner->hide();
    m_label = new QLabel(this);
    m_label->setObjectName(name + QStringLiteral("Label"));
    m_label->setFont(RootScope::themeOf(parent).text.labelLarge.withWeight(600).font());
    for (QWidget* w : {static_cast<QWidget*>(m_icon), m_spinner, static_cast<QWidget*>(m_label)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->setAlignment(Qt::AlignCenter);  // centred without stretches, so the button grows only as its layout lets it
    row->addWidget(m_icon);
    row->addWidget(m_spinner);
    row->addWidget(m_label);
    restyle();
}

void GlyphButton::setLabel(const QString& text)
{
    m_label->setText(text);
    setAccessibleName(text);
    updateGeometry();
}

QString GlyphButton::label() const
{
    return m_label->text();
}

void GlyphButton::setBusy(bool busy)
{
    m_spinner->setVisible(busy);
    m_icon->setVisible(!busy);
}

QSize GlyphButton::sizeHint() const
{
    const QSize base = QPushButton::sizeHint();
    return {std::max(base.width(), m_label->sizeHint().width() + 18 + 8 + 40), std::max(base.height(), 40)};
}

void GlyphButton::changeEvent(QEvent* event)
{
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        restyle();
}

void GlyphButton::restyle()
{
    const QColor shown = isEnabled() ? m_colour : withOpacity(RootScope::themeOf(this).colors.onSurface, 0.38);
    m_icon->setColor(shown);
    m_label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(shown.name(QColor::HexArgb)));
}

DialogHeader::DialogHeader(const Glyph& icon, QWidget* parent) : QWidget(parent)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(iconTile(icon, withOpacity(theme.colors.primary, 0.12), theme.colors.primary, 48, this));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("dialogTitle"));
    m_title->setFont(theme.text.titleMedium.withWeight(700).font());
    m_subtitle = new QLabel(this);
    m_subtitle->setObjectName(QStringLiteral("dialogSubtitle"));
    m_subtitle->setWordWrap(true);
    m_subtitle->setFont(theme.text.bodySmall.font());
    m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    column->addWidget(m_title);
    column->addWidget(m_subtitle);
    row->addLayout(column, 1);
}

void DialogHeader::setTexts(const QString& title, const QString& subtitle)
{
    m_title->setText(title);
    m_subtitle->setText(subtitle);
}

RecipientCard::RecipientCard(const QString& name, bool changeable, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    const Theme& theme = RootScope::themeOf(parent);
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 12px; }")
                      .arg(name, withOpacity(theme.colors.primary, 0.06).name(QColor::HexArgb),
                           withOpacity(theme.colors.primary, 0.3).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(12);
    row->addWidget(iconTile(icons::rounded("person"), withOpacity(theme.colors.primary, 0.14), theme.colors.primary, 44,
                            this, &m_icon));
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_title = new QLabel(this);
    m_title->setObjectName(name + QStringLiteral("Title"));
    m_title->setFont(theme.text.titleSmall.withWeight(700).font());
    titleRow->addWidget(m_title);
    m_check = new GlyphView(icons::rounded("check_circle"), theme.colors.primary, 18, this);
    titleRow->addWidget(m_check);
    titleRow->addStretch();
    column->addLayout(titleRow);
    m_lineRow = new QWidget(this);
    auto* line = new QHBoxLayout(m_lineRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    m_lineIcon = new GlyphView(icons::rounded("mail"), theme.colors.onSurfaceVariant, 14, m_lineRow);
    m_line = new QLabel(m_lineRow);
    m_line->setObjectName(name + QStringLiteral("Line"));
    m_line->setFont(theme.text.bodySmall.font());
    m_line->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    line->addWidget(m_lineIcon);
    line->addWidget(m_line, 1);
    column->addWidget(m_lineRow);
    row->addLayout(column, 1);
    if (changeable) {
        m_change = glyphButton(QStringLiteral("changeRecipientButton"), icons::rounded("edit"), theme.colors.primary, 20, this);
        row->addWidget(m_change);
    }
}

void RecipientCard::setContent(const Content& content)
{
    m_icon->setGlyph(content.icon);
    m_title->setText(content.title);
    m_check->setVisible(content.confirmed);
    m_lineRow->setVisible(!content.line.isEmpty());
    m_line->setText(content.line);
    if (content.lineIcon)
        m_lineIcon->setGlyph(*content.lineIcon);
}

void RecipientCard::setChangeTooltip(const QString& text)
{
    if (m_change)
        m_change->setToolTip(text);
}

QString RecipientCard::title() const
{
    return m_title->text();
}

QString RecipientCard::line() const
{
    return m_lineRow->isHidden() ? QString() : m_line->text();
}

NoticeBanner::NoticeBanner(Kind kind, const QString& name, QWidget* parent) : QFrame(parent)
{
    setObjectName(name);
    const Theme& theme = RootScope::themeOf(parent);
    const QColor colour = kind == Kind::error ? theme.colors.error : theme.colors.primary;
    setStyleSheet(QStringLiteral("QFrame#%1 { background: %2; border: 1px solid %3; border-radius: 10px; }")
                      .arg(name, withOpacity(colour, 0.08).name(QColor::HexArgb),
                           withOpacity(colour, 0.3).name(QColor::HexArgb)));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 12, 8);
    row->setSpacing(8);
    if (kind == Kind::searching) {
        auto* spinner = new CircularProgress(this);
        spinner->setFixedSize(16, 16);
        row->addWidget(spinner);
    } else {
        row->addWidget(new GlyphView(icons::rounded("warning"), colour, 18, this));
    }
    m_text = new QLabel(this);
    m_text->setObjectName(name + QStringLiteral("Text"));
    m_text->setWordWrap(true);
    m_text->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    row->addWidget(m_text, 1);
}

void NoticeBanner::setText(const QString& text)
{
    m_text->setText(text);
}

QString NoticeBanner::text() const
{
    return m_text->text();
}

}  // namespace selvo::ui::partner
