#include "selvo_deroruda/src/orders/order_form/order_form_state.h"

#include "selvo/core/http_types.h"
#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order_write_turn.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_create_or_update_order_form.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"

#include <nlohmann/json.hpp>

#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <set>
#include <utility>

Q_LOGGING_CATEGORY(lcOrderForm, "selvo.ui.orderForm")

namespace selvo::ui {

namespace {

QString upperOf(const QString& text)
{
    return text.trimmed().toUpper();
}

// The answer of a list request, or its failure.
template <class T>
QCoro::Task<PendingList<T>> listAnswer(QCoro::Task<ListResponse<T>> listing)
{
    PendingList<T> answer;
    try {
        auto page = co_await std::move(listing);
        answer.items = std::move(page.data);
        answer.phase = PendingList<T>::Phase::done;
    } catch (const std::exception& error) {
        answer.phase = PendingList<T>::Phase::failed;
        answer.error = QString::fromUtf8(error.what());
    }
    co_return answer;
}

// A store that enables no country ships in Algeria: an empty country reads as DZ.
bool fallBackToAlgeria(OrderFormValues& values, const std::vector<QString>& enabled)
{
    if (!enabled.empty() || !values.shippingCountry.isEmpty())
        return false;
    values.shippingCountry = QStringLiteral("DZ");
    return true;
}

std::string failureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return "unknown failure";
    }
}

}  // namespace

Wording saveErrorText(const OrderSaveError& error)
{
    if (error.validation)
        return messagesOf(*error.validation).join(QLatin1Char('\n'));
    return error.message;
}

OrderFormState::OrderFormState(Options options, QObject* parent)
    : QObject(parent),
      m_options(std::move(options)),
      m_givenOrder(m_options.order),
      m_order(m_options.order),
      m_store(m_options.store),
      m_values(valuesOf(m_options.order)),
      m_loadedValues(m_values),
      m_createId(createCuid2())
{
    if (!m_options.clock)
        m_options.clock = Clock::system();
    if (!m_options.storeId.isEmpty())
        m_storeId = m_options.storeId;
    else if (m_store)
        m_storeId = QString::fromStdString(m_store->id);
    else if (m_order)
        m_storeId = QString::fromStdString(m_order->storeId);
    followOrder();
}

void OrderFormState::followOrder()
{
    if (!m_order || m_orderChanges.isFollowing())
        return;
    const ChangeFilter filter{.resource = QStringLiteral("orders"), .storeId = m_storeId, .id = QString::fromStdString(m_order->id)};
    m_orderChanges.follow(filter, [this](const std::vector<ChangeNotice>& notices) {
        if (std::exchange(m_ownWriteNotice, false))
            return;  // this form's update: the form took its answer
        if (std::any_of(notices.begin(), notices.end(), [](const ChangeNotice& n) { return n.kind == ChangeKind::updated; }))
            readOrderAgain();
    });
}

QCoro::Task<> OrderFormState::readOrderAgain()
{
    if (!m_order)
        co_return;
    if (m_saveStatus == SaveStatus::inProgress) {
        m_readAfterUpdate = true;  // the update's answer comes first
        co_return;
    }
    const ScopedRequest request = m_orderRead.start();
    const int updates = m_updates;
    const QString id = QString::fromStdString(m_order->id);
    std::optional<Order> fresh;
    try {
        auto finding = m_options.calls->findOrder(id);
        fresh = co_await std::move(finding);
    } catch (const std::exception&) {
        // the form stays as it is; the next notice reads it again
    }
    if (!request || !fresh)
        co_return;
    if (updates != m_updates || m_saveStatus == SaveStatus::inProgress) {
        m_readAfterUpdate = true;  // read before an update: the copy may be older than its answer
        co_return;
    }
    const OrderFormValues before = m_loadedValues;
    // The base moves on to their value: the save must tell of it first.
    m_bothChanged.merge(changedOnBothSides(before, m_values, answeredValues(*fresh)));
    takeOrder(*fresh, &before);
}

OrderFormValues OrderFormState::answeredValues(const Order& order) const
{
    OrderFormValues answered = valuesOver(order, m_values);
    fallBackToAlgeria(answered, enabledCountries());
    return answered;
}

OrderFormState::~OrderFormState()
{
    if (m_recalculateTimer)
        m_recalculateTimer->stop();
}

