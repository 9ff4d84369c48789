#include "selvo_deroruda/src/orders/order_actions/parcel_send_form_dialog.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/delivery_log.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/orders/order.h"
#include "selvo/reference/city_repository.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_form_fields.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/switch_tile.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

// The labels of the form in the interface language, from one of two groups.
struct ParcelFieldLabels final {
    QString customerName, phone, address, state, city, selectCity, notes, total, pickupFromOffice,
        pickupFromOfficeDescription, officesTitle, officesEmpty, noLocalOffice, wilayaHubHint, unknownError;
};

template <typename Group>
ParcelFieldLabels labelsOfGroup(const Group& g)
{
    return {g.customerName(), g.customerPhone(),    g.customerAddress(),    g.state(),
            g.city(),         g.selectCity(),       g.notes(),              g.totalAmount(),
            g.pickupFromOffice(), g.deliveryKindHint(), g.pickupCommunesTitle(), g.noPickupInWilaya(),
            g.noPickupInCommune(), g.noLocalPickupHub(), g.unknownError()};
}

ParcelFieldLabels parcelLabels(const QObject* context, bool useParcelSendTexts)
{
    const auto& dialogs = storesTexts(context).app().orders().dialogs();
    return useParcelSendTexts ? labelsOfGroup(dialogs.parcelSend()) : labelsOfGroup(dialogs.zrexpress());
}

std::optional<long long> parcelFormNumber(const std::string& text)
{
    bool ok = false;
    const long long n = QString::fromStdString(text).trimmed().toLongLong(&ok);
    return ok ? std::optional(n) : std::nullopt;
}

std::optional<std::string> parcelNonEmpty(std::optional<std::string> text)
{
    return text && !text->empty() ? text : std::nullopt;
}

class ParcelSendForm final : public QWidget {
public:
    ParcelSendForm(ParcelSendFormBindings bindings, Order order, Store store, TerritoryIdsFromCity ids,
                   ParcelSendRequest request)
        : m_bindings(std::move(bindings)), m_order(std::move(order)), m_store(std::move(store)),
          m_territoryIds(std::move(ids)), m_request(std::move(request))
    {
        setObjectName(QStringLiteral("parcelSendForm"));
        m_country = parcelSendCountryCode(m_order, m_store);
        m_selectedState = int(parcelFormNumber(m_request.stateCode).value_or(0));
        m_selectedCity = QString::fromStdString(m_request.deliveryAddress.city);

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 0, 16, 0);
        column->setSpacing(12);
        m_fields = std::make_unique<CourierAddressFields>(
            column, CourierAddressLayout{.name = {"customerName", {.required = true, .maxLength = 100}, m_request.customer.name},
                                       .phone = {"customerPhone", {.required = true, .maxLength = 20},
                                                 m_request.customer.phone.number1},
                                       .phone2 = CourierAddressLayout::Text{"customerPhone2", {.maxLength = 20},
                                                                          m_request.customer.phone.number2.value_or("")},
                                       .address = {"deliveryStreet", {.required = true, .maxLength = 200},
                                                   m_request.deliveryAddress.street},
                                       .wilayaKey = QStringLiteral("parcelState"),
                                       .communeKey = QStringLiteral("parcelCity"),
                                       .wilaya = m_selectedState,
                                       .loadingName = QStringLiteral("parcelCitiesLoading")});
        QVBoxLayout* placesColumn = m_fields->placesColumn;
        connect(m_fields->wilaya, &ChoiceField::chosen, this, [this](const QVariant& v) { pickState(v.isValid() ? v.toInt() : 0); });
        connect(m_fields->commune, &ChoiceField::chosen, this, [this](const QVariant& v) {
            if (v.isValid())
                pickCity(v.toInt());
        });
        m_cityHint = new QLabel;
        m_cityHint->setObjectName(QStringLiteral("parcelCityHint"));
        m_cityHint->setWordWrap(true);
        m_officesTitle = new QLabel;
        m_officesTitle->setObjectName(QStringLiteral("parcelOfficesTitle"));
        m_officesList = new QLabel;
        m_officesList->setObjectName(QStringLiteral("parcelOfficesList"));
        m_officesList->setWordWrap(true);
        for (auto* label : {m_cityHint, m_officesTitle, m_officesList}) {
            QFont small = label->font();
            small.setPixelSize(12);
            label->setFont(small);
            placesColumn->addWidget(label);
        }
        QFont semi = m_officesTitle->font();
        semi.setWeight(QFont::DemiBold);
        m_officesTitle->setFont(semi);
        m_fields->places->setVisible(m_country == "DZ");

