#include "testing/test_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace selvo::testing {

namespace {

std::map<std::string, std::vector<std::string>>& programs()
{
    static std::map<std::string, std::vector<std::string>> programs;
    return programs;
}

// A test's file as the compiler named it: absolute in a unity batch, relative
// to the build folder when ccache rewrote the path, '\' on Windows.
bool definedIn(std::string file, const std::vector<std::string>& sources)
{
    for (char& c : file) {
        if (c == '\\')
            c = '/';
    }
    for (const std::string& source : sources) {
        if (file.size() >= source.size() && file.compare(file.size() - source.size(), source.size(), source) == 0
            && (file.size() == source.size() || file[file.size() - source.size() - 1] == '/'))
            return true;
    }
    return false;
}

}  // namespace

bool addTestProgram(const char* name, std::initializer_list<const char*> sources)
{
    auto& kept = programs()[name];
    kept.insert(kept.end(), sources.begin(), sources.end());
    return true;
}

std::string takeTestProgram(int& argc, char** argv)
{
    static constexpr char flag[] = "--selvo_program=";
    std::string program;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], flag, sizeof flag - 1) == 0)
            program = argv[i] + sizeof flag - 1;
        else
            argv[out++] = argv[i];
    }
    if (argc > 0) {
        argc = out;
        argv[argc] = nullptr;
    }
    return program;
}

bool keepTestProgram(const std::string& program)
{
    const auto found = programs().find(program);
    if (found == programs().end()) {
        std::fprintf(stderr, "No test program %s in this executable\n", program.c_str());
        return false;
    }
    // Everything outside the program's sources joins the filter's negative
    // patterns: a whole suite where none of its tests is the program's.
    std::string others;
    int kept = 0;
    const auto& unit = *::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit.total_test_suite_count(); ++i) {
        const auto& suite = *unit.GetTestSuite(i);
        std::vector<std::string> out;
        for (int j = 0; j < suite.total_test_count(); ++j) {
            const auto& test = *suite.GetTestInfo(j);
            if (definedIn(test.file(), found->second))
                ++kept;
            else
                out.push_back(std::string(suite.name()) + '.' + test.name());
        }
        if (out.empty())
            continue;
        if (static_cast<int>(out.size()) == suite.total_test_count())
            out.assign(1, std::string(suite.name()) + ".*");
        for (const std::string& name : out)
            others += (others.empty() ? "" : ":") + name;
    }
    if (kept == 0) {
        std::fprintf(stderr, "No test of %s found in this executable\n", program.c_str());
        return false;
    }
    if (!others.empty()) {
        std::string filter = GTEST_FLAG_GET(filter);
        filter += filter.find('-') == std::string::npos ? "-" : ":";
        GTEST_FLAG_SET(filter, filter + others);
    }
    return true;
}

int endTestProgram(int code)
{
#ifdef _WIN32
    std::fflush(nullptr);
    ::TerminateProcess(::GetCurrentProcess(), UINT(code));
#endif
    return code;
}

}  // namespace selvo::testing
