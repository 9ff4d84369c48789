#include "selvo_deroruda/src/template_editor/canvas_children.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/ai_placeholder_card.h"
#include "selvo_deroruda/src/template_editor/canvas_parts.h"
#include "selvo_deroruda/src/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/template_editor/component_card.h"
#include "selvo_deroruda/src/template_editor/component_tile.h"
#include "selvo_deroruda/src/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"
#include "selvo_deroruda/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;
using canvas::kAiPlaceholderType;

// The end zone of a layout node's children: a quiet "Drop here" box.
class GridEndDropZone final : public QWidget {
public:
    explicit GridEndDropZone(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("gridEndDropZone"));
        setFixedHeight(40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(roundedRect(QRectF(rect()), 8), withOpacity(theme.colors.surfaceContainerHighest, 0.35));
        p.setFont(theme.text.bodySmall.withSize(11).font());
        p.setPen(theme.colors.onSurfaceVariant);
        p.drawText(rect(), Qt::AlignCenter, RootScope::translationsOf(this).templateEditor().dropHere());
    }
};

std::string joined(const std::vector<int>& path)
{
    std::string out;
    for (const int i : path)
        out += std::to_string(i) + ".";
    return out;
}

}  // namespace

namespace canvas {

QVBoxLayout* bareColumn(QWidget* owner, int spacing)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

ComponentCardFields baseCardFields(const CanvasContext& context, const TemplateComponent& node, bool selected, bool compact)
{
    return ComponentCardFields{
        .controller = context.controller,
        .name = cardName(*context.controller, node),
        .title = node.title ? std::optional(QString::fromStdString(*node.title)) : std::nullopt,
        .imageUrl = cardImageUrl(*context.controller, node),
        .isSelected = selected,
        .compact = compact,
    };
}

std::string tileKey(const TemplateComponent& node, const std::string& fallback)
{
    return node.instanceId && !node.instanceId->empty() ? *node.instanceId : fallback;
}

}  // namespace canvas

void openAddComponentPanel(TemplateEditorController& controller, const AddComponentTarget& target,
                           const std::function<void(const AddComponentTarget&)>& openPanel)
{
    if (target.slotKey && target.slotRootIndex)
        controller.selectComponent(target.layoutIndex, target.sectionId, *target.slotRootIndex);
    else if (!target.layoutRootIndex)
        controller.selectSection(target.layoutIndex, target.sectionId);
    else if (target.layoutParentPath && !target.layoutParentPath->empty())
        controller.selectChildPath(target.layoutIndex, target.sectionId, *target.layoutRootIndex, *target.layoutParentPath);
    else
        controller.selectComponent(target.layoutIndex, target.sectionId, *target.layoutRootIndex);
    if (openPanel)
        openPanel(target);
}

// One child tile: its draggable around its drop place around its card.
struct GridChildrenArea::Tile final {
    // Tells tiles apart in the laid-out shape (an address may be reused).
    long long serial = nextSerial();
    static long long nextSerial()
    {
        static long long next = 0;
        return ++next;
    }
    std::string key;
    TemplateComponent node;
    int index = -1;
    bool selected = false;
    bool placeholder = false;
    GridChildDraggable* drag = nullptr;
    GridChildDropTarget* target = nullptr;
    ComponentCard* card = nullptr;
    GridChildrenArea* nested = nullptr;
};

GridChildrenArea::GridChildrenArea(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                                   std::vector<int> parentPath, const TemplateComponent& node, int depth, QWidget* parent)
    : QWidget(parent),
      m_context(std::move(context)),
      m_layoutIndex(layoutIndex),
      m_sectionId(std::move(sectionId)),
      m_rootIndex(rootIndex),
      m_parentPath(std::move(parentPath)),
      m_depth(depth)
{
    setObjectName(QStringLiteral("gridChildrenArea"));
    canvas::bareColumn(this);
    if (m_depth >= canvas::kMaxCanvasDepth || !m_context.controller)
        return;
    syncTiles(node);
}

GridChildrenArea::~GridChildrenArea() = default;

void GridChildrenArea::sync(int layoutIndex, std::string sectionId, int rootIndex, std::vector<int> parentPath,
                            const TemplateComponent& node)
{
    m_layoutIndex = layoutIndex;
    m_sectionId = std::move(sectionId);
    m_rootIndex = rootIndex;
    m_parentPath = std::move(parentPath);
    if (m_depth >= canvas::kMaxCanvasDepth || !m_context.controller)
        return;
    syncTiles(node);
}

