#include "selvo_deroruda/src/shared/resources/resource_view.h"

#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"
#include "selvo_deroruda/src/shared/resources/resource_default_list.h"
#include "selvo_deroruda/src/shared/resources/resource_filter_bar.h"
#include "selvo_deroruda/src/shared/resources/resource_saved_filters.h"
#include "selvo_deroruda/src/shared/resources/resource_states.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"
#include "selvo_deroruda/src/kit/widgets/fitted_label.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"
#include "selvo_deroruda/src/kit/widgets/refresh_failed_line.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kCompactRowWidth = 600;

QToolButton* rowButton(const char* name, const Glyph& glyph, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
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
    if (m_options.filterBuilder) {
        m_filterArea = m_options.filterBuilder(this);
        column->addWidget(m_filterArea);
    } else if (m_options.filterFields) {
        buildSearchRow();
    }
    m_area = new QVBoxLayout;
    m_area->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_area, 1);
    if (m_controller) {
        connect(m_controller, &ResourceControllerBase::changed, this, &ResourceView::render);
        // A selected record deleted (here or elsewhere) cannot come back: the selection lets it go.
        connect(m_controller, &ResourceControllerBase::removed, this, [this](const QString& id) {
            if (m_selected.contains(id))
                toggleSelection(id, false);
        });
    }
    render();
}

ResourceView::~ResourceView() = default;

void ResourceView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_started || !m_controller)
        return;
    // Built before it was placed under the window: read the texts again.
    retranslate();
    m_started = true;
    // A controller that outlived an earlier view (a wizard's step shown again, a picker opened
    // again) keeps the pages it read: read anew, the later ones would go under the user.
    if (!m_controller->itemCount() && m_controller->status() != ResourceStatus::loading)
        m_controller->startLoad();
    else
        render();
    loadFilterPreferences();
}

void ResourceView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSearchRow();
}

void ResourceView::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange)
        retranslate();
    QWidget::changeEvent(event);
}

void ResourceView::buildSearchRow()
{
    m_filterArea = new QWidget(this);
    auto* stack = new QVBoxLayout(m_filterArea);
    stack->setContentsMargins(0, 0, 0, 0);
    m_searchRow = new QWidget(m_filterArea);
    m_searchRow->setObjectName(QStringLiteral("resourceSearchRow"));
    auto* row = new QHBoxLayout(m_searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    ResourceFilterBar::Host host{
        .fields = *m_options.filterFields,
        .customFilters = m_options.customFilters,
        .showSelectAll = m_options.selectable,
        .onSelectAllChanged = [this](bool ticked) { ticked ? selectAll() : clearSelection(); },
        .onFilterChanged = [this](const std::optional<braxo::ApiQuery>& query) { onQuery(query); },
        .onSavedFiltersChanged = [this](std::vector<SavedFilter> list) { onSavedFiltersChanged(std::move(list)); },
        .onPinnedFiltersChanged = [this](std::vector<PinnedFilterRecord> list) { onPinnedFiltersChanged(std::move(list)); },
    };
    m_filterBar = new ResourceFilterBar(m_controller, std::move(host), m_searchRow);
    m_filterBar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    row->addWidget(m_filterBar, 1);

    const Theme& theme = RootScope::themeOf(this);
    m_searchField = new QLineEdit(m_searchRow);
    m_searchField->setObjectName(QStringLiteral("resourceSearchField"));
    setFieldKind(m_searchField, FieldKind::finder);
    m_searchField->setFixedHeight(38);
    m_searchField->addAction(glyphIcon(icons::rounded("search"), theme.colors.onSurfaceVariant, 18),
                             QLineEdit::LeadingPosition);
    QColor fill = theme.colors.surfaceVariant;
    fill.setAlphaF(0.3f);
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

    m_searchButton = rowButton("resourceSearchButton", icons::rounded("search"), m_searchRow);
    connect(m_searchButton, &QToolButton::clicked, this, [this] { setSearchExpanded(true); });
    row->addWidget(m_searchButton);
    m_closeSearch = rowButton("resourceSearchClose", icons::close(), m_searchRow);
    connect(m_closeSearch, &QToolButton::clicked, this, &ResourceView::closeSearch);
    m_escapeSearch = new QShortcut(QKeySequence(Qt::Key_Escape), m_searchField, this, &ResourceView::closeSearch,
                                   Qt::WidgetShortcut);
    row->addWidget(m_closeSearch);

    m_menuButton = rowButton("resourceListMenu", icons::rounded("more_vert"), m_searchRow);
    auto* menu = new QMenu(m_menuButton);
    menu->setObjectName(QStringLiteral("resourceListMenuItems"));
    m_refreshAction = menu->addAction(glyphIcon(icons::rounded("refresh"), theme.colors.onSurface, 18), QString());
    m_refreshAction->setObjectName(QStringLiteral("resourceRefreshAction"));
    connect(m_refreshAction, &QAction::triggered, this, [this] {
        // The rows stay shown until the first page read again replaces them.
        if (m_controller)
            m_controller->startLoad();
    });
    opensMenuUnder(m_menuButton, menu);
    row->addWidget(m_menuButton);
    stack->addWidget(m_searchRow);

    m_selectionBar = new ResourceSelectionBar(
        m_options.actions, [this] { clearSelection(); },
        [this](const ResourceViewAction& action) { runAction(action); },
        m_filterArea);
    m_selectionBar->hide();
    stack->addWidget(m_selectionBar);
    static_cast<QVBoxLayout*>(layout())->addWidget(m_filterArea);
    retranslate();
    layoutSearchRow();
}

void ResourceView::retranslate()
{
    if (!m_searchRow)
        return;
    if (m_started) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(m_filterBar, &change);
        m_selectionBar->setCount(int(m_selected.size()));
    }
    const auto& t = resourceTexts(this);
    m_searchField->setPlaceholderText(m_options.searchHint ? m_options.searchHint->in(RootScope::translationsOf(this)) : t.searchHint());
    m_searchField->setAccessibleName(t.search());
    m_searchButton->setToolTip(t.search());
    m_closeSearch->setToolTip(t.closeSearch());
    m_menuButton->setToolTip(t.more());
    m_refreshAction->setText(t.refresh());
    layoutSearchRow();  // the field's width follows its placeholder
}

