#pragma once

// Shared helpers of the Windows tests: the fakes' log, environment knobs and
// waiting on the message queue.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

// Sets an environment variable for the test's lifetime (children inherit it).
class ScopedEnvironment {
public:
    ScopedEnvironment(const wchar_t* name, const wchar_t* value) : m_name(name)
    {
        ::SetEnvironmentVariableW(name, value);
    }
    ~ScopedEnvironment() { ::SetEnvironmentVariableW(m_name.c_str(), nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    std::wstring m_name;
};

// A fresh, empty log file that SELVO_FAKE_LOG points at while this lives.
class FakeLog {
public:
    FakeLog();
    ~FakeLog();
    FakeLog(const FakeLog&) = delete;
    FakeLog& operator=(const FakeLog&) = delete;

    [[nodiscard]] std::vector<std::string> lines() const;
    [[nodiscard]] bool contains(const std::string& line) const;

private:
    std::wstring m_path;
};

// Dispatches the thread's messages until `done` holds or `timeoutMs` passes.
bool pumpUntil(const std::function<bool()>& done, DWORD timeoutMs = 10000);

// A new empty file in the temporary folder, its name starting with `prefix`.
[[nodiscard]] std::wstring tempPath(const wchar_t* prefix);
[[nodiscard]] std::string readFile(const std::wstring& path);

// The folder of the running test program, with a trailing backslash.
[[nodiscard]] std::wstring programFolder();
