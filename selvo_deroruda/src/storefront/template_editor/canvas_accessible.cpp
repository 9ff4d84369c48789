// For screen readers: the canvas is a pane whose children are its painted
// items — section cards (a group named by the title, with its AI and add
// buttons), component cards (a button named by the display name, with one
// child button per action and the fold toggle) and the tappable drop boxes —
// nested as the canvas draws them, each with a press action.
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <map>

namespace selvo::ui {

using canvas::Item;
using canvas::ItemKind;
using canvas::Part;

namespace {

bool isAccessibleItem(const Item& item)
{
    switch (item.kind) {
    case ItemKind::section:
    case ItemKind::card:
    case ItemKind::sectionEnd:
    case ItemKind::sectionEmpty:
    case ItemKind::gridEnd:
    case ItemKind::gridEmpty:
        return true;
    case ItemKind::slotGap:
        return !item.childFollows && !item.full;
    default:
        return false;
    }
}

void accessibleBelow(const Item& item, std::vector<const Item*>& out)
{
    for (const auto& child : item.children) {
        if (isAccessibleItem(*child))
            out.push_back(child.get());
        else
            accessibleBelow(*child, out);
    }
}

// The parts of an item that are buttons of their own.
std::vector<Part> partsOf(const Item& item)
{
    std::vector<Part> out;
    if (item.kind == ItemKind::section) {
        out = {Part::sectionAi, Part::sectionAdd};
    } else if (item.kind == ItemKind::card) {
        if (item.parent && !canvas::toggleRect(*item.parent).isNull())
            out.push_back(Part::toggle);
        for (const auto action : {ComponentCard::Action::aiEdit, ComponentCard::Action::duplicate, ComponentCard::Action::remove})
            if (item.card.actions[int(action)])
                out.push_back(canvas::partOfAction(action));
    }
    return out;
}

QRect partRect(const Item& item, Part part)
{
    if (const auto action = canvas::actionOfPart(part))
        return canvas::actionRect(item, *action);
    switch (part) {
    case Part::toggle:
        return item.parent ? canvas::toggleRect(*item.parent) : QRect();
    case Part::sectionAi:
        return item.aiButton;
    case Part::sectionAdd:
        return item.addButton;
    default:
        return item.rect;
    }
}

}  // namespace

class CanvasAccessible final : public QAccessibleWidget {
public:
    explicit CanvasAccessible(EditorViewport* view) : QAccessibleWidget(view, QAccessible::Pane) {}
    ~CanvasAccessible() override
    {
        for (const auto& [key, id] : m_ids)
            QAccessible::deleteAccessibleInterface(id);
    }
    [[nodiscard]] EditorViewport* view() const { return static_cast<EditorViewport*>(widget()); }
    [[nodiscard]] QAccessibleInterface* itemInterface(const Item& item, Part part) const;

    [[nodiscard]] std::vector<const Item*> items() const
    {
        std::vector<const Item*> out;
        for (const auto& section : view()->model().sections())
            out.push_back(section.get());
        return out;
    }
    [[nodiscard]] int childCount() const override { return QAccessibleWidget::childCount() + int(items().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        const int widgets = QAccessibleWidget::childCount();
        if (index < widgets)
            return QAccessibleWidget::child(index);
        const std::vector<const Item*> shown = items();
        return index - widgets < int(shown.size()) ? itemInterface(*shown[std::size_t(index - widgets)], Part::body) : nullptr;
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (this->child(i) == child)
                return i;
        return -1;
    }
    // The keyboard's card (or the button it is on: an action, the fold toggle) while the canvas has the focus.
    [[nodiscard]] QAccessibleInterface* focusChild() const override
    {
        if (view()->hasFocus())
            if (const Item* card = view()->focusedCard())
                return itemInterface(*card, view()->focusedPart());
        return QAccessibleWidget::focusChild();
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = childCount() - 1; i >= 0; --i)
            if (QAccessibleInterface* c = child(i); c && c->rect().contains(x, y))
                return c;
        return nullptr;
    }

private:
    mutable std::map<std::pair<std::uint64_t, int>, QAccessible::Id> m_ids;
};

namespace {

class ItemAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    ItemAccessible(EditorViewport* view, std::uint64_t serial, Part part) : m_view(view), m_serial(serial), m_part(part) {}

