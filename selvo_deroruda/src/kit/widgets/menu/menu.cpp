#include "selvo_deroruda/src/kit/widgets/menu/menu.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"

#include <QApplication>
#include <QEvent>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace selvo::ui {

namespace {

constexpr milliseconds kDuration{200};
constexpr double kCornerRadius = 12;

// Scales the panel around its menu point, fades it and rounds its corners.
class PanelEffect final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

    void set(double scale, double opacity, QPointF origin)
    {
        m_scale = scale;
        m_opacity = opacity;
        m_origin = origin;
        updateBoundingRect();
        update();
    }

    [[nodiscard]] QRectF boundingRectFor(const QRectF& rect) const override
    {
        return rect | transform().mapRect(rect);
    }

protected:
    void draw(QPainter* painter) override
    {
        if (m_scale <= 0 || m_opacity <= 0)
            return;
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        painter->save();
        painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter->setOpacity(painter->opacity() * m_opacity);
        painter->setTransform(transform(), true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(pixmap);
        painter->setBrushOrigin(offset);
        painter->drawRoundedRect(QRectF(offset, pixmap.deviceIndependentSize()), kCornerRadius, kCornerRadius);
        painter->restore();
    }

private:
    [[nodiscard]] QTransform transform() const
    {
        QTransform t;
        t.translate(m_origin.x(), m_origin.y());
        t.scale(m_scale, m_scale);
        t.translate(-m_origin.x(), -m_origin.y());
        return t;
    }

    double m_scale = 0;
    double m_opacity = 0;
    QPointF m_origin;
};

constexpr const char* kFilledProperty = "kitMenuFilledGround";
constexpr const char* kOpaqueProperty = "kitMenuOpaquePaint";

// An opaque widget (an auto-filled ground, an opaque paint event) inside the
// scaled panel makes Qt take it for what covers the panel: the panel's own
// repaints, which the effect's every frame is, are then left out and the menu
// never shows. So what the panel hosts is kept non-opaque while it hosts it,
// and the panel paints the grounds the widgets would have filled.
void makeSeeThrough(QWidget* widget)
{
    if (widget->autoFillBackground()) {
        widget->setProperty(kFilledProperty, true);
        widget->setAutoFillBackground(false);
    }
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent)) {
        widget->setProperty(kOpaqueProperty, true);
        widget->setAttribute(Qt::WA_OpaquePaintEvent, false);
    }
}

// Whether `content` fits itself into less room than it asks (it scrolls a
// part of its own and keeps the rest in sight), told by a vertical policy
// that lets it shrink without being asked to grow.
bool fitsItself(const QWidget* content)
{
    const QSizePolicy::Policy policy = content->sizePolicy().verticalPolicy();
    return policy == QSizePolicy::Maximum || policy == QSizePolicy::Ignored;
}

// Holds the panel's content at its natural height and scrolls it where the
// window gives the panel less; a content that fits itself takes the height
// there is. Up and Down that the focused row leaves unused walk the rows.
class PanelScroll final : public QScrollArea {
public:
    explicit PanelScroll(QWidget* parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("menuPanelScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(false);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setFocusPolicy(Qt::NoFocus);
        viewport()->setAutoFillBackground(false);
        viewport()->installEventFilter(this);
    }

    // The content goes in a holder of its own: the kit's style clears the
    // ground of a scroll area's own widget, and the content keeps its ground.
    void host(QWidget* content, bool fits)
    {
        m_fits = fits;
        auto* holder = new QWidget;
        holder->setObjectName(QStringLiteral("menuPanelHolder"));
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(content);
        setWidget(holder);
        holder->setAutoFillBackground(false);
        fit();
        updateGeometry();
    }

    [[nodiscard]] bool fits() const { return m_fits; }

    // As a layout would size the content: its hint within its own limits.
    [[nodiscard]] QSize sizeHint() const override
    {
        const QWidget* w = widget();
        if (!w)
            return {};
        return w->sizeHint().expandedTo(w->minimumSizeHint()).expandedTo(w->minimumSize()).boundedTo(w->maximumSize());
    }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        const QWidget* w = widget();
        return {w ? std::max(w->minimumSizeHint().width(), w->minimumWidth()) : 0, 0};
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return widget() && widget()->hasHeightForWidth(); }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return widget() ? widget()->heightForWidth(width) : -1;
    }

