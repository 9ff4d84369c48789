#include "testing/at_end.h"
#include "testing/own_places.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace {

// Runs what the program registered to run before each test.
class BeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { selvo::testing::runBeforeEachTest(); }
};

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto places = selvo::testing::ownPlaces();
    QApplication app(argc, argv);
    QApplication::setStyle(QStringLiteral("Fusion"));  // made by name: the application owns it
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new BeforeEachTest);
    const int failed = RUN_ALL_TESTS();
    selvo::testing::runAtEnd();
    return failed;
}
