#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace selvo::ui {

Flag::Flag(std::optional<QString> text, QWidget* parent)
    : QWidget(parent), m_text(text ? *text : QStringLiteral("Empty"))
{
    setObjectName(QStringLiteral("flag"));
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont Flag::badgeFont() const
{
    QFont font = RootScope::themeOf(this).text.labelSmall.font();
    font.setPixelSize(11);
    return font;
}

QSize Flag::sizeHint() const
{
    const QFontMetrics metrics(badgeFont());
    return {metrics.horizontalAdvance(m_text) + 16, metrics.height() + 4};
}

void Flag::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(roundedRect(rect(), 6), theme.colors.primary);
    p.setFont(badgeFont());
    p.setPen(theme.colors.onPrimary);
    p.drawText(QRectF(rect()).adjusted(8, 0, -8, 0), Qt::AlignCenter, m_text);
}

TextOrFlag::TextOrFlag(const std::optional<QString>& text, const std::optional<QString>& placeholder, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    if (text && !text->isEmpty()) {
        m_label = new StartLabel(*text, this);
        m_label->setObjectName(QStringLiteral("textOrFlagText"));
        m_label->setTextFormat(Qt::PlainText);
        m_label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // A long value (a store's description) wraps: on one line it widened
        // its page past a narrow window.
        m_label->setWordWrap(true);
        m_label->setFont(RootScope::themeOf(parent).text.bodyLarge.font());
        row->addWidget(m_label, 1);
        return;
    }
    m_flag = new Flag(placeholder && !placeholder->isEmpty() ? placeholder : std::nullopt, this);
    m_flag->setObjectName(QStringLiteral("textOrFlagBadge"));
    row->addWidget(m_flag, 0, Qt::AlignVCenter);
    row->addStretch(1);
}

QString TextOrFlag::shownText() const
{
    return m_flag ? m_flag->text() : m_label->text();
}

}  // namespace selvo::ui
