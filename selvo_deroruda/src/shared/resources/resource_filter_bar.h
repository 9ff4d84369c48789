#pragma once

#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/shared/resources/dynamic_filter.h"
#include "selvo_deroruda/src/shared/resources/resource_types.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_config.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_builder_state.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace selvo::ui {

class DynamicFilterChip;
class FilterBarLayout;
class FilterMenuButton;
class ResourceControllerBase;
class SelectAllCheckbox;

// The filter bar of a resource list: select-all, the "Filters" menu (picker
// filters, field filters, the builder, saved filters) and one chip per
// applied or pinned filter. It hands every new query (or none) to its host;
// it never sets the controller's filters itself.
class ResourceFilterBar final : public QWidget {
    Q_OBJECT
public:
    struct Host {
        std::vector<FilterFieldConfig> fields;
        std::vector<ResourceCustomFilterDefinition> customFilters;
        bool showSelectAll = false;
        std::function<void(bool)> onSelectAllChanged;
        std::function<void(const std::optional<braxo::ApiQuery>&)> onFilterChanged;
        std::function<void(std::vector<SavedFilter>)> onSavedFiltersChanged;
        std::function<void(std::vector<PinnedFilterRecord>)> onPinnedFiltersChanged;
    };
    ResourceFilterBar(ResourceControllerBase* controller, Host host, QWidget* parent = nullptr);
    ~ResourceFilterBar() override;

    void setSavedFilters(std::vector<SavedFilter> filters);
    void setPinnedFilters(std::vector<PinnedFilterRecord> records);
    void setAllSelected(bool allSelected);

    [[nodiscard]] const DynamicFilterManager& manager() const { return *m_manager; }
    [[nodiscard]] FilterMenuButton* menuButton() const { return m_menuButton; }
    [[nodiscard]] std::vector<DynamicFilterChip*> chips() const;
    [[nodiscard]] const std::vector<SavedFilter>& savedFilters() const { return m_saved; }
    [[nodiscard]] const std::vector<PinnedFilterRecord>& pinnedFilters() const { return m_pinned; }

    // What the menu entries and chips run.
    void applyFilter(const QString& key, const QString& value);
    void applyDateRange(const QString& key, DatePresetPeriod period);
    void applyDateSpan(const QString& key, const DateSpan& span, const QString& shown);
    void applyCustomFilter(const ResourceCustomFilterDefinition& definition, const ResourceCustomFilterResult& result);
    void loadSavedFilter(const SavedFilter& saved);
    void togglePin(const QString& id);
    void reactivate(const QString& id, const std::optional<QString>& value);
    void editFilter(const QString& id);
    QCoro::Task<> showAdvancedFilter();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] std::vector<DynamicFilterAction> buildDynamicActions();
    [[nodiscard]] DynamicFilterAction fieldAction(const FilterFieldConfig& field);
    [[nodiscard]] const FilterFieldConfig* fieldOf(const QString& key) const;
    [[nodiscard]] bool isPinned(const QString& id) const;
    [[nodiscard]] std::vector<DynamicFilter> inactivePinnedFilters();
    // The filter as its chip shows it: a preset's name in the current language.
    [[nodiscard]] DynamicFilter shownNow(DynamicFilter filter) const;
    // What a pin of a date filter keeps of its days in the record's values:
    // the preset's name, or the span's two ends; none for other filters.
    [[nodiscard]] std::optional<QStringList> pinnedDays(const QString& id) const;
    // Applies a pinned date filter's days again; false when the record keeps none.
    bool reapplyPinnedDays(const PinnedFilterRecord& record);
    void rebuildActions();
    void rebuildChips();
    // Tells the host the query of every filter applied: the field filters'
    // conditions and the group of each built or saved filter, all of them.
    void sendQuery();
    void onControllerChanged();
    QCoro::Task<> openCustomPicker(ResourceCustomFilterDefinition definition);
    QCoro::Task<> showTextInput(FilterFieldConfig field);
    QCoro::Task<> showBooleanDialog(FilterFieldConfig field);
    QCoro::Task<> showSelectEditDialog(FilterFieldConfig field, std::optional<QString> current);
    QCoro::Task<> showCustomDatePicker(FilterFieldConfig field);
    QCoro::Task<> editAdvancedFilter(QString id);
    QCoro::Task<> showValueSelector(DynamicFilter filter, DynamicFilterAction entry);

    QPointer<ResourceControllerBase> m_controller;
    Host m_host;
    std::unique_ptr<DynamicFilterManager> m_manager;
    std::vector<SavedFilter> m_saved;
    std::vector<PinnedFilterRecord> m_pinned;
    bool m_allSelected = false;
    FilterBarLayout* m_layout = nullptr;
    SelectAllCheckbox* m_selectAll = nullptr;
    FilterMenuButton* m_menuButton = nullptr;
    std::vector<QPointer<DynamicFilterChip>> m_chips;
    std::map<QString, DatePresetPeriod> m_presetOf;  // date filters set by a preset, by id
    std::map<QString, FilterBuilderResult> m_built;   // the builder's filters as built, by id
    std::map<QString, DateSpan> m_spanOf;              // the days of each date filter, by id
    std::map<QString, braxo::ApiQueryFilteringGroup> m_groupOf;  // of each built or saved filter, by id
};

}  // namespace selvo::ui