void OrderFormState::start()
{
    if (!m_values.items.empty() && !m_values.shippingState.isEmpty())
        triggerRecalculate();
    QPointer<OrderFormState> guard(this);
    QTimer::singleShot(0, this, [this] { afterFirstFrame(); });
}

void OrderFormState::setStore(Store store)
{
    m_store = std::move(store);
    if (m_storeId.isEmpty())
        m_storeId = QString::fromStdString(m_store->id);
    emit changed();
}

void OrderFormState::edit(const std::function<void(OrderFormValues&)>& change)
{
    OrderFormValues next = m_values;
    change(next);
    if (next == m_values)
        return;
    ++m_edits;
    m_values = std::move(next);
    emit changed();
}

QCoro::Task<std::optional<std::vector<QString>>> OrderFormState::refreshLineTables()
{
    // The lines changed again while their tables were read: the later read decides.
    const ScopedRequest request = m_lineTablesRequest.start();
    std::vector<QString> ids;
    try {
        ids = co_await shippingPriceIdsOfLines();
    } catch (const std::exception& error) {
        qCWarning(lcOrderForm) << "Shipping tables of the lines not found:" << error.what();
        co_return std::nullopt;
    }
    if (!request)
        co_return std::nullopt;
    m_shippingPriceIds = ids;
    refreshPriceList();
    co_return ids;
}

QCoro::Task<> OrderFormState::afterFirstFrame()
{
    QPointer<OrderFormState> guard(this);
    const std::optional<std::vector<QString>> refreshed = co_await refreshLineTables();
    if (!guard)
        co_return;
    // None: they failed, or lines changed since and their own read chooses the table.
    if (refreshed) {
        const std::vector<QString>& ids = *refreshed;
        std::optional<QString> table;
        if (!ids.empty())
            table = ids.front();
        else if (m_store && m_store->shippingPriceId && !m_store->shippingPriceId->empty())
            table = QString::fromStdString(*m_store->shippingPriceId);
        if (table)
            co_await loadShippingPriceData(table);
        if (!guard)
            co_return;
    }
    applyCountryRule(true);
    emit changed();
}

void OrderFormState::applyCountryRule(bool requestCountries)
{
    const auto enabled = enabledCountries();
    if (enabled.empty()) {
        if (fallBackToAlgeria(m_values, enabled))
            emit changed();
        return;
    }
    if (requestCountries)
        loadCountries();
    QString country = upperOf(m_values.shippingCountry);
    if (country.isEmpty() && m_store && m_store->configs && m_store->configs->selectedCountry)
        country = QString::fromStdString(*m_store->configs->selectedCountry).toUpper();
    if (country.isEmpty() || country == QLatin1String("DZ"))
        return;
    loadStates(country);
    if (!m_values.shippingState.isEmpty())
        loadCities(country, m_values.shippingState);
}

void OrderFormState::loadCountries()
{
    m_countries = PendingList<Country>{};
    loadCountriesTask(m_countriesRequest.start());
    emit changed();
}

QCoro::Task<> OrderFormState::loadCountriesTask(ScopedRequest request)
{
    PendingList<Country> answer = co_await listAnswer(m_options.calls->listCountries());
    if (!request)
        co_return;
    m_countries = std::move(answer);
    emit changed();
}

void OrderFormState::loadStates(const QString& countryCode)
{
    m_states = PendingList<State>{};
    loadStatesTask(countryCode, m_statesRequest.start());
    emit changed();
}

QCoro::Task<> OrderFormState::loadStatesTask(QString countryCode, ScopedRequest request)
{
    PendingList<State> answer = co_await listAnswer(m_options.calls->listStates(std::move(countryCode)));
    if (!request)
        co_return;
    m_states = std::move(answer);
    resolveStateText();
    emit changed();
}

void OrderFormState::loadCities(const QString& countryCode, const QString& stateCode)
{
    if (m_citiesStateCode == stateCode && m_cities) {
        qCDebug(lcOrderForm).noquote() << "_loadCities skipped - cities already loaded for state:" << stateCode;
        return;
    }
    qCDebug(lcOrderForm).noquote() << "_loadCities called with countryCode:" << countryCode << ", stateCode:" << stateCode;
    m_citiesStateCode = stateCode;
    m_cities = PendingList<City>{};
    loadCitiesTask(countryCode, stateCode, m_citiesRequest.start());
    emit changed();
}

