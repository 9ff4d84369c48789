#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/focus_return.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/item_keys.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/tab_order.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/ai_placeholder_card.h"
#include "selvo_deroruda/src/storefront/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/storefront/template_editor/drop_targets.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu.h"
#include "selvo_deroruda/src/kit/widgets/scrollable_area.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDragEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QToolTip>

namespace selvo::ui {

using canvas::Item;
using canvas::ItemKind;
using canvas::Mark;
using canvas::Part;
using template_doc::DragDropSession;
using template_doc::TemplateEditorController;

void installCanvasAccessibility();
void announceCanvasFocus(EditorViewport* view);

EditorViewport::EditorViewport(TemplateEditorController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_model(this), m_images(this, [this](const QString&) {
          m_paintCache.clear();
          update();
      })
{
    setObjectName(QStringLiteral("templateEditorViewport"));
    setProperty("ownFocusMark", true);  // the keyboard's card is marked, not the whole canvas
    installCanvasAccessibility();
    setMouseTracking(true);
    // A click into the canvas takes the focus: left elsewhere (the sidebar), Enter
    // would run that control, and a menu closing would give it back there.
    setFocusPolicy(Qt::StrongFocus);
    setAcceptDrops(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // The actions reach the screen's through the viewport, so cards made before
    // the screen set them still run them.
    m_context = {.controller = controller,
                 .state = &m_state,
                 .openPanel = [this](const AddComponentTarget& target) {
                     if (const auto open = m_actions.openPanel)
                         open(this, target);
                 },
                 .aiEditSelection = [this] {
                     if (const auto edit = m_actions.aiEditSelection)
                         edit(this);
                 },
                 // The run outlives the card that starts it (the card is rebuilt as its
                 // status changes): its store and notices come from the canvas.
                 .aiRunContext = [this](QWidget*) {
                     return m_actions.aiRunContext ? m_actions.aiRunContext(this) : template_doc::AiRunContext{};
                 },
                 .aiPlaceholderSettings = [this](const std::string& instanceId) {
                     if (const auto settings = m_actions.aiPlaceholderSettings)
                         settings(this, instanceId);
                 }};
    m_model.setContext(m_context);
    m_model.referenceResolved = [this] {
        m_model.markStale();
        if (m_refresh)
            m_refresh->request();
    };
    m_refresh = new template_doc::DragSafeRefresh([this] { refresh(); }, this);
    if (m_controller)
        m_refresh->follow(m_controller);
    updateFonts();
    refresh();
}

EditorViewport::~EditorViewport()
{
    // The placeholders' widgets are children; the items go first.
    m_placeholders.clear();
}

const canvas::CanvasModel& EditorViewport::model() const
{
    const_cast<EditorViewport*>(this)->relayout();
    return m_model;
}

const Item* EditorViewport::node(const std::string& instanceId) const
{
    return model().node(instanceId);
}

const Item* EditorViewport::section(int layoutIndex, const std::string& sectionKey) const
{
    return model().section(layoutIndex, sectionKey);
}

void EditorViewport::updateFonts()
{
    const Theme& theme = RootScope::themeOf(this);
    m_model.setFonts({.name = cardNameFont(theme, false),
                      .compactName = cardNameFont(theme, true),
                      .title = theme.text.titleSmall.withWeight(600).font(),
                      .subtitle = theme.text.bodySmall.font(),
                      .zone = theme.text.bodySmall.font()});
    m_model.setDirection(layoutDirection());
    // The canvas lies on the scaffold's colour and paints it itself (paintState().ground):
    // what lies under it is not painted first.
    setAttribute(Qt::WA_OpaquePaintEvent, theme.scaffoldBackground.alpha() == 255);
}

void EditorViewport::refresh()
{
    if (!m_controller)
        return;
    // The keys' card may go with this sync (deleted from the keys): they go on from its place.
    std::optional<canvas::NodePlace> keysAt;
    if (hasFocus() && m_keyboardMark)
        if (const Item* node = focusedNode())
            keysAt = node->place;
    const bool changed = m_model.sync();
    std::vector<QRect> marks;
    m_model.syncSelection(&marks);
    if (!changed && m_model.hasPage()) {
        // Only the marks moved (a selection): repaint the boxes whose look changed.
        syncWidgets();
        applyWidth();
        if (m_model.laidOutWidth() != width()) {
            // A placeholder's card was made again: its tile may have grown.
            m_heightFor = {-1, 0};
            updateGeometry();
            relayout();
            update();
        }
        placeWidgets();
        for (const QRect& box : marks)
            update(box.adjusted(-2, -2, 2, 2));
        return;
    }
    if (!m_model.hasPage()) {
        if (!m_empty) {
            m_empty = new QLabel(this);
            m_empty->setObjectName(QStringLiteral("templateEditorNoPageSchema"));
            m_empty->setAlignment(Qt::AlignCenter);
            m_empty->setFont(RootScope::themeOf(this).text.bodyLarge.font());
        }
        m_empty->setText(RootScope::translationsOf(this).templateEditor().noPageSchema());
        m_empty->show();
    } else if (m_empty) {
        delete m_empty;
        m_empty = nullptr;
    }
    syncWidgets();
    applyWidth();
    m_heightFor = {-1, 0};
    updateGeometry();
    relayout();
    if (m_model.hasPage() && m_model.laidOutWidth() == width())
        // What still looks as kept is not painted again (nor what floats over it).
        update(m_paintCache.stale(m_model, paintState(), visibleRegion().boundingRect(), size(), devicePixelRatioF()));
    else
        update();
    if (keysAt && !itemOf(m_focused))
        keysOnFrom(*keysAt);
}

// The keys' card went: they go on from the card that took its place, else the
// one before it among its siblings, else its owner's.
void EditorViewport::keysOnFrom(const canvas::NodePlace& place)
{
    std::vector<canvas::NodePlace> candidates{place};
    canvas::NodePlace before = place;
    int& index = !before.slotPath.empty()    ? before.slotPath.back().index
                 : !before.childPath.empty() ? before.childPath.back()
                                             : before.root;
    if (index > 0) {
        --index;
        candidates.push_back(before);
    }
    canvas::NodePlace owner = place;
    if (!owner.slotPath.empty()) {
        owner.slotPath.pop_back();
        candidates.push_back(owner);
    } else if (!owner.childPath.empty()) {
        owner.childPath.pop_back();
        candidates.push_back(owner);
    }
    const std::vector<Item*> stops = keyStops();
    for (const canvas::NodePlace& at : candidates)
        for (Item* stop : stops)
            if (stop->parent && stop->parent->place == at && enterStop(stop, true))
                return;
    m_focused = {};
    update();
}

QWidget* EditorViewport::makePlaceholder(Item& item)
{
    Item* tile = item.parent;
    if (!tile || !m_controller)
        return nullptr;
    const bool compact = tile->kind == ItemKind::gridChild;
    canvas::NodeActions actions = canvas::actionsOf(m_context, *tile);
    auto* card = new AiPlaceholderCard(m_context, item.node, tile->selected, actions.remove, actions.tap, compact, this);
    const std::string key = tile->key;
    auto* drag = new NodeDraggable(
        [this, key]() -> std::optional<template_doc::DragPayload> {
            const Item* at = m_model.byKey(key);
            return at ? canvas::dragPayloadOf(*at) : std::nullopt;
        },
        card, this);
    setFocusKey(drag, QString::fromStdString(key));  // a remade card's focus goes to the card of the same node
    drag->show();
    for (QWidget* control : drag->findChildren<QWidget*>())
        control->installEventFilter(this);  // the chain's Backtab into it
    return drag;
}

void EditorViewport::syncWidgets()
{
    // A placeholder follows its status, selection and place by being made again.
    std::map<std::string, Placeholder> kept = std::move(m_placeholders);
    m_placeholders.clear();
    bool remade = false;
    for (Item* each : m_model.placeholders()) {
        Item& item = *each;
        if (!item.parent)
            continue;
        const Item& tile = *item.parent;
        Placeholder shown;
        if (auto found = kept.find(tile.key); found != kept.end()) {
            shown = std::move(found->second);
            kept.erase(found);
        }
        if (!shown.widget || !(shown.node == item.node) || shown.selected != tile.selected || !(shown.place == tile.place)) {
            // The keys stay on the card made in its place: on the control of the same
            // name, else on its first (a Start that the running card no longer has).
            QWidget* focus = QApplication::focusWidget();
            const bool held = shown.widget && shown.widget->isAncestorOf(focus);
            if (held)
                handFocusOnFrom(focus);
            delete shown.widget;
            shown.widget = makePlaceholder(item);
            if (held && shown.widget && !shown.widget->isAncestorOf(QApplication::focusWidget()))
                if (const QList<QWidget*> controls = controlsInReadingOrder(shown.widget); !controls.isEmpty())
                    controls.front()->setFocus(Qt::OtherFocusReason);
            shown.node = item.node;
            shown.selected = tile.selected;
            shown.place = tile.place;
            remade = true;
        }
        item.widget = shown.widget;
        m_placeholders.emplace(tile.key, std::move(shown));
    }
    // A new card may be taller or shorter than the one it replaces.
    if (remade || !kept.empty())
        m_model.invalidateRoots();
    // Refreshes run on a later turn than the click that changed the node, never inside a drag.
    for (auto& [key, gone] : kept) {
        QWidget* focus = QApplication::focusWidget();
        const bool held = gone.widget && gone.widget->isAncestorOf(focus);
        const bool keys = held && showsFocusMark(focus);
        delete gone.widget;
        if (held)
            takeFocusAt(gone.place, keys);
    }
}

// The focus was in a placeholder now gone: the canvas takes it, the keys'
// mark on the stop that took the node's place when the keys had it there.
void EditorViewport::takeFocusAt(const canvas::NodePlace& place, bool keys)
{
    if (keys)
        for (Item* stop : keyStops())
            if (stop->parent && stop->parent->place == place && enterStop(stop, true))
                return;
    setFocus(Qt::OtherFocusReason);
}

void EditorViewport::relayout()
{
    if (m_model.laidOutWidth() == width())
        return;
    m_model.layOut(width());
    placeWidgets();
}

void EditorViewport::placeWidgets()
{
    for (Item* item : m_model.placeholders())
        if (item->widget)
            item->widget->setGeometry(item->rect);
    if (m_empty)
        m_empty->setGeometry(rect());
    placeDuplicateMenu();
}

int EditorViewport::heightForWidth(int width) const
{
    if (m_heightFor.first == width)
        return m_heightFor.second;
    auto* self = const_cast<EditorViewport*>(this);
    // Another width than the shown one is only measured: the items stay laid out for the shown one.
    const bool measure = width != this->width();
    const int height = m_model.hasPage() ? self->m_model.layOut(width, measure) : 200;
    m_heightFor = {width, height};
    if (measure)
        self->m_model.invalidateLayout();
    return height;
}

QSize EditorViewport::sizeHint() const
{
    const int width = std::min(maximumWidth(), 840);
    return {width, heightForWidth(width)};
}

QSize EditorViewport::minimumSizeHint() const
{
    return {0, 0};
}

void EditorViewport::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::LanguageChange:
    case QEvent::LayoutDirectionChange:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        updateFonts();
        m_heightFor = {-1, 0};
        if (event->type() == QEvent::LanguageChange) {
            // The placeholders' cards hold texts: made again.
            for (auto& [key, shown] : m_placeholders)
                delete shown.widget;
            m_placeholders.clear();
            m_model.markStale();
            refresh();
        }
        else
            updateGeometry();
        update();
        break;
    default:
        break;
    }
}

void EditorViewport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (window() != m_watchedWindow) {
        // The column follows the window's width (95 % of it below 600 px).
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
        applyWidth();
    }
    relayout();
}

