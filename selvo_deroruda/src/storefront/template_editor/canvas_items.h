#pragma once

// The template canvas as painted items: the current page's rows of section
// cards, their root tiles, the children areas of layout nodes, the slot
// blocks and every drop zone, one tree of plain values laid out, painted and
// hit-tested by the canvas widget. Items follow the controller by key
// (instance id, else the place joined with the type): kept, moved, updated;
// only new nodes get new items, and a selection makes none.

#include "selvo_deroruda/src/storefront/template_doc/drag_payload.h"
#include "selvo_deroruda/src/storefront/template_doc/template_component.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_children.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/component_card.h"

#include <QFont>
#include <QHashFunctions>
#include <QFontMetrics>
#include <QPointer>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class QWidget;

namespace selvo::ui {
class ReferenceLookup;
struct Theme;
}

namespace selvo::ui::canvas {

enum class ItemKind : std::uint8_t {
    section,  // a section card: header and body
    sectionGap,  // the strip above the first root
    sectionEnd,  // the "Drop here" box after the last root
    sectionEmpty,  // the one box of a section without roots
    root,  // a root tile: its frame; the card or placeholder, the strip, the slot block
    card,  // a node's card; a layout node's children area inside it
    placeholder,  // an AI placeholder: a widget laid over its box
    insertBefore,  // the strip over a tile that drops before it, while a drag runs
    gridArea,  // a layout node's children, their fillers and the end zone, or the empty box
    gridChild,  // a layout child: the drop place around its card
    gridFiller,  // the empty cell of a short last grid line
    gridEnd,
    gridEmpty,
    slotBlock,  // a node's slots laid out
    slotBox,  // a row or column of slot runs
    slotRun,  // one slot: gaps and children
    slotGap,
    slotChild,  // a slot child: its card (or placeholder), strip and own block
};

// Where a node sits: a root (no paths), a layout child (`childPath` to it)
// or a slot child (`slotPath` to it).
struct NodePlace final {
    int layout = 0;
    std::string section;
    int root = 0;
    std::vector<int> childPath;
    std::vector<template_doc::SlotPathSegment> slotPath;
    bool operator==(const NodePlace&) const = default;
};

// What a card shows and offers.
struct CardState final {
    QString name;
    std::optional<QString> title;
    std::optional<QString> imageUrl;
    bool compact = false;
    bool selected = false;
    bool actions[3] = {false, false, false};  // AI edit, duplicate, delete
    enum class Lead : std::uint8_t { picture, toggle, handle } leading = Lead::picture;
    bool prefixToggle = false;  // a slot child's fold toggle
    int nameAdvance = -1;  // measured once per name
    CardParts parts;
    QString shownName;
    [[nodiscard]] QString displayName() const { return cardDisplayName(title, name); }
};

struct Item final {
    explicit Item(ItemKind kind);
    ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    ItemKind kind;
    std::uint64_t serial;
    Item* parent = nullptr;
    std::vector<std::unique_ptr<Item>> children;
    QRect rect;  // in the canvas, laid out and mirrored

    // Node items (root, gridChild, slotChild).
    std::string key;
    template_doc::TemplateComponent node;  // as synced from the document
    NodePlace place;
    bool selected = false;
    bool synced = false;
    std::shared_ptr<ReferenceLookup> lookup;
    bool usedEntry = false;  // a reference shown with its entry's slots

    // Cards.
    CardState card;

    // Drop places and tappable zones.
    template_doc::DropTargetInfo drop;
    std::optional<AddComponentTarget> tap;
    bool childFollows = false;
    bool full = false;

    // Sections.
    QString title;
    std::optional<QString> subtitle;
    QRect header;  // in the canvas
    QRect aiButton;
    QRect addButton;
    bool hasData = false;
    template_doc::ComponentList syncedComponents;

    // Layout and slot boxes.
    canvas::ChildArrangement arrangement;
    bool row = false;  // a slot box side by side
    int spacing = 0;
    bool tinted = false;  // a slot block while its root is selected

