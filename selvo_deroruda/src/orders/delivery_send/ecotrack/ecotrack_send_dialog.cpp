#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_send_dialog.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/ecotrack/ecotrack_order_create_request.h"
#include "selvo/delivery/ecotrack/ecotrack_service.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/reference/city_repository.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/courier_address_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_edit_dialog.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_form_fields.h"
#include "selvo_deroruda/src/orders/delivery_send/ecotrack/ecotrack_parcel_builder.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/already_sent_text.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QShowEvent>
#include <QVBoxLayout>

#include <utility>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(ecotrackSendLog, "selvo.ui.ecotrackSend")

constexpr int kCommuneRetries = 2;

// Unticked, then ticked, then mixed, then unticked again.
class CanOpenBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override
    {
        setCheckState(checkState() == Qt::Unchecked ? Qt::Checked
                      : checkState() == Qt::Checked ? Qt::PartiallyChecked
                                                    : Qt::Unchecked);
    }
};

// A switch (or check box) with a title and a subtitle that a server message replaces.
class ToggleTile final : public QWidget {
public:
    ToggleTile(const QString& name, QCheckBox* box) : m_box(box)
    {
        m_box->setObjectName(name);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 4, 0, 4);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        m_title = new QLabel;
        m_subtitle = new QLabel;
        m_subtitle->setWordWrap(true);
        QFont small = m_subtitle->font();
        small.setPixelSize(12);
        m_subtitle->setFont(small);
        texts->addWidget(m_title);
        texts->addWidget(m_subtitle);
        row->addLayout(texts, 1);
        row->addWidget(m_box);
    }
    void setTexts(const QString& title, const QString& subtitle)
    {
        m_title->setText(title);
        m_subtitleText = subtitle;
        refresh();
    }
    void setServerMessage(std::optional<QString> message)
    {
        m_server = std::move(message);
        refresh();
    }
    [[nodiscard]] QCheckBox* box() const { return m_box; }
    [[nodiscard]] QString subtitle() const { return m_subtitle->text(); }

private:
    void refresh()
    {
        m_subtitle->setText(m_server.value_or(m_subtitleText));
        QPalette palette = m_subtitle->palette();
        const Theme& theme = RootScope::themeOf(this);
        palette.setColor(QPalette::WindowText, m_server ? theme.colors.error : theme.colors.onSurfaceVariant);
        m_subtitle->setPalette(palette);
    }

    QCheckBox* m_box;
    QLabel* m_title;
    QLabel* m_subtitle;
    QString m_subtitleText;
    std::optional<QString> m_server;
};

class EcotrackSendForm final : public RetranslatedForm {
public:
    EcotrackSendForm(Order order, Store store, EcotrackOrderCreateRequest request, DeliveryCallsRef calls)
        : m_order(std::move(order)), m_store(std::move(store)), m_request(std::move(request)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("ecotrackSendForm"));
        m_country = parcelCountryCode(m_order, m_store);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(16, 0, 16, 0);
        column->setSpacing(12);
        m_errorLines = new QLabel;
        m_errorLines->setObjectName(QStringLiteral("sendErrorLines"));
        m_errorLines->setWordWrap(true);
        m_errorCard = new AlertCard(
            {.icon = icons::error(), .color = RootScope::themeOf(this).colors.error, .subtitle = m_errorLines});
        m_errorCard->setObjectName(QStringLiteral("sendErrorCard"));
        column->addWidget(m_errorCard);
        m_errorCard->hide();

