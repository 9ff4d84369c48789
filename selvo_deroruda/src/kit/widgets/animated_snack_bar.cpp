#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QToolButton>

#include <limits>
#include <utility>

namespace selvo::ui {

AnimatedSnackBar::AnimatedSnackBar(SnackBarItem item, std::function<void()> onDismissed)
    : m_item(std::move(item)), m_onDismissed(std::move(onDismissed))
{
    setObjectName(QStringLiteral("animatedSnackBar"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_bar = new QWidget(this);
    m_bar->setObjectName(QStringLiteral("snackBarSurface"));
}

QColor AnimatedSnackBar::contrastColor() const
{
    return getContrastColor(m_item.backgroundColor);
}

void AnimatedSnackBar::build()
{
    const Theme& theme = RootScope::themeOf(this);
    const QColor contrast = contrastColor();
    QPalette pal = m_bar->palette();
    pal.setColor(QPalette::WindowText, contrast);
    pal.setColor(QPalette::Text, contrast);
    pal.setColor(QPalette::ButtonText, contrast);
    m_bar->setPalette(pal);
    m_bar->setFont(theme.snackBar.content.font());

    m_bar->installEventFilter(this);
    auto* row = new QHBoxLayout(m_bar);
    row->setContentsMargins(8, 8, 8, 8);
    row->setSpacing(4);
    QWidget* content = m_item.content ? m_item.content(m_bar) : new QWidget;
    content->setParent(m_bar);
    row->addWidget(content, 1);
    if (m_item.action) {
        auto* button = m_action = new QPushButton(m_bar);
        button->setObjectName(QStringLiteral("snackBarAction"));
        showWording(button, m_item.action->label);
        button->setProperty("variant", QStringLiteral("text"));
        button->setCursor(Qt::PointingHandCursor);
        // No Tab stop of the screen under it: F6 reaches it (reachAction).
        button->setFocusPolicy(Qt::ClickFocus);
        const QColor c = contrast;
        button->setStyleSheet(QStringLiteral("QPushButton { color: rgba(%1,%2,%3,%4); font-weight: 600; }")
                                  .arg(c.red())
                                  .arg(c.green())
                                  .arg(c.blue())
                                  .arg(c.alpha()));
        connect(button, &QPushButton::clicked, this, [this] {
            returnFocusFromBar();  // what the action opens takes it from there
            if (m_item.action->onPressed)
                m_item.action->onPressed();
            startExit();
        });
        row->addWidget(button, 0, Qt::AlignVCenter);
        qApp->installEventFilter(this);  // F6 from anywhere in the window
    } else if (m_item.showCloseIcon) {
        auto* close = new QToolButton(m_bar);
        close->setObjectName(QStringLiteral("snackBarClose"));
        // The pointer's: no Tab stop of the screen under it, and a click leaves the focus where it was.
        close->setFocusPolicy(Qt::NoFocus);
        showTip(close, kitWording(&KitTexts::close));
        const QColor color = m_item.closeIconColor.value_or(
            theme.snackBar.closeIconColor.isValid() ? theme.snackBar.closeIconColor : contrast);
        close->setIcon(glyphIcon(icons::close(), color, 20));
        close->setIconSize(QSize(20, 20));
        close->setCursor(Qt::PointingHandCursor);
        connect(close, &QToolButton::clicked, this, &AnimatedSnackBar::startExit);
        row->addWidget(close, 0, Qt::AlignVCenter);
    }
}

void AnimatedSnackBar::showEvent(QShowEvent* event)
{
    OverlayEntry::showEvent(event);
    if (m_started || m_exiting)
        return;
    m_started = true;
    build();
    // Children added to a visible parent show only later; the bar must be
    // measured with them now.
    for (QWidget* child : m_bar->findChildren<QWidget*>())
        child->setVisible(true);
    m_bar->layout()->activate();
    Clock* clock = RootScope::clockOf(this);
    m_controller = new Animation(clock, milliseconds(250), Curve::easeOutCubic, this);
    applyOpacity(0);
    connect(m_controller, &Animation::changed, this, [this] {
        applyOpacity(m_controller->value());
        layoutIn(m_windowRect);
    });
    connect(m_controller, &Animation::dismissed, this, [this] {
        if (m_exiting && !m_dismissCalled) {
            m_dismissCalled = true;
            if (m_onDismissed)
                m_onDismissed();
        }
    });
    layoutIn(m_windowRect.isValid() ? m_windowRect : parentWidget()->rect());
    // The focus went to another field, or to a dialog opened under the bar: it keeps out of their way.
    connect(qApp, &QApplication::focusChanged, this, [this] { placeAgainLater(); });
    m_controller->forward();
    clock->singleShot(m_item.duration, this, [this] { endWhenLetGo(); });
}

bool AnimatedSnackBar::isHeld() const
{
    if (!m_item.action || !m_bar->isVisible())
        return false;
    const QWidget* focus = QApplication::focusWidget();
    if (focus && m_bar->isAncestorOf(focus))
        return true;
    return QRect(m_bar->mapToGlobal(QPoint(0, 0)), m_bar->size()).contains(QCursor::pos());
}

void AnimatedSnackBar::endWhenLetGo()
{
    if (m_exiting)
        return;
    Clock* clock = RootScope::clockOf(this);
    if (isHeld()) {
        m_wasHeld = true;
        clock->singleShot(kHoldCheck, this, [this] { endWhenLetGo(); });
        return;
    }
    // Let go of: a moment more to read it or come back.
    if (std::exchange(m_wasHeld, false)) {
        clock->singleShot(kAfterLetGo, this, [this] { endWhenLetGo(); });
        return;
    }
    startExit();
}

void AnimatedSnackBar::changeEvent(QEvent* event)
{
    OverlayEntry::changeEvent(event);
    // The texts read their new language after this (a widget hands the event
    // on to its children) and the window lays itself out again for the new
    // direction (the buttons the bar keeps off move): the bar takes its place
    // once both are done.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        placeAgainLater();
}

bool AnimatedSnackBar::eventFilter(QObject* watched, QEvent* event)
{
    // A text that grew or shrank (read again in another language, after the
    // switch reached the bar) asks its layouts one level at a time: the bar is
    // measured again once the request reaches its surface.
    if (watched == m_bar && event->type() == QEvent::LayoutRequest)
        placeAgainLater();
    // A key passes here once for each widget it propagates to: the first is the one that took it.
    if (event->type() == QEvent::KeyPress && m_action && watched->isWidgetType() && !m_exiting && isVisible()) {
        auto* key = static_cast<QKeyEvent*>(event);
        auto* receiver = static_cast<QWidget*>(watched);
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (key->key() == Qt::Key_F6 && plain && receiver->window() == window()) {
            reachAction();
            return true;
        }
        if (receiver == m_action && plain && key->key() == Qt::Key_Escape) {
            returnFocusFromBar();
            return true;
        }
        if (receiver == m_action && plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            m_action->click();
            return true;
        }
    }
    return OverlayEntry::eventFilter(watched, event);
}

void AnimatedSnackBar::reachAction()
{
    QWidget* focus = window()->focusWidget();
    if (focus && m_bar->isAncestorOf(focus)) {
        returnFocusFromBar();
        return;
    }
    m_focusBefore = focus;
    // A route on top lets this focus through (Tab from it still walks round inside it).
    m_action->setProperty("keysBesideRoutes", true);
    m_action->setFocus(Qt::TabFocusReason);
    m_action->setProperty("keysBesideRoutes", false);
}

void AnimatedSnackBar::returnFocusFromBar()
{
    QWidget* focus = window()->focusWidget();
    if (!focus || !m_bar->isAncestorOf(focus))
        return;
    QWidget* back = m_focusBefore.data();
    if (back && back->isVisible() && back->isEnabled() && back->window() == window())
        giveFocusBack(back);
    else
        handFocusOnFromInside(m_bar);  // where it was went meanwhile
}

void AnimatedSnackBar::placeAgainLater()
{
    if (!m_started || m_exiting || std::exchange(m_placingAgain, true))
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placingAgain = false;
            if (QWidget* window = parentWidget())
                if (QLayout* layout = window->layout())
                    layout->activate();
            m_bar->layout()->activate();
            m_liftPlaced = false;
            layoutIn(m_windowRect);
        },
        Qt::QueuedConnection);
}

void AnimatedSnackBar::startExit()
{
    if (m_exiting)
        return;
    returnFocusFromBar();
    m_exiting = true;
    if (!m_controller) {
        // Not shown yet (the work ended at once): it goes without showing, so
        // what follows it shows now.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (!m_dismissCalled) {
                    m_dismissCalled = true;
                    if (m_onDismissed)
                        m_onDismissed();
                }
            },
            Qt::QueuedConnection);
        return;
    }
    m_controller->setDuration(milliseconds(200));
    m_controller->reverse();
}

