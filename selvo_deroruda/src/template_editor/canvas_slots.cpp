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
#include "selvo_deroruda/src/template_editor/component_tile.h"
#include "selvo_deroruda/src/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

using template_doc::SlotPathSegment;
using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;
using canvas::kAiPlaceholderType;

namespace {

std::optional<std::vector<SlotPathSegment>> prefixOrNone(const std::vector<SlotPathSegment>& prefix)
{
    return prefix.empty() ? std::nullopt : std::optional(prefix);
}

bool hasOwnSlots(const TemplateComponent& node)
{
    return node.slotsSchema && node.slotsSchema->size() > 0 && node.type != kAiPlaceholderType;
}

}  // namespace

// One slot child: the insert-before frame around its draggable, which holds
// the card (with the fold toggle when the child has slots) and the child's
// own slot block.
struct SlotChildrenBlock::Tile final {
    long long serial = nextSerial();
    static long long nextSerial()
    {
        static long long next = 0;
        return ++next;
    }
    std::string key;
    TemplateComponent node;
    std::vector<SlotPathSegment> path;
    bool selected = false;
    bool full = false;
    bool placeholder = false;
    bool synced = false;
    int shownExpanded = -1;  // the toggle's look drawn, -1 before the first
    HalfSplitSlotDropTarget* frame = nullptr;
    SlotChildDraggable* drag = nullptr;
    ComponentCard* card = nullptr;
    QToolButton* toggle = nullptr;
    SlotChildrenBlock* nested = nullptr;
};

// One slot: its gaps and tiles, in order.
struct SlotChildrenBlock::Run final {
    std::string key;
    QWidget* widget = nullptr;
    std::vector<SlotDropTarget*> gaps;
    std::vector<std::unique_ptr<Tile>> tiles;
    std::string shape;
};

SlotChildrenBlock::SlotChildrenBlock(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                                     std::vector<SlotPathSegment> prefix, const TemplateComponent& node, int depth,
                                     QWidget* parent)
    : QWidget(parent), m_context(std::move(context)), m_layoutIndex(layoutIndex), m_sectionId(std::move(sectionId)),
      m_rootIndex(rootIndex), m_prefix(std::move(prefix)), m_depth(depth)
{
    setObjectName(QStringLiteral("slotChildrenBlock"));
    canvas::bareColumn(this);
    sync(m_layoutIndex, m_sectionId, m_rootIndex, m_prefix, node);
}

SlotChildrenBlock::~SlotChildrenBlock() = default;

void SlotChildrenBlock::sync(int layoutIndex, std::string sectionId, int rootIndex, std::vector<SlotPathSegment> prefix,
                             const TemplateComponent& node)
{
    m_layoutIndex = layoutIndex;
    m_sectionId = std::move(sectionId);
    m_rootIndex = rootIndex;
    m_prefix = std::move(prefix);
    TemplateEditorController* controller = m_context.controller;
    std::optional<canvas::SlotArrangement> arrangement =
        controller && m_depth < canvas::kMaxCanvasDepth ? canvas::slotArrangement(node, controller->breakpoint())
                                                        : std::nullopt;
    if (!arrangement) {
        m_runs.clear();
        delete m_box;
        m_box = nullptr;
        m_arrangement.reset();
        hide();
        return;
    }
    if (!m_arrangement && isHidden() && parentWidget())
        show();  // it had nothing to show before (a fold hides it otherwise)
    layout()->setContentsMargins(10, 8, 8, 8);  // the start line is painted in the first 2 px
    const template_doc::TemplateSelection& selection = controller->selection();
    const bool tinted = selection.layout == m_layoutIndex && selection.section == m_sectionId
                        && selection.component == m_rootIndex && !selection.hasChild();
    if (tinted != m_tinted) {
        m_tinted = tinted;
        update();
    }
    // Without a slot layout the slots follow each other with no gap.
    const bool laidOut = canvas::slotLayoutFor(node, controller->breakpoint()) != nullptr;
    if (!m_arrangement || *m_arrangement != *arrangement || laidOut != m_laidOut)
        layOut(*arrangement, laidOut);
    for (auto& [key, run] : m_runs)
        syncRun(*run, node);
}

