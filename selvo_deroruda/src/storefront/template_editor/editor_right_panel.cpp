#include "selvo_deroruda/src/storefront/template_editor/editor_right_panel.h"

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_bars.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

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
    m_tabBar = new EditorTabBar(m_tabs, false, true, this);
    column->addWidget(m_tabBar);
    m_body = new QScrollArea(this);
    m_body->setObjectName(QStringLiteral("templateEditorRightPanelBody"));
    m_body->setWidgetResizable(true);
    m_body->setFrameShape(QFrame::NoFrame);
    m_body->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_stack = new QWidget;
    m_stack->setObjectName(QStringLiteral("templateEditorRightPanelStack"));
    auto* stack = new QVBoxLayout(m_stack);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    stack->addStretch(1);
    m_body->setWidget(m_stack);
    column->addWidget(m_body, 1);
    connect(m_tabs, &EditorTabController::indexChanged, this, &EditorRightPanel::onTabChanged);
    if (m_controller) {
        m_seen = m_controller->selection();
        connect(m_controller, &TemplateEditorController::changed, this, &EditorRightPanel::onControllerChanged);
    }
}

EditorRightPanel::~EditorRightPanel() = default;

void EditorRightPanel::setPaneFactory(PaneFactory factory)
{
    m_paneFactory = std::move(factory);
    if (m_active) {
        dropBodies();
        buildBodies();
    }
}

void EditorRightPanel::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    setVisible(active);
    if (active)
        buildBodies();
    else
        dropBodies();
}

QWidget* EditorRightPanel::paneOf(int tab) const
{
    return tab >= 0 && tab < static_cast<int>(m_bodies.size()) ? m_bodies[static_cast<std::size_t>(tab)].data() : nullptr;
}

QWidget* EditorRightPanel::pane() const
{
    return paneOf(m_tabs->index());
}

void EditorRightPanel::buildBodies()
{
    auto* column = static_cast<QVBoxLayout*>(m_stack->layout());
    for (int tab = 0; tab < EditorTabController::count; ++tab) {
        auto& body = m_bodies[static_cast<std::size_t>(tab)];
        if (body)
            continue;
        body = m_paneFactory ? m_paneFactory(tab, m_stack) : new QWidget(m_stack);
        column->insertWidget(tab, body);
        if (tab == EditorTabController::properties)
            m_propertiesFor = m_controller ? std::optional(m_controller->selection()) : std::nullopt;
    }
    showCurrent();
}

void EditorRightPanel::dropBodies()
{
    for (auto& body : m_bodies)
        delete body.data();
    m_propertiesFor.reset();
}

void EditorRightPanel::showCurrent()
{
    for (int tab = 0; tab < EditorTabController::count; ++tab)
        if (QWidget* body = paneOf(tab))
            body->setVisible(tab == m_tabs->index());
}

void EditorRightPanel::onTabChanged()
{
    if (!m_active)
        return;
    showCurrent();
    scrollToTop();
}

void EditorRightPanel::scrollToTop()
{
    QScrollBar* bar = m_body->verticalScrollBar();
    const int from = bar->value();
    m_scroll.reset();
    if (from == 0)
        return;
    Clock* clock = RootScope::clockOf(this);
    const milliseconds start = clock->now();
    m_scroll = clock->startFrames(this, [this, bar, from, start, clock] {
        const double t = std::min(1.0, static_cast<double>((clock->now() - start).count()) / 200.0);
        const double eased = 1 - (1 - t) * (1 - t) * (1 - t);
        bar->setValue(static_cast<int>(std::lround(from * (1 - eased))));
        if (t >= 1.0 && m_scroll)
            m_scroll->stop();
    });
}

void EditorRightPanel::onControllerChanged()
{
    if (!m_controller)
        return;
    const TemplateSelection selection = m_controller->selection();
    // A fresh property panel for every new selection value.
    if (m_active && m_propertiesFor && !(*m_propertiesFor == selection)) {
        const int index = EditorTabController::properties;
        auto& body = m_bodies[static_cast<std::size_t>(index)];
        // A field of the old panel may be the sender (the breadcrumb): it goes once that returns.
        if (body) {
            // It no longer follows the controller: this notification would build it again for nothing.
            disconnect(m_controller, nullptr, body, nullptr);
            for (QObject* inside : body->findChildren<QObject*>())
                disconnect(m_controller, nullptr, inside, nullptr);
            body->hide();
            static_cast<QVBoxLayout*>(m_stack->layout())->removeWidget(body);
            body->deleteLater();
        }
        body = m_paneFactory ? m_paneFactory(index, m_stack) : new QWidget(m_stack);
        static_cast<QVBoxLayout*>(m_stack->layout())->insertWidget(index, body);
        m_propertiesFor = selection;
        showCurrent();
    }
    const bool moved = !m_seen || !sameComponent(*m_seen, selection);
    m_seen = selection;
    if (!namesComponent(selection) || !moved || m_tabs->index() == EditorTabController::properties)
        return;
    // After the notification, not inside it.
    QMetaObject::invokeMethod(
        this, [this] { m_tabs->setIndex(EditorTabController::properties); }, Qt::QueuedConnection);
}

}  // namespace selvo::ui