void AnimatedSnackBar::applyOpacity(double opacity)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(graphicsEffect());
    if (opacity >= 1) {
        if (effect)
            setGraphicsEffect(nullptr);  // at rest, draw directly
        return;
    }
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    effect->setOpacity(opacity);
}

QRect AnimatedSnackBar::barRect() const
{
    const Theme& theme = RootScope::themeOf(this);
    const QMargins margin = m_item.margin.value_or(theme.snackBar.inset);
    const QRect area = m_windowRect.marginsRemoved(margin);
    const int width = std::max(0, std::min(int(m_item.width.value_or(400)), area.width()));
    const int height = m_bar->hasHeightForWidth() ? m_bar->heightForWidth(width) : m_bar->sizeHint().height();
    return QRect(area.left() + (area.width() - width) / 2, area.bottom() + 1 - height, width, height)
        .translated(0, -m_lift);
}

namespace {

bool onAnySnackBar(const QWidget* w)
{
    for (; w; w = w->parentWidget())
        if (qobject_cast<const AnimatedSnackBar*>(w))
            return true;
    return false;
}

// Whether the merchant types or chooses in `w`.
bool takesInput(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QComboBox*>(w);
}

// What a bar in `window` must leave in sight: the field with the focus, and
// the fields showing a problem (what a failure's message names).
QList<QRect> fieldsToKeepInSight(QWidget* window)
{
    QList<QRect> fields;
    // What of it is shown: a field scrolled out of its form's sight is not in the way.
    const auto keep = [&](const QWidget* w) {
        if (!w || !w->isVisible() || onAnySnackBar(w) || !window->isAncestorOf(w))
            return;
        if (const QRect shown = w->visibleRegion().boundingRect(); !shown.isEmpty())
            fields.append(shown.translated(w->mapTo(window, QPoint(0, 0))));
    };
    if (const QWidget* focus = QApplication::focusWidget(); focus && takesInput(focus))
        keep(focus);
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->property("invalid").toBool())
            keep(w);
    return fields;
}

}  // namespace

