#include "selvo_deroruda/src/catalogue/product_editor/advanced_settings_panel.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_products.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo/core/model/enum_table.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/catalogue/product_editor/editor_parts.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_extensions.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_model.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/panel.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/status_views.h"

#include <QCheckBox>
#include <QSignalBlocker>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace selvo::ui {

namespace {

// A card whose body opens and closes under its header (closed at first); a
// press anywhere on the header but on `headerEnd` toggles it.
// Its texts read from `textsFrom` until it is placed.
SelvoCard* expandable(QWidget* parent, const QWidget* textsFrom, const QString& name, Wording title, Wording subtitle,
                      QWidget* body, QWidget* headerEnd = nullptr)
{
    auto* card = new SelvoCard(parent);
    card->setObjectName(name);
    card->contentLayout()->setContentsMargins(14, 6, 14, 10);
    auto* toggle = new QPushButton(card);
    toggle->setObjectName(name + QStringLiteral("Toggle"));
    toggle->setFlat(true);
    toggle->setCheckable(true);
    toggle->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    auto* header = new QHBoxLayout(toggle);
    header->setContentsMargins(0, 6, 0, 6);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto* titleLabel = new QLabel(toggle);
    showWording(titleLabel, std::move(title), textsFrom);
    QFont bold = titleLabel->font();
    bold.setBold(true);
    titleLabel->setFont(bold);
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto* subtitleLabel = new QLabel(toggle);
        showWording(subtitleLabel, std::move(subtitle), textsFrom);
        texts->addWidget(subtitleLabel);
    }
    for (auto* label : toggle->findChildren<QLabel*>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addLayout(texts, 1);
    if (headerEnd) {
        headerEnd->setParent(toggle);
        header->addWidget(headerEnd);
    }
    auto* chevron = new GlyphView(icons::rounded("expand_more"), RootScope::themeOf(parent).colors.onSurfaceVariant, 20, toggle);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    header->addWidget(chevron);
    toggle->setMinimumHeight(texts->sizeHint().height() + 12);
    card->contentLayout()->addWidget(toggle);
    body->setParent(card);
    body->hide();
    card->contentLayout()->addWidget(body);
    QObject::connect(toggle, &QPushButton::toggled, body, &QWidget::setVisible);
    return card;
}

// Rewrites `field` from the model after changes made outside it (a fresh copy
// of the product, the assistant), except one the user edited when a fresh copy comes.
void followModelText(ProductEditorModel& model, EditorTextField* field, const char* key,
                     std::function<QString(const ProductEditorValues&)> text)
{
    QObject::connect(&model, &ProductEditorModel::formRefreshed, field, [&model, field, key, text = std::move(text)] {
        if (!model.keepsUserValue(key) && field->setText(text(model.values()), !model.refreshingFromLoad()))
            model.noteReplacedText(field->label());
    });
}

// The same for a choice or a switch, without reporting it as the user's.
void followModelChoice(ProductEditorModel& model, QWidget* control, const char* key, std::function<void()> show)
{
    QObject::connect(&model, &ProductEditorModel::formRefreshed, control, [&model, control, key, show = std::move(show)] {
        if (model.keepsUserValue(key))
            return;
        const QSignalBlocker quiet(control);
        show();
    });
}

using FieldTexts = i18n::TranslationsAppProductsFieldsAr;

// Gives `field` its label, help and rules in the texts of `textsFrom` (the editor, as
// the field is not placed yet), then again in its own on every language change.
void labelInLanguage(EditorTextField* field, const QWidget* textsFrom,
                     std::function<void(EditorTextField*, const FieldTexts&, const product_editor::FieldRules&)> show)
{
    const auto showFrom = [field, show = std::move(show)](const QObject* view) {
        show(field, editorTexts(view).app().products().fields(), editorFieldRules(view));
    };
    showFrom(textsFrom);
    onLanguageChange(field, [field, showFrom] { showFrom(field); });
}

template <typename E>
QComboBox* enumChoice(QWidget* parent, const QString& name, E current)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    for (const auto& entry : EnumTable<E>::entries)
        box->addItem(QString::fromLatin1(entry.wire.data(), qsizetype(entry.wire.size())));
    box->setCurrentIndex(static_cast<int>(current));
    return box;
}

}  // namespace

