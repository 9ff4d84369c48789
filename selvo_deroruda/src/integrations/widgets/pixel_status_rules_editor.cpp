#include "selvo_deroruda/src/integrations/widgets/pixel_status_rules_editor.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <type_traits>
#include <utility>

namespace selvo::ui::integrations {

namespace {

const auto& rulesIn(const i18n::Translations& texts)
{
    return texts.app().integrations().pixelStatusRules();
}

const auto& rulesTexts(const QWidget* widget)
{
    return rulesIn(RootScope::translationsOf(widget));
}

using RulesTexts = std::remove_cvref_t<decltype(rulesIn(std::declval<const i18n::Translations&>()))>;

// One of the rules' texts, read again on a language change.
Wording rulesText(const QString& (RulesTexts::*text)() const)
{
    return sectionText(&rulesIn, text);
}

QString dimensionLabel(const QWidget* widget, PixelStatusDimension dimension)
{
    const auto& t = rulesTexts(widget);
    switch (dimension) {
    case PixelStatusDimension::orderStatus:
        return t.orderStatus();
    case PixelStatusDimension::deliveryStatus:
        return t.deliveryStatus();
    case PixelStatusDimension::paymentStatus:
        return t.paymentStatus();
    case PixelStatusDimension::customStatus:
        break;
    }
    return t.customTag();
}

// Empty `text`: set by its owner.
QLabel* mutedLabel(QWidget* parent, const Wording& text)
{
    auto* label = new QLabel(parent);
    if (!text.isEmpty())
        showWording(label, text, parent);
    label->setWordWrap(true);
    label->setFont(RootScope::themeOf(parent).text.bodySmall.font());
    label->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(parent).colors.onSurfaceVariant.name()));
    return label;
}

QLabel* heading(QWidget* parent, const Wording& text)
{
    auto* label = new QLabel(parent);
    if (!text.isEmpty())
        showWording(label, text, parent);
    label->setFont(RootScope::themeOf(parent).text.titleSmall.withWeight(600).font());
    return label;
}

const std::vector<MetaPixelEvent> kMetaEvents{MetaPixelEvent::lead, MetaPixelEvent::purchase, MetaPixelEvent::viewContent,
                                              MetaPixelEvent::addToCart, MetaPixelEvent::initiateCheckout};
const std::vector<TiktokPixelEvent> kTiktokEvents{
    TiktokPixelEvent::viewContent,  TiktokPixelEvent::addToWishlist, TiktokPixelEvent::search,
    TiktokPixelEvent::addPaymentInfo, TiktokPixelEvent::addToCart,   TiktokPixelEvent::initiateCheckout,
    TiktokPixelEvent::placeAnOrder, TiktokPixelEvent::completeRegistration, TiktokPixelEvent::purchase};

}  // namespace

