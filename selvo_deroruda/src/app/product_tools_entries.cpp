#include "selvo_deroruda/src/app/product_tools_entries.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/product_integrations/product_integration_dialogs.h"
#include "selvo_deroruda/src/product_variants/product_variants.h"
#include "selvo_deroruda/widgets/filters/filter_builder_texts.h"
#include "selvo_deroruda/widgets/panel.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QStringList mediaOf(const ProductEditorModel& model)
{
    QStringList images;
    for (const auto& url : model.values().media)
        images.append(QString::fromStdString(url));
    return images;
}

void storeIntegrations(QPointer<ProductEditorModel> model, const std::function<void(IntegrationsData&)>& change)
{
    if (!model)
        return;
    model->edit([&change](ProductEditorValues& values) {
        IntegrationsData data = values.integrationsData.value_or(IntegrationsData{});
        change(data);
        values.integrationsData = data;
    });
}

// Arguments are built before each co_await: GCC 12 destroys temporaries of a
// co_await expression twice.
QCoro::Task<> openVariants(QPointer<QWidget> context, QPointer<ProductEditorModel> model)
{
    if (!context || !model)
        co_return;
    std::optional<ProductVariant> initial = model->values().variant;
    QStringList images = mediaOf(*model);
    std::function<void(std::optional<ProductVariant>)> store = [model](std::optional<ProductVariant> tree) {
        if (model)
            model->edit([&tree](ProductEditorValues& values) { values.variant = tree; });
    };
    auto wizard = showProductVariantsWizard(context, std::move(initial), std::move(images), std::move(store));
    co_await std::move(wizard);
}

template <class Data>
std::function<QCoro::Task<>(Data)> storeInto(QPointer<ProductEditorModel> model, std::optional<Data> IntegrationsData::*member)
{
    return [model, member](Data data) -> QCoro::Task<> {
        storeIntegrations(model, [&data, member](IntegrationsData& i) { i.*member = data; });
        co_return;
    };
}

QCoro::Task<> openIntegration(QPointer<QWidget> context, QPointer<ProductEditorModel> model, int which)
{
    if (!context || !model)
        co_return;
    const IntegrationsData current = model->values().integrationsData.value_or(IntegrationsData{});
    if (which == 0) {
        MetaPixelData data = current.metaPixelData.value_or(MetaPixelData{});
        auto onSave = storeInto<MetaPixelData>(model, &IntegrationsData::metaPixelData);
        auto dialog = showMetaPixelIntegrationDataEditDialog(context, std::move(data), std::move(onSave));
        co_await std::move(dialog);
    } else if (which == 1) {
        TiktokPixelData data = current.tiktokPixelData.value_or(TiktokPixelData{});
        auto onSave = storeInto<TiktokPixelData>(model, &IntegrationsData::tiktokPixelData);
        auto dialog = showTiktokPixelIntegrationDataEditDialog(context, std::move(data), std::move(onSave));
        co_await std::move(dialog);
    } else if (which == 2) {
        PaymentMethodData fresh;
        fresh.enabled = true;
        PaymentMethodData data = current.paymentMethodData.value_or(fresh);
        auto onSave = storeInto<PaymentMethodData>(model, &IntegrationsData::paymentMethodData);
        auto dialog = showPaymentMethodIntegrationDataEditDialog(context, std::move(data), std::move(onSave));
        co_await std::move(dialog);
    } else {
        std::optional<GoogleSheetsData> data = current.googleSheetsData;
        auto onSave = storeInto<GoogleSheetsData>(model, &IntegrationsData::googleSheetsData);
        const QString storeId = model->storeId();
        auto dialog = showGoogleSheetsIntegrationDataEditDialog(context, std::move(data), std::move(onSave), storeId);
        co_await std::move(dialog);
    }
}

void chooseIntegration(QWidget* context, ProductEditorModel& model)
{
    const auto& t = builderTranslations(context);
    const QStringList labels = {t.app().integrations().metaPixel().metaPixel(), t.app().integrations().tiktokPixel().tikTokPixel(),
                                t.merchantStoreProductsCreateView().paymentMethod().paymentMethod(),
                                t.app().integrations().googleSheets().googleSheets()};
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    auto* content = new StandardPanelContent(body, {.mode = PanelMode::automatic, .width = 360, .frosted = false});
    Route* route = openPanel(context, content, PanelOptions{});
    QPointer<Route> guard(route);
    QPointer<QWidget> where(context);
    QPointer<ProductEditorModel> target(&model);
    for (int i = 0; i < labels.size(); ++i) {
        auto* button = new QPushButton(labels[i], body);
        button->setObjectName(QStringLiteral("productIntegration%1").arg(i));
        button->setProperty("variant", QStringLiteral("outlined"));
        QObject::connect(button, &QPushButton::clicked, body, [guard, where, target, i] {
            if (guard)
                guard->dismiss();
            openIntegration(where, target, i);
        });
        column->addWidget(button);
    }
    column->addStretch(1);
}

}  // namespace

void installProductToolsEntries(ProductEditorExtensions& extensions)
{
    if (!extensions.modifiersPanel)
        extensions.modifiersPanel = [](QWidget* context, ProductEditorModel& model) {
            openVariants(context, QPointer<ProductEditorModel>(&model));
        };
    if (!extensions.integrationsPanel)
        extensions.integrationsPanel = [](QWidget* context, ProductEditorModel& model) { chooseIntegration(context, model); };
}

}  // namespace selvo::ui
