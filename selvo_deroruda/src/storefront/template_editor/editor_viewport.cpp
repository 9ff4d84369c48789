#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport_names.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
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
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace selvo::ui {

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
                 },
                 .removed = [this](const template_doc::TemplateData& before) { offerUndoOfRemoval(before); }};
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

// The delete's notice, with the undo that puts the node back (over what was edited since).
void EditorViewport::offerUndoOfRemoval(const template_doc::TemplateData& before)
{
    if (!m_controller)
        return;
    const template_doc::TemplateData after = m_controller->data();
    const QPointer<template_doc::TemplateEditorController> controller = m_controller;
    const QPointer<EditorViewport> self(this);
    const auto undo = [controller, self, before, after] {
        if (!controller || controller->restoreRemoved(before, after) || !self)
            return;
        showErrorSnackBar(self, [](const i18n::Translations& t) { return t.templateEditor().componentNotRestored(); });
    };
    showSnackBar(this, [](const i18n::Translations& t) { return t.templateEditor().componentDeleted(); },
                 {.action = SnackBarAction{[](const i18n::Translations& t) { return t.app().general().undo(); }, undo},
                  .duration = milliseconds(6000),
                  .endsWith = this});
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

}  // namespace selvo::ui
