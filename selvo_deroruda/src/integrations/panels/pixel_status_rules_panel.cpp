#include "selvo_deroruda/src/integrations/panels/pixel_status_rules_panel.h"

#include "selvo/core/model/merge.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/integrations/widgets/pixel_status_rules_editor.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <type_traits>

namespace selvo::ui::integrations {

namespace {

using RulesTexts =
    std::remove_cvref_t<decltype(std::declval<const i18n::Translations&>().app().integrations().pixelStatusRules())>;

// The rules' fields as a refusal over a teammate's change names them, each
// rule by the value it watches.
FieldNames statusRuleNames(bool meta)
{
    const auto watched = [](const nlohmann::ordered_json& rule, const i18n::Translations&) {
        return QString::fromStdString(rule.value("equals", std::string()));
    };
    const auto text = [](const QString& (RulesTexts::*of)() const) {
        return Wording([of](const i18n::Translations& t) { return (t.app().integrations().pixelStatusRules().*of)(); });
    };
    return {.member = meta ? "metaPixel" : "tiktokPixel",
            .fields = {},
            .entries = {{.list = "statusRules",
                         .entryName = watched,
                         .fields = {{.key = "dimension", .label = text(&RulesTexts::when)},
                                    {.key = "equals", .label = text(&RulesTexts::when)},
                                    {.key = "metaEvent", .label = text(&RulesTexts::thenSend)},
                                    {.key = "tiktokEvent", .label = text(&RulesTexts::thenSend)},
                                    {.key = "metaCustomEvent", .label = text(&RulesTexts::thenSend)},
                                    {.key = "tiktokCustomEvent", .label = text(&RulesTexts::thenSend)}}}}};
}

class PixelStatusRulesPanelBody final : public QWidget {
public:
    PixelStatusRulesPanelBody(PixelStatusRulesPlatform platform, Store store, std::vector<PixelStatusRule> rules,
                              bool active, bool clientOnly, QWidget* parent)
        : QWidget(parent), m_platform(platform), m_store(std::move(store)), m_opened(rules), m_rules(std::move(rules)),
          m_active(active)
    {
        setObjectName(QStringLiteral("pixelStatusRulesPanelBody"));
        const Theme& theme = RootScope::themeOf(parent);
        const auto rulesOf = [](const i18n::Translations& t) -> const auto& { return t.app().integrations().pixelStatusRules(); };
        using R = std::remove_cvref_t<decltype(rulesOf(RootScope::translationsOf(parent)))>;
        auto* outer = new QVBoxLayout(this);
        outer->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* inner = new QWidget(scroll);
        auto* column = new QVBoxLayout(inner);
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(16);
        auto* head = new QHBoxLayout;
        auto* texts = new QVBoxLayout;
        auto* title = new QLabel(inner);
        showWording(title, sectionText(rulesOf, &R::statusConversionRules), parent);
        title->setFont(theme.text.titleMedium.withWeight(600).font());
        texts->addWidget(title);
        auto* subtitle = new QLabel(inner);
        showWording(subtitle, sectionText(rulesOf, &R::firePixelEventsWhenOrderDelivery), parent);
        subtitle->setWordWrap(true);
        subtitle->setFont(theme.text.bodySmall.font());
        texts->addWidget(subtitle);
        head->addLayout(texts, 1);
        m_save = new BusyButton(QString(), icons::save(), inner);
        m_save->setObjectName(QStringLiteral("pixelRulesSave"));
        m_save->setProperty("variant", QStringLiteral("filled"));
        showTip(m_save, sectionText(rulesOf, &R::saveStatusRules), parent);
        m_save->setFixedSize(44, 44);
        m_save->setEnabled(m_active);
        connect(m_save, &QPushButton::clicked, this, [this] { save(); });
        markMainAction(m_save);  // Enter in a custom event name saves
        head->addWidget(m_save, 0, Qt::AlignTop);
        column->addLayout(head);
        m_editor = new PixelStatusRulesEditor(
            {.platform = platform,
             .storeConfigs = m_store.configs,
             .enabled = m_active,
             .showServerModeHint = clientOnly,
             .newId = [] { return createCuid2(); },
             .onChanged = [this](std::vector<PixelStatusRule> next) { m_rules = std::move(next); }},
            m_rules, inner);
        column->addWidget(m_editor);
        column->addStretch(1);
        scroll->setWidget(inner);
        outer->addWidget(scroll);
        // A teammate may switch the integration off while the panel is open.
        if (ReraviriStoresBloc* holder = ReraviriStoresBloc::of(parent))
            connect(holder, &ReraviriStoresBloc::stateChanged, this,
                    [this](const ReraviriStoresState& state) { followSwitch(state); });
        askBeforeLeavingEdits(
            this, [this] { return rulesForSave(m_rules, m_platform) != rulesForSave(m_opened, m_platform); });
    }