// One rule: its field, target value and event, each edit pushed as a new rule.
class PixelRuleCard final : public QWidget {
public:
    PixelRuleCard(PixelStatusRulesPlatform platform, std::optional<StoreConfigs> configs,
                  std::function<void(PixelStatusRule)> onChanged, std::function<void()> onRemove, QWidget* parent)
        : QWidget(parent), m_platform(platform), m_configs(std::move(configs)), m_onChanged(std::move(onChanged)),
          m_onRemove(std::move(onRemove))
    {
        setObjectName(QStringLiteral("pixelRuleCard"));
        setAttribute(Qt::WA_StyledBackground);
        const Theme& theme = RootScope::themeOf(parent);
        setStyleSheet(QStringLiteral("#pixelRuleCard { border: 1px solid %1; border-radius: 12px; }")
                          .arg(theme.colors.outlineVariant.name()));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(14, 12, 14, 12);
        column->setSpacing(8);
        auto* head = new QHBoxLayout;
        m_title = heading(this, {});
        head->addWidget(m_title, 1);
        m_remove = new QPushButton(this);
        showWording(m_remove, rulesText(&RulesTexts::remove), parent);
        m_remove->setObjectName(QStringLiteral("pixelRuleRemove"));
        m_remove->setProperty("variant", QStringLiteral("text"));
        m_remove->setStyleSheet(QStringLiteral("QPushButton:enabled { color: %1; }").arg(theme.colors.error.name()));
        connect(m_remove, &QPushButton::clicked, this, [this] {
            if (m_onRemove)
                m_onRemove();
        });
        head->addWidget(m_remove);
        column->addLayout(head);
        column->addWidget(heading(this, rulesText(&RulesTexts::when)));
        column->addWidget(mutedLabel(this, rulesText(&RulesTexts::pickWhichFieldToWatchThen)));
        m_field = new QComboBox(this);
        m_field->setObjectName(QStringLiteral("pixelRuleField"));
        for (auto d : {PixelStatusDimension::orderStatus, PixelStatusDimension::deliveryStatus,
                       PixelStatusDimension::paymentStatus, PixelStatusDimension::customStatus})
            m_field->addItem(QString(), int(d));
        connect(m_field, &QComboBox::activated, this, [this](int index) {
            push(withField(m_rule, PixelStatusDimension(m_field->itemData(index).toInt()), m_configs));
        });
        column->addWidget(m_field);
        m_target = new QComboBox(this);
        m_target->setObjectName(QStringLiteral("pixelRuleTarget"));
        m_target->setMaxVisibleItems(8);
        connect(m_target, &QComboBox::activated, this,
                [this](int index) { push(withTarget(m_rule, m_target->itemData(index).toString())); });
        column->addWidget(m_target);
        m_targetNote = mutedLabel(this, {});
        column->addWidget(m_targetNote);
        column->addWidget(heading(this, rulesText(&RulesTexts::thenSend)));
        column->addWidget(mutedLabel(this, rulesText(&RulesTexts::pickStandardEventOrTypeCustom)));
        auto* modes = new QHBoxLayout;
        modes->setSpacing(0);
        m_standard = new QPushButton(this);
        showWording(m_standard, rulesText(&RulesTexts::standard), parent);
        m_standard->setObjectName(QStringLiteral("pixelRuleStandard"));
        m_custom = new QPushButton(this);
        showWording(m_custom, rulesText(&RulesTexts::custom), parent);
        m_custom->setObjectName(QStringLiteral("pixelRuleCustom"));
        const QString modeStyle = QStringLiteral("QPushButton[variant=\"outlined\"]:checked { background: %1; color: %2; border-color: %1; }")
                                      .arg(theme.colors.primary.name(), theme.colors.onPrimary.name());
        for (QPushButton* mode : {m_standard, m_custom}) {
            mode->setCheckable(true);
            mode->setProperty("variant", QStringLiteral("outlined"));
            mode->setStyleSheet(modeStyle);
            modes->addWidget(mode);
        }
        modes->addStretch(1);
        connect(m_standard, &QPushButton::clicked, this, [this] {
            setCustomMode(false);
            m_name->clear();
            push(withStandardMode(m_rule, m_platform));
        });
        connect(m_custom, &QPushButton::clicked, this, [this] {
            setCustomMode(true);
            push(withCustomName(m_rule, m_platform, m_name->text()));
        });
        column->addLayout(modes);
        m_event = new QComboBox(this);
        m_event->setObjectName(QStringLiteral("pixelRuleEvent"));
        const bool meta = m_platform == PixelStatusRulesPlatform::meta;
        if (meta)
            for (MetaPixelEvent e : kMetaEvents)
                m_event->addItem(QString(), int(e));
        else
            for (TiktokPixelEvent e : kTiktokEvents)
                m_event->addItem(QString(), int(e));
        connect(m_event, &QComboBox::activated, this, [this, meta](int index) {
            const int value = m_event->itemData(index).toInt();
            push(meta ? withMetaEvent(m_rule, MetaPixelEvent(value)) : withTiktokEvent(m_rule, TiktokPixelEvent(value)));
        });
        column->addWidget(m_event);
        m_name = new QLineEdit(this);
        m_name->setObjectName(QStringLiteral("pixelRuleCustomName"));
        connect(m_name, &QLineEdit::textEdited, this,
                [this](const QString& text) { push(withCustomName(m_rule, m_platform, text)); });
        column->addWidget(m_name);
        showTexts();
        onLanguageChange(this, [this] { showTexts(); });
    }

