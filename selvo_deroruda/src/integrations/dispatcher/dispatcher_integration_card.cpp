#include "selvo_deroruda/src/integrations/dispatcher/dispatcher_integration_card.h"

#include "selvo/core/model/parse.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_dispatcher.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/forms/form_parts.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/catalogue/product_integrations/integration_panel.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/layout_boxes.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorder_rule.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

const QColor kTeal(0x00, 0x89, 0x7B);
const QColor kGrey(0x9E, 0x9E, 0x9E);

const i18n::Translations& textsOf(const QObject* context)
{
    return RootScope::translationsOf(context);
}

const i18n::TranslationsDispatcherPanelAr& panelOf(const i18n::Translations& t)
{
    return t.dispatcher().panel();
}

const i18n::TranslationsDispatcherParamsAr& paramsOf(const i18n::Translations& t)
{
    return t.dispatcher().params();
}

QString strategyTitle(const i18n::Translations& texts, StrategyKey key)
{
    const auto& s = texts.dispatcher().panel().strategies();
    switch (key) {
    case StrategyKey::firstUpdate: return s.firstUpdate();
    case StrategyKey::random: return s.random();
    case StrategyKey::weightedRandom: return s.weightedRandom();
    case StrategyKey::roundRobin: return s.roundRobin();
    case StrategyKey::manualOnly: return s.manualOnly();
    case StrategyKey::priority: return s.priority();
    }
    return {};
}

