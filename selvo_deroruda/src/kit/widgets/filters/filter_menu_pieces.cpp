#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>

namespace selvo::ui {

namespace filter_icons {
Glyph funnel() { return icons::regular(0xE266); }
Glyph funnelFilled() { return icons::fill(0xE266); }
Glyph filters() { return icons::regular(0xE434); }
Glyph plus() { return icons::regular(0xE3D4); }
Glyph info() { return icons::regular(0xE2CE); }
Glyph pin() { return icons::regular(0xE3E2); }
Glyph pinFilled() { return icons::fill(0xE3E2); }
Glyph checkCircle() { return icons::fill(0xE184); }
Glyph trash() { return icons::regular(0xE4A6); }
Glyph close() { return icons::regular(0xE4F6); }
}  // namespace filter_icons

FilterIconButton::FilterIconButton(Glyph glyph, ColorOf color, int glyphSize, int size, QWidget* parent)
    : QAbstractButton(parent)
    , m_glyph(std::move(glyph))
    , m_color(std::move(color))
    , m_glyphSize(glyphSize)
    , m_size(size)
{
    setFixedSize(size, size);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void FilterIconButton::setGlyph(Glyph glyph, ColorOf color)
{
    m_glyph = std::move(glyph);
    m_color = std::move(color);
    update();
}

void FilterIconButton::setMetrics(int glyphSize, int size)
{
    m_glyphSize = glyphSize;
    m_size = size;
    setFixedSize(size, size);
    update();
}

QColor FilterIconButton::color() const
{
    return m_color ? m_color(RootScope::themeOf(this).colors) : QColor();
}

QSize FilterIconButton::sizeHint() const
{
    return {m_size, m_size};
}

void FilterIconButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(withOpacity(RootScope::themeOf(this).colors.onSurface, isDown() ? 0.12 : 0.08));
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
    }
    paintGlyph(p, rect(), m_glyph, color(), m_glyphSize, isRightToLeft());
}

PinButton::PinButton(bool pinned, bool narrow, QWidget* parent)
    : FilterIconButton(filter_icons::pin(), {}, narrow ? 16 : 18, narrow ? 28 : 32, parent)
{
    setObjectName(QStringLiteral("pinButton"));
    setPinned(pinned);
    onLanguageChange(this, [this] { setPinned(m_pinned); });
}

void PinButton::setPinned(bool pinned)
{
    m_pinned = pinned;
    if (pinned)
        setGlyph(filter_icons::pinFilled(), [](const ColorScheme& c) { return c.primary; });
    else
        setGlyph(filter_icons::pin(), [](const ColorScheme& c) { return withOpacity(c.onSurface, 0.6); });
    const auto& texts = RootScope::translationsOf(this).filterBuilder().bar();
    setToolTip(pinned ? texts.unpin() : texts.pin());
}

ActiveIndicator::ActiveIndicator(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("activeIndicator"));
    setFixedSize(16, 16);
}

void ActiveIndicator::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    paintGlyph(p, rect(), filter_icons::checkCircle(), RootScope::themeOf(this).colors.primary, 16);
}

FilterMenuRow::FilterMenuRow(QWidget* leading, const QString& text, QList<QWidget*> trailing, bool inert)
    : m_label(new QLabel(text)), m_inert(inert)
{
    setAttribute(Qt::WA_Hover, !inert);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(12, 2, 8, 2);
    row->setSpacing(10);
    if (leading)
        row->addWidget(leading, 0, Qt::AlignVCenter);
    m_label->setObjectName(QStringLiteral("menuRowText"));
    row->addWidget(m_label, 1, Qt::AlignVCenter);
    row->setSpacing(6);
    for (QWidget* w : trailing)
        row->addWidget(w, 0, Qt::AlignVCenter);
}

QSize FilterMenuRow::sizeHint() const
{
    const QSize hint = QWidget::sizeHint();
    return {std::max(hint.width(), 240), std::max(hint.height(), 40)};
}