void ResourceView::layoutSearchRow()
{
    if (!m_searchRow)
        return;
    m_compact = width() < kCompactRowWidth;
    if (!m_compact)
        m_searchExpanded = false;
    const bool fieldAlone = m_compact && m_searchExpanded;
    m_filterBar->setVisible(!fieldAlone);
    m_searchField->setVisible(!m_compact || m_searchExpanded);
    if (fieldAlone) {
        m_searchField->setMinimumWidth(0);
        m_searchField->setMaximumWidth(QWIDGETSIZE_MAX);
    } else {
        // The filters keep at least half the row.
        fitSearchBox(m_searchField, m_searchField, width() / 2);
    }
    m_searchField->setSizePolicy(fieldAlone ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_searchButton->setVisible(m_compact && !m_searchExpanded);
    m_closeSearch->setVisible(fieldAlone);
    m_escapeSearch->setEnabled(fieldAlone);  // a field always shown keeps its Escape
}

void ResourceView::setSearchExpanded(bool expanded)
{
    m_searchExpanded = expanded;
    layoutSearchRow();
    if (expanded)
        m_searchField->setFocus();
}

void ResourceView::closeSearch()
{
    const bool focused = m_searchField->hasFocus() || m_closeSearch->hasFocus();
    setSearchExpanded(false);
    m_searchField->clear();
    if (m_controller)
        m_controller->setSearch(std::nullopt);
    if (focused)
        m_searchButton->setFocus(Qt::OtherFocusReason);
}

void ResourceView::onSearchChanged(const QString& text)
{
    if (!m_controller)
        return;
    m_controller->setSearch(text.trimmed().isEmpty() ? std::nullopt : std::optional<QString>(text));
}

void ResourceView::onQuery(const std::optional<braxo::ApiQuery>& query)
{
    if (!m_controller)
        return;
    if (!query) {
        m_controller->clearFilters();
        return;
    }
    const std::string id = "temp_" + std::to_string(QDateTime::currentMSecsSinceEpoch());
    SavedFilter saved = SavedFilter::fromApiQuery(resourceTexts(this).customFilter().toStdString(), *query, id);
    m_controller->setFilters(m_controller->filters().copyWith({}, std::optional<SavedFilter>(std::move(saved))));
}

void ResourceView::loadFilterPreferences()
{
    if (!m_filterBar)
        return;
    const RootScope* scope = RootScope::of(this);
    PreferencesStore* store = scope ? scope->holder<PreferencesStore>() : nullptr;
    if (!store)
        return;
    m_saved = loadResourceSavedFilters(*store);
    m_pinned = loadResourcePinnedFilters(*store);
    m_filterBar->setSavedFilters(m_saved);
    m_filterBar->setPinnedFilters(m_pinned);
}

void ResourceView::onSavedFiltersChanged(std::vector<SavedFilter> filters)
{
    const std::vector<SavedFilter> before = m_saved;
    m_saved = std::move(filters);
    const RootScope* scope = RootScope::of(this);
    if (PreferencesStore* store = scope ? scope->holder<PreferencesStore>() : nullptr) {
        if (auto stored = storeResourceSavedFilters(*store, before, m_saved))
            m_saved = std::move(*stored);
    }
    if (m_filterBar)
        m_filterBar->setSavedFilters(m_saved);
}

void ResourceView::onPinnedFiltersChanged(std::vector<PinnedFilterRecord> records)
{
    const std::vector<PinnedFilterRecord> before = m_pinned;
    m_pinned = std::move(records);
    const RootScope* scope = RootScope::of(this);
    if (PreferencesStore* store = scope ? scope->holder<PreferencesStore>() : nullptr) {
        if (auto stored = storeResourcePinnedFilters(*store, before, m_pinned))
            m_pinned = std::move(*stored);
    }
    if (m_filterBar)
        m_filterBar->setPinnedFilters(m_pinned);
}

void ResourceView::toggleSelection(const QString& id, std::optional<bool> selected)
{
    const bool select = selected.value_or(!m_selected.contains(id));
    if (select)
        m_selected.insert(id);
    else
        m_selected.remove(id);
    const std::size_t loaded = m_controller ? m_controller->itemCount().value_or(0) : 0;
    m_allSelected = loaded > 0 && std::size_t(m_selected.size()) == loaded;
    selectionUpdated();
}

void ResourceView::selectAll()
{
    m_allSelected = true;
    m_selected.clear();
    const std::size_t loaded = m_controller ? m_controller->itemCount().value_or(0) : 0;
    for (std::size_t i = 0; i < loaded; ++i)
        m_selected.insert(m_controller->itemId(i));
    selectionUpdated();
}

void ResourceView::clearSelection()
{
    m_selected.clear();
    m_allSelected = false;
    selectionUpdated();
}

QStringList ResourceView::selectedLoadedIds() const
{
    QStringList ids;
    const std::size_t loaded = m_controller ? m_controller->itemCount().value_or(0) : 0;
    for (std::size_t i = 0; i < loaded; ++i) {
        const QString id = m_controller->itemId(i);
        if (m_selected.contains(id))
            ids.push_back(id);
    }
    return ids;
}

QCoro::Task<> ResourceView::runAction(const ResourceViewAction& action)
{
    if (!action.onSelected || m_actionRunning)
        co_return;
    QPointer<ResourceView> guard(this);
    m_actionRunning = true;
    m_selectionBar->setActionsEnabled(false);
    try {
        auto running = action.onSelected(selectedLoadedIds());
        co_await std::move(running);
    } catch (...) {
        // The action tells its own failures; the bar only takes its buttons back.
    }
    if (!guard)
        co_return;
    m_actionRunning = false;
    m_selectionBar->setActionsEnabled(true);
}

ResourceSelectionController ResourceView::selection()
{
    QPointer<ResourceView> self(this);
    return {.toggleSelection = [self](const QString& id, std::optional<bool> selected) {
                if (self)
                    self->toggleSelection(id, selected);
            },
            .isSelected = [self](const QString& id) { return self && self->isSelected(id); }};
}

void ResourceView::rebuildItems()
{
    m_builtItems.forget();
    render();
}

void ResourceView::selectionUpdated()
{
    if (m_selectionBar) {
        const bool any = !m_selected.isEmpty();
        m_selectionBar->setCount(int(m_selected.size()));
        m_selectionBar->setVisible(any);
        m_searchRow->setVisible(!any);
    }
    if (m_filterBar)
        m_filterBar->setAllSelected(m_allSelected);
    if (m_defaultList)
        m_defaultList->viewport()->update();
    emit selectionChanged();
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
        const bool fill = m_options.expand || (!m_options.itemBuilder && !m_options.selectableItemBuilder);
        m_area->addWidget(content, fill ? 1 : 0);
        content->show();
    }
}

