// The filter menu of SmartFilterBar and what its entries do.
#include "selvo_deroruda/src/kit/widgets/filters/smart_filter_bar.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_filter_builder.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_menu_pieces.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"

#include <QMenu>

namespace selvo::ui {

namespace {

const char* const kPinKey = "pinKey";
const char* const kPinSavedId = "pinSavedId";

}  // namespace

void SmartFilterBar::buildMenuChildren(QMenu* menu)
{
    const Theme& theme = RootScope::themeOf(this);
    const auto& texts = RootScope::translationsOf(this).filterBuilder().bar();
    const QStringList& available = m_host.availableFilters;
    if (!available.isEmpty()) {
        menu->addAction(
            new MenuSectionHeader(theme, filter_icons::filters(), texts.allFilters(), nullptr, menu));
        menu->addSeparator();
        const FilterConfigProvider configs = filterConfigs();
        for (const QString& key : available) {
            FilterMenuItem::Options o;
            o.key = key;
            o.pinned = m_pinned.pinnedFilters.contains(key);
            o.active = m_activeFilterKeys.contains(key);
            o.narrow = m_narrow;
            if (m_host.getFilterSubmenuItems)
                o.submenuItems = m_host.getFilterSubmenuItems(key, this);
            o.onTap = [this, key] {
                m_menuButton->closeMenu();
                chooseFilter(key);
            };
            o.onPin = [this, key] {
                togglePin(key);
                stateChanged();
            };
            auto* item = new FilterMenuItem(theme, configs, std::move(o), menu);
            item->pinButton()->setProperty(kPinKey, key);
            menu->addAction(item);
        }
    }
    menu->addSeparator();

    const QList<SavedFilterEntry> saved = savedFilters();
    const QString title = saved.isEmpty() ? texts.advancedFilters() : texts.advancedFiltersCount(int(saved.size()));
    auto* add = new FilterIconButton(filter_icons::plus(), [](const ColorScheme& c) { return c.primary; }, 16,
                                     m_narrow ? 28 : 32);
    add->setObjectName(QStringLiteral("createSavedFilterButton"));
    add->setToolTip(texts.createNewFilter());
    connect(add, &QAbstractButton::clicked, this, [this] {
        m_menuButton->closeMenu();
        createSavedFilter();
    });
    menu->addAction(new MenuSectionHeader(theme, filter_icons::funnel(), title, add, menu));
    menu->addSeparator();

    if (saved.isEmpty()) {
        auto* row = new FilterMenuRow(new GlyphView(filter_icons::info(), theme.colors.onSurfaceVariant, 18),
                                      texts.noSavedFilters(), {});
        auto* empty = new FilterMenuRowAction(row, menu);
        empty->setObjectName(QStringLiteral("noSavedFiltersEntry"));
        connect(empty, &QAction::triggered, this, [this] {
            m_menuButton->closeMenu();
            createSavedFilter();
        });
        menu->addAction(empty);
        return;
    }
    const std::optional<QString> activeId = activeSavedFilterId();
    for (const SavedFilterEntry& filter : saved)
        menu->addAction(buildSavedFilterMenuItem(menu, filter, filter.id == activeId));
}

QAction* SmartFilterBar::buildSavedFilterMenuItem(QMenu* menu, const SavedFilterEntry& filter, bool active)
{
    const Theme& theme = RootScope::themeOf(this);
    QList<QWidget*> end;
    if (active)
        end.append(new ActiveIndicator);
    auto* pin = new PinButton(m_pinned.pinnedSavedFilters.contains(filter.id), m_narrow);
    pin->setProperty(kPinSavedId, filter.id);
    end.append(pin);
    auto* remove = new FilterIconButton(
        filter_icons::trash(), [](const ColorScheme& c) { return withOpacity(c.error, 0.7); }, 16, m_narrow ? 28 : 32);
    remove->setObjectName(QStringLiteral("deleteSavedFilterButton"));
    remove->setToolTip(RootScope::translationsOf(this).filterBuilder().bar().deleteLabel());
    end.append(remove);

    auto* icon = new GlyphView(active ? filter_icons::funnelFilled() : filter_icons::funnel(),
                               active ? theme.colors.primary : theme.colors.onSurfaceVariant, 18);
    auto* action = new FilterMenuRowAction(new FilterMenuRow(icon, filter.name, end), menu);
    action->setObjectName(QStringLiteral("savedFilterMenuItem_") + filter.id);
    connect(action, &QAction::triggered, this, [this, filter] {
        m_menuButton->closeMenu();
        activateSavedFilter(filter);
    });
    connect(pin, &QAbstractButton::clicked, this, [this, id = filter.id] {
        toggleSavedFilterPin(id);
        stateChanged();
    });
    connect(remove, &QAbstractButton::clicked, this, [this, filter] {
        m_menuButton->closeMenu();
        showDeleteConfirmation(filter);
    });
    return action;
}

void SmartFilterBar::syncMenuPins()
{
    for (PinButton* pin : m_menuButton->menu()->findChildren<PinButton*>()) {
        const QVariant key = pin->property(kPinKey);
        const QVariant id = pin->property(kPinSavedId);
        if (key.isValid())
            pin->setPinned(m_pinned.pinnedFilters.contains(key.toString()));
        else if (id.isValid())
            pin->setPinned(m_pinned.pinnedSavedFilters.contains(id.toString()));
    }
}

QCoro::Task<> SmartFilterBar::chooseFilter(QString key)
{
    if (key == QLatin1String("product") && m_host.onOpenProductFilter) {
        auto opener = m_host.onOpenProductFilter;
        auto opening = opener(this);
        co_await std::move(opening);
    } else if (key == QLatin1String("date") && m_host.onOpenDateFilter) {
        m_host.onOpenDateFilter(this);
    }
}

}  // namespace selvo::ui
