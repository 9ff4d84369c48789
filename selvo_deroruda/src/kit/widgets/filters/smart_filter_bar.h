#pragma once

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/widgets/filters/pinned_filters_service.h"

#include <QCoroTask>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QMenu;

namespace selvo::ui {

class FilterBarLayout;
class FilterMenuButton;
class PreferencesStore;
class SelectAllCheckbox;

struct FilterConfig final {
    QString displayName;
    QString icon;  // a rounded icon name; empty for the generic filter icon
};

struct FilterConfigProvider final {
    QMap<QString, FilterConfig> configs;
    [[nodiscard]] QString getDisplayName(const QString& key) const;
    [[nodiscard]] QString getIcon(const QString& key) const;
};

struct SavedFilterEntry final {
    QString id;
    QString name;
    bool operator==(const SavedFilterEntry&) const = default;
};

struct FilterStateHelper final {
    using IsFilterActive = std::function<bool(const QString& key, const Json& filters)>;
    // The keys, in list order, whose filter is set in `filters`.
    [[nodiscard]] static QStringList getActiveFilterKeys(const Json& filters, const QStringList& keys,
                                                         const IsFilterActive& isFilterActive);
};

// The keys shown as chips: offered keys, in order, that are active or pinned.
[[nodiscard]] QStringList visibleFilterKeys(const QStringList& available, const QStringList& active,
                                            const QStringList& pinned);
// The saved filters shown as chips: the active one and the pinned ones, in list order.
[[nodiscard]] QList<SavedFilterEntry> visibleSavedFilters(const QList<SavedFilterEntry>& saved,
                                                          const std::optional<QString>& activeId,
                                                          const QStringList& pinned);

// What the host screen gives the bar; the bar changes none of it itself. The
// host's filters reach the bar as a comparable snapshot (filters()); the bar
// reads the host again on refresh().
struct SmartFilterBarHost final {
    FilterConfigProvider filterConfigProvider;
    // When given, read in place of filterConfigProvider at each use: names in the language shown then.
    std::function<FilterConfigProvider()> filterConfigs;
    QStringList availableFilters;
    std::function<Json()> filters;
    FilterStateHelper::IsFilterActive isFilterActive;
    std::function<std::optional<QString>(const Json& filters)> getActiveSavedFilterId;
    std::function<QWidget*(const QString& key, QWidget* parent)> buildFilterChip;
    std::function<QList<SavedFilterEntry>()> savedFilters;
    std::function<void(QList<SavedFilterEntry>)> onSavedFiltersChanged;
    std::function<int()> selectedCount;
    std::function<std::optional<int>()> itemCount;  // nothing: the host gives no items
    // true: select every visible item (none when there are no items); false: clear.
    std::function<void(bool selectAll)> onSelectionChanged;
    std::function<void()> onStateChanged;
    // The host's editor for a new saved filter (or for filterToEdit).
    std::function<QCoro::Task<std::optional<SavedFilterEntry>>(QWidget* context,
                                                               std::optional<SavedFilterEntry> filterToEdit)>
        onCreateSavedFilter;
    std::function<QCoro::Task<>(QWidget* context)> onOpenProductFilter;
    std::function<void(QWidget* context)> onOpenDateFilter;
    // A key's submenu entries (the menu takes them over); none makes it a plain entry.
    std::function<QList<QAction*>(const QString& key, QWidget* context)> getFilterSubmenuItems;
    std::function<void(const SavedFilterEntry&, bool activate)> onSavedFilterToggled;
};

// The filter bar of the list screens: select-all, the filter menu button and
// one chip per active or pinned key and saved filter. It shows nothing until
// the pinned sets have been read from the preferences store.
class SmartFilterBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 600;

    SmartFilterBar(SmartFilterBarHost host, PreferencesStore* store, QWidget* parent = nullptr);
    ~SmartFilterBar() override;

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isNarrow() const { return m_narrow; }
    [[nodiscard]] const PinnedFilters& pinned() const { return m_pinned; }
    [[nodiscard]] const QStringList& activeFilterKeys() const { return m_activeFilterKeys; }
    [[nodiscard]] FilterMenuButton* menuButton() const { return m_menuButton; }

    // The host's rebuild: reads the host again after it changed its filters,
    // items or saved filters. Active keys are recomputed only when the filters
    // changed by value.
    void refresh();
    void togglePin(const QString& key);
    void toggleSavedFilterPin(const QString& id);
    void activateSavedFilter(const SavedFilterEntry& filter);
    QCoro::Task<> createSavedFilter();
    QCoro::Task<> showDeleteConfirmation(SavedFilterEntry filter);
    void deleteSavedFilter(const SavedFilterEntry& filter);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void loaded();

protected:
    void changeEvent(QEvent* event) override;

private:
    void finishLoading();
    void rebuild();
    void updateNarrow();
    // Pins or unpins one value in the stored set, read again first; m_pinned takes both sets as stored.
    void setPinned(const char* key, const QString& value, bool pin);
    void takeStoredPins(const QString& key);
    void syncMenuPins();
    void selectAllChanged(bool ticked);
    void syncSelectAll();
    QCoro::Task<> chooseFilter(QString key);
    [[nodiscard]] Json currentFilters() const;
    [[nodiscard]] std::optional<QString> activeSavedFilterId() const;
    [[nodiscard]] QList<SavedFilterEntry> savedFilters() const;
    [[nodiscard]] FilterConfigProvider filterConfigs() const;
    void stateChanged() const;

    // The menu's entries, built afresh each time it opens.
    void buildMenuChildren(QMenu* menu);
    QAction* buildSavedFilterMenuItem(QMenu* menu, const SavedFilterEntry& filter, bool active);
    QWidget* buildSavedFilterChip(const SavedFilterEntry& filter, bool active);

    SmartFilterBarHost m_host;
    QPointer<PreferencesStore> m_store;
    PinnedFilters m_pinned;
    bool m_savingPins = false;  // this bar's own write: its sets are the stored ones
    bool m_loading = true;
    bool m_narrow = false;
    Json m_filters;
    QStringList m_activeFilterKeys;
    FilterBarLayout* m_layout = nullptr;
    SelectAllCheckbox* m_selectAll = nullptr;
    FilterMenuButton* m_menuButton = nullptr;
    QList<QWidget*> m_chips;
};

}  // namespace selvo::ui
