#include "selvo_deroruda/src/settings/store_settings/team/member_scope_area_picker.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui::store_settings {

QString memberScopeLabel(const i18n::Translations& texts, const QString& scope)
{
    const auto& m = texts.settingsView().members();
    const std::pair<const char*, const QString&> labels[] = {
        {"store", m.scopeStore()},
        {"store.read", m.scopeStoreRead()},
        {"store.settings", m.areaStoreSettings()},
        {"store.integrations", m.areaIntegrations()},
        {"store.members", m.areaTeam()},
        {"orders", m.scopeOrders()},
        {"orders.read", m.scopeOrdersRead()},
        {"products", m.scopeProducts()},
        {"products.read", m.scopeProductsRead()},
        {"categories", m.scopeCategories()},
        {"categories.read", m.scopeCategoriesRead()},
        {"pages", m.scopePages()},
        {"pages.read", m.scopePagesRead()},
        {"product_landing_pages", m.scopeProductLandingPages()},
        {"product_landing_pages.read", m.scopeProductLandingPagesRead()},
        {"shipping_prices", m.scopeShippingPrices()},
        {"shipping_prices.read", m.scopeShippingPricesRead()},
    };
    for (const auto& [key, label] : labels)
        if (scope == QLatin1String(key))
            return label;
    return scope;
}

QString memberAreaTitle(const i18n::Translations& texts, const QString& area)
{
    const auto& m = texts.settingsView().members();
    const std::pair<const char*, const QString&> titles[] = {
        {"orders", m.areaOrders()},
        {"products", m.areaProducts()},
        {"categories", m.areaCategories()},
        {"cms_pages", m.areaCmsPages()},
        {"product_landing_pages", m.areaProductLandingPages()},
        {"shipping_prices", m.areaShippingPrices()},
        {"storeSettings", m.areaStoreSettings()},
        {"integrations", m.areaIntegrations()},
        {"team", m.areaTeam()},
    };
    for (const auto& [key, title] : titles)
        if (area == QLatin1String(key))
            return title;
    return area;
}

MemberAreaScopeState toggledArea(const MemberAreaScopeState& state, const std::string& area, bool on)
{
    MemberAreaScopeState next = state;
    auto& areas = next.selectedAreas;
    if (on) {
        if (std::find(areas.begin(), areas.end(), area) == areas.end())
            areas.push_back(area);
        if (memberAreaSupportsViewOnly(area))
            next.readOnlyByArea.try_emplace(area, false);
        else
            next.readOnlyByArea.erase(area);
    } else {
        areas.erase(std::remove(areas.begin(), areas.end(), area), areas.end());
        next.readOnlyByArea.erase(area);
    }
    return next;
}

std::map<std::string, bool> withReadOnly(const std::map<std::string, bool>& flags, const std::string& area, bool readOnly)
{
    auto next = flags;
    next[area] = readOnly;
    return next;
}

MemberAreaScopeState allAreasSelected()
{
    MemberAreaScopeState state;
    for (std::string_view area : memberAreas) {
        state.selectedAreas.emplace_back(area);
        if (memberAreaSupportsViewOnly(area))
            state.readOnlyByArea[std::string(area)] = false;
    }
    return state;
}

