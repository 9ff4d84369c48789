#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_edit_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/strings_yalidine.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_destination_view.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_form_parts.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

const auto& labelsOf(const i18n::Translations& texts)
{
    return texts.app().orders().dialogs().yalidine();
}

class YalidineEditForm final : public QWidget {
public:
    YalidineEditForm(YalidineOrderCreateRequest request, std::optional<LaravelValidationError> errors, Order order,
                     Store store, DeliveryCallsRef calls, QWidget* parent)
        : QWidget(parent), m_errors(std::move(errors)), m_store(std::move(store))
    {
        setObjectName(QStringLiteral("yalidineEditForm"));
        m_destination = new YalidineDestination(YalidineLoaderMode::edit, std::move(order), m_store, std::move(request),
                                                std::move(calls),
                                                [this](const QString& id) { return i18n::translationsOf(this).ordersView().dialogs().center(id); },
                                                this);
        build();
        connect(m_destination, &YalidineDestination::changed, this, [this] { renderSwitches(); });
    }

    [[nodiscard]] YalidineDestination* destination() const { return m_destination; }

    // 440 wide where the window has room, narrower where it has not: a minimum
    // would cut the end of its rows (the switches) off in a narrow window.
    [[nodiscard]] QSize sizeHint() const override
    {
        QSize hint = QWidget::sizeHint();
        hint.setWidth(std::max(hint.width(), 440));
        return hint;
    }

    bool check()
    {
        bool ok = true;
        for (auto* f : m_fields)
            ok = f->check() && ok;
        if (m_destination->request().isStopDesk)
            ok = m_center->check() && ok;
        return ok;
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Once, after the first frame; redraws never ask again.
        if (!m_destination->initialLoadStarted())
            QMetaObject::invokeMethod(m_destination, [d = m_destination] { d->initialLoad(); }, Qt::QueuedConnection);
    }

    // The fields, headings and the centre follow the language themselves.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::LanguageChange && m_insurance)
            renderSwitches();
    }