protected:
    // The content's hint changed (rows shown or hidden): the panel measures
    // again. The scroll bar came or went: the content takes the new width.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
            fit();
        } else if (watched == viewport() && event->type() == QEvent::Resize) {
            fit();
        }
        return QScrollArea::eventFilter(watched, event);
    }

    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Down || event->key() == Qt::Key_Up) && event->modifiers() == Qt::NoModifier) {
            const QList<QWidget*> rows = controlsInReadingOrder(this);
            const qsizetype at = rows.indexOf(QApplication::focusWidget());
            if (!rows.isEmpty()) {
                const qsizetype step = event->key() == Qt::Key_Down ? 1 : -1;
                const qsizetype next = at < 0 ? (step > 0 ? 0 : rows.size() - 1) : (at + step + rows.size()) % rows.size();
                rows[next]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
                event->accept();
                return;
            }
        }
        QScrollArea::keyPressEvent(event);
    }

private:
    void fit()
    {
        QWidget* content = widget();
        if (!content)
            return;
        const int width = viewport()->width();
        const int room = viewport()->height();
        int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
        height = m_fits ? room : std::max(height, room);
        height = std::max(height, content->minimumSizeHint().height());
        content->resize(width, height);
    }

    bool m_fits = false;
};

// The floating panel: consumes presses so they never reach the dismiss layer.
class MenuPanel final : public QWidget {
public:
    explicit MenuPanel(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("menuPanel"));
        setCursor(Qt::ArrowCursor);
        m_effect = new PanelEffect(this);
        setGraphicsEffect(m_effect);
        auto* box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        m_scroll = new PanelScroll(this);
        box->addWidget(m_scroll);
    }

    [[nodiscard]] PanelEffect* effect() const { return m_effect; }
    [[nodiscard]] PanelScroll* scroll() const { return m_scroll; }

    // `fits`: the content fits itself into less room, nothing scrolls it.
    void host(QWidget* content, bool fits)
    {
        m_scroll->host(content, fits);
        watch(m_scroll);
    }

    // The width the panel takes `height` high: a content cut lower keeps its
    // width beside the scroll bar.
    [[nodiscard]] int widthAt(int width, int naturalHeight, int height) const
    {
        if (m_scroll->fits() || naturalHeight <= height)
            return width;
        return width + m_scroll->verticalScrollBar()->sizeHint().width();
    }

    // Shows `widget` inside the panel's visible part.
    void bringIntoSight(QWidget* widget) { m_scroll->ensureWidgetVisible(widget, 0, 0); }

    // The flags of `content` as their owner set them, before the panel lets it go.
    void release(QWidget* content)
    {
        const QList<QWidget*> inside = content->findChildren<QWidget*>();
        for (QWidget* w : QList<QWidget*>{content} + inside) {
            w->removeEventFilter(this);
            if (w->property(kFilledProperty).toBool())
                w->setAutoFillBackground(true);
            if (w->property(kOpaqueProperty).toBool())
                w->setAttribute(Qt::WA_OpaquePaintEvent, true);
            w->setProperty(kFilledProperty, {});
            w->setProperty(kOpaqueProperty, {});
        }
    }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }

    // Children polished later (rows added while open) are kept see-through too.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ChildPolished)
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child()); child && !child->isWindow())
                watch(child);
        return QWidget::eventFilter(watched, event);
    }

    // The grounds of the hosted widgets that fill themselves, outer ones first.
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        for (QWidget* w : findChildren<QWidget*>()) {
            if (!w->property(kFilledProperty).toBool() || w->isWindow() || !w->isVisibleTo(this))
                continue;
            const QRegion shown = w->visibleRegion();
            if (shown.isEmpty())
                continue;
            painter.save();
            painter.translate(w->mapTo(this, QPoint()));
            painter.setClipRegion(shown);
            painter.fillRect(w->rect(), w->palette().brush(w->backgroundRole()));
            painter.restore();
        }
    }

