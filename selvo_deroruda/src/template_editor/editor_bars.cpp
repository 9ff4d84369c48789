#include "selvo_deroruda/src/template_editor/editor_bars.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/platform/url_launcher.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/template_editor/template_editor_rules.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui {

using template_doc::TemplateEditorController;

namespace {

constexpr const char* kBreakpoints[] = {"sm", "md", "lg"};

QString breakpointGlyph(std::string_view breakpoint)
{
    if (breakpoint == "sm")
        return QStringLiteral("smartphone");
    if (breakpoint == "md")
        return QStringLiteral("tablet");
    return QStringLiteral("desktop_windows");
}

}  // namespace

TemplateEditorNav::TemplateEditorNav(TemplateEditorController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("templateEditorNav"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    for (const char* name : kBreakpoints) {
        auto* button = new QToolButton(this);
        button->setObjectName(QStringLiteral("templateEditorBreakpoint-") + QLatin1String(name));
        button->setToolTip(QLatin1String(name));
        button->setAutoRaise(true);
        button->setCheckable(true);
        button->setFixedSize(32, 32);
        button->setIconSize(QSize(18, 18));
        connect(button, &QToolButton::clicked, this, [this, name] {
            if (m_controller)
                m_controller->setBreakpoint(name);
        });
        row->addWidget(button);
        m_buttons.push_back(button);
    }
    if (m_controller)
        connect(m_controller, &TemplateEditorController::changed, this, &TemplateEditorNav::render);
    render();
}

QToolButton* TemplateEditorNav::button(const QString& breakpoint) const
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (breakpoint == QLatin1String(kBreakpoints[i]))
            return m_buttons[i];
    return nullptr;
}

void TemplateEditorNav::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        render();
}

void TemplateEditorNav::render()
{
    const bool hasPage = m_controller && !m_controller->schema().pages.empty();
    const Theme& theme = RootScope::themeOf(this);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        QToolButton* button = m_buttons[i];
        button->setVisible(hasPage);
        const bool current = m_controller && m_controller->breakpoint() == kBreakpoints[i];
        button->setChecked(current);
        button->setIcon(glyphIcon(icons::rounded(breakpointGlyph(kBreakpoints[i]).toLatin1().constData()),
                                  current ? theme.colors.primary : theme.colors.onSurfaceVariant, 18));
    }
}

EditorTabBar::EditorTabBar(EditorTabController* tabs, bool compact, QWidget* parent)
    : QWidget(parent), m_tabs(tabs), m_compact(compact)
{
    setObjectName(QStringLiteral("templateEditorTabBar"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, compact ? 2 : 8, 8, compact ? 2 : 4);
    row->setSpacing(4);
    for (int i = 0; i < EditorTabController::count; ++i) {
        auto* button = new QPushButton(this);
        button->setObjectName(QStringLiteral("templateEditorTab-%1").arg(i));
        button->setCheckable(true);
        button->setProperty("variant", QStringLiteral("text"));
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        button->setMinimumHeight(compact ? 34 : 40);
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_tabs->setIndex(i);
            render();
            emit tapped(i);
        });
        row->addWidget(button, 1);
        m_buttons.push_back(button);
    }
    connect(m_tabs, &EditorTabController::indexChanged, this, &EditorTabBar::render);
    retranslate();
}

QPushButton* EditorTabBar::tab(int index) const
{
    return index >= 0 && index < static_cast<int>(m_buttons.size()) ? m_buttons[static_cast<std::size_t>(index)]
                                                                     : nullptr;
}

bool EditorTabBar::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        retranslate();
    return QWidget::event(event);
}

void EditorTabBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void EditorTabBar::retranslate()
{
    const auto& t = builderTranslations(this).templateEditor();
    const QString texts[] = {t.components(), t.properties(), t.theme()};
    const char* glyphs[] = {"widgets", "tune", "palette"};
    const Theme& theme = RootScope::themeOf(this);
    // Three tabs share 320 px: tight padding, the current one tinted.
    setStyleSheet(QStringLiteral("QPushButton { padding: 0px 6px; border-radius: 17px; }"
                                 " QPushButton:checked { background: %1; }")
                      .arg(withOpacity(theme.colors.primary, 0.12).name(QColor::HexArgb)));
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        m_buttons[i]->setText(texts[i]);
        m_buttons[i]->setToolTip(texts[i]);
        // The sheet spans the window: room for the icons there.
        m_buttons[i]->setIcon(m_compact ? glyphIcon(icons::rounded(glyphs[i]), theme.colors.primary, 18) : QIcon());
    }
    render();
}