void SlotChildrenBlock::layOut(const canvas::SlotArrangement& arrangement, bool laidOut)
{
    // The runs are kept; the boxes that arrange them are made again.
    std::map<std::string, std::unique_ptr<Run>> kept = std::move(m_runs);
    m_runs.clear();
    for (auto& [key, run] : kept)
        run->widget->setParent(this);
    delete m_box;
    m_box = nullptr;
    m_arrangement = arrangement;
    m_laidOut = laidOut;
    std::function<QWidget*(const canvas::SlotArrangement&, QWidget*, int)> build =
        [&](const canvas::SlotArrangement& part, QWidget* owner, int spacing) -> QWidget* {
        if (part.isLeaf()) {
            if (part.keys.empty())
                return nullptr;
            const std::string& key = part.keys.front();
            std::unique_ptr<Run> run;
            if (auto found = kept.find(key); found != kept.end()) {
                run = std::move(found->second);
                kept.erase(found);
            } else {
                run = std::make_unique<Run>();
                run->key = key;
                run->widget = new QWidget(this);
                run->widget->setObjectName(QStringLiteral("slotRun-") + QString::fromStdString(key));
                canvas::bareColumn(run->widget);
            }
            run->widget->setParent(owner);
            run->widget->show();
            QWidget* shown = run->widget;
            m_runs.emplace(key, std::move(run));
            return shown;
        }
        auto* box = new QWidget(owner);
        QBoxLayout* line = part.row ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : canvas::bareColumn(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(spacing);
        for (const canvas::SlotArrangement& inner : part.parts)
            if (QWidget* shown = build(inner, box, 8))
                line->addWidget(shown, part.row ? 1 : 0, part.row ? Qt::AlignTop : Qt::Alignment());
        return box;
    };
    QWidget* shown = build(arrangement, this, laidOut ? 8 : 0);
    for (auto& [key, run] : kept)
        delete run->widget;
    if (!shown)
        return;
    if (shown->objectName().startsWith(QStringLiteral("slotRun-"))) {
        // A single slot: a box around it, so the runs are never the block's direct children only.
        m_box = new QWidget(this);
        canvas::bareColumn(m_box)->addWidget(shown);
    } else {
        m_box = shown;
    }
    layout()->addWidget(m_box);
    m_box->show();
}

void SlotChildrenBlock::syncRun(Run& run, const TemplateComponent& node)
{
    TemplateEditorController* controller = m_context.controller;
    const std::string& key = run.key;
    const bool full = canvas::isSlotFull(node, key);
    const template_doc::ComponentList* children = node.slotChildren ? node.slotChildren->find(key) : nullptr;
    const int count = children ? int(children->size()) : 0;
    const std::optional<std::vector<SlotPathSegment>> passed = prefixOrNone(m_prefix);

    // Gaps: one before each child and one at the end.
    while (int(run.gaps.size()) > count + 1) {
        delete run.gaps.back();
        run.gaps.pop_back();
    }
    while (int(run.gaps.size()) < count + 1)
        run.gaps.push_back(new SlotDropTarget({}, run.widget));
    for (int insertIndex = 0; insertIndex <= count; ++insertIndex) {
        SlotDropTarget* gap = run.gaps[std::size_t(insertIndex)];
        const template_doc::DropTargetInfo at{.layoutIndex = m_layoutIndex, .sectionId = m_sectionId,
                                              .slotRootIndex = m_rootIndex, .slotKey = key,
                                              .slotInsertIndex = insertIndex, .slotPathPrefix = passed,
                                              .isSlotFull = full};
        const bool follows = insertIndex < count;
        // Unchanged gaps are left alone: a new place or tap lays the canvas out again.
        if (gap->targetInfo() == at && gap->childFollows() == follows && gap->hasTapAction() == !full)
            continue;
        gap->setPlace({.layoutIndex = m_layoutIndex, .sectionId = m_sectionId, .rootIndex = m_rootIndex, .slotKey = key,
                       .insertIndex = insertIndex, .isSlotFull = full, .ownerPath = passed,
                       .childFollows = follows});
        if (full)
            gap->setTapAction({});
        else
            gap->setTapAction([=, layoutIndex = m_layoutIndex, sectionId = m_sectionId, rootIndex = m_rootIndex,
                               open = m_context.openPanel] {
                openAddComponentPanel(*controller,
                                      {.layoutIndex = layoutIndex, .sectionId = sectionId, .slotRootIndex = rootIndex,
                                       .slotKey = key, .slotInsertIndex = insertIndex, .slotPathPrefix = passed},
                                      open);
            });
    }

    std::map<std::string, std::unique_ptr<Tile>> previous;
    for (auto& tile : run.tiles)
        previous.emplace(tile->key, std::move(tile));
    run.tiles.clear();
    for (int index = 0; index < count; ++index) {
        const TemplateComponent& child = (*children)[std::size_t(index)];
        const std::string tileKey = canvas::tileKey(
            child, std::to_string(m_rootIndex) + "_" + key + "_" + std::to_string(index) + "_" + child.type);
        std::unique_ptr<Tile> tile;
        if (auto found = previous.find(tileKey); found != previous.end()) {
            tile = std::move(found->second);
            previous.erase(found);
        }
        std::vector<SlotPathSegment> path = m_prefix;
        path.push_back({key, index});
        if (tile) {
            const template_doc::TemplateSelection& selection = controller->selection();
            const bool selected = selection.layout == m_layoutIndex && selection.section == m_sectionId
                                  && selection.component == m_rootIndex && selection.slotPath == path;
            // A placeholder follows its status by being made again, as does a child that gained or lost slots.
            const bool remake = tile->placeholder || child.type == kAiPlaceholderType
                                    ? tile->node != child || tile->selected != selected || tile->path != path
                                    : (tile->toggle != nullptr) != hasOwnSlots(child);
            if (remake) {
                delete tile->frame;
                tile.reset();
            }
        }
        if (!tile)
            tile = makeTile(key, index, child, run.widget);
        tile->key = tileKey;
        syncTile(*tile, key, index, child);
        tile->frame->setPlace({.layoutIndex = m_layoutIndex, .sectionId = m_sectionId, .rootIndex = m_rootIndex,
                               .slotKey = key, .insertIndex = index, .ownerPath = passed, .isSlotFull = full});
        run.tiles.push_back(std::move(tile));
    }
    for (auto& [gone, tile] : previous)
        delete tile->frame;

    std::string shape = std::to_string(count);
    for (const auto& tile : run.tiles)
        shape += "|" + std::to_string(tile->serial);
    if (shape == run.shape)
        return;
    run.shape = shape;
    auto* column = static_cast<QVBoxLayout*>(run.widget->layout());
    while (column->count() > 0)
        delete column->takeAt(0);
    column->addWidget(run.gaps[0]);
    for (int i = 0; i < count; ++i) {
        column->addWidget(run.tiles[std::size_t(i)]->frame);
        column->addWidget(run.gaps[std::size_t(i) + 1]);
    }
}

std::unique_ptr<SlotChildrenBlock::Tile> SlotChildrenBlock::makeTile(const std::string& key, int index,
                                                                     const TemplateComponent& child, QWidget* owner)
{
    auto tile = std::make_unique<Tile>();
    tile->placeholder = child.type == kAiPlaceholderType;
    std::vector<SlotPathSegment> path = m_prefix;
    path.push_back({key, index});
    // Everything made inside the canvas: moving widgets between windows walks their focus chains.
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("slotChildTile"));
    QVBoxLayout* stack = canvas::bareColumn(content, 4);
    if (tile->placeholder) {
        const template_doc::TemplateSelection& selection = m_context.controller->selection();
        const bool selected = selection.layout == m_layoutIndex && selection.section == m_sectionId
                              && selection.component == m_rootIndex && selection.slotPath == path;
        TemplateEditorController* controller = m_context.controller;
        const std::string sectionId = m_sectionId;
        const int layoutIndex = m_layoutIndex;
        const int rootIndex = m_rootIndex;
        stack->addWidget(new AiPlaceholderCard(
            m_context, child, selected,
            [=] {
                if (path.size() == 1)
                    controller->removeComponentFromSlot(sectionId, index, key, rootIndex);
                else
                    controller->removeComponentFromSlotAtPath(path, sectionId, rootIndex);
            },
            [=] { controller->selectSlotChild(layoutIndex, sectionId, rootIndex, path); }, false, content));
        tile->node = child;
        tile->path = path;
        tile->selected = selected;
        tile->synced = true;
    } else {
        if (hasOwnSlots(child)) {
            tile->toggle = new QToolButton(content);
            tile->toggle->setObjectName(QStringLiteral("slotChildToggle"));
            tile->toggle->setAutoRaise(true);
            Tile* raw = tile.get();
            connect(tile->toggle, &QToolButton::clicked, this, [this, raw] {
                const bool open = raw->nested->isHidden();
                if (m_context.state && raw->node.instanceId)
                    m_context.state->setExpanded(*raw->node.instanceId, open);
                raw->nested->setVisible(open);
                raw->shownExpanded = int(open);
                const Theme& theme = RootScope::themeOf(this);
                const auto& t = RootScope::translationsOf(this).templateEditor();
                raw->toggle->setIcon(glyphIcon(icons::rounded(open ? "expand_less" : "expand_more"),
                                               theme.colors.onSurfaceVariant, 18));
                raw->toggle->setToolTip(open ? t.collapseSlots() : t.expandSlots());
            });
        }
        ComponentCardFields fields = canvas::baseCardFields(m_context, child, false, false);
        fields.prefix = tile->toggle;
        tile->card = new ComponentCard(std::move(fields), content);
        stack->addWidget(tile->card);
        if (tile->toggle) {
            tile->nested = new SlotChildrenBlock(m_context, m_layoutIndex, m_sectionId, m_rootIndex, path, child,
                                                 m_depth + 1, content);
            stack->addWidget(tile->nested);
        }
    }
    tile->drag = new SlotChildDraggable({.layoutIndex = m_layoutIndex, .sectionId = m_sectionId, .rootIndex = m_rootIndex,
                                         .slotPath = path, .instanceId = child.instanceId},
                                        content, owner);
    tile->frame = new HalfSplitSlotDropTarget({.layoutIndex = m_layoutIndex, .sectionId = m_sectionId,
                                               .rootIndex = m_rootIndex, .slotKey = key, .insertIndex = index},
                                              tile->drag, owner);
    return tile;
}

