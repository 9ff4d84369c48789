#pragma once

#include "selvo_deroruda/src/shared/resources/dynamic_filter.h"
#include "selvo_deroruda/src/shared/resources/resource_selection_bar.h"
#include "selvo_deroruda/src/shared/resources/resource_types.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"
#include "selvo_deroruda/src/kit/core/built_from.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLineEdit;
class QShortcut;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class ResourceControllerBase;
class ResourceDefaultList;
class ResourceFilterBar;
class RefreshFailedLine;

// The generic list body over a resource controller: a search and filter row
// (when filter fields are given) or, while something is selected, the
// selection bar; below it the list area, which shows the loading, error and
// empty states itself and the items through the screen's builder or a
// default list that pages on its own. The saved and pinned filters of every
// resource list live in two preference keys.
class ResourceView final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        std::optional<std::vector<FilterFieldConfig>> filterFields;  // given: the search and filter row shows
        std::vector<ResourceCustomFilterDefinition> customFilters;
        std::optional<Wording> searchHint;  // none: "Search..."; read again on a language change
        bool selectable = false;
        std::function<QWidget*()> emptyWidget;
        // Builds the list area from the controller's loaded items: again when
        // they or the language or theme changed (else what stands
        // is kept), where the merchant was put back (KeptPlace).
        std::function<QWidget*(QWidget* context)> itemBuilder;
        // The itemBuilder shows whether a read runs (a further page's spinner):
        // built again as one starts and ends.
        bool itemsShowLoading = false;
        // Builds the list area once; the widget follows the controller and
        // selectionChanged itself. Wins over itemBuilder.
        std::function<QWidget*(QWidget* context, ResourceSelectionController selection)> selectableItemBuilder;
        // Builds the whole filter area in place of the built-in row.
        std::function<QWidget*(QWidget* context)> filterBuilder;
        bool expand = false;
        std::vector<ResourceViewAction> actions;
        std::function<QWidget*()> loadingBuilder;
    };

    ResourceView(ResourceControllerBase* controller, Options options, QWidget* parent = nullptr);
    ~ResourceView() override;

    // Which state the list area shows.
    enum class Shown { none, error, loading, empty, items };
    [[nodiscard]] Shown shown() const { return m_shown; }
    [[nodiscard]] QWidget* listContent() const { return m_content; }
    [[nodiscard]] ResourceFilterBar* filterBar() const { return m_filterBar; }
    // The line over rows a failed read kept; none or hidden otherwise.
    [[nodiscard]] RefreshFailedLine* refreshFailedLine() const { return m_refreshFailed; }

    // Selection: ids survive reloads, not a record's removal; bulk actions see only loaded items.
    void toggleSelection(const QString& id, std::optional<bool> selected = std::nullopt);
    void selectAll();
    void clearSelection();
    [[nodiscard]] bool isSelected(const QString& id) const { return m_selected.contains(id); }
    [[nodiscard]] int selectedCount() const { return int(m_selected.size()); }
    [[nodiscard]] bool isAllSelected() const { return m_allSelected; }
    [[nodiscard]] QStringList selectedLoadedIds() const;
    [[nodiscard]] ResourceSelectionController selection();
    // Builds the itemBuilder's list area again: what it shows changed apart
    // from the items (a choice among them).
    void rebuildItems();

    [[nodiscard]] const std::vector<SavedFilter>& savedFilters() const { return m_saved; }
    [[nodiscard]] const std::vector<PinnedFilterRecord>& pinnedFilters() const { return m_pinned; }

signals:
    void selectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildSearchRow();
    void layoutSearchRow();
    void retranslate();
    void setSearchExpanded(bool expanded);
    // Folds the search field away, cleared; the focus it held goes to the search button.
    void closeSearch();
    void onSearchChanged(const QString& text);
    void onQuery(const std::optional<braxo::ApiQuery>& query);
    void onSavedFiltersChanged(std::vector<SavedFilter> filters);
    void onPinnedFiltersChanged(std::vector<PinnedFilterRecord> records);
    void loadFilterPreferences();
    void selectionUpdated();
    QCoro::Task<> runAction(const ResourceViewAction& action);
    void render();
    void showRefreshFailed(bool failed);
    void replaceContent(QWidget* content, Shown shown);

    QPointer<ResourceControllerBase> m_controller;
    Options m_options;
    bool m_started = false;
    bool m_compact = false;
    bool m_searchExpanded = false;
    Shown m_shown = Shown::none;
    QSet<QString> m_selected;
    bool m_allSelected = false;
    bool m_actionRunning = false;
    std::vector<SavedFilter> m_saved;
    std::vector<PinnedFilterRecord> m_pinned;
    QWidget* m_filterArea = nullptr;
    QWidget* m_searchRow = nullptr;
    ResourceFilterBar* m_filterBar = nullptr;
    ResourceSelectionBar* m_selectionBar = nullptr;
    QLineEdit* m_searchField = nullptr;
    QToolButton* m_searchButton = nullptr;
    QToolButton* m_closeSearch = nullptr;
    QShortcut* m_escapeSearch = nullptr;
    QToolButton* m_menuButton = nullptr;
    QAction* m_refreshAction = nullptr;
    QVBoxLayout* m_area = nullptr;
    QWidget* m_content = nullptr;
    ResourceDefaultList* m_defaultList = nullptr;
    RefreshFailedLine* m_refreshFailed = nullptr;  // made at the first failure over rows
    BuiltFrom<std::pair<std::uint64_t, bool>> m_builtItems;  // the items' revision, loading
};

}  // namespace selvo::ui
