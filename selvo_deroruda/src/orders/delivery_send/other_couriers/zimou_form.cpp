#include "selvo_deroruda/src/orders/delivery_send/other_couriers/zimou_form.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_orders.h"
#include "selvo_deroruda/i18n/strings_orders_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/orders/delivery_send/other_couriers/courier_panel.h"
#include "selvo_deroruda/src/orders/delivery_send/registry/courier_registry.h"
#include "selvo/delivery/zimou/zimou_service.h"
#include "selvo_deroruda/src/kit/widgets/alert_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace selvo::ui {

namespace {

using Texts = i18n::Translations;

const i18n::TranslationsOrdersViewDialogsZimouAr& zimouTexts(const Texts& t)
{
    return t.ordersView().dialogs().zimou();
}

// The text of an integer field as its value; `fallback` when it is not one.
std::int64_t zimouValue(const QString& text, std::int64_t fallback)
{
    return yalidineWholeValue(text).value_or(fallback);
}

}  // namespace

ZimouSendForm::ZimouSendForm(Order order, std::string storeId, ZimouForm form, std::vector<ZimouState> states,
                             bool wide, QWidget* parent)
    : QWidget(parent), m_order(std::move(order)), m_storeId(std::move(storeId)), m_form(std::move(form)),
      m_states(std::move(states))
{
    setObjectName(QStringLiteral("zimouSendForm"));
    build(wide);
    render();
}

const ZimouState* ZimouSendForm::chosenState() const
{
    const auto it = std::find_if(m_states.begin(), m_states.end(), [&](const ZimouState& s) { return s.id == m_form.wilayaId; });
    return it == m_states.end() ? nullptr : &*it;
}

const ZimouCity* ZimouSendForm::chosenCity() const
{
    if (!m_form.communeId)
        return nullptr;
    const auto it = std::find_if(m_cities.begin(), m_cities.end(), [&](const ZimouCity& c) { return c.id == *m_form.communeId; });
    return it == m_cities.end() ? nullptr : &*it;
}

std::optional<QString> ZimouSendForm::serverMessage(const char* key) const
{
    if (!m_errors || !key)
        return std::nullopt;
    const auto message = m_errors->getFieldError(key);
    return message ? std::optional(courierText(*message)) : std::nullopt;
}

