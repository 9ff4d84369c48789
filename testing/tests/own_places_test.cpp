// The places the test mains give each program: its temporary folder and the
// user folders the application writes to are its own, on every system.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

TEST(OwnPlaces, TheTemporaryAndUserFoldersLieInTheProgramsOwn)
{
    // The program's own folder holds its temporary one.
    const QString own = QFileInfo(QDir::cleanPath(QDir::tempPath() + QStringLiteral("/.."))).fileName();
    ASSERT_TRUE(own.startsWith(QStringLiteral("selvo-test-"))) << QDir::tempPath().toStdString();
    // Also under a user's folder named in any script (C:\Users\Hélène\).
    EXPECT_TRUE(QFileInfo(QDir::tempPath()).isDir()) << QDir::tempPath().toStdString();
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppLocalDataLocation,
                                QStandardPaths::AppConfigLocation, QStandardPaths::CacheLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        EXPECT_TRUE(folder.contains(u'/' + own + u'/')) << folder.toStdString();
    }
}

}  // namespace
