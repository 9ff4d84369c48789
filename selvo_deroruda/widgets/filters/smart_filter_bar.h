#pragma once

#include "selvo_deroruda/widgets/filters/pinned_filters_service.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QCheckBox;
class QHBoxLayout;
class QToolButton;

namespace selvo::ui {

class PreferencesStore;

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

// The keys shown as chips: offered keys, in order, that are active or pinned.
[[nodiscard]] QStringList visibleFilterKeys(const QStringList& available, const QStringList& active,
                                            const QStringList& pinned);
// The saved filters shown as chips: the active one and the pinned ones, in list order.
[[nodiscard]] QList<SavedFilterEntry> visibleSavedFilters(const QList<SavedFilterEntry>& saved,
                                                          const std::optional<QString>& activeId,
                                                          const QStringList& pinned);

// What the host screen gives the bar; the bar changes none of it itself.
struct SmartFilterBarHost final {
    FilterConfigProvider provider;
    QStringList availableFilters;
    std::function<QStringList()> activeFilterKeys;               // keys set in the host's filters
    std::function<std::optional<QString>()> activeSavedFilterId;
    std::function<QWidget*(const QString& key, QWidget* parent)> buildFilterChip;
    std::function<QList<SavedFilterEntry>()> savedFilters;
    std::function<int()> itemCount;                              // visible items
    std::function<int()> selectedCount;
    std::function<void(bool selectAll)> onSelectionChanged;
    std::function<void(const SavedFilterEntry&, bool activate)> onSavedFilterToggled;
    std::function<void()> onStateChanged;
};

// The filter bar of the list screens: select-all, the filter menu button and
// one chip per active or pinned key and saved filter. It shows nothing until
// the pinned sets have been read from the preferences store.
class SmartFilterBar final : public QWidget {
    Q_OBJECT
public:
    SmartFilterBar(SmartFilterBarHost host, PreferencesStore* store, QWidget* parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] const PinnedFilters& pinned() const { return m_pinned; }

    // Re-reads the host after it changed its filters, items or saved filters.
    void refresh();
    void togglePin(const QString& key);
    void toggleSavedFilterPin(const QString& id);
    void activateSavedFilter(const SavedFilterEntry& filter);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

signals:
    void loaded();

private:
    void finishLoading();
    void rebuild();

    SmartFilterBarHost m_host;
    QPointer<PreferencesStore> m_store;
    PinnedFilters m_pinned;
    bool m_loading = true;
    QHBoxLayout* m_row = nullptr;
    QCheckBox* m_selectAll = nullptr;
    QToolButton* m_menuButton = nullptr;
    QList<QWidget*> m_chips;
};

}  // namespace selvo::ui
