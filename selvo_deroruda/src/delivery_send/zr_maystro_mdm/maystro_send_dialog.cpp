#include "selvo_deroruda/src/delivery_send/zr_maystro_mdm/maystro_send_dialog.h"

#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/orders/order.h"
#include "selvo/reference/city.h"
#include "selvo/selvo.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/core/places/algeria_places.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_form_fields.h"
#include "selvo_deroruda/src/order_actions/parcel_send_from_order.h"
#include "selvo_deroruda/src/stores/stores_texts.h"
#include "selvo_deroruda/widgets/animated_logo.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

constexpr int kMaystroCommuneRetries = 2;

std::optional<long long> maystroNumber(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const long long n = QString::fromStdString(*text).trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<std::string> maystroFirstText(const Json& map, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        if (map.contains(key) && map[key].isString() && !map[key]->get<std::string>().empty())
            return map[key]->get<std::string>();
    return std::nullopt;
}

class MaystroSendForm final : public QWidget {
public:
    MaystroSendForm(Order order, Store store, MaystroCreateOrderRequest request)
        : m_order(std::move(order)), m_store(std::move(store)), m_request(std::move(request))
    {
        setObjectName(QStringLiteral("maystroSendForm"));
        m_country = parcelSendCountryCode(m_order, m_store);
        if (m_order.shippingCountry && m_order.shippingCountry->empty())
            m_country.clear();  // an empty country shows no pickers
        m_selectedState = int(std::clamp(maystroNumber(m_request.stateCode).value_or(0), 0LL, 58LL));
        m_selectedCity = QString::fromStdString(m_request.deliveryAddress.city);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 0, 16, 0);
        column->setSpacing(12);
        m_name = addRuledText(column, "customer.name", {.required = true, .maxLength = 100}, m_request.customer.name);
        m_phone = addRuledText(column, "customer.phone", {.required = true}, m_request.customer.phone);
        m_address = addRuledText(column, "deliveryAddress.street", {.required = true, .maxLength = 200},
                                 m_request.deliveryAddress.street);
        auto* places = new QWidget;
        auto* row = new QHBoxLayout(places);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        m_state = new ChoiceField(QStringLiteral("maystroWilaya"), false);
        QList<QPair<QString, QVariant>> states;
        for (const auto& s : getAllStates())
            states.append({s.code + QStringLiteral("  ") + s.name, s.code.toInt()});
        m_state->setEntries(states, m_selectedState > 0 ? QVariant(m_selectedState) : QVariant());
        row->addWidget(m_state, 1, Qt::AlignTop);
        auto* slot = new QWidget;
        auto* slotColumn = new QVBoxLayout(slot);
        slotColumn->setContentsMargins(0, 0, 0, 0);
        m_city = new ChoiceField(QStringLiteral("maystroCommune"), false);
        m_loading = new QWidget;
        m_loading->setObjectName(QStringLiteral("maystroCommunesLoading"));
        m_loading->setFixedHeight(56);
        auto* loadingRow = new QHBoxLayout(m_loading);
        auto* logo = new SelvoAnimatedLogo({});
        logo->setFixedSize(20, 20);
        loadingRow->addWidget(logo, 0, Qt::AlignCenter);
        slotColumn->addWidget(m_city);
        slotColumn->addWidget(m_loading);
        row->addWidget(slot, 1, Qt::AlignTop);
        column->addWidget(places);
        places->setVisible(m_country == "DZ");
        m_notes = new RuledTextField(QStringLiteral("description"), {.maxLength = 250}, true);
        m_notes->setText(QString::fromStdString(m_request.description.value_or("")));
        column->addWidget(m_notes);
        m_amount = addRuledText(column, "amount", {.required = true, .numeric = true}, formNumberText(m_request.amount).toStdString());

        connect(m_name, &RuledTextField::edited, this, [this](const QString& t) { m_request.customer.name = t.toStdString(); });
        connect(m_phone, &RuledTextField::edited, this, [this](const QString& t) { m_request.customer.phone = t.toStdString(); });
        connect(m_address, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.deliveryAddress.street = t.toStdString(); });
        connect(m_notes, &RuledTextField::edited, this, [this](const QString& t) { m_request.description = t.toStdString(); });
        connect(m_amount, &RuledTextField::edited, this, [this](const QString& t) {
            if (const auto amount = formNumberOf(t))
                m_request.amount = *amount;
        });
        connect(m_state, &ChoiceField::chosen, this, [this](const QVariant& v) { pickState(v.isValid() ? v.toInt() : 0); });
        connect(m_city, &ChoiceField::chosen, this, [this](const QVariant& v) {
            if (v.isValid())
                pickCity(v.toString());
        });
        renderCommunes();
    }

    bool validate()
    {
        bool ok = true;
        for (auto* field : {m_name, m_phone, m_address, m_notes, m_amount})
            ok = field->validate() && ok;
        return ok && !m_blocked;
    }

    QCoro::Task<std::any> submit()
    {
        QPointer<MaystroSendForm> guard(this);
        const auto& t = storesTexts(this).app().orders().dialogs();
        const QString success = t.maystro().orderSentToMaystroSuccessfully();
        CourierSendFailureTexts failureTexts{.unknownError = t.maystro().unknownError(),
                                             .outcomeUnknown = t.parcelSend().outcomeUnknown(),
                                             .showRefusalText = true};
        failureTexts.createdNotRecorded = [created = t.parcelSend().createdNotRecorded(QStringLiteral("%1"))](const QString& tracking) {
            return QString(created).arg(tracking);
        };
        const Order order = m_order;
        MaystroCreateOrderRequest request = m_request;
        MaystroDeliveryService service(*m_store.integrations.maystroDelivery, sv.client, m_store.id);
        std::exception_ptr failure;
        try {
            co_await service.send(order, std::move(request));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            if (guard)
                showSuccessSnackBar(guard, success);
            co_return std::any(true);
        }
        settleCourierSendFailure(
            guard.data(), failure, failureTexts,
            [guard](const LaravelValidationError& error) {
                if (guard)
                    guard->showServerErrors(error);
            },
            [guard] {
                if (guard)
                    guard->m_blocked = true;
            });
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::LanguageChange || e->type() == QEvent::Polish) {
            if (e->type() == QEvent::Show && window() && window() != this)
                setLayoutDirection(window()->layoutDirection());
            retranslate();
            if (e->type() == QEvent::Show && !m_started) {
                m_started = true;
                if (m_selectedState > 0)
                    loadCommunes(m_selectedState);
            }
        }
        return QWidget::event(e);
    }