void ResourceView::showRefreshFailed(bool failed)
{
    if (!failed) {
        if (m_refreshFailed)
            m_refreshFailed->hide();
        return;
    }
    const Wording why = failureWording(m_controller->failure());
    if (m_refreshFailed) {
        m_refreshFailed->setWhy(why);
    } else {
        m_refreshFailed = new RefreshFailedLine(why, [c = m_controller] {
            if (c)
                c->startRetry();
        }, this);
        auto* column = static_cast<QVBoxLayout*>(layout());
        column->insertWidget(column->indexOf(m_area), m_refreshFailed);
    }
    m_refreshFailed->show();
}

void ResourceView::render()
{
    if (!m_controller)
        return;
    const ResourceStatus status = m_controller->status();
    const std::optional<std::size_t> count = m_controller->itemCount();
    const bool rows = count && *count > 0;
    showRefreshFailed(status == ResourceStatus::error && rows);
    if (status == ResourceStatus::error && !rows) {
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
    if (m_options.selectableItemBuilder) {
        // Built once; it follows the controller and the selection itself.
        if (m_shown != Shown::items)
            replaceContent(m_options.selectableItemBuilder(this, selection()), Shown::items);
        return;
    }
    if (m_options.itemBuilder) {
        const bool loading = m_options.itemsShowLoading && status == ResourceStatus::loading;
        const bool changed = m_builtItems.changesTo(this, {m_controller->itemsRevision(), loading});
        if (!changed && m_shown == Shown::items)
            return;
        const KeptPlace kept = m_shown == Shown::items ? KeptPlace::of(m_content) : KeptPlace();
        replaceContent(m_options.itemBuilder(this), Shown::items);
        kept.putBackOn(m_content);
        return;
    }
    if (m_shown == Shown::items && m_defaultList) {
        m_defaultList->reload();
        return;
    }
    auto* list = new ResourceDefaultList(m_controller, this);
    if (m_options.selectable)
        list->setSelection(selection());
    replaceContent(list, Shown::items);
}

}  // namespace selvo::ui