    // A root's subtree as last laid out: at this width and left edge (left to right); -1 never.
    int laidWidth = -1;
    int laidX = 0;
    // A root's height at another width, measured without moving its items; -1 none.
    int measuredWidth = -1;
    int measuredX = 0;
    int measuredHeight = 0;

    // A placeholder's widget, laid over its box.
    QPointer<QWidget> widget;

    [[nodiscard]] bool isNode() const
    {
        return kind == ItemKind::root || kind == ItemKind::gridChild || kind == ItemKind::slotChild;
    }
    [[nodiscard]] bool isDropPlace() const;
    // The node's card item; none for a placeholder or another kind.
    [[nodiscard]] Item* cardItem() const;
    [[nodiscard]] Item* childOfKind(ItemKind wanted) const;
    // The node item this item belongs to (itself for a node); none above the nodes.
    [[nodiscard]] const Item* owningNode() const;
};

// Everything the canvas shows, and what it counts.
class CanvasModel final {
public:
    explicit CanvasModel(QWidget* host);
    ~CanvasModel();
    void setContext(CanvasContext context) { m_context = std::move(context); }

    // Brings the items to the controller: rows, sections, nodes, zones and
    // selection. Answers whether any item changed (else only marks may have).
    bool sync();
    // Only the selection marks; the boxes whose look changed are added to `dirty`.
    void syncSelection(std::vector<QRect>* dirty);
    // Lays everything out at `width` and answers the canvas's height. A measure
    // (the height at a width the canvas is not shown at) keeps the roots' items
    // where they are when it knows their height there; the layout is then invalid.
    int layOut(int width, bool measure = false);
    [[nodiscard]] int laidOutWidth() const { return m_width; }
    // The next sync looks at every section again (a reference's entry arrived, the language changed).
    void markStale();
    // The next layout lays every root out again (a placeholder's card was made again).
    void invalidateRoots();
    void invalidateLayout() { m_width = -1; }

    [[nodiscard]] const std::vector<std::unique_ptr<Item>>& sections() const { return m_sections; }
    [[nodiscard]] bool hasPage() const { return m_hasPage; }
    [[nodiscard]] int rootCount() const;
    [[nodiscard]] Item* node(const std::string& instanceId) const;
    [[nodiscard]] Item* section(int layout, const std::string& key) const;
    [[nodiscard]] Item* bySerial(std::uint64_t serial) const;
    [[nodiscard]] Item* byKey(const std::string& key) const;
    // The AI placeholders' items, whose widgets the host lays over them.
    [[nodiscard]] const std::vector<Item*>& placeholders() const { return m_placeholders; }
    // Items made in this process so far (a selection or an unrelated edit makes none).
    [[nodiscard]] static long long madeCount();
    // Every item, parents before children.
    void forEach(const std::function<void(Item&)>& visit) const;

    [[nodiscard]] const CanvasContext& context() const { return m_context; }
    [[nodiscard]] CanvasState& state() { return *m_context.state; }
    // The placeholders' widgets are made by the host: given the item, answers the widget.
    std::function<QWidget*(Item& item)> makePlaceholder;
    // A reference node's library entry arrived.
    std::function<void()> referenceResolved;

    struct Fonts final {
        QFont name;
        QFont compactName;
        QFont title;
        QFont subtitle;
        QFont zone;
    };
    [[nodiscard]] const Fonts& fonts() const { return m_fonts; }
    void setFonts(Fonts fonts);
    void setDirection(Qt::LayoutDirection direction);
    [[nodiscard]] Qt::LayoutDirection direction() const { return m_direction; }

private:
    struct Sync;
    void rebuildRows();
    void syncSection(Item& section);
    void syncRoot(Item& root, NodePlace place, const template_doc::TemplateComponent& node);
    void syncGridArea(Item& area, const NodePlace& owner, const template_doc::TemplateComponent& node, int depth);
    void syncGridChild(Item& tile, NodePlace place, const template_doc::TemplateComponent& node, int depth);
    void syncSlotBlock(Item& block, const NodePlace& owner, const template_doc::TemplateComponent& node, int depth);
    void syncRun(Item& run, const NodePlace& owner, const template_doc::TemplateComponent& node, int depth);
    void syncSlotChild(Item& tile, NodePlace place, const template_doc::TemplateComponent& node, int depth);
    void setCard(Item& card, const template_doc::TemplateComponent& shown, bool compact, CardState::Lead lead,
                 bool prefixToggle, bool placeholder);
    void syncCardArea(Item& card, bool isLayout, const NodePlace& place, const template_doc::TemplateComponent& node,
                      int depth);
    // The node drawn: for a reference with its entry, the entry's slots schema and layout.
    [[nodiscard]] template_doc::TemplateComponent shownOf(Item& root);
    void index(Item& item);

