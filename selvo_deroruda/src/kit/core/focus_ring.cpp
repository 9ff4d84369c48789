#include "selvo_deroruda/src/kit/core/focus_ring.h"

#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

namespace selvo::ui {

namespace {

constexpr int kGap = 3;      // between the control's edge and the mark's middle
constexpr double kWidth = 2;
constexpr double kToolButtonRadius = 19;  // the theme's style sheet gives tool buttons these corners

// Fields show their focus with the sheet's border; the mark would double it.
bool marksItself(const QWidget* w)
{
    if (w->property("ownFocusMark").toBool())
        return true;
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QAbstractSpinBox*>(line->parentWidget()) &&
               !qobject_cast<const QComboBox*>(line->parentWidget());
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

// The outline, a child of the control's window drawn above everything there,
// clipped to what the control's parent shows (a scrolled-out control has none).
class RingView final : public QWidget {
public:
    explicit RingView(QWidget* window) : QWidget(window)
    {
        setObjectName(QStringLiteral("focusRing"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

    void follow(QWidget* target)
    {
        m_target = target;
        QWidget* parent = target->parentWidget();
        const QPoint at = target->mapTo(window(), QPoint(0, 0));
        const QRect shape = QRect(at, target->size()) - target->property("focusMargins").value<QMargins>();
        // What the parents show of it (a scroll area's viewport cuts a scrolled
        // control), not what covers them now: a route still fading out over
        // the page would leave the mark clipped away once it has gone.
        QRect room = window()->rect();
        for (QWidget* w = parent; w && !w->isWindow(); w = w->parentWidget())
            room &= QRect(w->mapTo(window(), QPoint(0, 0)), w->size());
        // Around the control where there is room, else just inside its edge
        // (a control against the window's edge or its bar's would lose a side).
        const QRect around = shape.adjusted(-kGap - 1, -kGap - 1, kGap + 1, kGap + 1);
        m_inside = !room.contains(around) && room.contains(shape);
        setGeometry(m_inside ? shape : around);
        m_clip = QRegion((room & geometry()).translated(-pos()));
        m_radius = focusRingRadius(target);
        raise();
        show();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!m_target)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setClipRegion(m_clip);
        const QRectF outline = QRectF(rect()).adjusted(1 + kWidth / 2, 1 + kWidth / 2, -1 - kWidth / 2, -1 - kWidth / 2);
        const double radius =
            std::min(m_inside ? std::max(0.0, m_radius - 1) : m_radius + kGap, std::min(outline.width(), outline.height()) / 2);
        p.setPen(QPen(focusRingColor(m_target), kWidth));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(outline, radius, radius);
        if (m_inside) {
            // On the control's own fill (a primary button) a mark of that
            // colour would not show: a line of the window's colour inside it does.
            const QRectF inner = outline.adjusted(kWidth, kWidth, -kWidth, -kWidth);
            const double innerRadius = std::max(0.0, radius - kWidth);
            p.setPen(QPen(window()->palette().color(QPalette::Window), kWidth * 0.75));
            p.drawRoundedRect(inner, innerRadius, innerRadius);
        }
    }

private:
    QPointer<QWidget> m_target;
    QRegion m_clip;
    double m_radius = 0;
    bool m_inside = false;
};

class FocusRing final : public QObject {
public:
    explicit FocusRing(QObject* parent) : QObject(parent)
    {
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { m_answeringKey = false; });
    }

    [[nodiscard]] QWidget* target() const { return m_ring && m_ring->isVisible() ? m_target.data() : nullptr; }

    void markForKeys(QWidget* widget)
    {
        if (widget && widget->hasFocus() && !marked(widget) && !widget->isWindow())
            markInPlace(widget);
    }
    void unmark(QWidget* widget)
    {
        if (widget && (widget == m_keyFocus || widget == m_target))
            dropMark();
    }
    [[nodiscard]] bool marked(const QWidget* widget) const { return widget && widget == m_keyFocus && widget->hasFocus(); }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            m_keyboardLast = true;
            m_answeringKey = true;
            if (watched->isWidgetType() && firstTabFromUnseenFocus(static_cast<QWidget*>(watched), static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            m_keyboardLast = false;
            m_unseen = Unseen::no;
            // A click anywhere takes the mark away, also one on a control that
            // leaves the focus where it was (a painted card, a tile).
            if (watched->isWidgetType() && (m_keyFocus || m_target))
                dropMark();
            break;
        case QEvent::FocusIn:
            if (watched->isWidgetType())
                focusIn(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)->reason());
            break;
        case QEvent::FocusOut:
            if ((watched == m_target || watched == m_keyFocus) &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
                dropMark();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
            if (m_target && (watched == m_target || m_watched.contains(watched)))
                queueFollow();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // How the focus came to a control nobody has seen it on.
    enum class Unseen {
        no,
        pickedByQt,  // the window became active with nothing focused
        home,        // the code gave it a home before any key
    };

    // The first Tab from a focus the user has not seen yet walks as from
    // nothing: Qt's own pick gives way to the first control in reading order,
    // and a home the code chose is marked where it stands, unless that home
    // is a route holding the focus for want of a field: its first control then.
    bool firstTabFromUnseenFocus(QWidget* receiver, const QKeyEvent* key)
    {
        if (key->key() != Qt::Key_Tab || key->modifiers() != Qt::NoModifier)
            return false;
        QWidget* focus = QApplication::focusWidget();
        const bool fromNothing = !focus && receiver->isWindow();
        if (!fromNothing && (m_unseen == Unseen::no || receiver != focus || focus != m_unseenFocus)) {
            m_unseen = Unseen::no;
            return false;
        }
        const Unseen unseen = std::exchange(m_unseen, Unseen::no);
        if (!fromNothing && unseen == Unseen::home && !qobject_cast<OverlayEntry*>(focus)) {
            focus->setFocus(Qt::TabFocusReason);
            markInPlace(focus);
            return true;
        }
        QWidget* first = nullptr;
        if (Route* route = focus ? Route::of(focus) : nullptr; route && !route->isCompleted()) {
            // A route keeps the keys inside.
            for (QWidget* w = route->nextInFocusChain(); w && w != route && !first; w = w->nextInFocusChain())
                if (route->isAncestorOf(w) && isTabStop(w))
                    first = w;
        } else {
            first = firstInReadingOrder(receiver->window());
        }
        if (!first)
            return false;
        first->setFocus(Qt::TabFocusReason);
        if (first == focus)
            markInPlace(focus);
        return true;
    }

    // The keys mark the control that holds the focus already (no focus event
    // comes): the ring around it, or its own mark.
    void markInPlace(QWidget* focus)
    {
        setKeyFocus(focus);
        if (marksItself(focus)) {
            clear();
            return;
        }
        watch(focus);
        follow();
    }

    void focusIn(QWidget* widget, Qt::FocusReason reason)
    {
        // Tab, Backtab and shortcut reasons count only after a key: Qt gives
        // the Tab reason too when it moves the focus off a control that hides.
        bool keyboard = m_keyboardLast;
        switch (reason) {
        case Qt::MouseFocusReason:
            keyboard = false;
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
            // Qt handing the focus on off a control that hid or was disabled.
            if (m_lastFocus && (!m_lastFocus->isVisible() || !m_lastFocus->isEnabled()))
                keyboard = false;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            if (widget == m_target || widget == m_lastFocus)
                return;  // coming back: the mark stays as it was
            break;
        default:
            // Code moving the focus answers the key while the key is handled,
            // or gives it back where the user's keys were; a control focusing
            // itself once an answer came (a page shown after the sign-in) was
            // not put there by a key.
            keyboard = keyboard && (m_answeringKey || focusReachedByUser(widget));
            break;
        }
        m_lastFocus = widget;
        setKeyFocus(keyboard && !widget->isWindow() && !qobject_cast<OverlayEntry*>(widget) ? widget : nullptr);
        m_unseen = Unseen::no;
        // A field shows its focus by itself; a painted control's mark waits for the keys as the ring does.
        if (!keyboard && !widget->isWindow() && (!marksItself(widget) || widget->property("ownFocusMark").toBool())) {
            if (reason == Qt::ActiveWindowFocusReason)
                m_unseen = Unseen::pickedByQt;
            else if (reason == Qt::OtherFocusReason)  // not Qt handing it on off a hidden control
                m_unseen = Unseen::home;
            m_unseenFocus = widget;
        }
        if (!keyboard || widget->isWindow() || marksItself(widget) || qobject_cast<OverlayEntry*>(widget)) {
            clear();
            return;
        }
        watch(widget);
        follow();
    }

    void watch(QWidget* widget)
    {
        unwatch();
        m_target = widget;
        for (QWidget* w = widget; w && !w->isWindow(); w = w->parentWidget())
            m_watched.append(w);
    }

    void unwatch()
    {
        m_watched.clear();
        m_target = nullptr;
    }

    // The control the keys put the focus on; one painting its own mark repaints.
    void setKeyFocus(QWidget* widget)
    {
        if (m_keyFocus == widget)
            return;
        for (QWidget* w : {m_keyFocus.data(), widget})
            if (w && marksItself(w)) {
                w->update();
                if (auto* area = qobject_cast<QAbstractScrollArea*>(w))
                    area->viewport()->update();  // a list paints its mark in its viewport
            }
        m_keyFocus = widget;
    }

    void clear()
    {
        unwatch();
        if (m_ring)
            m_ring->hide();
    }

    void dropMark()
    {
        setKeyFocus(nullptr);
        clear();
    }

    // Moves and resizes come in bursts (a layout, a scroll): follow once after them.
    void queueFollow()
    {
        if (m_followQueued)
            return;
        m_followQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_followQueued = false;
                follow();
            },
            Qt::QueuedConnection);
    }

    void follow()
    {
        if (!m_target || !m_target->isVisible() || !m_target->hasFocus()) {
            if (m_ring)
                m_ring->hide();
            return;
        }
        QWidget* window = m_target->window();
        if (!m_ring || m_ring->parentWidget() != window) {
            delete m_ring;
            m_ring = new RingView(window);
            // The overlay layer raises its entries once a child joins the window: rise after it.
            QTimer::singleShot(0, m_ring, [ring = m_ring] {
                if (ring)
                    ring->raise();
            });
        }
        m_ring->follow(m_target);
    }

    QPointer<QWidget> m_target;
    QPointer<QWidget> m_lastFocus;
    QPointer<QWidget> m_keyFocus;  // shows the mark, the kit's or its own
    QPointer<QWidget> m_unseenFocus;
    Unseen m_unseen = Unseen::no;
    QList<QObject*> m_watched;  // the target and its parents up to the window
    QPointer<RingView> m_ring;
    bool m_keyboardLast = false;
    bool m_answeringKey = false;  // since the last key, the loop has not waited for new events
    bool m_followQueued = false;
};

QPointer<FocusRing>& ringInstance()
{
    static QPointer<FocusRing> ring;
    return ring;
}

std::optional<double> styleSheetRadius(const QWidget* w)
{
    const QString sheet = w->styleSheet();
    if (sheet.isEmpty())
        return std::nullopt;
    static const QRegularExpression radius(QStringLiteral("border-radius\\s*:\\s*(\\d+(?:\\.\\d+)?)px"));
    const QRegularExpressionMatch match = radius.match(sheet);
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

}  // namespace

double focusRingRadius(const QWidget* widget)
{
    const QVariant own = widget->property("focusRadius");
    if (own.isValid())
        return own.toDouble();
    if (const std::optional<double> sheet = styleSheetRadius(widget))
        return *sheet;
    const double half = std::min(widget->width(), widget->height()) / 2.0;
    if (qobject_cast<const QPushButton*>(widget))
        return std::min(half, 20.0);
    // A tool button has the theme's corners (round at its 38 px, a rounded
    // square when made larger); a square button painted by hand is round.
    if (qobject_cast<const QToolButton*>(widget))
        return std::min(half, kToolButtonRadius);
    if (qobject_cast<const QAbstractButton*>(widget) && widget->width() == widget->height())
        return half;
    if (qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
        qobject_cast<const QLineEdit*>(widget))
        return std::min(half, 14.0);
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return std::min(half, 8.0);
    return std::min(half, 12.0);
}

QColor focusRingColor(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const QVariant own = w->property("focusRingColor"); own.isValid())
            return own.value<QColor>();
    return RootScope::themeOf(widget).colors.primary;
}

void installFocusRing(QApplication* app)
{
    if (!app || ringInstance())
        return;
    auto* ring = new FocusRing(app);
    ring->setObjectName(QStringLiteral("selvoFocusRing"));
    app->installEventFilter(ring);
    ringInstance() = ring;
}

bool showsFocusMark(const QWidget* widget)
{
    return ringInstance() && ringInstance()->marked(widget);
}

void markFocusForKeys(QWidget* widget)
{
    if (ringInstance())
        ringInstance()->markForKeys(widget);
}

void dropFocusMark(QWidget* widget)
{
    if (ringInstance())
        ringInstance()->unmark(widget);
}

QWidget* focusRingTarget()
{
    return ringInstance() ? ringInstance()->target() : nullptr;
}

}  // namespace selvo::ui
