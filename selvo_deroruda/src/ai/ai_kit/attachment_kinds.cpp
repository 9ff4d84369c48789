// The attachment kinds of the AI composers and the two small dialogs they open:
// a web address and an attachment's label.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_ai_image_studio.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit_texts.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/recording_seams.h"
#include "selvo_deroruda/src/ai/ai_kit/reference_images.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/shared/pickers/pickers.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo/products/product.h"
#include "selvo/stores/store.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace selvo::ui {

namespace {

// Files chosen in the media picker, one attachment of `kind` each at its public address.
QCoro::Task<std::vector<Attachment>> pickMedia(QWidget* context, AttachmentKind kind, QString folder,
                                               QStringList extensions)
{
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.allowedFileTypes = std::move(extensions);
    auto picking = showMediaPicker(context, folder, std::move(options));
    const std::optional<std::vector<FileObject>> files = co_await std::move(picking);
    std::vector<Attachment> out;
    if (files)
        for (const FileObject& file : *files)
            out.push_back(Attachment{.kind = kind, .value = file.url(), .label = std::string()});
    co_return out;
}

QCoro::Task<std::vector<Attachment>> pickImages(QWidget* context)
{
    return pickMedia(context, AttachmentKind::image, QStringLiteral("/ai/refs"),
                     QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                 QStringLiteral("webp")});
}

QCoro::Task<std::vector<Attachment>> pickAudio(QWidget* context)
{
    return pickMedia(context, AttachmentKind::audio, QStringLiteral("/ai/audio"),
                     QStringList{QStringLiteral("mp3"), QStringLiteral("wav"), QStringLiteral("m4a"),
                                 QStringLiteral("ogg"), QStringLiteral("webm"), QStringLiteral("aac")});
}

QCoro::Task<std::vector<Attachment>> recordAudio(QWidget* context)
{
    auto recording = openRecordAudioDialog(context);
    std::optional<std::vector<Attachment>> recorded = co_await std::move(recording);
    co_return recorded ? std::move(*recorded) : std::vector<Attachment>{};
}

using AttachmentsTexts = i18n::TranslationsAppAiImageStudioAttachmentsAr;
using KindText = const QString& (AttachmentsTexts::*)() const;

const AttachmentsTexts& attachmentTexts(const QObject* context)
{
    return aiKitTranslations(context).app().aiImageStudio().attachments();
}

// A kind's menu text, read from the tables of the window it shows in.
std::function<QString(const QObject*)> kindText(KindText text)
{
    return [text](const QObject* context) { return (attachmentTexts(context).*text)(); };
}

AttachmentKindOption addressKind(QString id, QString label, KindText text, QString icon, KindText title, QString hint)
{
    AttachmentKindOption kind{.id = std::move(id), .label = std::move(label), .icon = std::move(icon), .text = kindText(text)};
    kind.onPick = [title, hint = std::move(hint)](QWidget* context) -> QCoro::Task<std::vector<Attachment>> {
        const Wording dialogTitle = [title](const i18n::Translations& t) {
            return (t.app().aiImageStudio().attachments().*title)();
        };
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

AttachmentKindOption imageKind()
{
    return {.id = QStringLiteral("image"),
            .label = QStringLiteral("Image"),
            .icon = QStringLiteral("add_photo_alternate"),
            .text = kindText(&AttachmentsTexts::kindImage),
            .onPick = pickImages};
}

AttachmentKindOption audioFileKind(QString label, KindText text)
{
    return {.id = QStringLiteral("audio"),
            .label = std::move(label),
            .icon = QStringLiteral("audiotrack"),
            .text = kindText(text),
            .onPick = pickAudio,
            .entry = QStringLiteral("audioFile")};
}

AttachmentKindOption audioAddressKind()
{
    AttachmentKindOption kind =
        addressKind(QStringLiteral("audio"), QStringLiteral("Audio (URL)"), &AttachmentsTexts::kindAudioUrl,
                    QStringLiteral("audiotrack"), &AttachmentsTexts::addAudioUrl, QStringLiteral("https://.../audio.mp3"));
    kind.entry = QStringLiteral("audioUrl");
    return kind;
}

AttachmentKindOption recordKind()
{
    return {.id = QStringLiteral("audio"),
            .label = QStringLiteral("Record"),
            .icon = QStringLiteral("mic"),
            .text = kindText(&AttachmentsTexts::kindRecord),
            .onPick = recordAudio,
            .entry = QStringLiteral("record")};
}

AttachmentKindOption urlKind()
{
    return addressKind(QStringLiteral("url"), QStringLiteral("URL"), &AttachmentsTexts::kindUrl, QStringLiteral("link"),
                       &AttachmentsTexts::addUrl, QStringLiteral("https://..."));
}

AttachmentKindOption websiteKind()
{
    return addressKind(QStringLiteral("Website"), QStringLiteral("Website"), &AttachmentsTexts::kindWebsite,
                       QStringLiteral("language"), &AttachmentsTexts::addWebsite, QStringLiteral("https://..."));
}

AttachmentKindOption storeKind()
{
    return {.id = QStringLiteral("store"),
            .label = QStringLiteral("Store"),
            .icon = QStringLiteral("store"),
            .text = kindText(&AttachmentsTexts::kindStore),
            .onPick = [](QWidget* context) { return pickedRecord(showStorePicker(context), AttachmentKind::store); }};
}

AttachmentKindOption productKind()
{
    return {.id = QStringLiteral("product"),
            .label = QStringLiteral("Product"),
            .icon = QStringLiteral("shopping_bag"),
            .text = kindText(&AttachmentsTexts::kindProduct),
            .onPick = [](QWidget* context) { return pickedRecord(showProductPicker(context), AttachmentKind::product); }};
}

}  // namespace

std::vector<AttachmentKindOption> AttachmentPresets::productAssistant()
{
    return {imageKind(), audioFileKind(QStringLiteral("Audio (File)"), &AttachmentsTexts::kindAudioFile), audioAddressKind(), recordKind(), urlKind(),
            storeKind(), productKind()};
}

std::vector<AttachmentKindOption> AttachmentPresets::imageGen()
{
    return {imageKind(), audioFileKind(QStringLiteral("Audio"), &AttachmentsTexts::kindAudio), recordKind(), audioAddressKind(), urlKind(),
            storeKind(), productKind()};
}

std::vector<AttachmentKindOption> AttachmentPresets::voiceGen()
{
    return {audioAddressKind(), audioFileKind(QStringLiteral("Audio (File)"), &AttachmentsTexts::kindAudioFile), websiteKind(), recordKind(),
            imageKind(), storeKind(), productKind()};
}

std::vector<AttachmentKindOption> AttachmentPresets::landingPage()
{
    return {imageKind(), websiteKind(), storeKind(), productKind()};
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

QCoro::Task<std::optional<QString>> showAttachmentUrlDialog(QWidget* context, Wording title, QString hint)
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
    options.submitLabel = [](const i18n::Translations& t) { return t.app().aiImageStudio().attachments().add(); };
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

namespace selvo::ui {

namespace {

RecordAudioDialogOpener& recordDialogHook()
{
    static RecordAudioDialogOpener hook;
    return hook;
}

RecordOverlayOpener& recordOverlayHook()
{
    static RecordOverlayOpener hook;
    return hook;
}

QString trimmedText(const std::optional<std::string>& text)
{
    return QString::fromStdString(text.value_or(std::string())).trimmed();
}

void putReference(ReferenceImageList& list, const QString& address, const QString& label)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const auto& entry) { return entry.first == address; });
    if (found != list.end())
        found->second = label;
    else
        list.emplace_back(address, label);
}

bool holdsReference(const ReferenceImageList& list, const QString& address)
{
    return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry.first == address; });
}

