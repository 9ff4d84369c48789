#include "testing/test_program.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <csignal>
#include <execinfo.h>
#include <unistd.h>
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

#ifndef _WIN32
// The running test's name, kept where a signal handler can read it.
char runningTest[512];

void write(const char* text)
{
    if (::write(STDERR_FILENO, text, std::strlen(text)) < 0)
        return;
}

void onFatalSignal(int signal)
{
    write("\n*** ");
    write(signal == SIGABRT  ? "Aborted"
          : signal == SIGSEGV ? "Segmentation fault"
          : signal == SIGBUS  ? "Bus error"
          : signal == SIGFPE  ? "Arithmetic exception"
                              : "Illegal instruction (an undefined-behaviour check of the test build trapped: "
                                "scripts/test --sanitize reports which)");
    write(" in ");
    write(runningTest[0] ? runningTest : "no test");
    write(", at:\n");
    void* frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

class NoteRunningTest final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo& test) override
    {
        std::snprintf(runningTest, sizeof runningTest, "%s.%s", test.test_suite_name(), test.name());
    }
    void OnTestEnd(const ::testing::TestInfo&) override { runningTest[0] = '\0'; }
};
#endif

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

void reportCrashes()
{
#ifndef _WIN32
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoteRunningTest);
    // The first call loads what backtrace needs: not inside the handler.
    void* frame[1];
    backtrace(frame, 1);
    // Its own stack, for a stack that ran out.
    static char stack[1 << 16];
    stack_t alternate{};
    alternate.ss_sp = stack;
    alternate.ss_size = sizeof stack;
    sigaltstack(&alternate, nullptr);
    struct sigaction action{};
    action.sa_handler = onFatalSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    // The address sanitizer reports bad accesses better itself.
#ifndef __SANITIZE_ADDRESS__
    for (int signal : {SIGSEGV, SIGBUS})
        sigaction(signal, &action, nullptr);
#endif
    for (int signal : {SIGABRT, SIGFPE, SIGILL})
        sigaction(signal, &action, nullptr);
#endif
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