QCoro::Task<> OrderFormState::loadCitiesTask(QString countryCode, QString stateCode, ScopedRequest request)
{
    PendingList<City> answer =
        co_await listAnswer(m_options.calls->listCities(std::move(countryCode), std::move(stateCode)));
    if (!request)
        co_return;
    m_cities = std::move(answer);
    emit changed();
}

void OrderFormState::resolveStateText()
{
    if (!m_states || m_states->phase != PendingList<State>::Phase::done || m_values.shippingState.isEmpty())
        return;
    const std::string text = m_values.shippingState.toStdString();
    for (const auto& state : m_states->items)
        if (state.code == text)
            return;
    for (const auto& state : m_states->items) {
        if (state.name == text) {
            m_values.shippingState = QString::fromStdString(state.code);
            if (m_citiesStateCode != m_values.shippingState)
                loadCities(upperOf(m_values.shippingCountry), m_values.shippingState);
            return;
        }
    }
}

QCoro::Task<std::vector<QString>> OrderFormState::shippingPriceIdsOfLines()
{
    QPointer<OrderFormState> guard(this);
    const std::vector<OrderItem> lines = m_values.items;
    const std::optional<Store> store = m_store;
    std::vector<QString> ids;
    std::set<QString> seen;
    for (const auto& line : lines) {
        const Product product = co_await getProduct(QString::fromStdString(line.productId));
        if (!guard)
            co_return ids;
        if (product.shippingPriceId && !product.shippingPriceId->empty()) {
            const QString id = QString::fromStdString(*product.shippingPriceId);
            if (seen.insert(id).second)
                ids.push_back(id);
        }
    }
    if (ids.empty() && store && store->shippingPriceId && !store->shippingPriceId->empty())
        ids.push_back(QString::fromStdString(*store->shippingPriceId));
    co_return ids;
}

QCoro::Task<> OrderFormState::loadShippingPriceData(std::optional<QString> id)
{
    // The table chosen last wins: an earlier choice answered after it is dropped.
    const ScopedRequest request = m_priceDataRequest.start();
    if (!id || id->isEmpty()) {
        m_selectedShippingPrice.reset();
        emit changed();
        updateGeoDataFiltering();
        co_return;
    }
    try {
        ShippingPrice table = co_await m_options.calls->findShippingPrice(*id);
        if (!request)
            co_return;
        m_selectedShippingPrice = std::move(table);
        m_selectedShippingPriceId = id;
        emit changed();
        updateGeoDataFiltering();
    } catch (const std::exception& error) {
        if (!request)
            co_return;
        qCWarning(lcOrderForm) << "Error loading shipping price:" << error.what();
        m_selectedShippingPrice.reset();
        emit changed();
    }
}

void OrderFormState::updateGeoDataFiltering()
{
    QString country;
    if (!m_selectedShippingPrice) {
        country = upperOf(m_values.shippingCountry);
        if (country.isEmpty() && m_store && m_store->configs && m_store->configs->selectedCountry)
            country = QString::fromStdString(*m_store->configs->selectedCountry).toUpper();
        if (country.isEmpty() || country == QLatin1String("DZ"))
            return;
    } else {
        country = upperOf(m_values.shippingCountry);
        if (country.isEmpty() || !m_selectedShippingPrice->prices.find(country.toStdString()))
            return;
    }
    loadStates(country);
    if (!m_values.shippingState.isEmpty())
        loadCities(country, m_values.shippingState);
}

void OrderFormState::refreshPriceList()
{
    const std::vector<QString> ids = m_shippingPriceIds.value_or(std::vector<QString>{});
    if (ids.size() < 2) {
        m_priceList.reset();
        m_priceListRequest.cancel();
        m_priceListIds.clear();
        return;
    }
    if (m_priceList && m_priceListIds == ids)
        return;
    m_priceListIds = ids;
    m_priceList = PendingList<ShippingPrice>{};
    loadPriceList(ids, m_priceListRequest.start());
}