// A lookup's answer; a failing lookup counts as nothing found.
template <class Record>
QCoro::Task<std::optional<Record>> lookUp(const std::function<QCoro::Task<std::optional<Record>>(QString)>& load,
                                          QString id)
{
    if (!load)
        co_return std::nullopt;
    try {
        co_return co_await load(std::move(id));
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

}  // namespace

void installRecordingKit(RecordAudioDialogOpener dialog, RecordOverlayOpener overlay)
{
    recordDialogHook() = std::move(dialog);
    recordOverlayHook() = std::move(overlay);
}

QCoro::Task<std::optional<std::vector<Attachment>>> openRecordAudioDialog(QWidget* context)
{
    const RecordAudioDialogOpener hook = recordDialogHook();
    if (!hook)
        co_return std::nullopt;
    co_return co_await hook(context);
}

void showRecordOverlay(QSize size, QWidget* anchor, RecordOverlayDone onDone)
{
    if (const RecordOverlayOpener& hook = recordOverlayHook()) {
        hook(size, anchor, std::move(onDone));
        return;
    }
    if (onDone)
        onDone(std::nullopt);
}

QString labelWithPrompt(const std::optional<std::string>& label, const std::optional<std::string>& prompt)
{
    const QString base = trimmedText(label);
    const QString instruction = trimmedText(prompt);
    if (instruction.isEmpty())
        return base;
    if (base.isEmpty())
        return instruction;
    return base + QStringLiteral(" — ") + instruction;
}

QCoro::Task<ReferenceImageList> resolveAttachmentsToReferenceImageUrls(
    std::vector<Attachment> attachments, std::function<QCoro::Task<std::optional<Product>>(QString id)> loadProduct,
    std::function<QCoro::Task<std::optional<Store>>(QString id)> loadStore,
    std::function<bool(const QString& value)> isPending)
{
    ReferenceImageList out;
    for (const Attachment& attachment : attachments) {
        const QString value = QString::fromStdString(attachment.value);
        switch (attachment.kind) {
        case AttachmentKind::image:
            if (!value.trimmed().isEmpty() && !(isPending && isPending(value)))
                putReference(out, value, labelWithPrompt(attachment.label, attachment.prompt));
            break;
        case AttachmentKind::product: {
            const std::optional<Product> product = co_await lookUp(loadProduct, value);
            if (!product)
                break;
            const QString label = labelWithPrompt(attachment.label ? attachment.label : product->name, attachment.prompt);
            if (product->photoUrl && !QString::fromStdString(*product->photoUrl).trimmed().isEmpty())
                putReference(out, QString::fromStdString(*product->photoUrl), label);
            if (!product->media.empty() && !QString::fromStdString(product->media.front()).trimmed().isEmpty()) {
                const QString first = QString::fromStdString(product->media.front());
                if (!holdsReference(out, first))
                    out.emplace_back(first, label + QStringLiteral(" (media)"));
            }
            break;
        }
        case AttachmentKind::store: {
            const std::optional<Store> store = co_await lookUp(loadStore, value);
            if (!store)
                break;
            const std::optional<std::string> address = store->logoUrl ? store->logoUrl : store->iconUrl;
            if (!address || QString::fromStdString(*address).trimmed().isEmpty())
                break;
            putReference(out, QString::fromStdString(*address),
                         labelWithPrompt(attachment.label ? attachment.label : store->name, attachment.prompt));
            break;
        }
        case AttachmentKind::audio:
        case AttachmentKind::url: break;
        }
    }
    co_return out;
}

}  // namespace selvo::ui