private:
    [[nodiscard]] std::optional<QString> serverMessage(const char* key) const
    {
        if (!m_errors || !key || !*key)
            return std::nullopt;
        if (auto m = m_errors->getFieldError(key))
            return QString::fromStdString(*m);
        return std::nullopt;
    }

    YalidineTextField* field(YalidineTextField::Options options, const char* serverKey,
                             std::function<void(YalidineOrderCreateRequest&, const QString&)> apply, bool ruled = true)
    {
        options.serverMessage = serverMessage(serverKey);
        auto* f = new YalidineTextField(std::move(options));
        connect(f, &YalidineTextField::edited, this, [this, apply = std::move(apply)](const QString& text) {
            m_destination->update([&](YalidineOrderCreateRequest& r) { apply(r, text); });
        });
        if (ruled)
            m_fields.push_back(f);
        return f;
    }

    void build()
    {
        const Theme& theme = RootScope::themeOf(parentWidget());
        const auto& r = m_destination->request();
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);

        if (m_errors) {
            QStringList lines;
            for (const auto& [key, messages] : m_errors->errors()) {
                QStringList joined;
                for (const auto& m : messages)
                    joined << QString::fromStdString(m);
                lines << QStringLiteral("• ") + joined.join(QStringLiteral(", "));
            }
            // Made inside the form: shown without a parent it would open as a window.
            auto* body = new QLabel(lines.join(QLatin1Char('\n')), this);
            body->setObjectName(QStringLiteral("yalidineEditErrorLines"));
            body->setWordWrap(true);
            body->setVisible(!lines.isEmpty());
            auto* card = new AlertCard({icons::error(), theme.colors.error, QString::fromStdString(m_errors->message()), body});
            card->setObjectName(QStringLiteral("yalidineEditErrors"));
            column->addWidget(card);
        }

        auto* name = field({.name = QStringLiteral("customerName"), .text = QString::fromStdString(r.firstName),
                            .wording = [](const i18n::Translations& t) {
                                const YalidineRules rules(t);
                                return YalidineFieldWords{.label = labelsOf(t).customerName(),
                                                          .rules = {rules.required(), rules.maxLength(100)}};
                            }},
                           "firstname", [](auto& q, const QString& t) { q.firstName = t.toStdString(); });
        auto* phone = field({.name = QStringLiteral("contactPhone"), .text = QString::fromStdString(r.contactPhone),
                             .leftToRight = true,
                             .wording = [](const i18n::Translations& t) {
                                 return YalidineFieldWords{.label = labelsOf(t).customerPhone(),
                                                           .rules = {YalidineRules(t).required()}};
                             }},
                            "contact_phone", [](auto& q, const QString& t) { q.contactPhone = t.toStdString(); });
        auto* address = field({.name = QStringLiteral("address"), .text = QString::fromStdString(r.address),
                               .wording = [](const i18n::Translations& t) {
                                   const YalidineRules rules(t);
                                   return YalidineFieldWords{.label = labelsOf(t).customerAddress(),
                                                             .rules = {rules.required(), rules.maxLength(200)}};
                               }},
                              "address", [](auto& q, const QString& t) { q.address = t.toStdString(); });
        column->addWidget(yalidineSection([](const i18n::Translations& t) { return t.yalidine().dialog().customerInformation(); },
                                          {name, phone, address}, this));

        auto* destinationView = new YalidineDestinationView(
            m_destination, {.sideBySide = false, .sendPanel = false,
                            .serverMessage = [this](const char* key) { return serverMessage(key); }});
        column->addWidget(yalidineSection([](const i18n::Translations& t) { return t.yalidine().dialog().deliveryInformation(); },
                                          {destinationView}, this));
        destinationView->render();

        auto* product = field({.name = QStringLiteral("productList"), .text = QString::fromStdString(r.productList),
                               .wording = [](const i18n::Translations& t) {
                                   const YalidineRules rules(t);
                                   const auto& y = t.yalidine().dialog();
                                   return YalidineFieldWords{y.productDescription(), y.exampleSmartphoneBooksClothes(),
                                                             {rules.required(), rules.maxLength(500)}};
                               }},
                              "product_list", [](auto& q, const QString& t) { q.productList = t.toStdString(); });
        // A decimal amount is refused under the field, never stored as 0.
        auto* amount = field({.name = QStringLiteral("price"), .text = QString::number(r.price), .leftToRight = true,
                              .wording = [](const i18n::Translations& t) {
                                  const YalidineRules rules(t);
                                  return YalidineFieldWords{.label = t.yalidine().dialog().totalAmount(),
                                                            .rules = {rules.required(), rules.wholeNumber()}};
                              }},
                             "price", [](auto& q, const QString& t) {
                                 if (const auto v = yalidineWholeValue(t))
                                     q.price = *v;
                                 else if (t.trimmed().isEmpty())
                                     q.price = 0;
                             });
        auto number = [&](const char* key, QString (*label)(const i18n::Translations&), std::int64_t value,
                          std::int64_t YalidineOrderCreateRequest::*member) {
            return field({.name = QString::fromLatin1(key), .text = QString::number(value), .leftToRight = true,
                          .wording = [label](const i18n::Translations& t) { return YalidineFieldWords{.label = label(t)}; }},
                         "", [member](auto& q, const QString& t) { q.*member = yalidineWholeValue(t).value_or(0); },
                         false);
        };
        auto* dims = new QWidget;
        auto* dimsRow = new QHBoxLayout(dims);
        dimsRow->setContentsMargins(0, 0, 0, 0);
        dimsRow->addWidget(number("length", [](const i18n::Translations& t) { return t.ordersView().dialogs().lengthCm(); },
                                  r.length, &YalidineOrderCreateRequest::length),
                           1);
        dimsRow->addWidget(number("width", [](const i18n::Translations& t) { return t.ordersView().dialogs().widthCm(); },
                                  r.width, &YalidineOrderCreateRequest::width),
                           1);
        dimsRow->addWidget(number("height", [](const i18n::Translations& t) { return t.ordersView().dialogs().heightCm(); },
                                  r.height, &YalidineOrderCreateRequest::height),
                           1);
        auto* weight = number("weight", [](const i18n::Translations& t) { return t.yalidine().dialog().weightKg(); }, r.weight,
                              &YalidineOrderCreateRequest::weight);

        m_insurance = new YalidineSwitchRow(QStringLiteral("insurance"));
        connect(m_insurance, &YalidineSwitchRow::toggled, this,
                [this](bool on) { m_destination->update([on](auto& q) { q.doInsurance = on; }); });
        m_freeShipping = new YalidineSwitchRow(QStringLiteral("freeShipping"));
        connect(m_freeShipping, &YalidineSwitchRow::toggled, this,
                [this](bool on) { m_destination->update([on](auto& q) { q.freeShipping = on; }); });
        m_pickup = new YalidineSwitchRow(QStringLiteral("pickup"));
        connect(m_pickup, &YalidineSwitchRow::toggled, this, [this](bool on) { m_destination->setPickup(on); });
        m_center = new YalidineCenterSelect(m_destination, [this](const char* key) { return serverMessage(key); });
        column->addWidget(yalidineSection([](const i18n::Translations& t) { return t.ordersView().dialogs().parcelInformation(); },
                                          {product, amount, dims, weight, m_insurance, m_freeShipping, m_pickup, m_center},
                                          this));
        renderSwitches();
    }

    void renderSwitches()
    {
        const i18n::Translations& tr = i18n::translationsOf(this);
        const auto& y = tr.yalidine().dialog();
        const auto& d = tr.ordersView().dialogs();
        const auto& r = m_destination->request();
        const bool forced = m_store.integrations.yalidine && m_store.integrations.yalidine->forceFreeShipping;
        m_insurance->set(d.insurance(), d.ifInsured1FeeOfDeclared(), r.doInsurance, true);
        if (forced)
            m_freeShipping->set(y.freeShippingForced(), y.forceFreeShippingHasBeenEnabled2(), r.freeShipping, false);
        else
            m_freeShipping->set(y.freeShipping(), y.senderPaysShippingFeesInsteadOf(), r.freeShipping, true);
        m_pickup->set(y.deliveryToPickupPoint(), y.deliverPackageToPickupPointInstead(), r.isStopDesk, true);
        m_center->setVisible(r.isStopDesk);
    }

    std::optional<LaravelValidationError> m_errors;
    Store m_store;
    YalidineDestination* m_destination = nullptr;
    std::vector<YalidineTextField*> m_fields;
    YalidineSwitchRow* m_insurance = nullptr;
    YalidineSwitchRow* m_freeShipping = nullptr;
    YalidineSwitchRow* m_pickup = nullptr;
    YalidineCenterSelect* m_center = nullptr;
};

}  // namespace