        const bool wilayas = m_country == "DZ";
        m_fields = std::make_unique<CourierAddressFields>(
            column, CourierAddressLayout{.name = {"nom_client", {.required = true, .maxLength = 100}, m_request.nomClient},
                                       .phone = {"telephone", {.required = true, .maxLength = 20}, m_request.telephone},
                                       .phone2 = CourierAddressLayout::Text{"telephone_2", {.maxLength = 20},
                                                                          m_request.telephone2.value_or("")},
                                       .address = {"adresse", {.required = true, .maxLength = 200}, m_request.adresse},
                                       .wilayaKey = wilayas ? QStringLiteral("code_wilaya") : QString(),
                                       .communeKey = QStringLiteral("commune"),
                                       .wilaya = int(m_request.codeWilaya),
                                       .loadingName = QStringLiteral("communesLoading"),
                                       .calls = m_calls});
        if (m_fields->wilaya) {
            connect(m_fields->wilaya, &ChoiceField::chosen, this, [this](const QVariant& v) { chooseState(v.isValid() ? v.toInt() : 0); });
        } else {
            auto* box = new QLabel(QStringLiteral("State selection for %1 not yet implemented")
                                       .arg(QString::fromStdString(m_country)));
            box->setObjectName(QStringLiteral("stateNotImplemented"));
            box->setAlignment(Qt::AlignCenter);
            box->setFixedHeight(56);
            box->setWordWrap(true);
            box->setStyleSheet(QStringLiteral("border: 1px solid grey; border-radius: 12px;"));
            m_fields->placesRow->insertWidget(0, box, 1);
        }
        connect(m_fields->commune, &ChoiceField::chosen, this, [this](const QVariant& v) {
            if (v.isValid())
                m_request.commune = v.toString().toStdString();
        });

        m_notes = new RuledTextField(QStringLiteral("remarque"), {.maxLength = 500}, true);
        m_notes->setText(QString::fromStdString(m_request.remarque.value_or("")));
        column->addWidget(m_notes);
        connect(m_notes, &RuledTextField::edited, this, [this](const QString& t) { m_request.remarque = t.toStdString(); });
        auto* numbers = row(column);
        m_weight = addText(numbers, "weight", {.required = true, .maxLength = 100, .numeric = true},
                           formNumberText(m_request.weight).toStdString());
        m_amount = addText(numbers, "montant", {.required = true, .numeric = true}, formNumberText(m_request.montant).toStdString());

        auto* canOpen = new CanOpenBox;
        canOpen->setTristate(true);
        canOpen->setCheckState(!m_request.canOpen ? Qt::PartiallyChecked
                               : *m_request.canOpen == 1 ? Qt::Checked
                                                         : Qt::Unchecked);
        m_canOpen = addTile(column, "can_open", canOpen);
        connect(canOpen, &QCheckBox::stateChanged, this, [this](int state) {
            m_request.canOpen = state == Qt::Checked ? std::optional<std::int64_t>(1)
                                : state == Qt::Unchecked ? std::optional<std::int64_t>(0)
                                                         : std::nullopt;
        });
        m_fragile = addSwitch(column, "fragile", m_request.fragile, [this](bool on) { m_request.fragile = on ? 1 : 0; });
        if (m_store.integrations.ecotrack && m_store.integrations.ecotrack->parcelStockFieldEnabled())
            m_stock = addSwitch(column, "stock", m_request.stock, [this](bool on) { m_request.stock = on ? 1 : 0; });
        m_stopDesk = addSwitch(column, "stop_desk", m_request.stopDesk, [this](bool on) { m_request.stopDesk = on ? 1 : 0; });

        connect(m_fields->name, &RuledTextField::edited, this, [this](const QString& t) { m_request.nomClient = t.toStdString(); });
        connect(m_fields->phone, &RuledTextField::edited, this, [this](const QString& t) { m_request.telephone = t.toStdString(); });
        connect(m_fields->phone2, &RuledTextField::edited, this, [this](const QString& t) { m_request.telephone2 = t.toStdString(); });
        connect(m_fields->address, &RuledTextField::edited, this, [this](const QString& t) { m_request.adresse = t.toStdString(); });
        connect(m_weight, &RuledTextField::edited, this, [this](const QString& t) { m_request.weight = formNumberOf(t).value_or(0); });
        connect(m_amount, &RuledTextField::edited, this, [this](const QString& t) { m_request.montant = formNumberOf(t).value_or(0); });

