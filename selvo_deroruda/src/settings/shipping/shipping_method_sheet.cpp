#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/enum_table.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/named_values.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/settings/shipping/rates_table.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_form.h"
#include "selvo_deroruda/src/settings/shipping/shipping_method_sheet.h"
#include "selvo_deroruda/src/settings/shipping/shipping_methods_page.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace selvo::ui {

std::optional<QString> sheetNameError(const i18n::Translations& t, const QString& name)
{
    const auto& rules = t.merchantStoreProductsCreateView().editor().rules();
    if (name.trimmed().isEmpty())
        return rules.required();
    if (name.size() > 32)
        return rules.maxLength(32);
    return std::nullopt;
}

std::optional<QString> sheetRateError(const i18n::Translations& t, const QString& text)
{
    const auto& rules = t.merchantStoreProductsCreateView().editor().rules();
    const std::optional<Number> value = readRate(text);
    if (!value)
        return rules.numeric();
    if (value->toDouble() > 100000)
        return rules.atMost(QStringLiteral("100000"));
    if (value->toDouble() < 0)
        return rules.atLeast(QStringLiteral("0"));
    return std::nullopt;
}

QStringList sheetRateTexts(const ShippingRatesTable& stored)
{
    QStringList texts;
    for (const auto& [desk, home] : rateTextsOf(stored))
        texts << (!desk.isEmpty() ? desk : !home.isEmpty() ? home : QStringLiteral("0"));
    return texts;
}

ShippingRatesTable sheetRatesOf(const QStringList& typed, const ShippingRatesTable& stored)
{
    const QStringList opened = sheetRateTexts(stored);
    std::vector<ShippingRateRow> rows;
    rows.reserve(kWilayaCount);
    for (int i = 0; i < kWilayaCount; ++i) {
        const QString text = i < typed.size() ? typed[i].trimmed() : opened[i];
        if (text == opened[i]) {
            rows.push_back(static_cast<std::size_t>(i) < stored.size() ? stored[static_cast<std::size_t>(i)]
                                                                       : ShippingRateRow());
            continue;
        }
        const std::optional<Number> price = readRate(text);
        rows.emplace_back(List<std::optional<Number>>({price, price}));
    }
    return ShippingRatesTable(std::move(rows));
}

ShippingRatesTable sheetRatesOver(const ShippingRatesTable& opened, const ShippingRatesTable& mine,
                                  const ShippingRatesTable& fresh)
{
    const auto row = [](const ShippingRatesTable& table, std::size_t i) { return i < table.size() ? table[i] : ShippingRateRow(); };
    std::vector<ShippingRateRow> rows;
    const std::size_t count = std::max(mine.size(), fresh.size());
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        rows.push_back(row(mine, i) == row(opened, i) ? row(fresh, i) : row(mine, i));
    return ShippingRatesTable(std::move(rows));
}

