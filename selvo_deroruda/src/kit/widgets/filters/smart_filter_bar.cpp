#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"

#include "selvo_deroruda/src/kit/core/window_resize_watch.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/widgets/filters/delete_confirmation_dialog.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_bar_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/filters/open_chip_menu.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>

namespace selvo::ui {

QString FilterConfigProvider::getDisplayName(const QString& key) const
{
    const auto it = configs.find(key);
    return it == configs.end() || it->displayName.isEmpty() ? key : it->displayName;
}

QString FilterConfigProvider::getIcon(const QString& key) const
{
    const auto it = configs.find(key);
    return it == configs.end() || it->icon.isEmpty() ? QStringLiteral("filter_list") : it->icon;
}

QStringList FilterStateHelper::getActiveFilterKeys(const Json& filters, const QStringList& keys,
                                                   const IsFilterActive& isFilterActive)
{
    QStringList active;
    if (!isFilterActive)
        return active;
    for (const QString& key : keys)
        if (isFilterActive(key, filters))
            active.append(key);
    return active;
}

QStringList visibleFilterKeys(const QStringList& available, const QStringList& active, const QStringList& pinned)
{
    QStringList keys;
    for (const QString& key : available)
        if (active.contains(key) || pinned.contains(key))
            keys.append(key);
    return keys;
}

QList<SavedFilterEntry> visibleSavedFilters(const QList<SavedFilterEntry>& saved,
                                            const std::optional<QString>& activeId, const QStringList& pinned)
{
    QList<SavedFilterEntry> visible;
    for (const SavedFilterEntry& filter : saved)
        if (filter.id == activeId || pinned.contains(filter.id))
            visible.append(filter);
    return visible;
}

SmartFilterBar::SmartFilterBar(SmartFilterBarHost host, PreferencesStore* store, QWidget* parent)
    : QWidget(parent)
    , m_host(std::move(host))
    , m_store(store)
{
    setObjectName(QStringLiteral("smartFilterBar"));
    setFieldKind(this, FieldKind::finder);  // what it holds narrows the list
    new WindowResizeWatch(this, [this] { updateNarrow(); });
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_layout = new FilterBarLayout(this);
    column->addWidget(m_layout);
    m_layout->hide();

    m_selectAll = new SelectAllCheckbox(this);
    connect(m_selectAll, &SelectAllCheckbox::changedTo, this, &SmartFilterBar::selectAllChanged);
    m_menuButton = new FilterMenuButton([this](QMenu* menu) { buildMenuChildren(menu); }, [](const i18n::Translations& t) { return t.filterBuilder().bar().filters(); },
                                        this);
    m_layout->setChildren({{m_selectAll}, {m_menuButton}});

    m_filters = currentFilters();
    m_activeFilterKeys =
        FilterStateHelper::getActiveFilterKeys(m_filters, m_host.availableFilters, m_host.isFilterActive);

    // The pinned sets are read on a later turn of the event loop; a bar closed
    // before then never reads them.
    QMetaObject::invokeMethod(this, &SmartFilterBar::finishLoading, Qt::QueuedConnection);
}

SmartFilterBar::~SmartFilterBar() = default;

void SmartFilterBar::finishLoading()
{
    m_pinned = pinned_filters::loadAll(m_store.data());
    // Every bar shares the two sets: another bar's pin is shown here too, and
    // the next save here starts from it.
    if (m_store)
        connect(m_store.data(), &PreferencesStore::valueChanged, this, &SmartFilterBar::takeStoredPins);
    m_loading = false;
    m_narrow = window()->width() < kWideFrom;
    m_layout->show();
    rebuild();
    updateGeometry();
    emit loaded();
}

void SmartFilterBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The host's chips and the saved filters' names are made again from the texts of the new language;
    // a chip's open menu opens again from its new chip.
    if (event->type() == QEvent::LanguageChange && !m_loading) {
        const std::optional<OpenChipMenu> open = OpenChipMenu::of(m_chips);
        if (open)
            open->close();
        rebuild();
        if (open)
            QMetaObject::invokeMethod(this, [this, open = *open] { open.reopenIn(m_chips); }, Qt::QueuedConnection);
    }
}