void ZimouSendForm::build(bool wide)
{
    const Theme& theme = RootScope::themeOf(parentWidget());

    auto text = [this](YalidineTextField::Options options, const char* key, std::function<void(const QString&)> apply) {
        auto* field = new YalidineTextField(std::move(options));
        connect(field, &YalidineTextField::edited, this, [apply = std::move(apply)](const QString& t) { apply(t); });
        m_fields.emplace_back(field, key);
        return field;
    };
    auto number = [](std::int64_t value) { return QString::number(value); };
    const ZimouForm& f = m_form;

    m_errorLines = new QLabel;
    m_errorLines->setObjectName(QStringLiteral("zimouErrorLines"));
    m_errorLines->setWordWrap(true);
    m_errorCard = new AlertCard({.icon = icons::error(), .color = theme.colors.error, .subtitle = m_errorLines});
    m_errorCard->setObjectName(QStringLiteral("zimouErrorCard"));
    m_errorCard->hide();

    m_type = new YalidinePickerField(QStringLiteral("zimouDeliveryType"), {});
    connect(m_type, &YalidinePickerField::chosen, this, [this](const QString& v) {
        m_form.deliveryType = v.toInt();
        render();
    });
    auto* first = text({.name = QStringLiteral("zimouFirstName"), .text = courierText(f.firstName),
                        .wording = courierWords([](const Texts& t) { return noestTexts(t).firstName(); },
                                                [](const YalidineRules& c) { return std::vector{c.required(), c.maxLength(100)}; })},
                       "client_first_name", [this](const QString& t) { m_form.firstName = t.toStdString(); });
    auto* last = text({.name = QStringLiteral("zimouLastName"), .text = courierText(f.lastName),
                       .wording = courierWords([](const Texts& t) { return zimouTexts(t).lastName(); },
                                               [](const YalidineRules& c) { return std::vector{c.required(), c.maxLength(100)}; })},
                      "client_last_name", [this](const QString& t) { m_form.lastName = t.toStdString(); });
    auto* phone = text({.name = QStringLiteral("zimouPhone"), .text = courierText(f.phone), .leftToRight = true,
                        .wording = courierWords([](const Texts& t) { return noestTexts(t).customerPhone(); },
                                                [](const YalidineRules& c) { return std::vector{c.required(), c.maxLength(20)}; })},
                       "client_phone", [this](const QString& t) { m_form.phone = t.toStdString(); });
    auto* phone2 = text({.name = QStringLiteral("zimouPhone2"), .text = courierText(f.phone2), .leftToRight = true,
                         .wording = courierWords([](const Texts& t) { return zimouTexts(t).secondPhoneOptional(); },
                                                 [](const YalidineRules& c) { return std::vector{optionalMaxLength(c, 20)}; })},
                        "client_phone2", [this](const QString& t) { m_form.phone2 = t.toStdString(); });
    auto* address = text({.name = QStringLiteral("zimouAddress"), .text = courierText(f.address), .lines = 2,
                          .wording = courierWords([](const Texts& t) { return zimouTexts(t).address(); },
                                                  [](const YalidineRules& c) {
                                                      return std::vector{c.required(), c.minLength(5), c.maxLength(500)};
                                                  })},
                         "client_address", [this](const QString& t) { m_form.address = t.toStdString(); });
    m_wilaya = new YalidinePickerField(QStringLiteral("zimouWilaya"), {});
    connect(m_wilaya, &YalidinePickerField::chosen, this, [this](const QString& v) { chooseWilaya(v.toLongLong()); });
    m_commune = new YalidinePickerField(QStringLiteral("zimouCommune"), {});
    connect(m_commune, &YalidinePickerField::chosen, this, [this](const QString& v) {
        m_form.communeId = v.toLongLong();
        render();
    });
    auto* description = text({.name = QStringLiteral("zimouObservation"), .text = courierText(f.observation), .lines = 2,
                              .wording = courierWords([](const Texts& t) { return noestTexts(t).productsDescription(); },
                                                      [](const YalidineRules& c) { return std::vector{c.required(), c.maxLength(1000)}; })},
                             "product", [this](const QString& t) { m_form.observation = t.toStdString(); });
    // Whole numbers only: a decimal is refused under its field, never stored as 0.
    auto* quantity = text({.name = QStringLiteral("zimouQuantity"), .text = number(f.quantity), .leftToRight = true,
                           .wording = courierWords([](const Texts& t) { return zimouTexts(t).quantity(); },
                                                   [](const YalidineRules& c) {
                                                       return std::vector{c.required(), c.wholeNumber(), c.atLeast(1)};
                                                   })},
                          "quantity", [this](const QString& t) { m_form.quantity = zimouValue(t, 1); });
    auto* price = text({.name = QStringLiteral("zimouPrice"), .text = number(f.price), .leftToRight = true,
                        .wording = courierWords([](const Texts& t) { return zimouTexts(t).priceDzd(); },
                                                [](const YalidineRules& c) {
                                                    return std::vector{c.required(), c.wholeNumber(), c.atLeast(0)};
                                                })},
                       "price", [this](const QString& t) { m_form.price = zimouValue(t, 0); });
    m_free = new YalidineSwitchRow(QStringLiteral("zimouFree"));
    connect(m_free, &YalidineSwitchRow::toggled, this, [this](bool on) { m_form.freeDelivery = on; });
    m_open = new YalidineSwitchRow(QStringLiteral("zimouCanOpen"));
    connect(m_open, &YalidineSwitchRow::toggled, this, [this](bool on) { m_form.canBeOpened = on; });

    auto* dims = new QWidget;
    dims->setObjectName(QStringLiteral("zimouDimensions"));
    auto dim = [&](const char* name, YalidineText label, std::int64_t value, std::int64_t ZimouForm::*member,
                   std::int64_t fallback) {
        auto* field = new YalidineTextField({.name = QString::fromLatin1(name), .text = number(value), .leftToRight = true,
                                             .wording = courierWords(std::move(label))});
        connect(field, &YalidineTextField::edited, this,
                [this, member, fallback](const QString& t) { m_form.*member = zimouValue(t, fallback); });
        return field;
    };
    auto* dimsColumn = new QVBoxLayout(dims);
    dimsColumn->setContentsMargins(0, 0, 0, 0);
    dimsColumn->addWidget(dim("zimouWeight", [](const Texts& t) { return t.ordersView().dialogs().weightKg(); }, f.weight,
                              &ZimouForm::weight, 1));
    auto* sizes = new QWidget;
    auto* sizesRow = new QBoxLayout(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, sizes);
    sizesRow->setContentsMargins(0, 0, 0, 0);
    sizesRow->addWidget(dim("zimouLength", [](const Texts& t) { return t.ordersView().dialogs().lengthCm(); }, f.length,
                            &ZimouForm::length, 10), 1);
    sizesRow->addWidget(dim("zimouWidth", [](const Texts& t) { return t.ordersView().dialogs().widthCm(); }, f.width,
                            &ZimouForm::width, 10), 1);
    sizesRow->addWidget(dim("zimouHeight", [](const Texts& t) { return t.ordersView().dialogs().heightCm(); }, f.height,
                            &ZimouForm::height, 10), 1);
    dimsColumn->addWidget(sizes);
    dims->hide();
    m_dimensionsToggle = new QToolButton;
    auto* toggle = m_dimensionsToggle;
    toggle->setObjectName(QStringLiteral("zimouDimensionsToggle"));
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setIcon(glyphIcon(icons::rounded("straighten"), theme.colors.onSurfaceVariant, 20));
    toggle->setCheckable(true);
    toggle->setAutoRaise(true);
    // Its text's width, not the sheet's square icon-button size, which cut the text to "…".
    toggle->setStyleSheet(QStringLiteral("QToolButton { border-radius: 12px; padding: 0px 8px; min-width: 0px;"
                                         " max-width: 480px; }"));
    connect(toggle, &QToolButton::toggled, dims, &QWidget::setVisible);
    showTexts(i18n::translationsOf(parentWidget()));
    onLanguageChange(this, [this] {
        showTexts(i18n::translationsOf(this));
        render();
    });

    auto* switches = new QWidget;
    switches->setObjectName(QStringLiteral("zimouSwitches"));
    switches->setAttribute(Qt::WA_StyledBackground);
    switches->setStyleSheet(QStringLiteral("#zimouSwitches { border: 1px solid %1; border-radius: 12px; }")
                                .arg(theme.colors.outlineVariant.name()));
    auto* switchColumn = new QVBoxLayout(switches);
    switchColumn->setContentsMargins(12, 8, 12, 8);
    switchColumn->addWidget(m_free);
    auto* divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    switchColumn->addWidget(divider);
    switchColumn->addWidget(m_open);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_errorCard);
    column->addWidget(m_type);
    column->addWidget(courierPair(first, last, wide));
    column->addWidget(courierPair(phone, phone2, wide));
    column->addWidget(address);
    column->addWidget(m_wilaya);
    column->addWidget(m_commune);
    column->addWidget(description);
    column->addWidget(courierPair(quantity, price, wide));
    column->addWidget(switches);
    column->addWidget(toggle, 0, Qt::AlignLeading);
    column->addWidget(dims);
    column->addStretch(1);
}

