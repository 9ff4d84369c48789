#include "selvo_deroruda/src/template_editor/editor_viewport.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/canvas_rules.h"
#include "selvo_deroruda/src/template_editor/section_card.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace selvo::ui {

using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

// One section of a layout row: its card and the root tiles it holds.
struct EditorViewport::Section final {
    int layout = 0;
    std::string section;
    SectionCardWidget* card = nullptr;
    std::vector<ComponentTileAndSlots*> shown;
};

namespace {

// The page schema shown: the current page's, else the first one.
const template_doc::TemplatePageSchema* shownPage(const TemplateEditorController& controller)
{
    const template_doc::TemplateSchema& schema = controller.schema();
    const template_doc::TemplatePageSchema* page = schema.pages.find(controller.currentPageId());
    if (!page && !schema.pages.empty())
        page = &schema.pages.entries().front().second;
    return page;
}

std::string layoutKeyOf(const TemplateEditorController& controller, const template_doc::TemplatePageSchema& page)
{
    std::vector<std::string> keys;
    for (const auto& [key, rows] : page.layout)
        keys.push_back(key);
    return template_editor::resolveLayoutKey(controller.breakpoint(), keys);
}

}  // namespace

EditorViewport::EditorViewport(TemplateEditorController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("templateEditorViewport"));
    m_column->setContentsMargins(8, 8, 8, 8);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    // The actions reach the screen's through the viewport, so cards made before
    // the screen set them still run them.
    m_context = {.controller = controller,
                 .state = &m_state,
                 .openPanel = [this](const AddComponentTarget& target) {
                     if (const auto open = m_actions.openPanel)
                         open(this, target);
                 },
                 .aiEditSelection = [this] {
                     if (const auto edit = m_actions.aiEditSelection)
                         edit(this);
                 },
                 // The run outlives the card that starts it (the card is rebuilt as its
                 // status changes): its store and notices come from the canvas.
                 .aiRunContext = [this](QWidget*) {
                     return m_actions.aiRunContext ? m_actions.aiRunContext(this) : template_doc::AiRunContext{};
                 },
                 .aiPlaceholderSettings = [this](const std::string& instanceId) {
                     if (const auto settings = m_actions.aiPlaceholderSettings)
                         settings(this, instanceId);
                 }};
    m_refresh = new template_doc::DragSafeRefresh([this] { refresh(); }, this);
    if (m_controller)
        m_refresh->follow(m_controller);
    refresh();
}

EditorViewport::~EditorViewport() = default;

ComponentTileAndSlots* EditorViewport::tile(const std::string& instanceId) const
{
    auto found = m_tiles.find(instanceId);
    return found == m_tiles.end() ? nullptr : found->second;
}

SectionCardWidget* EditorViewport::sectionCard(int layoutIndex, const std::string& sectionKey) const
{
    for (const auto& card : m_cards)
        if (card->layout == layoutIndex && card->section == sectionKey)
            return card->card;
    return nullptr;
}

void EditorViewport::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_rowsKey.clear();
        refresh();
    }
}

void EditorViewport::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (window() != m_watchedWindow) {
        // The column follows the window's width (95 % of it below 600 px).
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
        applyWidth();
    }
}

bool EditorViewport::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Resize)
        applyWidth();
    return QWidget::eventFilter(watched, event);
}

void EditorViewport::applyWidth()
{
    if (!m_controller)
        return;
    const QWidget* top = window();
    const canvas::ColumnWidth column = canvas::canvasColumnWidth(top ? top->width() : 1280, m_controller->breakpoint());
    setMaximumWidth(int(column.width));
    m_column->setContentsMargins(column.margin, column.margin, column.margin, column.margin);
}

void EditorViewport::refresh()
{
    if (!m_controller)
        return;
    const template_doc::TemplatePageSchema* page = shownPage(*m_controller);
    std::string rowsKey = "|";
    if (page) {
        const std::string layoutKey = layoutKeyOf(*m_controller, *page);
        rowsKey = page->id + "|" + m_controller->currentPageId() + "|" + layoutKey;
        if (const auto* rows = page->layout.find(layoutKey))
            for (const auto& row : rows->vector()) {
                rowsKey += "|" + row.type;
                for (const std::string& section : row.children.vector())
                    rowsKey += "," + section;
            }
        if (const auto* sections = &page->sections)
            for (const auto& [key, section] : *sections)
                rowsKey += "#" + key + ":" + section.name + ":" + section.description.value_or("-");
    }
    applyWidth();
    if (rowsKey != m_rowsKey) {
        m_rowsKey = rowsKey;
        rebuildRows();
    }
    for (auto& card : m_cards)
        syncSection(*card);
}