    void setRule(std::size_t index, const PixelStatusRule& rule, bool enabled, bool removable)
    {
        const bool sameRule = rule.id == m_rule.id && m_shown;
        m_rule = rule;
        m_shown = true;
        m_index = index;
        m_enabled = enabled;
        m_removable = removable;
        m_title->setText(rulesTexts(this).rule(qint64(index + 1)));
        m_remove->setEnabled(enabled && removable);
        for (QWidget* control : {static_cast<QWidget*>(m_field), static_cast<QWidget*>(m_target),
                                 static_cast<QWidget*>(m_event), static_cast<QWidget*>(m_name),
                                 static_cast<QWidget*>(m_standard), static_cast<QWidget*>(m_custom)})
            control->setEnabled(enabled);
        const QSignalBlocker a(m_field), b(m_target), c(m_event);
        m_field->setCurrentIndex(m_field->findData(int(rule.dimension)));
        const QStringList options = ruleTargetOptions(m_configs, rule);
        m_target->clear();
        const bool noTags = options == QStringList{QString()} && rule.dimension == PixelStatusDimension::customStatus;
        const auto& t = rulesTexts(this);
        for (const QString& option : options)
            m_target->addItem(noTags ? t.noCustomTagsInStoreYet() : option, option);
        m_target->setCurrentIndex(m_target->findData(shownTargetValue(options, rule)));
        m_targetNote->setText(noTags ? t.addCustomStatusTagsUnderStore() : t.pickExactValueFromListSame());
        const bool meta = m_platform == PixelStatusRulesPlatform::meta;
        const int event = meta ? int(rule.metaEvent.value_or(MetaPixelEvent::purchase))
                               : int(rule.tiktokEvent.value_or(TiktokPixelEvent::purchase));
        m_event->setCurrentIndex(m_event->findData(event));
        const auto& name = meta ? rule.metaCustomEvent : rule.tiktokCustomEvent;
        const bool hasName = usesCustomEvent(rule, m_platform);
        if (!sameRule) {
            m_name->setText(name ? QString::fromStdString(*name) : QString());
            setCustomMode(hasName);
            return;
        }
        // Typing is never disturbed; otherwise the input and the mode follow the rule.
        if (m_name->hasFocus())
            return;
        const QString stored = name ? QString::fromStdString(*name) : QString();
        if (m_name->text() != stored)
            m_name->setText(stored);
        if (hasName && !m_customMode)
            setCustomMode(true);
        const bool hasEvent = meta ? rule.metaEvent.has_value() : rule.tiktokEvent.has_value();
        if (hasEvent && !name && m_customMode)
            setCustomMode(false);
    }

private:
    // The texts the card reads from the language shown: its choices and names,
    // and those its rule decides.
    void showTexts()
    {
        const auto& t = rulesTexts(this);
        m_field->setAccessibleName(t.field());
        for (int i = 0; i < m_field->count(); ++i)
            m_field->setItemText(i, dimensionLabel(this, PixelStatusDimension(m_field->itemData(i).toInt())));
        m_target->setAccessibleName(t.targetValue());
        const bool meta = m_platform == PixelStatusRulesPlatform::meta;
        m_event->setAccessibleName(meta ? t.metaEvent() : t.tikTokEvent());
        for (int i = 0; i < m_event->count(); ++i) {
            const int event = m_event->itemData(i).toInt();
            m_event->setItemText(i, meta ? localizedMetaPixelEventTitle(this, MetaPixelEvent(event))
                                         : localizedTiktokPixelEventTitle(this, TiktokPixelEvent(event)));
        }
        m_name->setPlaceholderText(meta ? t.customMetaEventName() : t.customTikTokEventName());
        m_name->setAccessibleName(m_name->placeholderText());
        m_name->setToolTip(t.useExactEventNameYourAd());
        if (m_shown)
            setRule(m_index, m_rule, m_enabled, m_removable);
    }
    void setCustomMode(bool custom)
    {
        m_customMode = custom;
        m_standard->setChecked(!custom);
        m_custom->setChecked(custom);
        m_event->setVisible(!custom);
        m_name->setVisible(custom);
    }
    void push(const PixelStatusRule& rule)
    {
        if (m_onChanged)
            m_onChanged(rule);
    }

    PixelStatusRulesPlatform m_platform;
    std::optional<StoreConfigs> m_configs;
    std::function<void(PixelStatusRule)> m_onChanged;
    std::function<void()> m_onRemove;
    PixelStatusRule m_rule;
    bool m_shown = false;
    std::size_t m_index = 0;
    bool m_enabled = true;
    bool m_removable = true;
    bool m_customMode = false;
    QLabel* m_title;
    QPushButton* m_remove;
    QComboBox* m_field;
    QComboBox* m_target;
    QLabel* m_targetNote;
    QPushButton* m_standard;
    QPushButton* m_custom;
    QComboBox* m_event;
    QLineEdit* m_name;
};

