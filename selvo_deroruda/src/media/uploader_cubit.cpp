#include "selvo_deroruda/src/media/uploader_cubit.h"

#include "selvo_deroruda/src/media/image_upload.h"

#include <QWidget>

namespace selvo::ui {

UploaderCubit::UploaderCubit(QObject* parent) : QObject(parent) {}

UploaderCubit::~UploaderCubit()
{
    ++m_attempt;
    if (m_cancel)
        m_cancel->cancel();
}

void UploaderCubit::emitState(UploaderState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    emit stateChanged(m_state);
}

CancelToken UploaderCubit::beginAttempt()
{
    ++m_attempt;
    CancelToken token;
    m_cancel = token;
    return token;
}

QCoro::Task<> UploaderCubit::upload(QWidget* context)
{
    QPointer<UploaderCubit> guard(this);
    const CancelToken token = beginAttempt();
    const quint64 attempt = m_attempt;
    emitState(UploaderUploadingState{0.0, std::nullopt});
    auto onProgress = [guard, attempt](qint64 sent, qint64 total) {
        if (guard && guard->m_attempt == attempt)
            guard->emitState(UploaderUploadingState{static_cast<double>(sent) / static_cast<double>(total), std::nullopt});
    };
    std::optional<QStringList> urls;
    std::optional<QString> error;
    try {
        urls = co_await pickImageAndUpload(context, token, onProgress);
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (guard)
        guard->finishAttempt(attempt, std::move(urls), std::move(error));
}

QCoro::Task<> UploaderCubit::uploadImageByte(QByteArray bytes)
{
    QPointer<UploaderCubit> guard(this);
    const CancelToken token = beginAttempt();
    const quint64 attempt = m_attempt;
    emitState(UploaderUploadingState{0.0, std::nullopt});
    auto onProgress = [guard, attempt](qint64 sent, qint64 total) {
        if (guard && guard->m_attempt == attempt)
            guard->emitState(UploaderUploadingState{static_cast<double>(sent) / static_cast<double>(total), std::nullopt});
    };
    std::optional<QStringList> urls;
    std::optional<QString> error;
    try {
        if (auto url = co_await uploadImageByteToServer(std::move(bytes), token, onProgress))
            urls = QStringList{*url};
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (guard)
        guard->finishAttempt(attempt, std::move(urls), std::move(error));
}

void UploaderCubit::finishAttempt(quint64 attempt, std::optional<QStringList> urls,
                                           std::optional<QString> error)
{
    if (attempt != m_attempt)
        return;  // cancelled or overtaken: what it yields is ignored
    m_cancel.reset();
    if (error)
        emitState(UploaderErrorState{*error});
    else if (!urls || urls->isEmpty())
        emitState(UploaderErrorState{kNoResultMessage});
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
    ++m_attempt;
    if (m_cancel)
        m_cancel->cancel();
    m_cancel.reset();
    emitState(UploaderInitialState{});
}

void UploaderCubit::restore(UploaderState previous)
{
    ++m_attempt;
    if (m_cancel)
        m_cancel->cancel();
    m_cancel.reset();
    emitState(std::move(previous));
}

}  // namespace selvo::ui
