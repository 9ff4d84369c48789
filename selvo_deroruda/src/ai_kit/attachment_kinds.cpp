// The attachment kinds of the AI composers and the two small dialogs they open:
// a web address and an attachment's label.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/src/ai_kit/ai_kit_texts.h"
#include "selvo_deroruda/src/ai_kit/composer.h"
#include "selvo_deroruda/src/core/icons.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/media/media_picker.h"
#include "selvo_deroruda/src/pickers/pickers.h"
#include "selvo_deroruda/widgets/form_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

QCoro::Task<std::vector<Attachment>> pickImages(QWidget* context)
{
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.allowedFileTypes =
        QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"), QStringLiteral("webp")};
    auto picking = showMediaPicker(context, QStringLiteral("/ai/refs"), std::move(options));
    const std::optional<std::vector<FileObject>> files = co_await std::move(picking);
    std::vector<Attachment> out;
    if (files)
        for (const FileObject& file : *files)
            out.push_back(Attachment{.kind = AttachmentKind::image, .value = file.url(), .label = std::string()});
    co_return out;
}

AttachmentKindOption addressKind(QString id, QString label, QString icon, QString title, QString hint)
{
    AttachmentKindOption kind{.id = std::move(id), .label = std::move(label), .icon = std::move(icon)};
    kind.onPick = [title = std::move(title), hint = std::move(hint)](QWidget* context)
        -> QCoro::Task<std::vector<Attachment>> {
        const QString dialogTitle = title;
        const QString dialogHint = hint;
        auto asking = showAttachmentUrlDialog(context, dialogTitle, dialogHint);
        const std::optional<QString> address = co_await std::move(asking);
        std::vector<Attachment> out;
        if (address && !address->isEmpty())
            out.push_back(
                Attachment{.kind = AttachmentKind::url, .value = address->toStdString(), .label = std::string()});
        co_return out;
    };
    return kind;
}

// A picked store or product as one attachment of its id, labelled with its name.
template <class Record>
QCoro::Task<std::vector<Attachment>> pickedRecord(QCoro::Task<std::optional<Record>> picking, AttachmentKind kind)
{
    const std::optional<Record> record = co_await std::move(picking);
    std::vector<Attachment> out;
    if (record)
        out.push_back(Attachment{.kind = kind, .value = record->id, .label = record->name});
    co_return out;
}

const i18n::TranslationsAppAiImageStudioAttachmentsAr& attachmentTexts(const QObject* context)
{
    return aiKitTranslations(context).app().aiImageStudio().attachments();
}

// A form dialog over `options.fields` that closes with `input`'s trimmed text
// on its submit button or Return, and with nothing on Cancel.
QCoro::Task<std::optional<QString>> showTextFieldDialog(QWidget* context, FormDialog::Options options, QLineEdit* input,
                                                        QString name)
{
    QPointer<QLineEdit> field(input);
    options.showCancelButton = true;
    options.onSubmit = [field]() -> QCoro::Task<std::any> {
        const QString text = field ? field->text().trimmed() : QString();
        co_return std::any(text);
    };
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(name);
    QPointer<FormDialog> dialogGuard(dialog);
    QObject::connect(input, &QLineEdit::returnPressed, dialog, [dialogGuard] {
        if (dialogGuard)
            dialogGuard->submit();
    });
    auto pending = showFormDialog<QString>(context, dialog);
    input->setFocus();
    co_return co_await std::move(pending);
}

}  // namespace

