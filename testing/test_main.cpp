#include "testing/at_end.h"
#include "testing/own_places.h"
#include "testing/test_program.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <string>

namespace {

// Runs what the program registered to run before each test.
class BeforeEachTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { selvo::testing::runBeforeEachTest(); }
};

// The whole run: everything it made is gone when it returns.
int runTests(int argc, char** argv)
{
    const std::string program = selvo::testing::takeTestProgram(argc, argv);
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    const auto places = selvo::testing::ownPlaces();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    if (!program.empty() && !selvo::testing::keepTestProgram(program))
        return 1;
    selvo::testing::reportCrashes();
    ::testing::UnitTest::GetInstance()->listeners().Append(new BeforeEachTest);
    const int failed = RUN_ALL_TESTS();
    selvo::testing::runAtEnd();
    return failed;
}

}  // namespace

int main(int argc, char** argv)
{
    return selvo::testing::endTestProgram(runTests(argc, argv));
}