bool EditorViewport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        applyWidth();
    if (event->type() == QEvent::FocusIn && !m_stepping && watched->isWidgetType() &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::BacktabFocusReason)
        // Backtab from below the canvas: the chain holds the placeholders'
        // controls after the canvas, so it reached one; the canvas's last stop
        // takes the focus instead.
        if (Item* in = placeholderHolding(static_cast<QWidget*>(watched)))
            if (const std::vector<Item*> stops = keyStops(); !stops.empty() && stops.back() != in)
                enterStop(stops.back(), false);
    return QWidget::eventFilter(watched, event);
}

void EditorViewport::applyWidth()
{
    if (!m_controller)
        return;
    const QWidget* top = window();
    const canvas::ColumnWidth column = canvas::canvasColumnWidth(top ? top->width() : 1280, m_controller->breakpoint());
    if (maximumWidth() != int(column.width)) {
        setMaximumWidth(int(column.width));
        m_model.invalidateLayout();
        m_heightFor = {-1, 0};
    }
}

canvas::PaintState EditorViewport::paintState() const
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    return {.theme = &RootScope::themeOf(this),
            .images = m_images.cache(),
            .text = palette().color(QPalette::WindowText),
            .placeholderText = palette().color(QPalette::PlaceholderText),
            .dropHere = t.dropHere(),
            .dragComponentsHere = t.dragComponentsHere(),
            .hovered = m_hovered,
            .pressed = m_pressed,
            .focused = m_focused,
            .hasFocus = hasFocus() && m_keyboardMark,
            .dropHovered = m_dropHighlight ? m_dropHover : 0,
            .dragged = m_dragging,
            .ground = RootScope::themeOf(this).scaffoldBackground};
}

