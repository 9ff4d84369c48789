#include "selvo/files/file_object.h"

#include "selvo/core/ascii_text.h"
#include "selvo/core/endpoints.h"
#include "selvo/core/model/model_impl.h"

#include <QString>
#include <QUrl>

#include <array>
#include <utility>

namespace selvo {

FileObject FileObject::fromJson(simdjson::dom::element element) { return model::readModel<FileObject>(element); }
Json FileObject::toJson() const { return Json(model::writeModel(*this)); }
std::string FileObject::toString() const { return model::textForm(*this); }
std::size_t FileObject::hash() const { return model::hashModel(*this); }

std::string FileObject::url() const
{
    std::string out(kStorageBaseUrl);
    std::string_view rest = path;
    while (true) {
        const auto slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        out += QUrl::toPercentEncoding(QString::fromUtf8(segment.data(), static_cast<qsizetype>(segment.size())))
                   .toStdString();
        if (slash == std::string_view::npos)
            break;
        out += '/';
        rest.remove_prefix(slash + 1);
    }
    return out;
}

std::optional<std::string> FileObject::mimeType() const
{
    if (isDirectory())
        return std::nullopt;
    const auto dot = name.rfind('.');
    const std::string extension
        = lowerAscii(dot == std::string::npos ? std::string_view(name) : std::string_view(name).substr(dot + 1));
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 13> types = {{
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"png", "image/png"},
        {"gif", "image/gif"},
        {"webp", "image/webp"},
        {"mp4", "video/mp4"},
        {"mp3", "audio/mpeg"},
        {"wav", "audio/wav"},
        {"pdf", "application/pdf"},
        {"doc", "application/msword"},
        {"docx", "application/msword"},
        {"xls", "application/vnd.ms-excel"},
        {"xlsx", "application/vnd.ms-excel"},
    }};
    for (const auto& [known, type] : types)
        if (known == extension)
            return std::string(type);
    return "application/octet-stream";
}

FileType FileObject::fileType() const
{
    if (isDirectory())
        return FileType::directory;
    return fileTypeFromMimeType(mimeType());
}

std::string FileObject::niceName() const
{
    std::string_view rest = name;
    if (!rest.empty() && rest.back() == '/')
        rest.remove_suffix(1);
    const auto slash = rest.rfind('/');
    return std::string(slash == std::string_view::npos ? rest : rest.substr(slash + 1));
}

FileType fileTypeFromMimeType(std::optional<std::string_view> mimeType)
{
    if (!mimeType)
        return FileType::other;
    const std::string_view type = *mimeType;
    if (type.starts_with("image/"))
        return FileType::image;
    if (type.starts_with("video/"))
        return FileType::video;
    if (type.starts_with("audio/"))
        return FileType::audio;
    if (type.starts_with("application/"))
        return FileType::document;
    return FileType::other;
}

}  // namespace selvo
