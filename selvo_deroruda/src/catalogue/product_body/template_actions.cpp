#include "selvo_deroruda/src/catalogue/product_body/template_actions.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/catalogue/product_body/product_template.h"
#include "selvo_deroruda/src/storefront/template_doc/template_service.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_scope.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"

#include <nlohmann/json.hpp>

#include <QDebug>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using product_template::PreparedTemplate;

// What the editor holds of its template while it lives (a child of the model):
// the storefront's template, fetched once. The document comes from the form at
// each opening, so one written since (a fresh copy of the product, the
// assistant, a reset) is the one shown and saved again.
class HeldTemplate final : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool loading = false;
    std::optional<template_doc::TemplateFetchResult> fetched;
    std::optional<std::string> pageId;  // the page of the last preparation

    static HeldTemplate& of(ProductEditorModel& model)
    {
        auto* held = model.findChild<HeldTemplate*>(QString(), Qt::FindDirectChildrenOnly);
        return held ? *held : *new HeldTemplate(&model);
    }
};

void storeTemplate(ProductEditorModel& model, const Json& document)
{
    model.edit([&document](ProductEditorValues& v) {
        v.metadata = v.metadata.with("templateData", document).with("productTemplateEnabled", Json(true));
        v.productTemplateEnabled = true;
    });
}

// The template editor on the prepared page: Save keeps the document in the
// form and closes; Close leaves without keeping anything.
class ProductTemplateEditor final : public QWidget {
public:
    ProductTemplateEditor(const PreparedTemplate& prepared, std::function<void(const Json&)> onSave)
    {
        setObjectName(QStringLiteral("templateEditorPlaceholder"));
        setAutoFillBackground(true);
        const template_doc::TemplateData document = template_doc::TemplateData::fromJson(prepared.document);
        auto* controller = new template_doc::TemplateEditorController(
            prepared.breakpoint(), prepared.pageId, document, document, prepared.schemaJson,
            template_doc::TemplateSchema::fromMap(prepared.schemaJson), {}, this);
        template_doc::TemplateEditorScope::install(this, controller);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(8, 8, 8, 0);
        column->setSpacing(0);
        auto* close = new QToolButton(this);
        close->setObjectName(QStringLiteral("templateEditorClose"));
        close->setAutoRaise(true);
        close->setIconSize(QSize(22, 22));
        close->setIcon(glyphIcon(icons::rounded("close"), RootScope::themeOf(this).colors.onSurface, 22));
        column->addWidget(close, 0, Qt::AlignLeading);
        QPointer<ProductTemplateEditor> self(this);
        auto save = [self, onSave = std::move(onSave)](template_doc::TemplateData edited) -> QCoro::Task<> {
            onSave(edited.toJson());
            if (Route* r = self ? Route::of(self) : nullptr; r && !r->isCompleted())
                r->close(true);
            co_return;
        };
        column->addWidget(new TemplateEditorView(controller, std::move(save), false, std::nullopt, this), 1);
        connect(close, &QToolButton::clicked, this, [this] {
            if (Route* r = Route::of(this))
                r->dismiss();
        });
    }
    [[nodiscard]] QSize sizeHint() const override { return {10000, 10000}; }
};

}  // namespace

QCoro::Task<> resetProductTemplate(QWidget* context, ProductEditorModel& model, QString templateHost)
{
    HeldTemplate& held = HeldTemplate::of(model);
    if (held.loading)
        co_return;
    held.loading = true;
    QPointer<QWidget> guard(context);
    QPointer<ProductEditorModel> alive(&model);
    QPointer<HeldTemplate> heldGuard(&held);
    std::optional<Wording> failure;
    try {
        template_doc::TemplateService service(templateHost);
        const template_doc::TemplateFetchResult fetched = co_await service.fetchTemplateData();
        if (!alive)
            co_return;
        const PreparedTemplate prepared = product_template::prepareReset(fetched, held.pageId);
        storeTemplate(model, prepared.document);
        held.pageId = prepared.pageId;
        held.fetched = fetched;
    } catch (const std::exception& e) {
        qWarning().noquote() << "product template:" << e.what();
        failure = failureWording(std::current_exception());
    }
    if (heldGuard)
        held.loading = false;
    if (failure && guard)
        showErrorSnackBar(guard, [why = *failure](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().errors().failedToResetTemplate(why.in(t));
        });
}

QCoro::Task<> openProductTemplateEditor(QWidget* context, ProductEditorModel& model, QString templateHost)
{
    HeldTemplate& held = HeldTemplate::of(model);
    if (held.loading)
        co_return;
    held.loading = true;
    QPointer<QWidget> guard(context);
    QPointer<ProductEditorModel> alive(&model);
    QPointer<HeldTemplate> heldGuard(&held);
    std::optional<Wording> failure;
    try {
        if (!held.fetched) {
            template_doc::TemplateService service(templateHost);
            template_doc::TemplateFetchResult fetched = co_await service.fetchTemplateData();
            if (!alive)
                co_return;
            held.fetched = std::move(fetched);
        }
        const PreparedTemplate prepared = product_template::prepareOpening(*held.fetched, model.values().metadata["templateData"]);
        held.pageId = prepared.pageId;
        if (guard) {
            auto onSave = [alive](const Json& document) {
                if (alive)
                    storeTemplate(*alive, document);
            };
            Route::Options options;
            options.barrierDismissible = false;
            auto* route = new DialogRoute(options, new ProductTemplateEditor(prepared, onSave), QMargins());
            route->open(OverlayHost::of(guard));
            co_await route->result<bool>();
        }
    } catch (const std::exception& e) {
        qWarning().noquote() << "product template:" << e.what();
        failure = failureWording(std::current_exception());
    }
    if (heldGuard)
        held.loading = false;
    if (failure && guard)
        showErrorSnackBar(guard, [why = *failure](const i18n::Translations& t) {
            return t.merchantStoreProductsCreateView().errors().failedToOpenTemplateEditor(why.in(t));
        });
}

void installProductTemplateExtensions(ProductEditorExtensions& extensions, QString templateHost)
{
    extensions.templateEditor = [templateHost](QWidget* context, ProductEditorModel& model) {
        if (context && context->objectName() == QLatin1String("templateReset"))
            resetProductTemplate(context, model, templateHost);
        else
            openProductTemplateEditor(context, model, templateHost);
    };
}

}  // namespace selvo::ui

#include "template_actions.moc"
