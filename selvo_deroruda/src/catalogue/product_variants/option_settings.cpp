// The level settings and option settings dialogs of the tree editor.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_parts.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_rules.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_tree.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui::variants {

namespace {

QLineEdit* settingsLine(QWidget* parent, const QString& name, const QString& text, bool numeric = false)
{
    auto* line = new QLineEdit(text, parent);
    line->setObjectName(name);
    if (numeric)
        line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return line;
}

QString numberFieldText(const std::optional<Number>& number)
{
    return number ? QString::fromStdString(number->toString()) : QString();
}

// A labelled switch row.
QCheckBox* settingsSwitch(QWidget* parent, Wording label, bool on, const QString& name)
{
    auto* box = new QCheckBox(parent);
    showWording(box, std::move(label), parent);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

// The working state of one open option settings dialog.
struct OptionDialogState final {
    VariantOptionType type = VariantOptionType::text;
    QString colorValue;
    QString imageValue;
};

// The colour picker writes its answer in decimal (an option without a colour
// takes the start colour also when cancelled; one with a colour kept stays).
QCoro::Task<> pickOptionColor(QPointer<QWidget> editor, QPointer<QLineEdit> value,
                              std::shared_ptr<OptionDialogState> state, std::function<void()> refresh)
{
    const QColor start = QColor::fromRgba(colorValueToInt(state->colorValue).value_or(kStandardBlue));
    auto picker = showColorPicker(editor.data(), start);
    const std::optional<QColor> chosen = co_await std::move(picker);
    if (!editor || !value || (!chosen && colorValueToInt(state->colorValue)))
        co_return;
    const QString text = QString::number(static_cast<quint32>(chosen.value_or(start).rgba()));
    value->setText(text);
    state->colorValue = text;
    refresh();
}

QCoro::Task<> pickOptionImage(QPointer<QWidget> editor, QPointer<QLineEdit> value,
                              std::shared_ptr<OptionDialogState> state, std::function<void()> refresh,
                              QStringList productImages)
{
    auto dialog = showImagePickerDialog(editor.data(), productImages);
    const std::optional<QString> url = co_await std::move(dialog);
    if (!editor || !value || !url)
        co_return;
    value->setText(*url);
    state->imageValue = *url;
    refresh();
}

}  // namespace

QCoro::Task<std::optional<ProductVariant>> showVariantSettingsDialog(QWidget* context, ProductVariant level)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(dialogSectionTitle(body, wizardWording(&WizardTexts::basics)));
    auto* name = settingsLine(body, QStringLiteral("variantSettingsName"), QString::fromStdString(level.name));
    column->addWidget(dialogField(body, wizardWording(&WizardTexts::variantName), "label", name));
    auto* view = new QComboBox(body);
    view->setObjectName(QStringLiteral("variantSettingsView"));
    view->addItem(QStringLiteral("List"));
    view->addItem(QStringLiteral("Chips"));
    view->addItem(QStringLiteral("Dropdown"));
    view->setCurrentIndex(static_cast<int>(level.view));
    view->setLayoutDirection(Qt::LeftToRight);  // the same English words in every language
    column->addWidget(dialogField(body, wizardWording(&WizardTexts::displayMethod), "view_agenda", view));
    column->addWidget(dialogSectionTitle(body, wizardWording(&WizardTexts::options)));
    auto* required = settingsSwitch(body, wizardWording(&WizardTexts::required), level.required,
                                    QStringLiteral("variantSettingsRequired"));
    column->addWidget(required);

    auto* cancel = dialogButton(context, generalWording(&GeneralTexts::cancel), QStringLiteral("text"),
                                QStringLiteral("variantSettingsCancel"));
    auto* save = dialogButton(context, generalWording(&GeneralTexts::save), QStringLiteral("filled"),
                              QStringLiteral("variantSettingsSave"));
    QWidget* frame = dialogFrame(context, wizardWording(&WizardTexts::variantSettings), body, {cancel, save}, 420);
    frame->setObjectName(QStringLiteral("variantSettingsDialog"));
    Route* route = openVariantDialog(context, frame);
    askBeforeLeavingTypedEdits(frame);
    QPointer<Route> guard(route);
    QObject::connect(cancel, &QPushButton::clicked, frame, [guard] {
        if (guard)
            guard->requestDismiss();
    });
    QObject::connect(save, &QPushButton::clicked, frame, [guard, level, name, view, required] {
        if (guard)
            guard->close(withSettings(level, name->text(), static_cast<ProductVariantView>(view->currentIndex()),
                                      required->isChecked()));
    });
    auto result = route->result<ProductVariant>();
    co_return co_await result;
}