void EditorViewport::paintEvent(QPaintEvent* event)
{
    relayout();
    QPainter p(this);
    m_paintCache.paint(p, m_model, paintState(), event->rect(), visibleRegion().boundingRect(), size(),
                       devicePixelRatioF());
}

// Hit-testing: the topmost item under the point, and the part of it.

EditorViewport::Hit EditorViewport::hitAt(QPoint point) const
{
    Hit hit;
    const std::function<bool(Item&)> walk = [&](Item& item) -> bool {
        if (!item.rect.contains(point))
            return false;
        for (auto it = item.children.rbegin(); it != item.children.rend(); ++it)
            if ((*it)->kind != ItemKind::insertBefore && walk(**it))
                return true;
        switch (item.kind) {
        case ItemKind::section:
            hit.item = &item;
            hit.part = item.aiButton.contains(point)    ? Part::sectionAi
                       : item.addButton.contains(point) ? Part::sectionAdd
                       : item.header.contains(point)    ? Part::header
                                                        : Part::none;
            return true;
        case ItemKind::card:
            hit.item = &item;
            if (const auto action = canvas::actionAt(item, point))
                hit.part = canvas::partOfAction(*action);
            else if (item.parent && canvas::toggleRect(*item.parent).contains(point))
                hit.part = Part::toggle;
            else if (item.card.leading == canvas::CardState::Lead::handle && canvas::leadingRect(item).contains(point))
                hit.part = Part::handle;
            else
                hit.part = Part::body;
            return true;
        case ItemKind::sectionEnd:
        case ItemKind::sectionEmpty:
        case ItemKind::gridEnd:
        case ItemKind::gridEmpty:
        case ItemKind::slotGap:
            hit.item = &item;
            hit.part = item.tap ? Part::body : Part::none;
            return true;
        default:
            return false;
        }
    };
    for (const auto& section : m_model.sections())
        if (walk(*section))
            break;
    return hit;
}

