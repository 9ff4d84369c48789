#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_panel.h"

#include "selvo/core/http_types.h"
#include "selvo/core/validation_exception.h"
#include "selvo/delivery/delivery_errors.h"
#include "selvo/delivery/laravel_validation_error.h"
#include "selvo/delivery/yalidine/yalidine_service.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/delivery_calls.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_default_request.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination_view.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_places.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_send_errors.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QString sendNumberText(std::int64_t value)
{
    return QString::number(value);
}

// The form of the send panel over its destination and inline error.
class YalidineSendForm final : public QWidget {
public:
    YalidineSendForm(Order order, Store store, YalidineOrderCreateRequest request, DeliveryCallsRef calls,
                     QWidget* parent)
        : QWidget(parent), m_order(std::move(order)), m_store(std::move(store))
    {
        setObjectName(QStringLiteral("yalidineSendForm"));
        m_destination = new YalidineDestination(YalidineLoaderMode::send, m_order, m_store, std::move(request),
                                                std::move(calls),
                                                [this](const QString& id) { return i18n::translationsOf(this).ordersView().dialogs().center(id); },
                                                this);
        build();
        connect(m_destination, &YalidineDestination::changed, this, [this] { renderSwitches(); });
    }

    [[nodiscard]] YalidineDestination* destination() const { return m_destination; }
    [[nodiscard]] const Order& order() const { return m_order; }
    [[nodiscard]] bool forced() const { return m_store.integrations.yalidine && m_store.integrations.yalidine->forceFreeShipping; }

    void setInline(std::optional<LaravelValidationError> error)
    {
        m_inline = std::move(error);
        for (auto* field : m_fields)
            field->setServerMessage(serverMessage(field->property("serverKey").toByteArray().constData()));
        m_destinationView->render();
        renderSwitches();
    }

    [[nodiscard]] std::optional<QString> serverMessage(const char* key) const
    {
        if (!m_inline || !key || !*key)
            return std::nullopt;
        if (auto message = m_inline->getFieldError(key))
            return QString::fromStdString(*message);
        return std::nullopt;
    }

    bool check()
    {
        bool ok = true;
        for (auto* field : m_fields)
            if (field->isVisibleTo(this))
                ok = field->check() && ok;
        if (m_destination->request().isStopDesk)
            if (auto* select = findChild<YalidineCenterSelect*>())
                if (select->isVisibleTo(this))
                    ok = select->check() && ok;
        return ok;
    }

    // Starts the first load once the panel has been drawn.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (!m_destination->initialLoadStarted())
            QMetaObject::invokeMethod(m_destination, [d = m_destination] { d->initialLoad(); }, Qt::QueuedConnection);
    }

    // The fields and headings follow the language themselves.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange && m_freeShipping)
            renderSwitches();
    }

