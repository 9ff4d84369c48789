#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport_names.h"

// The keyboard: Tab walks the cards, the arrows a card's actions, Space or Return runs them.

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

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolTip>

namespace selvo::ui {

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

}  // namespace selvo::ui
