#include "selvo_deroruda/src/template_editor/component_tile.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/ai_placeholder_card.h"
#include "selvo_deroruda/src/template_editor/canvas_parts.h"
#include "selvo_deroruda/src/template_editor/draggable_widget.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/src/template_editor/reference_source_cache.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

constexpr int toggleWidth = 30;

bool slotsSchemaPresent(const TemplateComponent& node)
{
    return node.slotsSchema && node.slotsSchema->size() > 0;
}

// The 30 × 30 handle a layout node is dragged by; a tap on it selects the node.
class LayoutDragHandle final : public QLabel {
public:
    LayoutDragHandle(std::function<void()> onTap, QWidget* parent) : QLabel(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("componentTileHandle"));
        setFixedSize(30, 30);
        setAlignment(Qt::AlignCenter);
        setCursor(Qt::OpenHandCursor);
        setPixmap(glyphIcon(icons::rounded("drag_indicator"), RootScope::themeOf(parent).colors.onSurfaceVariant, 18)
                      .pixmap(18, 18));
    }
    void setOnTap(std::function<void()> onTap) { m_onTap = std::move(onTap); }

protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        event->accept();
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap) {
            const std::function<void()> tap = m_onTap;
            tap();
        }
    }

private:
    std::function<void()> m_onTap;
};

}  // namespace

void CanvasState::setExpanded(const std::string& instanceId, bool expanded)
{
    if (expanded)
        foldedSlots.erase(instanceId);
    else
        foldedSlots.insert(instanceId);
}

ComponentTileAndSlots::ComponentTileAndSlots(const CanvasContext& context, TileAddress address, TemplateComponent node,
                                             QWidget* parent)
    : QWidget(parent),
      m_context(std::make_unique<CanvasContext>(context)),
      m_controller(context.controller),
      m_state(context.state),
      m_address(std::move(address)),
      m_node(std::move(node))
{
    setObjectName(QStringLiteral("templateTile"));
    m_column = canvas::bareColumn(this, 0);
    resolveShown();
    render();
}

ComponentTileAndSlots::~ComponentTileAndSlots() = default;

std::string ComponentTileAndSlots::keyOf(const TileAddress& address, const TemplateComponent& node)
{
    return canvas::tileKey(node, std::to_string(address.layout) + "_" + address.section + "_"
                                     + std::to_string(address.component) + "_" + node.type);
}

void ComponentTileAndSlots::setNode(TileAddress address, TemplateComponent node)
{
    const bool sameNode = m_node == node;
    m_address = std::move(address);
    if (!sameNode) {
        m_node = std::move(node);
        resolveShown();
    }
    render();
}

bool ComponentTileAndSlots::computeSelected() const
{
    if (!m_controller)
        return false;
    const template_doc::TemplateSelection& s = m_controller->selection();
    return s.layout == m_address.layout && s.section == m_address.section && s.component == m_address.component
           && !s.hasChild();
}

void ComponentTileAndSlots::resolveShown()
{
    m_shown = m_node;
    if (!m_node.isReference()) {
        m_lookup.reset();
        return;
    }
    auto lookup = ReferenceSourceCache::fetch(*m_node.refId);
    if (lookup != m_lookup) {
        m_lookup = lookup;
        connect(m_lookup.get(), &ReferenceLookup::finished, this, [this] {
            resolveShown();
            render();
        });
    }
    if (const auto& entry = m_lookup->entry()) {
        m_shown = m_node.copyWith([&](TemplateComponent& n) {
            n.slotsSchema = entry->slotsSchema;
            n.slotsLayout = template_editor::decodeSlotsLayout(entry->slotsLayout);
        });
    }
}

bool ComponentTileAndSlots::hasSlots() const
{
    return slotsSchemaPresent(m_shown);
}

bool ComponentTileAndSlots::isExpanded() const
{
    return !m_node.instanceId || m_state->isExpanded(*m_node.instanceId);
}

void ComponentTileAndSlots::render()
{
    if (!m_controller)
        return;
    const bool selected = computeSelected();
    if (selected != m_selected) {
        m_selected = selected;
        update();
    }
    const bool placeholder = m_node.type == canvas::kAiPlaceholderType;
    const bool isLayout = !placeholder && template_doc::LayoutComponentTypes::isLayout(m_node.type);
    const bool wantsToggle = !placeholder && hasSlots();
    // A placeholder follows its status by being made again; other nodes keep their card.
    const bool remake = !m_drop || placeholder != m_builtPlaceholder || isLayout != m_builtLayout
                        || wantsToggle != m_builtToggle
                        || (placeholder && (m_syncedNode != m_node || m_syncedSelected != selected
                                            || !(m_syncedAddress == m_address)));
    if (remake)
        buildContent();
    syncContent();
    syncSlots();
}

