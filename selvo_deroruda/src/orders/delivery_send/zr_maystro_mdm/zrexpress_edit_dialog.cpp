#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/zrexpress_edit_dialog.h"

#include "selvo/orders/order.h"
#include "selvo/reference/city_repository.h"
#include "selvo/reference/state_repository.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_form_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/courier_city_metadata.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_form_dialog.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

std::optional<long long> zrEditNumber(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    bool ok = false;
    const long long n = QString::fromStdString(*text).trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

QString zrTwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

class ZrexpressEditForm final : public QWidget {
public:
    ZrexpressEditForm(ParcelSendRequest request, std::optional<LaravelValidationError> errors, const Order& order,
                      const Store& store, DeliveryCallsRef calls)
        : m_request(std::move(request)), m_errors(std::move(errors)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("zrexpressEditForm"));
        setMinimumWidth(380);  // the dialog body gives the rest
        if (!m_request.description || QString::fromStdString(*m_request.description).size() < 2)
            m_request.description = std::string("**");
        m_country = parcelSendCountryCode(order, store);
        m_selectedState = int(std::max(0LL, zrEditNumber(m_request.stateCode).value_or(0)));
        if (m_selectedState > 58)
            m_selectedState = 0;
        m_selectedCity = QString::fromStdString(m_request.deliveryAddress.city);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        if (m_errors)
            addFieldErrorCard(column, *m_errors, this);
        m_fields = std::make_unique<CourierAddressFields>(
            column, CourierAddressLayout{.name = {"customer.name", {.required = true, .maxLength = 100}, m_request.customer.name},
                                       .phone = {"customer.phone.number1", {.required = true}, m_request.customer.phone.number1},
                                       .phone2 = CourierAddressLayout::Text{"customer.phone.number2", {},
                                                                          m_request.customer.phone.number2.value_or("")},
                                       .address = {"deliveryAddress.street", {.required = true, .maxLength = 200},
                                                   m_request.deliveryAddress.street},
                                       .wilayaKey = QStringLiteral("stateCode"),
                                       .communeKey = QStringLiteral("cityCode"),
                                       .placesRequired = true,
                                       .wilaya = m_selectedState,
                                       .loadingName = QStringLiteral("zrCitiesLoading"),
                                       .calls = m_calls});
        m_description = new RuledTextField(QStringLiteral("description"), {.maxLength = 250, .minLength = 2}, true);
        m_description->setText(QString::fromStdString(*m_request.description));
        column->addWidget(m_description);
        m_descriptionHint = new QLabel;
        m_descriptionHint->setObjectName(QStringLiteral("descriptionHint"));
        column->addWidget(m_descriptionHint);
        m_amount = addRuledText(column, "amount", {.required = true, .numeric = true}, formNumberText(m_request.amount).toStdString());

        connect(m_fields->name, &RuledTextField::edited, this, [this](const QString& t) { m_request.customer.name = t.toStdString(); });
        connect(m_fields->phone, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.customer.phone.number1 = t.toStdString(); });
        connect(m_fields->phone2, &RuledTextField::edited, this, [this](const QString& t) {
            m_request.customer.phone.number2 = t.isEmpty() ? std::nullopt : std::optional(t.toStdString());
        });
        connect(m_fields->address, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.deliveryAddress.street = t.toStdString(); });
        connect(m_description, &RuledTextField::edited, this, [this](const QString& t) { m_request.description = t.toStdString(); });
        connect(m_amount, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.amount = formNumberOf(t).value_or(0); });
        connect(m_fields->wilaya, &ChoiceField::chosen, this, [this](const QVariant& v) { pickState(v.isValid() ? v.toInt() : 0); });
        connect(m_fields->commune, &ChoiceField::chosen, this, [this](const QVariant& v) {
            if (v.isValid())
                pickCity(v.toString());
        });
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->phone2, m_fields->address, m_description, m_amount}) {
            const std::string key = field->input()->objectName().toStdString();
            if (m_errors)
                if (const auto message = m_errors->getFieldError(key))
                    field->setServerError(QString::fromStdString(*message), m_errors->hasFieldError(key));
        }
        for (auto* choice : {m_fields->wilaya, m_fields->commune}) {
            const std::string key = choice->combo()->objectName().toStdString();
            if (m_errors)
                if (const auto message = m_errors->getFieldError(key))
                    choice->setServerError(QString::fromStdString(*message), m_errors->hasFieldError(key));
        }
        renderCities();
    }

    bool validate()
    {
        bool ok = true;
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->phone2, m_fields->address, m_description, m_amount})
            ok = field->validate() && ok;
        ok = m_fields->wilaya->validate() && ok;
        return m_fields->commune->validate() && ok;
    }
    [[nodiscard]] const ParcelSendRequest& result() const { return m_request; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::LanguageChange || e->type() == QEvent::Polish) {
            retranslate();
            if (e->type() == QEvent::Show && !m_started) {
                m_started = true;
                if (m_selectedState > 0)
                    loadCitiesForState(m_selectedState);
            }
        }
        return QWidget::event(e);
    }

