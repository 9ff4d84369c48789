#include "selvo_deroruda/src/kit/widgets/language/typing_greeting.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr milliseconds kTypingStep{120};
constexpr milliseconds kHold{800};
constexpr double kCursorGap = 4;     // between text and cursor
constexpr double kCursorMargin = 2;  // the cursor's own margin on the text side

}  // namespace

TypingGreetingWidget::TypingGreetingWidget(QStringList greetings, std::optional<TextStyle> style, QWidget* parent)
    : QWidget(parent), m_greetings(std::move(greetings)), m_style(std::move(style)), m_clock(RootScope::clockOf(parent))
{
    setObjectName(QStringLiteral("typingGreeting"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_cursor = new Animation(m_clock, milliseconds(530), Curve::linear, this);
    m_fadeIn = new Animation(m_clock, milliseconds(300), Curve::linear, this);
    m_fadeOut = new Animation(m_clock, milliseconds(400), Curve::linear, this);
    for (Animation* animation : {m_cursor, m_fadeIn, m_fadeOut})
        connect(animation, &Animation::changed, this, &TypingGreetingWidget::changed);
    connect(m_fadeIn, &Animation::completed, this, &TypingGreetingWidget::onFadeInCompleted);
    connect(m_fadeOut, &Animation::completed, this, &TypingGreetingWidget::onFadeOutCompleted);
    m_cursor->loop(this, {.bounce = true});  // back and forth while seen
    m_fadeIn->forward();
}

TypingGreetingWidget::~TypingGreetingWidget()
{
    m_typing.reset();
    m_hold.reset();
    for (Animation* animation : {m_cursor, m_fadeIn, m_fadeOut})
        disconnect(animation, nullptr, this, nullptr);
}

QString TypingGreetingWidget::shownText() const
{
    const QString greeting = current();
    if (m_phase == GreetingPhase::typing)
        return greeting.left(std::clamp(m_typed, 0, int(greeting.size())));
    return greeting;
}

double TypingGreetingWidget::textOpacity() const
{
    switch (m_phase) {
    case GreetingPhase::fadeIn:
        return m_fadeIn->value();
    case GreetingPhase::fadeOut:
        return 1 - m_fadeOut->value();
    case GreetingPhase::typing:
    case GreetingPhase::hold:
        break;
    }
    return 1;
}

bool TypingGreetingWidget::cursorShown() const
{
    return (m_phase == GreetingPhase::typing || m_phase == GreetingPhase::hold) && m_cursor->value() > 0.5;
}

void TypingGreetingWidget::setEntrance(double opacity, double scale)
{
    m_entranceOpacity = opacity;
    m_entranceScale = scale;
    changed();
}

void TypingGreetingWidget::changed()
{
    if (!m_seen && drawnOpacity() > 0) {
        m_seen = true;
        updateGeometry();  // the layout's request is handled before the repaint below
    }
    update();
}

void TypingGreetingWidget::onFadeInCompleted()
{
    startTyping();
}

void TypingGreetingWidget::startTyping()
{
    m_typing.reset();
    m_phase = GreetingPhase::typing;
    m_typed = 0;
    changed();
    m_typing = m_clock->start(kTypingStep, false, this, [this] { tick(); });
}

void TypingGreetingWidget::tick()
{
    if (m_typed < current().size()) {
        ++m_typed;
        changed();
        m_typing = m_clock->start(kTypingStep, false, this, [this] { tick(); });
        return;
    }
    m_typing.reset();
    m_phase = GreetingPhase::hold;
    changed();
    m_hold = m_clock->start(kHold, false, this, [this] {
        m_phase = GreetingPhase::fadeOut;
        changed();
        m_fadeOut->setRaw(0);
        m_fadeOut->forward();
    });
}

void TypingGreetingWidget::onFadeOutCompleted()
{
    m_fadeOut->setRaw(0);
    m_index = m_greetings.isEmpty() ? 0 : (m_index + 1) % int(m_greetings.size());
    m_phase = GreetingPhase::fadeIn;
    changed();
    m_fadeIn->setRaw(0);
    m_fadeIn->forward();
}

TextStyle TypingGreetingWidget::style() const
{
    return m_style.value_or(RootScope::themeOf(this).text.headlineSmall);
}

double TypingGreetingWidget::fontSize() const
{
    const double size = style().size;
    return size > 0 ? size : 24;
}

QColor TypingGreetingWidget::color() const
{
    return RootScope::themeOf(this).colors.onSurface;
}

QRectF TypingGreetingWidget::textRect() const
{
    const double fs = fontSize();
    const QFontMetricsF fm(style().font());
    const double textWidth = fm.horizontalAdvance(shownText());
    const double cursorWidth = 0.65 * fs;
    const double rowWidth = textWidth + kCursorGap + kCursorMargin + cursorWidth;
    const double boxHeight = 1.6 * fs;
    const QRectF row((width() - rowWidth) / 2, (height() - boxHeight) / 2, rowWidth, boxHeight);
    // The text leads the row in both directions; see cursorRect().
    return {row.left(), row.center().y() - 0.6 * fs, textWidth, 1.2 * fs};
}

QRectF TypingGreetingWidget::cursorRect() const
{
    const double fs = fontSize();
    const QRectF text = textRect();
    const double cursorWidth = 0.65 * fs;
    // Left to right the space sits between text and cursor. Right to left the
    // cursor comes first in a mirrored row, so it lands right of the text again,
    // touching it, with the space on its far side.
    const double gap = layoutDirection() == Qt::RightToLeft ? 0 : kCursorGap + kCursorMargin;
    const double x = text.right() + gap;
    return {x, text.center().y() - 0.6 * fs, cursorWidth, 1.2 * fs};
}

QSize TypingGreetingWidget::sizeHint() const
{
    if (!m_seen)
        return minimumSizeHint();  // the greetings are measured once it can be seen
    const double fs = fontSize();
    const QFontMetricsF fm(style().font());
    double widest = 0;
    for (const QString& greeting : m_greetings)
        widest = std::max(widest, fm.horizontalAdvance(greeting));
    return {int(std::ceil(widest + kCursorGap + kCursorMargin + 0.65 * fs)), int(std::ceil(1.6 * fs))};
}

QSize TypingGreetingWidget::minimumSizeHint() const
{
    return {0, int(std::ceil(1.6 * fontSize()))};
}

void TypingGreetingWidget::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LayoutDirectionChange)
        changed();
}

void TypingGreetingWidget::paintEvent(QPaintEvent*)
{
    if (drawnOpacity() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(m_entranceScale, m_entranceScale);
    p.translate(-centre);
    p.setOpacity(m_entranceOpacity * textOpacity());
    const QColor ink = color();
    p.setFont(style().font());
    p.setPen(ink);
    // Each greeting reads in its own direction: a French question in the
    // Arabic chooser keeps its mark at its end.
    const QString text = shownText();
    p.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    p.drawText(textRect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    if (cursorShown())
        p.fillPath(roundedRect(cursorRect(), 2), ink);
}

}  // namespace selvo::ui
