#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/shell/update/desktop_update_coordinator.h"
#include "selvo_deroruda/src/shell/update/self_updater.h"
#include "selvo_deroruda/src/shell/update/tests/update_test_env.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

namespace selvo::ui {
namespace {

using selvo::testing::runTask;
using testing::UpdateEnv;

std::string failureOf(QCoro::Task<> task)
{
    try {
        runTask(std::move(task));
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

class SelfUpdaterTest : public ::testing::Test {
protected:
    UpdateEnv env;
};

TEST_F(SelfUpdaterTest, FetchesOnlyChangedFilesAndSwapsThemInOnRestart)
{
    SelfUpdater updater(env.options());
    runTask(updater.checkVersion());
    ASSERT_TRUE(updater.updateNeeded());
    ASSERT_EQ(updater.changedFiles().size(), 2u);
    EXPECT_EQ(updater.downloadSize(), qint64(env.published["selvo.exe"].size() + env.published["data/app.dll"].size()));

    std::vector<double> progress;
    QObject::connect(&updater, &SelfUpdater::changed, [&] { progress.push_back(updater.progress()); });
    env.server().clearLog();
    runTask(updater.downloadUpdate());
    EXPECT_TRUE(updater.downloadFinished());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_EQ(UpdateEnv::storageRequests(),
              (std::vector<std::string>{"deroruda/builds/windows-310/data/app.dll", "deroruda/builds/windows-310/selvo.exe"}));
    // Nothing is replaced before the restart.
    EXPECT_EQ(env.installedFile("selvo.exe"), "program 303");

    runTask(updater.restart());
    EXPECT_EQ(env.relaunches, 1);
    for (const auto& [path, bytes] : env.published)
        EXPECT_EQ(env.installedFile(path), bytes) << path;
    EXPECT_FALSE(QFileInfo::exists(updater.stagingFolder()));
}

TEST_F(SelfUpdaterTest, NoUpdateWhenNothingNewerIsPublishedForThePlatform)
{
    const struct {
        qint64 build;
        const char* platform;
    } cases[] = {{310, "windows"}, {311, "windows"}, {303, "linux"}};
    for (const auto& c : cases) {
        SelfUpdater updater(env.options(c.build, QString::fromUtf8(c.platform)));
        runTask(updater.checkVersion());
        EXPECT_FALSE(updater.updateNeeded()) << c.build << c.platform;
    }
}

TEST_F(SelfUpdaterTest, FileWithOtherBytesLeavesTheInstalledFilesAsTheyWere)
{
    const struct {
        const char* served;
        const char* failure;
    } cases[] = {
        {"library 31X", "does not match its hash"},            // same length, other bytes
        {"library 310 and then some", "longer than its listed"},  // runs past its length
        {"lib", "has 3 bytes, 11 expected"},
    };
    for (const auto& c : cases) {
        env.server().put("__storage", {{"id", "deroruda/builds/windows-310/data/app.dll"}, {"text", c.served}});
        SelfUpdater updater(env.options());
        runTask(updater.checkVersion());
        EXPECT_NE(failureOf(updater.downloadUpdate()).find(c.failure), std::string::npos) << c.served;
        EXPECT_FALSE(updater.downloadFinished());
        EXPECT_FALSE(QFileInfo::exists(updater.stagingFolder())) << c.served;
        EXPECT_THROW(runTask(updater.restart()), UpdateError);
        for (const auto& [path, bytes] : env.installed)
            EXPECT_EQ(env.installedFile(path), bytes) << path;
        EXPECT_EQ(env.relaunches, 0);
    }
}

TEST_F(SelfUpdaterTest, AnInstallFailingPartwayPutsTheOldFilesBackAndKeepsTheDownloadForTheNextRestart)
{
    // A new file whose folder is taken by a plain file cannot be placed (even
    // for root); it comes after data/app.dll, which is placed by then.
    env.published["plugins/extra.dll"] = "a new plugin";
    env.publish();
    env.writeFileAt(env.programFolder(), "plugins", "in the way");
    SelfUpdater updater(env.options());
    runTask(updater.checkVersion());
    runTask(updater.downloadUpdate());
    ASSERT_TRUE(updater.downloadFinished());

    EXPECT_NE(failureOf(updater.restart()).find("Cannot install"), std::string::npos);
    EXPECT_EQ(env.relaunches, 0);
    for (const auto& [path, bytes] : env.installed)
        EXPECT_EQ(env.installedFile(path), bytes) << path;
    EXPECT_EQ(testing::readFileAt(updater.stagingFolder() + "/data/app.dll"), "library 310");

    QFile::remove(env.programFolder() + "/plugins");
    env.server().clearLog();
    runTask(updater.restart());
    EXPECT_TRUE(UpdateEnv::storageRequests().empty());
    EXPECT_EQ(env.relaunches, 1);
    for (const auto& [path, bytes] : env.published)
        EXPECT_EQ(env.installedFile(path), bytes) << path;
}

TEST_F(SelfUpdaterTest, UnsafePathsAndForeignHostsAreRefusedBeforeAnyDownload)
{
    const std::string foreign = "http://evil.example/deroruda/builds/windows-310";
    const struct {
        nlohmann::ordered_json entries;
        const char* listedPath;
        const char* failure;
    } cases[] = {
        {nullptr, "../x", "outside the program folder: ../x"},
        {nullptr, "C:/Windows/system32/x.dll", "outside the program folder"},
        {nullptr, "data\\app.dll", "outside the program folder"},
        {{{{"shortVersion", 310}, {"url", foreign}, {"platform", "windows"}}}, "selvo.exe", "not on the storage host"},
    };
    for (const auto& c : cases) {
        nlohmann::ordered_json hashList = {{{"path", c.listedPath}, {"calculatedHash", "eA=="}, {"length", 1}}};
        env.publish(c.entries, hashList);
        env.server().clearLog();
        SelfUpdater updater(env.options());
        EXPECT_NE(failureOf(updater.checkVersion()).find(c.failure), std::string::npos) << c.listedPath;
        EXPECT_FALSE(updater.updateNeeded());
        for (const auto& path : UpdateEnv::storageRequests())
            EXPECT_TRUE(path == "deroruda/app-archive.json" || path == "deroruda/builds/windows-310/hashes.json") << path;
    }

    auto options = env.options();
    options.allowedOrigin = QUrl(QStringLiteral("https://storage.example"));
    SelfUpdater elsewhere(options);
    EXPECT_NE(failureOf(elsewhere.checkVersion()).find("not on the storage host"), std::string::npos);
}

// An updater deleted while a file it asked for is on its way (the program
// closing mid-check or mid-download): what awaited it ends, its folder
// untouched.
TEST_F(SelfUpdaterTest, AnUpdaterDeletedMidRequestEndsWhatAwaitsIt)
{
    const struct {
        const char* held;
        bool download;
    } cases[] = {{"/storage/deroruda/app-archive.json", false}, {"/storage/deroruda/builds/windows-310/selvo.exe", true}};
    for (const auto& c : cases) {
        UpdateEnv local;
        selvo::testing::AnswerGate gate;
        auto arrived = std::make_shared<std::atomic<bool>>(false);
        local.server().route("GET", c.held, [held = gate.held(), arrived](const selvo::testing::LoggedRequest&)
                                                -> std::optional<selvo::testing::Answer> {
            *arrived = true;
            held.wait_for(std::chrono::seconds(60));
            return std::nullopt;
        });
        auto* updater = new SelfUpdater(local.options());
        if (c.download)
            runTask(updater->checkVersion());
        selvo::testing::TaskOutcome<void> outcome;
        auto running = selvo::testing::awaitInto(c.download ? updater->downloadUpdate() : updater->checkVersion(), &outcome);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return arrived->load(); })) << c.held;
        delete updater;
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return outcome.done; })) << c.held;
        gate.open();
        EXPECT_EQ(local.installedFile("selvo.exe"), "program 303");
    }
}