void EditorViewport::rebuildRows()
{
    m_cards.clear();
    m_tiles.clear();
    while (QLayoutItem* item = m_column->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_empty = nullptr;
    const template_doc::TemplatePageSchema* page = shownPage(*m_controller);
    if (!page) {
        m_empty = new QLabel(QStringLiteral("No page schema"), this);
        m_empty->setObjectName(QStringLiteral("templateEditorNoPageSchema"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setFont(RootScope::themeOf(this).text.bodyLarge.font());
        m_column->addWidget(m_empty);
        m_column->addStretch(1);
        return;
    }
    // Section titles come from the current page's schema; an unknown current page shows the first one's rows.
    const template_doc::TemplatePageSchema* current = m_controller->schema().pages.find(m_controller->currentPageId());
    const auto* rows = page->layout.find(layoutKeyOf(*m_controller, *page));
    int layoutIndex = 0;
    for (const auto& row : rows ? rows->vector() : std::vector<template_doc::TemplatePageRowSchema>{}) {
        auto* rowBox = new QWidget(this);
        rowBox->setObjectName(QStringLiteral("templateEditorRow"));
        const bool sideBySide = row.type == "row";
        QBoxLayout* line = sideBySide ? static_cast<QBoxLayout*>(new QHBoxLayout(rowBox)) : new QVBoxLayout(rowBox);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        for (const std::string& sectionId : row.children.vector()) {
            const template_doc::TemplateSectionSchema* sectionSchema = current ? current->sections.find(sectionId) : nullptr;
            const QString title = QString::fromStdString(sectionSchema && !sectionSchema->name.empty() ? sectionSchema->name
                                                                                                      : sectionId);
            const std::optional<QString> subtitle =
                sectionSchema && sectionSchema->description
                    ? std::optional(QString::fromStdString(*sectionSchema->description))
                    : std::nullopt;
            auto section = std::make_unique<Section>();
            section->layout = layoutIndex;
            section->section = sectionId;
            section->card = new SectionCardWidget(m_context, layoutIndex, sectionId, title, subtitle, rowBox);
            section->card->setAiAction([this, card = section->card, layoutIndex, sectionId] {
                if (const auto action = m_actions.sectionAi)
                    action(card, layoutIndex, sectionId);
            });
            line->addWidget(section->card, sideBySide ? 1 : 0, sideBySide ? Qt::AlignTop : Qt::Alignment());
            m_cards.push_back(std::move(section));
        }
        m_column->addWidget(rowBox);
        // Rows follow each other with no gap; the cards' own margins part them.
        ++layoutIndex;
    }
    m_column->addStretch(1);
}

void EditorViewport::syncSection(Section& card)
{
    const template_doc::TemplatePage* page = m_controller->data().pages.find(m_controller->currentPageId());
    const template_doc::TemplateSectionData* section = page ? page->sections.find(card.section) : nullptr;
    const std::vector<TemplateComponent> none;
    const std::vector<TemplateComponent>& components = section ? section->components.vector() : none;

    // Tiles are found again by key: kept, moved, updated; only new nodes get new tiles.
    std::map<std::string, ComponentTileAndSlots*> previous;
    for (ComponentTileAndSlots* tile : card.shown)
        previous.emplace(ComponentTileAndSlots::keyOf(tile->address(), tile->node()), tile);
    std::vector<ComponentTileAndSlots*> next;
    next.reserve(components.size());
    for (int i = 0; i < static_cast<int>(components.size()); ++i) {
        const TemplateComponent& node = components[static_cast<std::size_t>(i)];
        TileAddress address{card.layout, card.section, i};
        const std::string key = ComponentTileAndSlots::keyOf(address, node);
        ComponentTileAndSlots* tile = nullptr;
        if (auto found = previous.find(key); found != previous.end()) {
            tile = found->second;
            previous.erase(found);
            tile->setNode(std::move(address), node);
        } else {
            tile = new ComponentTileAndSlots(m_context, std::move(address), node, card.card);
            tile->setContentsMargins(0, 3, 0, 3);
        }
        next.push_back(tile);
    }
    for (auto& [key, tile] : previous) {
        if (tile->node().instanceId)
            m_tiles.erase(*tile->node().instanceId);
        delete tile;
    }
    bool sameOrder = next.size() == card.shown.size();
    for (std::size_t i = 0; sameOrder && i < next.size(); ++i)
        sameOrder = next[i] == card.shown[i];
    if (!sameOrder) {
        QVBoxLayout* entries = card.card->entries();
        for (ComponentTileAndSlots* tile : next)
            entries->removeWidget(tile);
        for (ComponentTileAndSlots* tile : next)
            entries->addWidget(tile);
    }
    for (ComponentTileAndSlots* tile : next)
        if (tile->node().instanceId)
            m_tiles[*tile->node().instanceId] = tile;
    card.shown = std::move(next);
    card.card->setComponentCount(int(card.shown.size()), section != nullptr);
}

}  // namespace selvo::ui