private:
    void watch(QWidget* root)
    {
        const QList<QWidget*> inside = root->findChildren<QWidget*>();
        for (QWidget* w : QList<QWidget*>{root} + inside) {
            if (w->isWindow())
                continue;
            makeSeeThrough(w);
            w->removeEventFilter(this);
            w->installEventFilter(this);
        }
    }

    PanelEffect* m_effect;
    PanelScroll* m_scroll;
};

}  // namespace

// The overlay entry: a transparent dismiss layer over the whole window with
// the panel on it.
class MenuOverlay final : public OverlayEntry {
public:
    MenuOverlay(Menu* menu, QWidget* window) : OverlayEntry(window), m_menu(menu)
    {
        setObjectName(QStringLiteral("menuOverlay"));
        m_panel = new MenuPanel(this);
        // Escape pressed anywhere in the window closes the menu, before the
        // page or a route under it sees the key.
        qApp->installEventFilter(this);
    }
    ~MenuOverlay() override { qApp->removeEventFilter(this); }

    // While closing, presses go through to what lies under the menu.
    void setClosing(bool closing) { setAttribute(Qt::WA_TransparentForMouseEvents, closing); }

    [[nodiscard]] Menu* menu() const { return m_menu; }
    [[nodiscard]] MenuPanel* panel() const { return m_panel; }

    void layoutIn(const QRect& windowRect) override
    {
        setGeometry(windowRect);
        if (m_menu)
            m_menu->place();
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        closeMenu();
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if ((type == QEvent::KeyPress || type == QEvent::ShortcutOverride) && watched->isWidgetType() &&
            !testAttribute(Qt::WA_TransparentForMouseEvents) &&
            static_cast<QWidget*>(watched)->window() == window() && !routeAbove()) {
            auto* key = static_cast<QKeyEvent*>(event);
            // Qt moves the focus as the Tab says; the menu then keeps it in the panel.
            if (type == QEvent::KeyPress && m_menu && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
                m_menu->m_tabPending = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier) ? 1 : -1;
                QMetaObject::invokeMethod(m_menu, [menu = m_menu] { menu->m_tabPending = 0; }, Qt::QueuedConnection);
            }
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
                key->accept();  // an override taken: the key comes back as a press
                if (type == QEvent::KeyPress)
                    closeMenu();
                return true;
            }
        }
        return OverlayEntry::eventFilter(watched, event);
    }

private:
    // A dialog opened from the menu (a question before its action) stands above
    // it and takes the keys itself: Escape closes that dialog, not the menu.
    [[nodiscard]] bool routeAbove() const
    {
        if (!host())
            return false;
        const QList<OverlayEntry*> entries = host()->entries();
        const qsizetype at = entries.indexOf(const_cast<MenuOverlay*>(this));
        for (qsizetype i = at + 1; at >= 0 && i < entries.size(); ++i)
            if (auto* route = qobject_cast<Route*>(entries[i]); route && route->isVisible() && !route->isCompleted())
                return true;
        return false;
    }

    void closeMenu()
    {
        if (!m_menu)
            return;
        if (MenuController* controller = m_menu->controller())
            controller->close();
        else
            m_menu->hideOverlay();  // nobody left to close it: do not block the window
    }

    QPointer<Menu> m_menu;
    MenuPanel* m_panel;
};