        m_selectedState = int(m_request.codeWilaya);
        // Algeria's own list now; another country's is asked once the form is placed.
        if (m_selectedState > 0 && m_country == "DZ")
            loadCitiesForState(m_selectedState);
        else
            fillCommunes();
    }

    bool validate()
    {
        bool ok = true;
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->phone2, m_fields->address, m_notes, m_weight, m_amount})
            ok = field->validate() && ok;
        return ok && !m_blocked;
    }

    QCoro::Task<std::any> submit()
    {
        QPointer<EcotrackSendForm> guard(this);
        // The panel may close while the send is on its way: its outcome is told over the window then.
        const OutcomePlace told(this);
        const auto ecotrack = [](const i18n::Translations& t) -> const auto& { return t.app().orders().dialogs().ecotrack(); };
        using Ecotrack = i18n::TranslationsAppOrdersDialogsEcotrackAr;
        CourierSendFailureTexts failureTexts{.unknownError = sectionText(ecotrack, &Ecotrack::unknownError),
                                             .outcomeUnknown = sectionText(ecotrack, &Ecotrack::outcomeUnknown)};
        failureTexts.createdNotRecorded = [ecotrack](const i18n::Translations& t, const QString& tracking) {
            return ecotrack(t).createdNotRecorded(tracking);
        };
        const AuthBloc* auth = AuthBloc::of(this);
        EcotrackOrderCreateRequest request = m_request;
        const Order order = m_order;
        std::exception_ptr failure;
        try {
            if (!auth || !auth->currentUser())
                throw DeliveryStateError("Nobody is signed in");
            request.remarque = ecotrackTaggedNote(m_request.remarque, auth->currentUser()->id);
            EcotrackDeliveryService service(*m_store.integrations.ecotrack, m_calls->client, m_store.id);
            co_await service.send(order, std::move(request));
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure) {
            told.showSuccess(sectionText(ecotrack, &Ecotrack::orderSentToEcotrackSuccessfully));
            if (guard)
                closePanel();
            co_return std::any(true);
        }
        if (!told.stands()) {
            tellCourierSendFailure(told.get(), failure, failureTexts);
            co_return std::any();
        }
        settleFailure(failure);
        co_return std::any();
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        RetranslatedForm::showEvent(event);
        // Placed: the retries of a failed list wait on the window's clock.
        if (!std::exchange(m_started, true) && m_selectedState > 0 && m_country != "DZ")
            loadApiCommunes(m_selectedState);
    }

