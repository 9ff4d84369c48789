#include "selvo_deroruda/src/storefront/template_editor/property_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/custom_component_tools.h"
#include "selvo_deroruda/src/storefront/template_editor/inspector_seams.h"
#include "selvo_deroruda/src/storefront/template_editor/property_panel_rules.h"
#include "selvo_deroruda/src/storefront/template_editor/reference_inspector.h"
#include "selvo_deroruda/src/storefront/template_inspector/theme_panel.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/compact_field_widgets.h"
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

using template_doc::TemplateEditorController;


namespace {

QFrame* panelDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setForegroundRole(QPalette::Mid);
    return line;
}

// A wrapped message measured once per text, font and width in the process:
// every selection builds a new panel, and its nested layouts ask each label
// for its sizes dozens of times.
class MessageLabel final : public QLabel {
public:
    using QLabel::QLabel;

    [[nodiscard]] QSize sizeHint() const override { return measured(-1, [this] { return QLabel::sizeHint(); }); }
    [[nodiscard]] QSize minimumSizeHint() const override
    {
        return measured(-2, [this] { return QLabel::minimumSizeHint(); });
    }
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return measured(width, [this, width] { return QSize(0, QLabel::heightForWidth(width)); }).height();
    }

private:
    template <typename Measure>
    QSize measured(int width, const Measure& measure) const
    {
        static QHash<QString, QSize> sizes;
        if (sizes.size() > 256)
            sizes.clear();
        // The label's part of the key is built again only when the label changes
        // (a font's key is a long text, made anew at every call).
        const QFont shown = font();
        if (m_keyed.isNull() || m_text != text() || m_font != shown || m_name != objectName() ||
            m_minimumHeight != minimumHeight()) {
            m_text = text();
            m_font = shown;
            m_name = objectName();
            m_minimumHeight = minimumHeight();
            m_keyed = QStringLiteral("%1|%2|%3|%4|").arg(m_name, shown.key(), m_text).arg(m_minimumHeight);
        }
        const QString key = m_keyed + QString::number(width);
        if (const auto found = sizes.constFind(key); found != sizes.constEnd())
            return *found;
        const QSize size = measure();
        sizes.insert(key, size);
        return size;
    }

    mutable QString m_keyed;
    mutable QString m_text;
    mutable QFont m_font;
    mutable QString m_name;
    mutable int m_minimumHeight = 0;
};

QWidget* centredMessage(const QString& text, int height, const char* name, QWidget* parent)
{
    auto* label = new MessageLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setForegroundRole(QPalette::PlaceholderText);
    label->setMinimumHeight(height);
    return label;
}

std::optional<Json> textOrNone(const QString& text)
{
    return text.isEmpty() ? std::nullopt : std::optional<Json>(Json(text.toStdString()));
}

std::string selectionKey(const template_doc::TemplateSelection& s)
{
    std::string key = std::to_string(s.layout.value_or(-1)) + "/" + s.section.value_or("") + "/"
                      + std::to_string(s.component.value_or(-1));
    for (int i : s.childPath.value_or(std::vector<int>{}))
        key += "c" + std::to_string(i);
    for (const auto& segment : s.slotPath.value_or(std::vector<template_doc::SlotPathSegment>{}))
        key += "s" + segment.key + ":" + std::to_string(segment.index);
    return key;
}

AiCustomComponentEdit customEdit(const template_doc::TemplateComponent& node, const Json& values)
{
    AiCustomComponentEdit edit;
    edit.currentCode = QString::fromStdString(node.code.value_or(""));
    edit.currentPropsSchema = node.propsSchema ? node.propsSchema->json() : Json::object();
    edit.currentProps = values;
    if (node.slotsSchema)
        edit.currentSlotsSchema = node.slotsSchema->json();
    if (node.slotChildren) {
        OrderedJson children = OrderedJson::object();
        for (const auto& [name, nodes] : *node.slotChildren) {
            OrderedJson list = OrderedJson::array();
            for (const template_doc::TemplateComponent& child : nodes)
                list.push_back(child.toJson().value());
            children[name] = std::move(list);
        }
        edit.currentSlots = Json(std::move(children));
    }
    if (node.slotsLayout) {
        OrderedJson layout = OrderedJson::object();
        for (const auto& [breakpoint, arrangement] : *node.slotsLayout)
            layout[breakpoint] = arrangement.toJson().value();
        edit.currentSlotsLayout = Json(std::move(layout));
    }
    return edit;
}

}  // namespace

