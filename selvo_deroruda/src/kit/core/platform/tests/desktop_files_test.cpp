#include "selvo_deroruda/src/kit/core/platform/desktop_file_name.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace selvo::ui {
namespace {

TEST(DesktopFileName, BaseIsValidEverywhere)
{
    const struct {
        QString text;
        QString base;
    } cases[] = {
        {"Promo:  Shoes\t-20%", "Promo Shoes -20%"},
        {"Hi\nBye", "Hi Bye"},
        {"Eid offer 2025 / New", "Eid offer 2025 New"},
        {"  a\"b<c>d|e?f*g\\h  ", "abcdefgh"},
        {"report. . ", "report"},
        {"CON", "CON_"},
        {"lpt1", "lpt1_"},
        {"com1.txt", "com1.txt_"},
        {"console", "console"},
        {QStringLiteral("a\x01" "b\x7F"), "ab"},
        {" / : ", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(desktopFileBase(c.text), c.base) << c.text.toStdString();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(FileSaver, KeepsAnotherFileOfTheSameName)
{
    QTemporaryDir dir;
    const FileSaver saver(dir.path());
    const QString first = saver.saveToDownloads("one", "voice.wav");
    EXPECT_EQ(first, QDir(dir.path()).filePath("voice.wav"));
    // The same bytes again replace their own file.
    EXPECT_EQ(saver.saveToDownloads("one", "voice.wav"), first);
    const QString second = saver.saveToDownloads("two", "voice.wav");
    EXPECT_EQ(second, QDir(dir.path()).filePath("voice (2).wav"));
    EXPECT_EQ(saver.saveToDownloads("three", "voice.wav"), QDir(dir.path()).filePath("voice (3).wav"));
    EXPECT_EQ(saver.saveToDownloads("two", "voice.wav"), second);
    EXPECT_EQ(saver.saveToDownloads("x", "notes"), QDir(dir.path()).filePath("notes"));
    EXPECT_EQ(saver.saveToDownloads("y", "notes"), QDir(dir.path()).filePath("notes (2)"));
    EXPECT_EQ(readFile(first), "one");
    EXPECT_EQ(readFile(second), "two");
}

}  // namespace
}  // namespace selvo::ui
