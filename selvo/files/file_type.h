#pragma once

#include <optional>
#include <string_view>

namespace selvo {

// The kind of a stored file, derived from its MIME type.
enum class FileType { image, video, audio, document, directory, other };

// "image/..." image, "video/..." video, "audio/..." audio, "application/..."
// document; none and anything else other.
[[nodiscard]] FileType fileTypeFromMimeType(std::optional<std::string_view> mimeType);

}  // namespace selvo
