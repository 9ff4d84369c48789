#include "selvo/core/endpoints.h"
#include "selvo/core/errors.h"
#include "selvo/core/model/parse.h"
#include "selvo/files/file_list_response.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace selvo {

TEST(FileObjectTest, ReadsDefaultsAndWritesSevenKeys)
{
    const auto file = parseModel<FileObject>(R"({"name":"a.png","path":"u1/a.png"})");
    EXPECT_EQ(file.toJson().dump(),
        R"({"name":"a.png","path":"u1/a.png","type":"file","size":null,"lastModified":null,"metadata":null,)"
        R"("isBeingDeleted":false})");

    const auto full = parseModel<FileObject>(R"({"name":"b.mp4","path":"u1/b.mp4","type":"file","size":2048.7,
        "lastModified":"2024-01-02T03:04:05Z","isBeingDeleted":true,
        "metadata":{"exists":true,"path":"u1/b.mp4","contentType":"video/mp4","size":2048,"etag":"e1",
                    "lastModified":"2024-01-02T03:04:05Z"}})");
    EXPECT_EQ(full.size, 2048);
    EXPECT_FALSE(full.metadata->extra);
    EXPECT_EQ(full.toJson()["metadata"].dump(),
        R"({"exists":true,"path":"u1/b.mp4","contentType":"video/mp4","size":2048,"etag":"e1",)"
        R"("lastModified":"2024-01-02T03:04:05.000Z","extra":null})");
    EXPECT_EQ(modelFromJson<FileObject>(full.toJson()), full);

    const auto page = parseModel<FileListResponse>(
        R"({"objects":[{"name":"images/","path":"u1/images/","type":"directory"}],"paginationToken":"t2"})");
    EXPECT_EQ(page.objects.front().fileType(), FileType::directory);
    EXPECT_EQ(page.toJson()["paginationToken"].dump(), R"("t2")");
    EXPECT_EQ(modelFromJson<FileListResponse>(page.toJson()), page);

    for (const char* text : {R"({"path":"p"})", R"({"name":"n"})", R"({"name":"n","path":"p","size":"12"})",
             R"({"name":"n","path":"p","metadata":{"exists":true,"path":"p","size":1,)"
             R"("lastModified":"2024-01-02T03:04:05Z"}})"})
        EXPECT_THROW((void)parseModel<FileObject>(text), JsonReadError) << text;
    for (const char* text : {"{}", R"({"objects":null})", R"({"objects":[{"name":"n"}]})"})
        EXPECT_THROW((void)parseModel<FileListResponse>(text), JsonReadError) << text;
}

TEST(FileObjectTest, KindsFollowTheNameExtension)
{
    struct Case {
        const char* name;
        const char* type;
        std::optional<std::string> mime;
        FileType kind;
    } cases[] = {
        {"Photo.JPG", "file", "image/jpeg", FileType::image},
        {"a.jpeg", "file", "image/jpeg", FileType::image},
        {"png", "file", "image/png", FileType::image},
        {"anim.gif", "file", "image/gif", FileType::image},
        {"x.tar.WEBP", "file", "image/webp", FileType::image},
        {"clip.mp4", "file", "video/mp4", FileType::video},
        {"song.mp3", "file", "audio/mpeg", FileType::audio},
        {"take.wav", "file", "audio/wav", FileType::audio},
        {"report.pdf", "file", "application/pdf", FileType::document},
        {"report.docx", "file", "application/msword", FileType::document},
        {"sheet.xlsx", "file", "application/vnd.ms-excel", FileType::document},
        {"archive.zip", "file", "application/octet-stream", FileType::document},
        {"README", "file", "application/octet-stream", FileType::document},
        {"photos.png", "directory", std::nullopt, FileType::directory},
    };
    for (const auto& c : cases) {
        const FileObject file{.name = c.name, .path = c.name, .type = c.type};
        EXPECT_EQ(file.mimeType(), c.mime) << c.name;
        EXPECT_EQ(file.fileType(), c.kind) << c.name;
        EXPECT_EQ(file.isImage(), c.kind == FileType::image) << c.name;
        EXPECT_EQ(file.isDocument(), c.kind == FileType::document) << c.name;
    }
    EXPECT_EQ(fileTypeFromMimeType(std::nullopt), FileType::other);
    EXPECT_EQ(fileTypeFromMimeType("text/plain"), FileType::other);
}

TEST(FileObjectTest, UrlEncodesEachPathSegment)
{
    const std::string base(kStorageBaseUrl);
    struct Case {
        const char* path;
        const char* url;
    } cases[] = {
        {"u1/images/banner.png", "u1/images/banner.png"},
        {"u1/my photo #1?.png", "u1/my%20photo%20%231%3F.png"},
        {"u1/100%/a.png", "u1/100%25/a.png"},
        {"u1/صورة.png", "u1/%D8%B5%D9%88%D8%B1%D8%A9.png"},
        {"u1/folder/", "u1/folder/"},
        {"a-b_c.d~e", "a-b_c.d~e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ((FileObject{.name = "n", .path = c.path}).url(), base + c.url) << c.path;
}

TEST(FileObjectTest, NiceNameIsTheLastPieceOfTheName)
{
    struct Case {
        const char* name;
        const char* nice;
    } cases[] = {
        {"images/banner.png", "banner.png"},
        {"images/", "images"},
        {"a/b/", "b"},
        {"plain.txt", "plain.txt"},
        {"", ""},
        {"/", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ((FileObject{.name = c.name}).niceName(), c.nice) << c.name;
}

}  // namespace selvo
