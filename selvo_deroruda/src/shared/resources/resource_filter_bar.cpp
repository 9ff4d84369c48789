#include "selvo_deroruda/src/shared/resources/resource_filter_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_product_landing_page.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/resources/dynamic_filter_chip.h"
#include "selvo_deroruda/src/shared/resources/resource_controller_base.h"
#include "selvo_deroruda/src/shared/resources/resource_texts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_bar_parts.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/filters/open_chip_menu.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QMenu>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcResourceBar, "selvo.ui.resources")

}  // namespace

ResourceFilterBar::ResourceFilterBar(ResourceControllerBase* controller, Host host, QWidget* parent)
    : QWidget(parent), m_controller(controller), m_host(std::move(host))
{
    setObjectName(QStringLiteral("resourceFilterBar"));
    setFieldKind(this, FieldKind::finder);  // what it holds narrows the list
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_layout = new FilterBarLayout(this);
    row->addWidget(m_layout, 1);
    if (m_host.showSelectAll) {
        m_selectAll = new SelectAllCheckbox(this);
        m_selectAll->setObjectName(QStringLiteral("resourceSelectAll"));
        connect(m_selectAll, &SelectAllCheckbox::changedTo, this, [this](bool ticked) {
            if (m_host.onSelectAllChanged)
                m_host.onSelectAllChanged(ticked);
        });
    }
    m_menuButton = new FilterMenuButton([this](QMenu* menu) {
        addDynamicFilterEntries(menu, m_manager->availableActions(), [](const DynamicFilterAction& entry) {
            if (entry.onTap)
                entry.onTap();
        });
        if (!m_manager->filters().empty()) {
            menu->addSeparator();
            QAction* clear = menu->addAction(glyphIcon(icons::close(), palette().color(QPalette::WindowText), 18),
                                             resourceTexts(this).clearAll());
            clear->setObjectName(QStringLiteral("filterClearAll"));
            connect(clear, &QAction::triggered, this, [this] { m_manager->clearAllFilters(); });
        }
    }, [](const i18n::Translations& t) { return t.productLandingPage().resourceList().filters(); }, this);
    m_manager = std::make_unique<DynamicFilterManager>(
        std::vector<DynamicFilterAction>{}, [this](const std::vector<DynamicFilter>&) { rebuildChips(); },
        [this](const std::optional<braxo::ApiQuery>&) { sendQuery(); });
    rebuildActions();
    if (m_controller)
        connect(m_controller, &ResourceControllerBase::changed, this, &ResourceFilterBar::onControllerChanged);
    rebuildChips();
}

ResourceFilterBar::~ResourceFilterBar() = default;

void ResourceFilterBar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LanguageChange) {
        // A chip's open menu opens again from its new chip, in the new language.
        const auto shown = [this] {
            QList<QWidget*> widgets;
            for (DynamicFilterChip* chip : chips())
                widgets.append(chip);
            return widgets;
        };
        const std::optional<OpenChipMenu> open = OpenChipMenu::of(shown());
        if (open)
            open->close();
        rebuildActions();
        rebuildChips();
        if (open)
            QMetaObject::invokeMethod(this, [open = *open, shown] { open.reopenIn(shown()); }, Qt::QueuedConnection);
    }
    QWidget::changeEvent(event);
}

void ResourceFilterBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_layout->setNarrow(width() < 420);
}

void ResourceFilterBar::setSavedFilters(std::vector<SavedFilter> filters)
{
    const bool changed = filters != m_saved;
    m_saved = std::move(filters);
    if (changed)
        rebuildActions();
}

void ResourceFilterBar::setPinnedFilters(std::vector<PinnedFilterRecord> records)
{
    if (records == m_pinned)
        return;
    m_pinned = std::move(records);
    rebuildChips();
}

void ResourceFilterBar::setAllSelected(bool allSelected)
{
    m_allSelected = allSelected;
    onControllerChanged();
}

void ResourceFilterBar::onControllerChanged()
{
    if (!m_selectAll || !m_controller)
        return;
    const auto count = m_controller->itemCount();
    m_selectAll->setState(m_allSelected, count ? std::optional<int>(int(*count)) : std::nullopt);
}

void ResourceFilterBar::rebuildActions()
{
    m_manager->setAvailableActions(buildDynamicActions());
}

std::vector<DynamicFilterChip*> ResourceFilterBar::chips() const
{
    std::vector<DynamicFilterChip*> shown;
    for (const auto& chip : m_chips)
        if (chip)
            shown.push_back(chip);
    return shown;
}

bool ResourceFilterBar::isPinned(const QString& id) const
{
    return std::any_of(m_pinned.begin(), m_pinned.end(), [&](const PinnedFilterRecord& r) { return r.id == id; });
}

std::vector<DynamicFilter> ResourceFilterBar::inactivePinnedFilters()
{
    std::vector<DynamicFilter> inactive;
    for (const PinnedFilterRecord& record : m_pinned) {
        if (m_manager->find(record.id))
            continue;
        DynamicFilter filter{.id = record.id, .label = record.label, .icon = record.icon, .value = record.value,
                             .values = record.values, .isPinned = true, .isActive = false};
        filter.action = {.label = record.label, .icon = record.icon,
                         .onTap = [this, id = record.id, value = record.value] { reactivate(id, value); }};
        inactive.push_back(std::move(filter));
    }
    return inactive;
}