private:
    void retranslate()
    {
        const auto& m = storesTexts(this).app().orders().dialogs().maystro();
        m_name->setLabel(m.customerName());
        m_phone->setLabel(m.customerPhone());
        m_address->setLabel(m.customerAddress());
        m_state->setLabel(m.wilaya());
        m_state->setPlaceholder(m.wilaya());
        m_city->setLabel(m.commune());
        m_city->setPlaceholder(m.selectCommune());
        m_notes->setLabel(m.notes());
        m_amount->setLabel(m.totalAmount());
    }

    void showServerErrors(const LaravelValidationError& error)
    {
        const std::pair<RuledTextField*, const char*> keyed[] = {
            {m_name, "customer.name"}, {m_phone, "customer.phone"}, {m_address, "deliveryAddress.street"}};
        for (const auto& [field, key] : keyed) {
            const auto message = error.getFieldError(key);
            field->setServerError(message ? std::optional(QString::fromStdString(*message)) : std::nullopt,
                                  error.hasFieldError(key));
        }
    }

    void renderCommunes()
    {
        m_city->setVisible(!m_loadingCommunes);
        m_loading->setVisible(m_loadingCommunes);
        QList<QPair<QString, QVariant>> entries;
        for (const City& c : m_communes)
            entries.append({QString::fromStdString(c.name), QString::fromStdString(c.name)});
        m_city->setEntries(entries, m_selectedCity.isEmpty() ? QVariant() : QVariant(m_selectedCity));
        m_city->combo()->setEnabled(!entries.isEmpty());
    }

    void applyIds(const City& city)
    {
        const MaystroCommuneIds ids = maystroCommuneIds(city);
        m_selectedCity = QString::fromStdString(city.name);
        m_request.deliveryAddress.city = city.name;
        m_request.deliveryAddress.communeId = ids.communeId;
        m_request.deliveryAddress.wilayaId = ids.wilayaId;
    }

    void pickState(int n)
    {
        if (n == m_selectedState)
            return;  // the same wilaya loads nothing
        m_selectedState = n;
        m_selectedCity.clear();
        const std::optional<StateRecord> wilaya = n > 0 ? getStateByCode(QString::number(n)) : std::nullopt;
        m_request.stateCode = n > 0 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toStdString() : std::string();
        m_request.deliveryAddress.city.clear();
        m_request.deliveryAddress.district = wilaya ? wilaya->name.toStdString() : std::string();
        m_request.deliveryAddress.communeId.reset();
        m_request.deliveryAddress.wilayaId.reset();
        loadCommunes(n);
    }

    void pickCity(const QString& name)
    {
        if (name == m_selectedCity && !m_request.deliveryAddress.city.empty())
            return;
        for (const City& c : m_communes)
            if (QString::fromStdString(c.name) == name) {
                applyIds(c);
                // Maystro takes the commune's number from 1: the index + 1.
                const auto index = maystroNumber(cityIndexText(c));
                m_request.cityCode = index ? std::to_string(*index + 1) : c.name;
                return;
            }
    }

    // Once per chosen wilaya: an answer for an earlier choice is dropped; a failed
    // list is asked again at most twice, 1 s then 2 s later.
    void loadCommunes(int n, int attempt = 0, std::optional<int> retrying = std::nullopt)
    {
        const int ticket = retrying ? *retrying : m_communeLoads.begin();
        if (n == 0) {
            m_communes.clear();
            m_loadingCommunes = false;
            renderCommunes();
            return;
        }
        m_loadingCommunes = true;
        renderCommunes();
        fetchCommunes(n, attempt, ticket);
    }

    QCoro::Task<> fetchCommunes(int n, int attempt, int ticket)
    {
        const std::string country = m_country.empty() ? std::string("DZ") : m_country;
        const std::string code = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')).toStdString();
        auto loading = m_communeLoads.load(this, ticket, country, code);
        LatestCommunes::Answer answer = co_await std::move(loading);
        if (!answer.latest)
            co_return;
        const std::optional<std::vector<City>>& communes = answer.communes;
        if (!communes && attempt < kMaystroCommuneRetries) {
            RootScope::clockOf(this)->singleShot(std::chrono::milliseconds(1000 * (attempt + 1)), this,
                                                 [this, n, attempt, ticket] {
                                                     if (m_communeLoads.isLatest(ticket))
                                                         loadCommunes(n, attempt + 1, ticket);
                                                 });
            co_return;
        }
        m_loadingCommunes = false;
        m_communes = communes.value_or(std::vector<City>{});
        // The request's commune number n is the commune of index n − 1.
        const auto number = maystroNumber(m_request.cityCode);
        if (const City* match = findCommune(m_communes, number && *number >= 1 ? std::optional(std::to_string(*number - 1)) : std::nullopt,
                                            m_selectedCity.toStdString()))
            applyIds(*match);
        renderCommunes();
    }

    Order m_order;
    Store m_store;
    MaystroCreateOrderRequest m_request;
    std::string m_country;
    int m_selectedState = 0;
    QString m_selectedCity;
    std::vector<City> m_communes;
    bool m_loadingCommunes = false;
    bool m_started = false;
    bool m_blocked = false;
    LatestCommunes m_communeLoads;
    RuledTextField* m_name;
    RuledTextField* m_phone;
    RuledTextField* m_address;
    ChoiceField* m_state;
    ChoiceField* m_city;
    QWidget* m_loading;
    RuledTextField* m_notes;
    RuledTextField* m_amount;
};

}  // namespace