// The panel's fields as it labels them, with the member the store holds as
// the panel shows it: the strategy by its menu title, a weight by its
// confirmer's name.
FieldNames dispatcherFieldNames(const Store& store)
{
    using nlohmann::ordered_json;
    const auto strategyOf = [](const ordered_json& member) -> std::optional<OrdersDispatchStrategy> {
        try {
            return modelFromJson<DispatcherIntegration>(Json(member)).strategy;
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    FieldNames names{.member = "dispatcher"};
    names.fields.push_back({.key = "strategy",
                            .label = [](const i18n::Translations& t) { return panelOf(t).dispatchStrategy(); },
                            .shown = [strategyOf](const ordered_json& member, const i18n::Translations& t) {
                                const auto strategy = strategyOf(member);
                                return strategy ? strategyTitle(t, strategyKeyOf(*strategy)) : QString();
                            }});
    for (const std::string& confirmer : confirmerIds(store))
        names.fields.push_back(
            {.key = "weights." + confirmer,
             .label = memberName(store, confirmer),
             .shown = [strategyOf, confirmer](const ordered_json& member, const i18n::Translations&) {
                 const auto strategy = strategyOf(member);
                 const auto* weighted = strategy ? std::get_if<OrdersDispatchStrategyWeightedRandom>(&*strategy) : nullptr;
                 const std::int64_t* weight = weighted ? weighted->weights.find(confirmer) : nullptr;
                 return weight ? QString::number(*weight) : QString();
             }});
    return names;
}

SelvoCard* paramsCard(QWidget* parent, const Wording& title, QVBoxLayout** body)
{
    auto* card = new SelvoCard(SelvoCard::Options{.radius = 12}, parent);
    auto* column = new QVBoxLayout;
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    card->contentLayout()->addLayout(column);
    if (!title.isEmpty()) {
        auto* heading = new QLabel(card);
        showWording(heading, title, parent);
        heading->setWordWrap(true);
        heading->setFont(RootScope::themeOf(parent).text.bodyMedium.withWeight(600).font());
        column->addWidget(heading);
    }
    *body = column;
    return card;
}

QLabel* noConfirmersLine(QWidget* card)
{
    auto* none = new QLabel(card);
    none->setObjectName(QStringLiteral("dispatcherNoConfirmers"));
    none->setWordWrap(true);
    showWording(none, sectionText(paramsOf, &i18n::TranslationsDispatcherParamsAr::noConfirmersAddConfirmersFromStore), card);
    return none;
}

}  // namespace

ServiceState dispatcherState(const StoreIntegrations& record)
{
    return ServiceState{.present = record.dispatcher.has_value(),
                        .active = record.dispatcher.has_value() && record.dispatcher->active};
}

ServiceCardLayout dispatcherCardLayout()
{
    return ServiceCardLayout{
        .name = QStringLiteral("dispatcher"),
        .texts =
            [](const QWidget* context) {
                const auto& d = textsOf(context).dispatcher();
                return ServiceTexts{.title = d.card().ordersDispatch(),
                                    .description = d.card().configureHowNewOrdersAreAssigned(),
                                    .connectLabel = d.card().enable(),
                                    .settingsTooltip = d.card().settings(),
                                    .disconnectTooltip = d.card().uninstall(),
                                    .confirmDisconnect = d.confirmDisableOrdersDispatch()};
            },
        .state = dispatcherState,
        .logo = [](QWidget* parent, ServiceState state,
                   int size) -> QWidget* {
            return new GlyphView(icons::rounded("alt_route"), state.active ? kTeal : kGrey, std::max(size, 48), parent);
        },
        .connectIcon = icons::rounded("link"),
        .tapOpensSettings = true,
        .cardDisconnectMode = DisconnectMode::waited,
        .openSettings = showDispatcherPanel,
        .disconnect = replaceMember(&StoreIntegrations::dispatcher, std::optional<DispatcherIntegration>()),
    };
}

DispatcherPanelBody::DispatcherPanelBody(Store store, QWidget* parent) : QWidget(parent), m_store(std::move(store))
{
    setObjectName(QStringLiteral("dispatcherPanelBody"));
    const DispatcherPanelValues values = dispatcherPanelValues(m_store.integrations.dispatcher);
    m_active = values.active;
    m_strategy = values.strategy;
    m_key = values.key;
    const Theme& theme = RootScope::themeOf(parent);
    using P = i18n::TranslationsDispatcherPanelAr;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);

    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(new GlyphView(icons::rounded("alt_route"), kTeal, 32, this), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    titles->setSpacing(2);
    auto* title = new QLabel(this);
    showWording(title, sectionText(panelOf, &P::ordersDispatch), parent);
    title->setFont(theme.text.titleMedium.withWeight(600).font());
    titles->addWidget(title);
    auto* line = new QLabel(this);
    showWording(line, sectionText(panelOf, &P::chooseHowToAssignNewOrders), parent);
    line->setWordWrap(true);
    line->setFont(theme.text.bodySmall.font());
    line->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
    titles->addWidget(line);
    head->addLayout(titles, 1);
    m_save = new BusyButton(QString(), icons::rounded("save"), this);
    m_save->setObjectName(QStringLiteral("dispatcherSave"));
    m_save->setProperty("variant", QStringLiteral("filled"));
    showTip(m_save, kitWording(&KitTexts::save), parent);
    m_save->setFixedSize(44, 44);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    head->addWidget(m_save, 0, Qt::AlignTop);
    column->addLayout(head);

    column->addWidget(formCaption(this, sectionText(panelOf, &P::dispatchStrategy)));
    m_choice = new QComboBox(this);
    m_choice->setObjectName(QStringLiteral("dispatcherStrategy"));
    for (StrategyKey key : strategyKeys())
        m_choice->addItem(QString(), static_cast<int>(key));
    m_choice->setCurrentIndex(m_choice->findData(static_cast<int>(m_key)));
    showInLanguage(m_choice, parent, [choice = m_choice](const i18n::Translations& t) {
        choice->setAccessibleName(t.dispatcher().panel().dispatchStrategy());
        for (int i = 0; i < choice->count(); ++i)
            choice->setItemText(i, strategyTitle(t, static_cast<StrategyKey>(choice->itemData(i).toInt())));
    });
    connect(m_choice, &QComboBox::activated, this,
            [this](int index) { chooseStrategy(static_cast<StrategyKey>(m_choice->itemData(index).toInt())); });
    column->addWidget(m_choice);

    auto* params = new QWidget(this);
    params->setObjectName(QStringLiteral("dispatcherParams"));
    m_params = new QVBoxLayout(params);
    m_params->setContentsMargins(0, 0, 0, 0);
    column->addWidget(params);

    QWidget* toggle = product_integrations::switchRow(this, sectionText(panelOf, &P::enableAutomaticDispatch),
                                                      sectionText(panelOf, &P::whenEnabledOrdersWillBeAssigned), m_active,
                                                      QStringLiteral("dispatcherActive"), [this](bool on) { m_active = on; });
    m_switch = toggle->findChild<ToggleSwitch*>(QStringLiteral("dispatcherActive"));
    column->addWidget(toggle);
    column->addStretch(1);
    setTabOrder(m_choice, m_switch);
    setTabOrder(m_switch, m_save);
    renderParams();
    askBeforeLeavingEdits(this, [this, opened = record()] { return record() != opened; });
}

DispatcherIntegration DispatcherPanelBody::record() const
{
    return dispatcherRecord(m_active, keyToStrategy(m_key, m_strategy));
}

void DispatcherPanelBody::chooseStrategy(StrategyKey key)
{
    m_key = key;
    m_strategy = keyToStrategy(key, m_strategy);
    m_choice->setCurrentIndex(m_choice->findData(static_cast<int>(key)));
    renderParams();
}

void DispatcherPanelBody::renderParams()
{
    clearFormLayout(m_params);
    m_priorityList = nullptr;
    QWidget* editor = nullptr;
    if (m_key == StrategyKey::weightedRandom)
        editor = weightsEditor();
    else if (m_key == StrategyKey::roundRobin)
        editor = roundRobinEditor();
    else if (m_key == StrategyKey::priority)
        editor = priorityEditor();
    if (editor)
        m_params->addWidget(editor);
    m_params->parentWidget()->setVisible(editor != nullptr);
}

QWidget* DispatcherPanelBody::weightsEditor()
{
    using T = i18n::TranslationsDispatcherParamsAr;
    const std::vector<std::string> confirmers = confirmerIds(m_store);
    QVBoxLayout* body = nullptr;
    SelvoCard* card = paramsCard(this, confirmers.empty() ? Wording() : sectionText(paramsOf, &T::weights0100), &body);
    card->setObjectName(QStringLiteral("dispatcherWeights"));
    if (confirmers.empty()) {
        body->addWidget(noConfirmersLine(card));
        return card;
    }
    const auto* weighted = std::get_if<OrdersDispatchStrategyWeightedRandom>(&m_strategy.variant());
    const OrderedMap<std::int64_t> weights = weighted ? weighted->weights : OrderedMap<std::int64_t>();
    for (const std::string& key : confirmers) {
        auto* row = new QHBoxLayout;
        auto* name = new StartLabel(memberName(m_store, key), card);
        name->setTextFormat(Qt::PlainText);
        name->setMinimumWidth(40);
        name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        row->addWidget(name, 1);
        auto* field = new QLineEdit(QString::number(shownWeight(weights, key)), card);
        field->setObjectName(QStringLiteral("dispatcherWeight-") + QString::fromStdString(key));
        field->setAccessibleName(memberName(m_store, key));
        field->setFixedWidth(72);
        field->setAlignment(Qt::AlignCenter);
        field->setInputMethodHints(Qt::ImhDigitsOnly);
        connect(field, &QLineEdit::textChanged, this, [this, key](const QString& text) {
            const std::optional<std::int64_t> weight = typedWeight(text);
            const auto* current = std::get_if<OrdersDispatchStrategyWeightedRandom>(&m_strategy.variant());
            if (!weight || !current)
                return;
            m_strategy = OrdersDispatchStrategyWeightedRandom{.weights = current->weights.with(key, *weight)};
        });
        row->addWidget(field);
        body->addLayout(row);
    }
    return card;
}

QWidget* DispatcherPanelBody::roundRobinEditor()
{
    using T = i18n::TranslationsDispatcherParamsAr;
    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("dispatcherRoundRobin"));
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(formCaption(box, sectionText(paramsOf, &T::confirmerOrder)));
    auto* order = new QComboBox(box);
    order->setObjectName(QStringLiteral("dispatcherSortBy"));
    order->addItem(QString(), QStringLiteral("name"));
    order->addItem(QString(), QStringLiteral("userId"));
    showInLanguage(order, this, [order](const i18n::Translations& t) {
        const auto& p = t.dispatcher().params();
        order->setAccessibleName(p.confirmerOrder());
        order->setItemText(0, p.byName());
        order->setItemText(1, p.byUserId());
    });
    const auto* robin = std::get_if<OrdersDispatchStrategyRoundRobin>(&m_strategy.variant());
    order->setCurrentIndex(order->findData(QString::fromStdString(robin ? robin->sortBy : std::string("name"))));
    connect(order, &QComboBox::activated, this, [this, order](int index) {
        const auto* current = std::get_if<OrdersDispatchStrategyRoundRobin>(&m_strategy.variant());
        m_strategy = OrdersDispatchStrategyRoundRobin{
            .lastAssignedConfirmerId = current ? current->lastAssignedConfirmerId : std::nullopt,
            .sortBy = order->itemData(index).toString().toStdString()};
    });
    column->addWidget(order);
    return box;
}

