#include "selvo_deroruda/src/template_editor/canvas_children.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/ai_placeholder_card.h"
#include "selvo_deroruda/src/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/template_editor/component_card.h"
#include "selvo_deroruda/src/template_editor/component_tile.h"
#include "selvo_deroruda/src/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"
#include "selvo_deroruda/widgets/flow_layout.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using template_doc::SlotPathSegment;
using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

constexpr std::string_view kAiPlaceholder = "selvo_ai_placeholder";

QVBoxLayout* bareColumn(QWidget* owner, int spacing = 0)
{
    auto* column = new QVBoxLayout(owner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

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

// The card fields every node shares: name, title, picture.
ComponentCardFields baseFields(const CanvasContext& context, const TemplateComponent& node, bool selected, bool compact)
{
    ComponentCardFields fields{
        .controller = context.controller,
        .name = cardName(*context.controller, node),
        .title = node.title ? std::optional(QString::fromStdString(*node.title)) : std::nullopt,
        .imageUrl = cardImageUrl(*context.controller, node),
        .isSelected = selected,
        .compact = compact,
    };
    return fields;
}

std::optional<std::vector<SlotPathSegment>> prefixOrNone(const std::vector<SlotPathSegment>& prefix)
{
    return prefix.empty() ? std::nullopt : std::optional(prefix);
}

}  // namespace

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

GridChildrenArea::GridChildrenArea(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                                   std::vector<int> parentPath, const TemplateComponent& node, int depth, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("gridChildrenArea"));
    QVBoxLayout* column = bareColumn(this);
    if (depth >= canvas::kMaxCanvasDepth || !context.controller)
        return;
    TemplateEditorController* controller = context.controller;
    const auto openAdd = [=](int childIndex) {
        return [=] {
            openAddComponentPanel(*controller,
                                  {.layoutIndex = layoutIndex, .sectionId = sectionId, .layoutRootIndex = rootIndex,
                                   .layoutParentPath = parentPath, .layoutChildIndex = childIndex},
                                  context.openPanel);
        };
    };
    const int count = int(node.children.size());
    if (count == 0) {
        auto* empty = new GridEmptyDropTarget(layoutIndex, sectionId, rootIndex, parentPath, this);
        empty->setTapAction(openAdd(0));
        column->addWidget(empty);
        return;
    }

    const template_doc::TemplateSelection& selection = controller->selection();
    const auto tileFor = [&](int index, QWidget* owner) -> QWidget* {
        const TemplateComponent& child = node.children[std::size_t(index)];
        std::vector<int> path = parentPath;
        path.push_back(index);
        const bool selected = selection.layout == layoutIndex && selection.section == sectionId
                              && selection.component == rootIndex && selection.childPath == path;
        ComponentCardFields fields = baseFields(context, child, selected, true);
        if (child.type != kAiPlaceholder && template_doc::LayoutComponentTypes::isLayout(child.type))
            fields.child = new GridChildrenArea(context, layoutIndex, sectionId, rootIndex, path, child, depth + 1);
        fields.onTap = [=] { controller->selectChildPath(layoutIndex, sectionId, rootIndex, path); };
        fields.onDelete = [=] { controller->removeChildFromLayoutComponentAtPath(index, layoutIndex, parentPath, rootIndex, sectionId); };
        if (child.type != kAiPlaceholder) {
            fields.onDuplicate = [=] {
                controller->duplicateChildInLayoutComponentAtPath(index, layoutIndex, parentPath, rootIndex, sectionId);
            };
            fields.onCopyToPage = [=](const std::string& page, const std::string& section) {
                controller->copyLayoutChildToOtherPageSection(index, parentPath, rootIndex, sectionId, page, section);
            };
            if (child.type == "custom" && context.aiEditSelection)
                fields.onAiEdit = [=, edit = context.aiEditSelection] {
                    controller->selectChildPath(layoutIndex, sectionId, rootIndex, path);
                    edit();
                };
        }
        QWidget* card = child.type == kAiPlaceholder
                            ? static_cast<QWidget*>(new AiPlaceholderCard(context, child, selected, fields.onDelete,
                                                                          fields.onTap, true, owner))
                            : new ComponentCard(std::move(fields));
        auto* target = new GridChildDropTarget(layoutIndex, sectionId, rootIndex, parentPath, index, card);
        return new GridChildDraggable({.layoutIndex = layoutIndex, .sectionId = sectionId, .rootIndex = rootIndex,
                                       .parentPath = parentPath, .childIndex = index, .instanceId = child.instanceId},
                                      target, owner);
    };

    const canvas::ChildArrangement arrangement = canvas::arrangementOf(node, controller->breakpoint());
    const int gap = int(arrangement.gap);
    auto* children = new QWidget(this);
    children->setObjectName(QStringLiteral("gridChildren"));
    switch (arrangement.kind) {
    case canvas::ChildArrangement::Kind::stacked: {
        QVBoxLayout* stack = bareColumn(children, gap);
        for (int i = 0; i < count; ++i)
            stack->addWidget(tileFor(i, children));
        break;
    }
    case canvas::ChildArrangement::Kind::wrappingRow: {
        auto* flow = new FlowLayout(children, gap, gap);
        for (int i = 0; i < count; ++i) {
            QWidget* tile = tileFor(i, children);
            tile->setFixedWidth(180);
            flow->addWidget(tile);
        }
        break;
    }
    case canvas::ChildArrangement::Kind::grid: {
        QVBoxLayout* lines = bareColumn(children);
        for (const std::vector<int>& indices : canvas::gridLines(count, arrangement.columns)) {
            auto* line = new QHBoxLayout;
            line->setSpacing(gap);
            for (const int i : indices)
                line->addWidget(tileFor(i, children), 1, Qt::AlignTop);
            // A short last line keeps one column's width per tile.
            for (std::size_t filler = indices.size(); filler < std::size_t(arrangement.columns); ++filler) {
                auto* cell = new QWidget(children);
                cell->setObjectName(QStringLiteral("gridFillerCell"));
                line->addWidget(cell, 1);
            }
            lines->addLayout(line);
        }
        break;
    }
    }
    column->addWidget(children);
    column->addSpacing(3);
    auto* end = new GridChildDropTarget(layoutIndex, sectionId, rootIndex, parentPath, count, new GridEndDropZone, this);
    end->setObjectName(QStringLiteral("gridEndDropTarget"));
    end->setTapAction(openAdd(count));
    column->addWidget(end);
}

