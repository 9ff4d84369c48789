#include "utils.h"

#include "engine_host_api.h"

#include <windows.h>

#include <io.h>
#include <shellapi.h>

#include <cstdio>
#include <cwchar>
#include <iostream>

void OpenDebugConsole()
{
    if (!::AllocConsole())
        return;
    FILE* unused = nullptr;
    if (freopen_s(&unused, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&unused, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    EngineHostResyncOutputStreams();
}

ConsoleSystem SystemConsole()
{
    return {
        [] { return ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE; },
        [] { return ::IsDebuggerPresent() != FALSE; },
        OpenDebugConsole,
    };
}

void PrepareConsole(const ConsoleSystem& system)
{
    if (!system.attachParentConsole() && system.debuggerPresent())
        system.openDebugConsole();
}

std::string ToUtf8(const wchar_t* text)
{
    if (!text)
        return {};
    const int length =
        ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr) - 1;
    if (length <= 0)
        return {};
    std::string utf8(static_cast<size_t>(length), '\0');
    const int converted = ::WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text,
                                                static_cast<int>(std::wcslen(text)), utf8.data(), length,
                                                nullptr, nullptr);
    if (converted == 0)
        return {};
    return utf8;
}

std::vector<std::string> EntryArgumentsFrom(const wchar_t* commandLine)
{
    std::vector<std::string> arguments;
    int count = 0;
    wchar_t** argv = ::CommandLineToArgvW(commandLine, &count);
    if (!argv)
        return arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(ToUtf8(argv[i]));
    ::LocalFree(argv);
    return arguments;
}

std::vector<std::string> EntryArgumentsFromCommandLine()
{
    return EntryArgumentsFrom(::GetCommandLineW());
}
