#include "selvo_deroruda/src/orders/delivery_send/other_couriers/ecomanager_form.h"

#include "selvo/core/validation_exception.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/widget_retire.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace selvo::ui {

namespace {

std::string ecoFieldText(const Json& value)
{
    if (value.isString())
        return value->get<std::string>();
    return value.isNull() ? std::string() : value->dump();
}

// First source that is present (not null).
std::string ecoFirst(const Json& payload, const char* key, std::initializer_list<std::optional<std::string>> fallbacks)
{
    if (!payload[key].isNull())
        return ecoFieldText(payload[key]);
    for (const auto& f : fallbacks)
        if (f)
            return *f;
    return {};
}

std::optional<std::string> ecoNonEmpty(std::optional<std::string> text)
{
    return text && !text->empty() ? text : std::nullopt;
}

using Texts = i18n::Translations;

const i18n::TranslationsOrdersViewDialogsAr& dialogTexts(const Texts& t)
{
    return t.ordersView().dialogs();
}

const i18n::TranslationsOrdersViewDialogsEcomanagerAr& ecoTexts(const Texts& t)
{
    return t.ordersView().dialogs().ecomanager();
}

struct ProductLine {
    QString sku, quantity, price;
};

class EcomanagerFormView final : public QWidget {
public:
    EcomanagerFormView(Order order, const Json& payload, std::optional<LaravelValidationError> error, QWidget* parent)
        : QWidget(parent), m_order(std::move(order)), m_error(std::move(error))
    {
        setObjectName(QStringLiteral("ecomanagerForm"));
        initialise(payload);
        build();
        render();
    }

    void updateValidationError(std::optional<LaravelValidationError> error)
    {
        m_error = std::move(error);
        render();
    }
    [[nodiscard]] const std::optional<LaravelValidationError>& error() const { return m_error; }

    bool check()
    {
        bool ok = true;
        for (auto& [field, key] : m_fields)
            ok = field->check() && ok;
        for (auto* field : m_productFields)
            ok = field->check() && ok;
        return ok && !m_wilaya.isEmpty() && !m_commune.isEmpty();
    }

    [[nodiscard]] EcomanagerOrder buildOrder() const
    {
        auto whole = [](const QString& text) -> std::int64_t {
            bool ok = false;
            const qlonglong value = text.trimmed().toLongLong(&ok);
            if (ok)
                return value;
            const double number = text.trimmed().toDouble(&ok);
            return ok ? roundHalfAway(number) : 0;
        };
        auto optional = [](const QString& text) {
            return text.isEmpty() ? std::nullopt : std::optional(text.toStdString());
        };
        EcomanagerOrder order;
        for (const auto& line : m_products)
            order.products.push_back({line.sku.trimmed().toStdString(), whole(line.quantity), whole(line.price)});
        order.fullName = m_name.trimmed().toStdString();
        order.telephone = m_phone.trimmed().toStdString();
        order.telephone2 = optional(m_phone2);
        order.wilaya = optional(m_wilaya);
        order.commune = optional(m_commune);
        order.address = optional(m_address);
        order.note = optional(m_note);
        order.email = m_email;
        order.refererUrl = m_referer;
        order.totalShipping = roundHalfAway(m_shipping);
        order.totalDiscount = roundHalfAway(m_discount);
        order.isStopdesk = m_stopDesk;
        order.sourceOrderId = m_sourceId;
        order.sourceOrderNumber = m_sourceNumber;
        return order;
    }

private:
    void initialise(const Json& p)
    {
        const Order& o = m_order;
        m_name = courierText(ecoFirst(p, "full_name", {o.customerName}));
        m_phone = courierText(ecoFirst(p, "telephone", {o.customerPhone}));
        const Json phone2 = o.metadata["customerPhone2"];
        m_phone2 = courierText(ecoFirst(p, "telephone_2", {phone2.isNull() ? std::nullopt : std::optional(ecoFieldText(phone2))}));
        m_wilaya = courierText(ecoFirst(p, "wilaya", {}));
        m_commune = courierText(ecoFirst(p, "commune", {}));
        m_address = courierText(ecoFirst(p, "address", {o.shippingAddress}));
        m_note = courierText(ecoFirst(p, "note", {o.customerNote, o.shippingNote}));
        m_email = ecoNonEmpty(p["email"].isNull() ? std::nullopt : std::optional(ecoFieldText(p["email"])));
        if (!m_email)
            m_email = ecoNonEmpty(o.customerEmail);
        m_referer = ecoNonEmpty(p["referer_url"].isNull() ? std::nullopt : std::optional(ecoFieldText(p["referer_url"])));
        if (!m_referer && !o.metadata["refererUrl"].isNull())
            m_referer = ecoNonEmpty(ecoFieldText(o.metadata["refererUrl"]));
        m_total = o.total.toDouble();
        m_shipping = p["total_shipping"].isNumber() ? p["total_shipping"]->get<double>()
                                                    : (o.shippingPrice ? o.shippingPrice->toDouble() : 0.0);
        m_discount = p["total_discount"].isNumber() ? p["total_discount"]->get<double>() : o.discount.toDouble();
        m_stopDesk = p["is_stopdesk"].isBool() ? p["is_stopdesk"]->get<bool>() : o.shippingType != ShippingType::home;
        m_sourceId = ecoFirst(p, "source_order_id", {o.id});
        m_sourceNumber = ecoFirst(p, "source_order_number", {o.id});
        for (const auto& line : extractEcomanagerProducts(p, o))
            m_products.push_back({courierText(line.sku), QString::number(line.quantity), QString::number(line.price)});
    }