int AnimatedSnackBar::liftOverButtons() const
{
    QWidget* window = parentWidget();
    if (!window)
        return 0;
    const Theme& theme = RootScope::themeOf(this);
    const int top = m_windowRect.marginsRemoved(m_item.margin.value_or(theme.snackBar.inset)).top();
    QList<QRect> inTheWay;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        if (button->isVisible() && !onAnySnackBar(button))
            inTheWay.append(QRect(button->mapTo(window, QPoint(0, 0)), button->size()));
    inTheWay += fieldsToKeepInSight(window);
    const auto barAt = [this](int lift) { return barRect().translated(0, m_lift - lift); };
    int lift = 0;
    // Above the highest button or field the bar would meet, again while that
    // meets another, as long as the bar still fits the window.
    for (int pass = 0; pass < 8; ++pass) {
        const QRect bar = barAt(lift);
        int highest = std::numeric_limits<int>::max();
        for (const QRect& r : std::as_const(inTheWay))
            if (r.intersects(bar))
                highest = std::min(highest, r.top());
        if (highest == std::numeric_limits<int>::max())
            break;
        const int next = lift + bar.bottom() + 1 + kButtonGap - highest;
        if (bar.top() - (next - lift) < top)
            break;
        lift = next;
    }
    return lift;
}

void AnimatedSnackBar::layoutIn(const QRect& windowRect)
{
    if (windowRect != m_windowRect || !m_liftPlaced) {
        m_windowRect = windowRect;
        m_lift = 0;
        if (m_started) {
            m_lift = liftOverButtons();
            m_liftPlaced = true;
        }
    }
    const QRect bar = barRect();
    const double t = m_controller ? m_controller->value() : 0;
    const int slide = int((1 - t) * bar.height());
    setGeometry(bar.adjusted(-kShadow, -kShadow, kShadow, kShadow).translated(0, slide));
    m_bar->setGeometry(kShadow, kShadow, bar.width(), bar.height());
}

void AnimatedSnackBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF bar = QRectF(m_bar->geometry());
    const QPainterPath shape = roundedRect(bar, m_item.radius);
    paintShadow(p, shape, m_item.elevation, QColor(0, 0, 0, 60));
    p.fillPath(shape, m_item.backgroundColor);
    if (m_item.outline.isValid() && m_item.outline.alpha() > 0) {
        p.setPen(QPen(m_item.outline, 1));
        p.drawPath(roundedRect(bar.adjusted(0.5, 0.5, -0.5, -0.5), m_item.radius));
    }
}

}  // namespace selvo::ui