private:
    void retranslate()
    {
        const auto& all = storesTexts(this);
        const auto& z = all.app().orders().dialogs().zrexpress();
        const auto& d = all.ordersView().dialogs();
        m_fields->setLabels({.name = z.customerName(),
                             .phone = z.customerPhone(),
                             .phone2 = d.secondPhoneNumber(),
                             .address = z.customerAddress(),
                             .wilaya = z.state(),
                             .commune = z.city(),
                             .chooseCommune = z.selectCity()});
        m_description->setLabel(d.description());
        if (m_descriptionHint)
            m_descriptionHint->setText(z.descriptionLengthHint());
        m_amount->setLabel(d.amount());
    }

    void renderCities()
    {
        m_fields->showLoading(m_fields->communes.loading());
        QList<QPair<QString, QVariant>> entries;
        for (const City& c : m_fields->communes.cities()) {
            const QString name = QString::fromStdString(c.name);
            const QString index = QString::fromStdString(cityIndexText(c).value_or(""));
            entries.append({(index.isEmpty() ? QString() : index + QStringLiteral("  ")) + name, name});
        }
        m_fields->commune->setEntries(entries, m_selectedCity.isEmpty() ? QVariant() : QVariant(m_selectedCity));
    }

    void pickState(int n)
    {
        if (n == m_selectedState)
            return;
        m_selectedState = n;
        m_request.stateCode = n > 0 ? zrTwoDigits(n).toStdString() : std::string();
        m_fields->communes.clear();
        m_selectedCity.clear();
        loadCitiesForState(n);
    }

    // The request's ids from one commune; a commune without a hub clears it.
    void applyCity(const City& city, std::optional<std::string> hub)
    {
        const TerritoryIds ids = zrexpressTerritoryIdsFromCity(city);
        m_selectedCity = QString::fromStdString(city.name);
        m_request.deliveryAddress.city = city.name;
        m_request.deliveryAddress.cityTerritoryId = ids.cityTerritoryId;
        m_request.deliveryAddress.districtTerritoryId = ids.districtTerritoryId;
        m_request.hubId = ids.hubId ? ids.hubId : hub;
        // ZR Express takes the commune's number from 1: the index + 1.
        const std::optional<long long> index = zrEditNumber(cityIndexText(city));
        m_request.cityCode = index ? std::optional(std::to_string(*index + 1)) : std::nullopt;
    }

    void pickCity(const QString& name)
    {
        if (name == m_selectedCity && !m_request.deliveryAddress.city.empty())
            return;
        const std::vector<City>& cities = m_fields->communes.cities();
        auto it = std::find_if(cities.begin(), cities.end(), [&](const City& c) { return QString::fromStdString(c.name) == name; });
        if (it == cities.end()) {
            if (cities.empty())
                return;
            it = cities.begin();
        }
        applyCity(*it, std::nullopt);
    }

    // No wilaya (0): no list.
    QCoro::Task<> loadCitiesForState(int w)
    {
        const std::string code = w > 0 ? zrTwoDigits(w).toStdString() : std::string();
        const std::string country = m_country;
        auto asking = m_fields->communes.ask(this, country, code);
        renderCities();
        std::optional<LatestCommunes::Asked> answer = co_await std::move(asking);
        if (!answer)
            co_return;
        const std::optional<std::vector<City>>& cities = answer->communes;
        const City* match = nullptr;
        if (cities) {
            // The request's commune number n is the commune of index n − 1.
            const auto n = zrEditNumber(m_request.cityCode);
            match = findCommune(*cities, n && *n >= 1 ? std::optional(std::to_string(*n - 1)) : std::nullopt,
                                m_selectedCity.toStdString());
        }
        std::optional<std::string> hub;
        if (match && !zrexpressTerritoryIdsFromCity(*match).hubId) {
            hub = co_await zrexpressWilayaHub(m_calls, country, code);
            if (!answer->ask)
                co_return;
        }
        std::optional<City> picked;
        if (match)
            picked = *match;
        m_fields->communes.take(std::move(answer->communes));
        if (picked)
            applyCity(*picked, hub);
        renderCities();
    }

    ParcelSendRequest m_request;
    std::optional<LaravelValidationError> m_errors;
    DeliveryCallsRef m_calls;
    std::string m_country;
    int m_selectedState = 0;
    QString m_selectedCity;
    bool m_started = false;
    std::unique_ptr<CourierAddressFields> m_fields;
    RuledTextField* m_description;
    QLabel* m_descriptionHint = nullptr;
    RuledTextField* m_amount;
};

}  // namespace

QCoro::Task<std::optional<ParcelSendRequest>> showEditZrexpressOrder(QWidget* context, Wording submitLabel,
                                                                     ParcelSendRequest request,
                                                                     std::optional<LaravelValidationError> fieldErrors,
                                                                     Order order, Store store, Wording title,
                                                                     DeliveryCallsRef calls)
{
    auto* form = new ZrexpressEditForm(std::move(request), std::move(fieldErrors), order, store, std::move(calls));
    co_return co_await showCourierEditDialog<ParcelSendRequest>(context, form, std::move(title), std::move(submitLabel),
                                                    QStringLiteral("zrexpressEditDialog"));
}

}  // namespace selvo::ui
