#include "selvo_deroruda/i18n/translation_roots.h"
#include "selvo_deroruda/src/kit/core/platform/desktop_file_name.h"
#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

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

// The file dialog's filter names the kind of file in the app's language.
TEST(FileChooserFilter, NamesTheKindInTheLanguage)
{
    using Kind = FileChooserOptions::Kind;
    static i18n::TranslationRoots roots;
    // Windows shows each extension once (its names match without case).
#ifdef Q_OS_WIN
    const auto cased = [](const char* lower, const char*) { return QString::fromUtf8(lower); };
#else
    const auto cased = [](const char*, const char* both) { return QString::fromUtf8(both); };
#endif
    const struct {
        i18n::AppLocale locale;
        FileChooserOptions options;
        QString filter;
    } cases[] = {
        {i18n::AppLocale::fr, {.kind = Kind::custom, .extensions = {"csv"}}, cased("Fichiers (*.csv)", "Fichiers (*.csv *.CSV)")},
        {i18n::AppLocale::ar, {.kind = Kind::custom, .extensions = {"csv"}}, cased("الملفات (*.csv)", "الملفات (*.csv *.CSV)")},
        {i18n::AppLocale::en, {.kind = Kind::images, .extensions = {"png"}}, cased("Images (*.png)", "Images (*.png *.PNG)")},
        {i18n::AppLocale::ar, {.kind = Kind::images, .extensions = {"png"}}, cased("الصور (*.png)", "الصور (*.png *.PNG)")},
        {i18n::AppLocale::fr, {.kind = Kind::videos},
         cased("Vidéos (*.mp4 *.mov *.avi *.mkv *.webm)", "Vidéos (*.mp4 *.MP4 *.mov *.MOV *.avi *.AVI *.mkv *.MKV *.webm *.WEBM)")},
        {i18n::AppLocale::fr, {.kind = Kind::any}, QString()},
    };
    for (const auto& c : cases) {
        const i18n::Translations* texts = selvo::testing::runTask(roots.load(c.locale));
        ASSERT_TRUE(texts);
        EXPECT_EQ(fileChooserNameFilter(c.options, *texts), c.filter);
    }
    const i18n::Translations* ar = selvo::testing::runTask(roots.load(i18n::AppLocale::ar));
    EXPECT_TRUE(fileChooserNameFilter({.kind = Kind::images}, *ar).contains(QStringLiteral("*.heic")));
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

    // A folder that cannot take the file: the error names it as the system writes its path.
    const FileSaver blocked(first);
    try {
        (void)blocked.saveToDownloads("one", "voice.wav");
        ADD_FAILURE() << "saved under a file";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QDir::toNativeSeparators(first))) << e.what();
    }
}

}  // namespace
}  // namespace selvo::ui
