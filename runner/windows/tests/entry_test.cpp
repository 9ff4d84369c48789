#include "engine_project.h"
#include "utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ToUtf8, ConvertsOrGivesEmptyText)
{
    const wchar_t unpaired[] = {L'a', 0xD800, L'b', 0};
    const wchar_t lonelyLow[] = {0xDC00, 0};
    struct Case {
        const wchar_t* text;
        std::string utf8;
    } cases[] = {
        {nullptr, ""},
        {L"", ""},
        {L"--route=/stores", "--route=/stores"},
        {L"\u00e9", "\xC3\xA9"},
        {L"\u0633\u0644\u0627\u0645", "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85"},
        {L"\U0001F600", "\xF0\x9F\x98\x80"},
        {unpaired, ""},
        {lonelyLow, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ToUtf8(c.text), c.utf8) << (c.text ? c.utf8 : "null");
}

TEST(EntryArguments, SplitByTheSystemRulesWithoutTheProgram)
{
    const std::wstring badArgument = std::wstring(L"p.exe a ") + wchar_t(0xDFFF) + L"x b";
    struct Case {
        std::wstring commandLine;
        std::vector<std::string> arguments;
    } cases[] = {
        {L"selvo.exe", {}},
        {L"\"C:\\Program Files\\selvo\\selvo.exe\"", {}},
        {L"selvo.exe a \"b c\"", {"a", "b c"}},
        {L"selvo.exe --route=/stores \"x y\" z \u00e9", {"--route=/stores", "x y", "z", "\xC3\xA9"}},
        {L"selvo.exe \"a\\\"b\"", {"a\"b"}},
        {L"selvo.exe \"\" last", {"", "last"}},
        // An argument that is not valid text keeps its place as an empty one.
        {badArgument, {"a", "", "b"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EntryArgumentsFrom(c.commandLine.c_str()), c.arguments);
}

TEST(EngineProjectPaths, AreRelativeToTheDataFolder)
{
    const EngineProject project(L"data");
    EXPECT_EQ(project.assetsPath, L"data\\app_assets");
    EXPECT_EQ(project.icuDataPath, L"data\\icudtl.dat");
    EXPECT_EQ(project.appLibraryPath, L"data\\app.so");
    EXPECT_TRUE(project.entryPoint.empty());
    EXPECT_TRUE(project.entryArguments.empty());
    EXPECT_EQ(project.optionA, 0);
    EXPECT_EQ(project.optionB, 0);
}

namespace {

struct ConsoleProbe {
    static inline bool attached = false;
    static inline bool debugger = false;
    static inline int opened = 0;
};

}  // namespace

// Wine has no parent console or debugger to show here: the decision is
// checked through the seam.
TEST(PrepareConsole, OpensItsOwnOnlyWithoutParentAndUnderADebugger)
{
    struct Case {
        bool attached;
        bool debugger;
        int opened;
    } cases[] = {{true, false, 0}, {true, true, 0}, {false, false, 0}, {false, true, 1}};
    const ConsoleSystem probe{[] { return ConsoleProbe::attached; }, [] { return ConsoleProbe::debugger; },
                              [] { ++ConsoleProbe::opened; }};
    for (const Case& c : cases) {
        ConsoleProbe::attached = c.attached;
        ConsoleProbe::debugger = c.debugger;
        ConsoleProbe::opened = 0;
        PrepareConsole(probe);
        EXPECT_EQ(ConsoleProbe::opened, c.opened) << c.attached << c.debugger;
    }
}
