#include "selvo_deroruda/src/resources/resource_view.h"

#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/resources/resource_controller_base.h"
#include "selvo_deroruda/src/resources/resource_default_list.h"
#include "selvo_deroruda/src/resources/resource_states.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kCompactRowWidth = 600;

QToolButton* rowButton(const char* name, const Glyph& glyph, const QString& tip, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFixedSize(38, 38);
    button->setIcon(glyphIcon(glyph, RootScope::themeOf(parent).colors.onSurfaceVariant, 20));
    button->setIconSize(QSize(20, 20));
    return button;
}

}  // namespace

ResourceView::ResourceView(ResourceControllerBase* controller, Options options, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_options(std::move(options))
{
    setObjectName(QStringLiteral("resourceView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_options.filterFields)
        buildSearchRow();
    m_area = new QVBoxLayout;
    m_area->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_area, 1);
    if (m_controller)
        connect(m_controller, &ResourceControllerBase::changed, this, &ResourceView::render);
    render();
}

void ResourceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started || !m_controller)
        return;
    m_started = true;
    m_controller->startLoad();
}

void ResourceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSearchRow();
}

void ResourceView::buildSearchRow()
{
    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("resourceSearchRow"));
    auto* row = new QHBoxLayout(m_searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    // The filter bar takes this place once it lands.
    m_filterSpace = new QWidget(m_searchRow);
    m_filterSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_filterSpace, 1);

    const Theme& theme = RootScope::themeOf(this);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("resourceSearchField"));
    m_searchField->setPlaceholderText(m_options.searchHint);
    m_searchField->setAccessibleName(QStringLiteral("Search"));
    m_searchField->setFixedHeight(38);
    m_searchField->addAction(glyphIcon(icons::rounded("search"), theme.colors.onSurfaceVariant, 18),
                             QLineEdit::LeadingPosition);
    QColor fill = theme.colors.surfaceVariant;
    fill.setAlphaF(0.3);
    m_searchField->setStyleSheet(QStringLiteral("QLineEdit#resourceSearchField { background: %1; border: none;"
                                                " border-radius: 14px; padding: 0 8px; }")
                                     .arg(fill.name(QColor::HexArgb)));
    connect(m_searchField, &QLineEdit::textChanged, this, &ResourceView::onSearchChanged);
    connect(m_searchField, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_searchField->text();
        if (m_controller)
            m_controller->setSearch(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    row->addWidget(m_searchField);

    m_searchButton = rowButton("resourceSearchButton", icons::rounded("search"), QStringLiteral("Search"), m_searchRow);
    connect(m_searchButton, &QToolButton::clicked, this, [this] { setSearchExpanded(true); });
    row->addWidget(m_searchButton);
    m_closeSearch = rowButton("resourceSearchClose", icons::close(), QStringLiteral("Close"), m_searchRow);
    connect(m_closeSearch, &QToolButton::clicked, this, [this] {
        setSearchExpanded(false);
        m_searchField->clear();
        if (m_controller)
            m_controller->setSearch(std::nullopt);
    });
    row->addWidget(m_closeSearch);

    m_menuButton = rowButton("resourceListMenu", icons::rounded("more_vert"), QString(), m_searchRow);
    auto* menu = new QMenu(m_menuButton);
    QAction* refresh = menu->addAction(glyphIcon(icons::rounded("refresh"), theme.colors.onSurface, 18),
                                       QStringLiteral("Refresh"));
    refresh->setObjectName(QStringLiteral("resourceRefreshAction"));
    connect(refresh, &QAction::triggered, this, [this] {
        if (m_controller)
            m_controller->startRefresh();
    });
    m_menuButton->setMenu(menu);
    m_menuButton->setPopupMode(QToolButton::InstantPopup);
    m_menuButton->setStyleSheet(QStringLiteral("QToolButton::menu-indicator { image: none; }"));
    row->addWidget(m_menuButton);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_searchRow);
    layoutSearchRow();
}

void ResourceView::layoutSearchRow()
{
    if (!m_searchRow)
        return;
    m_compact = width() < kCompactRowWidth;
    if (!m_compact)
        m_searchExpanded = false;
    const bool fieldAlone = m_compact && m_searchExpanded;
    m_filterSpace->setVisible(!fieldAlone);
    m_searchField->setVisible(!m_compact || m_searchExpanded);
    m_searchField->setMaximumWidth(fieldAlone ? QWIDGETSIZE_MAX : 200);
    m_searchField->setSizePolicy(fieldAlone ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_searchButton->setVisible(m_compact && !m_searchExpanded);
    m_closeSearch->setVisible(fieldAlone);
}

void ResourceView::setSearchExpanded(bool expanded)
{
    m_searchExpanded = expanded;
    layoutSearchRow();
    if (expanded)
        m_searchField->setFocus();
}

void ResourceView::onSearchChanged(const QString& text)
{
    if (!m_controller)
        return;
    m_controller->setSearch(text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void ResourceView::replaceContent(QWidget* content, Shown shown)
{
    if (m_content && m_content != content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_defaultList = qobject_cast<ResourceDefaultList*>(content);
    m_content = content;
    m_shown = shown;
    if (content) {
        m_area->addWidget(content, m_options.expand || !m_options.itemBuilder ? 1 : 0);
        content->show();
    }
}

void ResourceView::render()
{
    if (!m_controller)
        return;
    const ResourceStatus status = m_controller->status();
    const std::optional<std::size_t> count = m_controller->itemCount();
    if (status == ResourceStatus::error) {
        if (m_shown != Shown::error)
            replaceContent(makeResourceErrorState([c = m_controller] { if (c) c->startRefresh(); }, this), Shown::error);
        return;
    }
    if (status == ResourceStatus::loading && !count) {
        if (m_shown != Shown::loading)
            replaceContent(m_options.loadingBuilder ? m_options.loadingBuilder() : makeResourceLoadingState(this),
                           Shown::loading);
        return;
    }
    if (!count || *count == 0) {
        if (status == ResourceStatus::initial)
            return;
        if (m_shown != Shown::empty)
            replaceContent(m_options.emptyWidget ? m_options.emptyWidget() : makeResourceEmptyState(this), Shown::empty);
        return;
    }
    if (m_options.itemBuilder) {
        replaceContent(m_options.itemBuilder(this), Shown::items);
        return;
    }
    if (m_shown == Shown::items && m_defaultList) {
        m_defaultList->reload();
        return;
    }
    replaceContent(new ResourceDefaultList(m_controller, this), Shown::items);
}

}  // namespace selvo::ui
