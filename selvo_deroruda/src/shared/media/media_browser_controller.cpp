#include "selvo_deroruda/src/shared/media/media_browser_controller.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include "selvo/core/http_types.h"
#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/kit/core/clock_delay.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QLoggingCategory>

#include <algorithm>

namespace selvo::ui {

namespace {

Q_LOGGING_CATEGORY(lcMediaBrowser, "selvo.media.browser")

// A failure as the merchant reads it, in the language of the moment.
Wording failureShown(const std::exception_ptr& error)
{
    return [error](const i18n::Translations& texts) {
        return media::failureText(error, texts.app().media().browser().noReasonGiven());
    };
}

std::optional<QString> listingPath(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return path;
}

}  // namespace

MediaBrowserController::MediaBrowserController(MediaCallsRef calls, std::optional<QString> initialPath,
                                               FileSelection initialSelection, Clock* clock, QObject* parent)
    : QObject(parent)
    , m_calls(std::move(calls))
    , m_currentPath(initialPath.value_or(QString()))
    , m_selection(std::move(initialSelection))
    , m_clock(clock ? clock : Clock::system())
{
    if (!m_selection) {
        m_selection = std::make_shared<std::vector<FileObject>>();
        m_ownsSelection = true;
    }
    loadFiles();
}

std::optional<QString> MediaBrowserController::error() const
{
    if (!m_error)
        return std::nullopt;
    return m_error->in(RootScope::translationsOf(this));
}

MediaBrowserController::~MediaBrowserController()
{
    if (m_uploadCancel)
        m_uploadCancel->cancel();
    if (m_ownsSelection)
        m_selection->clear();
}

int MediaBrowserController::selectionPosition(const FileObject& file) const
{
    const auto it = std::find(m_selection->begin(), m_selection->end(), file);
    return it == m_selection->end() ? 0 : static_cast<int>(it - m_selection->begin()) + 1;
}

bool MediaBrowserController::isSelectable(const FileObject& file) const
{
    if (file.isDirectory())
        return false;
    return selectionPosition(file) > 0 || m_selection->size() < static_cast<std::size_t>(kMaxSelection);
}

QCoro::Task<> MediaBrowserController::loadFiles()
{
    // A listing asked for while one runs (after an upload) replaces it: the
    // one running may answer from before the change.
    m_listing = m_listings.start();
    const ScopedRequest request = m_listing;
    m_loading = true;
    m_error.reset();
    emit changed();
    const std::optional<QString> path = listingPath(m_currentPath);
    const bool flat = m_flatMode;
    try {
        auto listing = flat ? m_calls->listObjects(path, std::nullopt) : m_calls->listFiles(path, std::nullopt);
        FileListResponse page = co_await std::move(listing);
        if (!request)
            co_return;
        std::vector<FileObject> entries;
        if (flat) {
            for (const FileObject& object : page.objects)
                entries.push_back(media::asFileEntry(object));
        } else {
            m_listedFolders.clear();
            const std::vector<FileObject> objects(page.objects.begin(), page.objects.end());
            entries = media::groupFilesByPrefix(objects, m_currentPath, m_listedFolders);
        }
        m_files = std::move(entries);
        m_paginationToken = page.paginationToken ? std::optional(QString::fromStdString(*page.paginationToken))
                                                 : std::nullopt;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!request)
            co_return;
        m_error = failureShown(error);
        qCInfo(lcMediaBrowser) << "Listing failed:" << *this->error();
    }
    m_loading = false;
    emit changed();
}

QCoro::Task<> MediaBrowserController::loadMoreFiles()
{
    if (m_loading || !m_paginationToken)
        co_return;
    const ScopedRequest request = m_listing;
    m_loading = true;
    emit changed();
    const std::optional<QString> path = listingPath(m_currentPath);
    const std::optional<QString> token = m_paginationToken;
    const bool flat = m_flatMode;
    try {
        auto listing = flat ? m_calls->listObjects(path, token) : m_calls->listFiles(path, token);
        FileListResponse page = co_await std::move(listing);
        if (!request)
            co_return;
        if (flat) {
            for (const FileObject& object : page.objects)
                m_files.push_back(media::asFileEntry(object));
        } else {
            const std::vector<FileObject> objects(page.objects.begin(), page.objects.end());
            for (auto& entry : media::groupFilesByPrefix(objects, m_currentPath, m_listedFolders))
                m_files.push_back(std::move(entry));
        }
        m_paginationToken = page.paginationToken ? std::optional(QString::fromStdString(*page.paginationToken))
                                                 : std::nullopt;
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (!request)
            co_return;
        m_error = failureShown(error);
    }
    m_loading = false;
    emit changed();
}

void MediaBrowserController::startListing()
{
    // The listing in flight belongs to the old location: drop its reply.
    m_listing = m_listings.start();
    m_loading = false;
    m_files.clear();
    m_paginationToken.reset();
    m_listedFolders.clear();
    loadFiles();
    emit changed();
}

void MediaBrowserController::navigateToPath(const QString& path)
{
    m_currentPath = path.isEmpty() ? QString() : path + QLatin1Char('/');
    m_error.reset();
    startListing();
}

void MediaBrowserController::navigateToFolder(const FileObject& entry)
{
    if (!entry.isDirectory())
        return;
    m_currentPath = QString::fromStdString(entry.path);
    if (!m_currentPath.endsWith(QLatin1Char('/')))
        m_currentPath += QLatin1Char('/');
    m_error.reset();
    startListing();
}

void MediaBrowserController::navigateUp()
{
    if (media::pathPieces(m_currentPath).isEmpty())
        return;
    m_currentPath = media::parentPath(m_currentPath);
    startListing();
}

