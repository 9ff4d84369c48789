#include "selvo_deroruda/widgets/filters/smart_filter_bar.h"

#include "selvo_deroruda/src/core/preferences/preferences_store.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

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
    m_row = new QHBoxLayout(this);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(2);

    m_selectAll = new QCheckBox(this);
    m_selectAll->setObjectName(QStringLiteral("selectAllCheckbox"));
    connect(m_selectAll, &QCheckBox::clicked, this, [this](bool checked) {
        if (m_host.onSelectionChanged)
            m_host.onSelectionChanged(checked);
        if (m_host.onStateChanged)
            m_host.onStateChanged();
    });
    m_menuButton = new QToolButton(this);
    m_menuButton->setObjectName(QStringLiteral("filterMenuButton"));
    m_menuButton->setToolTip(QStringLiteral("الفلاتر"));
    m_row->addWidget(m_selectAll);
    m_row->addWidget(m_menuButton);
    m_row->addStretch(1);
    m_selectAll->hide();
    m_menuButton->hide();

    // The pinned sets are read on a later turn of the event loop; a bar closed
    // before then never reads them.
    QMetaObject::invokeMethod(this, &SmartFilterBar::finishLoading, Qt::QueuedConnection);
}

void SmartFilterBar::finishLoading()
{
    m_pinned = pinned_filters::loadAll(m_store.data());
    m_loading = false;
    m_selectAll->show();
    m_menuButton->show();
    rebuild();
    updateGeometry();
    emit loaded();
}

QSize SmartFilterBar::sizeHint() const
{
    return m_loading ? QSize(0, 0) : QWidget::sizeHint();
}

QSize SmartFilterBar::minimumSizeHint() const
{
    return m_loading ? QSize(0, 0) : QWidget::minimumSizeHint();
}

void SmartFilterBar::refresh()
{
    if (!m_loading)
        rebuild();
}

void SmartFilterBar::rebuild()
{
    for (QWidget* chip : std::as_const(m_chips))
        delete chip;
    m_chips.clear();

    const int count = m_host.itemCount ? m_host.itemCount() : 0;
    const int selected = m_host.selectedCount ? m_host.selectedCount() : 0;
    m_selectAll->setChecked(count > 0 && selected == count);

    const QStringList active = m_host.activeFilterKeys ? m_host.activeFilterKeys() : QStringList{};
    int at = m_row->indexOf(m_menuButton) + 1;
    for (const QString& key : visibleFilterKeys(m_host.availableFilters, active, m_pinned.pinnedFilters)) {
        QWidget* chip = m_host.buildFilterChip ? m_host.buildFilterChip(key, this) : nullptr;
        if (!chip) {
            auto* label = new QLabel(m_host.provider.getDisplayName(key), this);
            chip = label;
        }
        if (chip->objectName().isEmpty())
            chip->setObjectName(QStringLiteral("filterChip_") + key);
        m_row->insertWidget(at++, chip);
        m_chips.append(chip);
    }

    const std::optional<QString> activeId =
        m_host.activeSavedFilterId ? m_host.activeSavedFilterId() : std::nullopt;
    const QList<SavedFilterEntry> saved = m_host.savedFilters ? m_host.savedFilters() : QList<SavedFilterEntry>{};
    for (const SavedFilterEntry& filter : visibleSavedFilters(saved, activeId, m_pinned.pinnedSavedFilters)) {
        auto* chip = new QToolButton(this);
        chip->setObjectName(QStringLiteral("savedFilterChip_") + filter.id);
        chip->setText(filter.name);
        chip->setCheckable(true);
        chip->setChecked(filter.id == activeId);
        connect(chip, &QToolButton::clicked, this, [this, filter] { activateSavedFilter(filter); });
        m_row->insertWidget(at++, chip);
        m_chips.append(chip);
    }
}

void SmartFilterBar::togglePin(const QString& key)
{
    pinned_filters::toggle(m_pinned.pinnedFilters, key);
    pinned_filters::saveAll(m_store.data(), m_pinned);
    rebuild();
    if (m_host.onStateChanged)
        m_host.onStateChanged();
}

void SmartFilterBar::toggleSavedFilterPin(const QString& id)
{
    pinned_filters::toggle(m_pinned.pinnedSavedFilters, id);
    pinned_filters::saveAll(m_store.data(), m_pinned);
    rebuild();
    if (m_host.onStateChanged)
        m_host.onStateChanged();
}

void SmartFilterBar::activateSavedFilter(const SavedFilterEntry& filter)
{
    const std::optional<QString> activeId =
        m_host.activeSavedFilterId ? m_host.activeSavedFilterId() : std::nullopt;
    if (m_host.onSavedFilterToggled)
        m_host.onSavedFilterToggled(filter, activeId != filter.id);
    if (m_host.onStateChanged)
        m_host.onStateChanged();
}

}  // namespace selvo::ui