PixelStatusRulesEditor::PixelStatusRulesEditor(Options options, std::vector<PixelStatusRule> rules, QWidget* parent)
    : QWidget(parent), m_options(std::move(options)), m_rules(std::move(rules))
{
    setObjectName(QStringLiteral("pixelStatusRulesEditor"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_hint = mutedLabel(this, rulesText(&RulesTexts::theseEventsAreSentFromServer));
    m_hint->setObjectName(QStringLiteral("pixelRulesServerHint"));
    column->addWidget(m_hint);
    m_offNote = mutedLabel(this, rulesText(&RulesTexts::turnOnThisIntegrationToAdd));
    m_offNote->setObjectName(QStringLiteral("pixelRulesOffNote"));
    column->addWidget(m_offNote);
    auto* row = new QHBoxLayout;
    row->addWidget(mutedLabel(this, rulesText(&RulesTexts::upTo50Rules)), 1);
    auto* add = new QPushButton(this);
    showWording(add, rulesText(&RulesTexts::addRule), parent);
    add->setObjectName(QStringLiteral("pixelRulesAdd"));
    add->setProperty("variant", QStringLiteral("tonal"));
    connect(add, &QPushButton::clicked, this, [this] { addRule(); });
    m_add = add;
    row->addWidget(add);
    column->addLayout(row);
    auto* empty = new QWidget(this);
    empty->setObjectName(QStringLiteral("pixelRulesEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty);
    auto* none = heading(empty, rulesText(&RulesTexts::noRulesYet));
    none->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(none);
    auto* example = mutedLabel(empty, rulesText(&RulesTexts::exampleWhenDeliveryBecomesDeliveredSend));
    example->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(example);
    m_empty = empty;
    column->addWidget(empty);
    m_cards = new QVBoxLayout;
    m_cards->setSpacing(12);
    column->addLayout(m_cards);
    render();
}

void PixelStatusRulesEditor::setRules(std::vector<PixelStatusRule> rules)
{
    m_rules = std::move(rules);
    render();
}

void PixelStatusRulesEditor::setEnabledState(bool enabled)
{
    m_options.enabled = enabled;
    render();
}

void PixelStatusRulesEditor::addRule()
{
    const std::string id = m_options.newId ? m_options.newId() : std::to_string(m_rules.size() + 1);
    if (auto added = withAddedRule(m_rules, m_options.platform, m_options.enabled, id))
        emitList(std::move(*added));
}

void PixelStatusRulesEditor::accept(const PixelStatusRule& edited, std::size_t index)
{
    if (auto changed = withEditedRule(m_rules, edited, index)) {
        emitList(std::move(*changed));
        return;
    }
    showSnackBar(this, [](const i18n::Translations& t) {
        return t.app().integrations().pixelStatusRules().youAlreadyHaveRuleWithThis();
    });
    render();  // the card shows the stored rule again
}

void PixelStatusRulesEditor::emitList(std::vector<PixelStatusRule> rules)
{
    m_rules = rules;
    render();
    if (m_options.onChanged)
        m_options.onChanged(std::move(rules));
}

void PixelStatusRulesEditor::render()
{
    m_hint->setVisible(m_options.showServerModeHint);
    m_offNote->setVisible(!m_options.enabled);
    m_add->setEnabled(m_options.enabled && m_rules.size() < std::size_t(kMaxPixelStatusRules));
    m_empty->setVisible(m_rules.empty());
    std::map<std::string, PixelRuleCard*> kept;
    for (std::size_t i = 0; i < m_rules.size(); ++i) {
        const std::string& id = m_rules[i].id;
        PixelRuleCard* card = nullptr;
        if (auto found = m_byId.find(id); found != m_byId.end() && !kept.count(id)) {
            card = found->second;
            m_byId.erase(found);
        } else {
            card = new PixelRuleCard(
                m_options.platform, m_options.storeConfigs,
                [this, id](PixelStatusRule rule) {
                    for (std::size_t at = 0; at < m_rules.size(); ++at)
                        if (m_rules[at].id == id)
                            return accept(rule, at);
                },
                [this, id] {
                    if (!m_options.enabled)
                        return;
                    std::vector<PixelStatusRule> rest;
                    for (const auto& r : m_rules)
                        if (r.id != id)
                            rest.push_back(r);
                    emitList(std::move(rest));
                },
                this);
        }
        m_cards->removeWidget(card);
        m_cards->insertWidget(int(i), card);
        card->setRule(i, m_rules[i], m_options.enabled, m_options.enabled);
        card->show();
        kept[id] = card;
    }
    for (auto& [id, card] : m_byId)
        card->deleteLater();
    m_byId = std::move(kept);
}

}  // namespace selvo::ui::integrations