QSize SmartFilterBar::sizeHint() const
{
    return m_loading ? QSize(0, 0) : QWidget::sizeHint();
}

QSize SmartFilterBar::minimumSizeHint() const
{
    return m_loading ? QSize(0, 0) : QWidget::minimumSizeHint();
}

void SmartFilterBar::updateNarrow()
{
    const bool narrow = window()->width() < kWideFrom;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    if (!m_loading)
        rebuild();
}

Json SmartFilterBar::currentFilters() const
{
    return m_host.filters ? m_host.filters() : Json();
}

std::optional<QString> SmartFilterBar::activeSavedFilterId() const
{
    return m_host.getActiveSavedFilterId ? m_host.getActiveSavedFilterId(currentFilters()) : std::nullopt;
}

QList<SavedFilterEntry> SmartFilterBar::savedFilters() const
{
    return m_host.savedFilters ? m_host.savedFilters() : QList<SavedFilterEntry>{};
}

FilterConfigProvider SmartFilterBar::filterConfigs() const
{
    return m_host.filterConfigs ? m_host.filterConfigs() : m_host.filterConfigProvider;
}

void SmartFilterBar::stateChanged() const
{
    if (m_host.onStateChanged)
        m_host.onStateChanged();
}

void SmartFilterBar::refresh()
{
    const Json filters = currentFilters();
    if (!(filters == m_filters)) {
        m_filters = filters;
        m_activeFilterKeys =
            FilterStateHelper::getActiveFilterKeys(m_filters, m_host.availableFilters, m_host.isFilterActive);
    }
    if (!m_loading)
        rebuild();
}

void SmartFilterBar::rebuild()
{
    // A chip may be the one whose click led here: let it finish first.
    for (QWidget* chip : std::as_const(m_chips)) {
        chip->hide();
        chip->setParent(nullptr);
        chip->deleteLater();
    }
    m_chips.clear();

    syncSelectAll();
    m_menuButton->setNarrow(m_narrow);
    m_layout->setNarrow(m_narrow);

    QList<FilterBarLayout::Child> children{{m_selectAll}, {m_menuButton}};
    const QStringList active =
        FilterStateHelper::getActiveFilterKeys(currentFilters(), m_host.availableFilters, m_host.isFilterActive);
    for (const QString& key : visibleFilterKeys(m_host.availableFilters, active, m_pinned.pinnedFilters)) {
        QWidget* chip = m_host.buildFilterChip ? m_host.buildFilterChip(key, this) : nullptr;
        if (!chip)
            chip = new QLabel(filterConfigs().getDisplayName(key), this);
        if (chip->objectName().isEmpty())
            chip->setObjectName(QStringLiteral("filterChip_") + key);
        children.append({chip, true});
        m_chips.append(chip);
    }

    const std::optional<QString> activeId = activeSavedFilterId();
    for (const SavedFilterEntry& filter : visibleSavedFilters(savedFilters(), activeId, m_pinned.pinnedSavedFilters)) {
        QWidget* chip = buildSavedFilterChip(filter, filter.id == activeId);
        children.append({chip});
        m_chips.append(chip);
    }
    m_layout->setChildren(std::move(children));
    updateGeometry();
}

QWidget* SmartFilterBar::buildSavedFilterChip(const SavedFilterEntry& filter, bool active)
{
    auto* chip = new SavedFilterChip(filter.name, active, m_narrow, this);
    chip->setObjectName(QStringLiteral("savedFilterChip_") + filter.id);
    connect(chip, &SavedFilterChip::tapped, this, [this, filter] { activateSavedFilter(filter); });
    connect(chip, &SavedFilterChip::closeClicked, this, [this, filter, active] {
        if (active)
            activateSavedFilter(filter);
        else if (m_pinned.pinnedSavedFilters.contains(filter.id))
            toggleSavedFilterPin(filter.id);
    });
    return chip;
}