QCoro::Task<> OrderFormState::loadPriceList(std::vector<QString> ids, ScopedRequest request)
{
    PendingList<ShippingPrice> answer =
        co_await listAnswer(m_options.calls->listShippingPrices(m_storeId, std::move(ids)));
    if (!request)
        co_return;
    m_priceList = std::move(answer);
    emit changed();
}

void OrderFormState::chooseShippingPrice(const QString& id)
{
    loadShippingPriceData(id);
}

void OrderFormState::chooseCountry(const QString& code)
{
    ++m_edits;
    m_values.shippingCountry = code.toUpper();
    m_values.shippingState.clear();
    m_values.shippingCity.clear();
    m_states.reset();
    m_statesRequest.cancel();
    m_cities.reset();
    m_citiesRequest.cancel();
    m_citiesStateCode.reset();
    loadStates(m_values.shippingCountry);
    triggerRecalculate();
    emit changed();
}

void OrderFormState::cancelCountry()
{
    ++m_edits;
    m_values.shippingCountry.clear();
    m_values.shippingState.clear();
    m_values.shippingCity.clear();
    m_states.reset();
    m_statesRequest.cancel();
    m_cities.reset();
    m_citiesRequest.cancel();
    m_citiesStateCode.reset();
    triggerRecalculate();
    emit changed();
}

void OrderFormState::chooseState(const QString& countryCode, const QString& code)
{
    ++m_edits;
    if (m_citiesStateCode != code) {
        m_cities.reset();
        m_citiesRequest.cancel();
        m_citiesStateCode.reset();
        loadCities(countryCode, code);
    }
    m_values.shippingState = code;
    m_values.shippingCity.clear();
    triggerRecalculate();
    emit changed();
}

void OrderFormState::cancelState()
{
    ++m_edits;
    m_values.shippingState.clear();
    m_values.shippingCity.clear();
    m_cities.reset();
    m_citiesRequest.cancel();
    m_citiesStateCode.reset();
    triggerRecalculate();
    emit changed();
}

void OrderFormState::chooseCity(const QString& name)
{
    ++m_edits;
    m_values.shippingCity = name;
    triggerRecalculate();
    emit changed();
}

void OrderFormState::chooseWilaya(int number)
{
    ++m_edits;
    m_values.shippingState = QString::number(number);
    m_values.shippingCity.clear();
    triggerRecalculate();
    emit changed();
}

void OrderFormState::chooseCommune(int position)
{
    ++m_edits;
    m_values.shippingCity = QString::number(position);
    triggerRecalculate();
    emit changed();
}

void OrderFormState::chooseShippingType(ShippingType type)
{
    ++m_edits;
    m_values.shippingType = type;
    triggerRecalculate();
    emit changed();
}

QCoro::Task<Product> OrderFormState::getProduct(QString productId)
{
    const std::string key = productId.toStdString();
    if (const auto found = m_products.find(key); found != m_products.end())
        co_return Product(found->second);
    QPointer<OrderFormState> guard(this);
    Product product = co_await m_options.calls->findProduct(productId);
    if (guard)
        m_products.insert_or_assign(key, product);
    co_return product;
}

std::vector<CustomField> OrderFormState::customFieldsInForce() const
{
    return ui::customFieldsInForce(m_store, m_values.items, m_products);
}

void OrderFormState::addProduct(const Product& product)
{
    OrderItem line;
    line.productId = product.id;
    line.productName = product.name;
    line.productPhotoUrl = product.photoUrl;
    line.quantity = 1;
    line.price = product.price;
    line.discount = 0;
    addOrderItem(std::move(line));
}

void OrderFormState::addOrderItem(OrderItem line)
{
    std::vector<OrderItem> next = m_values.items;
    next.push_back(std::move(line));
    updateOrderItems(std::move(next));
}

void OrderFormState::updateOrderItem(const OrderItem& item, int index)
{
    ++m_edits;
    qCDebug(lcOrderForm) << "updatedItem: line" << index << "quantity" << item.quantity.toDouble();
    if (index >= 0 && index < static_cast<int>(m_values.items.size()))
        m_values.items[static_cast<std::size_t>(index)] = item;
    linesChanged();
}

void OrderFormState::updateOrderItems(std::vector<OrderItem> items)
{
    ++m_edits;
    m_values.items = std::move(items);
    linesChanged();
}

