#pragma once

#include "selvo/core/model/model.h"
#include "selvo/files/file_metadata.h"
#include "selvo/files/file_type.h"

namespace selvo {

// One entry of the user's file storage: a file, or a folder (type "directory").
struct FileObject final {
    static constexpr std::string_view typeName = "FileObject";

    std::string name;  // as listed; a folder's name may end with "/"
    std::string path;  // the storage path
    std::string type = "file";
    std::optional<std::int64_t> size;
    std::optional<DateTime> lastModified;
    std::optional<FileMetadata> metadata;
    bool isBeingDeleted = false;  // set on a copy while a delete runs

    template <class V>
    static constexpr void fields(V& v)
    {
        v("name", &FileObject::name, model::required);
        v("path", &FileObject::path, model::required);
        v("type", &FileObject::type);
        v("size", &FileObject::size);
        v("lastModified", &FileObject::lastModified);
        v("metadata", &FileObject::metadata);
        v("isBeingDeleted", &FileObject::isBeingDeleted);
    }

    [[nodiscard]] static FileObject fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FileObject&) const = default;
    template <class F>
    [[nodiscard]] FileObject copyWith(F&& change) const
    {
        return selvo::copyWith(*this, std::forward<F>(change));
    }

    [[nodiscard]] bool isDirectory() const { return type == "directory"; }
    // The public address: the storage base followed by the path, each path segment
    // percent-encoded and the "/" between them kept.
    [[nodiscard]] std::string url() const;
    // From the name's extension, lower-cased; none for a folder, and
    // "application/octet-stream" for an extension outside the known ones.
    [[nodiscard]] std::optional<std::string> mimeType() const;
    [[nodiscard]] FileType fileType() const;
    [[nodiscard]] bool isImage() const { return fileType() == FileType::image; }
    [[nodiscard]] bool isVideo() const { return fileType() == FileType::video; }
    [[nodiscard]] bool isAudio() const { return fileType() == FileType::audio; }
    [[nodiscard]] bool isDocument() const { return fileType() == FileType::document; }
    // The last piece of the name between "/" (a trailing "/" ignored): "images/" gives
    // "images", "a/b.png" gives "b.png"; an empty name gives "".
    [[nodiscard]] std::string niceName() const;
};

}  // namespace selvo
