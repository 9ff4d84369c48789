#include "selvo_deroruda/src/template_editor/editor_right_panel.h"

#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/editor_bars.h"
#include "selvo_deroruda/src/template_editor/editor_tabs.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace selvo::ui {

using template_doc::TemplateEditorController;
using template_doc::TemplateSelection;

namespace {

// The selection names a component (a root, a layout child or a slot child).
bool namesComponent(const TemplateSelection& s)
{
    return s.layout && s.section && s.component;
}

bool sameComponent(const TemplateSelection& a, const TemplateSelection& b)
{
    return a.layout == b.layout && a.section == b.section && a.component == b.component && a.slotPath == b.slotPath;
}

}  // namespace

EditorRightPanel::EditorRightPanel(TemplateEditorController* controller, EditorTabController* tabs, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_tabs(tabs)
{
    setObjectName(QStringLiteral("templateEditorRightPanel"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_tabBar = new EditorTabBar(m_tabs, false, this);
    column->addWidget(m_tabBar);
    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("templateEditorRightPanelBody"));
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    column->addWidget(m_body, 1);
    connect(m_tabs, &EditorTabController::indexChanged, this, &EditorRightPanel::onTabChanged);
    if (m_controller) {
        m_seen = m_controller->selection();
        connect(m_controller, &TemplateEditorController::changed, this, &EditorRightPanel::onControllerChanged);
    }
}

void EditorRightPanel::setPaneFactory(PaneFactory factory)
{
    m_paneFactory = std::move(factory);
    if (m_active)
        rebuildPane();
}

void EditorRightPanel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    setVisible(active);
    if (active) {
        rebuildPane();
    } else {
        m_body->takeWidget();
        delete m_pane;
        m_pane = nullptr;
    }
}

void EditorRightPanel::onTabChanged()
{
    if (!m_active)
        return;
    rebuildPane();
    // A new pane starts at its top.
    m_body->verticalScrollBar()->setValue(0);
}

void EditorRightPanel::onControllerChanged()
{
    if (!m_controller)
        return;
    const TemplateSelection selection = m_controller->selection();
    const bool moved = !m_seen || !sameComponent(*m_seen, selection);
    m_seen = selection;
    if (!namesComponent(selection) || !moved || m_tabs->index() == EditorTabController::properties)
        return;
    // After the notification, not inside it.
    QMetaObject::invokeMethod(
        this, [this] { m_tabs->setIndex(EditorTabController::properties); }, Qt::QueuedConnection);
}

void EditorRightPanel::rebuildPane()
{
    QWidget* pane = m_paneFactory ? m_paneFactory(m_tabs->index(), m_body) : new QWidget(m_body);
    m_body->takeWidget();
    delete m_pane;
    m_pane = pane;
    m_body->setWidget(m_pane);
}

}  // namespace selvo::ui