QWidget* createAdvancedSettingsPanel(ProductEditorModel& model, QWidget* context)
{
    using Texts = i18n::Translations;
    const ProductEditorValues& v = model.values();

    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("advancedSettingsPanel"));
    auto* column = new QVBoxLayout(content);
    column->setSpacing(10);

    // Descriptive data: the title.
    auto* titleBody = new QWidget;
    auto* titleColumn = new QVBoxLayout(titleBody);
    titleColumn->setContentsMargins(0, 0, 0, 0);
    auto* title = new EditorTextField({.name = QStringLiteral("titleField"), .maxInput = 100, .counter = true}, {}, titleBody);
    labelInLanguage(title, context, [](EditorTextField* field, const FieldTexts& f, const product_editor::FieldRules& rules) {
        field->setLabel(f.title().productTitle(), f.title().titleOfProduct());
        field->setRules({rules.maxLength(100)});
    });
    title->setText(QString::fromStdString(v.title.value_or(std::string())));
    QObject::connect(title, &EditorTextField::edited, content, [&model](const QString& text) {
        model.editField("title", [&text](ProductEditorValues& values) { values.title = text.toStdString(); });
    });
    if (ProductEditorExtensions* extensions = ProductEditorExtensions::of(context); extensions && extensions->fieldAiButtons)
        if (QWidget* buttons = extensions->fieldAiButtons(title, model, ProductAiField::title))
            title->addTrailing(buttons);
    followModelText(model, title, "title",
                    [](const ProductEditorValues& values) { return QString::fromStdString(values.title.value_or(std::string())); });
    QObject::connect(&model, &ProductEditorModel::replacedTextsUndoRequested, title, [title] { title->undoReplacement(); });
    titleColumn->addWidget(title);
    column->addWidget(expandable(
        content, context, QStringLiteral("descriptiveDataCard"),
        [](const Texts& t) { return t.app().products().sections().descriptiveData().descriptiveData(); },
        [](const Texts& t) { return t.app().products().fields().title().productTitle(); }, titleBody));

    // Integrations: the per-product panel plugs in here.
    auto* integrations = new QPushButton(content);
    showWording(integrations, [](const Texts& t) { return t.merchantStoreProductsCreateView().editor().integrations(); },
                context);
    integrations->setObjectName(QStringLiteral("integrationsRow"));
    integrations->setProperty("variant", QStringLiteral("outlined"));
    integrations->setIcon(glyphIcon(icons::rounded("extension"), RootScope::themeOf(context).colors.primary, 18));
    QObject::connect(integrations, &QPushButton::clicked, content, [&model, integrations] {
        runEditorExtension(integrations, model, &ProductEditorExtensions::integrationsPanel);
    });
    column->addWidget(integrations);
    if (ProductEditorExtensions* extensions = ProductEditorExtensions::of(context); extensions && extensions->integrationsSummary) {
        auto* summary = new QLabel(content);
        summary->setObjectName(QStringLiteral("integrationsSummary"));
        summary->setForegroundRole(QPalette::PlaceholderText);
        auto refresh = [summary, &model, extensions = QPointer<ProductEditorExtensions>(extensions),
                        view = QPointer<QWidget>(context)] {
            if (extensions && extensions->integrationsSummary && view)
                summary->setText(extensions->integrationsSummary(view, model));
        };
        refresh();
        QObject::connect(&model, &ProductEditorModel::changed, summary, refresh);
        onLanguageChange(summary, refresh);
        column->addWidget(summary);
    }

    // Custom template: the switch writes the metadata key; editing plugs in later.
    auto* templateBody = new QWidget;
    auto* templateColumn = new QVBoxLayout(templateBody);
    templateColumn->setContentsMargins(0, 0, 0, 0);
    auto* note = new QLabel(templateBody);
    showWording(note, [](const Texts& t) { return t.merchantStoreProductsCreateView().sections().customTemplateNote(); },
                context);
    note->setWordWrap(true);
    templateColumn->addWidget(note);
    auto* templateButtons = new QHBoxLayout;
    const std::pair<QString, Wording> templateActions[] = {
        {QStringLiteral("templateEdit"), [](const Texts& t) { return t.g().edit(); }},
        {QStringLiteral("templateReset"), [](const Texts& t) { return t.merchantStoreProductsCreateView().editor().reset(); }}};
    for (const auto& [name, text] : templateActions) {
        auto* button = new QPushButton(templateBody);
        showWording(button, text, context);
        button->setObjectName(name);
        button->setProperty("variant", QStringLiteral("tonal"));
        QObject::connect(button, &QPushButton::clicked, content, [&model, button] {
            runEditorExtension(button, model, &ProductEditorExtensions::templateEditor);
        });
        templateButtons->addWidget(button);
    }
    templateColumn->addLayout(templateButtons);
    auto* templateSwitch = new QCheckBox(content);
    templateSwitch->setObjectName(QStringLiteral("productTemplateSwitch"));
    templateSwitch->setChecked(v.productTemplateEnabled);
    QObject::connect(templateSwitch, &QCheckBox::toggled, content,
                     [&model](bool on) { model.setProductTemplateEnabled(on); });
    followModelChoice(model, templateSwitch, "productTemplateEnabled",
                      [&model, templateSwitch] { templateSwitch->setChecked(model.values().productTemplateEnabled); });
    column->addWidget(expandable(content, context, QStringLiteral("customTemplateCard"),
                                 [](const Texts& t) { return t.merchantStoreProductsCreateView().sections().customTemplate(); },
                                 {}, templateBody, templateSwitch));

    // Inventory and account.
    auto* inventory = new QWidget;
    auto* inventoryColumn = new QVBoxLayout(inventory);
    inventoryColumn->setContentsMargins(0, 0, 0, 0);
    auto* sku = new EditorTextField({.name = QStringLiteral("sku-field")}, {}, inventory);
    labelInLanguage(sku, context, [](EditorTextField* field, const FieldTexts& f, const product_editor::FieldRules& rules) {
        field->setLabel(f.sku().sku(), f.sku().skuCanHelpYouTrackProduct());
        field->setRules({rules.maxLength(100)});
    });
    sku->setText(QString::fromStdString(v.sku.value_or(std::string())));
    QObject::connect(sku, &EditorTextField::edited, content, [&model](const QString& text) {
        model.editField("sku", [&text](ProductEditorValues& values) { values.sku = text.toStdString(); });
    });
    followModelText(model, sku, "sku",
                    [](const ProductEditorValues& values) { return QString::fromStdString(values.sku.value_or(std::string())); });
    auto* regenerate = new QToolButton(sku);
    regenerate->setObjectName(QStringLiteral("skuRegenerate"));
    regenerate->setAutoRaise(true);
    regenerate->setIcon(glyphIcon(icons::rounded("autorenew"), RootScope::themeOf(context).colors.primary, 18));
    QObject::connect(regenerate, &QToolButton::clicked, content, [&model, sku] {
        const QString code = skug();
        sku->setText(code);
        model.edit([&code](ProductEditorValues& values) { values.sku = code.toStdString(); });
    });
    sku->addTrailing(regenerate);
    inventoryColumn->addWidget(sku);
    auto numberField = [&](const QString& name, const char* key, auto label, std::optional<Number> ProductEditorValues::*member,
                           auto store) {
        auto* field = new EditorTextField({.name = name, .numeric = true}, {}, inventory);
        labelInLanguage(field, context, label);
        field->setText(product_editor::numberText(v.*member));
        QObject::connect(field, &EditorTextField::edited, content, [&model, key, store](const QString& text) {
            const auto parsed = product_editor::parseFormNumber(text);
            model.editField(key, [&](ProductEditorValues& values) { store(values, parsed); });
        });
        followModelText(model, field, key,
                        [member](const ProductEditorValues& values) { return product_editor::numberText(values.*member); });
        inventoryColumn->addWidget(field);
    };
    numberField(QStringLiteral("stockField"), "stock",
                [](EditorTextField* field, const FieldTexts& f, const product_editor::FieldRules& rules) {
                    field->setLabel(f.stock().stock(), {});
                    field->setRules({rules.numeric(), rules.atLeast(0), rules.atMost(1000000)});
                },
                &ProductEditorValues::stock,
                [](ProductEditorValues& values, const std::optional<Number>& n) { values.stock = n; });
    numberField(QStringLiteral("costField"), "cost",
                [](EditorTextField* field, const FieldTexts& f, const product_editor::FieldRules& rules) {
                    field->setLabel(f.cost().cost(), {});
                    field->setRules({rules.numeric()});
                },
                &ProductEditorValues::cost,
                [](ProductEditorValues& values, const std::optional<Number>& n) { values.cost = n.value_or(Number(0)); });
    auto* barcode = new EditorTextField({.name = QStringLiteral("barcodeField")}, {}, inventory);
    labelInLanguage(barcode, context, [](EditorTextField* field, const FieldTexts& f, const product_editor::FieldRules& rules) {
        field->setLabel(f.barcode().barcode(), f.barcode().barcodeOfProduct());
        field->setRules({rules.maxLength(100)});
    });
    barcode->setText(QString::fromStdString(v.barcode.value_or(std::string())));
    QObject::connect(barcode, &EditorTextField::edited, content, [&model](const QString& text) {
        model.editField("barcode", [&text](ProductEditorValues& values) { values.barcode = text.toStdString(); });
    });
    followModelText(model, barcode, "barcode", [](const ProductEditorValues& values) {
        return QString::fromStdString(values.barcode.value_or(std::string()));
    });
    inventoryColumn->addWidget(barcode);
    column->addWidget(expandable(
        content, context, QStringLiteral("inventoryCard"),
        [](const Texts& t) { return t.app().products().sections().inventoryAndAccount().inventoryAndAccount(); }, {},
        inventory));

    // Statuses (the title is the same in every language).
    auto* statuses = new QWidget;
    auto* statusRow = new QHBoxLayout(statuses);
    statusRow->setContentsMargins(0, 0, 0, 0);
    auto* statusColumn = new QVBoxLayout;
    auto* statusLabel = new QLabel(statuses);
    showWording(statusLabel, [](const Texts& t) { return t.app().products().fields().status().status(); }, context);
    statusColumn->addWidget(statusLabel);
    QComboBox* status = enumChoice(statuses, QStringLiteral("statusChoice"), v.status);
    QObject::connect(status, &QComboBox::currentIndexChanged, content, [&model](int index) {
        model.edit([index](ProductEditorValues& values) {
            values.status = static_cast<ProductStatus>(index);
        });
    });
    followModelChoice(model, status, "status",
                      [&model, status] { status->setCurrentIndex(static_cast<int>(model.values().status)); });
    statusColumn->addWidget(status);
    statusRow->addLayout(statusColumn, 1);
    auto* typeColumn = new QVBoxLayout;
    auto* typeLabel = new QLabel(statuses);
    showWording(typeLabel, [](const Texts& t) { return t.app().products().fields().type().type(); }, context);
    typeColumn->addWidget(typeLabel);
    QComboBox* type = enumChoice(statuses, QStringLiteral("typeChoice"), v.type);
    QObject::connect(type, &QComboBox::currentIndexChanged, content, [&model](int index) {
        model.edit([index](ProductEditorValues& values) { values.type = static_cast<ProductType>(index); });
    });
    followModelChoice(model, type, "type",
                      [&model, type] { type->setCurrentIndex(static_cast<int>(model.values().type)); });
    typeColumn->addWidget(type);
    statusRow->addLayout(typeColumn, 1);
    const Theme& theme = RootScope::themeOf(context);
    column->addWidget(expandable(content, context, QStringLiteral("statusesCard"),
                                 [](const Texts& t) { return t.merchantStoreProductsCreateView().editor().statuses(); }, {}, statuses,
                                 new FeBadge(
                                     [](const i18n::Translations& t) {
                                         return t.merchantStoreProductsCreateView().editor().optional();
                                     },
                                     theme.colors.primary, content)));
    column->addStretch();

    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(content);
    return new StandardPanelContent(scroll, {.mode = PanelMode::automatic, .frosted = false});
}

}  // namespace selvo::ui
