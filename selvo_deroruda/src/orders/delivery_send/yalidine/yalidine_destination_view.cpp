#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/flow_layout.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QString yalidineLanguageCode(const QWidget* view)
{
    const RootScope* scope = RootScope::of(view);
    switch (scope ? scope->language() : i18n::AppLocale::ar) {
    case i18n::AppLocale::en:
        return QStringLiteral("en");
    case i18n::AppLocale::fr:
        return QStringLiteral("fr");
    default:
        return QStringLiteral("ar");
    }
}


// The old content may hold the focus or the control whose event rebuilt it (a
// picker's menu, a commune chip): retired, so its namesake takes the focus.
void replaceContent(QVBoxLayout* column, QWidget*& content, QWidget* next)
{
    retireWidget(content);
    content = next;
    column->addWidget(next);
}

}  // namespace

QString yalidineLocalizedName(const CommuneEntry& entry, const QWidget* view)
{
    if (!entry.city || !entry.city->locales || entry.city->locales->empty())
        return entry.name;
    const std::string code = yalidineLanguageCode(view).toStdString();
    if (const std::string* name = entry.city->locales->find(code))
        return QString::fromStdString(*name);
    if (const std::string* name = entry.city->locales->find("en"))
        return QString::fromStdString(*name);
    return entry.name;
}

YalidineDestinationView::YalidineDestinationView(YalidineDestination* destination, Options options, QWidget* parent)
    : QWidget(parent), m_destination(destination), m_options(std::move(options))
{
    setObjectName(QStringLiteral("yalidineDestination"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_wilaya = new YalidinePickerField(QStringLiteral("yalidineWilaya"), QString());
    m_commune = new YalidinePickerField(QStringLiteral("yalidineCommune"), QString());
    YalidineDestination* d = destination;
    connect(m_wilaya, &YalidinePickerField::chosen, d, [d](const QString& code) { d->chooseState(code); });
    connect(m_commune, &YalidinePickerField::chosen, d, [d](const QString& name) {
        for (const CommuneEntry& entry : d->communes())
            if (entry.name == name) {
                d->chooseCommune(entry);
                return;
            }
    });
    if (m_options.sideBySide) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(m_wilaya, 1);
        row->addWidget(m_commune, 1);
        m_column->addLayout(row);
    } else {
        m_column->addWidget(m_wilaya);
        m_column->addWidget(m_commune);
    }
    connect(destination, &YalidineDestination::changed, this, &YalidineDestinationView::render);
}

void YalidineDestinationView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_content) {
        m_contentKey.clear();
        render();
    }
}

void YalidineDestinationView::render()
{
    const i18n::Translations& tr = i18n::translationsOf(this);
    const auto& y = tr.yalidine().dialog();
    const auto& labels = tr.app().orders().dialogs().yalidine();
    const Theme& theme = RootScope::themeOf(this);
    YalidineDestination* d = m_destination;
    const auto& request = d->request();
    auto message = [this](const char* key) {
        return m_options.serverMessage ? m_options.serverMessage(key) : std::optional<QString>();
    };

    // Wilaya picker.
    m_wilaya->setLabel(labels.state());
    std::vector<YalidinePickerField::Row> stateRows;
    QString shownState;
    for (const StateRecord& state : menuStatesOf(this)) {
        const bool chosen = state.code == d->selectedStateCode();
        if (chosen)
            shownState = state.name;
        stateRows.push_back({state.code, state.name, state.code, true, chosen});
    }
    m_wilaya->setRows(std::move(stateRows));
    m_wilaya->setShown(d->selectedStateCode(), shownState, false);
    m_wilaya->setServerMessage(message("to_wilaya_name"));

    // Commune picker.
    m_commune->setLabel(labels.city());
    std::vector<YalidinePickerField::Row> communeRows;
    QString shownCommune = QString::fromStdString(request.toCommuneName);
    for (const CommuneEntry& entry : d->communes()) {
        const bool usable = !request.isStopDesk || !entry.centerIds.isEmpty();
        const bool chosen = entry.name.toStdString() == request.toCommuneName;
        const QString label = yalidineLocalizedName(entry, this);
        if (chosen)
            shownCommune = label;
        communeRows.push_back({entry.name, label, {}, usable, chosen});
    }
    m_commune->setRows(std::move(communeRows));
    m_commune->setLoading(d->loadingCommunes());
    m_commune->setShown({}, request.toCommuneName.empty() ? labels.selectCity() : shownCommune, request.toCommuneName.empty());
    m_commune->setServerMessage(message("to_commune_name"));

    // The block below: made again only when what it shows changes.
    const bool offerLoad = m_options.sendPanel && d->communes().empty() && !d->loadingCommunes();
    enum class Centres { none, loading, select, missing };
    Centres centres = Centres::none;
    if (m_options.sendPanel && request.isStopDesk)
        centres = d->loadingCenters() ? Centres::loading
                  : request.toCommuneName.empty() || !d->centers().empty() ? Centres::select
                                                                            : Centres::missing;
    QString key = QString::number(int(offerLoad)) + QLatin1Char('|') + QString::number(int(centres));
    if (centres == Centres::missing) {
        key += QLatin1Char('|') + QString::fromStdString(request.toCommuneName);
        for (const CommuneEntry& entry : d->communes())
            if (!entry.centerIds.isEmpty())
                key += QLatin1Char('|') + entry.id;
    }
    if (m_content && key == m_contentKey) {
        if (m_centerSelect)
            m_centerSelect->render();  // the server's message may have changed
        return;
    }
    m_contentKey = key;

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_centerSelect = nullptr;
    if (offerLoad) {
        auto* load = new QPushButton(glyphIcon(icons::rounded("refresh"), theme.colors.primary, 18),
                                     tr.ordersView().dialogs().loadCommunes());
        load->setObjectName(QStringLiteral("yalidineLoadCommunes"));
        load->setProperty("variant", QStringLiteral("text"));
        connect(load, &QPushButton::clicked, d, [d] { d->loadCommunesForState(d->selectedStateCode()); });
        column->addWidget(load, 0, Qt::AlignHCenter);
    }
    if (centres == Centres::loading) {
        column->addWidget(yalidineLoadingBox());
    } else if (centres == Centres::select) {
        m_centerSelect = new YalidineCenterSelect(d, m_options.serverMessage);
        column->addWidget(m_centerSelect);
    } else if (centres == Centres::missing) {
        auto* alert = new AlertCard({icons::error(), theme.colors.error, y.noCentersAvailableForThisCity()});
        alert->setObjectName(QStringLiteral("yalidineNoCenters"));
        column->addWidget(alert);
        auto* title = new QLabel(y.chooseCityWithPickupCenter());
        column->addWidget(title);
        auto* chips = new QWidget;
        chips->setObjectName(QStringLiteral("yalidineCommuneChips"));
        auto* flow = new FlowLayout(chips, 6, 6);
        for (const CommuneEntry& entry : d->communes()) {
            if (entry.centerIds.isEmpty() || entry.name.toStdString() == request.toCommuneName)
                continue;
            auto* chip = new QPushButton(yalidineLocalizedName(entry, this));
            chip->setObjectName(QStringLiteral("yalidineChip_") + entry.id);
            chip->setProperty("variant", QStringLiteral("outlined"));
            connect(chip, &QPushButton::clicked, d, [d, entry] { d->chooseCommune(entry); });
            flow->addWidget(chip);
        }
        column->addWidget(chips);
    }
    if (column->count() == 0)
        content->hide();  // no gap under the pickers
    replaceContent(m_column, m_content, content);
}

