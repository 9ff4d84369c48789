#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_edit_dialog.h"

#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/places/algeria_places.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/delivery_send/ecotrack/ecotrack_form_fields.h"
#include "selvo_deroruda/src/stores/stores_texts.h"
#include "selvo_deroruda/widgets/alert_card.h"
#include "selvo_deroruda/widgets/form_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

class EcotrackEditForm final : public QWidget {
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
        if (m_errors) {
            auto* card = new AlertCard({.icon = icons::error(),
                                        .color = RootScope::themeOf(this).colors.error,
                                        .title = QString::fromStdString(m_errors->message()),
                                        .subtitle = fieldErrorCardLines(*m_errors)});
            card->setObjectName(QStringLiteral("editErrorCard"));
            column->addWidget(card);
        }
        m_name = addText(column, "nom_client", {.required = true, .maxLength = 50}, m_request.nomClient);
        auto* phones = row(column);
        m_phone = addText(phones, "telephone", {.required = true, .maxLength = 10}, m_request.telephone);
        m_phone2 = addText(phones, "telephone_2", {.maxLength = 10}, m_request.telephone2.value_or(""));
        m_address = addText(column, "adresse", {.required = true, .maxLength = 100}, m_request.adresse);
        auto* places = row(column);
        m_state = new ChoiceField(QStringLiteral("code_wilaya"), true);
        m_city = new ChoiceField(QStringLiteral("commune"), true);
        m_city->setHeldValue([this] { return !m_request.commune.empty(); });
        places->addWidget(m_state, 1, Qt::AlignTop);
        places->addWidget(m_city, 1, Qt::AlignTop);
        m_amount = addText(column, "montant", {.required = true, .numeric = true}, formNumberText(m_request.montant).toStdString());

        connect(m_name, &RuledTextField::edited, this, [this](const QString& t) { m_request.nomClient = t.toStdString(); });
        connect(m_phone, &RuledTextField::edited, this, [this](const QString& t) { m_request.telephone = t.toStdString(); });
        connect(m_phone2, &RuledTextField::edited, this, [this](const QString& t) { m_request.telephone2 = t.toStdString(); });
        connect(m_address, &RuledTextField::edited, this, [this](const QString& t) { m_request.adresse = t.toStdString(); });
        connect(m_amount, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.montant = formNumberOf(t).value_or(0); });
        connect(m_state, &ChoiceField::chosen, this, [this](const QVariant& v) {
            m_request.codeWilaya = v.isValid() ? v.toInt() : 0;
            m_request.commune.clear();
            fillCities();
        });
        connect(m_city, &ChoiceField::chosen, this, [this](const QVariant& v) {
            m_request.commune = v.isValid() ? v.toString().toStdString() : std::string();
        });
        QList<QPair<QString, QVariant>> states;
        for (const auto& s : getAllStates())
            states.append({s.code + QStringLiteral("  ") + s.name, s.code.toInt()});
        m_state->setEntries(states, m_request.codeWilaya != 0 ? QVariant(int(m_request.codeWilaya)) : QVariant());
        fillCities();
        for (auto* field : {m_name, m_phone, m_phone2, m_address, m_amount})
            applyServerError(field);
        applyServerError(m_state);
        applyServerError(m_city);
    }

    bool validate()
    {
        bool ok = true;
        for (auto* field : {m_name, m_phone, m_phone2, m_address, m_amount})
            ok = field->validate() && ok;
        ok = m_state->validate() && ok;
        ok = m_city->validate() && ok;
        return ok;
    }

    [[nodiscard]] ParcelCreate result() const
    {
        return parcelCreateFromEcotrackOrder(m_request, m_parcel.address.countryCode, m_parcel.orderId, m_store.id);
    }

protected:
    bool event(QEvent* e) override
    {
        // Built before it is placed: texts and direction follow the window once shown.
        if (e->type() == QEvent::Show || e->type() == QEvent::LanguageChange) {
            if (window() && window() != this)
                setLayoutDirection(window()->layoutDirection());
            retranslate();
        } else if (e->type() == QEvent::Polish) {
            retranslate();
        }
        return QWidget::event(e);
    }

private:
    QHBoxLayout* row(QVBoxLayout* column)
    {
        auto* box = new QHBoxLayout;
        box->setSpacing(12);
        column->addLayout(box);
        return box;
    }
    template <typename L>
    RuledTextField* addText(L* layout, const char* key, TextRules rules, const std::string& value)
    {
        auto* field = new RuledTextField(QString::fromLatin1(key), rules);
        field->setText(QString::fromStdString(value));
        layout->addWidget(field, 1, Qt::AlignTop);
        return field;
    }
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
        m_city->setEntries(cities, commune.isEmpty() ? QVariant() : QVariant(commune));
    }
    void retranslate()
    {
        const auto& t = storesTexts(this).app().orders().dialogs().ecotrack();
        m_name->setLabel(t.customerName());
        m_phone->setLabel(t.customerPhone());
        m_phone2->setLabel(t.additionalPhone());
        m_address->setLabel(t.customerAddress());
        m_state->setLabel(t.state());
        m_state->setPlaceholder(t.state());
        m_city->setLabel(t.city());
        m_city->setPlaceholder(t.selectCity());
        m_amount->setLabel(t.totalAmount());
    }

    ParcelCreate m_parcel;
    Store m_store;
    std::optional<LaravelValidationError> m_errors;
    EcotrackOrderCreateRequest m_request;
    RuledTextField* m_name;
    RuledTextField* m_phone;
    RuledTextField* m_phone2;
    RuledTextField* m_address;
    ChoiceField* m_state;
    ChoiceField* m_city;
    RuledTextField* m_amount;
};

}  // namespace

QCoro::Task<std::optional<ParcelCreate>> showEditEcotrackOrder(QWidget* context, QString submitLabel,
                                                               ParcelCreate parcel,
                                                               std::optional<LaravelValidationError> fieldErrors,
                                                               Store store, QString title)
{
    auto* form = new EcotrackEditForm(parcel, std::move(fieldErrors), store);
    co_return co_await showCourierEditDialog<ParcelCreate>(context, form, std::move(title), std::move(submitLabel),
                                                    QStringLiteral("ecotrackEditDialog"));
}

}  // namespace selvo::ui