void GridChildrenArea::syncTiles(const TemplateComponent& node)
{
    TemplateEditorController* controller = m_context.controller;
    const int layoutIndex = m_layoutIndex;
    const std::string sectionId = m_sectionId;
    const int rootIndex = m_rootIndex;
    const std::vector<int> parentPath = m_parentPath;
    const auto openAdd = [=, open = m_context.openPanel](int childIndex) {
        return [=] {
            openAddComponentPanel(*controller,
                                  {.layoutIndex = layoutIndex, .sectionId = sectionId, .layoutRootIndex = rootIndex,
                                   .layoutParentPath = parentPath, .layoutChildIndex = childIndex},
                                  open);
        };
    };
    const int count = int(node.children.size());
    if (!m_children) {
        m_children = new QWidget(this);
        m_children->setObjectName(QStringLiteral("gridChildren"));
        m_spacer = new QSpacerItem(0, 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_end = new GridChildDropTarget(layoutIndex, sectionId, rootIndex, parentPath, count, new GridEndDropZone, this);
        m_end->setObjectName(QStringLiteral("gridEndDropTarget"));
        m_empty = new GridEmptyDropTarget(layoutIndex, sectionId, rootIndex, parentPath, this);
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->addWidget(m_empty);
        column->addWidget(m_children);
        column->addItem(m_spacer);
        column->addWidget(m_end);
    }
    // The zones' taps are made again only when their place moved.
    const template_doc::DropTargetInfo emptyAt{.layoutIndex = layoutIndex, .sectionId = sectionId,
                                               .layoutRootIndex = rootIndex, .layoutParentPath = parentPath,
                                               .layoutChildIndex = 0};
    if (!m_empty->hasTapAction() || m_empty->targetInfo() != emptyAt) {
        m_empty->setTargetInfo(emptyAt);
        m_empty->setTapAction(openAdd(0));
    }
    template_doc::DropTargetInfo endAt = emptyAt;
    endAt.layoutChildIndex = count;
    if (!m_end->hasTapAction() || m_end->targetInfo() != endAt) {
        m_end->setTargetInfo(endAt);
        m_end->setTapAction(openAdd(count));
    }
    m_empty->setVisible(count == 0);
    m_children->setVisible(count > 0);
    if (m_spacer->sizeHint().height() != (count > 0 ? 3 : 0)) {
        m_spacer->changeSize(0, count > 0 ? 3 : 0, QSizePolicy::Minimum, QSizePolicy::Fixed);
        layout()->invalidate();
    }
    m_end->setVisible(count > 0);

    // Tiles found again by key; the rest are made or dropped.
    std::map<std::string, std::unique_ptr<Tile>> previous;
    for (auto& tile : m_tiles)
        previous.emplace(tile->key, std::move(tile));
    m_tiles.clear();
    const template_doc::TemplateSelection& selection = controller->selection();
    const bool underRoot = selection.layout == layoutIndex && selection.section == sectionId
                           && selection.component == rootIndex;
    for (int index = 0; index < count; ++index) {
        const TemplateComponent& child = node.children[std::size_t(index)];
        std::vector<int> path = parentPath;
        path.push_back(index);
        const bool selected = underRoot && selection.childPath == path;
        const bool placeholder = child.type == kAiPlaceholderType;
        const bool isLayout = !placeholder && template_doc::LayoutComponentTypes::isLayout(child.type);
        const std::string key = canvas::tileKey(child, std::to_string(rootIndex) + "_" + joined(parentPath) + "_"
                                                           + std::to_string(index) + "_" + child.type);
        std::unique_ptr<Tile> tile;
        if (auto found = previous.find(key); found != previous.end()) {
            tile = std::move(found->second);
            previous.erase(found);
            // A placeholder follows its status by being made again; a node that became
            // (or stopped being) a layout needs another card.
            const bool wasLayout = tile->nested != nullptr;
            const bool remake = tile->placeholder || placeholder
                                    ? tile->node != child || tile->selected != selected || tile->index != index
                                    : wasLayout != isLayout;
            if (remake) {
                delete tile->drag;
                tile.reset();
            }
        }
        const bool fresh = !tile;
        if (fresh) {
            tile = std::make_unique<Tile>();
            tile->key = key;
            tile->placeholder = placeholder;
        }
        const bool moved = tile->index != index;
        const bool changed = fresh || moved || tile->node != child || tile->selected != selected;
        GridChildDraggable::Address address{.layoutIndex = layoutIndex, .sectionId = sectionId, .rootIndex = rootIndex,
                                            .parentPath = parentPath, .childIndex = index, .instanceId = child.instanceId};
        if (changed) {
            ComponentCardFields fields = canvas::baseCardFields(m_context, child, selected, true);
            fields.onTap = [=] { controller->selectChildPath(layoutIndex, sectionId, rootIndex, path); };
            fields.onDelete = [=] {
                controller->removeChildFromLayoutComponentAtPath(index, layoutIndex, parentPath, rootIndex, sectionId);
            };
            if (!placeholder) {
                fields.onDuplicate = [=] {
                    controller->duplicateChildInLayoutComponentAtPath(index, layoutIndex, parentPath, rootIndex, sectionId);
                };
                fields.onCopyToPage = [=](const std::string& page, const std::string& section) {
                    controller->copyLayoutChildToOtherPageSection(index, parentPath, rootIndex, sectionId, page, section);
                };
                if (child.isInlineCustom() && m_context.aiEditSelection)
                    fields.onAiEdit = [=, edit = m_context.aiEditSelection] {
                        controller->selectChildPath(layoutIndex, sectionId, rootIndex, path);
                        edit();
                    };
            }
            if (fresh) {
                QWidget* card = nullptr;
                if (placeholder) {
                    card = new AiPlaceholderCard(m_context, child, selected, fields.onDelete, fields.onTap, true, m_children);
                } else {
                    if (isLayout) {
                        tile->nested = new GridChildrenArea(m_context, layoutIndex, sectionId, rootIndex, path, child,
                                                            m_depth + 1, m_children);
                        fields.child = tile->nested;
                    }
                    tile->card = new ComponentCard(std::move(fields), m_children);
                    card = tile->card;
                }
                // Wrappers made inside the canvas first: moving a card between windows walks their focus chains.
                tile->target = new GridChildDropTarget(layoutIndex, sectionId, rootIndex, parentPath, index, card, m_children);
                tile->drag = new GridChildDraggable(address, tile->target, m_children);
            } else {
                tile->card->setFields(std::move(fields));
                tile->target->setTargetInfo({.layoutIndex = layoutIndex, .sectionId = sectionId,
                                             .layoutRootIndex = rootIndex, .layoutParentPath = parentPath,
                                             .layoutChildIndex = index});
                tile->drag->setAddress(address);
            }
            tile->node = child;
            tile->index = index;
            tile->selected = selected;
        }
        // A nested area follows its own selection and place even when this child is unchanged.
        if (tile->nested && !fresh)
            tile->nested->sync(layoutIndex, sectionId, rootIndex, path, child);
        m_tiles.push_back(std::move(tile));
    }
    for (auto& [key, gone] : previous)
        delete gone->drag;
    layOut(node);
}

void GridChildrenArea::layOut(const TemplateComponent& node)
{
    const canvas::ChildArrangement arrangement = canvas::arrangementOf(node, m_context.controller->breakpoint());
    std::string shape = std::to_string(int(arrangement.kind)) + "/" + std::to_string(arrangement.columns) + "/"
                        + std::to_string(int(arrangement.gap));
    for (const auto& tile : m_tiles)
        shape += "|" + std::to_string(tile->serial);
    if (shape == m_shape)
        return;
    m_shape = shape;
    // The tiles stay children of m_children; only the layout around them is new.
    delete m_children->layout();
    for (QWidget* filler : m_fillers)
        delete filler;
    m_fillers.clear();
    const int gap = int(arrangement.gap);
    switch (arrangement.kind) {
    case canvas::ChildArrangement::Kind::stacked: {
        QVBoxLayout* stack = canvas::bareColumn(m_children, gap);
        for (const auto& tile : m_tiles) {
            tile->drag->setMinimumWidth(0);
            tile->drag->setMaximumWidth(QWIDGETSIZE_MAX);
            stack->addWidget(tile->drag);
        }
        break;
    }
    case canvas::ChildArrangement::Kind::wrappingRow: {
        auto* flow = new FlowLayout(m_children, gap, gap);
        for (const auto& tile : m_tiles) {
            tile->drag->setFixedWidth(180);
            flow->addWidget(tile->drag);
        }
        break;
    }
    case canvas::ChildArrangement::Kind::grid: {
        QVBoxLayout* lines = canvas::bareColumn(m_children);
        for (const std::vector<int>& indices : canvas::gridLines(int(m_tiles.size()), arrangement.columns)) {
            auto* line = new QHBoxLayout;
            line->setSpacing(gap);
            for (const int i : indices) {
                QWidget* tile = m_tiles[std::size_t(i)]->drag;
                tile->setMinimumWidth(0);
                tile->setMaximumWidth(QWIDGETSIZE_MAX);
                line->addWidget(tile, 1, Qt::AlignTop);
            }
            // A short last line keeps one column's width per tile.
            for (std::size_t filler = indices.size(); filler < std::size_t(arrangement.columns); ++filler) {
                auto* cell = new QWidget(m_children);
                cell->setObjectName(QStringLiteral("gridFillerCell"));
                m_fillers.push_back(cell);
                line->addWidget(cell, 1);
            }
            lines->addLayout(line);
        }
        break;
    }
    }
}

}  // namespace selvo::ui