QWidget* buildPropertyGroups(const PropertyGroupsInput& input, QWidget* parent)
{
    const auto& t = builderTranslations(parent).templateEditor();
    auto* box = new QWidget(parent);
    box->setObjectName(QStringLiteral("propertyGroups"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    const PropertyGroupKeys groups = groupPropertyKeys(input.fieldSchema, input.sharedSchema);
    const auto addField = [&](const std::string& key) {
        const Json value = input.values.isObject() && input.values.contains(key) ? input.values[key] : Json();
        auto update = input.onUpdateProperty;
        column->addWidget(new PropertyField(
            QString::fromStdString(key), input.fieldSchema[key], value.isNull() ? std::nullopt : std::optional(value),
            [update, key](std::optional<Json> changed) {
                if (update)
                    update(key, std::move(changed));
            },
            PropertyField::Extras{.onRequestAiCode = input.onRequestAiCode,
                                  .onAiEditCustomComponent = input.onAiEditCustomComponent,
                                  .allProps = input.values,
                                  .onUpdateProperty = input.onUpdateProperty,
                                  .compact = input.compact},
            box));
    };
    for (const std::string& key : groups.simple)
        addField(key);
    for (const std::string& key : groups.complex)
        addField(key);
    if (!groups.shared.empty()) {
        auto* heading = new QWidget(box);
        heading->setObjectName(QStringLiteral("sharedPropertiesHeading"));
        auto* row = new QHBoxLayout(heading);
        row->setContentsMargins(0, 8, 0, 0);
        row->setSpacing(6);
        auto* icon = new QLabel(heading);
        icon->setPixmap(glyphIcon(icons::rounded("share"), RootScope::themeOf(parent).colors.onSurfaceVariant, 16).pixmap(16, 16));
        row->addWidget(icon);
        auto* title = new StartLabel(t.sharedProperties(), heading);
        title->setFont(RootScope::themeOf(parent).text.titleSmall.withWeight(600).font());
        row->addWidget(title, 1);
        column->addWidget(heading);
        for (const std::string& key : groups.shared)
            addField(key);
    }
    return box;
}

PropertyPanel::PropertyPanel(TemplateEditorController* controller, bool compact, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_compact(compact)
{
    setObjectName(QStringLiteral("templateEditorPropertiesPane"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(compact ? 24 : 16, 12, compact ? 24 : 16, 16);
    m_column->setSpacing(12);
    m_column->addStretch(1);
    if (controller)
        connect(controller, &TemplateEditorController::changed, this, &PropertyPanel::render);
    render();
}

void PropertyPanel::writeProperty(const std::string& key, std::optional<Json> value)
{
    if (!m_controller)
        return;
    // The shown values first: the notification then finds nothing new to build.
    OrderedJson next = m_values.isObject() ? m_values.value() : OrderedJson::object();
    if (value)
        next[key] = value->value();
    else
        next.erase(key);
    m_values = Json(std::move(next));
    if (m_layoutChild)
        m_controller->updateChildProperty(key, std::move(value));
    else
        m_controller->updateComponentProperty(key, std::move(value));
}

void PropertyPanel::render()
{
    if (!m_controller)
        return;
    const auto resolved = resolvePanelNode(*m_controller);
    std::string key;
    std::string identity;  // what the panel stands for: a build for another closes its pickers
    Json values;
    bool valuesShown = false;  // else only the title field and a message show
    if (const auto* problem = std::get_if<PanelProblem>(&resolved)) {
        key = "problem" + std::to_string(int(*problem));
        identity = key;
    } else {
        const PanelNode& at = std::get<PanelNode>(resolved);
        const template_doc::TemplateComponent& node = at.node;
        if (node.type == "reference") {
            key = "ref_" + node.instanceId.value_or("") + "_" + node.refId.value_or("") + "_"
                  + (node.refVersion ? std::to_string(*node.refVersion) : std::string());
            identity = key;
        } else {
            values = panelValues(*m_controller, node);
            const std::optional<Json> schema = componentSchemaFor(*m_controller, node);
            const Json fieldSchema = schema ? panelFieldSchema(m_controller->rawSchema()["sharedComponentsPropsSchema"], node,
                                                               *schema, values)
                                            : Json();
            std::string slotText;
            for (const SlotSummaryRow& row : slotsSummary(node))
                slotText += row.label.toStdString() + "=" + std::to_string(row.count) + ";";
            key = "node_" + node.type + "_" + node.instanceId.value_or("") + "_" + (schema ? "s" : "n") + "_"
                  + fieldSchema.dump() + "_" + slotText + "_" + selectionKey(m_controller->selection());
            identity = "node_" + node.type + "_" + node.instanceId.value_or("") + "_" + selectionKey(m_controller->selection());
            valuesShown = fieldSchema.size() > 0 || node.type == "custom";
        }
    }
    if (key == m_key && (values == m_values || !valuesShown)) {
        m_values = values;
        if (m_title)
            if (const auto* at = std::get_if<PanelNode>(&resolved))
                m_title->setValue(QString::fromStdString(at->node.title.value_or("")));
        return;
    }
    // The same node changed elsewhere (a teammate, the canvas) while one of its
    // fields' pickers is open: built again once the pick is written.
    if (identity == m_identity && heldByOpenRoutes(this, [self = QPointer<PropertyPanel>(this)] {
            if (self)
                self->render();
        }))
        return;
    m_key = key;
    m_identity = identity;
    m_values = values;
    rebuild();
}

void PropertyPanel::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange || !m_content)
        return;
    // The fields' labels, hints and options worded anew; the values are the ones shown.
    m_key.clear();
    render();
}

void PropertyPanel::clearContent()
{
    m_title = nullptr;
    if (!m_content)
        return;
    // A field may be reporting the edit that led here: it goes once that returns.
    m_column->removeWidget(m_content);
    m_content->hide();
    m_content->deleteLater();
    m_content = nullptr;
}

void PropertyPanel::rebuild()
{
    ++m_builds;
    clearContent();
    const auto& t = builderTranslations(this).templateEditor();
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("propertyPanelContent"));
    auto* column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_column->insertWidget(0, m_content);

    const auto resolved = resolvePanelNode(*m_controller);
    if (const auto* problem = std::get_if<PanelProblem>(&resolved)) {
        const QString text = *problem == PanelProblem::noSelection ? t.selectComponentToEditItsProperties()
                             : *problem == PanelProblem::componentNotFound ? t.componentNotFound()
                                                                            : t.componentSchemaNotFound();
        column->addWidget(centredMessage(text, 200, "propertyPanelMessage", m_content));
        return;
    }
    const PanelNode& at = std::get<PanelNode>(resolved);
    const template_doc::TemplateComponent& node = at.node;
    m_layoutChild = at.layoutChild;
    QPointer<PropertyPanel> self(this);
    PropertyField::UpdateProperty update = [self](const std::string& key, std::optional<Json> value) {
        if (self)
            self->writeProperty(key, std::move(value));
    };

    if (node.type == "reference") {
        column->addWidget(makeReferenceInspector(m_controller, node, update, m_compact, m_content));
        return;
    }
    const std::optional<Json> schema = componentSchemaFor(*m_controller, node);
    if (!schema) {
        column->addWidget(centredMessage(t.componentSchemaNotFound(), 200, "propertyPanelMessage", m_content));
        return;
    }
    const Json shared = m_controller->rawSchema()["sharedComponentsPropsSchema"];
    const Json fieldSchema = panelFieldSchema(shared, node, *schema, m_values);
    const Theme& theme = RootScope::themeOf(this);

    // Breadcrumb of a nested child: the parent links back to the section's root component.
    if (at.nested) {
        const auto [parentName, nodeName] = breadcrumbNames(*m_controller, node);
        auto* crumb = new QWidget(m_content);
        crumb->setObjectName(QStringLiteral("propertyBreadcrumb"));
        auto* row = new QHBoxLayout(crumb);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* link = new QPushButton(parentName, crumb);
        link->setObjectName(QStringLiteral("propertyBreadcrumbParent"));
        link->setProperty("variant", QStringLiteral("text"));
        link->setCursor(Qt::PointingHandCursor);
        const template_doc::TemplateSelection selection = m_controller->selection();
        connect(link, &QPushButton::clicked, this, [this, selection] {
            if (m_controller && selection.layout && selection.section && selection.component)
                m_controller->selectComponent(*selection.layout, *selection.section, *selection.component);
        });
        row->addWidget(link);
        auto* chevron = new QLabel(crumb);
        chevron->setPixmap(glyphIcon(icons::rounded("chevron_right", true), theme.colors.onSurfaceVariant, 16, isRightToLeft())
                               .pixmap(16, 16));
        row->addWidget(chevron);
        auto* name = new StartLabel(nodeName, crumb);
        name->setObjectName(QStringLiteral("propertyBreadcrumbNode"));
        name->setFont(theme.text.bodyMedium.withWeight(700).font());
        row->addWidget(name, 1);
        column->addWidget(crumb);
        column->addWidget(panelDivider(m_content));
    }

    // Slots summary, read-only.
    if (const std::vector<SlotSummaryRow> slotRows = slotsSummary(node); !slotRows.empty()) {
        column->addWidget(panelDivider(m_content));
        auto* heading = new StartLabel(t.slotsLabel(), m_content);
        heading->setFont(theme.text.titleSmall.withWeight(600).font());
        column->addWidget(heading);
        for (const SlotSummaryRow& slot : slotRows) {
            auto* line = new StartLabel(slot.label + QStringLiteral(" (%1 %2)").arg(slot.count).arg(t.items()), m_content);
            line->setObjectName(QStringLiteral("propertySlotRow"));
            column->addWidget(line);
        }
        column->addWidget(panelDivider(m_content));
    }

    PropertyField::AiEditCustomComponent aiEdit;
    if (node.type == "custom") {
        QPointer<TemplateEditorController> controller(m_controller);
        aiEdit = [controller](QWidget* context, AiCustomComponentEdit edit) -> QCoro::Task<> {
            if (!context || !controller)
                co_return;
            // A named task: temporaries inside a co_await expression are not safe with this compiler.
            auto dialog = openAiComponentDialog(context, {.edit = std::move(edit), .controller = controller});
            co_await std::move(dialog);
        };
        const Json values = m_values;
        const template_doc::TemplateComponent custom = node;
        const bool compact = m_compact;
        column->addWidget(makeCustomComponentHeader(
            {.onAiEdit =
                 [self, aiEdit, custom, values] {
                     if (self)
                         aiEdit(self, customEdit(custom, values));
                 },
             .onEditPropsSchema =
                 [self, custom, values, update] {
                     const Json current = custom.propsSchema ? custom.propsSchema->json()
                                          : values["propsSchema"].isObject() ? values["propsSchema"]
                                                                             : Json::object();
                     [](QPointer<PropertyPanel> panel, Json schema, PropertyField::UpdateProperty write) -> QCoro::Task<> {
                         if (!panel)
                             co_return;
                         auto dialog = showPropsSchemaEditorDialog(panel, std::move(schema));
                         const std::optional<Json> chosen = co_await std::move(dialog);
                         if (chosen && panel)
                             write("propsSchema", *chosen);
                     }(self, current, update);
                 },
             .onEditCode =
                 [self, custom, fieldSchema, compact, update] {
                     [](QPointer<PropertyPanel> panel, template_doc::TemplateComponent node, Json schema, bool compact,
                        PropertyField::UpdateProperty write) -> QCoro::Task<> {
                         if (!panel)
                             co_return;
                         // The code as it stands now: the inline field may have changed it since this header was made.
                         if (const Json shown = panel->m_values["code"]; shown.isString())
                             node.code = shown->get<std::string>();
                         auto dialog = showComponentCodeEditorDialog(
                             panel, QString::fromStdString(node.code.value_or("")), compact, schema,
                             node.slotsSchema ? std::optional(node.slotsSchema->json()) : std::nullopt);
                         const std::optional<QString> text = co_await std::move(dialog);
                         if (!text || !panel)
                             co_return;
                         write("code", textOrNone(*text));
                         if (panel) {  // the inline Code field shows the applied code, not the one it held
                             panel->m_values = Json();
                             panel->render();
                         }
                     }(self, custom, fieldSchema, compact, update);
                 },
             .onSaveToLibrary =
                 [self, controller] {
                     [](QPointer<PropertyPanel> panel, QPointer<TemplateEditorController> c) -> QCoro::Task<> {
                         ReraviriStoresBloc* stores = panel ? ReraviriStoresBloc::of(panel) : nullptr;
                         if (!stores || !stores->state().store || !c)
                             co_return;  // no current store: nothing happens
                         const QString storeId = QString::fromStdString(stores->state().store->id);
                         auto save = saveCustomToLibraryFromInspector(panel, c, storeId);
                         const std::optional<selvo::TemplateComponent> saved = co_await std::move(save);
                         if (saved && panel)
                             showFloatingSnackBar(panel, [](const i18n::Translations& t) {
                                 return t.templateEditor().savedToLibrary();
                             });
                     }(self, controller);
                 }},
            m_content));
    }

    // The title.
    auto* title = new EditorInput({.hint = componentDisplayName(*m_controller, node.type),
                                   .value = QString::fromStdString(node.title.value_or("")),
                                   .onChanged =
                                       [self](const QString& text) {
                                           // The node's own name, never a prop: a schema may have a
                                           // prop named "title" (the hero's) with its own field below.
                                           if (self && self->m_controller)
                                               self->m_controller->updateComponentTitle(text.toStdString());
                                       }},
                                  nullptr);
    title->editor()->setObjectName(QStringLiteral("propertyTitleInput"));
    m_title = title;
    auto* titleShell = new EditorFieldShell(t.componentTitle(), nullptr, title, m_content);
    titleShell->setObjectName(QStringLiteral("propertyTitleField"));
    column->addWidget(titleShell);

    if (fieldSchema.size() == 0) {
        column->addWidget(centredMessage(t.noPropertiesToConfigure(), 300, "propertyPanelNoProps", m_content));
        return;
    }
    column->addWidget(buildPropertyGroups({.values = m_values,
                                           .fieldSchema = fieldSchema,
                                           .sharedSchema = shared,
                                           .compact = m_compact,
                                           .onUpdateProperty = update,
                                           .onAiEditCustomComponent = aiEdit,
                                           .onRequestAiCode = inspectorRequestAiCode()},
                                          m_content));
}

}  // namespace selvo::ui