TEST_F(SelfUpdaterTest, CoordinatorReportsMissingUpdatesHashListsAndTimeouts)
{
    ManualClock clock;
    {
        DesktopUpdateCoordinator coordinator(env.options(310), &clock);
        runTask(coordinator.checkForRemoteUpdate());
        EXPECT_EQ(coordinator.lastError(), QString::fromLatin1(DesktopUpdateCoordinator::kNoRemoteUpdate));
    }
    {
        env.server().script("GET", "/storage/deroruda/builds/windows-310/hashes.json", selvo::testing::Answer::json(404, {}), 1);
        DesktopUpdateCoordinator coordinator(env.options(), &clock);
        runTask(coordinator.checkForRemoteUpdate());
        ASSERT_TRUE(coordinator.lastError());
        EXPECT_TRUE(coordinator.lastError()->contains(QStringLiteral("hashes.json")));
    }
    {
        DesktopUpdateCoordinator coordinator(env.options(), &clock);
        runTask(coordinator.checkForRemoteUpdate());
        ASSERT_TRUE(coordinator.hasRemoteUpdate());
        selvo::testing::Answer slow{200, "program 310, a little longer", "application/octet-stream", std::chrono::milliseconds(400)};
        env.server().script("GET", "/storage/deroruda/builds/windows-310/selvo.exe", slow, 1);
        selvo::testing::TaskOutcome<void> outcome;
        auto running = selvo::testing::awaitInto(coordinator.startDownload(), &outcome);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return !env.server().requests().empty(); }));
        clock.advance(DesktopUpdateCoordinator::kDownloadLimit);
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return outcome.done; }));
        EXPECT_EQ(coordinator.lastError(), QStringLiteral("Desktop update download timed out"));
        EXPECT_EQ(env.installedFile("selvo.exe"), "program 303");
    }
}

}  // namespace
}  // namespace selvo::ui