void MediaBrowserController::toggleMode()
{
    m_flatMode = !m_flatMode;
    startListing();
}

void MediaBrowserController::toggleSelection(const FileObject& file, bool multiple)
{
    if (file.isDirectory())
        return;
    auto& selection = *m_selection;
    if (const auto it = std::find(selection.begin(), selection.end(), file); it != selection.end()) {
        selection.erase(it);
    } else if (multiple) {
        if (selection.size() >= static_cast<std::size_t>(kMaxSelection))
            selection.erase(selection.begin());
        selection.push_back(file);
    } else {
        selection.assign(1, file);
    }
    emit changed();
}

void MediaBrowserController::clearSelection()
{
    m_selection->clear();
    emit changed();
}

QCoro::Task<> MediaBrowserController::uploadFiles(QWidget* context)
{
    QPointer<MediaBrowserController> guard(this);
    FileChooserOptions options;
    options.multiple = true;
    std::optional<std::vector<ChosenFile>> picked;
    try {
        picked = co_await FileChooser::of(context)->choose(context, options);
    } catch (const std::exception& e) {
        qCInfo(lcMediaBrowser) << "File chooser failed:" << e.what();
        if (guard) {
            m_error = media::pickFailedWording(std::current_exception());
            emit changed();
        }
        co_return;
    }
    if (!guard || !picked || picked->empty())
        co_return;
    if (m_uploadCancel)
        m_uploadCancel->cancel();  // a new batch replaces a running one
    const CancelToken cancel;
    m_uploadCancel = cancel;
    m_uploads.clear();
    std::vector<int> ids;
    for (const ChosenFile& file : *picked) {
        const int id = m_nextUploadId++;
        ids.push_back(id);
        m_uploads[id] = UploadEntry{media::safeBaseName(file.name), 0};
    }
    emit changed();
    const QString folder = m_currentPath;
    for (std::size_t i = 0; i < picked->size(); ++i) {
        if (!guard || cancel.isCancelled())
            co_return;
        const ChosenFile& file = (*picked)[i];
        const int id = ids[i];
        if (!file.bytes) {
            m_uploads.erase(id);
            emit changed();
            continue;
        }
        const QString name = media::safeBaseName(file.name);
        SelvoUploadFile upload{name, file.bytes->size(), *file.bytes};
        auto onProgress = [guard, id](qint64 sent, qint64 total) {
            if (!guard)
                return;
            const auto it = guard->m_uploads.find(id);
            if (it == guard->m_uploads.end())
                return;
            it->second.fraction = total > 0 ? static_cast<double>(sent) / static_cast<double>(total) : 0;
            emit guard->changed();
        };
        try {
            auto uploading = m_calls->uploadFile(std::move(upload), folder, std::nullopt, std::nullopt, std::nullopt,
                                                 onProgress, cancel);
            co_await std::move(uploading);
            if (!guard)
                co_return;
            m_uploads.erase(id);
            emit changed();
        } catch (const RequestCancelled&) {
            co_return;  // cancelUploads() has cleared the card and listed again
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            if (!guard || cancel.isCancelled())
                co_return;
            m_error = Wording([name, why = failureShown(error)](const i18n::Translations& texts) {
                return texts.app().media().browser().failedToUpload(name, why.in(texts));
            });
            for (std::size_t j = i; j < ids.size(); ++j)
                m_uploads.erase(ids[j]);
            m_uploadCancel.reset();
            emit changed();
            co_return;
        }
    }
    if (!guard || cancel.isCancelled())
        co_return;
    m_uploadCancel.reset();
    co_await loadFiles();
}

void MediaBrowserController::cancelUploads()
{
    if (!m_uploadCancel)
        return;
    m_uploadCancel->cancel();
    m_uploadCancel.reset();
    m_uploads.clear();
    emit changed();
    loadFiles();  // what was stored before the cancel shows
}

void MediaBrowserController::markDeleting(const QStringList& paths, bool deleting)
{
    for (FileObject& entry : m_files)
        if (paths.contains(QString::fromStdString(entry.path)))
            entry.isBeingDeleted = deleting;
}

QCoro::Task<> MediaBrowserController::deleteFile(FileObject entry)
{
    std::vector<FileObject> entries{std::move(entry)};
    co_await deleteEntries(std::move(entries), false);
}

QCoro::Task<> MediaBrowserController::deleteFiles(std::vector<FileObject> entries)
{
    co_await deleteEntries(std::move(entries), true);
}

QCoro::Task<> MediaBrowserController::deleteEntries(std::vector<FileObject> entries, bool many)
{
    QPointer<MediaBrowserController> guard(this);
    QStringList paths;
    std::vector<QString> pathList;
    for (const FileObject& entry : entries) {
        paths << QString::fromStdString(entry.path);
        pathList.push_back(paths.back());
    }
    markDeleting(paths, true);
    emit changed();
    co_await ClockDelay{m_clock, milliseconds(300)};
    if (!guard)
        co_return;
    try {
        auto removing = many ? m_calls->removeFiles(pathList) : m_calls->removeFile(pathList.front());
        co_await std::move(removing);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (guard) {
            markDeleting(paths, false);
            m_error = failureShown(error);
            emit changed();
        }
        std::rethrow_exception(error);
    }
    if (!guard)
        co_return;
    auto listed = [&paths](const FileObject& file) { return paths.contains(QString::fromStdString(file.path)); };
    std::erase_if(m_files, listed);
    std::erase_if(*m_selection, listed);
    emit changed();
}

}  // namespace selvo::ui