YalidineCenterSelect::YalidineCenterSelect(YalidineDestination* destination,
                                           std::function<std::optional<QString>(const char*)> serverMessage,
                                           QWidget* parent)
    : QWidget(parent), m_destination(destination), m_serverMessage(std::move(serverMessage))
{
    setObjectName(QStringLiteral("yalidineCenterSelect"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    m_loading = yalidineLoadingBox();
    m_loading->hide();
    column->addWidget(m_loading);
    m_label = new QLabel;
    column->addWidget(m_label);
    m_combo = new QComboBox;
    m_combo->setObjectName(QStringLiteral("yalidineCenter"));
    m_combo->setMinimumHeight(40);
    YalidineDestination* d = destination;
    connect(m_combo, &QComboBox::activated, d, [d, combo = m_combo](int index) {
        const QString value = combo->itemData(index).toString();
        d->chooseCenter(value.isEmpty() ? std::nullopt : std::optional(value));
    });
    column->addWidget(m_combo);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("yalidineCenterMessage"));
    m_message->hide();
    column->addWidget(m_message);
    connect(destination, &YalidineDestination::changed, this, &YalidineCenterSelect::render);
    QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

bool YalidineCenterSelect::check()
{
    const bool ok = m_destination->request().stopDeskId && !m_destination->request().stopDeskId->empty();
    m_refused = !ok;
    render();
    return ok;
}

void YalidineCenterSelect::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        render();
}

void YalidineCenterSelect::render()
{
    const i18n::Translations& tr = i18n::translationsOf(this);
    const Theme& theme = RootScope::themeOf(this);
    YalidineDestination* d = m_destination;
    const bool loading = d->loadingCenters();
    m_loading->setVisible(loading);
    m_label->setVisible(!loading);
    m_combo->setVisible(!loading);
    if (loading) {
        m_message->hide();
        return;
    }
    m_label->setText(tr.yalidine().dialog().pickupCenter());
    // The choices, refilled only when they changed: the open list and the focus stay.
    QList<std::pair<QString, QString>> items{{tr.yalidine().dialog().selectPickupCenter(), QString()}};
    int current = 0;
    for (const CenterEntry& centre : d->centers()) {
        const QString value = centre.centerId.isEmpty() ? centre.id : centre.centerId;
        items.push_back({centre.name, value});
        if (d->request().stopDeskId && value.toStdString() == *d->request().stopDeskId)
            current = int(items.size()) - 1;
    }
    bool same = m_combo->count() == items.size();
    for (int i = 0; same && i < items.size(); ++i)
        same = m_combo->itemText(i) == items[i].first && m_combo->itemData(i).toString() == items[i].second;
    const QSignalBlocker quiet(m_combo);
    if (!same) {
        m_combo->clear();
        for (const auto& [text, value] : items)
            m_combo->addItem(text, value);
    }
    m_combo->setCurrentIndex(current);
    const std::optional<QString> server = m_serverMessage ? m_serverMessage("stopdesk_id") : std::nullopt;
    const std::optional<QString> shown =
        m_refused && !(d->request().stopDeskId) ? std::optional(YalidineRules(tr).requiredText) : server;
    m_message->setText(shown.value_or(QString()));
    m_message->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
    m_message->setVisible(shown.has_value());
}

}  // namespace selvo::ui
