#include "selvo_deroruda/src/product_body/template_actions.h"

#include "selvo_deroruda/src/core/overlay_host.h"
#include "selvo_deroruda/src/core/route.h"
#include "selvo_deroruda/src/product_body/product_template.h"
#include "selvo_deroruda/src/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/product_editor/product_editor_model.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

using product_template::PreparedTemplate;

// What the editor holds of its template while it lives (a child of the model).
class HeldTemplate final : public QObject {
public:
    using QObject::QObject;
    bool loading = false;
    std::optional<PreparedTemplate> prepared;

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

// Stands in for the template editor screen until it is built: the page's
// document as text, saved as it stands.
class TemplateEditorPlaceholder final : public QWidget {
public:
    TemplateEditorPlaceholder(const PreparedTemplate& prepared, std::function<void(const Json&)> onSave)
    {
        setObjectName(QStringLiteral("templateEditorPlaceholder"));
        setAutoFillBackground(true);
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(24, 16, 24, 16);
        auto* bar = new QHBoxLayout;
        auto* title = new QLabel(QStringLiteral("Template editor — %1 (%2)")
                                     .arg(QString::fromStdString(prepared.pageId), QString::fromStdString(prepared.breakpoint())),
                                 this);
        QFont f = title->font();
        f.setPixelSize(20);
        title->setFont(f);
        bar->addWidget(title, 1);
        auto* close = new QPushButton(QStringLiteral("Close"), this);
        close->setObjectName(QStringLiteral("templateEditorClose"));
        close->setProperty("variant", QStringLiteral("text"));
        bar->addWidget(close);
        auto* save = new QPushButton(QStringLiteral("Save"), this);
        save->setObjectName(QStringLiteral("templateEditorSave"));
        save->setProperty("variant", QStringLiteral("filled"));
        bar->addWidget(save);
        column->addLayout(bar);
        auto* text = new QPlainTextEdit(this);
        text->setReadOnly(true);
        text->setPlainText(QString::fromStdString(prepared.document->dump(2)));
        column->addWidget(text, 1);
        connect(close, &QPushButton::clicked, this, [this] {
            if (Route* r = Route::of(this))
                r->dismiss();
        });
        connect(save, &QPushButton::clicked, this, [this, document = prepared.document, onSave = std::move(onSave)] {
            onSave(document);
            if (Route* r = Route::of(this); r && !r->isCompleted())
                r->close(true);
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
    std::optional<QString> failure;
    try {
        product_template::TemplateService service(templateHost);
        const product_template::TemplateFetchResult fetched = co_await service.fetchTemplateData();
        if (!alive)
            co_return;
        const std::optional<std::string> pageId = held.prepared ? std::optional(held.prepared->pageId) : std::nullopt;
        PreparedTemplate prepared = product_template::prepareReset(fetched, pageId);
        storeTemplate(model, prepared.document);
        held.prepared = std::move(prepared);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (heldGuard)
        held.loading = false;
    if (failure && guard)
        showErrorSnackBar(guard, QStringLiteral("Failed to reset template: ") + *failure);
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
    std::optional<QString> failure;
    try {
        if (!held.prepared) {
            product_template::TemplateService service(templateHost);
            const product_template::TemplateFetchResult fetched = co_await service.fetchTemplateData();
            if (!alive)
                co_return;
            held.prepared = product_template::prepareOpening(fetched, model.values().metadata["templateData"]);
        }
        if (guard) {
            auto onSave = [alive, heldGuard](const Json& document) {
                if (!alive || !heldGuard)
                    return;
                storeTemplate(*alive, document);
                heldGuard->prepared->document = document;
            };
            Route::Options options;
            options.barrierDismissible = false;
            auto* route = new DialogRoute(options, new TemplateEditorPlaceholder(*held.prepared, onSave), QMargins());
            route->open(OverlayHost::of(guard));
            co_await route->result<bool>();
        }
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    }
    if (heldGuard)
        held.loading = false;
    if (failure && guard)
        showErrorSnackBar(guard, QStringLiteral("Failed to open template editor: ") + *failure);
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
