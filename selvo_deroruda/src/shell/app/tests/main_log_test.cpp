#include "selvo_deroruda/src/shell/app/main_log.h"

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

TEST(MainLogTest, PadsStepNumbers)
{
    EXPECT_EQ(mainLogLine(0, "main() 0 level"), "[M-000] main() 0 level");
    EXPECT_EQ(mainLogLine(7, "x"), "[M-007] x");
    EXPECT_EQ(mainLogLine(21, "y"), "[M-021] y");
    EXPECT_EQ(mainLogLine(1234, "z"), "[M-1234] z");
}

TEST(MainLogTest, ErrorReportHasOneTwoOrThreeLines)
{
    EXPECT_EQ(mainLogErrorLines("boom"), QStringList{"[ERROR] boom"});
    EXPECT_EQ(mainLogErrorLines("boom", QString("  at f()  ")), (QStringList{"[ERROR] boom", "[ERROR] at: at f()"}));
    EXPECT_EQ(mainLogErrorLines("boom", QString("f()\ng()")),
              (QStringList{"[ERROR] boom", "[ERROR] at: f()", "[ERROR] stack:\nf()\ng()"}));
    EXPECT_EQ(mainLogErrorLines("boom", QString()), (QStringList{"[ERROR] boom", "[ERROR] at: "}));
}

TEST(MainLogTest, ErrorLinesCarryNoSecrets)
{
    const char* cases[] = {
        "request failed: Authorization: Bearer 12|demoSECRET",
        R"(headers {"Authorization":"Bearer 12|demoSECRET"})",
        "GET /x?auth_code=demoSECRET&y=1",
        "redirect=%2Fstores%3Fauth_code%3DdemoSECRET",
        "token=demoSECRET",
    };
    for (const char* text : cases) {
        const QString joined = mainLogErrorLines(QString::fromUtf8(text), QString::fromUtf8(text)).join('\n');
        EXPECT_FALSE(joined.contains("demoSECRET")) << text << " → " << joined.toStdString();
    }
}

}  // namespace
}  // namespace selvo::ui