void SmartFilterBar::selectAllChanged(bool ticked)
{
    if (m_host.onSelectionChanged)
        m_host.onSelectionChanged(ticked);
    stateChanged();
    // The box shows the host's selection, not the click.
    syncSelectAll();
}

void SmartFilterBar::syncSelectAll()
{
    const std::optional<int> count = m_host.itemCount ? m_host.itemCount() : std::nullopt;
    const int selected = m_host.selectedCount ? m_host.selectedCount() : 0;
    m_selectAll->setState(count && *count > 0 && selected == *count, count);
}

void SmartFilterBar::setPinned(const char* key, const QString& value, bool pin)
{
    m_savingPins = true;
    m_pinned = pinned_filters::setPinned(m_store.data(), m_pinned, key, value, pin);
    m_savingPins = false;
}

void SmartFilterBar::takeStoredPins(const QString& key)
{
    if (m_savingPins
        || (key != QLatin1String(pinned_filters::filtersKey) && key != QLatin1String(pinned_filters::savedFiltersKey)))
        return;
    PinnedFilters stored = pinned_filters::loadAll(m_store.data());
    if (stored == m_pinned)
        return;
    m_pinned = std::move(stored);
    rebuild();
    syncMenuPins();
}

void SmartFilterBar::togglePin(const QString& key)
{
    setPinned(pinned_filters::filtersKey, key, !m_pinned.pinnedFilters.contains(key));
    rebuild();
    syncMenuPins();
}

void SmartFilterBar::toggleSavedFilterPin(const QString& id)
{
    setPinned(pinned_filters::savedFiltersKey, id, !m_pinned.pinnedSavedFilters.contains(id));
    rebuild();
    syncMenuPins();
}

void SmartFilterBar::activateSavedFilter(const SavedFilterEntry& filter)
{
    const bool isActive = activeSavedFilterId() == filter.id;
    if (m_host.onSavedFilterToggled)
        m_host.onSavedFilterToggled(filter, !isActive);
    stateChanged();
}

QCoro::Task<> SmartFilterBar::createSavedFilter()
{
    QPointer<SmartFilterBar> self(this);
    // Kept here so the host's editor lives as long as it runs.
    auto editor = m_host.onCreateSavedFilter;
    if (!editor)
        co_return;
    auto editing = editor(this, std::nullopt);
    const std::optional<SavedFilterEntry> created = co_await std::move(editing);
    if (!self || !created)
        co_return;
    QList<SavedFilterEntry> list = savedFilters();
    list.append(*created);
    if (m_host.onSavedFiltersChanged)
        m_host.onSavedFiltersChanged(std::move(list));
    stateChanged();
}

QCoro::Task<> SmartFilterBar::showDeleteConfirmation(SavedFilterEntry filter)
{
    QPointer<SmartFilterBar> self(this);
    const Wording message = [name = filter.name](const i18n::Translations& t) {
        return t.filterBuilder().bar().deleteFilterQuestion(name);
    };
    auto asking = DeleteConfirmationDialog::show(this, message);
    const std::optional<bool> answer = co_await std::move(asking);
    if (self && answer == true)
        deleteSavedFilter(filter);
}

void SmartFilterBar::deleteSavedFilter(const SavedFilterEntry& filter)
{
    const bool wasActive = activeSavedFilterId() == filter.id;
    QList<SavedFilterEntry> rest = savedFilters();
    rest.removeIf([&](const SavedFilterEntry& s) { return s.id == filter.id; });
    if (m_host.onSavedFiltersChanged)
        m_host.onSavedFiltersChanged(std::move(rest));
    if (m_pinned.pinnedSavedFilters.contains(filter.id)) {
        setPinned(pinned_filters::savedFiltersKey, filter.id, false);
        rebuild();
    }
    if (wasActive)
        stateChanged();
}

}  // namespace selvo::ui