std::optional<SheetChangedMeanwhile> sheetChangedMeanwhile(const SheetValues& opened, const SheetValues& values,
                                                          const ShippingMethod& fresh)
{
    using selvo::model::changedOnBoth;
    const auto text = [](const std::optional<std::string>& value) {
        return value ? std::optional(QString::fromStdString(*value)) : std::nullopt;
    };
    const auto wire = [](auto value) {
        const std::string_view shown = wireString(value);
        return QString::fromUtf8(shown.data(), qsizetype(shown.size()));
    };
    SheetValues base = opened;
    std::vector<std::string> keys;
    const auto check = [&](const char* key, auto SheetValues::*field, const auto& stored) {
        if (changedOnBoth(opened.*field, values.*field, stored)) {
            keys.emplace_back(key);
            base.*field = stored;
        }
    };
    check("name", &SheetValues::name, QString::fromStdString(fresh.name));
    check("status", &SheetValues::status, fresh.status);
    check("policy", &SheetValues::policy, fresh.policy);
    check("logoUrl", &SheetValues::logoUrl, text(fresh.logoUrl));
    check("ondarkLogoUrl", &SheetValues::ondarkLogoUrl, text(fresh.ondarkLogoUrl));
    const auto row = [](const ShippingRatesTable& table, std::size_t i) { return i < table.size() ? table[i] : ShippingRateRow(); };
    std::vector<ShippingRateRow> rows(opened.rates.begin(), opened.rates.end());
    std::vector<std::size_t> wilayas;
    for (std::size_t i = 0; i < std::size_t(kWilayaCount); ++i)
        if (changedOnBoth(row(opened.rates, i), row(values.rates, i), row(fresh.rates, i))) {
            wilayas.push_back(i);
            rows.resize(std::max(rows.size(), i + 1));
            rows[i] = row(fresh.rates, i);
        }
    if (keys.empty() && wilayas.empty())
        return std::nullopt;
    base.rates = ShippingRatesTable(std::move(rows));
    const QStringList prices = sheetRateTexts(fresh.rates);
    Wording wording = [keys, wilayas, prices, fresh, wire](const i18n::Translations& t) {
        const auto& m = t.settingsView().shippingMethods();
        std::vector<NamedValue> entries{
            {"name", m.shippingMethodName(), QString::fromStdString(fresh.name)},
            {"status", m.status(), wire(fresh.status)},
            {"policy", m.visibilityPolicy(), wire(fresh.policy)},
            {"logoUrl", m.lightModeImage(), {}},
            {"ondarkLogoUrl", m.darkModeImage(), {}},
        };
        std::set<std::string> named(keys.begin(), keys.end());
        const QList<StateRecord> states = getAllStates();
        const QStringList names = wilayaNames(t);
        std::vector<std::string> rowKeys;  // what the entries point at while namedValues runs
        rowKeys.reserve(wilayas.size());
        for (const std::size_t i : wilayas) {
            rowKeys.push_back("rates/" + std::to_string(i));
            named.insert(rowKeys.back());
            const QString label = qsizetype(i) < states.size() ? names[qsizetype(i)] + u' ' + states[qsizetype(i)].code
                                                               : QString::number(i + 1);
            entries.push_back({rowKeys.back(), label, qsizetype(i) < prices.size() ? prices[qsizetype(i)] : QString()});
        }
        return t.settingsView().messages().fieldsChangedMeanwhile(namedValues(named, entries, t));
    };
    return SheetChangedMeanwhile{std::move(base), std::move(wording)};
}

namespace {

// The sheet's own keys on a create or an update body.
template <typename Body>
Body withSheetValues(Body body, const SheetValues& values)
{
    body.name = values.name.toStdString();
    body.status = values.status;
    body.policy = values.policy;
    if (values.logoUrl)
        body.logoUrl = values.logoUrl->toStdString();
    if (values.ondarkLogoUrl)
        body.ondarkLogoUrl = values.ondarkLogoUrl->toStdString();
    body.rates = values.rates;
    return body;
}

}  // namespace

ShippingMethodUpdate sheetUpdateOf(const SheetValues& opened, const SheetValues& values)
{
    ShippingMethodUpdate body = withSheetValues(ShippingMethodUpdate{}, values);
    if (values.name == opened.name)
        body.name.reset();
    if (values.status == opened.status)
        body.status.reset();
    if (values.policy == opened.policy)
        body.policy.reset();
    if (values.logoUrl == opened.logoUrl)
        body.logoUrl.reset();
    else if (!values.logoUrl)
        body.setToNull.emplace_back("logoUrl");  // removed in the sheet
    if (values.ondarkLogoUrl == opened.ondarkLogoUrl)
        body.ondarkLogoUrl.reset();
    else if (!values.ondarkLogoUrl)
        body.setToNull.emplace_back("ondarkLogoUrl");
    if (values.rates == opened.rates)
        body.rates.reset();
    return body;
}

ShippingMethodCreate sheetCreateOf(const QString& storeId, const SheetValues& values)
{
    ShippingMethodCreate create;
    create.storeId = storeId.toStdString();
    return withSheetValues(std::move(create), values);
}

namespace {

QLabel* messageLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, RootScope::themeOf(parent).colors.error);
    label->setPalette(palette);
    label->hide();
    return label;
}

void showMessage(QLabel* label, const std::optional<QString>& message)
{
    label->setText(message.value_or(QString()));
    label->setVisible(message.has_value());
}

QLabel* sectionTile(QWidget* parent, const char* icon, const QString& text)
{
    const Theme& theme = RootScope::themeOf(parent);
    auto* label = new QLabel(parent);
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, theme.colors.onSurfaceVariant);
    label->setPalette(palette);
    label->setFont(theme.text.titleSmall.withWeight(600).font());
    (void)icon;
    return label;
}

template <typename E>
QComboBox* enumBox(QWidget* parent, const QString& name, std::initializer_list<E> values, E current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (E value : values) {
        box->addItem(QString::fromLatin1(wireString(value).data(), qsizetype(wireString(value).size())),
                     QVariant::fromValue(int(value)));
        if (value == current)
            box->setCurrentIndex(box->count() - 1);
    }
    return box;
}

