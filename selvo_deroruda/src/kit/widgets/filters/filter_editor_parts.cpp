#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"

#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr int kFieldHeight = 40;
constexpr int kGlyphSize = 18;

// A horizontal run of [glyph] [text] [trailing glyph] laid out for the
// widget's direction.
struct Row {
    QRectF lead, text, trail;
};

Row rowIn(const QRectF& r, bool hasLead, bool hasTrail, bool rtl)
{
    const double pad = 12;
    Row row;
    double x = r.left() + pad;
    double end = r.right() - pad;
    if (hasLead) {
        row.lead = QRectF(x, r.top(), kGlyphSize, r.height());
        x += kGlyphSize + 8;
    }
    if (hasTrail) {
        row.trail = QRectF(end - kGlyphSize - 2, r.top(), kGlyphSize + 2, r.height());
        end -= kGlyphSize + 6;
    }
    row.text = QRectF(x, r.top(), std::max(0.0, end - x), r.height());
    const Qt::LayoutDirection dir = rtl ? Qt::RightToLeft : Qt::LeftToRight;
    row.lead = mirrored(row.lead, r, dir);
    row.text = mirrored(row.text, r, dir);
    row.trail = mirrored(row.trail, r, dir);
    return row;
}

class Segment final : public QAbstractButton {
public:
    Segment(bool leading, Glyph glyph, QWidget* parent) : QAbstractButton(parent), m_leading(leading), m_glyph(std::move(glyph))
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);  // a click leaves the focus in the field being typed in
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(text()) + kGlyphSize + 8 + 28, 34};
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double radius = r.height() / 2;
        // The pill's end on this segment's outer side; the inner side is cut straight.
        const bool roundLeft = m_leading != isRightToLeft();
        const QRectF pill = roundLeft ? r.adjusted(0, 0, radius + 1, 0) : r.adjusted(-radius - 1, 0, 0, 0);
        p.save();
        p.setClipRect(rect());
        const QPainterPath shape = roundedRect(pill, radius);
        if (isChecked())
            p.fillPath(shape, theme.colors.secondaryContainer);
        p.setPen(QPen(theme.colors.outline, 1));
        p.drawPath(shape);
        p.restore();
        if (!roundLeft) {
            p.setPen(QPen(theme.colors.outline, 1));
            p.drawLine(QPointF(r.left(), r.top()), QPointF(r.left(), r.bottom()));
        }
        const QColor fg = isChecked() ? theme.colors.onSecondaryContainer : theme.colors.onSurface;
        QFont f = font();
        f.setWeight(QFont::Medium);
        const double textWidth = QFontMetricsF(f).horizontalAdvance(text());
        const double content = kGlyphSize + 6 + textWidth;
        QRectF inner((r.width() - content) / 2 + r.left(), r.top(), content, r.height());
        const Row row = rowIn(inner.adjusted(-12, 0, 12, 0), true, false, isRightToLeft());
        paintGlyph(p, row.lead, m_glyph, fg, kGlyphSize, isRightToLeft());
        p.setFont(f);
        p.setPen(fg);
        p.drawText(row.text.adjusted(-2, 0, 2, 0), Qt::AlignCenter, text());
    }

private:
    bool m_leading;
    Glyph m_glyph;
};

}  // namespace

Glyph joinGlyph(bool isAnd)
{
    return isAnd ? icons::rounded("all_inclusive") : icons::rounded("select_all");
}

DropdownButton::DropdownButton(QWidget* parent) : QAbstractButton(parent)
{
    setProperty("ownFocusMark", true);  // the focus mark is painted here
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void DropdownButton::setGlyph(Glyph glyph)
{
    m_glyph = std::move(glyph);
    updateGeometry();
    update();
}

void DropdownButton::setShowsArrow(bool shows)
{
    m_arrow = shows;
    updateGeometry();
    update();
}

void DropdownButton::setPlaceholder(bool placeholder)
{
    m_placeholder = placeholder;
    update();
}

QSize DropdownButton::sizeHint() const
{
    // The caption's fractional width rounded up: the whole-pixel advance can
    // fall short of it by a fraction, and the caption would lose its end.
    const int caption = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    const int extra = 24 + (m_glyph.isNull() ? 0 : kGlyphSize + 8) + (m_arrow ? kGlyphSize + 6 : 0);
    return {caption + extra, kFieldHeight};
}

QSize DropdownButton::minimumSizeHint() const
{
    // Its text whole where a row's shares would cut it ("Choisir le ch…"), up to 200.
    return {std::clamp(sizeHint().width(), 72, 200), kFieldHeight};
}

void DropdownButton::keepCaptionWhole()
{
    m_keepWhole = true;
    setMinimumWidth(minimumSizeHint().width());
}

bool DropdownButton::event(QEvent* event)
{
    // The style sheet's font comes with the polish, after the caption was set.
    if (m_keepWhole && (event->type() == QEvent::FontChange || event->type() == QEvent::Polish))
        setMinimumWidth(minimumSizeHint().width());
    return QAbstractButton::event(event);
}

void DropdownButton::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void DropdownButton::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void DropdownButton::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(r, 12);
    p.fillPath(shape, m_hovered ? withOpacity(theme.colors.onSurface, 0.04) : withOpacity(theme.colors.outlineVariant, 0.12));
    p.setPen(QPen(showsFocusMark(this) ? theme.colors.primary : withOpacity(theme.colors.outlineVariant, 0.8), showsFocusMark(this) ? 2 : 1));
    p.drawPath(shape);
    const QColor fg = isEnabled() ? theme.colors.onSurface : withOpacity(theme.colors.onSurface, 0.38);
    const QColor muted = theme.colors.onSurfaceVariant;
    const Row row = rowIn(QRectF(rect()), !m_glyph.isNull(), m_arrow, isRightToLeft());
    if (!m_glyph.isNull())
        paintGlyph(p, row.lead, m_glyph, muted, kGlyphSize, isRightToLeft());
    if (m_arrow)
        paintGlyph(p, row.trail, icons::rounded("arrow_drop_down"), muted, kGlyphSize + 4, isRightToLeft());
    p.setPen(m_placeholder ? muted : fg);
    p.setFont(font());
    p.drawText(row.text, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, shownCaption());
}