MaystroCommuneIds maystroCommuneIds(const City& city)
{
    if (!city.metadata.contains("maystro"))
        return {};
    const Json map = city.metadata["maystro"];
    if (!map.isObject())
        return {};
    return {maystroFirstText(map, {"communeId", "territoryId", "cid"}),
            maystroFirstText(map, {"wilayaId", "districtTerritoryId", "sid"})};
}

QCoro::Task<> showSendToMaystroDialog(QWidget* context, Order order, Store store)
{
    if (!store.integrations.maystroDelivery)
        co_return;
    MaystroCreateOrderRequest request = MaystroDeliveryService::buildDefaultRequest(order);
    if (!request.description || QString::fromStdString(*request.description).size() < 2)
        request.description = std::string("—");
    const QString title = storesTexts(context).app().orders().dialogs().maystro().sendToMaystro();
    auto* form = new MaystroSendForm(std::move(order), std::move(store), std::move(request));
    QPointer<MaystroSendForm> guard(form);
    CourierFormPanel panel{.title = title,
                           .name = QStringLiteral("maystroSendDialog"),
                           .validate = [guard] { return guard && guard->validate(); },
                           .submit = [guard]() -> QCoro::Task<std::any> {
                               if (!guard)
                                   co_return std::any();
                               co_return co_await guard->submit();
                           },
                           .popOnSuccess = true};
    openCourierFormPanel(context, form, std::move(panel));
}

}  // namespace selvo::ui