void ZimouSendForm::showTexts(const i18n::Translations& tr)
{
    const auto& n = noestTexts(tr);
    m_type->setLabel(n.deliveryType());
    m_wilaya->setLabel(zimouTexts(tr).wilaya());
    m_commune->setLabel(tr.ordersView().dialogs().ecomanager().commune());
    m_free->set(n.freeShipping(), n.customerDoesNotPayShippingFees(), m_form.freeDelivery, true);
    m_open->set(n.packageCanBeOpened(), n.allowCustomerToOpenPackageBefore(), m_form.canBeOpened, true);
    m_dimensionsToggle->setText(zimouTexts(tr).dimensionsAndWeightOptional());
    m_required = YalidineRules(tr).requiredText;
}

void ZimouSendForm::render()
{
    const i18n::Translations& tr = i18n::translationsOf(this);
    const auto& z = tr.ordersView().dialogs().zimou();
    const std::pair<int, QString> types[] = {{2, z.express()}, {3, z.pickupPointPointRelais()}, {11, z.flexible()}};
    std::vector<YalidinePickerField::Row> typeRows;
    QString typeText = types[0].second;
    for (const auto& [value, label] : types) {
        typeRows.push_back({QString::number(value), label, {}, true, value == m_form.deliveryType});
        if (value == m_form.deliveryType)
            typeText = label;
    }
    m_type->setRows(std::move(typeRows));
    m_type->setShown({}, typeText, false);
    m_type->setServerMessage(serverMessage("delivery_type"));

    std::vector<YalidinePickerField::Row> wilayas;
    for (const auto& s : m_states)
        wilayas.push_back({QString::number(s.id), courierText(s.name), QString::number(s.id), true, s.id == m_form.wilayaId});
    m_wilaya->setRows(std::move(wilayas));
    const ZimouState* state = chosenState();
    m_wilaya->setShown(state ? QString::number(state->id) : QString(), state ? courierText(state->name) : QString(), !state);
    // The check runs at every rendering: a preset wilaya the courier does not list is no choice.
    m_wilaya->setServerMessage(!state ? std::optional(m_required) : serverMessage("wilaya"));

    std::vector<YalidinePickerField::Row> communes;
    for (const auto& c : m_cities)
        communes.push_back({QString::number(c.id), courierText(c.name), {}, true, m_form.communeId == c.id});
    m_commune->setRows(std::move(communes));
    m_commune->setLoading(m_loading);
    const ZimouCity* city = chosenCity();
    m_commune->setShown({}, city ? courierText(city->name) : QString(), !city);
    m_commune->setVisible(state != nullptr);
    m_commune->setServerMessage(m_checked && !city ? std::optional(m_required) : serverMessage("commune"));

    for (auto& [field, key] : m_fields)
        field->setServerMessage(serverMessage(key));
    if (m_errors) {
        QStringList lines;
        for (const auto& [key, messages] : m_errors->errors())
            lines << QStringLiteral("• ") + courierText(joinTexts(messages, ", "));
        m_errorCard->setTitle(courierText(m_errors->message()));
        m_errorLines->setText(lines.join(QLatin1Char('\n')));
    }
    m_errorCard->setVisible(m_errors.has_value());
}