QString DropdownButton::shownCaption() const
{
    const Row row = rowIn(QRectF(rect()), !m_glyph.isNull(), m_arrow, isRightToLeft());
    return elidedInOwnDirection(QFontMetricsF(font()), text(), row.text.width());
}

GlyphLineEdit::GlyphLineEdit(Glyph glyph, const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
    , m_glyph(std::move(glyph))
{
    placeText();
}

void GlyphLineEdit::placeText()
{
    const int room = kGlyphSize + 8;
    setTextMargins(isRightToLeft() ? QMargins(0, 0, room, 0) : QMargins(room, 0, 0, 0));
}

void GlyphLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    QPainter p(this);
    const QRectF r = mirrored(QRectF(12, 0, kGlyphSize, height()), QRectF(rect()), layoutDirection());
    paintGlyph(p, r, m_glyph, RootScope::themeOf(this).colors.onSurfaceVariant, kGlyphSize, isRightToLeft());
}

void GlyphLineEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        placeText();
}

ToggleSwitch::ToggleSwitch(QWidget* parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The knob's side is the reader's: a row laid right to left for its fixed
    // Arabic texts in an English window keeps the English switch.
    paintSwitch(p, QRectF(0, 0, 52, 32).adjusted(1, 1, -1, -1), isChecked(), isEnabled(), QGuiApplication::layoutDirection(),
                RootScope::themeOf(this).colors);
}

OptionChip::OptionChip(const QString& label, QWidget* parent) : QAbstractButton(parent)
{
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);  // a click leaves the focus in the field being typed in
}

QSize OptionChip::sizeHint() const
{
    const int check = isChecked() ? kGlyphSize + 6 : 0;
    return {fontMetrics().horizontalAdvance(text()) + 24 + check, 32};
}

void OptionChip::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath shape = roundedRect(r, 8);
    if (isChecked()) {
        p.fillPath(shape, theme.colors.secondaryContainer);
    } else {
        p.setPen(QPen(theme.colors.outlineVariant, 1));
        p.drawPath(shape);
    }
    const QColor fg = isChecked() ? theme.colors.onSecondaryContainer : theme.colors.onSurfaceVariant;
    const Row row = rowIn(QRectF(rect()).adjusted(-2, 0, 2, 0), isChecked(), false, isRightToLeft());
    if (isChecked())
        paintGlyph(p, row.lead, icons::check(), fg, kGlyphSize, isRightToLeft());
    p.setPen(fg);
    p.setFont(font());
    p.drawText(row.text, Qt::AlignVCenter | Qt::AlignLeading | Qt::TextSingleLine, text());
}

JoinSwitch::JoinSwitch(bool isAnd, std::function<void(bool)> onChosen, QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_and = new Segment(true, joinGlyph(true), this);
    m_and->setObjectName(QStringLiteral("joinAndSegment"));
    m_or = new Segment(false, joinGlyph(false), this);
    m_or->setObjectName(QStringLiteral("joinOrSegment"));
    row->addWidget(m_and);
    row->addWidget(m_or);
    setJoin(isAnd);
    auto choose = [this, onChosen = std::move(onChosen)](bool chosen) {
        setJoin(chosen);
        if (onChosen)
            onChosen(chosen);
    };
    connect(m_and, &QAbstractButton::clicked, this, [choose] { choose(true); });
    connect(m_or, &QAbstractButton::clicked, this, [choose] { choose(false); });
}

void JoinSwitch::setJoin(bool isAnd)
{
    m_and->setChecked(isAnd);
    m_or->setChecked(!isAnd);
}

void JoinSwitch::setLabels(const QString& andLabel, const QString& orLabel)
{
    m_and->setText(andLabel);
    m_or->setText(orLabel);
    m_and->updateGeometry();
    m_or->updateGeometry();
}

QMenu* popupMenuBelow(QWidget* anchor, const QString& objectName, const std::function<void(QMenu*)>& fill)
{
    auto* menu = new QMenu(anchor);
    menu->setObjectName(objectName);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setLayoutDirection(anchor->layoutDirection());
    fill(menu);
    QObject::connect(menu, &QMenu::triggered, menu, &QMenu::close);
    const QPoint corner = anchor->isRightToLeft() ? anchor->rect().bottomRight() : anchor->rect().bottomLeft();
    menu->setMinimumWidth(anchor->width());
    QPoint at = anchor->mapToGlobal(corner + QPoint(0, 2));
    if (anchor->isRightToLeft())
        at.rx() -= std::max(menu->sizeHint().width(), anchor->width()) - 1;
    keepAnchorPress(menu, anchor);
    menu->popup(at);
    return menu;
}

}  // namespace selvo::ui
