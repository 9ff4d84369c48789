// The platform recorder: Qt Multimedia stays out of the process until the
// first recording sets the microphone up.

#include "selvo_deroruda/src/ai/ai_kit/recording/microphone_recorder.h"
#include "testing/loaded_libraries.h"

#include <QDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace selvo::ui {
namespace {

TEST(PlatformRecorder, LoadsMultimediaAtItsFirstRecording)
{
    std::unique_ptr<MicrophoneRecorder> recorder = createPlatformRecorder();
    EXPECT_TRUE(recorder->requestPermission());
    EXPECT_FALSE(recorder->isInitialized());
    EXPECT_FALSE(recorder->isStarted());
    const QString path = QDir(QDir::tempPath()).filePath(QStringLiteral("platform_recorder_test.wav"));
    EXPECT_THROW(recorder->startRecording(path), std::runtime_error);  // not started
    EXPECT_FALSE(QFile::exists(path));
    recorder->stopRecording();
    recorder->stopDevice();
    EXPECT_FALSE(selvo::testing::libraryLoaded("libQt6Multimedia"));

    // A machine without a microphone says so; one with it is ready to record.
    try {
        ensureRecorderInitialized(recorder.get());
        EXPECT_TRUE(recorder->isInitialized());
        EXPECT_TRUE(recorder->isStarted());
        recorder->stopDevice();
        EXPECT_FALSE(recorder->isStarted());
    } catch (const std::runtime_error& error) {
        // Built without Qt Multimedia the recorder refuses with its reason.
        EXPECT_STREQ(error.what(), SELVO_HAS_MULTIMEDIA ? "No microphone found"
                                                        : "recording is not available: the media library is missing");
        EXPECT_FALSE(recorder->isInitialized());
    }
    EXPECT_EQ(selvo::testing::libraryLoaded("libQt6Multimedia"), bool(SELVO_HAS_MULTIMEDIA));
}

}  // namespace
}  // namespace selvo::ui