    YalidineTextField* text(YalidineTextField::Options options, const char* key, std::function<void(const QString&)> apply)
    {
        auto* field = new YalidineTextField(std::move(options));
        connect(field, &YalidineTextField::edited, this, [apply = std::move(apply)](const QString& t) { apply(t); });
        m_fields.emplace_back(field, key);
        return field;
    }

    void build()
    {
        const Theme& theme = RootScope::themeOf(parentWidget());
        m_errorLines = new QLabel;
        m_errorLines->setObjectName(QStringLiteral("ecomanagerErrorLines"));
        m_errorLines->setWordWrap(true);
        m_errorCard = new AlertCard({.icon = icons::error(), .color = theme.colors.error, .subtitle = m_errorLines});
        m_errorCard->setObjectName(QStringLiteral("ecomanagerErrorCard"));

        auto* name = text({.name = QStringLiteral("ecoName"), .text = m_name,
                           .wording = courierWords([](const Texts& t) { return ecoTexts(t).customerName(); },
                                                   [](const YalidineRules& c) { return std::vector{c.required(), c.maxLength(100)}; })},
                          "full_name", [this](const QString& t) { m_name = t; });
        auto* phone = text({.name = QStringLiteral("ecoPhone"), .text = m_phone, .leftToRight = true,
                            .wording = courierWords([](const Texts& t) { return ecoTexts(t).phoneNumber(); },
                                                    [](const YalidineRules& c) { return std::vector{c.required(), c.maxLength(20)}; })},
                           "telephone", [this](const QString& t) { m_phone = t; });
        auto* phone2 = text({.name = QStringLiteral("ecoPhone2"), .text = m_phone2, .leftToRight = true,
                             .wording = courierWords([](const Texts& t) { return ecoTexts(t).phoneNumber2Optional(); },
                                                     [](const YalidineRules& c) { return std::vector{optionalMaxLength(c, 20)}; })},
                            "telephone_2", [this](const QString& t) { m_phone2 = t; });
        m_stateField = new YalidinePickerField(QStringLiteral("ecoWilaya"), {});
        connect(m_stateField, &YalidinePickerField::chosen, this, [this](const QString& v) {
            m_wilaya = v;
            m_commune.clear();
            render();
        });
        m_communeField = new YalidinePickerField(QStringLiteral("ecoCommune"), {});
        connect(m_communeField, &YalidinePickerField::chosen, this, [this](const QString& v) {
            m_commune = v;
            render();
        });
        auto* address = text({.name = QStringLiteral("ecoAddress"), .text = m_address, .lines = 2,
                              .wording = courierWords([](const Texts& t) { return dialogTexts(t).address(); },
                                                      [](const YalidineRules& c) { return std::vector{c.required(), c.maxLength(200)}; })},
                             "address", [this](const QString& t) { m_address = t; });
        m_stopDeskRow = new YalidineSwitchRow(QStringLiteral("ecoStopDesk"));
        connect(m_stopDeskRow, &YalidineSwitchRow::toggled, this, [this](bool on) { m_stopDesk = on; });

        m_productsBox = new QWidget;
        m_productsBox->setObjectName(QStringLiteral("ecoProducts"));
        new QVBoxLayout(m_productsBox);
        m_productsBox->layout()->setContentsMargins(0, 0, 0, 0);
        m_addProduct = new QPushButton;
        m_addProduct->setObjectName(QStringLiteral("ecoAddProduct"));
        m_addProduct->setProperty("variant", "text");
        connect(m_addProduct, &QPushButton::clicked, this, [this] {
            m_products.push_back({QString(), QStringLiteral("1"), QStringLiteral("0")});
            buildProducts();
            render();
        });
        auto* total = new YalidineTextField({.name = QStringLiteral("ecoTotal"),
                                             .text = QString::number(m_total, 'f', 2),
                                             .leftToRight = true,
                                             .wording = courierWords([](const Texts& t) { return t.ordersView().dialogs().inDzd(dialogTexts(t).totalAmount2()); })});
        total->setEnabled(false);
        auto* shipping = text({.name = QStringLiteral("ecoShipping"), .text = QString::number(m_shipping, 'f', 2),
                               .leftToRight = true,
                               .wording = courierWords(
                                   [](const Texts& t) { return t.ordersView().dialogs().inDzd(dialogTexts(t).shippingPrice()); },
                                   [](const YalidineRules& c) {
                                       return std::vector<YalidineRule>{[n = c.numericText](const QString& t) -> std::optional<QString> {
                                           bool ok = false;
                                           t.trimmed().toDouble(&ok);
                                           return t.trimmed().isEmpty() || ok ? std::nullopt : std::optional(n);
                                       }};
                                   })},
                              "total_shipping", [this](const QString& t) {
                                  bool ok = false;
                                  const double value = t.trimmed().toDouble(&ok);
                                  if (ok)
                                      m_shipping = value;
                              });
        auto* note = text({.name = QStringLiteral("ecoNote"), .text = m_note, .lines = 3,
                           .wording = courierWords([](const Texts& t) { return ecoTexts(t).notes(); },
                                                   [](const YalidineRules& c) { return std::vector{optionalMaxLength(c, 500)}; })},
                          "note", [this](const QString& t) { m_note = t; });
        m_banner = new QLabel;
        m_banner->setWordWrap(true);
        auto* info = new AlertCard({.icon = icons::infoOutline(), .color = QColor(0x1e, 0x88, 0xe5), .subtitle = m_banner});
        info->setObjectName(QStringLiteral("ecoInfoBanner"));

        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(m_errorCard);
        column->addWidget(yalidineSection([](const Texts& t) { return ecoTexts(t).customerInformation(); },
                                          {name, courierPair(phone, phone2, true)}, this));
        column->addWidget(yalidineSection([](const Texts& t) { return ecoTexts(t).deliveryInformation(); },
                                          {courierPair(m_stateField, m_communeField, true), address, m_stopDeskRow}, this));
        m_listTitle = new QLabel;
        m_listTitle->setFont(theme.text.titleSmall.font());
        column->addWidget(yalidineSection([](const Texts& t) { return dialogTexts(t).orderDetails(); },
                                          {m_listTitle, m_productsBox, m_addProduct, courierPair(total, shipping, true), note},
                                          this));
        column->addWidget(info);
        column->addStretch(1);
        buildProducts();  // and the texts
        onLanguageChange(this, [this] {
            showTexts(i18n::translationsOf(this));
            render();
        });
    }

