#include "selvo_deroruda/src/storefront/template_editor/editor_bars.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_tabs.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_rules.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QFontMetricsF>
#include <QEvent>
#include <QHBoxLayout>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextLayout>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cmath>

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
    return QStringLiteral("laptop");
}

}  // namespace

TemplateEditorNav::TemplateEditorNav(TemplateEditorController* controller, QWidget* parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("templateEditorNav"));
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 22}, this);
    card->setObjectName(QStringLiteral("templateEditorNavCard"));
    m_card = card;
    outer->addWidget(card);
    auto* buttons = new QWidget(card);
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    card->contentLayout()->setContentsMargins(0, 0, 0, 0);
    card->setChild(buttons);
    for (const char* name : kBreakpoints) {
        auto* button = new QToolButton(buttons);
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
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        m_drawn.reset();
        render();
    }
}

void TemplateEditorNav::render()
{
    const bool hasPage = m_controller && !m_controller->schema().pages.empty();
    const std::string shown = hasPage ? m_controller->breakpoint() : std::string();
    // Every notification comes here: draw again only when the breakpoint moved.
    if (m_drawn && *m_drawn == shown)
        return;
    m_drawn = shown;
    const Theme& theme = RootScope::themeOf(this);
    m_card->setVisible(hasPage);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        QToolButton* button = m_buttons[i];
        const bool current = m_controller && m_controller->breakpoint() == kBreakpoints[i];
        button->setChecked(current);
        button->setIcon(glyphIcon(icons::rounded(breakpointGlyph(kBreakpoints[i]).toLatin1().constData()),
                                  current ? theme.colors.primary : theme.colors.onSurfaceVariant, 18));
    }
}

namespace {

constexpr int kTabHeight = 40;
constexpr int kTabIconTop = 4;
constexpr int kTabIconSize = 16;

QFont tabLabelFont(const Theme& theme)
{
    QFont font = theme.text.labelSmall.withWeight(600).font();
    font.setPixelSize(12);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.1);
    return font;
}

// The height of `text`'s line as laid out, fonts that stand in for its script
// included: an Arabic label is taller than the Latin font's own line.
int laidLineHeight(const QFont& font, const QString& text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return line.isValid() ? int(std::ceil(line.height())) : QFontMetrics(font).height();
}

}  // namespace

InspectorTab::InspectorTab(QString glyph, bool labelled, QWidget* parent)
    : QWidget(parent), m_glyph(std::move(glyph)), m_labelled(labelled)
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    setFixedHeight(kTabHeight);
    // A Tab stop: Space or Enter taps it, and a panel it opened gives the focus back to it.
    setFocusPolicy(Qt::StrongFocus);
    setProperty("focusRadius", 10);
}

void InspectorTab::setLabel(const QString& label)
{
    m_label = label;
    setToolTip(label);
    // The label's line below the icon, whole in every script.
    if (m_labelled)
        setFixedHeight(std::max(kTabHeight, kTabIconTop + kTabIconSize + 1 +
                                                laidLineHeight(tabLabelFont(RootScope::themeOf(this)), label) + 3));
    update();
}

void InspectorTab::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize InspectorTab::sizeHint() const
{
    return {64, 40};
}

void InspectorTab::paintEvent(QPaintEvent*)
{
    const Theme& theme = RootScope::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = m_selected ? theme.colors.onSurface : withOpacity(theme.colors.onSurfaceVariant, 0.8);
    if (m_selected) {
        // The indicator spans the whole tab.
        p.fillPath(roundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 10), withOpacity(theme.colors.primary, 0.12));
    }
    const int iconSize = kTabIconSize;
    const int top = m_labelled ? kTabIconTop : (height() - iconSize) / 2;
    glyphIcon(icons::rounded(m_glyph.toLatin1().constData()), m_selected ? theme.colors.primary : ink, iconSize)
        .paint(&p, QRect((width() - iconSize) / 2, top, iconSize, iconSize));
    if (!m_labelled)
        return;
    const QFont font = tabLabelFont(theme);
    p.setFont(font);
    p.setPen(ink);
    const QRect line(4, top + iconSize + 1, width() - 8, height() - top - iconSize - 3);
    p.drawText(line, Qt::AlignHCenter | Qt::AlignTop, elidedInOwnDirection(QFontMetricsF(font), m_label, line.width()));
}

void InspectorTab::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void InspectorTab::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier &&
        (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

EditorTabBar::EditorTabBar(EditorTabController* tabs, bool compact, bool labelled, QWidget* parent)
    : QWidget(parent), m_tabs(tabs)
{
    setObjectName(QStringLiteral("templateEditorTabBar"));
    setAttribute(Qt::WA_StyledBackground);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, compact ? 0 : 6, 8, compact ? 0 : 4);
    row->setSpacing(4);
    const char* glyphs[] = {"widgets", "tune", "palette"};
    for (int i = 0; i < EditorTabController::count; ++i) {
        auto* tab = new InspectorTab(QLatin1String(glyphs[i]), labelled, this);
        tab->setObjectName(QStringLiteral("templateEditorTab-%1").arg(i));
        connect(tab, &InspectorTab::clicked, this, [this, i] {
            m_tabs->setIndex(i);
            render();
            emit tapped(i);
        });
        row->addWidget(tab, 1);
        m_buttons.push_back(tab);
    }
    connect(m_tabs, &EditorTabController::indexChanged, this, &EditorTabBar::render);
    retranslate();
}

InspectorTab* EditorTabBar::tab(int index) const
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
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setLabel(texts[i]);
    render();
}

void EditorTabBar::render()
{
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setSelected(static_cast<int>(i) == m_tabs->index());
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
                openLinkOrTell(this, *m_previewUrl);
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
    // Over the pages button from its start side (Qt grows a pop-up rightwards from its point in either direction).
    const QSize menu = m_menu->sizeHint();
    const int x = layoutDirection() == Qt::RightToLeft ? m_pages->width() - menu.width() : 0;
    keepAnchorPress(m_menu, m_pages);
    m_menu->popup(m_pages->mapToGlobal(QPoint(x, -menu.height())));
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
    const QColor line = withAlpha(theme.colors.outline, 60);
    m_painted.paint(*this, qHashMulti(0, theme.cardColor.rgba64(), line.rgba64()), [&](QPainter& p) {
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.fillPath(roundedRect(box, box.height() / 2), theme.cardColor);
        p.setPen(QPen(line, 1));
        p.drawPath(roundedRect(box, box.height() / 2));
    });
}

}  // namespace selvo::ui
