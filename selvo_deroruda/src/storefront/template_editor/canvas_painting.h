#pragma once

// Paints the canvas's items: the section cards with their headers, root
// frames, cards, children areas, slot blocks and every drop place, with the
// marks of the pointer, the keyboard and a running drag.

#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"

#include <QColor>
#include <QImage>
#include <QRegion>
#include <QString>

#include <cstdint>
#include <map>

class QPainter;

namespace selvo::ui {
class ImageCache;
struct Theme;
}

namespace selvo::ui::canvas {

// The part of an item the pointer or keyboard is on.
enum class Part : std::uint8_t { none, body, aiEdit, duplicate, remove, toggle, handle, sectionAi, sectionAdd, header };
[[nodiscard]] Part partOfAction(ComponentCard::Action action);
[[nodiscard]] std::optional<ComponentCard::Action> actionOfPart(Part part);

struct Mark final {
    std::uint64_t serial = 0;
    Part part = Part::none;
    bool operator==(const Mark&) const = default;
};

struct PaintState final {
    const Theme* theme = nullptr;
    ImageCache* images = nullptr;
    QColor text;
    QColor placeholderText;
    QString dropHere;
    QString dragComponentsHere;
    Mark hovered;
    Mark pressed;
    Mark focused;  // the keyboard's item and part
    bool hasFocus = false;
    std::uint64_t dropHovered = 0;  // the place a drag would land in
    double dropHighlight = 1;  // the strip's fade, 0..1
    std::uint64_t dragged = 0;  // the node being dragged, dimmed
    // What shows behind the canvas; when opaque the canvas paints it too, so
    // its kept strips are opaque and copied without blending.
    QColor ground;
};

// Paints every item meeting `clip`.
void paintItems(QPainter& painter, const CanvasModel& model, const PaintState& state, const QRect& clip);
// Paints `item` and what it holds (a drag's picture), translated so the item's corner is at the origin.
void paintItemAlone(QPainter& painter, const CanvasModel& model, const PaintState& state, const Item& item);

// What was painted, kept in strips across the canvas: a strip is painted
// again only when something it shows changed (an item's box, look or text,
// a mark on it, the theme, the fonts), so an edit or a selection elsewhere,
// or a repaint of the whole view, costs a copy of pixels. Strips far from the
// visible part are dropped.
class PaintCache final {
public:
    // Paints the part `dirty` of a canvas `size` wide and high whose visible part is `visible`,
    // at the device's pixel ratio `ratio`.
    void paint(QPainter& painter, const CanvasModel& model, const PaintState& state, const QRect& dirty,
               const QRect& visible, QSize size, qreal ratio);
    // The part of `visible` that a paint would not copy from kept strips as
    // they are: strips kept for another look, or none kept.
    [[nodiscard]] QRegion stale(const CanvasModel& model, const PaintState& state, const QRect& visible, QSize size,
                                qreal ratio) const;
    // Everything is painted again (a picture arrived).
    void clear() { m_strips.clear(); }
    [[nodiscard]] std::size_t stripCount() const { return m_strips.size(); }
    // Strips painted in this process so far.
    [[nodiscard]] static long long paintedCount();

private:
    struct Strip final {
        std::uint64_t signature = 0;
        QImage pixels;
    };
    std::map<int, Strip> m_strips;  // by index from the top
};

// What the items meeting `clip` look like, as one number: equal when they would paint the same.
[[nodiscard]] std::uint64_t paintSignature(const CanvasModel& model, const PaintState& state, const QRect& clip);

}  // namespace selvo::ui::canvas