void OrderFormState::linesChanged()
{
    emit changed();
    // The price asks for the lines alone: it need not wait for their shipping tables.
    triggerRecalculate();
    followUpLines();
}

void OrderFormState::removeOrderItemAt(int index)
{
    ++m_edits;
    if (index < 0 || index >= static_cast<int>(m_values.items.size()))
        return;
    std::vector<OrderItem> next = m_values.items;
    next.erase(next.begin() + index);
    updateOrderItems(std::move(next));
}

bool OrderFormState::updateOrderItemFrom(const OrderItem& opened, const OrderItem& changed, int index)
{
    const std::optional<std::size_t> at = lineAsItIsNow(m_values.items, opened, index);
    if (at)
        updateOrderItem(model::changesOver(opened, changed, m_values.items[*at]), int(*at));
    return at.has_value();
}

void OrderFormState::removeOrderItem(const OrderItem& asked, int index)
{
    if (const std::optional<std::size_t> at = lineAsItIsNow(m_values.items, asked, index))
        removeOrderItemAt(int(*at));
}

QCoro::Task<> OrderFormState::followUpLines()
{
    QPointer<OrderFormState> guard(this);
    const std::optional<std::vector<QString>> refreshed = co_await refreshLineTables();
    if (!refreshed)
        co_return;
    const std::vector<QString>& ids = *refreshed;
    emit changed();
    const auto storeDefault = m_store && m_store->shippingPriceId
                                  ? std::optional<QString>(QString::fromStdString(*m_store->shippingPriceId))
                                  : std::nullopt;
    const auto choice = chooseShippingPriceId(ids, m_selectedShippingPriceId, storeDefault);
    if (choice != m_selectedShippingPriceId)
        co_await loadShippingPriceData(choice);
}

void OrderFormState::setCustomField(const std::string& id, std::optional<Json> value)
{
    ++m_edits;
    OrderedJson fields = m_values.customFields.isObject() ? m_values.customFields.value() : OrderedJson::object();
    if (!value)
        fields.erase(id);
    else
        fields[id] = value->value();
    m_values.customFields = Json(std::move(fields));
    if (m_saveError && m_saveError->validation) {
        if (auto kept = withoutCustomFieldViolations(*m_saveError->validation, id)) {
            if (kept->empty())
                m_saveError.reset();
            else
                m_saveError->validation.emplace(std::move(*kept));
        }
    }
    emit changed();
}

void OrderFormState::triggerRecalculate()
{
    if (m_recalculateTimer)
        m_recalculateTimer->stop();
    if (m_values.items.empty() || m_values.shippingState.isEmpty())
        return;
    m_recalculateTimer = m_options.clock->start(milliseconds(500), false, this, [this] { performRecalculation(); });
}

QCoro::Task<> OrderFormState::performRecalculation()
{
    if (m_isRecalculating) {
        // Priced again once the answer in flight is in: it knows only the older lines.
        m_recalculateAgain = true;
        co_return;
    }
    QPointer<OrderFormState> guard(this);
    m_isRecalculating = true;
    m_recalculateAgain = false;
    const OrderFormValues v = m_values;
    std::optional<QString> country;
    if (!v.shippingCountry.isEmpty())
        country = v.shippingCountry;
    try {
        const OrderPricing pricing = co_await m_options.calls->calculateOrder(v.items, v.shippingAddress, country,
                                                                              v.shippingState, v.shippingType, m_storeId);
        if (!guard)
            co_return;
        applyPricing(pricing);
    } catch (const HttpException& error) {
        qCWarning(lcOrderForm) << "Auto-recalculation network error:" << error.what();
    } catch (const std::exception& error) {
        qCWarning(lcOrderForm) << "Auto-recalculation error:" << error.what();
    }
    if (!guard)
        co_return;
    m_isRecalculating = false;
    emit changed();
    if (m_recalculateAgain)
        triggerRecalculate();
}

QCoro::Task<OrderPricing> OrderFormState::calculateNow()
{
    const OrderFormValues v = m_values;
    std::optional<QString> country;
    if (!v.shippingCountry.isEmpty())
        country = v.shippingCountry;
    co_return co_await m_options.calls->calculateOrder(v.items, v.shippingAddress, country, v.shippingState,
                                                       v.shippingType, m_storeId);
}