bool ZimouSendForm::check()
{
    m_checked = true;
    bool ok = true;
    for (auto& [field, key] : m_fields)
        ok = field->check() && ok;
    render();
    return ok && chosenState() && chosenCity();
}

Json ZimouSendForm::body() const
{
    const ZimouState* state = chosenState();
    const ZimouCity* city = chosenCity();
    return zimouSendBody(m_order, m_form, state ? state->name : std::string(), city ? city->name : std::string());
}

void ZimouSendForm::setServerErrors(LaravelValidationError error)
{
    m_errors = std::move(error);
    render();
}

void ZimouSendForm::chooseWilaya(std::int64_t id)
{
    m_form.wilayaId = id;
    m_form.communeId.reset();
    m_cities.clear();
    m_loading = true;
    render();
    loadCities(m_citiesLoad.start(), id);
}

QCoro::Task<> ZimouSendForm::loadCities(ScopedRequest request, std::int64_t id)
{
    const std::string storeId = m_storeId;
    std::vector<ZimouCity> cities;
    std::exception_ptr failure;
    try {
        cities = co_await loadZimouCities(storeId, id);
    } catch (...) {
        failure = std::current_exception();
    }
    // A late answer, or one overtaken by a newer choice, changes nothing.
    if (!request)
        co_return;
    m_loading = false;
    if (failure) {
        showErrorSnackBar(this, [why = deliveryFailureWording(failure, QStringLiteral("\n"))](const i18n::Translations& t) {
            return t.ordersView().dialogs().zimou().failedToLoadCities(QString()) + why.in(t);
        });
    } else {
        m_cities = std::move(cities);
        // The order's own commune, when the wilaya is its own and the courier lists it.
        if (!m_form.communeId)
            m_form.communeId = zimouCommuneOf(m_order, id, m_cities);
    }
    render();
}

void ZimouSendForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!m_presetLoaded && chosenState()) {
        m_presetLoaded = true;
        const std::int64_t preset = m_form.wilayaId;
        QMetaObject::invokeMethod(this, [this, preset] { chooseWilaya(preset); }, Qt::QueuedConnection);
    }
}

}  // namespace selvo::ui
