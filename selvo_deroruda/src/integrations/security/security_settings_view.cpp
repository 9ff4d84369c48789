#include "selvo_deroruda/src/integrations/security/security_settings_view.h"

#include "selvo/core/model/parse.h"
#include "selvo/core/model/stamp.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/page/integration_screen_page.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/integrations/security/country_picker.h"
#include "selvo_deroruda/src/integrations/security/security_rule_tiles.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

#include <map>
#include <utility>

namespace selvo::ui::security {

namespace {

const QColor kShieldGreen(0x43, 0xA0, 0x47);

const auto& ordersTexts(const i18n::Translations& t)
{
    return t.app().integrations().security().orders();
}

QString unitTitle(const i18n::Translations& t, DurationUnit unit)
{
    const auto& units = t.app().integrations().security().units();
    switch (unit) {
    case DurationUnit::seconds: return units.seconds();
    case DurationUnit::minutes: return units.minutes();
    case DurationUnit::hours: return units.hours();
    case DurationUnit::days: return units.days();
    }
    return units.seconds();
}

// The form as the security member the store holds fills it.
SecurityForm heldForm(const nlohmann::ordered_json& member)
{
    try {
        return hydrateForm(modelFromJson<SecurityIntegration>(Json(member)));
    } catch (const std::exception&) {
        return hydrateForm(std::nullopt);
    }
}

// The rules a refusal over a teammate's change names, by their tiles' titles,
// with the duration the tile would show ("Off" for a rule switched off).
integrations::FieldNames securityFieldNames()
{
    using T = i18n::Translations;
    using Shown = integrations::NamedField::Shown;
    const auto cooldown = [](CooldownRule rule) -> Shown {
        return [rule](const nlohmann::ordered_json& member, const T& t) {
            const CooldownField field = heldForm(member).cooldown(rule);
            return field.active ? field.text + QLatin1Char(' ') + unitTitle(t, field.unit) : ordersTexts(t).ruleOff();
        };
    };
    const auto minTime = [](const nlohmann::ordered_json& member, const T& t) {
        const SecurityForm form = heldForm(member);
        return form.minTimeActive ? form.minTimeText + QLatin1Char(' ') + unitTitle(t, DurationUnit::seconds)
                                  : ordersTexts(t).ruleOff();
    };
    const auto onOff = [](bool SecurityForm::*active) -> Shown {
        return [active](const nlohmann::ordered_json& member, const T& t) {
            return heldForm(member).*active ? QString() : ordersTexts(t).ruleOff();
        };
    };
    const auto rule = [](std::string key, QString (*label)(const T&), Shown shown) {
        return integrations::NamedField{.key = std::move(key), .label = Wording(label), .shown = std::move(shown)};
    };
    return {.member = "security",
            .fields = {
                rule("frontend", [](const T& t) { return ordersTexts(t).enableStorefrontProtection(); },
                     cooldown(CooldownRule::frontend)),
                rule("minTimeInPage", [](const T& t) { return ordersTexts(t).minimumTimeOnPage(); }, minTime),
                rule("ip", [](const T& t) { return ordersTexts(t).ipCooldown(); }, cooldown(CooldownRule::ip)),
                rule("phone", [](const T& t) { return ordersTexts(t).phoneCooldown(); }, cooldown(CooldownRule::phone)),
                rule("fingerprint", [](const T& t) { return ordersTexts(t).deviceFingerprintCooldown(); },
                     cooldown(CooldownRule::fingerprint)),
                rule("ads", [](const T& t) { return ordersTexts(t).adClickIdRequired(); }, cooldown(CooldownRule::ads)),
                rule("doubleSend", [](const T& t) { return ordersTexts(t).doubleSubmitCooldown(); },
                     cooldown(CooldownRule::doubleSend)),
                rule("countries", [](const T& t) { return ordersTexts(t).countryFilter(); },
                     onOff(&SecurityForm::countriesActive)),
                rule("sources", [](const T& t) { return t.app().integrations().security().ui().orderSource(); },
                     onOff(&SecurityForm::sourcesActive)),
            }};
}

// What one cooldown tile holds on screen.
struct CooldownControls {
    RuleTile* tile = nullptr;
    DigitsField field;
    QComboBox* unit = nullptr;
    QComboBox* treatment = nullptr;
};

class SecurityView final : public integrations::IntegrationScreenPage {
public:
    SecurityView(QString storeId, integrations::IntegrationsCallsRef calls, QWidget* parent)
        : IntegrationScreenPage(std::move(storeId), parent), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("securitySettingsView"));
        setLoading(true);
        loadCountries();
        askBeforeLeavingEdits(this, [this] { return m_filled && rulesEdited(m_filledForm, m_form); });
    }

protected:
    void changeEvent(QEvent* event) override
    {
        IntegrationScreenPage::changeEvent(event);
        if (event->type() == QEvent::LanguageChange && m_titled)
            retranslate();
    }

private:
    [[nodiscard]] const auto& texts() const { return RootScope::translationsOf(this).app().integrations().security(); }