Item* EditorViewport::dragSourceAt(QPoint point) const
{
    // The deepest node whose drag box holds the point.
    Item* found = nullptr;
    const std::function<void(Item&)> walk = [&](Item& item) {
        if (!item.rect.contains(point))
            return;
        if (item.isNode() && canvas::dragRect(item).contains(point))
            found = &item;
        for (auto& child : item.children)
            walk(*child);
    };
    for (const auto& section : m_model.sections())
        walk(*section);
    return found;
}

Item* EditorViewport::itemOf(const Mark& mark) const
{
    return mark.serial ? m_model.bySerial(mark.serial) : nullptr;
}

void EditorViewport::setHovered(Mark mark)
{
    if (mark == m_hovered)
        return;
    if (const Item* before = itemOf(m_hovered))
        update(before->rect);
    m_hovered = mark;
    if (const Item* now = itemOf(m_hovered))
        update(now->rect);
    const bool pointing = mark.part != Part::none && mark.part != Part::body && mark.part != Part::header
                          && mark.part != Part::handle;
    const Item* item = itemOf(mark);
    const bool tappableZone = item && item->tap && mark.part == Part::body && item->kind != ItemKind::card;
    setCursor(pointing || tappableZone ? Qt::PointingHandCursor
              : mark.part == Part::handle ? Qt::OpenHandCursor
                                          : Qt::ArrowCursor);
}

void EditorViewport::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    const Hit hit = hitAt(at);
    setHovered(hit.item ? Mark{hit.item->serial, hit.part} : Mark{});
    if (m_pressAt && (event->buttons() & Qt::LeftButton) && m_dragCandidate) {
        const bool moved = (event->globalPosition().toPoint() - *m_pressAt).manhattanLength()
                           >= QApplication::startDragDistance();
        if (moved) {
            const bool narrow = window()->width() < DraggableWidget::kImmediateDragWidth;
            const std::uint64_t candidate = m_dragCandidate;
            m_pressAt.reset();
            m_longPress.reset();
            m_dragCandidate = 0;
            if (narrow && !std::exchange(m_longPressed, false))
                return;  // a move before the long press scrolls instead
            m_pressed = {};
            if (Item* source = m_model.bySerial(candidate))
                startDrag(*source);
            return;
        }
    }
    QWidget::mouseMoveEvent(event);
}

void EditorViewport::leaveEvent(QEvent* event)
{
    setHovered({});
    QWidget::leaveEvent(event);
}

void EditorViewport::mousePressEvent(QMouseEvent* event)
{
    if (m_keyboardMark) {
        m_keyboardMark = false;  // the pointer took over: the keyboard's mark goes
        update();
    }
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    const QPoint at = event->position().toPoint();
    const Hit hit = hitAt(at);
    m_pressed = hit.item && hit.part != Part::none ? Mark{hit.item->serial, hit.part} : Mark{};
    if (const Item* before = itemOf(m_pressed))
        update(before->rect);
    Item* source = dragSourceAt(at);
    m_dragCandidate = source ? source->serial : 0;
    m_pressAt = event->globalPosition().toPoint();
    m_longPressed = false;
    m_longPress.reset();
    if (source && window()->width() < DraggableWidget::kImmediateDragWidth)
        m_longPress = RootScope::clockOf(this)->start(milliseconds(DraggableWidget::kLongPressMs), false, this, [this] {
            m_longPress.reset();
            if (m_pressAt)
                m_longPressed = true;
        });
    event->accept();
}

void EditorViewport::mouseReleaseEvent(QMouseEvent* event)
{
    const Mark pressed = std::exchange(m_pressed, {});
    m_pressAt.reset();
    m_longPress.reset();
    m_dragCandidate = 0;
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    event->accept();
    if (const Item* item = itemOf(pressed))
        update(item->rect);
    const Hit hit = hitAt(event->position().toPoint());
    if (!hit.item || pressed.serial != hit.item->serial || pressed.part != hit.part)
        return;
    press(*hit.item, hit.part);
}

void EditorViewport::openAdd(const AddComponentTarget& target)
{
    if (m_controller)
        openAddComponentPanel(*m_controller, target, m_context.openPanel);
}

