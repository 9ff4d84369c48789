#include "selvo_deroruda/src/shared/media/media_rules.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"

#include <QFileInfo>
#include <QSize>
#include <QSet>

#include <algorithm>
#include <cmath>

namespace selvo::ui::media {

namespace {

QString sizeWithUnits(double value, int maxIndex, bool wholeBytes)
{
    static const char* const units[] = {"B", "KB", "MB", "GB", "TB"};
    int index = 0;
    while (value >= 1024 && index < maxIndex) {
        value /= 1024;
        ++index;
    }
    const int decimals = (wholeBytes && index == 0) ? 0 : 1;
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(units[index]);
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

}  // namespace

QString browserSizeText(std::optional<std::int64_t> size, const QString& unknown)
{
    if (!size)
        return unknown;
    return sizeWithUnits(static_cast<double>(*size), 4, false);
}

QString pickerSizeText(std::optional<std::int64_t> size, const QString& unknown)
{
    if (!size)
        return unknown;
    return sizeWithUnits(static_cast<double>(*size), 3, true);
}

QString browserDateText(const std::optional<DateTime>& date, const QString& unknown)
{
    if (!date)
        return unknown;
    return twoDigits(date->day()) + QLatin1Char('/') + twoDigits(date->month()) + QLatin1Char('/')
           + QString::number(date->year()) + QLatin1Char(' ') + twoDigits(date->hour()) + QLatin1Char(':')
           + twoDigits(date->minute());
}

int gridColumns(int windowWidth)
{
    if (windowWidth < 600)
        return 3;
    if (windowWidth < 900)
        return 4;
    if (windowWidth < 1200)
        return 5;
    return 6;
}

QString fileTypeOf(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}

bool isAllowedFileType(const QString& name, const std::optional<QStringList>& allowedTypes)
{
    if (!allowedTypes || allowedTypes->isEmpty())
        return true;
    const QString type = fileTypeOf(name);
    for (const QString& allowed : *allowedTypes)
        if (allowed.toLower() == type)
            return true;
    return false;
}

QString safeBaseName(const QString& name, const QString& fallback)
{
    QString unified = name;
    unified.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString base = QFileInfo(unified).fileName().trimmed();
    base.remove(QLatin1Char('\0'));
    while (base.startsWith(QLatin1Char('.')))
        base.remove(0, 1);  // "..", ".." + name and hidden names
    return base.isEmpty() ? fallback : base;
}

KindIcon kindIconForName(const QString& name)
{
    static const QSet<QString> images{"jpg", "jpeg", "png", "gif", "webp", "heic", "heif"};
    static const QSet<QString> videos{"mp4", "mov", "avi", "mkv", "webm"};
    static const QSet<QString> audios{"mp3", "wav", "ogg", "m4a", "aac"};
    static const QSet<QString> documents{"pdf", "doc", "docx", "txt", "rtf"};
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const QString extension = dot < 0 ? QString() : name.mid(dot + 1).toLower();
    if (images.contains(extension))
        return KindIcon::image;
    if (videos.contains(extension))
        return KindIcon::video;
    if (audios.contains(extension))
        return KindIcon::audio;
    if (documents.contains(extension))
        return KindIcon::document;
    return KindIcon::file;
}

QStringList pathPieces(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString parentPath(const QString& path)
{
    QStringList pieces = pathPieces(path);
    if (pieces.isEmpty())
        return {};
    pieces.removeLast();
    return pieces.isEmpty() ? QString() : pieces.join(QLatin1Char('/')) + QLatin1Char('/');
}

std::vector<FileObject> groupFilesByPrefix(const std::vector<FileObject>& objects, const QString& currentPath,
                                           QStringList& listedFolders)
{
    const auto depth = pathPieces(currentPath).size();
    QString base = currentPath;
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    std::vector<FileObject> entries;
    for (const FileObject& object : objects) {
        const QStringList pieces = pathPieces(QString::fromStdString(object.path));
        if (pieces.size() <= depth)
            continue;
        if (pieces.size() == depth + 1) {
            entries.push_back(object);
            continue;
        }
        const QString folder = pieces.at(depth);
        if (listedFolders.contains(folder))
            continue;
        listedFolders << folder;
        FileObject entry;
        entry.name = (folder + QLatin1Char('/')).toStdString();
        entry.path = (base + folder + QLatin1Char('/')).toStdString();
        entry.type = "directory";
        entries.push_back(std::move(entry));
    }
    return entries;
}

FileObject asFileEntry(const FileObject& object)
{
    FileObject entry;
    entry.name = object.name;
    entry.path = object.path;
    entry.size = object.size;
    entry.lastModified = object.lastModified;
    return entry;
}

QString browserPercentText(double fraction)
{
    return QString::number(fraction * 100, 'f', 1) + QLatin1Char('%');
}

int pickerPercent(double fraction)
{
    return static_cast<int>(std::trunc(clampProgress(fraction) * 100));
}

double clampProgress(double x)
{
    if (!std::isfinite(x))
        return 0;
    return std::clamp(x, 0.0, 1.0);
}

UploadLimits pickerUploadLimits(std::optional<double> maxWidth, std::optional<double> maxHeight,
                                bool allowCompression)
{
    UploadLimits limits;
    if (maxWidth)
        limits.width = static_cast<int>(std::trunc(*maxWidth));
    if (maxHeight)
        limits.height = static_cast<int>(std::trunc(*maxHeight));
    if (allowCompression)
        limits.quality = 80;
    return limits;
}

FileChooserOptions pickerChooserOptions(const std::optional<QStringList>& allowedTypes, bool multiple)
{
    static const QSet<QString> images{"jpg", "jpeg", "png", "gif", "webp", "heic", "heif"};
    static const QSet<QString> videos{"mp4", "mov", "avi", "mkv", "webm"};
    FileChooserOptions options;
    options.multiple = multiple;
    if (!allowedTypes || allowedTypes->isEmpty())
        return options;
    QStringList types;
    for (const QString& type : *allowedTypes)
        types << type.toLower();
    auto all = [&types](const QSet<QString>& set) {
        return std::all_of(types.begin(), types.end(), [&set](const QString& t) { return set.contains(t); });
    };
    if (all(images)) {
        options.kind = FileChooserOptions::Kind::images;
    } else if (all(videos)) {
        options.kind = FileChooserOptions::Kind::videos;
    } else {
        options.kind = FileChooserOptions::Kind::custom;
        options.extensions = types;
    }
    return options;
}

QStringList dropMimeTypesFor(const std::optional<QStringList>& allowedTypes)
{
    struct Pair {
        const char* extension;
        const char* mimeType;
    };
    static constexpr Pair kPairs[]{{"png", "image/png"}, {"jpg", "image/jpeg"}, {"jpeg", "image/jpeg"},
                                   {"gif", "image/gif"}, {"webp", "image/webp"}, {"webm", "video/webm"}};
    QStringList mimeTypes;
    for (const Pair& pair : kPairs) {
        const QString mimeType = QLatin1String(pair.mimeType);
        if (!mimeTypes.contains(mimeType) && isAllowedFileType(QLatin1String(pair.extension), allowedTypes))
            mimeTypes << mimeType;
    }
    return mimeTypes;
}

bool isCompactPickerWindow(QSize window)
{
    return window.isValid() && std::min(window.width(), window.height()) < 600;
}

int pickerSheetBoxHeight(int windowHeight)
{
    return std::min(std::max(int(windowHeight * 0.8), 520), windowHeight);
}

QString failureText(const std::exception_ptr& error, const QString& unexplained)
{
    return serverFailureText(error, unexplained);
}

Wording pickFailedWording(const std::exception_ptr& error)
{
    return [error](const i18n::Translations& t) {
        const auto& browser = t.app().media().browser();
        return browser.failedToPickFiles(failureText(error, browser.noReasonGiven()));
    };
}

}  // namespace selvo::ui::media
