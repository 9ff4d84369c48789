#include "selvo_deroruda/src/kit/core/platform/file_chooser.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_media.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/media_browser_controller.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "testing/locale_texts.h"
#include "testing/stand_in/answer_gate.h"
#include "testing/stand_in/logged_parts.h"

#include <gtest/gtest.h>

#include <QWidget>

#include <algorithm>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;

const ordered_json kFolderFiles = ordered_json::array(
    {storedFile("a.png"), storedFile("docs/x.pdf"), storedFile("docs/y.pdf"), storedFile("docs/2023/z.pdf"),
     storedFile("b.png")});

std::vector<std::string> shown(const MediaBrowserController& controller)
{
    std::vector<std::string> out;
    for (const auto& entry : controller.files())
        out.push_back(entry.isDirectory() ? entry.name + " -> " + entry.path : entry.path);
    return out;
}

const FileObject& entryNamed(const MediaBrowserController& controller, const std::string& name)
{
    for (const auto& entry : controller.files())
        if (entry.name == name)
            return entry;
    throw std::runtime_error("no entry " + name);
}

TEST(MediaBrowserController, FolderViewListsVirtualFoldersAndEntersThem)
{
    auto& server = resetMediaServer(kFolderFiles);
    MediaBrowserController controller(sdkMediaCalls(), std::nullopt, nullptr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    controller.toggleMode();
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    EXPECT_EQ(shown(controller), (std::vector<std::string>{"a.png", "docs/ -> docs/", "b.png"}));

    server.clearLog();
    controller.navigateToFolder(entryNamed(controller, "docs/"));
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    const auto requests = server.requests("GET", "/services/files");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, (selvo::testing::Pairs{{"path", "docs/"}, {"limit", "50"}}));
    EXPECT_EQ(shown(controller), (std::vector<std::string>{"docs/x.pdf", "docs/y.pdf", "2023/ -> docs/2023/"}));

    controller.navigateUp();
    EXPECT_EQ(controller.currentPath(), QString());
    controller.navigateUp();  // at the root nothing happens
    EXPECT_EQ(controller.currentPath(), QString());
}

TEST(MediaBrowserController, ASupersededListingIsDropped)
{
    auto& server = resetMediaServer(kFolderFiles);
    MediaBrowserController controller(sdkMediaCalls(), std::nullopt, nullptr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    selvo::testing::Answer slow = selvo::testing::Answer::json(
        200, {{"objects", ordered_json::array({{{"name", "a.png"}, {"path", "a.png"}},
                                                {{"name", "docs/x.pdf"}, {"path", "docs/x.pdf"}}})}});
    slow.delay = std::chrono::milliseconds(500);
    server.script("GET", "/services/files", slow, 1);
    const auto listed = server.requests("GET", "/services/files").size();
    controller.toggleMode();  // the slow root listing
    ASSERT_TRUE(controller.isLoading());
    // The slow answer must go to the root listing, not to the one of docs/.
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/services/files").size() > listed; }));
    FileObject docs;
    docs.name = "docs/";
    docs.path = "docs/";
    docs.type = "directory";
    controller.navigateToFolder(docs);
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading() && !controller.files().empty(); }));
    const auto inDocs = shown(controller);
    EXPECT_EQ(inDocs, (std::vector<std::string>{"docs/x.pdf", "docs/y.pdf", "2023/ -> docs/2023/"}));
    selvo::testing::spinEventLoop(3000);  // lets the slow reply arrive (5 s cap is far past it)
    EXPECT_EQ(shown(controller), inDocs);
    EXPECT_EQ(controller.currentPath(), QStringLiteral("docs/"));
}

// An upload that ends while a listing is on its way lists again: the listing
// on its way may answer from before the upload.
TEST(MediaBrowserController, AnUploadEndingDuringAListingListsAgain)
{
    auto& server = resetMediaServer(kFolderFiles);
    RootScope scope;
    QWidget window;
    scope.install(&window);
    auto* fake = static_cast<FakeFileChooser*>(scope.addHolder<FileChooser>(new FakeFileChooser));
    fake->answers.push_back(std::vector<ChosenFile>{{"n.txt", 1, QByteArray("n"), {}}});
    MediaBrowserController controller(sdkMediaCalls(), std::nullopt, nullptr, nullptr);
    controller.toggleMode();
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    selvo::testing::AnswerGate gate;
    selvo::testing::Answer before = selvo::testing::Answer::json(
        200, {{"objects", ordered_json::array({{{"name", "a.png"}, {"path", "a.png"}}})}});
    before.held = gate.held();
    server.script("GET", "/services/files", before, 1);
    const auto listed = server.requests("GET", "/services/files").size();
    controller.loadFiles();
    ASSERT_TRUE(waitUntil([&] { return server.requests("GET", "/services/files").size() > listed; }));
    selvo::testing::runTask(controller.uploadFiles(&window));
    gate.open();
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    EXPECT_EQ(controller.error(), std::nullopt);
    const auto names = shown(controller);
    EXPECT_NE(std::find(names.begin(), names.end(), "n.txt"), names.end()) << ::testing::PrintToString(names);
    EXPECT_EQ(names.size(), 4u) << ::testing::PrintToString(names);
}