std::vector<AttachmentKindOption> AttachmentPresets::landingPage()
{
    std::vector<AttachmentKindOption> kinds;
    kinds.push_back({.id = QStringLiteral("image"),
                     .label = QStringLiteral("Image"),
                     .icon = QStringLiteral("add_photo_alternate"),
                     .onPick = pickImages});
    kinds.push_back(addressKind(QStringLiteral("Website"), QStringLiteral("Website"), QStringLiteral("language"),
                                QStringLiteral("Add Website"), QStringLiteral("https://...")));
    kinds.push_back({.id = QStringLiteral("store"),
                     .label = QStringLiteral("Store"),
                     .icon = QStringLiteral("store"),
                     .onPick = [](QWidget* context) {
                         return pickedRecord(showStorePicker(context), AttachmentKind::store);
                     }});
    kinds.push_back({.id = QStringLiteral("product"),
                     .label = QStringLiteral("Product"),
                     .icon = QStringLiteral("shopping_bag"),
                     .onPick = [](QWidget* context) {
                         return pickedRecord(showProductPicker(context), AttachmentKind::product);
                     }});
    return kinds;
}

QString attachmentUrlError(const QString& text, const QObject* context)
{
    static const QRegularExpression address(QStringLiteral("^https?://[^\\s]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return attachmentTexts(context).enterUrl();
    if (!address.match(trimmed).hasMatch())
        return attachmentTexts(context).enterValidUrl();
    return {};
}

QCoro::Task<std::optional<QString>> showAttachmentUrlDialog(QWidget* context, QString title, QString hint)
{
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto* field = new QLineEdit;
    field->setObjectName(QStringLiteral("attachmentUrlField"));
    field->setPlaceholderText(hint);
    field->setMinimumWidth(340);
    field->setLayoutDirection(Qt::LeftToRight);
    field->setInputMethodHints(Qt::ImhUrlCharactersOnly);
    column->addWidget(field);
    auto* error = new QLabel;
    error->setObjectName(QStringLiteral("attachmentUrlError"));
    error->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(context).colors.error.name()));
    error->setMinimumHeight(error->fontMetrics().lineSpacing());  // room for the message from the start
    column->addWidget(error);

    FormDialog::Options options;
    options.title = title;
    options.fields = fields;
    options.submitLabel = attachmentTexts(context).add();
    options.submitIcon = icons::rounded("add");
    QPointer<QLineEdit> input(field);
    QPointer<QLabel> message(error);
    const QPointer<QWidget> owner(context);
    options.validate = [input, message, owner] {
        const QString problem = input ? attachmentUrlError(input->text(), owner.data()) : QString();
        if (message)
            message->setText(problem);
        return problem.isEmpty();
    };
    auto asking = showTextFieldDialog(context, std::move(options), field, QStringLiteral("attachmentUrlDialog"));
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<QString>> showAttachmentLabelDialog(QWidget* context, QString label)
{
    const auto& t = aiKitTranslations(context).app().aiImageStudio().referenceImages().labelDialog();
    constexpr int kMaxLength = 30;
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    auto* line = new QLabel(t.addLabelToHelpIdentifyThis());
    line->setWordWrap(true);
    column->addWidget(line);
    auto* field = new QLineEdit(label.left(kMaxLength));
    field->setObjectName(QStringLiteral("attachmentLabelField"));
    field->setMaxLength(kMaxLength);
    field->setPlaceholderText(t.exampleCompanyLogo());
    field->setClearButtonEnabled(true);
    field->setLayoutDirection(Qt::RightToLeft);
    field->setMinimumWidth(340);
    column->addWidget(field);
    auto* counter = new QLabel;
    counter->setObjectName(QStringLiteral("attachmentLabelCounter"));
    counter->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    const auto count = [counter, field] { counter->setText(QStringLiteral("%1/%2").arg(field->text().size()).arg(kMaxLength)); };
    count();
    QObject::connect(field, &QLineEdit::textChanged, counter, count);
    column->addWidget(counter);

    FormDialog::Options options;
    options.title = t.referenceImageLabel();
    options.fields = fields;
    options.submitLabel = t.save();
    options.submitIcon = icons::check();
    auto asking = showTextFieldDialog(context, std::move(options), field, QStringLiteral("attachmentLabelDialog"));
    co_return co_await std::move(asking);
}

}  // namespace selvo::ui