    // The texts beside the text fields (which read their own) and the sections.
    void showTexts(const Texts& tr)
    {
        const auto& e = ecoTexts(tr);
        m_stateField->setLabel(dialogTexts(tr).state());
        m_communeField->setLabel(e.commune());
        m_stopDeskRow->set(e.pickupFromOfficeStopdesk(), e.orderWillBeDeliveredAtOffice(), m_stopDesk, true);
        m_addProduct->setText(dialogTexts(tr).addProduct());
        m_banner->setText(e.orderStatusWillBeUpdatedAutomatically());
        m_listTitle->setText(e.productsList());
        for (std::size_t i = 0; i < m_blockTitles.size(); ++i)
            m_blockTitles[i]->setText(e.product(qint64(i + 1)));
        for (QToolButton* remove : m_removes)
            remove->setToolTip(e.deleteProduct());
        m_required = YalidineRules(tr).requiredText;
    }

    // The product blocks from the lines; a removed line takes its block with it.
    void buildProducts()
    {
        const Theme& theme = RootScope::themeOf(this);
        for (auto* block : m_blocks)
            retireWidget(block);  // its namesake at its place takes the focus
        m_blocks.clear();
        m_blockTitles.clear();
        m_removes.clear();
        m_productFields.clear();
        m_productKeys.clear();
        for (std::size_t i = 0; i < m_products.size(); ++i) {
            auto* block = new QWidget;
            block->setObjectName(QStringLiteral("ecoProduct%1").arg(i));
            block->setAttribute(Qt::WA_StyledBackground);
            auto* column = new QVBoxLayout(block);
            auto* header = new QHBoxLayout;
            auto* title = new QLabel;
            title->setFont(theme.text.titleSmall.font());
            header->addWidget(title, 1);
            m_blockTitles.push_back(title);
            if (m_products.size() > 1) {
                auto* remove = new QToolButton;
                remove->setObjectName(QStringLiteral("ecoDeleteProduct%1").arg(i));
                m_removes.push_back(remove);
                remove->setIcon(glyphIcon(icons::rounded("delete"), theme.colors.error, 20));
                remove->setAutoRaise(true);
                connect(remove, &QToolButton::clicked, this, [this, i] {
                    m_products.erase(m_products.begin() + long(i));
                    buildProducts();
                    render();
                });
                header->addWidget(remove);
            }
            column->addLayout(header);
            auto field = [&](const char* name, YalidineText label, const QString& value, const char* key,
                             CourierChecks checks, QString ProductLine::*member) {
                auto* f = new YalidineTextField({.name = QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i),
                                                 .text = value, .leftToRight = true,
                                                 .wording = courierWords(std::move(label), std::move(checks))});
                connect(f, &YalidineTextField::edited, this, [this, i, member](const QString& t) { m_products[i].*member = t; });
                m_productFields.push_back(f);
                m_productKeys.emplace_back(i, key);
                return f;
            };
            const ProductLine& line = m_products[i];
            column->addWidget(field(
                "ecoSku", [](const Texts& t) { return ecoTexts(t).sku(); }, line.sku, "sku",
                [](const YalidineRules& c) { return std::vector{c.required()}; }, &ProductLine::sku));
            auto* quantity = field(
                "ecoQuantity", [](const Texts& t) { return ecoTexts(t).quantity(); }, line.quantity, "quantity",
                [](const YalidineRules& c) { return std::vector{c.required(), c.wholeNumber(), c.atLeast(1)}; },
                &ProductLine::quantity);
            auto* price = field(
                "ecoPrice", [](const Texts& t) { return t.ordersView().dialogs().inDzd(dialogTexts(t).price()); }, line.price,
                "price", [](const YalidineRules& c) { return std::vector{c.required(), c.wholeNumber(), c.atLeast(0)}; },
                &ProductLine::price);
            column->addWidget(courierPair(quantity, price, true));
            m_productsBox->layout()->addWidget(block);
            m_blocks.push_back(block);
        }
        showTexts(i18n::translationsOf(this));
    }