private:
    void settleFailure(const std::exception_ptr& failure)
    {
        try {
            std::rethrow_exception(failure);
        } catch (const HandoverException& e) {
            // The parcel may exist: keep the panel, block a second submit.
            qCWarning(ecotrackSendLog) << "Hand-over ended" << handoverOutcomeName(e.outcome());
            m_blocked = true;
            // Worded again in the language shown while the bar stays.
            const std::optional<std::string> tracking =
                e.outcome() == HandoverOutcome::sentNotRecorded ? e.tracking() : std::nullopt;
            const Wording told = tracking ? Wording([tracking](const i18n::Translations& texts) {
                return texts.app().orders().dialogs().ecotrack().createdNotRecorded(QString::fromStdString(*tracking));
            })
                                 : e.outcome() == HandoverOutcome::inProgress
                                     ? deliveryStateWording(failure)
                                     : Wording([](const i18n::Translations& texts) {
                                           return texts.app().orders().dialogs().ecotrack().outcomeUnknown();
                                       });
            if (e.outcome() == HandoverOutcome::inProgress)
                m_blocked = false;
            showError(LaravelValidationError(told.in(storesTexts(this)).toStdString(), {}));
            showErrorSnackBar(this, told);
        } catch (const SelvoValidationException& e) {
            showError(laravelOfViolations(e, storesTexts(this).ordersView().dialogs().bulk().sendFailed().toStdString()));
        } catch (const HttpException& e) {
            if (auto laravel = LaravelValidationError::fromHttpException(e)) {
                QStringList lines;
                for (const auto& m : laravel->allMessages())
                    lines << QString::fromStdString(m);
                showError(*laravel);
                showErrorSnackBar(this, lines.join(QLatin1Char('\n')));
                return;
            }
            // The server's or the transport's words; a bare status line says nothing.
            const QString message = serverFailureText(failure, QString());
            if (message.isEmpty())
                showErrorSnackBar(this, [](const i18n::Translations& t) {
                    return t.app().orders().dialogs().ecotrack().unknownError();
                });
            else
                showErrorSnackBar(this, message);
            closePanel();
        } catch (const DeliveryStateError& e) {
            // Sent already, or changed meanwhile: nothing went; the panel stays and says why.
            showError(LaravelValidationError(deliveryStateText(e, storesTexts(this)).toStdString(), {}));
            showErrorSnackBar(this, deliveryStateWording(std::current_exception()));
        } catch (const std::exception& e) {
            qCWarning(ecotrackSendLog) << "Unexpected error:" << e.what();
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.app().orders().dialogs().ecotrack().unknownError();
            });
            closePanel();
        }
    }

    void showError(const LaravelValidationError& error)
    {
        m_error = error;
        m_errorCard->setTitle(QString::fromStdString(error.message()));
        QStringList lines;
        for (const auto& [key, messages] : error.errors()) {
            QStringList parts;
            for (const auto& m : messages)
                parts << QString::fromStdString(m);
            lines << QStringLiteral("• ") + parts.join(QStringLiteral(", "));
        }
        m_errorLines->setText(lines.join(QLatin1Char('\n')));
        m_errorCard->show();
        m_errorLines->setVisible(!lines.isEmpty());
        for (auto* field : {m_fields->name, m_fields->phone, m_fields->phone2, m_fields->address, m_notes, m_weight, m_amount})
            applyServerError(field, field->input()->objectName());
        if (m_fields->wilaya)
            setChoiceError(m_fields->wilaya, "code_wilaya");
        setChoiceError(m_fields->commune, "commune");
        if (m_stock)
            m_stock->setServerMessage(messageFor("stock"));
        m_stopDesk->setServerMessage(messageFor("stop_desk"));
    }

    [[nodiscard]] std::optional<QString> messageFor(const char* key) const
    {
        if (!m_error)
            return std::nullopt;
        const auto m = m_error->getFieldError(key);
        return m ? std::optional(QString::fromStdString(*m)) : std::nullopt;
    }
    void applyServerError(RuledTextField* field, const QString& key)
    {
        const std::string k = key.toStdString();
        field->setServerError(messageFor(k.c_str()), m_error && m_error->hasFieldError(k));
    }
    void setChoiceError(ChoiceField* field, const char* key)
    {
        field->setServerError(messageFor(key), m_error && m_error->hasFieldError(key));
    }

    void chooseState(int number)
    {
        if (number == m_selectedState)
            return;
        m_selectedState = number;
        m_request.codeWilaya = number;
        m_request.commune.clear();
        loadCitiesForState(number);
    }

    // Once per choice: an answer for an earlier choice is dropped; a failed list
    // is asked again at most twice, 1 s then 2 s later.
    // Algeria's communes are the app's own; elsewhere they are asked for.
    void loadCitiesForState(int number)
    {
        if (number != 0 && m_country != "DZ") {
            loadApiCommunes(number);
            return;
        }
        m_fields->communes.clear();
        m_communes.clear();
        if (number != 0)
            for (const auto& c : getCitiesByStateCode(QString::number(number)))
                m_communes.push_back(c.name);
        fillCommunes();
    }

    QCoro::Task<> loadApiCommunes(int number)
    {
        auto asking = m_fields->communes.ask(this, m_country, stateCodeText(number), RootScope::clockOf(this), kCommuneRetries);
        fillCommunes();
        std::optional<LatestCommunes::Asked> answer = co_await std::move(asking);
        if (!answer)
            co_return;
        m_fields->communes.take(std::move(answer->communes));
        m_communes.clear();
        for (const City& city : m_fields->communes.cities())
            m_communes.push_back(QString::fromStdString(city.name));
        fillCommunes();
    }

    void fillCommunes()
    {
        m_fields->showLoading(m_fields->communes.loading());
        QList<QPair<QString, QVariant>> entries;
        for (const auto& name : m_communes)
            entries.append({name, name});
        const QString commune = QString::fromStdString(m_request.commune);
        m_fields->commune->setEntries(entries, commune.isEmpty() ? QVariant() : QVariant(commune));
        m_fields->commune->combo()->setEnabled(!entries.isEmpty());
    }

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
    ToggleTile* addTile(QVBoxLayout* column, const char* key, QCheckBox* box)
    {
        auto* tile = new ToggleTile(QString::fromLatin1(key), box);
        column->addWidget(tile);
        return tile;
    }
    ToggleTile* addSwitch(QVBoxLayout* column, const char* key, std::int64_t value, std::function<void(bool)> onChange)
    {
        auto* box = new QCheckBox;
        box->setChecked(value == 1);
        connect(box, &QCheckBox::toggled, this, [onChange = std::move(onChange)](bool on) { onChange(on); });
        return addTile(column, key, box);
    }

    void retranslate() override
    {
        const auto& t = storesTexts(this).app().orders().dialogs().ecotrack();
        m_fields->setLabels(ecotrackAddressLabels(this));
        m_notes->setLabel(t.notes());
        m_weight->setLabel(t.weightKg());
        m_amount->setLabel(t.totalAmount());
        m_canOpen->setTexts(t.canOpenPackage(), t.specifyIfPackageCanBeOpened());
        m_fragile->setTexts(t.fragile(), t.specifyIfPackageIsFragile());
        if (m_stock)
            m_stock->setTexts(t.prepareFromStock(), t.specifyIfOrderWillBePrepared());
        m_stopDesk->setTexts(t.pickupFromOffice(), t.specifyIfOrderWillBeDelivered());
    }

    void closePanel()
    {
        if (Route* route = Route::of(this))
            route->close(std::any(true));
    }

    Order m_order;
    Store m_store;
    EcotrackOrderCreateRequest m_request;
    DeliveryCallsRef m_calls;
    std::string m_country;
    int m_selectedState = 0;
    std::vector<QString> m_communes;
    std::optional<LaravelValidationError> m_error;
    bool m_blocked = false;
    bool m_started = false;
    AlertCard* m_errorCard;
    QLabel* m_errorLines;
    std::unique_ptr<CourierAddressFields> m_fields;
    RuledTextField* m_notes;
    RuledTextField* m_weight;
    RuledTextField* m_amount;
    ToggleTile* m_canOpen;
    ToggleTile* m_fragile;
    ToggleTile* m_stock = nullptr;
    ToggleTile* m_stopDesk;
};

}  // namespace

QCoro::Task<> showSendToEcotrackDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls)
{
    QPointer<QWidget> navigator(context);
    const ParcelCreate parcel = co_await buildDefaultParcelCreateRequest(order, store, calls);
    EcotrackOrderCreateRequest request =
        ecotrackOrderFromParcelCreateRequest(parcel, QString::fromStdString(store.name).trimmed().toStdString());
    if (!navigator)
        co_return;
    auto* form = new EcotrackSendForm(std::move(order), std::move(store), std::move(request), std::move(calls));
    QPointer<EcotrackSendForm> guard(form);
    openCourierFormPanel(navigator, form,
                         {.title = [](const i18n::Translations& t) { return t.app().orders().dialogs().ecotrack().sendToEcotrack(); },
                          .name = QStringLiteral("ecotrackSendDialog"),
                          .validate = [guard] { return guard && guard->validate(); },
                          .submit = [guard]() -> QCoro::Task<std::any> {
                              if (!guard)
                                  co_return std::any();
                              co_return co_await guard->submit();
                          }});
}

}  // namespace selvo::ui