Menu::Menu(QWidget* child, QWidget* content, MenuController* controller, QWidget* parent)
    : QWidget(parent), m_child(child), m_content(content)
{
    setObjectName(QStringLiteral("menu"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(child);
    keep(content);
    m_controller = controller;
    if (controller)
        connect(controller, &MenuController::changed, this, &Menu::handleControllerChange);
}

// Holds `content` hidden while the panel is closed.
void Menu::keep(QWidget* content)
{
    if (!content)
        return;
    content->hide();
    content->setParent(this);
}

Menu::~Menu()
{
    disconnect(m_focusConnection);
    // The opener may go with this menu: the focus is not handed to it now.
    m_opener = nullptr;
    m_child = nullptr;
    removeOverlay();
}

Menu::State Menu::state() const
{
    if (!m_overlay)
        return State::closed;
    if (m_animation->isRunning())
        return m_animation->isForward() ? State::opening : State::closing;
    return State::open;
}

OverlayEntry* Menu::overlayEntry() const
{
    return m_overlay;
}

void Menu::setController(MenuController* controller)
{
    if (controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (controller)
        connect(controller, &MenuController::changed, this, &Menu::handleControllerChange);
    emit controllerChanged();
    handleControllerChange();
}

void Menu::setAlignment(MenuAlignment alignment)
{
    m_alignment = alignment;
    m_placedAlignment = alignment;
    place();
}

void Menu::setOffset(QPoint offset)
{
    m_offset = offset;
    place();
}

MenuController* Menu::controllerOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* menu = qobject_cast<const Menu*>(w))
            return menu->controller();
        if (const auto* overlay = dynamic_cast<const MenuOverlay*>(w))
            return overlay->menu() ? overlay->menu()->controller() : nullptr;
    }
    return nullptr;
}

void Menu::handleControllerChange()
{
    if (m_controller && m_controller->isOpen()) {
        if (!m_overlay)
            showOverlay();
        else if (state() == State::closing) {
            m_overlay->setClosing(false);
            m_animation->forward();  // reopened while closing: the close is cancelled
        }
    } else if (m_overlay) {
        hideOverlay();
    }
}

void Menu::showOverlay()
{
    if (!m_content && m_contentMaker) {
        m_content = std::exchange(m_contentMaker, nullptr)();
        keep(m_content);
    }
    if (m_overlay || !m_content || !m_child)
        return;
    if (!m_animation) {
        m_animation = new Animation(RootScope::clockOf(this), kDuration, Curve::linear, this);
        connect(m_animation, &Animation::changed, this, &Menu::applyAnimation);
        connect(m_animation, &Animation::dismissed, this, &Menu::removeOverlay);
    }
    OverlayHost* host = OverlayHost::of(m_child);
    auto* overlay = new MenuOverlay(this, host->window());
    QWidget* built = m_contentBuilder ? m_contentBuilder(overlay, m_content) : m_content.data();
    overlay->panel()->host(built, fitsItself(m_content));
    m_content->show();
    built->show();
    m_overlay = overlay;
    QWidget* focus = QApplication::focusWidget();
    m_opener = focus && !overlay->isAncestorOf(focus) ? focus : nullptr;
    m_focusInside = false;
    if (!m_focusConnection)
        m_focusConnection = connect(qApp, &QApplication::focusChanged, this, &Menu::followFocus);
    watchAnchor();
    host->insert(overlay);
    m_animation->forward();
}

namespace {

// Whether `widget` can take the focus given back to it.
bool takesFocusBack(const QWidget* widget)
{
    return widget && isTabStop(widget);
}

}  // namespace