// The sheet's fields and their checks.
struct SheetForm {
    QLineEdit* name = nullptr;
    QLabel* nameMessage = nullptr;
    QComboBox* status = nullptr;
    QComboBox* policy = nullptr;
    std::vector<std::pair<QLineEdit*, QLabel*>> rates;
    ShippingRatesTable storedRates;
    std::optional<QString> logoUrl;
    std::optional<QString> ondarkLogoUrl;

    bool validate(const i18n::Translations& t) const
    {
        bool valid = true;
        const auto nameError = sheetNameError(t, name->text());
        showMessage(nameMessage, nameError);
        valid = !nameError;
        for (const auto& [field, message] : rates) {
            const auto error = sheetRateError(t, field->text());
            showMessage(message, error);
            valid = valid && !error;
        }
        return valid;
    }

    [[nodiscard]] SheetValues values() const
    {
        QStringList typed;
        for (const auto& [field, message] : rates)
            typed << field->text();
        return {name->text(), ShippingMethodStatus(status->currentData().toInt()),
                ShippingMethodPolicy(policy->currentData().toInt()), logoUrl, ondarkLogoUrl,
                sheetRatesOf(typed, storedRates)};
    }
};

}  // namespace

QCoro::Task<std::optional<ShippingMethod>> showShippingMethodSheet(QWidget* context, ShippingCallsRef calls,
                                                                   QString storeId, std::optional<ShippingMethod> method)
{
    const auto& t = i18n::translationsOf(context);
    const auto& m = t.settingsView().shippingMethods();
    const QString methodId = method ? QString::fromStdString(method->id) : QString::fromStdString(createCuid2());
    auto form = std::make_shared<SheetForm>();
    if (method) {
        form->storedRates = method->rates;
        form->logoUrl = method->logoUrl ? std::optional(QString::fromStdString(*method->logoUrl)) : std::nullopt;
        form->ondarkLogoUrl =
            method->ondarkLogoUrl ? std::optional(QString::fromStdString(*method->ondarkLogoUrl)) : std::nullopt;
    }

    auto* fields = new QWidget(OverlayHost::rootOf(context)->window());
    fields->setObjectName(QStringLiteral("shippingMethodSheetFields"));
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    auto* images = new QHBoxLayout;
    images->setSpacing(16);
    for (bool dark : {false, true}) {
        auto* box = new QVBoxLayout;
        box->addWidget(new QLabel(dark ? m.darkModeImage() : m.lightModeImage(), fields));
        ImageFieldOptions options;
        options.allowCompression = false;
        if (!dark)
            options.folder = QStringLiteral("stores/") + storeId + QStringLiteral("/shipping_methods/") + methodId;
        auto* picker = new ImagePickerAndUploader(options, fields);
        picker->setObjectName(dark ? QStringLiteral("methodDarkImage") : QStringLiteral("methodLightImage"));
        picker->setMinimumHeight(120);
        QObject::connect(picker, &ImagePickerAndUploader::uploaded, fields, [form, dark](const QString& url) {
            (dark ? form->ondarkLogoUrl : form->logoUrl) = url;
        });
        QObject::connect(picker, &ImagePickerAndUploader::removed, fields,
                         [form, dark] { (dark ? form->ondarkLogoUrl : form->logoUrl).reset(); });
        box->addWidget(picker);
        images->addLayout(box, 1);
    }
    column->addLayout(images);
    column->addSpacing(16);
    column->addWidget(sectionTile(fields, "info", m.secondaryData()));
    form->name = new QLineEdit(method ? QString::fromStdString(method->name) : QString(), fields);
    form->name->setObjectName(QStringLiteral("sheetName"));
    form->name->setPlaceholderText(m.shippingMethodName());
    form->nameMessage = messageLabel(fields, QStringLiteral("sheetNameMessage"));
    column->addWidget(new QLabel(m.shippingMethodName(), fields));
    column->addWidget(form->name);
    column->addWidget(form->nameMessage);
    column->addWidget(sectionTile(fields, "visibility", m.visibility()));
    column->addWidget(new QLabel(m.status(), fields));
    form->status = enumBox(fields, QStringLiteral("sheetStatus"),
                           {ShippingMethodStatus::draft, ShippingMethodStatus::published, ShippingMethodStatus::archived},
                           method ? method->status : ShippingMethodStatus::published);
    column->addWidget(form->status);
    column->addSpacing(16);
    column->addWidget(new QLabel(m.visibilityPolicy(), fields));
    form->policy = enumBox(fields, QStringLiteral("sheetPolicy"),
                           {ShippingMethodPolicy::private_, ShippingMethodPolicy::public_},
                           method ? method->policy : ShippingMethodPolicy::private_);
    column->addWidget(form->policy);
    column->addSpacing(16);
    column->addWidget(sectionTile(fields, "wallet", m.deliveryPricesByState()));
    const QList<StateRecord> states = getAllStates();
    const QStringList prices = sheetRateTexts(form->storedRates);
    for (int i = 0; i < states.size(); ++i) {
        auto* field = new QLineEdit(i < prices.size() ? prices[i] : QStringLiteral("0"), fields);
        field->setObjectName(QStringLiteral("sheetRate-") + states[i].code);
        auto* message = messageLabel(fields, QStringLiteral("sheetRateMessage-") + states[i].code);
        column->addWidget(new QLabel(states[i].name + u' ' + states[i].code, fields));
        column->addWidget(field);
        column->addWidget(message);
        column->addSpacing(8);
        QObject::connect(field, &QLineEdit::textEdited, message, [message, field] {
            showMessage(message, sheetRateError(i18n::translationsOf(field), field->text()));
        });
        form->rates.emplace_back(field, message);
    }
    QObject::connect(form->name, &QLineEdit::textEdited, form->nameMessage, [form] {
        showMessage(form->nameMessage, sheetNameError(i18n::translationsOf(form->name), form->name->text()));
    });

    // What an update compares with: fields left as they opened are not sent.
    // A refusal over a teammate's change leaves in it the stored values of the fields it names.
    const auto opened = std::make_shared<SheetValues>(form->values());
    QPointer<ReraviriStoresBloc> stores = ReraviriStoresBloc::of(context);
    FormDialog::Options options;
    options.asDialog = false;
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [form, fields] { return form->validate(i18n::translationsOf(fields)); };
    const LostMethodCreate lost = std::make_shared<LostWrite<std::string>>();
    options.onSubmit = [form, calls, method, storeId, stores, opened, lost]() -> QCoro::Task<std::any> {
        SheetValues values = form->values();
        if (method) {
            const QString id = QString::fromStdString(method->id);
            // The method as the server holds it now: a wilaya changed elsewhere meanwhile stays,
            // and a field changed there and here to other values is told, not written over.
            auto finding = calls->findMethod(id);
            const ShippingMethod fresh = co_await std::move(finding);
            if (std::optional<SheetChangedMeanwhile> both = sheetChangedMeanwhile(*opened, values, fresh)) {
                *opened = std::move(both->base);
                throw WordedFailure(std::move(both->wording));
            }
            values.rates = sheetRatesOver(opened->rates, values.rates, fresh.rates);
            auto task = calls->updateMethod(sheetUpdateOf(*opened, values), id);
            ShippingMethod saved = co_await std::move(task);
            if (stores)
                stores->add(reraviri_stores_event::EditShippingMethod{saved});
            co_return std::any(saved);
        }
        auto task = createMethodOnce(calls, lost, sheetCreateOf(storeId, values));
        ShippingMethod saved = co_await std::move(task);
        if (stores)
            stores->add(reraviri_stores_event::AddShippingMethod{saved});
        co_return std::any(saved);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("shippingMethodSheetForm"));

    auto* sheet = new QWidget;
    sheet->setObjectName(QStringLiteral("shippingMethodSheet"));
    sheet->setAutoFillBackground(true);
    auto* sheetColumn = new QVBoxLayout(sheet);
    sheetColumn->setContentsMargins(0, 8, 0, 0);
    auto* title = new QLabel(sheet);
    const bool editing = method.has_value();
    showWording(title, [editing](const i18n::Translations& t) {
        const auto& methods = t.settingsView().shippingMethods();
        return editing ? methods.editShippingMethod() : methods.addShippingMethod();
    }, context);
    title->setObjectName(QStringLiteral("shippingMethodSheetTitle"));
    title->setFont(RootScope::themeOf(context).text.titleLarge.withWeight(600).font());
    title->setContentsMargins(24, 8, 24, 8);
    sheetColumn->addWidget(title);
    // The form's own body scrolls; its Cancel and Save stay below it, in view.
    dialog->setContentsMargins(16, 0, 16, 8);
    sheetColumn->addWidget(dialog, 1);

    Route::Options routeOptions;
    routeOptions.enter = milliseconds(250);
    routeOptions.exit = milliseconds(200);
    auto* route = new SheetRoute(routeOptions, sheet, 0.9, 0.85);
    route->setObjectName(QStringLiteral("shippingMethodSheetRoute"));
    route->open(OverlayHost::rootOf(context));
    auto result = route->result<ShippingMethod>();
    co_return co_await result;
}

}  // namespace selvo::ui
