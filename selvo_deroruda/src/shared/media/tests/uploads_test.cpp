#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/shared/media/image_upload.h"
#include "selvo_deroruda/src/shared/media/save_exported_image.h"
#include "selvo_deroruda/src/shared/media/uploader_cubit.h"
#include "selvo_deroruda/src/shared/media/tests/media_test_env.h"
#include "testing/stand_in/logged_parts.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

namespace selvo::ui::testing {
namespace {

TEST(ImageUpload, BytesTravelAsImageTypeWithoutFolder)
{
    auto& server = resetMediaServer();
    const QString url = selvo::testing::runTask(uploadImageByteToServer(sdkMediaCalls(), smallPngBytes(), CancelToken()));
    EXPECT_TRUE(url.endsWith(QStringLiteral("/storage/image.png"))) << url.toStdString();
    const auto requests = server.requests("POST", "/services/storage/upload");
    ASSERT_EQ(requests.size(), 1u);
    const auto parts = selvo::testing::loggedParts(requests[0].body);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].name, "file");
    EXPECT_EQ(parts[0].fileName, "image.png");

    // Bytes of no image type are refused before any request.
    server.clearLog();
    EXPECT_THROW(selvo::testing::runTask(uploadImageByteToServer(sdkMediaCalls(), QByteArray("plain text"), CancelToken())),
                 WordedFailure);
    EXPECT_TRUE(server.requests().empty());
}

TEST(UploaderCubit, CancelIgnoresTheAbortedUploadAndTheNextOneSucceeds)
{
    auto& server = resetMediaServer();
    selvo::testing::Answer slow = selvo::testing::Answer::json(500, {{"message", "late failure"}});
    slow.delay = std::chrono::milliseconds(400);
    server.script("POST", "/services/storage/upload", slow, 1);
    UploaderCubit cubit;
    std::vector<UploaderState> states;
    QObject::connect(&cubit, &UploaderCubit::stateChanged, [&](const UploaderState& s) { states.push_back(s); });
    auto running = cubit.uploadImageByte(smallPngBytes());
    EXPECT_TRUE(cubit.isUploading());
    // Cancelled once the request has reached the server, so its late failure arrives.
    ASSERT_TRUE(waitUntil([&] { return !server.requests("POST", "/services/storage/upload").empty(); }));
    cubit.cancel();
    EXPECT_TRUE(std::holds_alternative<UploaderInitialState>(cubit.state()));
    selvo::testing::runTask(std::move(running));
    EXPECT_TRUE(std::holds_alternative<UploaderInitialState>(cubit.state()));

    selvo::testing::runTask(cubit.uploadImageByte(smallPngBytes()));
    ASSERT_TRUE(std::holds_alternative<UploaderUploadedState>(cubit.state()));
    EXPECT_EQ(std::get<UploaderUploadedState>(cubit.state()).revision, 1);

    // Equal urls still give a new state each time; removing twice emits once.
    const auto before = states.size();
    cubit.setUploaded({QStringLiteral("u")});
    cubit.setUploaded({QStringLiteral("u")});
    cubit.remove();
    cubit.remove();
    EXPECT_EQ(states.size(), before + 3);
}

TEST(UploaderCubit, RestoreBringsBackThePreviousImageWithoutANewRevision)
{
    auto& server = resetMediaServer();
    selvo::testing::Answer slow = selvo::testing::Answer::json(200, {{"url", "http://x/late.png"}});
    slow.delay = std::chrono::milliseconds(300);
    server.script("POST", "/services/storage/upload", slow, 1);
    UploaderCubit cubit;
    cubit.setUploaded({QStringLiteral("http://x/old.png")});
    const UploaderState previous = cubit.state();
    auto running = cubit.uploadImageByte(smallPngBytes());
    ASSERT_TRUE(waitUntil([&] { return !server.requests("POST", "/services/storage/upload").empty(); }));
    cubit.restore(previous);
    selvo::testing::runTask(std::move(running));
    EXPECT_EQ(cubit.state(), previous);
}

TEST(SaveExportedImage, WritesTheBaseNameIntoDownloads)
{
    QTemporaryDir folder;
    RootScope scope;
    QWidget window;
    scope.install(&window);
    scope.addHolder(new FileSaver(folder.path()));
    const auto path = selvo::testing::runTask(
        saveExportedImageBytes(&window, QByteArray("one"), QStringLiteral("image/png"), QStringLiteral(".PNG"),
                               QStringLiteral("../logo")));
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, folder.filePath(QStringLiteral("logo.PNG")));
    // Other bytes under the same name keep the first file and get a numbered one.
    const auto second = selvo::testing::runTask(saveExportedImageBytes(&window, QByteArray("two"), {},
                                                                       QStringLiteral("PNG"), QStringLiteral("logo")));
    ASSERT_TRUE(second);
    EXPECT_EQ(*second, folder.filePath(QStringLiteral("logo (2).PNG")));
    QFile first(*path), written(*second);
    ASSERT_TRUE(first.open(QIODevice::ReadOnly) && written.open(QIODevice::ReadOnly));
    EXPECT_EQ(first.readAll(), QByteArray("one"));
    EXPECT_EQ(written.readAll(), QByteArray("two"));
    EXPECT_EQ(mimeTypeForImageExtension(QStringLiteral("JPG")), QStringLiteral("image/jpeg"));
    EXPECT_EQ(mimeTypeForImageExtension(QStringLiteral("gif")), QStringLiteral("image/png"));
}

}  // namespace
}  // namespace selvo::ui::testing
