#include "selvo_deroruda/src/shared/media/uploader_cubit.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/shared/media/image_upload.h"

#include <QWidget>

namespace selvo::ui {

UploaderCubit::UploaderCubit(QObject* parent) : QObject(parent) {}

// The scope's end aborts the upload under way.
UploaderCubit::~UploaderCubit() = default;

void UploaderCubit::emitState(UploaderState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged(m_state);
}

std::function<void(qint64, qint64)> UploaderCubit::progressOf(const ScopedRequest& request)
{
    return [this, request](qint64 sent, qint64 total) {
        if (request)
            emitState(UploaderUploadingState{static_cast<double>(sent) / static_cast<double>(total), std::nullopt});
    };
}

QCoro::Task<> UploaderCubit::upload(QWidget* context)
{
    const ScopedRequest request = m_uploading.start();
    emitState(UploaderUploadingState{0.0, std::nullopt});
    std::optional<QStringList> urls;
    std::optional<Wording> error;
    try {
        auto uploading = pickImageAndUpload(context, request.token(), progressOf(request));
        urls = co_await std::move(uploading);
    } catch (...) {
        error = failureWording(std::current_exception());
    }
    if (request)
        finishAttempt(std::move(urls), std::move(error));
}

QCoro::Task<> UploaderCubit::uploadImageByte(QByteArray bytes)
{
    const ScopedRequest request = m_uploading.start();
    emitState(UploaderUploadingState{0.0, std::nullopt});
    std::optional<QStringList> urls;
    std::optional<Wording> error;
    try {
        auto uploading = uploadImageByteToServer(mediaCallsOf(this), std::move(bytes), request.token(), progressOf(request));
        const QString url = co_await std::move(uploading);
        urls = QStringList{url};
    } catch (...) {
        error = failureWording(std::current_exception());
    }
    if (request)
        finishAttempt(std::move(urls), std::move(error));
}

void UploaderCubit::finishAttempt(std::optional<QStringList> urls, std::optional<Wording> error)
{
    if (error)
        emitState(UploaderErrorState{*error, ++m_failures});
    else if (!urls || urls->isEmpty())
        emitState(UploaderErrorState{
            [](const i18n::Translations& t) { return t.app().media().imageField().noImageUploaded(); }, ++m_failures});
    else
        emitState(UploaderUploadedState{*urls, nextRevision()});
}

void UploaderCubit::setUploaded(QStringList urls)
{
    emitState(UploaderUploadedState{std::move(urls), nextRevision()});
}

void UploaderCubit::remove()
{
    emitState(UploaderInitialState{});
}

void UploaderCubit::cancel()
{
    m_uploading.cancel();
    emitState(UploaderInitialState{});
}

void UploaderCubit::restore(UploaderState previous)
{
    m_uploading.cancel();
    emitState(std::move(previous));
}

}  // namespace selvo::ui