namespace {

// What a price is asked for: the lines and the destination.
bool samePricingInputs(const OrderFormValues& a, const OrderFormValues& b)
{
    return a.items == b.items && a.shippingAddress == b.shippingAddress && a.shippingCountry == b.shippingCountry
           && a.shippingState == b.shippingState && a.shippingType == b.shippingType;
}

}  // namespace

QCoro::Task<std::optional<OrderPricing>> OrderFormState::recalculateNow()
{
    QPointer<OrderFormState> guard(this);
    const OrderFormValues asked = m_values;
    auto calculating = calculateNow();
    const OrderPricing pricing = co_await std::move(calculating);
    if (!guard || !samePricingInputs(asked, m_values))
        co_return std::nullopt;
    applyPricing(pricing);
    co_return OrderPricing(pricing);
}

void OrderFormState::applyPricing(const OrderPricing& pricing)
{
    m_lastPricing = pricing;
    if (m_order) {
        m_order = m_order->copyWith([&](Order& o) {
            o.subtotal = pricing.subtotal;
            o.shippingPrice = pricing.shippingPrice;
            o.total = pricing.calculatedTotal;
            o.calculatedTotal = pricing.calculatedTotal;
        });
    }
    emit changed();
}

std::optional<QString> OrderFormState::errorMessageOf(const QString& key) const
{
    if (!m_saveError || !m_saveError->validation)
        return std::nullopt;
    const auto message = fieldMessageOf(*m_saveError->validation, key.toStdString());
    if (!message) {
        QStringList fields;
        for (const auto& violation : m_saveError->validation->errors())
            fields.push_back(QString::fromStdString(violation.field.value_or("null")));
        qCDebug(lcOrderForm).noquote() << "No error found for field" << key << ". Available fields:" << fields.join(", ");
        return std::nullopt;
    }
    qCDebug(lcOrderForm).noquote() << "Found error for field" << key;
    return QString::fromStdString(*message);
}