void ResourceFilterBar::rebuildChips()
{
    for (const auto& chip : m_chips)
        if (chip)
            chip->deleteLater();
    m_chips.clear();
    std::vector<DynamicFilter> all = m_manager->filters();
    for (DynamicFilter& filter : inactivePinnedFilters())
        all.push_back(std::move(filter));
    std::stable_partition(all.begin(), all.end(), [](const DynamicFilter& f) { return f.isPinned; });

    QList<FilterBarLayout::Child> children;
    if (m_selectAll)
        children.push_back({m_selectAll});
    children.push_back({m_menuButton});
    for (const DynamicFilter& filter : all) {
        const QString id = filter.id;
        DynamicFilterChip::Callbacks callbacks{
            .onEdit = [this, id] { editFilter(id); },
            .onRemove = [this, id] { m_manager->removeFilter(id); },
            .onTogglePin = [this, id] { togglePin(id); },
            .onReactivate = {},
            .onChooseValue = [this, filter](const DynamicFilterAction& entry) { showValueSelector(filter, entry); },
        };
        if (!filter.isActive)
            callbacks.onReactivate = [this, id, value = filter.value] { reactivate(id, value); };
        auto* chip = new DynamicFilterChip(shownNow(filter), std::move(callbacks), m_layout);
        m_chips.emplace_back(chip);
        children.push_back({chip, true});
    }
    m_layout->setChildren(children);
    onControllerChanged();
}

void ResourceFilterBar::togglePin(const QString& id)
{
    m_manager->togglePin(id);
    std::vector<PinnedFilterRecord> next;
    for (const DynamicFilter& filter : m_manager->filters()) {
        if (!filter.isPinned)
            continue;
        // A record keeps the value it had when it was pinned.
        const auto earlier = std::find_if(m_pinned.begin(), m_pinned.end(), [&](const auto& r) { return r.id == filter.id; });
        if (earlier != m_pinned.end())
            next.push_back(*earlier);
        else
            next.push_back({.id = filter.id, .label = filter.label, .icon = filter.icon, .value = filter.value,
                            .values = filter.values ? filter.values : pinnedDays(filter.id)});
    }
    for (const PinnedFilterRecord& record : m_pinned)
        if (!m_manager->find(record.id))
            next.push_back(record);
    m_pinned = next;
    rebuildChips();
    if (m_host.onPinnedFiltersChanged)
        m_host.onPinnedFiltersChanged(std::move(next));
}

void ResourceFilterBar::reactivate(const QString& id, const std::optional<QString>& value)
{
    if (id.startsWith(QLatin1String("braxo_"))) {
        const QString key = id.mid(6);
        // A pinned picker filter comes back with its picked value and name.
        const auto custom = std::find_if(m_host.customFilters.begin(), m_host.customFilters.end(),
                                         [&](const ResourceCustomFilterDefinition& d) { return d.key == key; });
        const auto record = std::find_if(m_pinned.begin(), m_pinned.end(), [&](const auto& r) { return r.id == id; });
        if (record != m_pinned.end() && reapplyPinnedDays(*record))
            return;
        if (custom != m_host.customFilters.end() && record != m_pinned.end() && record->values
            && !record->values->isEmpty()) {
            applyCustomFilter(*custom, {.label = record->value.value_or(QString()), .value = record->values->front()});
            return;
        }
        applyFilter(key, value.value_or(QString()));
        return;
    }
    if (id.startsWith(QLatin1String("saved_"))) {
        const std::string savedId = id.mid(6).toStdString();
        const auto saved = std::find_if(m_saved.begin(), m_saved.end(), [&](const SavedFilter& f) { return f.id == savedId; });
        if (saved != m_saved.end())
            loadSavedFilter(*saved);
    }
}

void ResourceFilterBar::sendQuery()
{
    if (!m_host.onFilterChanged)
        return;
    std::vector<braxo::ApiQueryFilteringGroup> groups;
    for (const DynamicFilter& filter : m_manager->filters())
        if (const auto group = m_groupOf.find(filter.id); group != m_groupOf.end() && filter.isActive)
            groups.push_back(group->second);
    std::optional<braxo::ApiQuery> query = m_manager->fieldQuery();
    if (groups.size() == 1 && !query)
        query = braxo::ApiQuery{.filtering = groups.front()};
    else if (!groups.empty())
        query = braxo::ApiQuery{.filtering = braxo::and_(query ? query->filtering.filters : std::vector<braxo::ApiQueryFilter>{},
                                                         std::move(groups))};
    m_host.onFilterChanged(query);
}

void ResourceFilterBar::loadSavedFilter(const SavedFilter& saved)
{
    if (!saved.queryJson.isObject() || !saved.queryJson->contains("filtering"))
        return;
    braxo::ApiQueryFilteringGroup group;
    try {
        group = braxo::ApiQueryFilteringGroup::fromJson(Json((*saved.queryJson)["filtering"]));
    } catch (const std::exception& error) {
        qCWarning(lcResourceBar).noquote() << QStringLiteral("Saved filter cannot be applied: ") + QString::fromUtf8(error.what());
        return;
    }
    const QString id = QStringLiteral("saved_") + QString::fromStdString(saved.id);
    const QString name = QString::fromStdString(saved.name);
    DynamicFilter filter{.id = id, .label = name, .icon = QStringLiteral("bookmark"),
                         .isPinned = isPinned(id), .isActive = true};
    filter.action = {.label = name, .icon = QStringLiteral("bookmark"), .onTap = [this, saved] { loadSavedFilter(saved); }};
    m_groupOf[id] = std::move(group);
    m_manager->upsertFilter(std::move(filter));
    sendQuery();
}

const FilterFieldConfig* ResourceFilterBar::fieldOf(const QString& key) const
{
    const auto it = std::find_if(m_host.fields.begin(), m_host.fields.end(),
                                 [&](const FilterFieldConfig& f) { return f.key == key; });
    return it == m_host.fields.end() ? nullptr : &*it;
}

}  // namespace selvo::ui