QCoro::Task<std::optional<ProductVariantOption>> showOptionSettingsDialog(QWidget* context, ProductVariantOption option,
                                                                          QStringList productImages)
{
    auto state = std::make_shared<OptionDialogState>();
    state->type = option.type;
    state->colorValue = valueText(option.value);
    state->imageValue = state->colorValue;

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("optionSettingsBody"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(dialogSectionTitle(body, wizardWording(&WizardTexts::basics)));
    auto* name = settingsLine(body, QStringLiteral("optionSettingsName"), QString::fromStdString(option.name));
    column->addWidget(dialogField(body, wizardWording(&WizardTexts::optionName), "label", name));

    column->addWidget(dialogSectionTitle(body, wizardWording(&WizardTexts::optionType)));
    auto* segments = new QWidget(body);
    auto* segmentRow = new QHBoxLayout(segments);
    segmentRow->setContentsMargins(0, 0, 0, 0);
    segmentRow->setSpacing(0);
    auto* group = new QButtonGroup(segments);
    group->setExclusive(true);
    const std::array<VariantOptionType, 3> order = {VariantOptionType::text, VariantOptionType::color, VariantOptionType::image};
    for (VariantOptionType type : order) {
        auto* segment = new QPushButton(glyphIcon(typeGlyph(type), RootScope::themeOf(context).colors.onSurfaceVariant, 16),
                                        QString(), segments);
        showWording(segment, typeWording(type), context);
        segment->setObjectName(QStringLiteral("optionSettingsType%1").arg(static_cast<int>(type)));
        segment->setCheckable(true);
        segment->setProperty("variant", QStringLiteral("outlined"));
        styleChoice(segment);
        segment->setChecked(type == option.type);
        group->addButton(segment, static_cast<int>(type));
        segmentRow->addWidget(segment, 1);
    }
    column->addWidget(segments);

    column->addWidget(dialogSectionTitle(body, wizardWording(&WizardTexts::value)));
    auto* value = settingsLine(body, QStringLiteral("optionSettingsValue"), valueText(option.value));
    // The three editors share the value field; only the parts around it change.
    auto* editor = new QWidget(body);
    auto* editorColumn = new QVBoxLayout(editor);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    auto* editorRow = new QHBoxLayout;
    editorColumn->addLayout(editorRow);
    auto* swatch = new ColorSwatch(32, 8, editor);
    swatch->setObjectName(QStringLiteral("optionSettingsSwatch"));
    auto* image = new VariantImage(40, 8, editor);
    image->setObjectName(QStringLiteral("optionSettingsImage"));
    auto* valueCaption = new QLabel(editor);
    auto* valueBox = new QWidget(editor);
    auto* valueColumn = new QVBoxLayout(valueBox);
    valueColumn->setContentsMargins(0, 0, 0, 0);
    valueColumn->setSpacing(2);
    valueColumn->addWidget(valueCaption);
    value->setParent(valueBox);
    valueColumn->addWidget(value);
    auto* pick = dialogButton(context, wizardWording(&WizardTexts::select), QStringLiteral("outlined"),
                              QStringLiteral("optionSettingsPickColor"), editor);
    editorRow->addWidget(swatch);
    editorRow->addWidget(image);
    editorRow->addWidget(valueBox, 1);
    editorRow->addWidget(pick);
    auto* fromImages = dialogButton(
        context, wizardWording(productImages.isEmpty() ? &WizardTexts::noImages : &WizardTexts::selectFromImages),
        QStringLiteral("outlined"), QStringLiteral("optionSettingsPickImage"), editor);
    fromImages->setEnabled(!productImages.isEmpty());
    editorColumn->addWidget(fromImages, 0, Qt::AlignLeading);
    column->addWidget(editor);

    const auto refreshEditor = [state, swatch, image, valueCaption, pick, fromImages, context] {
        const WizardTexts& texts = wizardTexts(context);
        const bool color = state->type == VariantOptionType::color;
        const bool isImage = state->type == VariantOptionType::image;
        swatch->setVisible(color);
        pick->setVisible(color);
        image->setVisible(isImage);
        fromImages->setVisible(isImage);
        swatch->setColor(colorValueToInt(state->colorValue));
        image->setValue(state->imageValue);
        valueCaption->setText(color ? texts.colorValueDecimal() : isImage ? texts.imageUrl() : texts.value());
    };
    refreshEditor();
    onLanguageChange(valueCaption, refreshEditor);
    QObject::connect(value, &QLineEdit::textEdited, editor, [state, refreshEditor](const QString& text) {
        if (state->type == VariantOptionType::color)
            state->colorValue = text;
        else if (state->type == VariantOptionType::image)
            state->imageValue = text;
        refreshEditor();
    });
    QObject::connect(group, &QButtonGroup::idClicked, editor, [state, value, refreshEditor](int id) {
        state->type = static_cast<VariantOptionType>(id);
        applyTypeChange(state->type, value->text(), state->colorValue, state->imageValue);
        refreshEditor();
    });
    QPointer<QWidget> editorGuard(editor);
    QPointer<QLineEdit> valueGuard(value);
    QObject::connect(pick, &QPushButton::clicked, editor, [state, valueGuard, refreshEditor, editorGuard] {
        pickOptionColor(editorGuard, valueGuard, state, refreshEditor);
    });
    QObject::connect(fromImages, &QPushButton::clicked, editor, [state, valueGuard, refreshEditor, editorGuard, productImages] {
        pickOptionImage(editorGuard, valueGuard, state, refreshEditor, productImages);
    });

    column->addWidget(dialogSectionTitle(body, wizardWording(&WizardTexts::pricingStock)));
    auto* sku = settingsLine(body, QStringLiteral("optionSettingsSku"), QString::fromStdString(option.sku.value_or("")));
    auto* price = settingsLine(body, QStringLiteral("optionSettingsPrice"), numberFieldText(option.price), true);
    auto* discount = settingsLine(body, QStringLiteral("optionSettingsDiscount"), numberFieldText(option.discount), true);
    auto* quantity = settingsLine(body, QStringLiteral("optionSettingsQuantity"), numberFieldText(option.stock), true);
    auto* firstRow = new QHBoxLayout;
    firstRow->addWidget(dialogField(body, wizardWording(&WizardTexts::sku), "qr_code", sku));
    firstRow->addWidget(dialogField(body, wizardWording(&WizardTexts::price), "payments", price));
    column->addLayout(firstRow);
    auto* secondRow = new QHBoxLayout;
    secondRow->addWidget(dialogField(body, wizardWording(&WizardTexts::discount), "sell", discount));
    secondRow->addWidget(dialogField(body, wizardWording(&WizardTexts::quantity), "inventory_2", quantity));
    column->addLayout(secondRow);

    column->addWidget(dialogSectionTitle(body, wizardWording(&WizardTexts::status)));
    auto* statusRow = new QHBoxLayout;
    auto* hidden = settingsSwitch(body, wizardWording(&WizardTexts::hidden), option.hidden,
                                  QStringLiteral("optionSettingsHidden"));
    auto* force = settingsSwitch(body, wizardWording(&WizardTexts::forceBranchSelection), option.mustSelectChild,
                                 QStringLiteral("optionSettingsForce"));
    statusRow->addWidget(hidden);
    statusRow->addStretch(1);
    statusRow->addWidget(force);
    column->addLayout(statusRow);

    auto* cancel = dialogButton(context, generalWording(&GeneralTexts::cancel), QStringLiteral("text"),
                                QStringLiteral("optionSettingsCancel"));
    auto* save = dialogButton(context, generalWording(&GeneralTexts::save), QStringLiteral("filled"),
                              QStringLiteral("optionSettingsSave"));
    QWidget* frame = dialogFrame(context, wizardWording(&WizardTexts::optionSettings), body, {cancel, save}, 460);
    frame->setObjectName(QStringLiteral("optionSettingsDialog"));
    Route* route = openVariantDialog(context, frame);
    askBeforeLeavingTypedEdits(frame);
    QPointer<Route> guard(route);
    QObject::connect(cancel, &QPushButton::clicked, frame, [guard] {
        if (guard)
            guard->requestDismiss();
    });
    QObject::connect(save, &QPushButton::clicked, frame,
                     [guard, option, state, name, value, sku, price, discount, quantity, hidden, force] {
                         if (!guard)
                             return;
                         OptionSettings s;
                         s.name = name->text();
                         s.type = state->type;
                         s.valueText = value->text();
                         s.colorValue = state->colorValue;
                         s.imageValue = state->imageValue;
                         s.sku = sku->text();
                         s.price = price->text();
                         s.discount = discount->text();
                         s.quantity = quantity->text();
                         s.hidden = hidden->isChecked();
                         s.mustSelectChild = force->isChecked();
                         guard->close(optionWithSettings(option, s));
                     });
    auto result = route->result<ProductVariantOption>();
    co_return co_await result;
}

}  // namespace selvo::ui::variants
