#include "selvo_deroruda/src/orders/delivery_send/zr_maystro_mdm/maystro_send_dialog.h"

#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/maystro/maystro_service.h"
#include "selvo/orders/order.h"
#include "selvo/reference/city.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_form_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/order_actions/parcel_send_from_order.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QComboBox>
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
    MaystroSendForm(Order order, Store store, MaystroCreateOrderRequest request, DeliveryCallsRef calls)
        : m_order(std::move(order)), m_store(std::move(store)), m_request(std::move(request)), m_calls(std::move(calls))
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
        m_fields = std::make_unique<CourierAddressFields>(
            column, CourierAddressLayout{.name = {"customer.name", {.required = true, .maxLength = 100}, m_request.customer.name},
                                       .phone = {"customer.phone", {.required = true}, m_request.customer.phone},
                                       .address = {"deliveryAddress.street", {.required = true, .maxLength = 200},
                                                   m_request.deliveryAddress.street},
                                       .wilayaKey = QStringLiteral("maystroWilaya"),
                                       .communeKey = QStringLiteral("maystroCommune"),
                                       .wilaya = m_selectedState,
                                       .loadingName = QStringLiteral("maystroCommunesLoading"),
                                       .calls = m_calls});
        m_fields->places->setVisible(m_country == "DZ");
        m_notes = new RuledTextField(QStringLiteral("description"), {.maxLength = 250}, true);
        m_notes->setText(QString::fromStdString(m_request.description.value_or("")));
        column->addWidget(m_notes);
        m_amount = addRuledText(column, "amount", {.required = true, .numeric = true}, formNumberText(m_request.amount).toStdString());

        connect(m_fields->name, &RuledTextField::edited, this, [this](const QString& t) { m_request.customer.name = t.toStdString(); });
        connect(m_fields->phone, &RuledTextField::edited, this, [this](const QString& t) { m_request.customer.phone = t.toStdString(); });
        connect(m_fields->address, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.deliveryAddress.street = t.toStdString(); });
        connect(m_notes, &RuledTextField::edited, this, [this](const QString& t) { m_request.description = t.toStdString(); });
        connect(m_amount, &RuledTextField::edited, this, [this](const QString& t) {
            if (const auto amount = formNumberOf(t))
                m_request.amount = *amount;
        });
        connect(m_fields->wilaya, &ChoiceField::chosen, this, [this](const QVariant& v) { pickState(v.isValid() ? v.toInt() : 0); });
        connect(m_fields->commune, &ChoiceField::chosen, this, [this](const QVariant& v) {
            if (v.isValid())
                pickCity(v.toString());
        });
        renderCommunes();
    }

    bool validate()
    {
        bool ok = true;
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->address, m_notes, m_amount})
            ok = field->validate() && ok;
        return ok && !m_blocked;
    }

    QCoro::Task<std::any> submit()
    {
        QPointer<MaystroSendForm> guard(this);
        // The panel may close while the send is on its way: its outcome is told over the window then.
        const OutcomePlace told(this);
        const auto dialogs = [](const i18n::Translations& t) -> const auto& { return t.app().orders().dialogs(); };
        CourierSendFailureTexts failureTexts{
            .unknownError = [dialogs](const i18n::Translations& t) { return dialogs(t).maystro().unknownError(); },
            .outcomeUnknown = [dialogs](const i18n::Translations& t) { return dialogs(t).parcelSend().outcomeUnknown(); },
            .showRefusalText = true};
        failureTexts.createdNotRecorded = [dialogs](const i18n::Translations& t, const QString& tracking) {
            return dialogs(t).parcelSend().createdNotRecorded(tracking);
        };
        const Order order = m_order;
        MaystroCreateOrderRequest request = m_request;
        MaystroDeliveryService service(*m_store.integrations.maystroDelivery, m_calls->client, m_store.id);
        std::exception_ptr failure;
        try {
            co_await service.send(order, std::move(request));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            told.showSuccess([](const i18n::Translations& t) {
                return t.app().orders().dialogs().maystro().orderSentToMaystroSuccessfully();
            });
            co_return std::any(true);
        }
        if (!told.stands()) {
            tellCourierSendFailure(told.get(), failure, failureTexts);
            co_return std::any();
        }
        settleCourierSendFailure(
            this, failure, failureTexts,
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
        m_fields->setLabels({.name = m.customerName(),
                             .phone = m.customerPhone(),
                             .address = m.customerAddress(),
                             .wilaya = m.wilaya(),
                             .commune = m.commune(),
                             .chooseCommune = m.selectCommune()});
        m_notes->setLabel(m.notes());
        m_amount->setLabel(m.totalAmount());
    }

    void showServerErrors(const LaravelValidationError& error)
    {
        const std::pair<RuledTextField*, const char*> keyed[] = {
            {m_fields->name, "customer.name"}, {m_fields->phone, "customer.phone"}, {m_fields->address, "deliveryAddress.street"}};
        for (const auto& [field, key] : keyed) {
            const auto message = error.getFieldError(key);
            field->setServerError(message ? std::optional(QString::fromStdString(*message)) : std::nullopt,
                                  error.hasFieldError(key));
        }
    }

    void renderCommunes()
    {
        m_fields->showLoading(m_fields->communes.loading());
        QList<QPair<QString, QVariant>> entries;
        for (const City& c : m_fields->communes.cities())
            entries.append({QString::fromStdString(c.name), QString::fromStdString(c.name)});
        m_fields->commune->setEntries(entries, m_selectedCity.isEmpty() ? QVariant() : QVariant(m_selectedCity));
        m_fields->commune->combo()->setEnabled(!entries.isEmpty());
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
        m_request.stateCode = stateCodeText(n);
        // The commune number belongs to the wilaya left.
        m_request.cityCode.reset();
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
        for (const City& c : m_fields->communes.cities())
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
    QCoro::Task<> loadCommunes(int n)
    {
        const std::string country = m_country.empty() ? std::string("DZ") : m_country;
        const std::string code = stateCodeText(n);
        auto asking = m_fields->communes.ask(this, country, code, RootScope::clockOf(this), kMaystroCommuneRetries);
        renderCommunes();
        std::optional<LatestCommunes::Asked> answer = co_await std::move(asking);
        if (!answer)
            co_return;
        m_fields->communes.take(std::move(answer->communes));
        // The request's commune number n is the commune of index n − 1.
        const auto number = maystroNumber(m_request.cityCode);
        if (const City* match = findCommune(m_fields->communes.cities(),
                                            number && *number >= 1 ? std::optional(std::to_string(*number - 1)) : std::nullopt,
                                            m_selectedCity.toStdString()))
            applyIds(*match);
        renderCommunes();
    }

    Order m_order;
    Store m_store;
    MaystroCreateOrderRequest m_request;
    DeliveryCallsRef m_calls;
    std::string m_country;
    int m_selectedState = 0;
    QString m_selectedCity;
    bool m_started = false;
    bool m_blocked = false;
    std::unique_ptr<CourierAddressFields> m_fields;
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

QCoro::Task<> showSendToMaystroDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls)
{
    if (!store.integrations.maystroDelivery)
        co_return;
    MaystroCreateOrderRequest request = MaystroDeliveryService::buildDefaultRequest(order);
    if (!request.description || QString::fromStdString(*request.description).size() < 2)
        request.description = std::string("—");
    const Wording title = [](const i18n::Translations& t) { return t.app().orders().dialogs().maystro().sendToMaystro(); };
    auto* form = new MaystroSendForm(std::move(order), std::move(store), std::move(request), std::move(calls));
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
