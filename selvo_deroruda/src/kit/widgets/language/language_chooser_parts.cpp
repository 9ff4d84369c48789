#include "selvo_deroruda/src/kit/widgets/language/language_chooser_parts.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"

#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace selvo::ui {

namespace {

constexpr int kCardHeight = 72;
constexpr double kChooserFlagSize = 24;
constexpr double kChooserPadding = 16;
constexpr double kLeadingWidth = 40;

SelvoCard::Options optionCardOptions(std::function<void()> onTap)
{
    SelvoCard::Options options;
    options.radius = 10;
    options.clip = false;
    options.onTap = std::move(onTap);
    return options;
}

}  // namespace

LanguageOptionCard::LanguageOptionCard(QString flag, QString nativeName, QString englishName,
                                       std::function<void()> onTap, QWidget* parent)
    : SelvoCard(optionCardOptions(std::move(onTap)), parent)
    , m_flag(std::move(flag))
    , m_nativeName(std::move(nativeName))
    , m_englishName(std::move(englishName))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);  // repaints on enter and leave
    setAccessibleName(m_nativeName);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LanguageOptionCard::sizeHint() const
{
    return {352, kCardHeight};
}

QSize LanguageOptionCard::minimumSizeHint() const
{
    return {160, kCardHeight};
}

void LanguageOptionCard::paintEvent(QPaintEvent* event)
{
    SelvoCard::paintEvent(event);
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF outer(rect());
    if (underMouse() || showsFocusMark(this))
        p.fillPath(roundedRect(outer.adjusted(1, 1, -1, -1), 9), withOpacity(theme.colors.onSurface, 0.04));

    const Qt::LayoutDirection dir = layoutDirection();
    p.setLayoutDirection(dir);  // leading alignment follows the widget
    const QRectF flagBox = mirrored(QRectF(kChooserPadding, 0, kLeadingWidth, height()), outer, dir);
    p.setPen(theme.colors.onSurface);
    paintFlag(p, flagBox, m_flag, kChooserFlagSize);

    const double trailing = 24;
    const QRectF arrowBox = mirrored(QRectF(width() - kChooserPadding - trailing, 0, trailing, height()), outer, dir);
    paintGlyph(p, arrowBox, icons::rounded("arrow_forward_ios", true), theme.colors.onSurfaceVariant, 16,
               dir == Qt::RightToLeft);

    const double textX = kChooserPadding + kLeadingWidth + kChooserPadding;
    const double textWidth = width() - textX - kChooserPadding - trailing - kChooserPadding;
    const QFont title = theme.text.titleMedium.withWeight(600).font();
    const QFont subtitle = theme.text.bodySmall.font();
    const QFontMetricsF titleMetrics(title);
    const QFontMetricsF subtitleMetrics(subtitle);
    const double block = titleMetrics.height() + subtitleMetrics.height();
    const double top = (height() - block) / 2;
    const int align = Qt::AlignVCenter | Qt::AlignLeading;
    p.setFont(title);
    p.setPen(theme.colors.onSurface);
    p.drawText(mirrored(QRectF(textX, top, textWidth, titleMetrics.height()), outer, dir), align,
               elidedInOwnDirection(QFontMetricsF(titleMetrics), m_nativeName, textWidth));
    p.setFont(subtitle);
    p.setPen(theme.colors.onSurfaceVariant);
    p.drawText(mirrored(QRectF(textX, top + titleMetrics.height(), textWidth, subtitleMetrics.height()), outer, dir),
               align, elidedInOwnDirection(QFontMetricsF(subtitleMetrics), m_englishName, textWidth));
}

void LanguageOptionCard::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) && options().onTap) {
        options().onTap();
        return;
    }
    SelvoCard::keyPressEvent(event);
}

SlideUpCard::SlideUpCard(QWidget* card, QWidget* parent) : QWidget(parent), m_card(card)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(card->sizePolicy());
    card->setParent(parent);
    card->raise();
}

QSize SlideUpCard::sizeHint() const
{
    return m_card ? m_card->sizeHint() : QSize();
}

QSize SlideUpCard::minimumSizeHint() const
{
    return m_card ? m_card->minimumSizeHint() : QSize();
}

void SlideUpCard::setProgress(double progress)
{
    m_progress = std::clamp(progress, 0.0, 1.0);
    if (!m_card)
        return;
    if (m_progress < 1) {
        if (!m_opacity) {
            m_opacity = new QGraphicsOpacityEffect(m_card);
            m_card->setGraphicsEffect(m_opacity);
        }
        m_opacity->setOpacity(m_progress);
    } else if (m_opacity) {
        m_card->setGraphicsEffect(nullptr);  // deletes the effect
        m_opacity = nullptr;
    }
    place();
}

void SlideUpCard::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    place();
}

void SlideUpCard::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    place();
}

void SlideUpCard::place()
{
    if (!m_card)
        return;
    m_card->setGeometry(geometry().translated(0, qRound((1 - m_progress) * height())));
}

FadeThroughCover::FadeThroughCover(QPixmap outgoing, Clock* clock, QWidget* parent)
    : QWidget(parent), m_outgoing(std::move(outgoing)), m_animation(new Animation(clock, duration, Curve::linear, this))
{
    setObjectName(QStringLiteral("fadeThrough"));
    setGeometry(parent->rect());
    parent->installEventFilter(this);
    connect(m_animation, &Animation::changed, this, qOverload<>(&QWidget::update));
    connect(m_animation, &Animation::completed, this, [this] {
        hide();
        deleteLater();
    });
    raise();
    show();
    m_animation->forward();
}

double FadeThroughCover::progress() const
{
    return m_animation->raw();
}

double FadeThroughCover::outgoingOpacity() const
{
    return std::clamp(1 - progress() / outShare, 0.0, 1.0);
}

double FadeThroughCover::incomingOpacity() const
{
    return std::clamp((progress() - outShare) / (1 - outShare), 0.0, 1.0);
}

bool FadeThroughCover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void FadeThroughCover::paintEvent(QPaintEvent*)
{
    const QColor page = RootScope::themeOf(this).scaffoldBackground;
    QPainter p(this);
    if (progress() < outShare) {
        p.fillRect(rect(), page);
        p.setOpacity(outgoingOpacity());
        p.drawPixmap(0, 0, m_outgoing);
        return;
    }
    p.setOpacity(1 - incomingOpacity());
    p.fillRect(rect(), page);
}

}  // namespace selvo::ui
