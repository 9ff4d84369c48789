#include "selvo_deroruda/src/shared/media/media_picker_session.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/shell/stores/stores_texts.h"

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/kit/core/platform/image_editor.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/media_dialogs.h"
#include "selvo_deroruda/src/shared/media/media_rules.h"
#include "selvo_deroruda/src/shared/media/upload_zone.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

Q_LOGGING_CATEGORY(lcMediaPicker, "selvo.media.picker")

namespace selvo::ui {

namespace {

Wording confirmDeleteThisFile()
{
    return [](const i18n::Translations& t) { return t.app().media().browser().confirmDeleteThisFile(); };
}

// A failure as the merchant reads it, in the language of `t`.
QString failureIn(const i18n::Translations& t, const std::exception_ptr& error)
{
    return media::failureText(error, t.app().media().browser().noReasonGiven());
}

// Ends an upload run when it goes out of scope, unless the session is gone.
struct PickerRunScope {
    QPointer<MediaPickerSession> session;
    int* runs;
    std::function<void()> onEnd;
    ~PickerRunScope()
    {
        if (session) {
            --*runs;
            onEnd();
        }
    }
};

QWidget* pickerSaveChangesBody(const QString& name, qsizetype byteCount, QWidget* context)
{
    const Theme& theme = RootScope::themeOf(context);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* how = new QLabel(body);
    showWording(how, [](const i18n::Translations& t) { return t.app().media().editedImage().howToSaveEditedImage(); },
                context);
    column->addWidget(how);
    auto* row = new QHBoxLayout;
    auto* icon = new QLabel(body);
    icon->setPixmap(glyphIcon(icons::rounded("image"), theme.colors.primary, 24).pixmap(24, 24));
    row->addWidget(icon);
    auto* lines = new QVBoxLayout;
    auto* title = new QLabel(name, body);
    title->setObjectName(QStringLiteral("mediaSaveChangesName"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    lines->addWidget(title);
    if (byteCount > 0) {
        auto* size = new QLabel(body);
        showWording(size,
                    [shown = media::pickerSizeText(byteCount, {})](const i18n::Translations& t) {
                        return t.app().media().editedImage().newSize(shown);
                    },
                    context);
        lines->addWidget(size);
    }
    row->addLayout(lines, 1);
    column->addLayout(row);
    return body;
}

}  // namespace

MediaPickerSession::MediaPickerSession(QString folder, MediaPickerOptions options, QWidget* context)
    : QObject(context), m_folder(std::move(folder)), m_options(std::move(options)), m_context(context)
{
}

MediaPickerSession::~MediaPickerSession() = default;

bool MediaPickerSession::isSelected(const FileObject& file) const
{
    return std::find(m_selection->begin(), m_selection->end(), file) != m_selection->end();
}

std::vector<FileObject> MediaPickerSession::result() const
{
    std::vector<FileObject> kept;
    for (const FileObject& file : *m_selection)
        if (media::isAllowedFileType(QString::fromStdString(file.name), m_options.allowedFileTypes))
            kept.push_back(file);
    return kept;
}

void MediaPickerSession::handleFilesSelected(const std::vector<FileObject>& files)
{
    std::vector<FileObject> kept;
    for (const FileObject& file : files)
        if (media::isAllowedFileType(QString::fromStdString(file.name), m_options.allowedFileTypes))
            kept.push_back(file);
    if (m_options.allowMultiSelect)
        *m_selection = std::move(kept);
    else if (kept.empty())
        m_selection->clear();
    else
        *m_selection = {kept.back()};
    emit changed();
}

void MediaPickerSession::select(const FileObject& file)
{
    if (!m_options.allowMultiSelect)
        m_selection->clear();
    m_selection->push_back(file);
}

void MediaPickerSession::toggleFileSelection(const FileObject& file)
{
    const auto it = std::find(m_selection->begin(), m_selection->end(), file);
    if (it != m_selection->end())
        m_selection->erase(it);
    else
        select(file);
    emit changed();
}

int MediaPickerSession::addProgress(const QString& name)
{
    const int id = m_nextId++;
    m_progress[id] = Upload{name, 0};
    return id;
}

void MediaPickerSession::dropProgress(int id)
{
    m_progress.erase(id);
}

void MediaPickerSession::showFailure(const Wording& text)
{
    if (!m_context)
        return;
    SnackBarOptions options;
    options.backgroundColor = RootScope::themeOf(m_context).colors.error;
    showSnackBar(m_context, text, options);
}

QCoro::Task<FileObject> MediaPickerSession::uploadOne(int id, QString name, QByteArray bytes)
{
    QPointer<MediaPickerSession> guard(this);
    const media::UploadLimits limits =
        media::pickerUploadLimits(m_options.maxWidth, m_options.maxHeight, m_options.allowCompression);
    auto onProgress = [guard, id](qint64 sent, qint64 total) {
        if (!guard)
            return;
        const auto it = guard->m_progress.find(id);
        if (it == guard->m_progress.end())
            return;
        it->second.fraction = total > 0 ? double(sent) / double(total) : 0;
        emit guard->changed();
    };
    const qint64 size = bytes.size();
    SelvoUploadFile file{name, size, std::move(bytes)};
    const QString folder = m_folder;
    auto uploading = calls()->uploadFile(std::move(file), folder, limits.width, limits.height, limits.quality,
                                         onProgress, std::nullopt);
    const FileObject stored = co_await std::move(uploading);
    FileObject record;
    record.name = name.toStdString();
    record.path = stored.path;
    record.size = size;
    record.lastModified = DateTime::nowLocal();
    co_return record;
}

QCoro::Task<> MediaPickerSession::chooseAndUpload()
{
    QPointer<MediaPickerSession> guard(this);
    QPointer<QWidget> context = m_context;
    if (!context)
        co_return;
    ++m_runs;
    std::vector<int> ids;
    PickerRunScope run{guard, &m_runs, [this, &ids] {
                           for (int id : ids)
                               dropProgress(id);  // only this run's entries
                           emit changed();
                       }};
    emit changed();
    const FileChooserOptions chooser = media::pickerChooserOptions(m_options.allowedFileTypes, m_options.allowMultiSelect);
    std::optional<std::vector<ChosenFile>> chosen;
    try {
        chosen = co_await FileChooser::of(context)->choose(context, chooser);
    } catch (const std::exception& e) {
        qCWarning(lcMediaPicker) << "File chooser failed:" << e.what();
        if (guard && context)
            showErrorSnackBar(context, media::pickFailedWording(std::current_exception()));
        co_return;
    }
    if (!guard || !chosen || chosen->empty())
        co_return;
    std::vector<ChosenFile> files;
    for (ChosenFile& file : *chosen) {
        file.name = media::safeBaseName(file.name);
        if (!media::isAllowedFileType(file.name, m_options.allowedFileTypes)) {
            showFailure([name = file.name](const i18n::Translations& t) {
                return t.app().media().browser().notAllowedFileType(name);
            });
            continue;
        }
        files.push_back(std::move(file));
    }
    for (const ChosenFile& file : files)
        ids.push_back(addProgress(file.name));
    emit changed();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const ChosenFile& file = files[i];
        if (!file.bytes) {
            dropProgress(ids[i]);
            continue;
        }
        std::optional<FileObject> record;
        std::exception_ptr failure;
        try {
            record = co_await uploadOne(ids[i], file.name, *file.bytes);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard)
            co_return;
        dropProgress(ids[i]);
        if (record) {
            m_uploaded.push_back(*record);
            select(*record);
        } else {
            showFailure([name = file.name, failure](const i18n::Translations& t) {
                return t.app().media().browser().failedToUpload(name, failureIn(t, failure));
            });
        }
        emit changed();
    }
}

QCoro::Task<> MediaPickerSession::uploadDropped(std::vector<DroppedFile> files)
{
    QPointer<MediaPickerSession> guard(this);
    ++m_runs;
    PickerRunScope run{guard, &m_runs, [this] { emit changed(); }};
    std::vector<QCoro::Task<>> uploads;
    const qint64 stamp = QDateTime::currentMSecsSinceEpoch();
    for (DroppedFile& file : files) {
        const QString extension = droppedExtensionFor(file.mimeType);
        if (!media::isAllowedFileType(QStringLiteral("x.") + extension, m_options.allowedFileTypes))
            continue;  // the zone filters by type too; this keeps the two in step
        const QString name = QStringLiteral("dropped_image_%1.%2").arg(stamp + qint64(uploads.size())).arg(extension);
        uploads.push_back(uploadDroppedOne(name, std::move(file.bytes)));
    }
    emit changed();
    for (auto& upload : uploads)
        co_await upload;
}

QCoro::Task<> MediaPickerSession::uploadDroppedOne(QString name, QByteArray bytes)
{
    QPointer<MediaPickerSession> guard(this);
    const int id = addProgress(name);
    emit changed();
    std::optional<FileObject> record;
    std::exception_ptr failure;
    try {
        record = co_await uploadOne(id, name, std::move(bytes));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    dropProgress(id);
    if (record) {
        m_uploaded.push_back(*record);
        select(*record);
        if (m_context)
            showSuccessSnackBar(m_context, [name](const i18n::Translations& t) {
                return t.app().media().browser().uploadedSuccessfully(name);
            });
    } else {
        showFailure([name, failure](const i18n::Translations& t) {
            return t.app().media().browser().failedToUpload(name, failureIn(t, failure));
        });
    }
    emit changed();
}

QCoro::Task<> MediaPickerSession::deleteFile(FileObject file)
{
    QPointer<MediaPickerSession> guard(this);
    QPointer<QWidget> context = m_context;
    if (!context)
        co_return;
    const QString name = QString::fromStdString(file.name);
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto* question = new QLabel(body);
    showWording(question, confirmDeleteThisFile(), context);
    question->setWordWrap(true);
    column->addWidget(question);
    column->addWidget(new QLabel(QStringLiteral("<b>%1</b>").arg(name.toHtmlEscaped()), body));
    if (file.size) {
        auto* size = new QLabel(media::pickerSizeText(file.size, {}), body);
        size->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(context).colors.onSurfaceVariant.name()));
        column->addWidget(size);
    }
    const bool yes = co_await media::askDeleteConfirmation(context, body);
    if (!yes || !guard || !context)
        co_return;
    const QString path = QString::fromStdString(file.path);
    m_deleting.insert(path);
    emit changed();
    std::exception_ptr failure;
    try {
        auto removing = calls()->removeFile(path);
        co_await std::move(removing);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    m_deleting.remove(path);
    if (failure) {
        if (m_context)
            showErrorSnackBar(m_context, [name, failure](const i18n::Translations& t) {
                return t.app().media().browser().failedToDelete(name, failureIn(t, failure));
            });
    } else {
        auto samePath = [&path](const FileObject& f) { return QString::fromStdString(f.path) == path; };
        std::erase_if(m_uploaded, samePath);
        std::erase_if(*m_selection, samePath);
        if (m_context)
            showSuccessSnackBar(m_context, [name](const i18n::Translations& t) {
                return t.app().media().browser().deletedSuccessfully(name);
            });
    }
    emit changed();
}

void MediaPickerSession::preview(const FileObject& file)
{
    if (m_context)
        openLinkOrTell(m_context, QUrl(QString::fromStdString(file.url())));
}

QCoro::Task<> MediaPickerSession::editImage(FileObject file)
{
    QPointer<MediaPickerSession> guard(this);
    QPointer<QWidget> context = m_context;
    if (!context)
        co_return;
    const QString url = QString::fromStdString(file.url());
    std::optional<QByteArray> edited;
    std::exception_ptr openFailure;
    const ImageEditor::Options editorOptions;
    try {
        edited = co_await ImageEditor::of(context)->edit(context, url, editorOptions);
    } catch (...) {
        openFailure = std::current_exception();
    }
    if (!guard || !context)
        co_return;
    if (openFailure) {
        showErrorSnackBar(context, [openFailure](const i18n::Translations& t) {
            return t.app().media().editedImage().failedToOpenImageEditor(failureIn(t, openFailure));
        });
        co_return;
    }
    if (!edited)
        co_return;
    const QString name = QString::fromStdString(file.name);
    QWidget* body = pickerSaveChangesBody(name, edited->size(), context);
    const QList<Wording> buttons{
        [](const i18n::Translations& t) { return t.app().media().editedImage().discardChanges(); },
        [](const i18n::Translations& t) { return t.app().media().editedImage().saveAsCopy(); },
        [](const i18n::Translations& t) { return t.app().media().editedImage().replaceOriginal(); }};
    const Wording title = [](const i18n::Translations& t) { return t.app().media().editedImage().saveChanges(); };
    const QString dialogName = QStringLiteral("mediaSaveChangesDialog");
    const int answer = co_await media::askWithButtons(context, title, body, buttons, false, dialogName);
    if (answer < 1 || !guard)
        co_return;
    const bool replace = answer == 2;
    ++m_runs;
    PickerRunScope run{guard, &m_runs, [this] { emit changed(); }};
    const QString newName = replace ? name : QStringLiteral("edited_") + name;
    const int id = addProgress(newName);
    emit changed();
    const QByteArray editedBytes = std::move(*edited);
    std::optional<FileObject> record;
    std::exception_ptr failure;
    try {
        record = co_await uploadOne(id, newName, editedBytes);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!guard)
        co_return;
    dropProgress(id);
    if (record && m_context) {
        // The address may be one already shown (the original, an earlier copy):
        // thumbnails and the next edit show the stored picture, not a stale copy.
        ImageCache::of(m_context)->insertBytes(QString::fromStdString(record->url()), editedBytes);
    }
    if (!record) {
        // The original stays: it is replaced only once its successor is stored.
        if (m_context)
            showErrorSnackBar(m_context, [failure](const i18n::Translations& t) {
                return t.app().media().editedImage().failedToSaveEditedImage(failureIn(t, failure));
            });
        co_return;
    }
    if (!replace) {
        m_uploaded.push_back(*record);
        select(*record);
        if (m_context)
            showSuccessSnackBar(m_context, [](const i18n::Translations& t) {
                return t.app().media().editedImage().editedCopyUploadedSuccessfully();
            });
        co_return;
    }
    if (record->path != file.path) {
        // Stored beside the original: remove the original now.
        std::exception_ptr removeFailure;
        try {
            auto removing = calls()->removeFile(QString::fromStdString(file.path));
            co_await std::move(removing);
        } catch (...) {
            removeFailure = std::current_exception();
        }
        if (!guard)
            co_return;
        if (removeFailure && m_context)
            showErrorSnackBar(m_context, [name, removeFailure](const i18n::Translations& t) {
                return t.app().media().browser().failedToDelete(name, failureIn(t, removeFailure));
            });
    }
    const FileObject replacement = *record;
    auto replaceIn = [&file, &replacement](std::vector<FileObject>& list) {
        for (FileObject& entry : list)
            if (entry.path == file.path)
                entry = replacement;
    };
    replaceIn(m_uploaded);
    replaceIn(*m_selection);
    if (m_context)
        showSuccessSnackBar(m_context, [](const i18n::Translations& t) {
            return t.app().media().editedImage().imageReplacedSuccessfully();
        });
}

}  // namespace selvo::ui
