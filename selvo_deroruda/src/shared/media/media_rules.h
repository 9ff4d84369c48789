#pragma once

#include "selvo/files/file_object.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <optional>
#include <vector>

namespace selvo::ui::media {

// Size as the browser writes it: one decimal, up to TB ("0.0 B", "1.5 KB");
// `unknown` without a size.
[[nodiscard]] QString browserSizeText(std::optional<std::int64_t> size, const QString& unknown);
// Size as the picker writes it: no decimal in bytes, one above, up to GB
// ("0 B", "1.5 KB", "5120.0 GB"); `unknown` without a size.
[[nodiscard]] QString pickerSizeText(std::optional<std::int64_t> size, const QString& unknown);
// "05/03/2024 09:07" from the stored fields, no conversion; `unknown` without a date.
[[nodiscard]] QString browserDateText(const std::optional<DateTime>& date, const QString& unknown);
// Grid columns by the window's width: 3 below 600, 4 below 900, 5 below 1200, else 6.
[[nodiscard]] int gridColumns(int windowWidth);

// The part of a name after its last "." (the whole name without one), lower case.
[[nodiscard]] QString fileTypeOf(const QString& name);
// Allowed when no types are given, or the name's type is one of them (any case).
[[nodiscard]] bool isAllowedFileType(const QString& name, const std::optional<QStringList>& allowedTypes);
// A name's base name only: no folders (either separator), no "..", never empty.
[[nodiscard]] QString safeBaseName(const QString& name, const QString& fallback = QStringLiteral("file"));

enum class KindIcon { image, video, audio, document, file };
// The picker's kind icon by extension.
[[nodiscard]] KindIcon kindIconForName(const QString& name);

// The entries a folder-view page adds under `currentPath`: files directly in
// it as listed, one virtual folder per first sub-folder (not already in
// `listedFolders`, which it extends), in reply order.
[[nodiscard]] std::vector<FileObject> groupFilesByPrefix(const std::vector<FileObject>& objects,
                                                         const QString& currentPath, QStringList& listedFolders);
// An object rebuilt as a plain file entry of the object listing.
[[nodiscard]] FileObject asFileEntry(const FileObject& object);

// The pieces of a path, empty ones dropped.
[[nodiscard]] QStringList pathPieces(const QString& path);
// The parent of a folder path ("a/b/" gives "a/", "a/" the root "").
[[nodiscard]] QString parentPath(const QString& path);

// Browser percentage with one decimal ("42.5%"); picker percentage cut ("99").
[[nodiscard]] QString browserPercentText(double fraction);
[[nodiscard]] int pickerPercent(double fraction);
// The uploader's clamp: 0 for NaN and infinities, else 0..1.
[[nodiscard]] double clampProgress(double x);

// Upload parameters of the picker's common fields.
struct UploadLimits {
    std::optional<int> width;
    std::optional<int> height;
    std::optional<int> quality;
};
[[nodiscard]] UploadLimits pickerUploadLimits(std::optional<double> maxWidth, std::optional<double> maxHeight,
                                              bool allowCompression);

// The chooser a picker opens for its allowed types: any file without types;
// images when every type is an image type, videos when every one is a video
// type; otherwise exactly the given extensions (a proof that may be a pdf).
[[nodiscard]] FileChooserOptions pickerChooserOptions(const std::optional<QStringList>& allowedTypes, bool multiple);
// The drop types (of png, jpeg, gif, webp, webm) the allowed extensions admit;
// every one without types.
[[nodiscard]] QStringList dropMimeTypesFor(const std::optional<QStringList>& allowedTypes);

// The picker opens as a sheet when the shorter side of the window is below 600.
[[nodiscard]] bool isCompactPickerWindow(QSize window);
// The sheet's box: 80 % of the window height, at least 520, at most the window.
[[nodiscard]] int pickerSheetBoxHeight(int windowHeight);

// What a caught failure shows: the server's own message when it gave one, a
// request's transport failure in the user's language, else `unexplained`.
[[nodiscard]] QString failureText(const std::exception_ptr& error, const QString& unexplained);
// A failed file choice: "Failed to pick files: " and why (failureText, "no reason given"), read when shown.
[[nodiscard]] Wording pickFailedWording(const std::exception_ptr& error);

}  // namespace selvo::ui::media
