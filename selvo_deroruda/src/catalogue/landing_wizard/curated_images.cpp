#include "selvo_deroruda/src/catalogue/landing_wizard/curated_images.h"

#include "selvo_deroruda/src/catalogue/landing_wizard/composer_input.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_steps.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/shared/media/media_picker_session.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <set>

namespace selvo::ui::landing_wizard {

namespace {

std::string trimmedText(const std::string& text)
{
    return QString::fromStdString(text).trimmed().toStdString();
}

Attachment imageAttachment(std::string url, std::optional<std::string> label = std::nullopt)
{
    Attachment image;
    image.kind = AttachmentKind::image;
    image.value = std::move(url);
    image.label = std::move(label);
    return image;
}

// "pending://<microseconds>_<composer attachment count>", unique in the list
// (two pastes in one microsecond would otherwise share it).
std::string makePendingRef(const WizardState& state)
{
    using namespace std::chrono;
    auto micros = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    const auto taken = [&state](const std::string& ref) {
        return std::any_of(state.curatedImages.begin(), state.curatedImages.end(),
                           [&ref](const Attachment& image) { return image.value == ref; });
    };
    std::string ref;
    do {
        ref = kPendingRefPrefix + std::to_string(micros++) + "_" + std::to_string(state.composerAttachments.size());
    } while (taken(ref));
    return ref;
}

}  // namespace

bool isPendingImageUrl(const std::string& url)
{
    return isPendingRef(QString::fromStdString(url));
}

bool hasPendingImage(const std::vector<Attachment>& images)
{
    return std::any_of(images.begin(), images.end(), [](const Attachment& image) { return isPendingImageUrl(image.value); });
}

std::vector<Attachment> curatedImagesOfProduct(const Product& product)
{
    std::vector<Attachment> images;
    std::set<std::string> taken;
    const std::string photo = trimmedText(product.photoUrl.value_or(std::string()));
    if (!photo.empty()) {
        taken.insert(photo);
        images.push_back(imageAttachment(photo, product.name));
    }
    for (const std::string& entry : product.media) {
        const std::string url = trimmedText(entry);
        if (!url.empty() && taken.insert(url).second)
            images.push_back(imageAttachment(url));
    }
    return images;
}

std::vector<Attachment> withAppendedImages(std::vector<Attachment> images, const std::vector<std::string>& urls)
{
    std::set<std::string> taken;
    for (const Attachment& image : images)
        taken.insert(image.value);
    for (const std::string& url : urls)
        if (!url.empty() && taken.insert(url).second)
            images.push_back(imageAttachment(url));
    return images;
}

void moveCuratedImage(std::vector<Attachment>& images, int from, int to)
{
    const int count = int(images.size());
    if (from < 0 || from >= count)
        return;
    if (from < to)
        --to;
    to = std::clamp(to, 0, count - 1);
    Attachment moved = images[std::size_t(from)];
    images.erase(images.begin() + from);
    images.insert(images.begin() + to, std::move(moved));
}

void seedCuratedImagesFromProductIfNeeded(WizardContext& wizard)
{
    WizardState& state = wizard.state();
    if (!state.selectedProduct)
        return;
    const QString productId = QString::fromStdString(state.selectedProduct->id);
    if (state.seededImagesProductId == productId)
        return;
    state.curatedImages = curatedImagesOfProduct(*state.selectedProduct);
    state.seededImagesProductId = productId;
    wizard.rebuild(true);
}

void removeCuratedImage(WizardContext& wizard, int position)
{
    auto& images = wizard.state().curatedImages;
    if (position < 0 || position >= int(images.size()))
        return;
    images.erase(images.begin() + position);
    wizard.rebuild(true);
}

void replaceCuratedImage(WizardContext& wizard, int position, Attachment image)
{
    auto& images = wizard.state().curatedImages;
    if (position < 0 || position >= int(images.size()))
        return;
    images[std::size_t(position)] = std::move(image);
    wizard.rebuild(true);
}

void relabelCuratedImage(WizardContext& wizard, int position, const QString& label)
{
    const auto& images = wizard.state().curatedImages;
    if (position < 0 || position >= int(images.size()))
        return;
    const QString text = label.trimmed();
    replaceCuratedImage(wizard, position,
                        imageAttachment(images[std::size_t(position)].value,
                                        text.isEmpty() ? std::nullopt : std::optional(text.toStdString())));
}

void reorderCuratedImage(WizardContext& wizard, int from, int to)
{
    moveCuratedImage(wizard.state().curatedImages, from, to);
    wizard.rebuild(true);
}

QCoro::Task<> pickCuratedImagesFromLibrary(WizardContext& wizard)
{
    QPointer<QWidget> guard(wizard.widget());
    MediaPickerOptions options;
    options.allowMultiSelect = true;
    options.allowedFileTypes = QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                           QStringLiteral("webp")};
    auto picking = showMediaPicker(wizard.widget(), QString::fromLatin1(kReferenceFolder), std::move(options));
    const std::optional<std::vector<FileObject>> files = co_await std::move(picking);
    if (!guard || !files || files->empty())
        co_return;
    std::vector<std::string> urls;
    for (const FileObject& file : *files)
        urls.push_back(file.url());
    WizardState& state = wizard.state();
    state.curatedImages = withAppendedImages(std::move(state.curatedImages), urls);
    wizard.rebuild(true);
}

QCoro::Task<> addCuratedImageFromBytes(WizardContext& wizard, QByteArray bytes, QString fileName)
{
    QPointer<QWidget> guard(wizard.widget());
    if (!guard)
        co_return;
    const std::string ref = makePendingRef(wizard.state());
    wizard.state().curatedImages.push_back(imageAttachment(ref));
    wizard.rebuild(true);
    if (fileName.isEmpty())
        fileName = pastedImageFileName();

    SelvoUploadFile file{fileName, bytes.size(), bytes};
    std::optional<FileObject> stored;
    std::exception_ptr failure;
    try {
        auto upload = wizard.calls().uploadPicture(std::move(file), QString::fromLatin1(kReferenceFolder),
                                                   kReferenceWidth, kReferenceQuality);
        stored = co_await std::move(upload);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    auto& images = wizard.state().curatedImages;
    if (failure) {
        const auto before = images.size();
        std::erase_if(images, [&ref](const Attachment& image) { return image.value == ref; });
        if (images.size() != before)
            wizard.rebuild(true);
        std::rethrow_exception(failure);
    }
    const auto entry = std::find_if(images.begin(), images.end(), [&ref](const Attachment& image) { return image.value == ref; });
    if (entry == images.end())
        co_return;  // removed while it uploaded
    *entry = imageAttachment(stored->url());
    wizard.rebuild(true);
}

QCoro::Task<> pasteCuratedImageFromClipboard(WizardContext& wizard)
{
    QPointer<QWidget> guard(wizard.widget());
    try {
        QByteArray bytes = clipboardPngBytes(QGuiApplication::clipboard()->mimeData());
        if (bytes.isEmpty())
            co_return;
        auto adding = addCuratedImageFromBytes(wizard, std::move(bytes), pastedImageFileName());
        co_await std::move(adding);
    } catch (const std::exception&) {
        if (guard)
            showErrorSnackBar(guard, failureWording(std::current_exception()));
    }
}

}  // namespace selvo::ui::landing_wizard
