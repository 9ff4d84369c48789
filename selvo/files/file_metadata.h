#pragma once

#include "selvo/core/model/model.h"

namespace selvo {

// The storage's facts about one file.
struct FileMetadata final {
    static constexpr std::string_view typeName = "FileMetadata";

    bool exists = false;
    std::string path;
    std::string contentType;
    std::int64_t size = 0;
    std::optional<std::string> etag;
    DateTime lastModified;
    std::optional<JsonMap> extra;  // stays null when absent

    template <class V>
    static constexpr void fields(V& v)
    {
        v("exists", &FileMetadata::exists, model::required);
        v("path", &FileMetadata::path, model::required);
        v("contentType", &FileMetadata::contentType, model::required);
        v("size", &FileMetadata::size, model::required);
        v("etag", &FileMetadata::etag);
        v("lastModified", &FileMetadata::lastModified, model::required);
        v("extra", &FileMetadata::extra);
    }

    [[nodiscard]] static FileMetadata fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FileMetadata&) const = default;
};

}  // namespace selvo