private:
    YalidineTextField* field(YalidineTextField::Options options, const char* serverKey,
                             std::function<void(YalidineOrderCreateRequest&, const QString&)> apply)
    {
        options.serverMessage = serverMessage(serverKey);
        auto* f = new YalidineTextField(std::move(options));
        f->setProperty("serverKey", QByteArray(serverKey));
        connect(f, &YalidineTextField::edited, this, [this, apply = std::move(apply)](const QString& text) {
            m_destination->update([&](YalidineOrderCreateRequest& r) { apply(r, text); });
        });
        m_fields.push_back(f);
        return f;
    }

    void build()
    {
        const auto& r = m_destination->request();
        // "Amount ({symbol})" with the store's currency in the language shown;
        // without a currency it reads "Amount".
        auto withSymbol = [configs = m_store.configs](QString label, const i18n::Translations& t) {
            const QString symbol = storeCurrencySymbol(configs, t);
            return symbol.isEmpty() ? label.remove(QStringLiteral(" ({symbol})")).remove(QStringLiteral("({symbol})")).trimmed()
                                    : label.replace(QStringLiteral("{symbol}"), symbol);
        };

        auto* name = field({.name = QStringLiteral("customerName"), .text = QString::fromStdString(r.firstName),
                            .wording = [](const i18n::Translations& t) {
                                const YalidineRules rules(t);
                                return YalidineFieldWords{.label = t.yalidine().dialog().customerName(),
                                                          .rules = {rules.maxLength(100), rules.required()}};
                            }},
                           "firstname", [](auto& q, const QString& t) { q.firstName = t.toStdString(); });
        auto* phone = field({.name = QStringLiteral("contactPhone"), .text = QString::fromStdString(r.contactPhone),
                             .leftToRight = true,
                             .wording = [](const i18n::Translations& t) {
                                 const YalidineRules rules(t);
                                 return YalidineFieldWords{
                                     t.yalidine().dialog().phoneNumber(), t.yalidine().dialog().phoneNumberExample(),
                                     {rules.maxLength(20), rules.required(),
                                      rules.pattern(QStringLiteral("0[0-9]{8,9}"),
                                                    t.yalidine().validation().phoneNumberMustStartWith0())}};
                             }},
                            "contact_phone", [](auto& q, const QString& t) { q.contactPhone = t.toStdString(); });
        auto* address = field({.name = QStringLiteral("address"), .text = QString::fromStdString(r.address), .lines = 2,
                               .wording = [](const i18n::Translations& t) {
                                   const YalidineRules rules(t);
                                   return YalidineFieldWords{.label = t.yalidine().dialog().address(),
                                                             .rules = {rules.maxLength(200), rules.required()}};
                               }},
                              "address", [](auto& q, const QString& t) { q.address = t.toStdString(); });

        m_destinationView = new YalidineDestinationView(
            m_destination, {.sideBySide = true, .sendPanel = true,
                            .serverMessage = [this](const char* key) { return serverMessage(key); }});

        auto* product = field({.name = QStringLiteral("productList"), .text = QString::fromStdString(r.productList),
                               .lines = 3,
                               .wording = [](const i18n::Translations& t) {
                                   const YalidineRules rules(t);
                                   const auto& y = t.yalidine().dialog();
                                   return YalidineFieldWords{y.productDescription(), y.exampleSmartphoneBooksClothes(),
                                                             {rules.maxLength(500), rules.required()}};
                               }},
                              "product_list", [](auto& q, const QString& t) { q.productList = t.toStdString(); });
        auto* weight = field({.name = QStringLiteral("weight"), .text = sendNumberText(r.weight), .leftToRight = true,
                              .wording = [](const i18n::Translations& t) {
                                  const YalidineRules rules(t);
                                  const auto& d = t.ordersView().dialogs();
                                  return YalidineFieldWords{
                                      .label = d.weightKg(),
                                      .rules = {rules.required(), rules.wholeNumber(),
                                                rules.atLeast(0, d.weightMustBeGreaterThanOr())}};
                              }},
                             "weight", [](auto& q, const QString& t) { q.weight = yalidineWholeValue(t).value_or(0); });
        YalidineTextField* declared = nullptr;
        auto* amount = field({.name = QStringLiteral("price"), .text = sendNumberText(r.price), .leftToRight = true,
                              .wording = [withSymbol](const i18n::Translations& t) {
                                  const YalidineRules rules(t);
                                  const auto& d = t.ordersView().dialogs();
                                  return YalidineFieldWords{
                                      .label = withSymbol(d.amount2(), t),
                                      .rules = {rules.required(), rules.wholeNumber(),
                                                rules.atLeast(0, d.amountMustBeGreaterThanOr()),
                                                rules.atMost(150000, d.amountMustBeLessThanOr())}};
                              }},
                             "price", [](auto& q, const QString& t) {
                                 q.price = yalidineWholeValue(t).value_or(0);
                                 q.declaredValue = q.price;
                             });
        auto dimension = [&](const char* key, QString (*label)(const i18n::Translations&), std::int64_t value,
                             std::int64_t YalidineOrderCreateRequest::*member) {
            return field({.name = QString::fromLatin1(key), .text = sendNumberText(value), .live = false,
                          .leftToRight = true,
                          .wording = [label](const i18n::Translations& t) {
                              const YalidineRules rules(t);
                              return YalidineFieldWords{.label = label(t),
                                                        .rules = {rules.required(), rules.wholeNumber(), rules.atLeast(0)}};
                          }},
                         "", [member](auto& q, const QString& t) { q.*member = yalidineWholeValue(t).value_or(0); });
        };
        auto* length = dimension("length", [](const i18n::Translations& t) { return t.ordersView().dialogs().lengthCm(); },
                                 r.length, &YalidineOrderCreateRequest::length);
        auto* width = dimension("width", [](const i18n::Translations& t) { return t.ordersView().dialogs().widthCm(); },
                                r.width, &YalidineOrderCreateRequest::width);
        auto* height = dimension("height", [](const i18n::Translations& t) { return t.ordersView().dialogs().heightCm(); },
                                 r.height, &YalidineOrderCreateRequest::height);
        declared = field({.name = QStringLiteral("declaredValue"), .text = sendNumberText(r.declaredValue),
                          .leftToRight = true,
                          .wording = [withSymbol](const i18n::Translations& t) {
                              const YalidineRules rules(t);
                              const auto& d = t.ordersView().dialogs();
                              return YalidineFieldWords{withSymbol(d.declaredValue(), t), d.actualValueOfProductsForInsurance(),
                                                        {rules.required(), rules.wholeNumber(), rules.atLeast(0),
                                                         rules.atMost(150000, d.declaredValueMustBeLessThan())}};
                          }},
                         "declared_value", [](auto& q, const QString& t) { q.declaredValue = yalidineWholeValue(t).value_or(0); });
        connect(amount, &YalidineTextField::edited, declared, [declared](const QString& text) {
            if (const auto value = yalidineWholeValue(text))
                declared->setText(QString::number(*value));
        });

        m_freeShipping = new YalidineSwitchRow(QStringLiteral("freeShipping"));
        connect(m_freeShipping, &YalidineSwitchRow::toggled, this, [this](bool on) {
            m_destination->update([on](auto& q) { q.freeShipping = on; });
        });
        m_pickup = new YalidineSwitchRow(QStringLiteral("pickup"));
        connect(m_pickup, &YalidineSwitchRow::toggled, this, [this](bool on) { m_destination->setPickup(on); });
        m_exchange = new YalidineSwitchRow(QStringLiteral("exchange"));
        connect(m_exchange, &YalidineSwitchRow::toggled, this, [this](bool on) {
            m_destination->update([on](auto& q) { q.hasExchange = on; });
        });
        m_productToCollect = field({.name = QStringLiteral("productToCollect"),
                                    .text = QString::fromStdString(r.productToCollect.value_or("")), .live = false,
                                    .wording = [](const i18n::Translations& t) {
                                        const auto& y = t.yalidine().dialog();
                                        return YalidineFieldWords{y.productToCollect(), y.descriptionOfProductToBeCollected(),
                                                                  {YalidineRules(t).required()}};
                                    }},
                                   "", [](auto& q, const QString& t) { q.productToCollect = t.toStdString(); });

        const auto deliveryInformation = [](const i18n::Translations& t) { return t.yalidine().dialog().deliveryInformation(); };
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(yalidineSection([](const i18n::Translations& t) { return t.yalidine().dialog().customerInformation(); },
                                          {name, phone, address}, this));
        column->addWidget(yalidineSection(deliveryInformation, {m_destinationView}, this));
        auto* pair = new QWidget;
        auto* pairRow = new QHBoxLayout(pair);
        pairRow->setContentsMargins(0, 0, 0, 0);
        pairRow->addWidget(weight, 1);
        pairRow->addWidget(amount, 1);
        auto* dims = new QWidget;
        auto* dimsRow = new QHBoxLayout(dims);
        dimsRow->setContentsMargins(0, 0, 0, 0);
        dimsRow->addWidget(length, 1);
        dimsRow->addWidget(width, 1);
        dimsRow->addWidget(height, 1);
        column->addWidget(yalidineSection([](const i18n::Translations& t) { return t.yalidine().dialog().productInformation(); },
                                          {product, pair, dims, declared}, this));
        column->addWidget(yalidineSection(deliveryInformation, {m_freeShipping, m_pickup, m_exchange, m_productToCollect}, this));
        m_destinationView->render();
        renderSwitches();
    }

    void renderSwitches()
    {
        const i18n::Translations& tr = i18n::translationsOf(this);
        const auto& y = tr.yalidine().dialog();
        const auto& r = m_destination->request();
        if (forced())
            m_freeShipping->set(y.freeShippingForced(), y.forceFreeShippingHasBeenEnabled2(), r.freeShipping, false);
        else
            m_freeShipping->set(y.freeShipping(), y.senderPaysShippingFeesInsteadOf(), r.freeShipping, true);
        const std::optional<QString> pickupError = serverMessage("isStopDesk");
        m_pickup->set(y.pickupFromCenter(), pickupError.value_or(y.pickupFromCenter()), r.isStopDesk, true, pickupError.has_value());
        m_exchange->set(y.exchangeRequest(), y.ifThereIsProductToExchange(), r.hasExchange, true);
        m_productToCollect->setVisible(r.hasExchange);
    }

    Order m_order;
    Store m_store;
    YalidineDestination* m_destination = nullptr;
    YalidineDestinationView* m_destinationView = nullptr;
    std::vector<YalidineTextField*> m_fields;
    YalidineSwitchRow* m_freeShipping = nullptr;
    YalidineSwitchRow* m_pickup = nullptr;
    YalidineSwitchRow* m_exchange = nullptr;
    YalidineTextField* m_productToCollect = nullptr;
    std::optional<LaravelValidationError> m_inline;
};

}  // namespace