        m_notes = new RuledTextField(QStringLiteral("description"), {.maxLength = 250, .minLength = 2}, true);
        m_notes->setText(QString::fromStdString(m_request.description.value_or("")));
        column->addWidget(m_notes);
        m_notesHint = new QLabel;
        m_notesHint->setObjectName(QStringLiteral("notesHint"));
        QFont hintFont = m_notesHint->font();
        hintFont.setPixelSize(12);
        m_notesHint->setFont(hintFont);
        column->addWidget(m_notesHint);
        m_total = addRuledText(column, "amount", {.required = true, .numeric = true}, formNumberText(m_request.amount).toStdString());

        m_pickup = new SwitchTile;
        m_pickup->setObjectName(QStringLiteral("pickupFromOffice"));
        m_pickup->setOn(m_request.deliveryType == ParcelSendDeliveryType::pickupPoint);
        column->addWidget(m_pickup);

        connect(m_fields->name, &RuledTextField::edited, this, [this](const QString& t) { m_request.customer.name = t.toStdString(); });
        connect(m_fields->phone, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.customer.phone.number1 = t.toStdString(); });
        connect(m_fields->phone2, &RuledTextField::edited, this, [this](const QString& t) {
            m_request.customer.phone.number2 = t.isEmpty() ? std::nullopt : std::optional(t.toStdString());
        });
        connect(m_fields->address, &RuledTextField::edited, this,
                [this](const QString& t) { m_request.deliveryAddress.street = t.toStdString(); });
        connect(m_notes, &RuledTextField::edited, this, [this](const QString& t) {
            if (t.size() > 250) {
                m_notes->setText(t.left(250));
                m_request.description = t.left(250).toStdString();
            } else {
                m_request.description = t.toStdString();
            }
            renderNotesHint();
        });
        connect(m_total, &RuledTextField::edited, this, [this](const QString& t) {
            if (const auto amount = formNumberOf(t))
                m_request.amount = *amount;
        });
        connect(m_pickup, &SwitchTile::toggled, this, [this](bool on) { setPickup(on); });
        render();
    }

    // Started once, after the first frame.
    void startOpeningLoad()
    {
        if (m_selectedState > 0)
            loadCitiesForState(m_selectedState);
    }

    bool validate()
    {
        bool ok = true;
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->phone2, m_fields->address, m_notes, m_total})
            ok = field->validate() && ok;
        return ok && !m_blocked;
    }

    QCoro::Task<std::any> submit()
    {
        QPointer<ParcelSendForm> guard(this);
        // The panel may close while the send is on its way: its outcome is told over the window then.
        const OutcomePlace told(this);
        Wording success;
        if (m_bindings.successMessage)
            success = m_bindings.successMessage;
        auto send = m_bindings.send;
        const bool parcelSendTexts = m_bindings.useParcelSendTexts;
        std::exception_ptr failure;
        try {
            co_await send(m_order, m_request);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            told.showSuccess(success);
            co_return std::any(true);
        }
        CourierSendFailureTexts failureTexts{
            .unknownError = [parcelSendTexts](const i18n::Translations& t) {
                const auto& dialogs = t.app().orders().dialogs();
                return parcelSendTexts ? dialogs.parcelSend().unknownError() : dialogs.zrexpress().unknownError();
            },
            .outcomeUnknown = [](const i18n::Translations& t) {
                return t.app().orders().dialogs().parcelSend().outcomeUnknown();
            }};
        failureTexts.createdNotRecorded = [](const i18n::Translations& t, const QString& tracking) {
            return t.app().orders().dialogs().parcelSend().createdNotRecorded(tracking);
        };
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

    [[nodiscard]] const ParcelSendRequest& request() const { return m_request; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::Show || e->type() == QEvent::LanguageChange || e->type() == QEvent::Polish) {
            if (e->type() == QEvent::Show && window() && window() != this)
                setLayoutDirection(window()->layoutDirection());
            retranslate();
            if (e->type() == QEvent::Show && !m_started) {
                m_started = true;
                startOpeningLoad();
            }
        }
        return QWidget::event(e);
    }

