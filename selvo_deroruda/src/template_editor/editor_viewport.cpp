#include "selvo_deroruda/src/template_editor/editor_viewport.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/drag_drop_session.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/widgets/layout_boxes.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace selvo::ui {

using template_doc::TemplateComponent;
using template_doc::TemplateEditorController;

// One section of a layout row: its name and its root components' tiles.
struct EditorViewport::SectionCard final {
    int layout = 0;
    std::string section;
    QWidget* card = nullptr;
    QVBoxLayout* tiles = nullptr;
    QLabel* empty = nullptr;
    std::vector<ComponentTileAndSlots*> shown;
};

namespace {

// The canvas column's width for a breakpoint on a wide window.
int columnWidth(const std::string& breakpoint)
{
    if (breakpoint == "sm")
        return 420;
    if (breakpoint == "lg")
        return 1180;
    return 840;
}

// A section's card: a dashed outline with rounded corners.
class SectionFrame final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPen pen(withAlpha(RootScope::themeOf(this).colors.outline, 110), 1, Qt::DashLine);
        p.setPen(pen);
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    }
};

}  // namespace

EditorViewport::EditorViewport(TemplateEditorController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("templateEditorViewport"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(12);
    m_column->addStretch(1);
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

void EditorViewport::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        m_rowsKey.clear();
        refresh();
    }
}

void EditorViewport::refresh()
{
    if (!m_controller)
        return;
    const template_doc::TemplateSchema& schema = m_controller->schema();
    const template_doc::TemplatePageSchema* page = schema.pages.find(m_controller->currentPageId());
    if (!page && !schema.pages.empty())
        page = &schema.pages.entries().front().second;
    std::vector<std::string> keys;
    if (page)
        for (const auto& [key, rows] : page->layout)
            keys.push_back(key);
    const std::string layoutKey = template_editor::resolveLayoutKey(m_controller->breakpoint(), keys);
    std::string rowsKey = page ? page->id + "|" + layoutKey : std::string();
    if (page)
        if (const auto* rows = page->layout.find(layoutKey))
            for (const auto& row : rows->vector()) {
                rowsKey += "|" + row.type;
                for (const std::string& section : row.children.vector())
                    rowsKey += "," + section;
            }
    const int wideWidth = columnWidth(layoutKey);
    const QWidget* top = window();
    const int width = top && top->width() < 600 ? static_cast<int>(top->width() * 0.95) : wideWidth;
    setMaximumWidth(width);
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
    const auto& t = builderTranslations(this).templateEditor();
    const Theme& theme = RootScope::themeOf(this);
    const template_doc::TemplateSchema& schema = m_controller->schema();
    const template_doc::TemplatePageSchema* page = schema.pages.find(m_controller->currentPageId());
    if (!page && !schema.pages.empty())
        page = &schema.pages.entries().front().second;
    if (!page) {
        m_empty = new QLabel(t.noPageSchema(), this);
        m_empty->setObjectName(QStringLiteral("templateEditorNoPageSchema"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_column->addWidget(m_empty);
        m_column->addStretch(1);
        return;
    }
    std::vector<std::string> keys;
    for (const auto& [key, rows] : page->layout)
        keys.push_back(key);
    const std::string layoutKey = template_editor::resolveLayoutKey(m_controller->breakpoint(), keys);
    const auto* rows = page->layout.find(layoutKey);
    int layoutIndex = 0;
    for (const auto& row : rows ? rows->vector() : std::vector<template_doc::TemplatePageRowSchema>{}) {
        auto* rowBox = new QWidget(this);
        rowBox->setObjectName(QStringLiteral("templateEditorRow"));
        auto* line = new QHBoxLayout(rowBox);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        for (const std::string& sectionId : row.children.vector()) {
            auto card = std::make_unique<SectionCard>();
            card->layout = layoutIndex;
            card->section = sectionId;
            card->card = new SectionFrame(rowBox);
            card->card->setObjectName(QStringLiteral("templateSection-") + QString::fromStdString(sectionId));
            auto* column = new QVBoxLayout(card->card);
            column->setContentsMargins(8, 8, 8, 8);
            column->setSpacing(0);
            const template_doc::TemplateSectionSchema* sectionSchema = page->sections.find(sectionId);
            auto* title = new StartLabel(
                QString::fromStdString(sectionSchema && !sectionSchema->name.empty() ? sectionSchema->name : sectionId),
                card->card);
            title->setObjectName(QStringLiteral("templateSectionTitle"));
            title->setFont(theme.text.labelMedium.font());
            title->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(title);
            column->addSpacing(4);
            card->tiles = new QVBoxLayout;
            card->tiles->setSpacing(0);
            column->addLayout(card->tiles);
            card->empty = new QLabel(t.dragComponentsHere(), card->card);
            card->empty->setObjectName(QStringLiteral("templateSectionEmpty"));
            card->empty->setAlignment(Qt::AlignCenter);
            card->empty->setForegroundRole(QPalette::PlaceholderText);
            card->empty->setMinimumHeight(56);
            column->addWidget(card->empty);
            line->addWidget(card->card, 1);
            m_cards.push_back(std::move(card));
        }
        m_column->addWidget(rowBox);
        ++layoutIndex;
    }
    m_column->addStretch(1);
}

void EditorViewport::syncSection(SectionCard& card)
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
            tile = new ComponentTileAndSlots(m_controller, &m_state, std::move(address), node, card.card);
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
        for (ComponentTileAndSlots* tile : next)
            card.tiles->removeWidget(tile);
        for (ComponentTileAndSlots* tile : next)
            card.tiles->addWidget(tile);
    }
    for (ComponentTileAndSlots* tile : next)
        if (tile->node().instanceId)
            m_tiles[*tile->node().instanceId] = tile;
    card.shown = std::move(next);
    card.empty->setVisible(card.shown.empty());
}

}  // namespace selvo::ui