    int layOutSection(Item& section, int x, int y, int width);
    int layOutRoot(Item& root, int x, int y, int width);
    int layOutCardItem(Item& card, int x, int y, int width);
    int layOutGridArea(Item& area, int x, int y, int width);
    int layOutSlotBlock(Item& block, int x, int y, int width);
    int layOutSlotPart(Item& part, int x, int y, int width);
    // Lays `owner`'s slot parts side by side in equal shares (a row) or one
    // under the other from `y`; answers the bottom.
    int stackSlotChildren(Item& owner, int x, int y, int width);
    int layOutSlotChild(Item& tile, int x, int y, int width);
    int layOutPlaceholder(Item& item, int x, int y, int width);
    [[nodiscard]] int cardHeightFor(Item& card, int width);

    CanvasContext m_context;
    QWidget* m_host;
    Fonts m_fonts;
    std::optional<QFontMetrics> m_nameMetrics;
    std::optional<QFontMetrics> m_compactMetrics;
    bool m_changed = false;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    bool m_hasPage = false;
    std::string m_rowsKey;
    struct Row final {
        bool sideBySide = false;
        std::vector<Item*> sections;
    };
    std::vector<Row> m_rows;
    std::vector<std::unique_ptr<Item>> m_sections;
    std::unordered_map<std::string, Item*> m_byInstance;
    std::unordered_map<std::string, Item*> m_byKey;
    std::vector<Item*> m_placeholders;
    std::vector<Item*> m_marked;  // the items selected or tinted now
    bool m_marksKnown = false;  // else the next selection pass walks every item
    int m_width = -1;
    int m_height = 0;
    bool m_measuring = false;
    std::unordered_map<std::string, std::pair<QString, std::optional<QString>>> m_typeCards;
    // What the card fonts measured: many cards show the same name (a type's), in the same room.
    struct NameFit final {
        QString name;
        int room = 0;
        bool compact = false;
        bool operator==(const NameFit&) const = default;
    };
    struct NameFitHash final {
        std::size_t operator()(const NameFit& fit) const { return qHashMulti(0, fit.name, fit.room, fit.compact); }
    };
    std::unordered_map<QString, int> m_advances[2];  // by name, in the card's and the compact card's font
    std::unordered_map<NameFit, QString, NameFitHash> m_shownNames;
};

// The card's boxes in the canvas.
[[nodiscard]] QRect actionRect(const Item& card, ComponentCard::Action action);
[[nodiscard]] QRect nameRect(const Item& card);
[[nodiscard]] QRect leadingRect(const Item& card);
[[nodiscard]] QRect prefixRect(const Item& card);
[[nodiscard]] std::optional<ComponentCard::Action> actionAt(const Item& card, QPoint point);
// The fold toggle of a node's card, empty without one.
[[nodiscard]] QRect toggleRect(const Item& node);
// The box a node is dragged by: a root layout node's handle, else its tile.
[[nodiscard]] QRect dragRect(const Item& node);
// The payload a drag of `node` carries.
[[nodiscard]] std::optional<template_doc::DragPayload> dragPayloadOf(const Item& node);

// What the card's actions do at the node's place, on the controller.
struct NodeActions final {
    std::function<void()> tap;
    std::function<void()> duplicate;
    std::function<void(const std::string& pageId, const std::string& sectionKey)> copyToPage;
    std::function<void()> aiEdit;
    std::function<void()> remove;
};
[[nodiscard]] NodeActions actionsOf(const CanvasContext& context, const Item& node);

}  // namespace selvo::ui::canvas