MemberScopeAreaPicker::MemberScopeAreaPicker(MemberAreaScopeState state, Callbacks callbacks, QWidget* parent)
    : QWidget(parent), m_state(std::move(state)), m_callbacks(std::move(callbacks))
{
    setObjectName(QStringLiteral("memberScopeAreaPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* heading = settingsLabel(QString(), 15, 600, this);
    column->addWidget(heading);
    auto* help = settingsLabel(QString(), 12, 400, this);
    help->setWordWrap(true);
    column->addWidget(help);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton(this);
    all->setObjectName(QStringLiteral("areaSelectAll"));
    all->setProperty("variant", QStringLiteral("text"));
    connect(all, &QPushButton::clicked, this, [this] { report(allAreasSelected(), true); });
    auto* none = new QPushButton(this);
    none->setObjectName(QStringLiteral("areaClearAll"));
    none->setProperty("variant", QStringLiteral("text"));
    connect(none, &QPushButton::clicked, this, [this] { report({}, true); });
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    column->addLayout(buttons);
    auto* rows = new QWidget(this);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(2);
    column->addWidget(rows);
    showInLanguage(this, parent, [heading, help, all, none](const i18n::Translations& texts) {
        const auto& m = texts.settingsView().members();
        heading->setText(m.accessPermissions());
        help->setText(m.optionalLeaveNoneSelectedForFull());
        all->setText(m.selectAll());
        none->setText(m.clearAll());
    });
    render();
    onLanguageChange(this, [this] { render(); });  // the rows hold no text typed, only their ticks (the state)
}

void MemberScopeAreaPicker::setState(MemberAreaScopeState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    render();
}

void MemberScopeAreaPicker::report(const MemberAreaScopeState& next, bool selectionToo)
{
    if (selectionToo && m_callbacks.onSelectedAreasChanged)
        m_callbacks.onSelectedAreasChanged(next.selectedAreas);
    if (m_callbacks.onReadOnlyChanged)
        m_callbacks.onReadOnlyChanged(next.readOnlyByArea);
}

void MemberScopeAreaPicker::render()
{
    retireLayoutItems(m_rows);
    const auto& texts = RootScope::translationsOf(this);
    const auto& m = texts.settingsView().members();
    const Theme& theme = RootScope::themeOf(this);
    const QWidget* host = m_rows->parentWidget();
    for (std::string_view key : memberAreas) {
        const std::string area(key);
        const QString name = QString::fromStdString(area);
        const bool ticked = std::find(m_state.selectedAreas.begin(), m_state.selectedAreas.end(), area) !=
                            m_state.selectedAreas.end();
        auto* row = new QWidget(const_cast<QWidget*>(host));
        row->setObjectName(QStringLiteral("areaRow-") + name);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 2, 0, 2);
        line->setSpacing(8);
        auto* box = new QCheckBox(row);
        box->setObjectName(QStringLiteral("areaCheck"));
        box->setChecked(ticked);
        connect(box, &QCheckBox::clicked, this, [this, area](bool on) { report(toggledArea(m_state, area, on), true); });
        line->addWidget(box, 0, Qt::AlignTop);
        auto* texts2 = new QVBoxLayout;
        texts2->setSpacing(0);
        texts2->addWidget(settingsLabel(memberAreaTitle(texts, name), 14, 500, row));
        const QString subtitle = area == "integrations" ? m.integrationsUseSameAccessAsFull()
                                 : area == "team"       ? m.inviteAndRoleChangesRequireFull()
                                                        : QString();
        if (!subtitle.isEmpty()) {
            auto* sub = settingsLabel(subtitle, 12, 400, row);
            sub->setWordWrap(true);
            sub->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
            texts2->addWidget(sub);
        }
        line->addLayout(texts2, 1);
        m_rows->addWidget(row);
        if (!ticked || !memberAreaSupportsViewOnly(area))
            continue;
        auto* viewOnly = new QWidget(const_cast<QWidget*>(host));
        viewOnly->setObjectName(QStringLiteral("areaViewOnly-") + name);
        auto* viewLine = new QHBoxLayout(viewOnly);
        viewLine->setContentsMargins(0, 0, 0, 4);
        viewLine->addSpacing(32);  // indented at the reading side
        auto* viewTexts = new QVBoxLayout;
        viewTexts->setSpacing(0);
        viewTexts->addWidget(settingsLabel(m.viewOnly(), 13, 500, viewOnly));
        auto* viewSub = settingsLabel(m.readOnlyAccessForThisArea(), 12, 400, viewOnly);
        viewSub->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        viewTexts->addWidget(viewSub);
        viewLine->addLayout(viewTexts, 1);
        auto* toggle = new ToggleSwitch(viewOnly);
        toggle->setObjectName(QStringLiteral("areaViewOnlySwitch"));
        toggle->setFixedSize(52, 32);
        const auto flag = m_state.readOnlyByArea.find(area);
        toggle->setChecked(flag != m_state.readOnlyByArea.end() && flag->second);
        connect(toggle, &QAbstractButton::clicked, this, [this, area](bool on) {
            MemberAreaScopeState next = m_state;
            next.readOnlyByArea = withReadOnly(m_state.readOnlyByArea, area, on);
            report(next, false);
        });
        viewLine->addWidget(toggle);
        m_rows->addWidget(viewOnly);
    }
}

}  // namespace selvo::ui::store_settings