    [[nodiscard]] const Item* item() const { return m_view ? m_view->model().bySerial(m_serial) : nullptr; }
    [[nodiscard]] bool isValid() const override { return item() != nullptr; }
    [[nodiscard]] QObject* object() const override { return nullptr; }
    [[nodiscard]] QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    [[nodiscard]] QAccessibleInterface* focusChild() const override { return nullptr; }
    [[nodiscard]] CanvasAccessible* canvas() const
    {
        return m_view ? static_cast<CanvasAccessible*>(QAccessible::queryAccessibleInterface(m_view)) : nullptr;
    }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        const Item* at = item();
        if (!at)
            return nullptr;
        if (m_part != Part::body)
            return canvas()->itemInterface(*at, Part::body);
        for (const Item* up = at->parent; up; up = up->parent)
            if (isAccessibleItem(*up))
                return canvas()->itemInterface(*up, Part::body);
        return canvas();
    }
    [[nodiscard]] std::vector<QAccessibleInterface*> children() const
    {
        std::vector<QAccessibleInterface*> out;
        const Item* at = item();
        if (!at || m_part != Part::body)
            return out;
        for (const Part part : partsOf(*at))
            out.push_back(canvas()->itemInterface(*at, part));
        std::vector<const Item*> below;
        accessibleBelow(*at, below);
        for (const Item* child : below)
            out.push_back(canvas()->itemInterface(*child, Part::body));
        return out;
    }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        const auto all = children();
        return index >= 0 && index < int(all.size()) ? all[std::size_t(index)] : nullptr;
    }
    [[nodiscard]] int childCount() const override { return int(children().size()); }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        const auto all = children();
        const auto found = std::find(all.begin(), all.end(), child);
        return found == all.end() ? -1 : int(found - all.begin());
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        const auto all = children();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->rect().contains(x, y))
                return *it;
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text t) const override
    {
        const Item* at = item();
        if (!at || (t != QAccessible::Name && t != QAccessible::Description))
            return {};
        if (t == QAccessible::Description && at->kind == ItemKind::section && m_part == Part::body)
            return at->subtitle.value_or(QString());
        return m_view->accessibleName(*at, m_part);
    }
    void setText(QAccessible::Text, const QString&) override {}
    [[nodiscard]] QRect rect() const override
    {
        const Item* at = item();
        if (!at)
            return {};
        const QRect box = partRect(*at, m_part);
        return {m_view->mapToGlobal(box.topLeft()), box.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override
    {
        const Item* at = item();
        return at && at->kind == ItemKind::section && m_part == Part::body ? QAccessible::Grouping : QAccessible::Button;
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State s;
        const Item* at = item();
        if (at && at->kind == ItemKind::card) {
            s.focusable = true;
            s.focused = m_view->hasFocus() && m_view->focusedCard() == at && m_view->focusedPart() == m_part;
            if (m_part == Part::body) {
                s.selectable = true;
                s.selected = at->card.selected;
            }
        }
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }
    [[nodiscard]] QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        const Item* at = item();
        if (!at || name != pressAction())
            return;
        const Part part = m_part == Part::body && at->kind == ItemKind::section ? Part::header : m_part;
        m_view->press(*at, part);
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<EditorViewport> m_view;
    std::uint64_t m_serial;
    Part m_part;
};

QAccessibleInterface* canvasAccessibleFactory(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<EditorViewport*>(object))
        return new CanvasAccessible(view);
    return nullptr;
}

}  // namespace

QAccessibleInterface* CanvasAccessible::itemInterface(const Item& item, Part part) const
{
    QAccessible::Id& id = m_ids[{item.serial, int(part)}];
    if (!id)
        id = QAccessible::registerAccessibleInterface(new ItemAccessible(view(), item.serial, part));
    return QAccessible::accessibleInterface(id);
}

// Screen readers follow the keyboard among the cards: the canvas keeps the focus itself.
void announceCanvasFocus(EditorViewport* view)
{
    if (!QAccessible::isActive() || !view->hasFocus())
        return;
    QAccessibleInterface* canvas = QAccessible::queryAccessibleInterface(view);
    QAccessibleInterface* focused = canvas ? canvas->focusChild() : nullptr;
    if (!focused || focused == canvas)
        return;
    QAccessibleEvent event(focused, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
}

void installCanvasAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(canvasAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace selvo::ui