    // "products.<i>.<field>", then "products.<field>", then the field alone.
    [[nodiscard]] std::optional<std::string> productKey(std::size_t index, const char* field) const
    {
        if (!m_error)
            return std::nullopt;
        for (const std::string& key : {"products." + std::to_string(index) + "." + field,
                                       std::string("products.") + field, std::string(field)})
            if (m_error->hasFieldError(key))
                return key;
        return std::nullopt;
    }

    [[nodiscard]] std::optional<QString> message(const std::string& key) const
    {
        if (!m_error)
            return std::nullopt;
        const auto first = m_error->getFieldError(key);
        return first ? std::optional(courierText(*first)) : std::nullopt;
    }

    void render()
    {
        std::vector<YalidinePickerField::Row> states;
        QString stateShown;
        for (const auto& s : menuStatesOf(this)) {
            const bool on = s.code == m_wilaya;
            states.push_back({s.code, s.code + QStringLiteral(" - ") + s.name.trimmed(), {}, true, on});
            if (on)
                stateShown = s.code + QStringLiteral(" - ") + s.name.trimmed();
        }
        m_stateField->setRows(std::move(states));
        m_stateField->setShown({}, stateShown, stateShown.isEmpty());
        // A preset the list lacks stays the value and passes the check.
        m_stateField->setServerMessage(m_wilaya.isEmpty() ? std::optional(m_required) : message("wilaya"));
        std::vector<YalidinePickerField::Row> communes;
        QString communeShown;
        if (!m_wilaya.isEmpty())
            for (const auto& c : getCitiesByStateCode(m_wilaya)) {
                const bool on = c.code == m_commune;
                communes.push_back({c.code, c.name, {}, true, on});
                if (on)
                    communeShown = c.name;
            }
        m_communeField->setRows(std::move(communes));
        m_communeField->setShown({}, communeShown, communeShown.isEmpty());
        m_communeField->setServerMessage(m_commune.isEmpty() ? std::optional(m_required) : message("commune"));
        for (auto& [field, key] : m_fields)
            field->setServerMessage(message(key));
        const Theme& theme = RootScope::themeOf(this);
        std::vector<bool> marked(m_blocks.size(), false);
        for (std::size_t k = 0; k < m_productFields.size(); ++k) {
            const auto& [index, field] = m_productKeys[k];
            const auto key = productKey(index, field);
            m_productFields[k]->setServerMessage(key ? message(*key) : std::nullopt);
            if (key)
                marked[index] = true;
        }
        for (std::size_t i = 0; i < m_blocks.size(); ++i)
            m_blocks[i]->setStyleSheet(QStringLiteral("#ecoProduct%1 { border: 1px solid %2; border-radius: 12px; }")
                                           .arg(i)
                                           .arg(marked[i] ? QColor(0xef, 0x9a, 0x9a).name() : theme.colors.outlineVariant.name()));
        if (m_error) {
            QStringList lines;
            for (const auto& [key, messages] : m_error->errors())
                lines << QStringLiteral("• ") + courierText(joinTexts(messages, ", "));
            m_errorCard->setTitle(courierText(m_error->message()));
            m_errorLines->setText(lines.join(QLatin1Char('\n')));
        }
        m_errorCard->setVisible(m_error.has_value());
    }