    // The content reads its texts as it is built: the new language builds it again from the form.
    void retranslate()
    {
        setTitle(texts().securityIntegration());
        if (!m_filled)
            return;
        m_tiles.clear();
        setContent(buildContent());
        refresh();
    }

    // The loading page until the path's store is current; then the store's
    // record, read again whenever it changes (a teammate, a save's answer).
    void follow() override
    {
        if (!m_titled) {
            m_titled = true;
            setTitle(texts().securityIntegration(), icons::rounded("shield"));
        }
        const std::optional<Store> store = shownStore();
        if (!store) {
            setLoading(true);
            return;
        }
        if (!m_filled) {
            m_filled = true;
            takeRecord(store->integrations.security);
            setContent(buildContent());
        } else if (!(store->integrations.security == m_takenRecord)) {
            takeRecord(store->integrations.security);
            showForm();
        }
        setLoading(false);
        refresh();
    }

    // The record becomes what the form was filled with: the switch and the
    // rules left as they were show it, a rule changed here keeps its values.
    void takeRecord(const std::optional<SecurityIntegration>& record)
    {
        const SecurityForm fresh = hydrateForm(record);
        const SecurityOptions mine = optionsFromForm(m_form);
        m_form = formOver(m_filledForm, m_form, fresh);
        m_filledForm = fresh;
        m_rulesBase = rebasedRules(m_rulesBase, mine, {record ? record->options : std::nullopt, optionsFromForm(fresh)});
        m_takenRecord = record;
    }

    // After a save's answer has been laid in as what fills the form: a later
    // write the holder gave while it was on its way (a teammate's) lays over it.
    void takeLaterThan(const std::optional<Store>& answer)
    {
        const std::optional<Store> store = shownStore();
        if (!store || !answer || !model::writtenBefore(*answer, *store))
            return;
        takeRecord(store->integrations.security);
        showForm();
    }

    // The controls show the form's values; none of them reports it as an edit.
    void showForm()
    {
        if (!m_rules)
            return;
        const auto showText = [](QLineEdit* edit, const QString& text) {
            if (edit->text() != text) {
                const QSignalBlocker quiet(edit);
                edit->setText(text);
            }
        };
        const auto showChoice = [](QComboBox* menu, int value) {
            const QSignalBlocker quiet(menu);
            menu->setCurrentIndex(menu->findData(value));
        };
        const auto showSwitch = [](ToggleSwitch* toggle, bool on) {
            const QSignalBlocker quiet(toggle);
            toggle->setChecked(on);
        };
        for (std::size_t i = 0; i < kCooldownRules.size(); ++i) {
            const CooldownField& field = m_form.cooldowns[i];
            const CooldownControls& controls = m_cooldowns[i];
            showSwitch(controls.tile->toggle(), field.active);
            showText(controls.field.edit, field.text);
            showChoice(controls.unit, int(field.unit));
            showChoice(controls.treatment, int(field.treatment));
        }
        showSwitch(m_minTimeTile->toggle(), m_form.minTimeActive);
        showText(m_minTime.edit, m_form.minTimeText);
        showChoice(m_minTimeTreatment, int(m_form.minTimeTreatment));
        showSwitch(m_countriesTile->toggle(), m_form.countriesActive);
        {
            const QSignalBlocker quietAllow(m_allowMode);
            const QSignalBlocker quietBlock(m_blockMode);
            (m_form.countriesAllowMode ? m_allowMode : m_blockMode)->setChecked(true);
        }
        showChoice(m_countriesTreatment, int(m_form.countriesTreatment));
        showSwitch(m_sourcesTile->toggle(), m_form.sourcesActive);
        showSwitch(m_blockDirect, m_form.sourcesBlockDirect);
        showSwitch(m_onlyAds, m_form.sourcesOnlyAds);
        showChoice(m_sourcesTreatment, int(m_form.sourcesTreatment));
    }

    // --- building, once ---

    QWidget* buildContent()
    {
        // In its final place from the start: it reads the window's language, and no move restyles it.
        auto* outer = new QWidget(contentParent());
        outer->hide();
        outer->setObjectName(QStringLiteral("securityContent"));
        auto* centre = new QHBoxLayout(outer);
        centre->setContentsMargins(16, 8, 16, 24);
        auto* page = new QWidget(outer);
        page->setMaximumWidth(860);
        centre->addWidget(page, 1);
        auto* column = new QVBoxLayout(page);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        column->addWidget(buildHero(page));
        column->addWidget(buildRulesCard(page));
        column->addStretch(1);
        return outer;
    }

