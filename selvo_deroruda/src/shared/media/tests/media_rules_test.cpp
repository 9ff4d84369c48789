#include "selvo_deroruda/src/shared/media/media_rules.h"

#include <gtest/gtest.h>

namespace selvo::ui::media {
namespace {

TEST(MediaRules, SizeTexts)
{
    struct Case {
        std::optional<std::int64_t> bytes;
        const char* browser;
        const char* picker;
    };
    const std::int64_t kib = 1024;
    const Case cases[] = {
        {0, "0.0 B", "0 B"},
        {1023, "1023.0 B", "1023 B"},
        {1024, "1.0 KB", "1.0 KB"},
        {1536, "1.5 KB", "1.5 KB"},
        {1048576, "1.0 MB", "1.0 MB"},
        {5 * kib * kib * kib * kib, "5.0 TB", "5120.0 GB"},
        {2048 * kib * kib * kib * kib, "2048.0 TB", "2097152.0 GB"},
        {std::nullopt, "Unknown size", "Unknown size"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(browserSizeText(c.bytes, QStringLiteral("Unknown size")), QString::fromUtf8(c.browser));
        EXPECT_EQ(pickerSizeText(c.bytes, QStringLiteral("Unknown size")), QString::fromUtf8(c.picker));
    }
}

TEST(MediaRules, ColumnsDateAndPercent)
{
    const std::pair<int, int> widths[] = {{599, 3}, {600, 4}, {899, 4}, {900, 5}, {1199, 5}, {1200, 6}};
    for (const auto& [width, columns] : widths)
        EXPECT_EQ(gridColumns(width), columns) << width;
    EXPECT_EQ(browserDateText(DateTime::utc(2024, 3, 5, 9, 7), QStringLiteral("Unknown date")), QStringLiteral("05/03/2024 09:07"));
    EXPECT_EQ(browserDateText(std::nullopt, QStringLiteral("Unknown date")), QStringLiteral("Unknown date"));
    EXPECT_EQ(pickerPercent(0.999), 99);
    EXPECT_EQ(browserPercentText(0.425), QStringLiteral("42.5%"));
    EXPECT_EQ(clampProgress(1.7), 1.0);
    EXPECT_EQ(clampProgress(-0.5), 0.0);
    EXPECT_EQ(clampProgress(0.0 / 0.0), 0.0);
}

TEST(MediaRules, NamesAndTypes)
{
    const std::pair<const char*, const char*> names[] = {
        {"photo.png", "photo.png"}, {"../logo", "logo"},           {"C:\\Users\\me\\a.jpg", "a.jpg"},
        {"/etc/passwd", "passwd"},  {"..", "file"},                 {"docs/../../x.pdf", "x.pdf"},
        {"", "file"},               {"..hidden.png", "hidden.png"},
    };
    for (const auto& [name, base] : names)
        EXPECT_EQ(safeBaseName(QString::fromUtf8(name)), QString::fromUtf8(base)) << name;

    const QStringList allowed{"jpg", "png"};
    EXPECT_TRUE(isAllowedFileType("photo.JPG", allowed));
    EXPECT_FALSE(isAllowedFileType("notes.pdf", allowed));
    EXPECT_FALSE(isAllowedFileType("README", allowed));
    EXPECT_TRUE(isAllowedFileType("README", QStringList{"readme"}));
    EXPECT_TRUE(isAllowedFileType("notes.pdf", std::nullopt));
    EXPECT_EQ(kindIconForName("clip.WEBM"), KindIcon::video);
    EXPECT_EQ(kindIconForName("README"), KindIcon::file);

    const UploadLimits limits = pickerUploadLimits(800.9, std::nullopt, true);
    EXPECT_EQ(limits.width, 800);
    EXPECT_EQ(limits.height, std::nullopt);
    EXPECT_EQ(limits.quality, 80);
    EXPECT_EQ(pickerUploadLimits(std::nullopt, std::nullopt, false).quality, std::nullopt);
}

FileObject object(const char* path)
{
    FileObject file;
    file.name = path;
    file.path = path;
    return file;
}

std::vector<std::string> entryPaths(const std::vector<FileObject>& entries)
{
    std::vector<std::string> paths;
    for (const auto& entry : entries)
        paths.push_back(entry.path + (entry.isDirectory() ? " [dir " + entry.name + "]" : ""));
    return paths;
}

TEST(MediaRules, GroupingIntoVirtualFolders)
{
    const std::vector<FileObject> page{object("a.png"), object("photos/x.png"), object("photos/y.png"),
                                       object("photos/2024/z.png"), object("b.png")};
    QStringList listed;
    EXPECT_EQ(entryPaths(groupFilesByPrefix(page, "", listed)),
              (std::vector<std::string>{"a.png", "photos/ [dir photos/]", "b.png"}));
    listed.clear();
    EXPECT_EQ(entryPaths(groupFilesByPrefix(page, "photos/", listed)),
              (std::vector<std::string>{"photos/x.png", "photos/y.png", "photos/2024/ [dir 2024/]"}));
    listed.clear();
    EXPECT_EQ(entryPaths(groupFilesByPrefix({object("uploads/sub/p.png")}, "uploads", listed)),
              (std::vector<std::string>{"uploads/sub/ [dir sub/]"}));
    listed.clear();
    EXPECT_EQ(entryPaths(groupFilesByPrefix({object("/photos//x.png"), object("")}, "photos/", listed)),
              (std::vector<std::string>{"/photos//x.png"}));
    // A folder whose objects span two pages is listed once.
    listed.clear();
    EXPECT_EQ(groupFilesByPrefix({object("docs/a.pdf")}, "", listed).size(), 1u);
    EXPECT_TRUE(groupFilesByPrefix({object("docs/b.pdf")}, "", listed).empty());

    EXPECT_EQ(parentPath("a/b/"), QStringLiteral("a/"));
    EXPECT_EQ(parentPath("a/"), QString());
}

}  // namespace
}  // namespace selvo::ui::media