void FilterMenuRow::paintEvent(QPaintEvent*)
{
    if (m_inert || !underMouse())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(withOpacity(RootScope::themeOf(this).colors.onSurface, 0.08));
    p.drawRoundedRect(QRectF(rect()).adjusted(4, 1, -4, -1), 8, 8);
}

// A live row leaves its clicks to the menu, which then triggers the entry.
void FilterMenuRow::mousePressEvent(QMouseEvent* event)
{
    if (m_inert)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

void FilterMenuRow::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_inert)
        event->accept();
    else
        QWidget::mouseReleaseEvent(event);
}

FilterMenuRowAction::FilterMenuRowAction(FilterMenuRow* row, QObject* parent) : QWidgetAction(parent), m_row(row)
{
    setDefaultWidget(row);
    setText(row->label()->text());
}

namespace {

FilterMenuRow* headerRow(const Theme& theme, const Glyph& glyph, const QString& title, QAbstractButton* trailing)
{
    QList<QWidget*> end;
    if (trailing)
        end.append(trailing);
    auto* row = new FilterMenuRow(new GlyphView(glyph, theme.colors.onSurfaceVariant, 16), title, end, true);
    QFont bold = row->label()->font();
    bold.setBold(true);
    row->label()->setFont(bold);
    return row;
}

// A long submenu (the 58 wilayas) would otherwise wrap into columns that QMenu always lays out
// left to right; one scrolling column reads the same way in both directions.
class ScrollingMenuStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_Menu_Scrollable)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

FilterMenuRow* itemRow(const Theme& theme, const FilterConfigProvider& provider, const FilterMenuItem::Options& o,
                       PinButton* pin)
{
    QList<QWidget*> end;
    if (o.active)
        end.append(new ActiveIndicator);
    end.append(pin);
    if (!o.submenuItems.isEmpty()) {
        auto* chevron = new GlyphView(icons::regular(0xE13A, true), theme.colors.onSurfaceVariant, 14);
        chevron->setObjectName(QStringLiteral("submenuChevron"));
        end.append(chevron);
    }
    auto* icon = new GlyphView(icons::rounded(provider.getIcon(o.key).toLatin1().constData()),
                               theme.colors.onSurfaceVariant, 18);
    return new FilterMenuRow(icon, provider.getDisplayName(o.key), end);
}

}  // namespace

MenuSectionHeader::MenuSectionHeader(const Theme& theme, const Glyph& glyph, const QString& title,
                                     QAbstractButton* trailing, QObject* parent)
    : FilterMenuRowAction(headerRow(theme, glyph, title, trailing), parent)
{
    setObjectName(QStringLiteral("menuSectionHeader"));
}

FilterMenuItem::FilterMenuItem(const Theme& theme, const FilterConfigProvider& provider, Options options,
                               QObject* parent)
    : FilterMenuRowAction(itemRow(theme, provider, options, new PinButton(options.pinned, options.narrow)), parent)
    , m_key(options.key)
    , m_pin(row()->findChild<PinButton*>())
{
    setObjectName(QStringLiteral("filterMenuItem_") + m_key);
    connect(m_pin, &PinButton::clicked, this, [onPin = options.onPin] {
        if (onPin)
            onPin();
    });
    if (!options.submenuItems.isEmpty()) {
        auto* submenu = new QMenu(row());
        submenu->setObjectName(QStringLiteral("filterSubmenu_") + m_key);
        auto* style = new ScrollingMenuStyle;
        style->setParent(submenu);
        submenu->setStyle(style);
        for (QAction* entry : std::as_const(options.submenuItems)) {
            entry->setParent(submenu);
            submenu->addAction(entry);
        }
        setMenu(submenu);
    } else {
        connect(this, &QAction::triggered, this, [onTap = options.onTap] {
            if (onTap)
                onTap();
        });
    }
}

}  // namespace selvo::ui
