#include "selvo_deroruda/src/template_editor/component_tile.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/drop_targets.h"
#include "selvo_deroruda/src/template_editor/reference_source_cache.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/widgets/layout_boxes.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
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

// The name the catalogue gives a type, else the node's own title or type.
QString displayName(const TemplateEditorController* controller, const TemplateComponent& node)
{
    if (node.title && !node.title->empty())
        return QString::fromStdString(*node.title);
    if (controller) {
        const Json entry = controller->componentSchemasJson()[node.type];
        if (const Json name = entry["name"]; name.isString())
            return QString::fromStdString(name->get<std::string>());
    }
    if (node.isReference() && node.refId)
        return QString::fromStdString(*node.refId);
    return QString::fromStdString(node.type);
}

bool slotsSchemaPresent(const TemplateComponent& node)
{
    return node.slotsSchema && node.slotsSchema->size() > 0;
}

// The node's slots with their children's names: one line per slot.
class SlotBlock final : public QWidget {
public:
    SlotBlock(const TemplateEditorController* controller, const TemplateComponent& node, QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("templateTileSlots"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 0, 12, 10);
        column->setSpacing(2);
        for (const auto& [key, definition] : node.slotsSchema->json()->items()) {
            QStringList names;
            if (const template_doc::ComponentList* children = node.slotChildren ? node.slotChildren->find(key) : nullptr)
                for (const TemplateComponent& child : children->vector())
                    names << displayName(controller, child);
            auto* line = new StartLabel(QStringLiteral("%1: %2").arg(QString::fromStdString(key),
                                                                      names.isEmpty() ? QStringLiteral("–")
                                                                                      : names.join(QStringLiteral(", "))),
                                        this);
            line->setObjectName(QStringLiteral("templateTileSlot-") + QString::fromStdString(key));
            line->setWordWrap(true);
            line->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(line);
        }
    }
};

}  // namespace

void CanvasState::setExpanded(const std::string& instanceId, bool expanded)
{
    if (expanded)
        foldedSlots.erase(instanceId);
    else
        foldedSlots.insert(instanceId);
}

ComponentTileAndSlots::ComponentTileAndSlots(TemplateEditorController* controller, CanvasState* state,
                                             TileAddress address, TemplateComponent node, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_state(state), m_address(std::move(address)), m_node(std::move(node))
{
    setObjectName(QStringLiteral("templateTile"));
    setAttribute(Qt::WA_Hover);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_head = new QWidget(this);
    m_head->setObjectName(QStringLiteral("templateTileHead"));
    auto* row = new QHBoxLayout(m_head);
    row->setContentsMargins(14, 8, 14, 8);
    m_name = new StartLabel(QString(), m_head);
    m_name->setObjectName(QStringLiteral("templateTileName"));
    row->addWidget(m_name, 1);
    // A drop during a drag goes in before this component.
    m_drop = new HalfSplitDropTarget(m_address.layout, m_address.section, m_address.component, m_head,
                                     template_editor::insertBeforeOverlayHeight(m_node.type), this);
    m_column->addWidget(m_drop);
    resolveShown();
    refreshSelection();
    render();
}

ComponentTileAndSlots::~ComponentTileAndSlots() = default;

std::string ComponentTileAndSlots::keyOf(const TileAddress& address, const TemplateComponent& node)
{
    if (node.instanceId && !node.instanceId->empty())
        return *node.instanceId;
    return std::to_string(address.layout) + "_" + address.section + "_" + std::to_string(address.component) + "_"
           + node.type;
}

void ComponentTileAndSlots::setNode(TileAddress address, TemplateComponent node)
{
    const bool sameNode = m_node == node;
    m_address = std::move(address);
    m_drop->setPlace(m_address.layout, m_address.section, m_address.component);
    if (!sameNode) {
        m_node = std::move(node);
        resolveShown();
        render();
    }
    refreshSelection();
}

void ComponentTileAndSlots::refreshSelection()
{
    bool selected = false;
    if (m_controller && !m_node.isReference()) {
        const template_doc::TemplateSelection& s = m_controller->selection();
        selected = s.layout == m_address.layout && s.section == m_address.section && s.component == m_address.component
                   && !s.hasChild();
    }
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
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
    m_name->setText(displayName(m_controller, m_shown));
    if (hasSlots() && !m_toggle) {
        // Made only for nodes with slots: most tiles never need one.
        m_toggle = new QToolButton(m_head);
        m_toggle->setObjectName(QStringLiteral("templateTileSlotToggle"));
        m_toggle->setAutoRaise(true);
        m_toggle->setFixedWidth(toggleWidth);
        connect(m_toggle, &QToolButton::clicked, this, [this] {
            if (!m_node.instanceId)
                return;
            m_state->setExpanded(*m_node.instanceId, !isExpanded());
            render();
        });
        static_cast<QHBoxLayout*>(m_head->layout())->addWidget(m_toggle);
    } else if (!hasSlots() && m_toggle) {
        delete m_toggle;
        m_toggle = nullptr;
    }
    retranslate();
    rebuildSlots();
}

void ComponentTileAndSlots::rebuildSlots()
{
    const bool wanted = hasSlots() && isExpanded();
    delete m_slots;
    m_slots = nullptr;
    if (!wanted)
        return;
    m_slots = new SlotBlock(m_controller, m_shown, this);
    m_column->addWidget(m_slots);
}

void ComponentTileAndSlots::retranslate()
{
    const Theme& theme = RootScope::themeOf(this);
    m_name->setFont(theme.text.titleSmall.font());
    if (!m_toggle)
        return;
    const auto& t = builderTranslations(this).templateEditor();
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
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(1, 1, -1, -3);
    if (m_node.isReference()) {
        // The standard card: the fill inside its outline, never tinted.
        p.fillPath(squircle(box, kCardBorderRadius), theme.cardColor);
        p.setPen(QPen(withAlpha(theme.colors.outline, 50), 1));
        p.drawPath(squircle(box, kCardBorderRadius));
        return;
    }
    // A soft shadow two pixels down, then the card.
    for (int spread = 3; spread >= 1; --spread)
        p.fillPath(squircle(box.translated(0, 2).adjusted(-spread, -spread + 1, spread, spread), kCardBorderRadius + spread),
                   withOpacity(theme.colors.shadow, 0.1 / spread));
    p.fillPath(squircle(box, kCardBorderRadius), theme.cardColor);
    if (m_selected)
        p.fillPath(squircle(box, kCardBorderRadius), withOpacity(theme.colors.primary, 0.1));
}

void ComponentTileAndSlots::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_controller)
        m_controller->selectComponent(m_address.layout, m_address.section, m_address.component);
    QWidget::mouseReleaseEvent(event);
}

}  // namespace selvo::ui