void Menu::followFocus(QWidget* old, QWidget* now)
{
    if (!m_overlay || state() == State::closing)
        return;
    MenuPanel* panel = m_overlay->panel();
    const auto inPanel = [panel](const QWidget* w) { return w && panel->isAncestorOf(w); };
    if (now)
        m_focusInside = inPanel(now);
    if (inPanel(now))
        panel->bringIntoSight(now);
    const int tab = std::exchange(m_tabPending, 0);
    if (!tab || !now || inPanel(now))
        return;
    // A Tab from the opener enters the panel, so does the first one while no control had
    // the focus (opened by a click that gave none); one that walked out of it comes round again.
    const bool fromOpener = !old || old == m_opener || (m_child && m_child->isAncestorOf(old));
    if (!inPanel(old) && !(fromOpener && tab > 0))
        return;
    const QList<QWidget*> stops = controlsInReadingOrder(panel);
    if (stops.isEmpty())
        return;
    QWidget* next = tab > 0 ? stops.first() : stops.last();
    next->setFocus(tab > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

void Menu::giveFocusBackFromPanel()
{
    if (!m_overlay)
        return;
    QWidget* focus = QApplication::focusWidget();
    const bool inside = focus ? m_overlay->isAncestorOf(focus) || focus == m_overlay : m_focusInside;
    m_focusInside = false;
    if (!inside)
        return;
    QWidget* back = m_opener.data();
    if (!takesFocusBack(back) && m_child) {
        back = takesFocusBack(m_child) ? m_child.data() : nullptr;
        if (!back)
            back = controlsInReadingOrder(m_child).value(0);
    }
    if (takesFocusBack(back))
        giveFocusBack(back);
}

void Menu::hideOverlay()
{
    if (m_overlay && state() != State::closing) {
        giveFocusBackFromPanel();
        m_overlay->setClosing(true);
        m_animation->reverse();
    }
}

void Menu::removeOverlay()
{
    unwatchAnchor();
    if (!m_overlay)
        return;
    giveFocusBackFromPanel();
    MenuOverlay* overlay = m_overlay;
    m_overlay = nullptr;
    m_animation->setRaw(0);
    // The content stays ours; a wrapper of the builder goes with the entry.
    // Content moved out of the panel meanwhile belongs where it went.
    if (m_content) {
        overlay->panel()->release(m_content);
        if (overlay->isAncestorOf(m_content))
            keep(m_content);
    }
    if (OverlayHost* host = overlay->host())
        host->remove(overlay);
    else
        overlay->deleteLater();
}

QWidget* Menu::takeContent()
{
    removeOverlay();
    QWidget* content = m_content;
    m_content = nullptr;
    if (content) {
        content->hide();
        content->setParent(nullptr);
    }
    return content;
}

void Menu::unwatchAnchor()
{
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        if (w)
            w->removeEventFilter(this);
    m_watched.clear();
}

void Menu::watchAnchor()
{
    unwatchAnchor();
    for (QWidget* w = m_child; w && !w->isWindow(); w = w->parentWidget())
        m_watched.append(w);
    if (m_overlay)
        m_watched.append(m_overlay->panel());
    for (const QPointer<QWidget>& w : std::as_const(m_watched))
        w->installEventFilter(this);
}

bool Menu::eventFilter(QObject* watched, QEvent* event)
{
    if (m_overlay) {
        const bool panel = watched == m_overlay->panel();
        switch (event->type()) {
        case QEvent::LayoutRequest:
            if (panel)
                place();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::LayoutDirectionChange:
            if (!panel)
                place();
            break;
        case QEvent::ParentChange:
            watchAnchor();
            place();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Menu::place()
{
    if (!m_overlay)
        return;
    MenuPanel* panel = m_overlay->panel();
    QWidget* window = m_overlay->parentWidget();
    // Hidden while the anchor is not shown in the overlay's window.
    const bool anchored = m_child && window && m_child->window() == window && m_child->isVisible();
    panel->setVisible(anchored);
    if (!anchored)
        return;
    const QSize screen = window->size();
    QSize natural = panel->sizeHint().expandedTo(panel->minimumSizeHint()).expandedTo(QSize(0, 0));
    natural.setWidth(std::min(natural.width(), int(screen.width() * 0.9)));
    if (panel->hasHeightForWidth())
        natural.setHeight(panel->heightForWidth(natural.width()));
    // Beside its anchor, on the side with room for it: a panel cut lower takes
    // its scroll bar's width too.
    const QRect anchor = QRect(m_child->mapTo(window, QPoint(0, 0)), m_child->size()).translated(m_offset);
    const Qt::LayoutDirection direction = m_child->layoutDirection();
    const int room = placeMenu(anchor, natural, screen, m_alignment, direction).rect.height();
    natural.setWidth(std::min(panel->widthAt(natural.width(), natural.height(), room), int(screen.width() * 0.9)));
    const MenuPlace place = placeMenu(anchor, natural, screen, m_alignment, direction);
    m_placedAlignment = place.alignment;
    panel->setGeometry(place.rect);
    applyAnimation();
}

void Menu::applyAnimation()
{
    if (!m_overlay || !m_child)
        return;
    MenuPanel* panel = m_overlay->panel();
    const double t = m_animation->raw();
    const MenuPoint p = menuAnchoring(m_placedAlignment, m_child->layoutDirection()).menuPoint;
    panel->effect()->set(Curve::easeOutBack(t), Curve::easeOut(t),
                         QPointF(p.x * panel->width(), p.y * panel->height()));
}

}  // namespace selvo::ui
