#include "selvo_deroruda/services/file_credential_store.h"
#include "selvo_deroruda/services/owner_only_file.h"

#include "testing/run_task.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>
#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>
#else
#include <unistd.h>
#endif

namespace selvo::ui {
namespace {

using selvo::testing::runTask;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

#ifndef _WIN32

bool ownerOnlyOnDisk(const QString& path)
{
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 && (info.st_mode & 0777) == 0600;
}

// Which file the name stands for: a rewrite by renaming gives another.
quint64 identityOf(const QString& path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_ino;
}

void openToOthers(const QString& path)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
}

#else

std::wstring nativeName(const QString& path)
{
    return QDir::toNativeSeparators(path).toStdWString();
}

bool ownerOnlyOnDisk(const QString& path)
{
    return isOwnerOnly(path);
}

quint64 identityOf(const QString& path)
{
    const HANDLE file = ::CreateFileW(nativeName(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = file != INVALID_HANDLE_VALUE && ::GetFileInformationByHandle(file, &info);
    if (file != INVALID_HANDLE_VALUE)
        ::CloseHandle(file);
    return known ? (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow : 0;
}

// Lets everyone read the file, beside what its list already allows.
void openToOthers(const QString& path)
{
    std::wstring name = nativeName(path);
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    ASSERT_EQ(::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, &list,
                                      nullptr, &descriptor),
              DWORD(ERROR_SUCCESS));
    wchar_t everyone[] = L"EVERYONE";
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = GENERIC_READ;
    access.grfAccessMode = GRANT_ACCESS;
    access.Trustee.TrusteeForm = TRUSTEE_IS_NAME;
    access.Trustee.TrusteeType = TRUSTEE_IS_WELL_KNOWN_GROUP;
    access.Trustee.ptstrName = everyone;
    PACL wider = nullptr;
    ASSERT_EQ(::SetEntriesInAclW(1, &access, list, &wider), DWORD(ERROR_SUCCESS));
    EXPECT_EQ(::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, wider,
                                      nullptr),
              DWORD(ERROR_SUCCESS));
    ::LocalFree(wider);
    ::LocalFree(descriptor);
}

#endif

void writeRaw(const QString& path, const QByteArray& bytes, bool othersMayRead)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (othersMayRead)
        openToOthers(path);
    else
        ASSERT_TRUE(restrictToOwner(path));
    ASSERT_EQ(ownerOnlyOnDisk(path), !othersMayRead);
}

class FileCredentialStoreTest : public ::testing::Test {
protected:
    QString path() const { return FileCredentialStore::filePathIn(dir.filePath(QStringLiteral("config"))); }
    QTemporaryDir dir;
};

TEST_F(FileCredentialStoreTest, KeepsTextsInAnOwnerOnlyFileEvenUnderAPermissiveUmask)
{
#ifndef _WIN32
    const mode_t previous = ::umask(0);
#endif
    {
        FileCredentialStore store(path());
        runTask(store.set(QStringLiteral("services.auth.token"), QStringLiteral("tok-1")));
        runTask(store.set(QStringLiteral("services.auth.user"), QStringLiteral("{\"id\":\"u1\",\"name\":\"عربي\"}")));
        runTask(store.remove(QStringLiteral("services.auth.user")));
        runTask(store.set(QStringLiteral("services.auth.user"), QStringLiteral("{\"id\":\"u2\"}")));
    }
#ifndef _WIN32
    ::umask(previous);
#endif

    EXPECT_EQ(QFileInfo(path()).fileName(), QStringLiteral("credentials.json"));
    EXPECT_TRUE(ownerOnlyOnDisk(path()));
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
    const quint64 identity = identityOf(path());
    // A second name for the old file keeps the old bytes only if the new
    // content went to a new file that was renamed over the old one.
    const QString link = dir.filePath(QStringLiteral("old-link"));
    std::error_code linked;
    std::filesystem::create_hard_link(QFile::encodeName(path()).toStdString(), QFile::encodeName(link).toStdString(),
                                      linked);
    ASSERT_FALSE(linked) << linked.message();

    runTask(store.set(QStringLiteral("k"), QStringLiteral("new")));

    EXPECT_EQ(readAll(link), before);
    EXPECT_NE(identityOf(path()), identity);
    EXPECT_TRUE(ownerOnlyOnDisk(path()));
    EXPECT_EQ(QDir(QFileInfo(path()).absolutePath()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("credentials.json")});
}

TEST_F(FileCredentialStoreTest, NarrowsAWiderFileToTheOwnerBeforeReadingIt)
{
    writeRaw(path(), R"({"services.auth.token":"tok-9","n":5})", true);

    FileCredentialStore store(path());
    EXPECT_EQ(runTask(store.get(QStringLiteral("services.auth.token"))), QStringLiteral("tok-9"));
    EXPECT_EQ(runTask(store.get(QStringLiteral("n"))), std::nullopt);  // only texts count
    EXPECT_TRUE(ownerOnlyOnDisk(path()));
}

TEST_F(FileCredentialStoreTest, AnUnparsableFileReadsEmptyAndIsReplacedByTheProbe)
{
    writeRaw(path(), "{not json", false);

    FileCredentialStore store(path());
    EXPECT_EQ(runTask(store.get(QStringLiteral("services.auth.token"))), std::nullopt);
    runTask(store.probe());
    EXPECT_EQ(readAll(path()), QByteArray("{}"));
    EXPECT_TRUE(ownerOnlyOnDisk(path()));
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
        const quint64 identity = identityOf(path());

        FileCredentialStore next(path());
        runTask(next.probe());
        if (withSession)
            runTask(next.set(QStringLiteral("services.auth.token"), QStringLiteral("tok-1")));
        runTask(next.remove(QStringLiteral("missing")));

        EXPECT_EQ(identityOf(path()), identity) << withSession;
        EXPECT_EQ(readAll(path()), before) << withSession;
        EXPECT_EQ(before, withSession ? QByteArray(R"({"services.auth.token":"tok-1"})") : QByteArray("{}"));
        // A change is written again.
        runTask(next.set(QStringLiteral("services.auth.token"), QStringLiteral("tok-2")));
        EXPECT_NE(identityOf(path()), identity) << withSession;
        EXPECT_EQ(runTask(FileCredentialStore(path()).get(QStringLiteral("services.auth.token"))),
                  QStringLiteral("tok-2"));
    }
}

TEST_F(FileCredentialStoreTest, APlaceThatCannotBeWrittenFailsTheProbeAndKeepsTheValue)
{
    // A plain file where the folder should be: not even root can create it.
    writeRaw(dir.filePath(QStringLiteral("blocked")), "x", false);
    FileCredentialStore blocked(FileCredentialStore::filePathIn(dir.filePath(QStringLiteral("blocked/config"))));
    EXPECT_THROW(runTask(blocked.probe()), CredentialStoreError);
    EXPECT_THROW(runTask(blocked.set(QStringLiteral("k"), QStringLiteral("v"))), CredentialStoreError);
    EXPECT_EQ(runTask(blocked.get(QStringLiteral("k"))), std::nullopt);
}

}  // namespace
}  // namespace selvo::ui
