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
    const QFunctionPointer entry = lazyLibraryEntry(QStringLiteral("no_such_library.so"), "entry", lcLazyTest());
    qInstallMessageHandler(previous);

    EXPECT_EQ(entry, nullptr);
    const QString data = QCoreApplication::applicationDirPath() + QStringLiteral("/data");
    EXPECT_TRUE(lazyLibraryFolders().contains(data)) << lazyLibraryFolders().join(", ").toStdString();
    ASSERT_EQ(g_warnings.size(), 1);
    EXPECT_TRUE(g_warnings[0].startsWith(QStringLiteral("no_such_library.so not loaded: not found in ")));
    EXPECT_TRUE(g_warnings[0].contains(data)) << g_warnings[0].toStdString();
}

}  // namespace
}  // namespace selvo::ui
