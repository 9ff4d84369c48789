#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination_view.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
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

// The wilaya names of the menu: Arabic in Arabic, Latin otherwise.
QList<StateRecord> yalidineMenuStates(const QWidget* view)
{
    return getAllStates(yalidineLanguageCode(view) == QLatin1String("ar") ? AlgeriaScript::arabic : AlgeriaScript::latin);
}

void replaceContent(QVBoxLayout* column, QWidget*& content, QWidget* next)
{
    if (content) {
        content->hide();
        content->deleteLater();
    }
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
    connect(destination, &YalidineDestination::changed, this, &YalidineDestinationView::render);
}

void YalidineDestinationView::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange && m_content)
        render();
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

    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    // Wilaya picker.
    auto* wilaya = new YalidinePickerField(QStringLiteral("yalidineWilaya"), labels.state());
    std::vector<YalidinePickerField::Row> stateRows;
    QString shownState;
    for (const StateRecord& state : yalidineMenuStates(this)) {
        const bool chosen = state.code == d->selectedStateCode();
        if (chosen)
            shownState = state.name;
        stateRows.push_back({state.code, state.name, state.code, true, chosen});
    }
    wilaya->setRows(std::move(stateRows));
    wilaya->setShown(d->selectedStateCode(), shownState, false);
    wilaya->setServerMessage(message("to_wilaya_name"));
    connect(wilaya, &YalidinePickerField::chosen, d, [d](const QString& code) { d->chooseState(code); });

    // Commune picker.
    auto* commune = new YalidinePickerField(QStringLiteral("yalidineCommune"), labels.city());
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
    commune->setRows(std::move(communeRows));
    commune->setLoading(d->loadingCommunes());
    commune->setShown({}, request.toCommuneName.empty() ? labels.selectCity() : shownCommune, request.toCommuneName.empty());
    commune->setServerMessage(message("to_commune_name"));
    connect(commune, &YalidinePickerField::chosen, d, [d](const QString& name) {
        for (const CommuneEntry& entry : d->communes())
            if (entry.name == name) {
                d->chooseCommune(entry);
                return;
            }
    });
    if (m_options.sideBySide) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(wilaya, 1);
        row->addWidget(commune, 1);
        column->addLayout(row);
    } else {
        column->addWidget(wilaya);
        column->addWidget(commune);
    }

    if (m_options.sendPanel && d->communes().empty() && !d->loadingCommunes()) {
        auto* load = new QPushButton(glyphIcon(icons::rounded("refresh"), theme.colors.primary, 18),
                                     tr.ordersView().dialogs().loadCommunes());
        load->setObjectName(QStringLiteral("yalidineLoadCommunes"));
        load->setProperty("variant", QStringLiteral("text"));
        connect(load, &QPushButton::clicked, d, [d] { d->loadCommunesForState(d->selectedStateCode()); });
        column->addWidget(load, 0, Qt::AlignHCenter);
    }

    if (m_options.sendPanel && request.isStopDesk) {
        if (d->loadingCenters()) {
            column->addWidget(yalidineLoadingBox());
        } else if (request.toCommuneName.empty() || !d->centers().empty()) {
            auto* select = new YalidineCenterSelect(d, m_options.serverMessage);
            column->addWidget(select);
        } else {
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
    }
    replaceContent(m_column, m_content, content);
}

YalidineCenterSelect::YalidineCenterSelect(YalidineDestination* destination,
                                           std::function<std::optional<QString>(const char*)> serverMessage,
                                           QWidget* parent)
    : QWidget(parent), m_destination(destination), m_serverMessage(std::move(serverMessage))
{
    setObjectName(QStringLiteral("yalidineCenterSelect"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    connect(destination, &YalidineDestination::changed, this, &YalidineCenterSelect::render);
    QMetaObject::invokeMethod(this, [this] { render(); }, Qt::QueuedConnection);
}

bool YalidineCenterSelect::check(const QString& requiredText)
{
    const bool ok = m_destination->request().stopDeskId && !m_destination->request().stopDeskId->empty();
    m_ruleMessage = ok ? std::nullopt : std::optional(requiredText);
    render();
    return ok;
}

void YalidineCenterSelect::render()
{
    const i18n::Translations& tr = i18n::translationsOf(this);
    const Theme& theme = RootScope::themeOf(this);
    YalidineDestination* d = m_destination;
    if (d->loadingCenters()) {
        replaceContent(m_column, m_content, yalidineLoadingBox());
        return;
    }
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* label = new QLabel(tr.yalidine().dialog().pickupCenter());
    column->addWidget(label);
    auto* combo = new QComboBox;
    combo->setObjectName(QStringLiteral("yalidineCenter"));
    combo->setMinimumHeight(40);
    combo->addItem(tr.yalidine().dialog().selectPickupCenter(), QString());
    int current = 0;
    for (const CenterEntry& centre : d->centers()) {
        const QString value = centre.centerId.isEmpty() ? centre.id : centre.centerId;
        combo->addItem(centre.name, value);
        if (d->request().stopDeskId && value.toStdString() == *d->request().stopDeskId)
            current = combo->count() - 1;
    }
    combo->setCurrentIndex(current);
    connect(combo, &QComboBox::activated, d, [d, combo](int index) {
        const QString value = combo->itemData(index).toString();
        d->chooseCenter(value.isEmpty() ? std::nullopt : std::optional(value));
    });
    column->addWidget(combo);
    const std::optional<QString> server = m_serverMessage ? m_serverMessage("stopdesk_id") : std::nullopt;
    const std::optional<QString> shown = m_ruleMessage && !(d->request().stopDeskId) ? m_ruleMessage : server;
    if (shown) {
        auto* message = new QLabel(*shown);
        message->setObjectName(QStringLiteral("yalidineCenterMessage"));
        message->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
        column->addWidget(message);
    }
    replaceContent(m_column, m_content, content);
}

}  // namespace selvo::ui