SlotChildrenBlock::SlotChildrenBlock(CanvasContext context, int layoutIndex, std::string sectionId, int rootIndex,
                                     std::vector<SlotPathSegment> prefix, const TemplateComponent& node, int depth,
                                     QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("slotChildrenBlock"));
    QVBoxLayout* column = bareColumn(this);
    TemplateEditorController* controller = context.controller;
    const std::optional<canvas::SlotArrangement> arrangement =
        controller && depth < canvas::kMaxCanvasDepth ? canvas::slotArrangement(node, controller->breakpoint())
                                                      : std::nullopt;
    if (!arrangement) {
        hide();
        return;
    }
    column->setContentsMargins(10, 8, 8, 8);  // the start line is painted in the first 2 px
    const template_doc::TemplateSelection& selection = controller->selection();
    m_tinted = selection.layout == layoutIndex && selection.section == sectionId && selection.component == rootIndex
               && !selection.hasChild();
    const std::optional<std::vector<SlotPathSegment>> passed = prefixOrNone(prefix);

    const auto slotChildTile = [&](const std::string& key, int index, QWidget* owner) -> QWidget* {
        const TemplateComponent& child = (*node.slotChildren->find(key))[std::size_t(index)];
        std::vector<SlotPathSegment> path = prefix;
        path.push_back({key, index});
        const bool selected = selection.layout == layoutIndex && selection.section == sectionId
                              && selection.component == rootIndex && selection.slotPath == path;
        const bool hasSlots = child.slotsSchema && child.slotsSchema->size() > 0 && child.type != kAiPlaceholder;
        auto* content = new QWidget(owner);
        content->setObjectName(QStringLiteral("slotChildTile"));
        QVBoxLayout* stack = bareColumn(content, 4);
        ComponentCardFields fields = baseFields(context, child, selected, false);
        QWidget* nested = nullptr;
        if (hasSlots) {
            const std::optional<std::string> id = child.instanceId;
            const bool expanded = !id || !context.state || context.state->isExpanded(*id);
            auto* toggle = new QToolButton(content);
            toggle->setObjectName(QStringLiteral("slotChildToggle"));
            toggle->setAutoRaise(true);
            const Theme& theme = RootScope::themeOf(owner);
            const auto& t = RootScope::translationsOf(owner).templateEditor();
            const QColor iconColor = theme.colors.onSurfaceVariant;
            const auto show = [=, collapse = t.collapseSlots(), expand = t.expandSlots()](bool open) {
                toggle->setIcon(glyphIcon(icons::rounded(open ? "expand_less" : "expand_more"), iconColor, 18));
                toggle->setToolTip(open ? collapse : expand);
            };
            show(expanded);
            fields.prefix = toggle;
            nested = new SlotChildrenBlock(context, layoutIndex, sectionId, rootIndex, path, child, depth + 1, content);
            nested->setVisible(expanded);
            connect(toggle, &QToolButton::clicked, nested, [=, state = context.state] {
                const bool open = !nested->isVisible();
                if (state && id)
                    state->setExpanded(*id, open);
                nested->setVisible(open);
                show(open);
            });
        }
        fields.onTap = [=] { controller->selectSlotChild(layoutIndex, sectionId, rootIndex, path); };
        fields.onDelete = [=] {
            if (path.size() == 1)
                controller->removeComponentFromSlot(sectionId, index, key, rootIndex);
            else
                controller->removeComponentFromSlotAtPath(path, sectionId, rootIndex);
        };
        if (child.type != kAiPlaceholder) {
            fields.onDuplicate = [=] { controller->duplicateSlotChildAtPath(layoutIndex, path, sectionId, rootIndex); };
            fields.onCopyToPage = [=](const std::string& page, const std::string& section) {
                controller->copySlotChildToOtherPageSection(path, rootIndex, sectionId, page, section);
            };
            if (child.type == "custom" && context.aiEditSelection)
                fields.onAiEdit = [=, edit = context.aiEditSelection] {
                    controller->selectSlotChild(layoutIndex, sectionId, rootIndex, path);
                    edit();
                };
        }
        if (child.type == kAiPlaceholder)
            stack->addWidget(new AiPlaceholderCard(context, child, selected, fields.onDelete, fields.onTap, false, content));
        else
            stack->addWidget(new ComponentCard(std::move(fields), content));
        if (nested)
            stack->addWidget(nested);
        return new SlotChildDraggable({.layoutIndex = layoutIndex, .sectionId = sectionId, .rootIndex = rootIndex,
                                       .slotPath = path, .instanceId = child.instanceId},
                                      content, owner);
    };

    const auto slotRun = [&](const std::string& key, QWidget* owner) -> QWidget* {
        auto* run = new QWidget(owner);
        run->setObjectName(QStringLiteral("slotRun-") + QString::fromStdString(key));
        QVBoxLayout* stack = bareColumn(run);
        const bool full = canvas::isSlotFull(node, key);
        const template_doc::ComponentList* children = node.slotChildren ? node.slotChildren->find(key) : nullptr;
        const int count = children ? int(children->size()) : 0;
        const auto gap = [&](int insertIndex) {
            auto* target = new SlotDropTarget({.layoutIndex = layoutIndex, .sectionId = sectionId, .rootIndex = rootIndex,
                                               .slotKey = key, .insertIndex = insertIndex, .isSlotFull = full,
                                               .ownerPath = passed, .childFollows = insertIndex < count},
                                              run);
            if (!full)
                target->setTapAction([=, open = context.openPanel] {
                    openAddComponentPanel(*controller,
                                          {.layoutIndex = layoutIndex, .sectionId = sectionId, .slotRootIndex = rootIndex,
                                           .slotKey = key, .slotInsertIndex = insertIndex, .slotPathPrefix = passed},
                                          open);
                });
            stack->addWidget(target);
        };
        gap(0);
        for (int i = 0; i < count; ++i) {
            QWidget* tile = slotChildTile(key, i, run);
            stack->addWidget(new HalfSplitSlotDropTarget({.layoutIndex = layoutIndex, .sectionId = sectionId,
                                                          .rootIndex = rootIndex, .slotKey = key, .insertIndex = i,
                                                          .ownerPath = passed, .isSlotFull = full},
                                                         tile, run));
            gap(i + 1);
        }
        return run;
    };

    std::function<QWidget*(const canvas::SlotArrangement&, QWidget*, int)> build =
        [&](const canvas::SlotArrangement& part, QWidget* owner, int spacing) -> QWidget* {
        if (part.isLeaf())
            return part.keys.empty() ? nullptr : slotRun(part.keys.front(), owner);
        auto* box = new QWidget(owner);
        QBoxLayout* line = part.row ? static_cast<QBoxLayout*>(new QHBoxLayout(box)) : bareColumn(box);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(spacing);
        for (const canvas::SlotArrangement& inner : part.parts)
            if (QWidget* shown = build(inner, box, 8))
                line->addWidget(shown, part.row ? 1 : 0, part.row ? Qt::AlignTop : Qt::Alignment());
        return box;
    };
    // Without a slot layout the slots follow each other with no gap.
    const bool laidOut = canvas::slotLayoutFor(node, controller->breakpoint()) != nullptr;
    if (QWidget* shown = build(*arrangement, this, laidOut ? 8 : 0))
        column->addWidget(shown);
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