void ComponentTileAndSlots::buildContent()
{
    delete m_drop;
    m_drop = nullptr;
    m_card = nullptr;
    m_drag = nullptr;
    m_children = nullptr;
    m_toggle = nullptr;
    m_synced = false;
    const bool placeholder = m_node.type == canvas::kAiPlaceholderType;
    const bool isLayout = !placeholder && template_doc::LayoutComponentTypes::isLayout(m_node.type);
    m_builtPlaceholder = placeholder;
    m_builtLayout = isLayout;
    m_builtToggle = !placeholder && hasSlots();
    TemplateEditorController* controller = m_controller;
    const TileAddress at = m_address;
    QWidget* content = nullptr;
    if (placeholder) {
        auto* card = new AiPlaceholderCard(
            *m_context, m_node, m_selected, [controller, at] { controller->removeComponent(at.section, at.component); },
            [controller, at] { controller->selectComponent(at.layout, at.section, at.component); }, false, this);
        m_drag = new ComponentDraggable({.layoutIndex = at.layout, .sectionId = at.section,
                                         .componentIndex = at.component, .instanceId = m_node.instanceId},
                                        card, this);
        content = m_drag;
        m_syncedNode = m_node;
        m_syncedSelected = m_selected;
        m_syncedAddress = m_address;
    } else {
        ComponentCardFields fields = canvas::baseCardFields(*m_context, m_shown, m_selected, false);
        if (m_builtToggle) {
            m_toggle = new QToolButton(this);
            m_toggle->setObjectName(QStringLiteral("templateTileSlotToggle"));
            m_toggle->setAutoRaise(true);
            m_toggle->setFixedWidth(toggleWidth);
            connect(m_toggle, &QToolButton::clicked, this, [this] {
                if (!m_node.instanceId)
                    return;
                m_state->setExpanded(*m_node.instanceId, !isExpanded());
                retranslate();
                syncSlots();
            });
            fields.leading = m_toggle;
        } else if (isLayout) {
            auto* handle = new LayoutDragHandle({}, this);
            m_drag = new ComponentDraggable({.layoutIndex = at.layout, .sectionId = at.section,
                                             .componentIndex = at.component, .instanceId = m_node.instanceId},
                                            handle, this);
            m_drag->setFixedSize(30, 30);
            fields.leading = m_drag;
        }
        if (isLayout) {
            m_children = new GridChildrenArea(*m_context, at.layout, at.section, at.component, {}, m_node, 0, this);
            fields.child = m_children;
        }
        m_card = new ComponentCard(std::move(fields), this);
        if (isLayout || !m_drag) {
            // A layout node drags by its handle only; any other card whole.
            if (!isLayout)
                m_drag = new ComponentDraggable({.layoutIndex = at.layout, .sectionId = at.section,
                                                 .componentIndex = at.component, .instanceId = m_node.instanceId},
                                                m_card, this);
        }
        content = isLayout ? static_cast<QWidget*>(m_card) : m_drag;
    }
    // A drop during a drag goes in before this component.
    m_drop = new HalfSplitDropTarget(at.layout, at.section, at.component, content,
                                     template_editor::insertBeforeOverlayHeight(m_node.type), this);
    m_column->insertWidget(0, m_drop);
    retranslate();
}

void ComponentTileAndSlots::syncContent()
{
    const TileAddress at = m_address;
    m_drop->setPlace(at.layout, at.section, at.component);
    if (m_drag)
        m_drag->setAddress({.layoutIndex = at.layout, .sectionId = at.section, .componentIndex = at.component,
                            .instanceId = m_node.instanceId});
    if (!m_card)
        return;
    if (m_children)
        m_children->sync(at.layout, at.section, at.component, {}, m_node);
    if (m_synced && m_syncedNode == m_node && m_syncedSelected == m_selected && m_syncedAddress == at
        && m_shown == m_syncedShown)
        return;
    TemplateEditorController* controller = m_controller;
    ComponentCardFields fields = canvas::baseCardFields(*m_context, m_shown, m_selected, false);
    fields.onTap = [controller, at] { controller->selectComponent(at.layout, at.section, at.component); };
    fields.onDuplicate = [controller, at] { controller->duplicateComponent(at.layout, at.section, at.component); };
    fields.onCopyToPage = [controller, at](const std::string& page, const std::string& section) {
        controller->copyRootComponentToOtherPageSection(at.component, at.section, page, section);
    };
    if (m_node.isInlineCustom() && m_context->aiEditSelection)
        fields.onAiEdit = [controller, at, edit = m_context->aiEditSelection] {
            controller->selectComponent(at.layout, at.section, at.component);
            edit();
        };
    fields.onDelete = [controller, at] { controller->removeComponent(at.section, at.component); };
    m_card->setFields(std::move(fields));
    if (m_builtLayout && !m_builtToggle)
        if (auto* handle = dynamic_cast<LayoutDragHandle*>(m_drag->content()))
            handle->setOnTap([controller, at] { controller->selectComponent(at.layout, at.section, at.component); });
    m_synced = true;
    m_syncedNode = m_node;
    m_syncedShown = m_shown;
    m_syncedSelected = m_selected;
    m_syncedAddress = at;
}

void ComponentTileAndSlots::syncSlots()
{
    const bool wanted = hasSlots() && isExpanded() && m_node.type != canvas::kAiPlaceholderType;
    if (!wanted) {
        delete m_slots;
        m_slots = nullptr;
        return;
    }
    if (m_slots) {
        m_slots->sync(m_address.layout, m_address.section, m_address.component, {}, m_shown);
        return;
    }
    m_slots = new SlotChildrenBlock(*m_context, m_address.layout, m_address.section, m_address.component, {}, m_shown, 0,
                                    this);
    m_column->addWidget(m_slots);
}

void ComponentTileAndSlots::retranslate()
{
    if (!m_toggle)
        return;
    const Theme& theme = RootScope::themeOf(this);
    const auto& t = RootScope::translationsOf(this).templateEditor();
    const bool expanded = isExpanded();
    m_toggle->setToolTip(expanded ? t.collapseSlots() : t.expandSlots());
    m_toggle->setIcon(glyphIcon(icons::rounded(expanded ? "unfold_less" : "unfold_more"), theme.colors.onSurfaceVariant, 18));
}

void ComponentTileAndSlots::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void ComponentTileAndSlots::paintEvent(QPaintEvent*)
{
    // The frame: a card, tinted while the root itself is selected.
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = squircle(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCardBorderRadius);
    p.fillPath(shape, theme.cardColor);
    if (m_selected)
        p.fillPath(shape, withOpacity(theme.colors.primary, 0.1));
}

}  // namespace selvo::ui