// A chooser that fails is told in the merchant's language, never in the chooser's own English line.
TEST(MediaBrowserController, AChooserThatFailsIsToldInTheLanguageShown)
{
    resetMediaServer(kFolderFiles);
    for (const Language language : {Language::en, Language::fr, Language::ar}) {
        SCOPED_TRACE(int(language));
        RootScope scope;
        selvo::testing::runTask(scope.setLanguage(language));
        QWidget window;
        scope.install(&window);
        auto* fake = static_cast<FakeFileChooser*>(scope.addHolder<FileChooser>(new FakeFileChooser));
        fake->failNext = true;
        MediaBrowserController controller(sdkMediaCalls(), std::nullopt, nullptr, nullptr);
        selvo::testing::runTask(controller.uploadFiles(&window));
        const auto& browser = selvo::testing::textsIn(language).app().media().browser();
        EXPECT_EQ(controller.error(), browser.failedToPickFiles(browser.noReasonGiven()));
    }
}

TEST(MediaBrowserController, SelectionRules)
{
    resetMediaServer(kFolderFiles);
    auto shared = std::make_shared<std::vector<FileObject>>();
    {
        MediaBrowserController controller(sdkMediaCalls(), std::nullopt, shared, nullptr);
        int notified = 0;
        QObject::connect(&controller, &MediaBrowserController::changed, [&] { ++notified; });
        FileObject folder;
        folder.path = "docs/";
        folder.type = "directory";
        controller.toggleSelection(folder, true);
        EXPECT_EQ(notified, 0);
        FileObject a, b;
        a.name = a.path = "a.png";
        b.name = b.path = "b.png";
        controller.toggleSelection(a, false);
        controller.toggleSelection(b, false);
        EXPECT_EQ(*shared, std::vector<FileObject>{b});
        controller.toggleSelection(a, true);
        EXPECT_EQ(*shared, (std::vector<FileObject>{b, a}));
        EXPECT_EQ(controller.selectionPosition(a), 2);
        controller.toggleSelection(b, true);
        EXPECT_EQ(*shared, std::vector<FileObject>{a});
    }
    // The caller's list outlives the controller with its contents.
    EXPECT_EQ(shared->size(), 1u);
}

TEST(MediaBrowserController, UploadStopsAtTheFirstFailureAndDeleteClearsTheSelection)
{
    auto& server = resetMediaServer(kFolderFiles);
    server.route("POST", "/services/files", [](const selvo::testing::LoggedRequest& request) -> std::optional<selvo::testing::Answer> {
        for (const auto& part : selvo::testing::loggedParts(request.body))
            if (part.name == "file" && part.fileName == "b.txt")
                return selvo::testing::Answer::json(500, {{"message", "disk full"}});
        return std::nullopt;
    });
    RootScope scope;
    QWidget window;
    scope.install(&window);
    auto* chooser = scope.addHolder<FileChooser>(new FakeFileChooser);
    auto* fake = static_cast<FakeFileChooser*>(chooser);
    fake->answers.push_back(std::vector<ChosenFile>{{"a.txt", 1, QByteArray("a"), {}},
                                                    {"..\\b.txt", 1, QByteArray("b"), {}},
                                                    {"c.txt", 1, QByteArray("c"), {}}});
    MediaBrowserController controller(sdkMediaCalls(), QStringLiteral("docs/"), nullptr, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    server.clearLog();
    selvo::testing::runTask(controller.uploadFiles(&window));
    const auto uploads = server.requests("POST", "/services/files");
    ASSERT_EQ(uploads.size(), 2u);  // c.txt is not attempted
    const auto parts = selvo::testing::loggedParts(uploads[0].body);
    EXPECT_EQ(parts[0].fileName, "a.txt");
    EXPECT_EQ(parts[1].data, "docs/");
    ASSERT_TRUE(controller.error());
    EXPECT_TRUE(controller.error()->startsWith(QStringLiteral("فشل رفع b.txt: "))) << controller.error()->toStdString();
    EXPECT_TRUE(controller.uploadProgress().empty());
    // No reload of docs/. A listing of the root an earlier test's controller sent
    // can still reach the server late, so only this folder's listings count.
    for (const auto& request : server.requests("GET", "/services/files/objects"))
        EXPECT_NE(request.queryValues("path"), std::vector<std::string>{"docs/"}) << request.target;
    EXPECT_TRUE(server.find("__files", "docs/a.txt").has_value());

    controller.navigateToPath(QStringLiteral("docs"));
    ASSERT_TRUE(waitUntil([&] { return !controller.isLoading(); }));
    for (const auto& entry : std::vector<FileObject>(controller.files()))
        controller.toggleSelection(entry, true);
    ASSERT_EQ(controller.selectedFiles().size(), 4u) << controller.error().value_or(QString()).toStdString();
    server.clearLog();
    selvo::testing::runTask(controller.deleteFiles(controller.selectedFiles()));
    EXPECT_TRUE(controller.selectedFiles().empty());
    EXPECT_TRUE(controller.files().empty());
    const auto deletes = server.requests("DELETE", "/services/files/many");
    ASSERT_EQ(deletes.size(), 1u);
    EXPECT_EQ(deletes[0].queryValues("paths").size(), 4u);
}

}  // namespace
}  // namespace selvo::ui::testing