void SlotChildrenBlock::syncTile(Tile& tile, const std::string& key, int index, const TemplateComponent& child)
{
    TemplateEditorController* controller = m_context.controller;
    std::vector<SlotPathSegment> path = m_prefix;
    path.push_back({key, index});
    const template_doc::TemplateSelection& selection = controller->selection();
    const bool selected = selection.layout == m_layoutIndex && selection.section == m_sectionId
                          && selection.component == m_rootIndex && selection.slotPath == path;
    tile.drag->setAddress({.layoutIndex = m_layoutIndex, .sectionId = m_sectionId, .rootIndex = m_rootIndex,
                           .slotPath = path, .instanceId = child.instanceId});
    if (tile.placeholder)
        return;
    if (const bool expanded = !child.instanceId || !m_context.state || m_context.state->isExpanded(*child.instanceId);
        tile.toggle && tile.shownExpanded != int(expanded)) {
        tile.shownExpanded = int(expanded);
        const Theme& theme = RootScope::themeOf(this);
        const auto& t = RootScope::translationsOf(this).templateEditor();
        tile.toggle->setIcon(glyphIcon(icons::rounded(expanded ? "expand_less" : "expand_more"),
                                       theme.colors.onSurfaceVariant, 18));
        tile.toggle->setToolTip(expanded ? t.collapseSlots() : t.expandSlots());
        tile.nested->setVisible(expanded);
    }
    if (tile.synced && tile.node == child && tile.selected == selected && tile.path == path) {
        if (tile.nested)
            tile.nested->sync(m_layoutIndex, m_sectionId, m_rootIndex, path, child);
        return;
    }
    const int layoutIndex = m_layoutIndex;
    const std::string sectionId = m_sectionId;
    const int rootIndex = m_rootIndex;
    ComponentCardFields fields = canvas::baseCardFields(m_context, child, selected, false);
    fields.onTap = [=] { controller->selectSlotChild(layoutIndex, sectionId, rootIndex, path); };
    fields.onDelete = [=] {
        if (path.size() == 1)
            controller->removeComponentFromSlot(sectionId, index, key, rootIndex);
        else
            controller->removeComponentFromSlotAtPath(path, sectionId, rootIndex);
    };
    fields.onDuplicate = [=] { controller->duplicateSlotChildAtPath(layoutIndex, path, sectionId, rootIndex); };
    fields.onCopyToPage = [=](const std::string& page, const std::string& section) {
        controller->copySlotChildToOtherPageSection(path, rootIndex, sectionId, page, section);
    };
    if (child.isInlineCustom() && m_context.aiEditSelection)
        fields.onAiEdit = [=, edit = m_context.aiEditSelection] {
            controller->selectSlotChild(layoutIndex, sectionId, rootIndex, path);
            edit();
        };
    tile.card->setFields(std::move(fields));
    tile.node = child;
    tile.path = path;
    tile.selected = selected;
    tile.synced = true;
    if (tile.nested)
        tile.nested->sync(m_layoutIndex, m_sectionId, m_rootIndex, path, child);
}

void SlotChildrenBlock::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.fillRect(rect(), m_tinted ? withOpacity(theme.colors.primary, 0.1) : theme.cardColor);
    // The line on the start side.
    const QRectF line = mirrored(QRectF(0, 0, 2, height()), QRectF(rect()), layoutDirection());
    p.fillRect(line, withOpacity(theme.dividerColor, 0.2));
}

}  // namespace selvo::ui
