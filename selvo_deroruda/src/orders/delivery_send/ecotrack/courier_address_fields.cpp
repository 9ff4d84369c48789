#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"

#include "selvo/core/json.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcCommunes, "selvo.ui.communes")

}  // namespace

std::string stateCodeText(int n)
{
    return n > 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toStdString() : std::string();
}

QCoro::Task<std::optional<std::vector<City>>> loadWilayaCommunes(DeliveryCallsRef calls, std::string countryCode,
                                                                 std::string stateCode)
{
    try {
        Json query = Json::object({{"countryCode", Json(countryCode)}, {"stateCode", Json(stateCode)}});
        ListResponse<City> answer = co_await calls->listCities(std::move(query));
        co_return std::move(answer.data);
    } catch (const std::exception&) {
        qCDebug(lcCommunes).noquote() << "Commune list failed for wilaya" << QString::fromStdString(stateCode);
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<std::vector<City>>> loadWilayaCommunes(std::string countryCode, std::string stateCode)
{
    return loadWilayaCommunes(sdkDeliveryCalls(), std::move(countryCode), std::move(stateCode));
}

LatestCommunes::LatestCommunes(DeliveryCallsRef calls) : m_calls(calls ? std::move(calls) : sdkDeliveryCalls()) {}

QCoro::Task<LatestCommunes::Answer> LatestCommunes::load(ScopedRequest ask, std::string country, std::string code)
{
    return load(sdkDeliveryCalls(), std::move(ask), std::move(country), std::move(code));
}

QCoro::Task<LatestCommunes::Answer> LatestCommunes::load(DeliveryCallsRef calls, ScopedRequest ask, std::string country,
                                                         std::string code)
{
    auto loading = loadWilayaCommunes(std::move(calls), std::move(country), std::move(code));
    std::optional<std::vector<City>> communes = co_await std::move(loading);
    co_return Answer{std::move(communes), ask.current()};
}

QCoro::Task<LatestCommunes::Answer> LatestCommunes::loadRetrying(DeliveryCallsRef calls, QObject* owner,
                                                                 ScopedRequest ask, std::string country,
                                                                 std::string code, Clock* clock, int retries)
{
    QPointer<QObject> guard(owner);
    for (int attempt = 0;; ++attempt) {
        auto loading = load(calls, ask, country, code);
        Answer answer = co_await std::move(loading);
        if (!answer.latest || answer.communes || attempt >= retries)
            co_return answer;
        ClockDelay delay{clock, std::chrono::milliseconds(1000 * (attempt + 1)), guard};
        co_await delay;
        if (!guard || !ask)
            co_return Answer{};
    }
}

void LatestCommunes::clear()
{
    (void)begin();
    m_cities.clear();
    m_loading = false;
    m_loaded = false;
}

QCoro::Task<std::optional<LatestCommunes::Asked>> LatestCommunes::ask(QObject* owner, std::string country, std::string code,
                                                                      Clock* clock, int retries)
{
    if (code.empty()) {
        clear();
        co_return std::nullopt;
    }
    ScopedRequest request = begin();
    m_loading = true;
    m_loaded = false;
    auto loading = loadRetrying(m_calls, owner, request, std::move(country), std::move(code), clock, retries);
    Answer answer = co_await std::move(loading);
    if (!answer.latest)
        co_return std::nullopt;
    std::optional<Asked> asked = Asked{std::move(answer.communes), std::move(request)};
    co_return asked;
}

void LatestCommunes::take(std::optional<std::vector<City>> communes)
{
    m_loading = false;
    m_loaded = communes.has_value();
    m_cities = std::move(communes).value_or(std::vector<City>{});
}

CourierAddressFields::CourierAddressFields(QVBoxLayout* column, const CourierAddressLayout& form) : communes(form.calls)
{
    const auto text = [](QBoxLayout* layout, const CourierAddressLayout::Text& t) {
        return addRuledText(layout, t.key, t.rules, t.value);
    };
    name = text(column, form.name);
    if (form.phone2) {
        QHBoxLayout* phones = addFieldRow(column);
        phone = text(phones, form.phone);
        phone2 = text(phones, *form.phone2);
    } else {
        phone = text(column, form.phone);
    }
    address = text(column, form.address);

    places = new QWidget;
    placesColumn = new QVBoxLayout(places);
    placesColumn->setContentsMargins(0, 0, 0, 0);
    placesRow = new QHBoxLayout;
    placesRow->setSpacing(12);
    placesColumn->addLayout(placesRow);
    if (!form.wilayaKey.isEmpty()) {
        wilaya = new ChoiceField(form.wilayaKey, form.placesRequired);
        QList<QPair<QString, QVariant>> states;
        for (const auto& s : getAllStates())
            states.append({s.code + QStringLiteral("  ") + s.name, s.code.toInt()});
        wilaya->setEntries(states, form.wilaya > 0 ? QVariant(form.wilaya) : QVariant());
        placesRow->addWidget(wilaya, 1, Qt::AlignTop);
    }
    commune = new ChoiceField(form.communeKey, form.placesRequired);
    if (form.loadingName.isEmpty()) {
        placesRow->addWidget(commune, 1, Qt::AlignTop);
    } else {
        auto* slot = new QWidget;
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        loading = new QWidget;
        loading->setObjectName(form.loadingName);
        loading->setFixedHeight(56);
        auto* loadingRow = new QHBoxLayout(loading);
        auto* logo = new SelvoAnimatedLogo({});
        logo->setFixedSize(20, 20);
        loadingRow->addWidget(logo, 0, Qt::AlignCenter);
        loading->hide();
        slotColumn->addWidget(commune);
        slotColumn->addWidget(loading);
        placesRow->addWidget(slot, 1, Qt::AlignTop);
    }
    column->addWidget(places);
}

void CourierAddressFields::setLabels(const Labels& labels)
{
    name->setLabel(labels.name);
    phone->setLabel(labels.phone);
    if (phone2)
        phone2->setLabel(labels.phone2);
    address->setLabel(labels.address);
    if (wilaya) {
        wilaya->setLabel(labels.wilaya);
        wilaya->setPlaceholder(labels.wilaya);
    }
    commune->setLabel(labels.commune);
    commune->setPlaceholder(labels.chooseCommune);
}

std::vector<RuledTextField*> CourierAddressFields::texts() const
{
    if (phone2)
        return {name, phone, phone2, address};
    return {name, phone, address};
}

void CourierAddressFields::showLoading(bool shown)
{
    commune->setVisible(!shown);
    if (loading)
        loading->setVisible(shown);
}

}  // namespace selvo::ui
