#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
#include <QStandardPaths>

#include <coroutine>
#include <memory>
#include <stdexcept>

namespace selvo::ui {

namespace {

QStringList chooserPatterns(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension.toLower();
#ifndef Q_OS_WIN
        // Windows matches names without regard to case, and its dialog shows
        // the filter as written: one pattern per extension there.
        patterns << QStringLiteral("*.") + extension.toUpper();
#endif
    }
    return patterns;
}

// The answer of one dialog, shared by its signal handlers and the waiting coroutine.
struct DialogAnswer {
    bool done = false;
    std::optional<QStringList> files;
    std::coroutine_handle<> waiter;

    void finish(std::optional<QStringList> answer)
    {
        if (done)
            return;
        done = true;
        files = std::move(answer);
        if (auto handle = std::exchange(waiter, {}))
            if (auto* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [handle] { handle.resume(); }, Qt::QueuedConnection);
    }
};

struct DialogAnswerAwait {
    std::shared_ptr<DialogAnswer> state;
    [[nodiscard]] bool await_ready() const noexcept { return state->done; }
    void await_suspend(std::coroutine_handle<> handle) { state->waiter = handle; }
    std::optional<QStringList> await_resume() const { return state->files; }
};

}  // namespace

namespace {

QString& lastChosenFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

QString fileDialogStartFolder()
{
    if (!lastChosenFolder().isEmpty() && QFileInfo(lastChosenFolder()).isDir())
        return lastChosenFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents
                                                                 : QStandardPaths::writableLocation(QStandardPaths::HomeLocation);
}

void setFileDialogLastFolder(const QString& folder)
{
    lastChosenFolder() = folder;
}

void startInUsualFolder(QFileDialog* dialog)
{
    dialog->setDirectory(fileDialogStartFolder());
}

QCoro::Task<std::optional<QStringList>> runFileDialog(QFileDialog* dialog)
{
    // A dialog that deletes itself on close drops a queued wake-up posted to
    // it, so the answer is read in the handler and the dialog deleted here.
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    auto state = std::make_shared<DialogAnswer>();
    QObject::connect(dialog, &QDialog::finished, dialog, [state, dialog](int result) {
        if (result == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
            setFileDialogLastFolder(QFileInfo(dialog->selectedFiles().constFirst()).absolutePath());
        state->finish(result == QDialog::Accepted ? std::optional(dialog->selectedFiles()) : std::nullopt);
        dialog->deleteLater();
    });
    QObject::connect(dialog, &QObject::destroyed, [state] { state->finish(std::nullopt); });
    // The window it stood over takes the keys back once it went, to the control that had
    // them: not every platform activates it again by itself (none without a window manager).
    if (QWidget* owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr)
        QObject::connect(dialog, &QObject::destroyed, owner, [owner] {
            if (owner->isVisible() && !QApplication::activeWindow())
                owner->activateWindow();
        }, Qt::QueuedConnection);
    dialog->open();
    // A named awaiter: GCC 12 can destroy a temporary of a co_await twice,
    // and this one holds a share of the answer.
    DialogAnswerAwait answer{state};
    std::optional<QStringList> files = co_await answer;
    co_return files;
}

QString fileChooserNameFilter(const FileChooserOptions& options, const i18n::Translations& texts)
{
    const auto& names = texts.g().fileChooser();
    const auto filter = [](const QString& name, const QStringList& extensions) {
        return name + QStringLiteral(" (") + chooserPatterns(extensions).join(QLatin1Char(' ')) + QLatin1Char(')');
    };
    switch (options.kind) {
    case FileChooserOptions::Kind::any:
        return {};
    case FileChooserOptions::Kind::images:
        return filter(names.images(), !options.extensions.isEmpty()
                                          ? options.extensions
                                          : QStringList{QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                                        QStringLiteral("png"), QStringLiteral("gif"),
                                                        QStringLiteral("webp"), QStringLiteral("heic"),
                                                        QStringLiteral("heif")});
    case FileChooserOptions::Kind::videos:
        return filter(names.videos(), {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
                                       QStringLiteral("mkv"), QStringLiteral("webm")});
    case FileChooserOptions::Kind::custom:
        return filter(names.files(), options.extensions);
    }
    return {};
}

FileChooser* FileChooser::of(const QObject* object)
{
    if (auto* scope = RootScope::of(object))
        if (auto* chooser = scope->holder<FileChooser>())
            return chooser;
    static DesktopFileChooser fallback;
    return &fallback;
}

ChosenFile readChosenFile(const QString& path)
{
    ChosenFile file;
    const QFileInfo info(path);
    file.name = info.fileName();
    file.size = info.size();
    file.path = path;
    QFile in(path);
    if (in.open(QIODevice::ReadOnly)) {
        file.bytes = in.readAll();
        file.size = file.bytes->size();
    }
    return file;
}

QCoro::Task<std::optional<std::vector<ChosenFile>>> DesktopFileChooser::choose(QWidget* context,
                                                                                FileChooserOptions options)
{
    auto* dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    startInUsualFolder(dialog);
    if (const QString filter = fileChooserNameFilter(options, RootScope::translationsOf(context)); !filter.isEmpty())
        dialog->setNameFilter(filter);
    const std::optional<QStringList> paths = co_await runFileDialog(dialog);
    if (!paths)
        co_return std::nullopt;
    std::vector<ChosenFile> files;
    for (const QString& path : *paths)
        files.push_back(readChosenFile(path));
    if (files.empty())
        co_return std::nullopt;
    co_return files;
}

QCoro::Task<std::optional<std::vector<ChosenFile>>> FakeFileChooser::choose(QWidget*, FileChooserOptions options)
{
    calls.push_back(options);
    if (failNext) {
        failNext = false;
        throw std::runtime_error("File chooser unavailable");
    }
    if (answers.empty())
        co_return std::nullopt;
    auto answer = answers.front();
    answers.pop_front();
    co_return answer;
}

}  // namespace selvo::ui
