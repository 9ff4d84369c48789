#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_states.h"

#include <QPointer>

namespace selvo::ui {

namespace {

bool isKnownWilayaCode(const QString& code)
{
    const std::optional<int> n = code.size() == 2 ? wilayaNumber(code) : std::nullopt;
    return n && *n >= 1 && *n <= 58;
}

}  // namespace

QString preselectYalidineState(const YalidineOrderCreateRequest& request, const Order& order)
{
    if (request.stateCode && !request.stateCode->empty()) {
        const QString cleaned = normalizedStateCode(QString::fromStdString(*request.stateCode));
        if (isKnownWilayaCode(cleaned))
            return cleaned;
    }
    const QString raw = QString::fromStdString(order.shippingState.value_or(""));
    if (raw.isEmpty())
        return QStringLiteral("09");
    const QString cleaned = normalizedStateCode(raw);
    if (isKnownWilayaCode(cleaned))
        return cleaned;
    return findBestMatchingState(raw).value_or(QStringLiteral("09"));
}

YalidineDestination::YalidineDestination(YalidineLoaderMode mode, Order order, Store store,
                                         YalidineOrderCreateRequest request, DeliveryCallsRef calls,
                                         std::function<QString(const QString&)> centerName, QObject* parent)
    : QObject(parent),
      m_mode(mode),
      m_order(std::move(order)),
      m_store(std::move(store)),
      m_request(std::move(request)),
      m_calls(std::move(calls)),
      m_centerName(std::move(centerName))
{
    m_selectedStateCode = preselectYalidineState(m_request, m_order);
    if (!m_request.toCommuneName.empty())
        m_remembered = QString::fromStdString(m_request.toCommuneName);
    else if (mode == YalidineLoaderMode::send && m_order.shippingCity && !m_order.shippingCity->empty())
        m_remembered = QString::fromStdString(*m_order.shippingCity);
}

QString YalidineDestination::logPrefix() const
{
    return m_mode == YalidineLoaderMode::edit ? QStringLiteral("Yalidine (edit):") : QStringLiteral("Yalidine:");
}

const CommuneEntry* YalidineDestination::communeNamed(const std::string& name) const
{
    const QString wanted = QString::fromStdString(name);
    for (const CommuneEntry& entry : m_communes)
        if (entry.name == wanted)
            return &entry;
    return nullptr;
}

void YalidineDestination::update(const std::function<void(YalidineOrderCreateRequest&)>& change)
{
    YalidineOrderCreateRequest next = m_request;
    change(next);
    if (next == m_request)
        return;
    m_request = std::move(next);
    emit changed();
}

QCoro::Task<> YalidineDestination::initialLoad()
{
    if (m_initialStarted || m_selectedStateCode.isEmpty())
        co_return;
    m_initialStarted = true;
    QPointer<YalidineDestination> guard(this);
    co_await loadCommunesForState(m_selectedStateCode);
    if (!guard || !m_request.isStopDesk || m_request.toCommuneName.empty())
        co_return;
    if (const CommuneEntry* entry = communeNamed(m_request.toCommuneName)) {
        CommuneEntry copy = *entry;
        co_await loadCentersForCity(std::move(copy));
    }
}

QCoro::Task<> YalidineDestination::loadCommunesForState(QString stateCode)
{
    const ScopedRequest request = m_communeLoads.start();
    m_loadingCommunes = true;
    emit changed();
    const QString code = normalizedStateCode(stateCode);
    const QString country = yalidineCountryOf(m_order, m_store);
    std::vector<City> cities;
    try {
        cities = co_await listYalidineCities(m_calls, country, code);
    } catch (const std::exception& error) {
        qCInfo(yalidineSendLog) << "Error fetching cities from database:" << error.what();
    }
    if (!request)
        co_return;  // closed, or a newer wilaya was chosen meanwhile
    std::optional<CommuneEntry> matched;
    try {
        m_communes.clear();
        for (const City& city : cities)
            m_communes.push_back(communeEntryOf(city));
        const std::optional<std::size_t> at =
            m_remembered && !m_remembered->isEmpty() ? findBestMatchingCommune(m_remembered, m_communes) : std::nullopt;
        if (!at) {
            m_request.toCommuneName.clear();
            m_request.cityCode.reset();
            m_centers.clear();
        } else if (!m_communes[*at].name.isEmpty()) {
            const CommuneEntry& entry = m_communes[*at];
            m_request.toCommuneName = entry.name.toStdString();
            m_request.cityCode = (entry.id.isEmpty() ? entry.name : entry.id).toStdString();
            m_remembered = entry.name;
            matched = entry;
        }
    } catch (const std::exception& error) {
        qCInfo(yalidineSendLog) << "Error loading communes:" << error.what();
        m_communes.clear();
    }
    if (matched && m_request.isStopDesk) {
        co_await loadCentersForCity(*matched);
        if (!request)
            co_return;
    } else if (matched) {
        m_centers.clear();
    }
    m_loadingCommunes = false;
    m_communesLoaded = true;
    emit changed();
}

QCoro::Task<> YalidineDestination::loadCentersForCity(CommuneEntry commune)
{
    const ScopedRequest request = m_centerLoads.start();
    if (!m_request.isStopDesk) {
        m_centers.clear();
        co_return;
    }
    m_loadingCenters = true;
    emit changed();
    QStringList ids;
    QString source;
    try {
        if (commune.city)
            ids = yalidineCenterIdsOf(commune.city->metadata.json());
        source = QStringLiteral("city metadata");
        if (ids.isEmpty()) {
            ids = commune.centerIds;
            source = QStringLiteral("commune");
        }
        if (ids.isEmpty() && m_mode == YalidineLoaderMode::edit && !m_selectedStateCode.isEmpty()) {
            source = QStringLiteral("state metadata");
            const QString country = yalidineCountryOf(m_order, m_store);
            std::vector<State> states;
            try {
                states = co_await listYalidineStates(m_calls, country, normalizedStateCode(m_selectedStateCode));
            } catch (const std::exception& error) {
                qCInfo(yalidineSendLog) << "Error fetching state metadata:" << error.what();
            }
            if (!request)
                co_return;
            if (!states.empty())
                ids = yalidineCenterIdsOf(states.front().metadata.json());
        }
    } catch (const std::exception& error) {
        qCInfo(yalidineSendLog) << "Error loading stop desks:" << error.what();
        ids.clear();
    }
    if (!request)
        co_return;
    if (!ids.isEmpty())
        qCInfo(yalidineSendLog).noquote() << logPrefix() << "Found" << ids.size() << "centers from" << source << ":"
                                          << ids.join(QStringLiteral(", "));
    m_centers.clear();
    for (const QString& id : ids)
        m_centers.push_back(CenterEntry{id, id, m_centerName ? m_centerName(id) : RootScope::translationsOf(this).ordersView().dialogs().center(id)});
    qCInfo(yalidineSendLog).noquote() << logPrefix() << "Loaded" << m_centers.size() << "stop desks";
    if (!m_centers.empty() && m_request.isStopDesk && !m_request.stopDeskId) {
        const QString first = m_centers.front().centerId.isEmpty() ? m_centers.front().id : m_centers.front().centerId;
        m_request.stopDeskId = first.toStdString();
        qCInfo(yalidineSendLog).noquote() << logPrefix() << "Auto-selected first center:" << first;
    }
    m_loadingCenters = false;
    if (m_centers.empty() && m_mode == YalidineLoaderMode::send)
        m_request.stopDeskId.reset();
    emit changed();
}

void YalidineDestination::chooseState(const QString& code)
{
    if (code == m_selectedStateCode)
        return;
    m_selectedStateCode = code;
    const std::optional<int> number = wilayaNumber(normalizedStateCode(code));
    const auto row = number ? getYalidineStateById(*number) : std::nullopt;
    // Names are sent in Latin script: 49 to 58 from the Latin list.
    const std::optional<QString> name = row ? std::optional(row->name) : (number ? yalidineWilayaName(*number) : std::nullopt);
    m_request.toWilayaName = name ? name->toStdString() : std::string("unknown");
    m_request.toCommuneName.clear();
    m_request.stateCode = normalizedStateCode(code).toStdString();
    m_request.cityCode.reset();
    m_request.stopDeskId.reset();
    m_centers.clear();
    m_centerLoads.cancel();  // centres still asked for are the old wilaya's
    m_loadingCenters = false;
    emit changed();
    loadCommunesForState(code);
}

QCoro::Task<> YalidineDestination::chooseCommune(CommuneEntry commune)
{
    if (m_request.isStopDesk && commune.centerIds.isEmpty()
        && !(commune.city && !yalidineCenterIdsOf(commune.city->metadata.json()).isEmpty()))
        co_return;  // greyed out while pickup is on
    if (commune.name.toStdString() == m_request.toCommuneName)
        co_return;
    m_request.toCommuneName = commune.name.toStdString();
    m_request.cityCode = (commune.id.isEmpty() ? commune.name : commune.id).toStdString();
    m_request.stopDeskId.reset();
    emit changed();
    if (m_request.isStopDesk)
        co_await loadCentersForCity(std::move(commune));
}

QCoro::Task<> YalidineDestination::setPickup(bool on)
{
    m_request.isStopDesk = on;
    m_request.stopDeskId.reset();
    if (!on) {
        m_centers.clear();
        m_centerLoads.cancel();
        m_loadingCenters = false;
    }
    emit changed();
    if (on && !m_request.toCommuneName.empty())
        if (const CommuneEntry* entry = communeNamed(m_request.toCommuneName)) {
            CommuneEntry copy = *entry;
            co_await loadCentersForCity(std::move(copy));
        }
}

void YalidineDestination::chooseCenter(std::optional<QString> centerId)
{
    if (centerId && !centerId->isEmpty())
        m_request.stopDeskId = centerId->toStdString();
    else
        m_request.stopDeskId.reset();
    emit changed();
}

}  // namespace selvo::ui