QWidget* DispatcherPanelBody::priorityEditor()
{
    using T = i18n::TranslationsDispatcherParamsAr;
    const std::vector<std::string> confirmers = confirmerIds(m_store);
    QVBoxLayout* body = nullptr;
    SelvoCard* card =
        paramsCard(this, confirmers.empty() ? Wording() : sectionText(paramsOf, &T::priorityOrderFirstInListHas), &body);
    card->setObjectName(QStringLiteral("dispatcherPriority"));
    const auto* priority = std::get_if<OrdersDispatchStrategyPriority>(&m_strategy.variant());
    m_priorityIds = priorityStart(priority ? priority->confirmerIds : List<std::string>(), m_store);
    if (confirmers.empty()) {
        body->addWidget(noConfirmersLine(card));
        return card;
    }
    auto* list = new ReorderableColumn(card);
    list->setObjectName(QStringLiteral("dispatcherPriorityList"));
    list->setSpacing(6);
    list->onReorder = [this](int from, int to) { movePriority(from, to); };
    m_priorityList = list;
    body->addWidget(list);
    renderPriorityRows();
    return card;
}

void DispatcherPanelBody::renderPriorityRows()
{
    auto* list = qobject_cast<ReorderableColumn*>(m_priorityList);
    if (!list)
        return;
    const Theme& theme = RootScope::themeOf(this);
    QList<QWidget*> rows;
    for (int i = 0; i < static_cast<int>(m_priorityIds.size()); ++i) {
        const std::string& key = m_priorityIds[static_cast<std::size_t>(i)];
        auto* row = new SelvoCard(SelvoCard::Options{.color = theme.colors.surfaceContainerHigh, .radius = 10});
        row->setObjectName(QStringLiteral("dispatcherPriority-") + QString::fromStdString(key));
        auto* line = new QHBoxLayout;
        line->setContentsMargins(8, 6, 10, 6);
        row->contentLayout()->addLayout(line);
        line->addWidget(new GlyphView(icons::rounded("drag_indicator"), theme.colors.onSurfaceVariant, 18, row));
        auto* name = new StartLabel(memberName(m_store, key), row);
        name->setObjectName(QStringLiteral("dispatcherPriorityName"));
        name->setTextFormat(Qt::PlainText);
        line->addWidget(name, 1);
        rows.append(reorderableDragHandle(row, i));
    }
    list->setItems(rows);
}

