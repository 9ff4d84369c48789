#include "selvo_deroruda/services/file_credential_store.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace selvo::ui {
namespace {

using selvo::testing::runTask;

mode_t modeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 0777;
}

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeRaw(const QString& path, const QByteArray& bytes, mode_t mode)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

class FileCredentialStoreTest : public ::testing::Test {
protected:
    QString path() const { return FileCredentialStore::filePathIn(dir.filePath(QStringLiteral("config"))); }
    QTemporaryDir dir;
};

TEST_F(FileCredentialStoreTest, KeepsTextsInAnOwnerOnlyFileEvenUnderAPermissiveUmask)
{
    const mode_t previous = ::umask(0);
    {
        FileCredentialStore store(path());
        runTask(store.set(QStringLiteral("services.auth.token"), QStringLiteral("tok-1")));
        runTask(store.set(QStringLiteral("services.auth.user"), QStringLiteral("{\"id\":\"u1\",\"name\":\"عربي\"}")));
        runTask(store.remove(QStringLiteral("services.auth.user")));
        runTask(store.set(QStringLiteral("services.auth.user"), QStringLiteral("{\"id\":\"u2\"}")));
    }
    ::umask(previous);

    EXPECT_EQ(QFileInfo(path()).fileName(), QStringLiteral("credentials.json"));
    EXPECT_EQ(modeOf(path()), 0600u);
    FileCredentialStore reopened(path());
    EXPECT_EQ(runTask(reopened.get(QStringLiteral("services.auth.token"))), QStringLiteral("tok-1"));
    EXPECT_EQ(runTask(reopened.get(QStringLiteral("services.auth.user"))), QStringLiteral("{\"id\":\"u2\"}"));
    EXPECT_EQ(runTask(reopened.get(QStringLiteral("missing"))), std::nullopt);
}

TEST_F(FileCredentialStoreTest, RewritesByReplacingTheFileNotInPlace)
{
    FileCredentialStore store(path());
    runTask(store.set(QStringLiteral("k"), QStringLiteral("old")));
    const QByteArray before = readAll(path());
    const ino_t inode = inodeOf(path());
    // A second name for the old file keeps the old bytes only if the new
    // content went to a new file that was renamed over the old one.
    const QString link = dir.filePath(QStringLiteral("old-link"));
    std::error_code linked;
    std::filesystem::create_hard_link(QFile::encodeName(path()).toStdString(), QFile::encodeName(link).toStdString(),
                                      linked);
    ASSERT_FALSE(linked) << linked.message();

    runTask(store.set(QStringLiteral("k"), QStringLiteral("new")));

    EXPECT_EQ(readAll(link), before);
    EXPECT_NE(inodeOf(path()), inode);
    EXPECT_EQ(modeOf(path()), 0600u);
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("credentials.json")});
}

TEST_F(FileCredentialStoreTest, NarrowsAWiderFileToTheOwnerBeforeReadingIt)
{
    writeRaw(path(), R"({"services.auth.token":"tok-9","n":5})", 0644);

    FileCredentialStore store(path());
    EXPECT_EQ(runTask(store.get(QStringLiteral("services.auth.token"))), QStringLiteral("tok-9"));
    EXPECT_EQ(runTask(store.get(QStringLiteral("n"))), std::nullopt);  // only texts count
    EXPECT_EQ(modeOf(path()), 0600u);
}

TEST_F(FileCredentialStoreTest, AnUnparsableFileReadsEmptyAndIsReplacedByTheProbe)
{
    writeRaw(path(), "{not json", 0600);

    FileCredentialStore store(path());
    EXPECT_EQ(runTask(store.get(QStringLiteral("services.auth.token"))), std::nullopt);
    runTask(store.probe());
    EXPECT_EQ(readAll(path()), QByteArray("{}"));
    EXPECT_EQ(modeOf(path()), 0600u);
}

TEST_F(FileCredentialStoreTest, RemovingAMissingKeyWritesNothing)
{
    FileCredentialStore store(path());
    runTask(store.remove(QStringLiteral("missing")));
    EXPECT_FALSE(QFile::exists(path()));
}

// A start that finds the file as it would write it leaves it alone: the probe and
// a set of the value it already holds write nothing (no new file is renamed over it).
TEST_F(FileCredentialStoreTest, AStartWithUnchangedContentWritesNothing)
{
    for (const bool withSession : {false, true}) {
        QFile::remove(path());
        {
            FileCredentialStore first(path());
            runTask(first.probe());
            if (withSession)
                runTask(first.set(QStringLiteral("services.auth.token"), QStringLiteral("tok-1")));
        }
        const QByteArray before = readAll(path());
        const ino_t inode = inodeOf(path());

        FileCredentialStore next(path());
        runTask(next.probe());
        if (withSession)
            runTask(next.set(QStringLiteral("services.auth.token"), QStringLiteral("tok-1")));
        runTask(next.remove(QStringLiteral("missing")));

        EXPECT_EQ(inodeOf(path()), inode) << withSession;
        EXPECT_EQ(readAll(path()), before) << withSession;
        EXPECT_EQ(before, withSession ? QByteArray(R"({"services.auth.token":"tok-1"})") : QByteArray("{}"));
        // A change is written again.
        runTask(next.set(QStringLiteral("services.auth.token"), QStringLiteral("tok-2")));
        EXPECT_NE(inodeOf(path()), inode) << withSession;
        EXPECT_EQ(runTask(FileCredentialStore(path()).get(QStringLiteral("services.auth.token"))),
                  QStringLiteral("tok-2"));
    }
}

TEST_F(FileCredentialStoreTest, APlaceThatCannotBeWrittenFailsTheProbeAndKeepsTheValue)
{
    // A plain file where the folder should be: not even root can create it.
    writeRaw(dir.filePath(QStringLiteral("blocked")), "x", 0600);
    FileCredentialStore blocked(FileCredentialStore::filePathIn(dir.filePath(QStringLiteral("blocked/config"))));
    EXPECT_THROW(runTask(blocked.probe()), CredentialStoreError);
    EXPECT_THROW(runTask(blocked.set(QStringLiteral("k"), QStringLiteral("v"))), CredentialStoreError);
    EXPECT_EQ(runTask(blocked.get(QStringLiteral("k"))), std::nullopt);
}

}  // namespace
}  // namespace selvo::ui