private:
    [[nodiscard]] const std::vector<City>& cities() const { return m_fields->communes.cities(); }

    void retranslate()
    {
        const ParcelFieldLabels l = parcelLabels(this, m_bindings.useParcelSendTexts);
        m_fields->setLabels({.name = l.customerName,
                             .phone = l.phone,
                             .phone2 = QStringLiteral("Phone 2 (Optional)"),  // fixed English in every language
                             .address = l.address,
                             .wilaya = l.state,
                             .commune = l.city,
                             .chooseCommune = l.selectCity});
        m_notes->setLabel(l.notes);
        m_total->setLabel(l.total);
        m_pickup->setTitle(l.pickupFromOffice);
        m_pickup->setSubtitle(l.pickupFromOfficeDescription);
        renderNotesHint();
        render();
    }

    void renderNotesHint()
    {
        m_notesHint->setAlignment(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeading) | Qt::AlignAbsolute);
        m_notesHint->setText(storesTexts(this).ordersView().dialogs().notesLengthHint(int(m_notes->text().size())));
    }

    // The whole of the wilaya, commune and office part from the state.
    void render()
    {
        const ParcelFieldLabels l = parcelLabels(this, m_bindings.useParcelSendTexts);
        const Theme& theme = RootScope::themeOf(this);
        m_fields->showLoading(m_fields->communes.loading());
        QList<QPair<QString, QVariant>> entries;
        int current = -1;
        for (std::size_t i = 0; i < cities().size(); ++i) {
            const QString name = QString::fromStdString(cities()[i].name);
            entries.append({name, int(i)});
            if (name == m_selectedCity)
                current = int(i);
        }
        if (entries.isEmpty())
            entries.append({l.selectCity, QVariant()});
        m_fields->commune->setEntries(entries, current >= 0 ? QVariant(current) : QVariant());
        QComboBox* combo = m_fields->commune->combo();
        if (cities().empty()) {
            combo->setEnabled(false);
        } else {
            combo->setEnabled(true);
            if (m_bindings.cityHasOffice) {
                const QIcon office = glyphIcon(icons::rounded("store"), QColor(0x2E, 0x7D, 0x32), 16);
                for (int i = 0; i < combo->count(); ++i) {
                    const QVariant v = combo->itemData(i);
                    if (v.isValid() && m_bindings.cityHasOffice(cities().at(std::size_t(v.toInt()))))
                        combo->setItemIcon(i, office);
                }
            }
        }

        const bool offices = m_bindings.cityHasOffice && m_request.deliveryType == ParcelSendDeliveryType::pickupPoint &&
                             !m_fields->communes.loading() && m_fields->communes.loaded();
        m_cityHint->hide();
        if (offices && !m_selectedCity.isEmpty()) {
            auto it = std::find_if(cities().begin(), cities().end(),
                                   [&](const City& c) { return QString::fromStdString(c.name) == m_selectedCity; });
            if (it != cities().end() && !m_bindings.cityHasOffice(*it)) {
                m_cityHint->setText(m_stateHasHub ? l.wilayaHubHint : l.noLocalOffice);
                setLabelColor(m_cityHint, m_stateHasHub ? QColor(0xEF, 0x6C, 0x00) : theme.colors.error);
                m_cityHint->show();
            }
        }
        m_officesTitle->setVisible(offices);
        m_officesList->setVisible(offices);
        if (offices) {
            QStringList names;
            for (const City& c : cities())
                if (m_bindings.cityHasOffice(c))
                    names << QString::fromStdString(c.name);
            std::sort(names.begin(), names.end());
            m_officesTitle->setText(l.officesTitle);
            m_officesList->setText(names.isEmpty() ? l.officesEmpty : names.join(QStringLiteral(" • ")));
            setLabelColor(m_officesList, names.isEmpty() ? theme.colors.onSurfaceVariant : theme.colors.primary);
        }
    }

    static void setLabelColor(QLabel* label, const QColor& color)
    {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }

    void showServerErrors(const LaravelValidationError& error)
    {
        m_validationError = error;
        const std::pair<RuledTextField*, const char*> keyed[] = {{m_fields->name, "customer.name"},
                                                                 {m_fields->phone, "customer.phone"},
                                                                 {m_fields->phone2, "customer.phone.number2"},
                                                                 {m_fields->address, "deliveryAddress.street"},
                                                                 {m_notes, "description"}};
        for (const auto& [field, key] : keyed) {
            const auto message = error.getFieldError(key);
            field->setServerError(message ? std::optional(QString::fromStdString(*message)) : std::nullopt,
                                  error.hasFieldError(key));
        }
    }

    // Drops answers for an earlier choice; a failed load is tried again on the next pick.
    // No wilaya (0): no list.
    QCoro::Task<> loadCitiesForState(int n)
    {
        const std::string code = stateCodeText(n);
        const std::string country = m_country;
        auto asking = m_fields->communes.ask(this, country, code);
        render();
        std::optional<LatestCommunes::Asked> answer = co_await std::move(asking);
        if (!answer)
            co_return;
        std::optional<std::string> stateHub;
        if (answer->communes) {
            stateHub = co_await wilayaHub(country, code);
            if (!answer->ask)
                co_return;
        }
        const bool came = answer->communes.has_value();
        m_fields->communes.take(std::move(answer->communes));
        if (!came) {
            m_stateHasHub = false;
            render();
            co_return;
        }
        m_stateHasHub = stateHub.has_value();
        const std::optional<long long> index = m_request.cityCode ? parcelFormNumber(*m_request.cityCode) : std::nullopt;
        const City* match = findCommune(cities(), index ? std::optional(std::to_string(*index)) : std::nullopt,
                                        m_selectedCity.toStdString());
        if (match) {
            // The list names the commune and its hub: a pickup's wilaya hub asked
            // before the list came would only undo the commune's own office.
            m_hubAsk.cancel();
            const TerritoryIds ids = m_territoryIds ? m_territoryIds(*match) : TerritoryIds{};
            m_selectedCity = QString::fromStdString(match->name);
            m_request.deliveryAddress.city = match->name;
            m_request.deliveryAddress.cityTerritoryId = ids.cityTerritoryId;
            m_request.deliveryAddress.districtTerritoryId = ids.districtTerritoryId;
            m_request.hubId = parcelNonEmpty(ids.hubId) ? ids.hubId : stateHub;
        }
        render();
    }

    QCoro::Task<std::optional<std::string>> wilayaHub(std::string country, std::string code) const
    {
        if (!m_bindings.wilayaHub)
            co_return std::nullopt;
        co_return co_await m_bindings.wilayaHub(std::move(country), std::move(code));
    }

    QCoro::Task<std::optional<std::string>> selectedWilayaHub() const
    {
        return wilayaHub(m_country, stateCodeText(m_selectedState));
    }

    void pickState(int n)
    {
        if (n == m_selectedState && (m_fields->communes.loaded() || m_fields->communes.loading()))
            return;
        m_selectedState = n;
        m_selectedCity.clear();
        m_hubAsk.cancel();
        m_stateHasHub = false;
        m_request.deliveryAddress.city.clear();
        const std::optional<StateRecord> wilaya = n > 0 ? getStateByCode(QString::number(n)) : std::nullopt;
        m_request.deliveryAddress.district = wilaya ? wilaya->name.toStdString() : std::string();
        m_request.deliveryAddress.cityTerritoryId.reset();
        m_request.deliveryAddress.districtTerritoryId.reset();
        m_request.stateCode = stateCodeText(n);
        loadCitiesForState(n);
    }

    QCoro::Task<> pickCity(int index)
    {
        if (index < 0 || std::size_t(index) >= cities().size())
            co_return;
        const City city = cities().at(std::size_t(index));
        const QString name = QString::fromStdString(city.name);
        if (name == m_selectedCity)
            co_return;
        m_selectedCity = name;
        const TerritoryIds ids = m_territoryIds ? m_territoryIds(city) : TerritoryIds{};
        m_request.deliveryAddress.city = city.name;
        m_request.deliveryAddress.cityTerritoryId = ids.cityTerritoryId;
        m_request.deliveryAddress.districtTerritoryId = ids.districtTerritoryId;
        m_request.cityCode = cityIndexText(city).value_or(city.name);
        // A later pick, wilaya or pickup choice makes the wilaya's hub asked here stale.
        const ScopedRequest ask = m_hubAsk.start();
        std::optional<std::string> hub = parcelNonEmpty(ids.hubId);
        if (!hub) {
            hub = co_await selectedWilayaHub();
            if (!ask)
                co_return;
        }
        m_request.hubId = hub;
        render();
    }

    QCoro::Task<> setPickup(bool on)
    {
        m_request.deliveryType = on ? ParcelSendDeliveryType::pickupPoint : ParcelSendDeliveryType::home;
        m_request.hubId.reset();
        render();
        if (!on || m_selectedState <= 0)
            co_return;
        const ScopedRequest ask = m_hubAsk.start();
        std::optional<std::string> hub;
        if (!m_selectedCity.isEmpty()) {
            for (const City& c : cities())
                if (QString::fromStdString(c.name) == m_selectedCity) {
                    try {
                        hub = parcelNonEmpty(m_territoryIds ? m_territoryIds(c).hubId : std::nullopt);
                    } catch (const std::exception&) {
                    }
                    break;
                }
        }
        if (!hub) {
            hub = co_await selectedWilayaHub();
            if (!ask)
                co_return;
        }
        if (m_request.deliveryType == ParcelSendDeliveryType::pickupPoint)
            m_request.hubId = hub;
        render();
    }

    ParcelSendFormBindings m_bindings;
    Order m_order;
    Store m_store;
    TerritoryIdsFromCity m_territoryIds;
    ParcelSendRequest m_request;
    std::string m_country;
    int m_selectedState = 0;
    QString m_selectedCity;
    bool m_stateHasHub = false;
    RequestScope m_hubAsk;  // the wilaya's hub for a picked commune or for pickup
    std::unique_ptr<CourierAddressFields> m_fields;
    bool m_started = false;
    bool m_blocked = false;
    std::optional<LaravelValidationError> m_validationError;
    QLabel* m_cityHint;
    QLabel* m_officesTitle;
    QLabel* m_officesList;
    RuledTextField* m_notes;
    QLabel* m_notesHint;
    RuledTextField* m_total;
    SwitchTile* m_pickup;
};

}  // namespace

QCoro::Task<> showParcelSendFormDialog(QWidget* context, ParcelSendFormBindings bindings, Order order, Store store,
                                       TerritoryIdsFromCity territoryIdsFromCity)
{
    QPointer<QWidget> navigator(context);
    ParcelSendRequest request = co_await buildParcelSendRequestFromOrder(order, store, territoryIdsFromCity);
    if (!request.description || QString::fromStdString(*request.description).size() < 2)
        request.description = std::string("**");
    if (!navigator)
        co_return;
    Wording title;
    if (bindings.title)
        title = bindings.title;
    auto* form = new ParcelSendForm(std::move(bindings), std::move(order), std::move(store),
                                    std::move(territoryIdsFromCity), std::move(request));
    QPointer<ParcelSendForm> guard(form);
    CourierFormPanel panel{.title = title,
                           .name = QStringLiteral("parcelSendDialog"),
                           .validate = [guard] { return guard && guard->validate(); },
                           .submit = [guard]() -> QCoro::Task<std::any> {
                               if (!guard)
                                   co_return std::any();
                               co_return co_await guard->submit();
                           },
                           .popOnSuccess = true,
                           .width = 460};
    openCourierFormPanel(navigator, form, std::move(panel));
}

}  // namespace selvo::ui