void DispatcherPanelBody::movePriority(int from, int to)
{
    moveItem(m_priorityIds, from, to);
    m_strategy = OrdersDispatchStrategyPriority{.confirmerIds = List<std::string>(m_priorityIds)};
    renderPriorityRows();
}

void DispatcherPanelBody::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        save();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DispatcherPanelBody::save()
{
    if (!m_saving)
        run();
}

QCoro::Task<> DispatcherPanelBody::run()
{
    const std::optional<DispatcherIntegration> opened = m_store.integrations.dispatcher;
    DispatcherIntegration record = this->record();
    if (opened)
        record.metadata = opened->metadata;
    // What the panel changed laid over the member as the store holds it when the write leaves;
    // settings over a teammate's disconnect meanwhile are refused.
    IntegrationsEdit edit = [opened, record](StoreIntegrations& integrations) {
        if (opened && !integrations.dispatcher)
            throw selvo::model::EntryGone();
        // What was set here over another value a teammate set meanwhile is told, not sent.
        if (!storeAsTold())
            for (std::string key : dispatchChangedOnBoth(opened, record, integrations.dispatcher))
                noteChangedOnBoth(std::move(key));
        integrations.dispatcher = dispatcherChanges(opened, record, integrations.dispatcher);
    };
    const Store opener = m_store;
    QPointer<DispatcherPanelBody> self(this);
    auto saving = runFormSave(this, m_save,
                              [self, opener, edit]() -> QCoro::Task<> {
                                  auto write = saveIntegration(self, opener, edit, {.names = dispatcherFieldNames(opener)});
                                  co_await std::move(write);
                              },
                              [self](bool busy) {
                                  if (self)
                                      self->m_saving = busy;
                              });
    co_await std::move(saving);
}

void showDispatcherPanel(QWidget* context, const Store& store)
{
    auto* body = new DispatcherPanelBody(latestStore(context, store), context);
    openFormPanel(context, body, QStringLiteral("dispatcherPanel"), 420);
}

}  // namespace selvo::ui::integrations
