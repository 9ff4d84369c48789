#include "selvo_deroruda/src/kit/core/platform/lazy_library.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace selvo::ui {
namespace {

Q_LOGGING_CATEGORY(lcLazyTest, "selvo.lazyLibraryTest")

QStringList g_warnings;

void keepWarnings(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtWarningMsg)
        g_warnings << message;
}

// A library that is nowhere gives no entry and says where it was looked for;
// the program's data/ folder is one of the places.
TEST(LazyLibrary, MissingLibraryGivesNoEntryAndSaysWhereItLooked)
{
    g_warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepWarnings);
    const QFunctionPointer entry = lazyLibraryEntry(QStringLiteral("no_such_library"), "entry", lcLazyTest());
    qInstallMessageHandler(previous);

    EXPECT_EQ(entry, nullptr);
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    EXPECT_TRUE(lazyLibraryFolders().contains(data)) << lazyLibraryFolders().join(", ").toStdString();
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].startsWith(lazyLibraryFileName(QStringLiteral("no_such_library")) +
                                         QStringLiteral(" not loaded: not found in ")))
        << g_warnings[0].toStdString();
    EXPECT_TRUE(g_warnings[0].contains(data)) << g_warnings[0].toStdString();
}

// A module built by the build's module rule (as web_views and multimedia are)
// is found by its name alone: its file ends as the platform names modules.
TEST(LazyLibrary, ModuleOfTheBuildIsFoundByItsName)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(lazyLibraryFileName(QStringLiteral("web_views")), QStringLiteral("web_views.dll"));
#else
    EXPECT_EQ(lazyLibraryFileName(QStringLiteral("web_views")), QStringLiteral("web_views.so"));
#endif
    const auto entry = reinterpret_cast<int (*)()>(
        lazyLibraryEntry(QStringLiteral("lazy_library_fixture"), "selvo_lazy_library_fixture", lcLazyTest()));
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 42);
}

}  // namespace
}  // namespace selvo::ui