    [[nodiscard]] PixelStatusRulesEditor* editor() const { return m_editor; }

private:
    // The switch of the current store's pixel, when it is this panel's store.
    void followSwitch(const ReraviriStoresState& state)
    {
        if (!state.store || state.store->id != m_store.id)
            return;
        const StoreIntegrations& record = state.store->integrations;
        const bool meta = m_platform == PixelStatusRulesPlatform::meta;
        const bool active = meta ? record.metaPixel && record.metaPixel->active
                                 : record.tiktokPixel && record.tiktokPixel->active;
        if (active == m_active)
            return;
        m_active = active;
        m_editor->setEnabledState(active);
        m_save->setEnabled(active && !m_saving);
    }

    QCoro::Task<> save()
    {
        if (m_saving || !m_active)
            co_return;
        QPointer<PixelStatusRulesPanelBody> guard(this);
        m_saving = true;
        m_save->setBusy(true);
        m_save->setEnabled(false);
        const List<PixelStatusRule> opened(rulesForSave(m_opened, m_platform));
        const List<PixelStatusRule> rules(rulesForSave(m_rules, m_platform));
        const bool meta = m_platform == PixelStatusRulesPlatform::meta;
        // Only the rules change, and only those added, edited or removed here: the pixel
        // record and a rule saved elsewhere meanwhile are the freshest ones when sent;
        // a rule edited here and deleted elsewhere, or the pixel disconnected meanwhile,
        // fails the save with a word.
        // A rule's field changed here and by a teammate to another value refuses once, naming it.
        IntegrationsEdit edit = [opened, rules, meta](StoreIntegrations& record) {
            const auto rulesOver = [&](auto member) {
                auto& pixel = connectedMember(record.*member);
                auto was = pixel;
                was.statusRules = opened;
                auto now = pixel;
                now.statusRules = rules;
                changedMember(member, std::optional(std::move(was)), std::move(now))(record);
            };
            if (meta)
                rulesOver(&StoreIntegrations::metaPixel);
            else
                rulesOver(&StoreIntegrations::tiktokPixel);
        };
        try {
            auto saving = saveIntegration(this, m_store, std::move(edit), {.names = statusRuleNames(meta)});
            co_await std::move(saving);
        } catch (...) {
            // Reported by the save path; the panel stays open with the edits.
        }
        if (!guard)
            co_return;
        m_saving = false;
        m_save->setBusy(false);
        m_save->setEnabled(m_active);
    }

    PixelStatusRulesPlatform m_platform;
    Store m_store;
    std::vector<PixelStatusRule> m_opened;  // as the panel opened with them: a save sends what changed since
    std::vector<PixelStatusRule> m_rules;
    bool m_active;
    bool m_saving = false;
    BusyButton* m_save;
    PixelStatusRulesEditor* m_editor;
};

void openRulesPanel(QWidget* context, const Store& opened, PixelStatusRulesPlatform platform)
{
    // The holder's copy lends rules, switch and mode only for this same store.
    const Store store = latestStore(context, opened);
    const bool meta = platform == PixelStatusRulesPlatform::meta;
    if (meta ? !store.integrations.metaPixel : !store.integrations.tiktokPixel)
        return;
    const auto& rules = meta ? store.integrations.metaPixel->statusRules : store.integrations.tiktokPixel->statusRules;
    const bool active = meta ? store.integrations.metaPixel->active : store.integrations.tiktokPixel->active;
    const auto mode = meta ? store.integrations.metaPixel->mode : store.integrations.tiktokPixel->mode;
    auto* body = new PixelStatusRulesPanelBody(platform, store, std::vector<PixelStatusRule>(rules.begin(), rules.end()),
                                               active, mode == PixelReportMode::client, context);
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .width = 460});
    content->setObjectName(QStringLiteral("pixelStatusRulesPanel"));
    openPanel(context, content);
}

}  // namespace

void showMetaPixelStatusRulesPanel(QWidget* context, const Store& store)
{
    openRulesPanel(context, store, PixelStatusRulesPlatform::meta);
}

void showTiktokPixelStatusRulesPanel(QWidget* context, const Store& store)
{
    openRulesPanel(context, store, PixelStatusRulesPlatform::tiktok);
}

}  // namespace selvo::ui::integrations