QCoro::Task<> OrderFormState::save()
{
    QPointer<OrderFormState> guard(this);
    const int edits = m_edits;  // what this save sends
    m_saveStatus = SaveStatus::inProgress;
    m_saveError.reset();
    emit changed();
    std::exception_ptr failure;
    try {
        if (!m_order)
            co_await runCreate();
        else
            co_await runUpdate();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    const bool readAgain = std::exchange(m_readAfterUpdate, false);
    if (failure) {
        failSave(failure);
    } else {
        m_editsSaved = edits;
        m_saveStatus = SaveStatus::success;
        emit changed();
    }
    if (readAgain && guard)
        readOrderAgain();
}

void OrderFormState::failSave(std::exception_ptr failure)
{
    OrderSaveError error;
    bool recheck = false;
    try {
        std::rethrow_exception(failure);
    } catch (const SelvoValidationException& validation) {
        qCInfo(lcOrderForm).noquote() << "Caught SelvoValidationException:"
                                      << QString::fromStdString(violationsText(validation.errors().data(), validation.errors().size()));
        error.validation = validation;
        recheck = true;
    } catch (const HttpException& http) {
        if (auto laravel = LaravelValidationError::fromHttpException(http)) {
            SelvoValidationException converted = laravel->toSelvoValidationException();
            qCInfo(lcOrderForm).noquote() << "Converted LaravelValidationError to SelvoValidationException:"
                                          << QString::fromStdString(violationsText(converted.errors().data(), converted.errors().size()));
            error.validation = std::move(converted);
            recheck = true;
        } else {
            const Json body = http.body();
            if (body.isObject() && body.contains("message") && !body["message"].isNull())
                error.message = body["message"].isString() ? QString::fromStdString(body["message"]->get<std::string>())
                                                           : QString::fromStdString(body["message"].dump());
            else if (http.what() && *http.what())
                error.message = QString::fromUtf8(http.what());
            else
                error.message = Wording([](const i18n::Translations& t) {
                    return t.createOrUpdateOrderForm().errors().serverConnectionError();
                });
        }
    } catch (const model::ChangedOnBoth& both) {
        // Nothing was sent; the form shows their copy under the values typed here.
        error.message = Wording([fields = both.fields(), theirs = answeredValues(*m_order)](const i18n::Translations& t) {
            return changedMeanwhileText(fields, theirs, t);
        });
    } catch (const model::EntryGone&) {
        // Nothing was sent; the form keeps the change for the merchant to undo or reload over.
        error.message = Wording([](const i18n::Translations& t) { return t.createOrUpdateOrderForm().errors().lineGone(); });
    } catch (...) {
        error.message = QString::fromStdString(failureText(std::current_exception()));
    }
    m_saveStatus = SaveStatus::error;
    m_saveError = std::move(error);
    emit changed();
    if (recheck)
        QTimer::singleShot(0, this, [this] { emit validateRequested(); });
}

QCoro::Task<> OrderFormState::runCreate()
{
    QPointer<OrderFormState> guard(this);
    const OrderFormValues sent = m_values;
    const std::optional<OrderFormValues> earlier = std::exchange(m_createSent, sent);
    OrderCreate body = buildOrderCreate(sent, m_createId, m_storeId);
    Order created = co_await m_options.calls->createOrder(std::move(body));
    if (!guard)
        co_return;
    m_createSent.reset();
    m_createId = createCuid2();
    if (earlier && *earlier != sent) {
        // The answer may be the order an earlier try made from other values (its
        // answer was lost, the merchant changed the form since): what the server
        // holds becomes the base, and what differs from it goes as an update.
        // Read without a redraw: the form goes on showing what was typed.
        m_order = created;
        m_loadedValues = valuesOver(created, m_values);
        fallBackToAlgeria(m_loadedValues, enabledCountries());
        if (m_loadedValues != sent) {
            co_await runUpdate(true);
            co_return;
        }
    }
    m_order = created;
    // What was sent is the server's now; the next save sends what changes after it.
    m_loadedValues = sent;
    if (m_options.onSaved)
        m_options.onSaved(created, true);
}

QCoro::Task<> OrderFormState::runUpdate(bool afterCreate)
{
    QPointer<OrderFormState> guard(this);
    const QString id = QString::fromStdString(m_order->id);
    const OrderFormValues values = m_values;
    const OrderFormValues loaded = m_loadedValues;
    // The server's copy as it stands now, on the order's write turn: the note
    // goes into its metadata, so entries written since the form opened (a
    // courier link, history, a tag) are kept.
    OrderWriteTurn turn(m_order->id);
    co_await turn;
    if (!guard)
        co_return;
    Order fresh = co_await m_options.calls->findOrder(id);
    if (!guard)
        co_return;
    // A field changed here and there meanwhile is told, not overwritten: nothing goes, the form takes their
    // copy under what was typed, and the next save sends it.
    const OrderFormValues theirs = answeredValues(fresh);
    std::set<std::string> both = changedOnBothSides(loaded, values, theirs, std::exchange(m_bothChanged, {}));
    const std::optional<std::vector<OrderItem>> toldLines = linesToldOver(loaded.items, values.items, theirs.items);
    if (toldLines)
        both.insert("items");
    if (!both.empty()) {
        takeOrder(fresh, &loaded);
        if (toldLines)  // the next save sends the lines' fields typed here over theirs
            m_loadedValues.items =
                linesToldOver(m_loadedValues.items, m_values.items, theirs.items).value_or(m_loadedValues.items);
        throw model::ChangedOnBoth(std::move(both));
    }
    OrderUpdate body = buildOrderUpdate(loaded, values, fresh, m_storeId);
    ++m_updates;
    Order updated = co_await m_options.calls->updateOrder(std::move(body), id);
    if (!guard)
        co_return;
    m_ownWriteNotice = true;
    takeOrder(updated, &values);
    if (m_options.onSaved)
        m_options.onSaved(updated, afterCreate);
}

void OrderFormState::setOrder(const Order& order)
{
    takeOrder(order, nullptr);
}

void OrderFormState::takeOrder(const Order& order, const OrderFormValues* sent)
{
    const OrderFormValues typed = m_values;
    m_order = order;
    OrderFormValues answered = answeredValues(order);
    if (sent) {
        m_values = typedOverAnswer(answered, *sent, typed);
        m_loadedValues = baseOverAnswer(answered, *sent, typed);
    } else {
        m_values = answered;
        m_loadedValues = std::move(answered);
    }
    // The geography of the values shown, once they are all in place.
    applyCountryRule(false);
    emit changed();
}

}  // namespace selvo::ui