QCoro::Task<> showSendToYalidineDialog(QWidget* context, Order order, Store store, DeliveryCallsRef calls)
{
    QPointer<QWidget> guard(context);
    if (!context)
        co_return;
    const i18n::Translations& tr = i18n::translationsOf(context);
    const QString noCenters = tr.yalidine().dialog().noCentersAvailableForThisCity();
    const QString pickupMessage = tr.yalidine().validation().pickupPointMustBeSelectedWhen();
    const QString pickupField = tr.yalidine().validation().requiredWhenSelectingDeliveryToPickup();
    const QString exchangeMessage = tr.yalidine().validation().productToCollectMustBeSpecified();
    const QString exchangeField = tr.yalidine().validation().requiredWhenRequestingExchange();
    if (!store.integrations.yalidine) {
        showErrorSnackBar(context, [](const i18n::Translations& t) {
            return t.yalidine().bulkSend().yalidineIsNotConnectedToStore();
        });
        co_return;
    }
    YalidineRequestOptions options;
    options.noCentersMessage = noCenters;
    YalidineOrderCreateRequest request;
    std::exception_ptr failure;
    try {
        request = co_await buildDefaultYalidineRequest(order, store, calls, options);
    } catch (const std::exception& error) {
        qCWarning(yalidineSendLog) << "Yalidine request of order" << QString::fromStdString(order.id)
                                   << "not prepared:" << error.what();
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    if (failure) {
        showErrorSnackBar(context, yalidineRequestWording(failure));
        co_return;
    }

    auto service = std::make_shared<YalidineDeliveryService>(*store.integrations.yalidine, calls->client);
    auto* form = new YalidineSendForm(order, store, std::move(request), calls, context->window());
    QPointer<YalidineSendForm> formGuard(form);
    FormDialog::Options o;
    o.asDialog = false;
    o.submitLabel = courierSendLabel();
    o.submitIcon = courierSendIcon();
    o.fields = form;
    o.showCancelButton = true;
    o.popOnSuccess = true;
    o.validate = [formGuard] { return formGuard && formGuard->check(); };
    o.onSubmit = [formGuard, service, pickupMessage, pickupField, exchangeMessage,
                  exchangeField]() -> QCoro::Task<std::any> {
        if (!formGuard)
            co_return std::any();
        const YalidineOrderCreateRequest r = formGuard->destination()->request();
        const Order orderToSend = formGuard->order();
        std::optional<LaravelValidationError> check;
        if (r.isStopDesk && (!r.stopDeskId || r.stopDeskId->empty()))
            check = LaravelValidationError(pickupMessage.toStdString(), {{"stopdesk_id", {pickupField.toStdString()}}});
        else if (r.hasExchange && (!r.productToCollect || r.productToCollect->empty()))
            check = LaravelValidationError(exchangeMessage.toStdString(),
                                           {{"product_to_collect", {exchangeField.toStdString()}}});
        if (check) {
            formGuard->setInline(check);
            throw inlineErrorForForm(*check);
        }
        formGuard->setInline(std::nullopt);
        // The panel may close while the send is on its way: its outcome is told over the window then.
        const OutcomePlace told(formGuard);
        std::exception_ptr sendFailure;
        try {
            co_await service->send(orderToSend, r);
        } catch (...) {
            sendFailure = std::current_exception();
        }
        const YalidineSendOutcome outcome =
            yalidineSendOutcome(sendFailure, RootScope::translationsOf(formGuard ? formGuard.data() : nullptr));
        if (!told.stands() && (outcome.inlineError || outcome.snackError)) {
            told.showError(outcome.snackError ? *outcome.snackError
                                              : QString::fromStdString(outcome.inlineError->message()));
            co_return std::any();
        }
        if (outcome.inlineError) {
            if (formGuard)
                formGuard->setInline(outcome.inlineError);
            throw inlineErrorForForm(*outcome.inlineError);
        }
        // Any other failure left the order unsent too: the panel stays with what was typed.
        if (outcome.snackError)
            throw inlineErrorForForm(LaravelValidationError(outcome.snackError->toStdString(), {}));
        told.showSuccess([](const i18n::Translations& t) { return t.yalidine().dialog().orderSentSuccessfully(); });
        co_return std::any(true);
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("yalidineSendDialog"));
    StandardPanelContent::Options panelOptions;
    panelOptions.width = 520;
    auto* content = new StandardPanelContent(dialog, panelOptions);
    content->setObjectName(QStringLiteral("yalidineSendPanel"));
    openPanel(context, content);
    broadcastLanguageChange(content);
}

}  // namespace selvo::ui
