#pragma once

// Test fakes append their lines to the file named by SELVO_FAKE_LOG.
#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

inline void fakeLog(const char* format, ...)
{
    wchar_t path[MAX_PATH];
    if (!::GetEnvironmentVariableW(L"SELVO_FAKE_LOG", path, MAX_PATH))
        return;
    char line[1024];
    va_list arguments;
    va_start(arguments, format);
    const int length = std::vsnprintf(line, sizeof(line) - 1, format, arguments);
    va_end(arguments);
    if (length < 0)
        return;
    size_t size = static_cast<size_t>(length) < sizeof(line) - 1 ? static_cast<size_t>(length) : sizeof(line) - 2;
    line[size++] = '\n';
    HANDLE file = ::CreateFileW(path, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    DWORD written = 0;
    ::WriteFile(file, line, static_cast<DWORD>(size), &written, nullptr);
    ::CloseHandle(file);
}
