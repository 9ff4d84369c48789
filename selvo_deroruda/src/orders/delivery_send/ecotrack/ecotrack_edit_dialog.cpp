#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_edit_dialog.h"

#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_form_fields.h"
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

class EcotrackEditForm final : public RetranslatedForm {
public:
    EcotrackEditForm(const ParcelCreate& parcel, std::optional<LaravelValidationError> errors, const Store& store)
        : m_parcel(parcel),
          m_store(store),
          m_errors(std::move(errors)),
          m_request(ecotrackOrderFromParcelCreateRequest(parcel, QString::fromStdString(store.name).trimmed().toStdString()))
    {
        setObjectName(QStringLiteral("ecotrackEditForm"));
        setFixedWidth(460);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        if (m_errors)
            addFieldErrorCard(column, *m_errors, this);
        m_fields = std::make_unique<CourierAddressFields>(
            column, CourierAddressLayout{.name = {"nom_client", {.required = true, .maxLength = 50}, m_request.nomClient},
                                       .phone = {"telephone", {.required = true, .maxLength = 10}, m_request.telephone},
                                       .phone2 = CourierAddressLayout::Text{"telephone_2", {.maxLength = 10},
                                                                          m_request.telephone2.value_or("")},
                                       .address = {"adresse", {.required = true, .maxLength = 100}, m_request.adresse},
                                       .wilayaKey = QStringLiteral("code_wilaya"),
                                       .communeKey = QStringLiteral("commune"),
                                       .placesRequired = true,
                                       .wilaya = int(m_request.codeWilaya)});
        m_fields->commune->setHeldValue([this] { return !m_request.commune.empty(); });
        m_amount = addRuledText(column, "montant", {.required = true, .numeric = true}, formNumberText(m_request.montant).toStdString());

        connect(m_fields->name, &RuledTextField::edited, this, [this](const QString& t) { m_request.nomClient = t.toStdString(); });
        connect(m_fields->phone, &RuledTextField::edited, this, [this](const QString& t) { m_request.telephone = t.toStdString(); });
        connect(m_fields->phone2, &RuledTextField::edited, this, [this](const QString& t) { m_request.telephone2 = t.toStdString(); });
        connect(m_fields->address, &RuledTextField::edited, this, [this](const QString& t) { m_request.adresse = t.toStdString(); });
        connect(m_amount, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.montant = formNumberOf(t).value_or(0); });
        connect(m_fields->wilaya, &ChoiceField::chosen, this, [this](const QVariant& v) {
            m_request.codeWilaya = v.isValid() ? v.toInt() : 0;
            m_request.commune.clear();
            fillCities();
        });
        connect(m_fields->commune, &ChoiceField::chosen, this, [this](const QVariant& v) {
            m_request.commune = v.isValid() ? v.toString().toStdString() : std::string();
        });
        fillCities();
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->phone2, m_fields->address, m_amount})
            applyServerError(field);
        applyServerError(m_fields->wilaya);
        applyServerError(m_fields->commune);
    }

    bool validate()
    {
        bool ok = true;
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->phone2, m_fields->address, m_amount})
            ok = field->validate() && ok;
        ok = m_fields->wilaya->validate() && ok;
        ok = m_fields->commune->validate() && ok;
        return ok;
    }

    [[nodiscard]] ParcelCreate result() const
    {
        return parcelCreateFromEcotrackOrder(m_request, m_parcel.address.countryCode, m_parcel.orderId, m_store.id);
    }

private:
    void applyServerError(RuledTextField* field)
    {
        const std::string key = field->input()->objectName().toStdString();
        if (m_errors)
            if (const auto message = m_errors->getFieldError(key))
                field->setServerError(QString::fromStdString(*message), m_errors->hasFieldError(key));
    }
    void applyServerError(ChoiceField* field)
    {
        const std::string key = field->combo()->objectName().toStdString();
        if (m_errors)
            if (const auto message = m_errors->getFieldError(key))
                field->setServerError(QString::fromStdString(*message), m_errors->hasFieldError(key));
    }
    void fillCities()
    {
        QList<QPair<QString, QVariant>> cities;
        if (m_request.codeWilaya != 0)
            for (const auto& c : getCitiesByStateCode(QString::number(m_request.codeWilaya)))
                cities.append({c.code + QStringLiteral("  ") + c.name, c.name});
        const QString commune = QString::fromStdString(m_request.commune);
        m_fields->commune->setEntries(cities, commune.isEmpty() ? QVariant() : QVariant(commune));
    }
    void retranslate() override
    {
        const auto& t = storesTexts(this).app().orders().dialogs().ecotrack();
        m_fields->setLabels(ecotrackAddressLabels(this));
        m_amount->setLabel(t.totalAmount());
    }

    ParcelCreate m_parcel;
    Store m_store;
    std::optional<LaravelValidationError> m_errors;
    EcotrackOrderCreateRequest m_request;
    std::unique_ptr<CourierAddressFields> m_fields;
    RuledTextField* m_amount;
};

}  // namespace

CourierAddressFields::Labels ecotrackAddressLabels(const QWidget* form)
{
    const auto& t = storesTexts(form).app().orders().dialogs().ecotrack();
    return {.name = t.customerName(),
            .phone = t.customerPhone(),
            .phone2 = t.additionalPhone(),
            .address = t.customerAddress(),
            .wilaya = t.state(),
            .commune = t.city(),
            .chooseCommune = t.selectCity()};
}

QCoro::Task<std::optional<ParcelCreate>> showEditEcotrackOrder(QWidget* context, Wording submitLabel,
                                                               ParcelCreate parcel,
                                                               std::optional<LaravelValidationError> fieldErrors,
                                                               Store store, Wording title)
{
    auto* form = new EcotrackEditForm(parcel, std::move(fieldErrors), store);
    co_return co_await showCourierEditDialog<ParcelCreate>(context, form, std::move(title), std::move(submitLabel),
                                                    QStringLiteral("ecotrackEditDialog"));
}

}  // namespace selvo::ui