void EditorViewport::press(const Item& item, Part part)
{
    const Hit hit{const_cast<Item*>(&item), part};
    switch (item.kind) {
    case ItemKind::section:
        if (hit.part == Part::sectionAdd)
            openAdd({.layoutIndex = item.place.layout, .sectionId = item.place.section});
        else if (hit.part == Part::sectionAi) {
            if (const auto action = m_actions.sectionAi)
                action(this, item.place.layout, item.place.section);
        } else if (hit.part == Part::header && m_controller)
            m_controller->selectSection(item.place.layout, item.place.section);
        return;
    case ItemKind::card: {
        Item* node = item.parent;
        if (!node)
            return;
        if (const auto action = canvas::actionOfPart(hit.part))
            return trigger(*node, *action);
        if (hit.part == Part::toggle)
            return toggleSlots(*node);
        // A tap on the card (or a layout node's handle) selects the node.
        if (const auto tap = canvas::actionsOf(m_context, *node).tap)
            tap();
        return;
    }
    default:
        if (item.tap && hit.part == Part::body) {
            const AddComponentTarget target = *item.tap;  // the tap may rebuild the canvas
            openAdd(target);
        }
        return;
    }
}

void EditorViewport::trigger(const Item& node, ComponentCard::Action action)
{
    const Item* card = node.cardItem();
    if (!card || !card->card.actions[int(action)])
        return;
    const canvas::NodeActions actions = canvas::actionsOf(m_context, node);
    switch (action) {
    case ComponentCard::Action::aiEdit:
        if (actions.aiEdit)
            actions.aiEdit();
        break;
    case ComponentCard::Action::duplicate:
        openOrCloseDuplicateMenu(node);
        break;
    case ComponentCard::Action::remove:
        if (actions.remove)
            actions.remove();
        break;
    }
}

void EditorViewport::toggleSlots(const Item& node)
{
    if (!node.node.instanceId || canvas::toggleRect(node).isNull())
        return;
    const bool expanded = m_state.isExpanded(*node.node.instanceId);
    m_state.setExpanded(*node.node.instanceId, !expanded);
    // The node and what holds it are synced again (an unchanged section is skipped otherwise).
    for (Item* up = const_cast<Item*>(&node); up; up = up->parent)
        up->synced = false;
    refresh();
}

QString EditorViewport::toggleToolTip(const Item& node) const
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    const bool expanded = node.childOfKind(ItemKind::slotBlock) != nullptr;
    return expanded ? t.collapseSlots() : t.expandSlots();
}

void EditorViewport::openOrCloseDuplicateMenu(const Item& node)
{
    if (m_duplicate && m_duplicate->menuController()->isOpen()) {
        m_duplicate->menuController()->close();
        return;
    }
    if (m_duplicate && m_duplicateKey != node.key) {
        m_duplicate->deleteLater();
        m_duplicate = nullptr;
    }
    m_duplicateKey = node.key;
    const std::string key = node.key;
    // The entries run on the node's place when they are chosen.
    const auto inPlace = [this, key] {
        if (const Item* at = m_model.byKey(key))
            if (const auto run = canvas::actionsOf(m_context, *at).duplicate)
                run();
    };
    const auto toPage = [this, key](const std::string& page, const std::string& section) {
        if (const Item* at = m_model.byKey(key))
            if (const auto run = canvas::actionsOf(m_context, *at).copyToPage)
                run(page, section);
    };
    if (!m_duplicate) {
        m_duplicate = new DuplicateMenuAnchor(m_controller, inPlace, toPage, this);
        connect(m_duplicate, &DuplicateMenuAnchor::finished, this, [this] {
            // Closed and gone from the window: the anchor goes too, until the next opening.
            if (m_duplicate && !m_duplicate->menuController()->isOpen()) {
                m_duplicate->deleteLater();
                m_duplicate = nullptr;
            }
        });
        placeDuplicateMenu();
        m_duplicate->show();
    }
    m_duplicate->menuController()->open();
}

void EditorViewport::placeDuplicateMenu()
{
    if (!m_duplicate)
        return;
    if (const Item* at = m_model.byKey(m_duplicateKey))
        if (const Item* card = at->cardItem())
            m_duplicate->setGeometry(canvas::actionRect(*card, ComponentCard::Action::duplicate));
}

// The keyboard: Tab walks the cards, the arrows a card's actions, Space or Return runs them.

std::vector<Item*> EditorViewport::focusOrder() const
{
    std::vector<Item*> cards;
    m_model.forEach([&](Item& item) {
        if (item.kind == ItemKind::card)
            cards.push_back(&item);
    });
    return cards;
}

// Tab's stops in the canvas's order: the cards, and the AI placeholders' own
// controls where their boxes stand.
std::vector<Item*> EditorViewport::keyStops() const
{
    std::vector<Item*> stops;
    m_model.forEach([&](Item& item) {
        if (item.kind == ItemKind::card || (item.kind == ItemKind::placeholder && item.widget))
            stops.push_back(&item);
    });
    return stops;
}

Item* EditorViewport::placeholderHolding(const QWidget* widget) const
{
    for (Item* item : m_model.placeholders())
        if (item->widget && widget && item->widget->isAncestorOf(widget))
            return item;
    return nullptr;
}

