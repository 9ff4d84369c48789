#pragma once

#include "selvo/core/model/model.h"
#include "selvo/files/file_object.h"

namespace selvo {

// One page of the file service.
struct FileListResponse final {
    static constexpr std::string_view typeName = "FileListResponse";

    List<FileObject> objects;
    std::optional<std::string> paginationToken;  // none on the last page

    template <class V>
    static constexpr void fields(V& v)
    {
        v("objects", &FileListResponse::objects, model::required);
        v("paginationToken", &FileListResponse::paginationToken);
    }

    [[nodiscard]] static FileListResponse fromJson(simdjson::dom::element element);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] std::string toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const FileListResponse&) const = default;
};

}  // namespace selvo