void EditorTabBar::render()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setChecked(static_cast<int>(i) == m_tabs->index());
}

EditorFloatingBar::EditorFloatingBar(TemplateEditorController* controller, std::optional<QUrl> previewUrl,
                                     QWidget* parent)
    : QWidget(parent), m_controller(controller), m_previewUrl(std::move(previewUrl))
{
    setObjectName(QStringLiteral("templateEditorFloatingBar"));
    setFixedHeight(barHeight);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 6, 6, 6);
    row->setSpacing(6);
    if (m_previewUrl) {
        m_preview = new QPushButton(this);
        m_preview->setObjectName(QStringLiteral("templateEditorPreview"));
        m_preview->setProperty("variant", QStringLiteral("filled"));
        connect(m_preview, &QPushButton::clicked, this, [this] {
            if (m_previewUrl)
                UrlLauncher::of(this)->launch(*m_previewUrl);
        });
        row->addWidget(m_preview);
    }
    m_pages = new QPushButton(this);
    m_pages->setObjectName(QStringLiteral("templateEditorPageMenu"));
    m_pages->setProperty("variant", QStringLiteral("text"));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("templateEditorPages"));
    connect(m_pages, &QPushButton::clicked, this, &EditorFloatingBar::togglePageMenu);
    row->addWidget(m_pages);
    if (m_controller)
        connect(m_controller, &TemplateEditorController::changed, this, &EditorFloatingBar::render);
    retranslate();
}

QStringList EditorFloatingBar::pageEntries() const
{
    QStringList entries;
    for (QAction* action : m_menu->actions())
        entries << action->text();
    return entries;
}

void EditorFloatingBar::togglePageMenu()
{
    if (m_menu->isVisible()) {
        m_menu->close();
        return;
    }
    render();
    const QPoint anchor = m_pages->mapToGlobal(QPoint(layoutDirection() == Qt::RightToLeft ? m_pages->width() : 0, 0));
    m_menu->popup(anchor - QPoint(0, m_menu->sizeHint().height()));
}

bool EditorFloatingBar::event(QEvent* event)
{
    if (event->type() == QEvent::Polish)
        retranslate();
    if (event->type() == QEvent::LayoutRequest)
        emit hintChanged();
    return QWidget::event(event);
}

void EditorFloatingBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

void EditorFloatingBar::retranslate()
{
    const auto& t = builderTranslations(this);
    const Theme& theme = RootScope::themeOf(this);
    if (m_preview) {
        m_preview->setText(t.g().preview());
        m_preview->setIcon(glyphIcon(icons::rounded("visibility"), theme.colors.onPrimary, 18));
    }
    m_pages->setIcon(glyphIcon(icons::rounded("description"), theme.colors.onSurface, 18));
    m_pages->setToolTip(t.templateEditor().pages());
    render();
}

void EditorFloatingBar::render()
{
    if (!m_controller)
        return;
    m_pages->setText(QString::fromStdString(template_editor::pascalCase(m_controller->currentPageId()))
                     + QStringLiteral("  ▾"));
    QStringList ids;
    for (const auto& [id, page] : m_controller->data().pages)
        ids << QString::fromStdString(id);
    QStringList shown;
    for (QAction* action : m_menu->actions())
        shown << action->data().toString();
    if (shown == ids)
        return;
    m_menu->clear();
    for (const QString& id : ids) {
        QAction* action = m_menu->addAction(QString::fromStdString(template_editor::pascalCase(id.toStdString())));
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] {
            if (!m_controller)
                return;
            if (m_controller->currentPageId() == id.toStdString())
                m_controller->clearSelection();
            else
                m_controller->setPage(id.toStdString());
        });
    }
}

void EditorFloatingBar::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.fillPath(roundedRect(box, box.height() / 2), theme.cardColor);
    p.setPen(QPen(withAlpha(theme.colors.outline, 60), 1));
    p.drawPath(roundedRect(box, box.height() / 2));
}

}  // namespace selvo::ui