// A card is marked; a placeholder's first control takes the focus (its last,
// going back). False for a placeholder with no control to take it.
bool EditorViewport::enterStop(Item* stop, bool next)
{
    const QScopedValueRollback stepping(m_stepping, true);
    if (stop->kind != ItemKind::placeholder) {
        focusNode(stop->parent);
        return true;
    }
    const QList<QWidget*> controls = stop->widget ? controlsInReadingOrder(stop->widget) : QList<QWidget*>{};
    if (controls.isEmpty())
        return false;
    ensureVisible(stop->rect);
    (next ? controls.front() : controls.back())->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

// Out of the canvas, past the placeholders' controls: they stand inside it and
// follow it in the chain.
bool EditorViewport::leaveCanvas(bool next)
{
    for (QWidget* w = next ? nextInFocusChain() : previousInFocusChain(); w && w != this;
         w = next ? w->nextInFocusChain() : w->previousInFocusChain())
        if (!isAncestorOf(w) && w->window() == window() && isTabStop(w)) {
            w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    return QWidget::focusNextPrevChild(next);
}

void EditorViewport::focusNode(const Item* node)
{
    const Item* card = node ? node->cardItem() : nullptr;
    m_focused = card ? Mark{card->serial, Part::body} : Mark{};
    m_selectionSeen = selectedKey();  // the keys' mark goes on from here
    if (card) {
        m_keyboardMark = true;
        setFocus(Qt::TabFocusReason);
        ensureVisible(card->rect);
        announceCanvasFocus(this);
    }
    update();
}

const Item* EditorViewport::keyboardMarkedNode() const
{
    return hasFocus() && m_keyboardMark ? focusedNode() : nullptr;
}

const Item* EditorViewport::focusedNode() const
{
    const Item* card = itemOf(m_focused);
    return card && card->kind == ItemKind::card ? card->parent : nullptr;
}

const Item* EditorViewport::focusedCard() const
{
    const Item* card = itemOf(m_focused);
    return card && card->kind == ItemKind::card ? card : nullptr;
}

std::optional<ComponentCard::Action> EditorViewport::focusedAction() const
{
    return canvas::actionOfPart(m_focused.part);
}

void EditorViewport::ensureVisible(const QRect& box)
{
    ensureVisibleAround(this, box.center(), box.width() / 2 + 8, box.height() / 2 + 8);
}

void EditorViewport::focusInEvent(QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    m_keyboardMark = showsFocusMark(this);
    // The keyboard goes on from its card, else from the selected one, else from the first (the
    // last going back); a focus handed back (a panel closing) starts from the selected card.
    // A selection made since (an insert, a draft placeholder added) is where it goes on.
    Item* selected = selectedStop();
    const bool selectionMoved = selectedKey() != m_selectionSeen;
    m_selectionSeen = selectedKey();
    if (selected && selected->kind == ItemKind::placeholder && (!m_keyboardMark || selectionMoved || !itemOf(m_focused))) {
        // The selected placeholder's own control takes the focus (a click keeps it where it went).
        m_focused = {};
        QWidget::focusInEvent(event);
        if (reason == Qt::MouseFocusReason || !enterStop(selected, reason != Qt::BacktabFocusReason))
            update();
        return;
    }
    if (selected && (!m_keyboardMark || selectionMoved || !itemOf(m_focused)))
        m_focused = {selected->serial, Part::body};
    else if (!itemOf(m_focused)) {
        const std::vector<Item*> order = keyStops();
        if (!order.empty()) {
            Item* pick = reason == Qt::BacktabFocusReason ? order.back() : order.front();
            if (pick->kind == ItemKind::placeholder) {
                // Tab comes in at a placeholder: its own control takes the focus.
                QWidget::focusInEvent(event);
                if (!m_keyboardMark || !enterStop(pick, reason != Qt::BacktabFocusReason))
                    update();
                return;
            }
            m_focused = {pick->serial, Part::body};
        }
    }
    QWidget::focusInEvent(event);
    if (const Item* card = itemOf(m_focused); card && m_keyboardMark)
        ensureVisible(card->rect);  // the marked card is in sight (the last one, coming back with Backtab)
    announceCanvasFocus(this);
    update();
}

std::string EditorViewport::selectedKey() const
{
    const Item* selected = selectedStop();
    return selected && selected->parent ? selected->parent->key : std::string();
}

// The selected card, or the placeholder whose box is selected.
Item* EditorViewport::selectedStop() const
{
    for (Item* stop : keyStops())
        if (stop->kind == ItemKind::card ? stop->card.selected
                                         : stop->kind == ItemKind::placeholder && stop->parent && stop->parent->selected)
            return stop;
    return nullptr;
}

void EditorViewport::focusOutEvent(QFocusEvent* event)
{
    m_focused.part = Part::body;
    QWidget::focusOutEvent(event);
    update();
}

bool EditorViewport::focusNextPrevChild(bool next)
{
    // Inside a placeholder, Tab walks its own controls first.
    QWidget* focus = QApplication::focusWidget();
    Item* in = focus && focus != this ? placeholderHolding(focus) : nullptr;
    if (in) {
        const QList<QWidget*> controls = controlsInReadingOrder(in->widget);
        const qsizetype at = controls.indexOf(focus);
        if (at >= 0 && (next ? at + 1 < controls.size() : at > 0)) {
            const QScopedValueRollback stepping(m_stepping, true);
            controls[next ? at + 1 : at - 1]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    const std::vector<Item*> stops = keyStops();
    const Item* from = in ? in : itemOf(m_focused);
    const auto it = std::find(stops.begin(), stops.end(), from);
    if (it == stops.end())
        return leaveCanvas(next);
    if (next) {
        for (auto n = it + 1; n != stops.end(); ++n)
            if (enterStop(*n, true))
                return true;
    } else {
        for (auto n = it; n != stops.begin(); --n)
            if (enterStop(*(n - 1), false))
                return true;
    }
    return leaveCanvas(next);
}

// The parts the arrows walk on a card, in reading order: its fold toggle, its
// body and its actions.
std::vector<Part> EditorViewport::partsOf(const Item& card) const
{
    std::vector<Part> parts;
    if (card.parent && !canvas::toggleRect(*card.parent).isNull())
        parts.push_back(Part::toggle);
    parts.push_back(Part::body);
    for (const auto action : {ComponentCard::Action::aiEdit, ComponentCard::Action::duplicate, ComponentCard::Action::remove})
        if (card.card.actions[int(action)])
            parts.push_back(canvas::partOfAction(action));
    return parts;
}

// The buttons of the section holding `card` as a menu under its add button.
void EditorViewport::openSectionMenu(const Item& card)
{
    const Item* section = &card;
    while (section && section->kind != ItemKind::section)
        section = section->parent;
    if (!section)
        return;
    const int layout = section->place.layout;
    const std::string key = section->place.section;
    const ColorScheme& c = RootScope::themeOf(this).colors;
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("canvasSectionMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto add = [&](Part part, const char* name, const char* glyph, const QColor& colour) {
        QAction* action = menu->addAction(glyphIcon(icons::rounded(glyph), colour, 18), accessibleName(*section, part));
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, [this, layout, key, part] {
            if (const Item* now = m_model.section(layout, key))  // as the canvas holds it when chosen
                press(*now, part);
        });
    };
    if (!section->aiButton.isNull())
        add(Part::sectionAi, "canvasSectionAi", "auto_awesome", c.tertiary);
    if (!section->addButton.isNull())
        add(Part::sectionAdd, "canvasSectionAdd", "add", c.primary);
    const QRect under = section->addButton.isNull() ? section->header : section->addButton;
    menu->popup(mapToGlobal(layoutDirection() == Qt::RightToLeft ? under.bottomRight() - QPoint(menu->sizeHint().width(), 0)
                                                                  : under.bottomLeft()));
}

void EditorViewport::keyPressEvent(QKeyEvent* event)
{
    Item* card = itemOf(m_focused);
    if (!card || card->kind != ItemKind::card || !card->parent)
        return QWidget::keyPressEvent(event);
    if (!m_keyboardMark) {
        m_keyboardMark = true;  // the keys take over: their mark shows
        update(card->rect);
    }
    const std::vector<Part> stops = partsOf(*card);
    const auto at = std::find(stops.begin(), stops.end(), m_focused.part);
    const int index = int((at == stops.end() ? std::find(stops.begin(), stops.end(), Part::body) : at) - stops.begin());
    if (isMenuKey(event)) {
        openSectionMenu(*card);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Left:
        m_focused.part = stops[std::size_t(arrowStop(index, int(stops.size()), event->key(), layoutDirection()))];
        update(card->rect);
        announceCanvasFocus(this);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        focusNextPrevChild(event->key() == Qt::Key_Down);
        return;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(*card, stops[std::size_t(index)]);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

bool EditorViewport::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitAt(help->pos());
        QString tip;
        if (hit.item && hit.part != Part::none && hit.part != Part::header)
            tip = accessibleName(*hit.item, hit.part);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, this);
        return true;
    }
    return QWidget::event(event);
}

QString EditorViewport::accessibleName(const Item& item, Part part) const
{
    const auto& t = RootScope::translationsOf(this).templateEditor();
    if (const auto action = canvas::actionOfPart(part)) {
        switch (*action) {
        case ComponentCard::Action::aiEdit:
            return t.aiEdit();
        case ComponentCard::Action::duplicate:
            return t.duplicate();
        case ComponentCard::Action::remove:
            return t.deleteComponent();
        }
    }
    switch (part) {
    case Part::toggle:
        return item.parent ? toggleToolTip(*item.parent) : QString();
    case Part::sectionAdd:
        return t.addComponent();
    case Part::sectionAi:
        return t.generateComponentWithAiAtTop();
    default:
        break;
    }
    switch (item.kind) {
    case ItemKind::section:
        return item.title;
    case ItemKind::card:
        return item.card.displayName();
    case ItemKind::sectionEmpty:
    case ItemKind::gridEmpty:
        return t.dragComponentsHere();
    case ItemKind::sectionEnd:
    case ItemKind::gridEnd:
    case ItemKind::slotGap:
        return t.dropHere();
    default:
        return {};
    }
}

QWidget* EditorViewport::placeholderWidget(const Item& node) const
{
    auto found = m_placeholders.find(node.key);
    return found == m_placeholders.end() ? nullptr : found->second.widget.data();
}

// Drags: a painted node drags from here; drops land on the place under the pointer.

bool EditorViewport::startDrag(const Item& node)
{
    if (m_dragging)
        return false;
    const std::optional<template_doc::DragPayload> payload = canvas::dragPayloadOf(node);
    if (!payload)
        return false;
    // The picture: the card alone for a slot child, else what the node shows.
    const Item* shown = &node;
    if (node.kind != ItemKind::gridChild)
        if (const Item* card = node.cardItem())
            shown = node.kind == ItemKind::slotChild ? card : card;
    QPixmap picture(shown->rect.size() * devicePixelRatioF());
    picture.setDevicePixelRatio(devicePixelRatioF());
    picture.fill(Qt::transparent);
    {
        QPainter p(&picture);
        canvas::paintItemAlone(p, m_model, paintState(), *shown);
    }
    const std::uint64_t serial = node.serial;
    const QSize size = shown->rect.size();
    return runTemplateDrag(this, *payload, picture, QPoint(size.width() / 2, std::min(size.height() / 2, 24)),
                           [this, serial](bool dimmed) {
                               m_dragging = dimmed ? serial : 0;
                               if (!dimmed)
                                   setDropHover(nullptr, false);
                               update();
                           });
}

const Item* EditorViewport::dropPlaceAt(QPoint point, const QMimeData* data) const
{
    const std::optional<template_doc::DragPayload> payload = DragDropSession::payloadOf(data);
    if (!payload)
        return nullptr;
    // The chain of places under the point, topmost first; nothing inside the dragged node.
    std::vector<const Item*> chain;
    const std::function<bool(const Item&)> walk = [&](const Item& item) -> bool {
        if (!item.rect.contains(point) || (m_dragging && item.serial == m_dragging))
            return false;
        bool deeper = false;
        for (auto it = item.children.rbegin(); it != item.children.rend() && !deeper; ++it)
            deeper = walk(**it);
        if (item.isDropPlace())
            chain.push_back(&item);
        return true;
    };
    for (const auto& section : model().sections())
        if (walk(*section))
            break;
    for (const Item* place : chain)
        if (acceptedPayload(data, place->drop))
            return place;
    // A strip shows the line over a tile even where the drop is refused.
    if (!chain.empty() && chain.front()->kind == ItemKind::insertBefore)
        return chain.front();
    return nullptr;
}

const Item* EditorViewport::draggedNode() const
{
    return m_dragging ? m_model.bySerial(m_dragging) : nullptr;
}

const Item* EditorViewport::dropPlace() const
{
    return m_dropHover ? m_model.bySerial(m_dropHover) : nullptr;
}

void EditorViewport::setDropHover(const Item* place, bool highlight)
{
    const std::uint64_t serial = place ? place->serial : 0;
    if (serial == m_dropHover && highlight == m_dropHighlight)
        return;
    if (const Item* before = dropPlace())
        update(before->rect.adjusted(-4, -6, 4, 4));
    m_dropHover = serial;
    m_dropHighlight = highlight;
    if (place)
        update(place->rect.adjusted(-4, -6, 4, 4));
}

void EditorViewport::dragEnterEvent(QDragEnterEvent* event)
{
    if (!DragDropSession::payloadOf(event->mimeData())) {
        event->ignore();
        return;
    }
    // Taken even where nothing accepts, so the moves that follow reach the canvas; a drop only where one accepts.
    dragMoveEvent(event);
    if (!event->isAccepted())
        event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

void EditorViewport::dragMoveEvent(QDragMoveEvent* event)
{
    const Item* place = dropPlaceAt(event->position().toPoint(), event->mimeData());
    const bool accepting = place && acceptedPayload(event->mimeData(), place->drop);
    setDropHover(place, place != nullptr);
    if (accepting)
        event->acceptProposedAction();
    else
        event->ignore();
}

void EditorViewport::dragLeaveEvent(QDragLeaveEvent*)
{
    setDropHover(nullptr, false);
}

void EditorViewport::dropEvent(QDropEvent* event)
{
    const Item* place = dropPlaceAt(event->position().toPoint(), event->mimeData());
    setDropHover(nullptr, false);
    const std::optional<template_doc::DragPayload> payload = place ? acceptedPayload(event->mimeData(), place->drop)
                                                                   : std::nullopt;
    if (!payload) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const template_doc::DropTargetInfo info = place->drop;
    applyDrop(this, *payload, info);
}

}  // namespace selvo::ui