QCoro::Task<std::optional<YalidineOrderCreateRequest>> showEditYalidineOrder(
    QWidget* context, Glyph submitIcon, Wording submitLabel, YalidineOrderCreateRequest request,
    std::optional<LaravelValidationError> errors, Order order, Store store, Wording title, DeliveryCallsRef calls)
{
    (void)submitIcon;  // the frame's submit carries its own icon
    if (!context)
        co_return std::nullopt;
    auto* form = new YalidineEditForm(std::move(request), std::move(errors), std::move(order), std::move(store),
                                      std::move(calls), context->window());
    QPointer<YalidineEditForm> formGuard(form);
    FormDialog::Options o;
    o.title = std::move(title);
    o.fields = form;
    o.submitLabel = std::move(submitLabel);
    o.showCancelButton = true;
    o.popOnSuccess = true;
    o.fullscreenOnMobile = false;
    o.validate = [formGuard] { return formGuard && formGuard->check(); };
    o.onSubmit = [formGuard]() -> QCoro::Task<std::any> {
        if (!formGuard)
            co_return std::any();
        YalidineOrderCreateRequest edited = formGuard->destination()->request();
        co_return std::any(std::move(edited));
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("yalidineEditDialog"));
    auto showing = showFormDialog<YalidineOrderCreateRequest>(context, dialog);
    broadcastLanguageChange(dialog);
    co_return co_await std::move(showing);
}

}  // namespace selvo::ui
