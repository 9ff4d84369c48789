#pragma once

#include <string>
#include <vector>

// Helpers of the entry point: console, text conversion and the command line.

// Opens a console of the process's own and points stdout and stderr at it.
void OpenDebugConsole();

// What the console decision at start-up asks of the system; replaced in tests.
struct ConsoleSystem {
    bool (*attachParentConsole)();
    bool (*debuggerPresent)();
    void (*openDebugConsole)();
};
[[nodiscard]] ConsoleSystem SystemConsole();

// Attaches to the parent's console; only without one and under a debugger
// does the program open a console of its own.
void PrepareConsole(const ConsoleSystem& system);

// UTF-8 of `text`; empty for null and for text that is not valid UTF-16.
[[nodiscard]] std::string ToUtf8(const wchar_t* text);

// The entry arguments of `commandLine` split by the system's rules: every
// argument after the program itself, in order, as UTF-8.
[[nodiscard]] std::vector<std::string> EntryArgumentsFrom(const wchar_t* commandLine);

// The same for the process's own command line.
[[nodiscard]] std::vector<std::string> EntryArgumentsFromCommandLine();