    Order m_order;
    std::optional<LaravelValidationError> m_error;
    QString m_name, m_phone, m_phone2, m_wilaya, m_commune, m_address, m_note;
    std::optional<std::string> m_email, m_referer;
    double m_total = 0, m_shipping = 0, m_discount = 0;
    bool m_stopDesk = false;
    std::string m_sourceId, m_sourceNumber;
    std::vector<ProductLine> m_products;
    QString m_required;
    std::vector<std::pair<YalidineTextField*, const char*>> m_fields;
    std::vector<YalidineTextField*> m_productFields;
    std::vector<std::pair<std::size_t, const char*>> m_productKeys;
    std::vector<QWidget*> m_blocks;
    std::vector<QLabel*> m_blockTitles;
    std::vector<QToolButton*> m_removes;
    AlertCard* m_errorCard = nullptr;
    QLabel* m_errorLines = nullptr;
    YalidinePickerField* m_stateField = nullptr;
    YalidinePickerField* m_communeField = nullptr;
    YalidineSwitchRow* m_stopDeskRow = nullptr;
    QPushButton* m_addProduct = nullptr;
    QLabel* m_banner = nullptr;
    QLabel* m_listTitle = nullptr;
    QWidget* m_productsBox = nullptr;
};

}  // namespace

QCoro::Task<std::optional<EcomanagerOrder>> showEditEcomanagerOrder(QWidget* context, Order order,
                                                                    EcomanagerFormOptions options)
{
    if (!context)
        co_return std::nullopt;
    const QString correct = i18n::translationsOf(context).ordersView().dialogs().ecomanager().correctHighlightedFields();
    auto* form = new EcomanagerFormView(std::move(order), options.payload, options.error, context->window());
    QPointer<EcomanagerFormView> formGuard(form);
    FormDialog::Options o;
    o.title = options.title;
    o.submitLabel = options.submitLabel;
    o.submitIcon = options.submitIcon;
    o.fields = form;
    o.asDialog = false;
    o.showCancelButton = true;
    o.popOnSuccess = true;
    o.validate = [formGuard] { return formGuard && formGuard->check(); };
    o.onSubmit = [formGuard, onSubmit = options.onSubmit, correct]() -> QCoro::Task<std::any> {
        if (!formGuard)
            co_return std::any();
        const EcomanagerOrder record = formGuard->buildOrder();
        if (!onSubmit)
            co_return std::any(record);
        const EcomanagerOnSubmit submit = onSubmit;
        const EcomanagerSyncError sync = [formGuard](std::optional<LaravelValidationError> error) {
            if (formGuard)
                formGuard->updateValidationError(std::move(error));
        };
        const OutcomePlace form(formGuard);
        const bool accepted = co_await submit(record, sync);
        if (accepted)
            co_return std::any(record);
        // The submit told its refusal; a form closed meanwhile has nothing more to say.
        if (!form.stands())
            co_return std::any();
        const std::string message = formGuard && formGuard->error() ? formGuard->error()->message() : correct.toStdString();
        throw SelvoValidationException({SelvoViolation{message, std::nullopt, std::nullopt}});
    };
    auto* dialog = new FormDialog(std::move(o));
    dialog->setObjectName(QStringLiteral("ecomanagerFormDialog"));
    dialog->setContentsMargins(16, 0, 16, 0);
    StandardPanelContent::Options panelOptions;
    panelOptions.width = 560;
    auto* content = new StandardPanelContent(dialog, panelOptions);
    content->setObjectName(QStringLiteral("ecomanagerPanel"));
    Route* route = openPanel(context, content);
    broadcastLanguageChange(content);
    auto result = route->result<EcomanagerOrder>();
    co_return co_await result;
}

}  // namespace selvo::ui
