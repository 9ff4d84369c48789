#include "selvo_deroruda/src/core/platform/file_chooser.h"

#include "selvo_deroruda/src/core/root_scope.h"

#include <QCoroSignal>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>

#include <stdexcept>

namespace selvo::ui {

namespace {

QStringList chooserPatterns(const QStringList& extensions)
{
    QStringList patterns;
    for (const QString& extension : extensions) {
        patterns << QStringLiteral("*.") + extension.toLower();
        patterns << QStringLiteral("*.") + extension.toUpper();
    }
    return patterns;
}

}  // namespace

QString fileChooserNameFilter(const FileChooserOptions& options)
{
    switch (options.kind) {
    case FileChooserOptions::Kind::any:
        return {};
    case FileChooserOptions::Kind::images:
        return QStringLiteral("Images (%1)")
            .arg(chooserPatterns({QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                  QStringLiteral("gif"), QStringLiteral("webp"), QStringLiteral("heic"),
                                  QStringLiteral("heif")})
                     .join(QLatin1Char(' ')));
    case FileChooserOptions::Kind::videos:
        return QStringLiteral("Videos (%1)")
            .arg(chooserPatterns({QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("avi"),
                                  QStringLiteral("mkv"), QStringLiteral("webm")})
                     .join(QLatin1Char(' ')));
    case FileChooserOptions::Kind::custom:
        return QStringLiteral("Files (%1)").arg(chooserPatterns(options.extensions).join(QLatin1Char(' ')));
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
    QPointer<QFileDialog> dialog = new QFileDialog(context ? context->window() : nullptr);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(options.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (const QString filter = fileChooserNameFilter(options); !filter.isEmpty())
        dialog->setNameFilter(filter);
    dialog->open();
    const auto result = co_await qCoro(dialog.data(), &QFileDialog::finished);
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    std::vector<ChosenFile> files;
    for (const QString& path : dialog->selectedFiles())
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