    QWidget* buildHero(QWidget* parent)
    {
        const Theme& theme = RootScope::themeOf(parent);
        auto* card = new SelvoCard(SelvoCard::Options{.radius = 16}, parent);
        card->setObjectName(QStringLiteral("securityHero"));
        auto* column = card->contentLayout();
        column->setContentsMargins(20, 20, 20, 12);
        column->setSpacing(12);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        m_emblem = new QLabel(card);
        m_emblem->setObjectName(QStringLiteral("securityEmblem"));
        m_emblem->setFixedSize(68, 68);
        m_emblem->setAlignment(Qt::AlignCenter);
        row->addWidget(m_emblem, 0, Qt::AlignTop);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(6);
        auto* titleRow = new QHBoxLayout;
        titleRow->setSpacing(10);
        auto* title = new QLabel(this->texts().card().security(), card);
        title->setFont(theme.text.headlineSmall.withWeight(700).font());
        titleRow->addWidget(title);
        m_pill = new QLabel(card);
        m_pill->setObjectName(QStringLiteral("securityStatusPill"));
        titleRow->addWidget(m_pill);
        titleRow->addStretch(1);
        texts->addLayout(titleRow);
        auto* line = new QLabel(this->texts().card().protectYourStoreFromSpamAbuse(), card);
        line->setWordWrap(true);
        line->setMaximumHeight(line->fontMetrics().lineSpacing() * 2 + 2);
        line->setForegroundRole(QPalette::PlaceholderText);
        texts->addWidget(line);
        row->addLayout(texts, 1);
        column->addLayout(row);
        auto* divider = new QFrame(card);
        divider->setFrameShape(QFrame::HLine);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);
        auto* master = new QHBoxLayout;
        master->setSpacing(12);
        m_masterIcon = new QLabel(card);
        m_masterIcon->setFixedSize(24, 24);
        master->addWidget(m_masterIcon);
        auto* masterTexts = new QVBoxLayout;
        masterTexts->setSpacing(2);
        auto* enable = new QLabel(this->texts().general().enableSecurity(), card);
        enable->setFont(theme.text.titleSmall.withWeight(600).font());
        masterTexts->addWidget(enable);
        auto* activate = new QLabel(this->texts().general().activateSecurityProtectionForYourStore(), card);
        activate->setForegroundRole(QPalette::PlaceholderText);
        activate->setWordWrap(true);
        masterTexts->addWidget(activate);
        master->addLayout(masterTexts, 1);
        m_master = new ToggleSwitch(card);
        m_master->setObjectName(QStringLiteral("securityMasterSwitch"));
        connect(m_master, &ToggleSwitch::clicked, this, [this](bool on) {
            m_master->setChecked(m_form.securityActive);  // shows the stored state until the answer
            integrations::startDetached(saveToggle(on));
        });
        master->addWidget(m_master, 0, Qt::AlignVCenter);
        column->addLayout(master);
        return card;
    }

    QWidget* buildRulesCard(QWidget* parent)
    {
        const Theme& theme = RootScope::themeOf(parent);
        const auto& orders = texts().orders();
        auto* card = new SelvoCard(SelvoCard::Options{.radius = 16}, parent);
        card->setObjectName(QStringLiteral("securityRulesCard"));
        auto* column = card->contentLayout();
        column->setContentsMargins(20, 20, 20, 20);
        column->setSpacing(10);
        auto* title = new QLabel(orders.ordersProtection(), card);
        title->setFont(theme.text.titleMedium.withWeight(700).font());
        column->addWidget(title);
        auto* subtitle = new QLabel(orders.configureProtectionRulesForIncomingOrders(), card);
        subtitle->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(subtitle);
        auto* divider = new QFrame(card);
        divider->setFrameShape(QFrame::HLine);
        divider->setForegroundRole(QPalette::Mid);
        column->addWidget(divider);
        m_offHint = new QLabel(orders.configureProtectionRulesForIncomingOrders(), card);
        m_offHint->setObjectName(QStringLiteral("securityOffHint"));
        m_offHint->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_offHint);

        m_rules = new QWidget(card);
        m_rules->setObjectName(QStringLiteral("securityRules"));
        m_fade = new QGraphicsOpacityEffect(m_rules);
        m_rules->setGraphicsEffect(m_fade);
        auto* rules = new QVBoxLayout(m_rules);
        rules->setContentsMargins(0, 0, 0, 0);
        rules->setSpacing(10);
        rules->addWidget(sectionLabel(m_rules, icons::rounded("storefront"), orders.storefront(), orders.checksThatRunInCustomerS()));
        rules->addWidget(cooldownTile(CooldownRule::frontend, "frontend", "bolt", QColor(0x1E, 0x88, 0xE5),
                                      orders.enableStorefrontProtection(), orders.addsInstantChecksToPublicOrder(),
                                      orders.storefrontDuplicateWindow(), orders.howLongPublicFormRemembersSuccessful()));
        rules->addWidget(minTimeTile());
        rules->addWidget(sectionLabel(m_rules, icons::rounded("dns"), orders.server(), orders.limitsAndValidationOnYourApi()));
        rules->addWidget(cooldownTile(CooldownRule::ip, "ip", "lan", QColor(0x8E, 0x24, 0xAA), orders.ipCooldown(),
                                      orders.example24Hours(), orders.ipCooldown(), orders.example24Hours(), true));
        rules->addWidget(cooldownTile(CooldownRule::phone, "phone", "call", QColor(0x00, 0x89, 0x7B), orders.phoneCooldown(),
                                      orders.example3Days(), orders.phoneCooldown(), orders.example3Days()));
        rules->addWidget(cooldownTile(CooldownRule::fingerprint, "fingerprint", "fingerprint", QColor(0x5E, 0x35, 0xB1),
                                      orders.deviceFingerprintCooldown(), orders.afterOrderSameDeviceCannotSubmit(),
                                      orders.deviceFingerprintCooldown(), orders.afterOrderSameDeviceCannotSubmit()));
        rules->addWidget(cooldownTile(CooldownRule::ads, "ads", "ads_click", QColor(0xF4, 0x51, 0x1E), orders.adClickIdRequired(),
                                      orders.rejectOrdersWithoutValidCampaignClick(), orders.adClickIdCooldown(),
                                      orders.appliesToSameCampaignClickE()));
        rules->addWidget(cooldownTile(CooldownRule::doubleSend, "doubleSend", "repeat", QColor(0x6D, 0x4C, 0x41),
                                      orders.doubleSubmitCooldown(), orders.blocksAnotherSubmitFromSameSession(),
                                      orders.doubleSubmitCooldown(), orders.blocksAnotherSubmitFromSameSession()));
        rules->addWidget(sectionLabel(m_rules, icons::rounded("public"), orders.shippingCountry(),
                                      orders.compareOrderShippingCountryToYour()));
        rules->addWidget(countriesTile());
        rules->addWidget(sectionLabel(m_rules, icons::rounded("traffic"), orders.trafficSource(),
                                      orders.filterOrdersByHowVisitorsArrived()));
        rules->addWidget(sourcesTile());
        column->addWidget(m_rules);

        m_save = new BusyButton(orders.saveOrdersProtection(), icons::save(), card);
        m_save->setObjectName(QStringLiteral("securitySave"));
        m_save->setProperty("variant", QStringLiteral("filled"));
        m_save->setMinimumHeight(44);
        connect(m_save, &QPushButton::clicked, this, [this] { integrations::startDetached(saveProtection()); });
        markMainAction(m_save);  // Enter in a rule's field saves
        column->addSpacing(8);
        column->addWidget(m_save);
        return card;
    }

    RuleTile* tile(const char* key, const char* icon, const QColor& color, const QString& title, const QString& subtitle,
                   bool* active, int lines = 2)
    {
        auto* made = new RuleTile(QString::fromLatin1(key), icons::rounded(icon), color, title, subtitle, lines, m_rules);
        made->toggle()->setChecked(*active);
        const QString name = QString::fromLatin1(key);
        made->setExpanded(m_expanded[name]);
        made->onExpandedChanged = [this, name](bool expanded) { m_expanded[name] = expanded; };
        connect(made->toggle(), &ToggleSwitch::toggled, this, [this, active](bool on) {
            *active = on;
            refresh();
        });
        m_tiles.push_back(made);
        return made;
    }

    QWidget* cooldownTile(CooldownRule rule, const char* key, const char* icon, const QColor& color, const QString& title,
                          const QString& subtitle, const QString& label, const QString& help, bool hint = false)
    {
        CooldownField& field = m_form.cooldown(rule);
        CooldownControls controls;
        controls.tile = tile(key, icon, color, title, subtitle, &field.active);
        QWidget* box = controls.tile->contentsBox();
        auto* row = new QHBoxLayout;
        row->setSpacing(12);
        controls.field = digitsField(box, QStringLiteral("securityTtl-") + QLatin1String(key), label, help);
        controls.field.edit->setText(field.text);
        connect(controls.field.edit, &QLineEdit::textEdited, this, [&field](const QString& text) { field.text = text; });
        row->addWidget(controls.field.box, 1);
        auto* unitColumn = new QVBoxLayout;
        unitColumn->addWidget(new QLabel(texts().orders().unit(), box));
        controls.unit = unitMenu(box, QStringLiteral("securityUnit-") + QLatin1String(key), field.unit);
        connect(controls.unit, &QComboBox::activated, this, [&field, menu = controls.unit] { field.unit = unitOf(menu); });
        unitColumn->addWidget(controls.unit);
        unitColumn->addStretch(1);
        row->addLayout(unitColumn);
        controls.tile->contents()->addLayout(row);
        const TreatmentBlock treatment = treatmentBlock(box, QStringLiteral("securityTreatment-") + QLatin1String(key),
                                                        field.treatment, hint);
        controls.treatment = treatment.menu;
        connect(controls.treatment, &QComboBox::activated, this,
                [&field, menu = controls.treatment] { field.treatment = treatmentOf(menu); });
        controls.tile->contents()->addWidget(treatment.box);
        m_cooldowns[std::size_t(rule)] = controls;
        return controls.tile;
    }

    QWidget* minTimeTile()
    {
        const auto& orders = texts().orders();
        RuleTile* made = tile("minTime", "timer", QColor(0x3949AB), orders.minimumTimeOnPage(),
                              orders.serverRejectsOrdersSubmittedSoonerThan(), &m_form.minTimeActive);
        m_minTime = digitsField(made->contentsBox(), QStringLiteral("securityMinTime"), orders.minimumDelaySeconds(),
                                orders.example10UsesMetadataFormLoadTimeFrom());
        m_minTime.edit->setText(m_form.minTimeText);
        connect(m_minTime.edit, &QLineEdit::textEdited, this, [this](const QString& text) { m_form.minTimeText = text; });
        made->contents()->addWidget(m_minTime.box);
        const TreatmentBlock treatment =
            treatmentBlock(made->contentsBox(), QStringLiteral("securityTreatment-minTime"), m_form.minTimeTreatment, false);
        m_minTimeTreatment = treatment.menu;
        connect(m_minTimeTreatment, &QComboBox::activated, this,
                [this] { m_form.minTimeTreatment = treatmentOf(m_minTimeTreatment); });
        made->contents()->addWidget(treatment.box);
        m_minTimeTile = made;
        return made;
    }

    QWidget* countriesTile()
    {
        const auto& orders = texts().orders();
        RuleTile* made = tile("countries", "public", QColor(0x00, 0x83, 0x8F), orders.countryFilter(),
                              orders.blockSelectedCountriesOrAcceptOnly(), &m_form.countriesActive);
        QWidget* box = made->contentsBox();
        auto* modes = new QHBoxLayout;
        modes->setSpacing(0);
        auto* group = new QButtonGroup(box);
        group->setExclusive(true);
        m_blockMode = new QPushButton(orders.blockList(), box);
        m_blockMode->setObjectName(QStringLiteral("securityCountriesBlock"));
        m_allowMode = new QPushButton(orders.allowOnly(), box);
        m_allowMode->setObjectName(QStringLiteral("securityCountriesAllow"));
        for (QPushButton* mode : {m_blockMode, m_allowMode}) {
            mode->setCheckable(true);
            mode->setProperty("variant", QStringLiteral("outlined"));
            mode->setMinimumHeight(36);
            group->addButton(mode);
            modes->addWidget(mode, 1);
        }
        (m_form.countriesAllowMode ? m_allowMode : m_blockMode)->setChecked(true);
        connect(m_allowMode, &QPushButton::toggled, this, [this](bool on) {
            m_form.countriesAllowMode = on;
            refresh();
        });
        made->contents()->addLayout(modes);
        auto* buttons = new QHBoxLayout;
        m_choose = new QPushButton(orders.chooseCountries(), box);
        m_choose->setObjectName(QStringLiteral("securityChooseCountries"));
        m_choose->setProperty("variant", QStringLiteral("tonal"));
        m_choose->setIcon(glyphIcon(icons::rounded("public"), RootScope::themeOf(made).colors.onSecondaryContainer, 18));
        connect(m_choose, &QPushButton::clicked, this, [this] { pickCountries(); });
        buttons->addWidget(m_choose);
        m_clear = new QPushButton(orders.clear(), box);
        m_clear->setObjectName(QStringLiteral("securityClearCountries"));
        m_clear->setProperty("variant", QStringLiteral("text"));
        connect(m_clear, &QPushButton::clicked, this, [this] {
            m_form.countryCodes.clear();
            refresh();
        });
        buttons->addWidget(m_clear);
        buttons->addStretch(1);
        made->contents()->addLayout(buttons);
        m_countryCount = new QLabel(box);
        m_countryCount->setObjectName(QStringLiteral("securityCountryCount"));
        m_countryCount->setForegroundRole(QPalette::PlaceholderText);
        made->contents()->addWidget(m_countryCount);
        const TreatmentBlock treatment =
            treatmentBlock(box, QStringLiteral("securityTreatment-countries"), m_form.countriesTreatment, false);
        m_countriesTreatment = treatment.menu;
        connect(m_countriesTreatment, &QComboBox::activated, this,
                [this] { m_form.countriesTreatment = treatmentOf(m_countriesTreatment); });
        made->contents()->addWidget(treatment.box);
        m_countriesTile = made;
        return made;
    }

    QWidget* sourcesTile()
    {
        const auto& orders = texts().orders();
        RuleTile* made = tile("sources", "alt_route", QColor(0xC0, 0xCA, 0x33), texts().ui().orderSource(),
                              orders.filterOrdersByHowVisitorsArrived(), &m_form.sourcesActive, 3);
        QWidget* box = made->contentsBox();
        const auto choice = [&](const QString& name, const QString& title, const QString& subtitle, bool* value) {
            auto* row = new QHBoxLayout;
            auto* textsColumn = new QVBoxLayout;
            textsColumn->addWidget(new QLabel(title, box));
            auto* line = new QLabel(subtitle, box);
            line->setWordWrap(true);
            line->setForegroundRole(QPalette::PlaceholderText);
            textsColumn->addWidget(line);
            row->addLayout(textsColumn, 1);
            auto* toggle = new ToggleSwitch(box);
            toggle->setObjectName(name);
            toggle->setChecked(*value);
            connect(toggle, &ToggleSwitch::toggled, this, [this, value](bool on) {
                *value = on;
                refresh();
            });
            row->addWidget(toggle, 0, Qt::AlignVCenter);
            made->contents()->addLayout(row);
            return toggle;
        };
        m_blockDirect = choice(QStringLiteral("securityBlockDirect"), orders.blockDirectSourceOrders(),
                               orders.rejectAnyOrderWhoseSourceIs(), &m_form.sourcesBlockDirect);
        m_onlyAds = choice(QStringLiteral("securityOnlyAds"), orders.onlyOrdersTaggedAsAdTraffic(),
                           orders.usesOrderSourceFieldHowVisit(), &m_form.sourcesOnlyAds);
        const TreatmentBlock treatment =
            treatmentBlock(box, QStringLiteral("securityTreatment-sources"), m_form.sourcesTreatment, false);
        m_sourcesTreatment = treatment.menu;
        connect(m_sourcesTreatment, &QComboBox::activated, this,
                [this] { m_form.sourcesTreatment = treatmentOf(m_sourcesTreatment); });
        made->contents()->addWidget(treatment.box);
        m_sourcesTile = made;
        return made;
    }

    // --- states ---

    void refresh()
    {
        if (!m_rules)
            return;
        const Theme& theme = RootScope::themeOf(this);
        const bool on = m_form.securityActive;
        const bool enabled = on && !m_saving;
        const auto& ui = texts().ui();
        m_pill->setText(on ? ui.protectedLabel() : ui.unprotected());
        const QColor pillBack = on ? theme.colors.primaryContainer : theme.colors.errorContainer;
        const QColor pillText = on ? theme.colors.onPrimaryContainer : theme.colors.onErrorContainer;
        m_pill->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); color: %5; border-radius: 10px; padding: 2px 10px; }")
                                  .arg(pillBack.red())
                                  .arg(pillBack.green())
                                  .arg(pillBack.blue())
                                  .arg(on ? 1.0 : 0.35)
                                  .arg(pillText.name()));
        const QColor glow = on ? kShieldGreen : theme.colors.outline;
        m_emblem->setStyleSheet(QStringLiteral("QLabel { background: rgba(%1,%2,%3,%4); border-radius: 34px; }")
                                    .arg(glow.red())
                                    .arg(glow.green())
                                    .arg(glow.blue())
                                    .arg(on ? 0.18 : 0.12));
        m_emblem->setPixmap(glyphIcon(icons::rounded(on ? "verified_user" : "shield"), glow, 34).pixmap(34, 34));
        m_masterIcon->setPixmap(glyphIcon(icons::rounded("shield"), on ? theme.colors.primary : theme.colors.outline, 22).pixmap(22, 22));
        m_master->setChecked(on);
        m_master->setEnabled(!m_saving);
        m_offHint->setVisible(!on);
        m_fade->setOpacity(on ? 1.0 : 0.42);
        m_rules->setEnabled(enabled);
        m_save->setText(m_saving ? texts().orders().saving() : texts().orders().saveOrdersProtection());
        m_save->setBusy(m_saving);
        m_save->setEnabled(enabled);
        for (std::size_t i = 0; i < kCooldownRules.size(); ++i)
            m_cooldowns[i].tile->setStates(on, m_form.cooldowns[i].active, enabled);
        m_minTimeTile->setStates(on, m_form.minTimeActive, enabled);
        m_countriesTile->setStates(on, m_form.countriesActive, enabled);
        m_sourcesTile->setStates(on, m_form.sourcesActive, enabled);
        m_clear->setVisible(!m_form.countryCodes.empty());
        m_countryCount->setText(texts().orders().countries(int(m_form.countryCodes.size())));
        m_sourcesTreatment->setEnabled(enabled && (m_form.sourcesBlockDirect || m_form.sourcesOnlyAds));
    }

    // --- saves ---

    QCoro::Task<> saveToggle(bool value)
    {
        const std::optional<Store> store = shownStore();
        if (!store || m_saving)
            co_return;
        QPointer<SecurityView> guard(this);
        m_saving = true;
        refresh();
        std::exception_ptr failure;
        std::optional<Store> answer;
        try {
            auto saving = integrations::saveIntegration(
                this, *store, [value](StoreIntegrations& record) { applySecurityToggle(record, value); },
                {.publishAndClose = false, .reportFailure = false});
            answer = co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (failure) {
            showErrorSnackBar(this, integrations::merchantFailureWording(
                                        [](const i18n::Translations& t) {
                                            return t.app().integrations().security().general().couldNotUpdateSecuritySettings() +
                                                   QStringLiteral("\n");
                                        },
                                        failure));
        } else {
            // As the answer has it; the holder's record shows once it takes the
            // answer, as a teammate's switch after it does.
            m_form.securityActive = value;
            m_filledForm.securityActive = value;
            takeLaterThan(answer);
            showSuccessSnackBar(this, [value](const i18n::Translations& t) {
                const auto& general = t.app().integrations().security().general();
                return value ? general.securityEnabledSuccessfully() : general.securityDisabledSuccessfully();
            });
        }
        m_saving = false;
        refresh();
    }

    // Runs every check (collapsed tiles too) and shows the messages; true when none failed.
    bool validate()
    {
        const auto& v = texts().orders().validation();
        const auto message = [&](DurationProblem problem) -> QString {
            switch (problem) {
            case DurationProblem::empty:
                return v.enterDuration();
            case DurationProblem::notPositive:
                return v.enterValueGreaterThanZero();
            case DurationProblem::negative:
                return v.enterZeroOrPositiveWholeNumber();
            case DurationProblem::tooLong:
                return v.durationTooLong();
            }
            return {};
        };
        bool valid = true;
        for (std::size_t i = 0; i < kCooldownRules.size(); ++i) {
            const CooldownField& field = m_form.cooldowns[i];
            const auto problem = checkCooldown(field.text, field.unit, m_form.securityActive && field.active);
            m_cooldowns[i].field.showMessage(problem ? std::optional<QString>(message(*problem)) : std::nullopt);
            valid = valid && !problem;
        }
        const auto minProblem = checkMinTime(m_form.minTimeText, m_form.securityActive && m_form.minTimeActive);
        m_minTime.showMessage(minProblem ? std::optional<QString>(message(*minProblem)) : std::nullopt);
        return valid && !minProblem;
    }

    QCoro::Task<> saveProtection()
    {
        const std::optional<Store> store = shownStore();
        if (!store || m_saving)
            co_return;
        if (!validate())
            co_return;
        if (m_form.countriesActive && m_form.countriesAllowMode && m_form.countryCodes.empty()) {
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.app().integrations().security().orders().validation().allowOnlyNeedsCountry();
            });
            co_return;
        }
        QPointer<SecurityView> guard(this);
        m_saving = true;
        refresh();
        const SecurityForm sent = m_form;
        const SecurityOptions options = optionsFromForm(m_form);
        const SecurityRulesBase opened = m_rulesBase;
        const bool formActive = m_form.securityActive;
        std::exception_ptr failure;
        std::optional<Store> answer;
        try {
            auto saving = integrations::saveIntegration(
                this, *store,
                [opened, options, formActive](StoreIntegrations& record) {
                    for (std::string key :
                         applySecurityOptions(record, opened, options, formActive, integrations::storeAsTold()))
                        integrations::noteChangedOnBoth(std::move(key));
                },
                {.publishAndClose = false, .reportFailure = false, .names = securityFieldNames()});
            answer = co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (failure)
            showErrorSnackBar(this, integrations::merchantFailureWording(
                                        [](const i18n::Translations& t) {
                                            return t.app().integrations().security().orders().couldNotSaveOrdersProtection() +
                                                   QStringLiteral("\n");
                                        },
                                        failure));
        else {
            // What was sent counts as filled: the answer, once the holder takes
            // it, shows in the rules left as they were since Save was pressed.
            m_filledForm = sent;
            m_rulesBase = {options, options};
            takeLaterThan(answer);
            showSuccessSnackBar(this, [](const i18n::Translations& t) {
                return t.app().integrations().security().orders().ordersProtectionSaved();
            });
        }
        m_saving = false;
        refresh();
    }

    // --- countries ---

    // The one load of the screen; the picker waits for it.
    void loadCountries()
    {
        using integrations::IntegrationsCallsRef;
        integrations::startDetached([](QPointer<SecurityView> self, IntegrationsCallsRef calls) -> QCoro::Task<> {
            std::optional<std::vector<Country>> loaded;
            std::exception_ptr error;
            try {
                auto listing = calls->listCountries();
                ListResponse<Country> page = co_await std::move(listing);
                loaded = std::move(page.data);
            } catch (...) {
                error = std::current_exception();
            }
            if (!self)
                co_return;
            self->m_countries = std::move(loaded);
            self->m_countriesError = error;
            self->m_countriesDone = true;
            if (std::exchange(self->m_pickWhenLoaded, false))
                self->pickCountries();
        }(this, m_calls));
    }

    // One picker at a time: presses while the countries load open one once
    // they are there, a press while it is up opens none.
    void pickCountries()
    {
        if (m_picker && !m_picker->isCompleted())
            return;
        if (!m_countriesDone) {
            m_pickWhenLoaded = true;
            return;
        }
        if (!m_countries) {
            showErrorSnackBar(this, [why = failureWording(m_countriesError)](const i18n::Translations& t) {
                return t.g().labelled(t.app().integrations().security().orders().couldNotLoadCountries(), why.in(t));
            });
            return;
        }
        QPointer<SecurityView> self(this);
        m_picker = openCountryPicker(this, *m_countries, m_form.countryCodes, [self](std::vector<QString> codes) {
            if (!self)
                return;
            self->m_form.countryCodes = std::move(codes);
            self->refresh();
        });
    }

    integrations::IntegrationsCallsRef m_calls;
    bool m_titled = false;
    SecurityForm m_form;
    SecurityForm m_filledForm;  // the form as the record last taken filled it
    std::optional<SecurityIntegration> m_takenRecord;
    SecurityRulesBase m_rulesBase;  // the rules as the record last taken holds them
    bool m_filled = false;
    bool m_saving = false;
    std::map<QString, bool> m_expanded;
    std::array<CooldownControls, 6> m_cooldowns;
    std::vector<RuleTile*> m_tiles;
    RuleTile* m_minTimeTile = nullptr;
    RuleTile* m_countriesTile = nullptr;
    RuleTile* m_sourcesTile = nullptr;
    DigitsField m_minTime;
    QComboBox* m_minTimeTreatment = nullptr;
    QComboBox* m_countriesTreatment = nullptr;
    QComboBox* m_sourcesTreatment = nullptr;
    QPushButton* m_blockMode = nullptr;
    QPushButton* m_allowMode = nullptr;
    QPushButton* m_choose = nullptr;
    QPushButton* m_clear = nullptr;
    QLabel* m_countryCount = nullptr;
    ToggleSwitch* m_blockDirect = nullptr;
    ToggleSwitch* m_onlyAds = nullptr;
    QLabel* m_emblem = nullptr;
    QLabel* m_pill = nullptr;
    QLabel* m_masterIcon = nullptr;
    ToggleSwitch* m_master = nullptr;
    QLabel* m_offHint = nullptr;
    QWidget* m_rules = nullptr;
    QGraphicsOpacityEffect* m_fade = nullptr;
    BusyButton* m_save = nullptr;
    std::optional<std::vector<Country>> m_countries;
    std::exception_ptr m_countriesError;
    bool m_countriesDone = false;
    bool m_pickWhenLoaded = false;
    QPointer<Route> m_picker;
};

}  // namespace

QWidget* createSecurityIntegrationSettingsView(const QString& storeId, integrations::IntegrationsCallsRef calls,
                                              QWidget* parent)
{
    return new SecurityView(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::security
