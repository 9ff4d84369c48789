// selvo.exe on Windows: loads the host library selvo_host.dll beside it and
// runs it. Without Qt and with the compiler's runtime linked in, it starts
// where a Qt library or the runtime is missing, and tells the merchant which.
#include "runner/load_failure.h"

#include <windows.h>

#include <cstdio>
#include <iterator>
#include <string>

using HostMain = int (*)(int, char**);

int main(int argc, char** argv)
{
    wchar_t program[MAX_PATH * 2];
    const DWORD length = GetModuleFileNameW(nullptr, program, DWORD(std::size(program)));
    std::wstring host(program, length);
    host.resize(host.find_last_of(L"\\/") + 1);
    host += L"selvo_host.dll";
    // The loader's own box would come before ours.
    const UINT mode = SetErrorMode(SEM_FAILCRITICALERRORS);
    HMODULE library = LoadLibraryW(host.c_str());
    auto entry = library ? reinterpret_cast<HostMain>(GetProcAddress(library, "selvo_host_main")) : nullptr;
    const DWORD error = GetLastError();
    SetErrorMode(mode);
    int code = 1;
    if (entry)
        code = entry(argc, argv);
    else
        selvo::runner::reportLoadFailure(host, L"selvo_host.dll", error, selvo::runner::chosenLanguage());
    // The application and its window are gone, their files written. The
    // libraries' detach at exit is skipped: with MinGW a worker thread that
    // ended (Qt's pools end theirs) may have faulted in its thread-local
    // destructors and left the runtime's key lock taken, and the C++
    // runtime's detach then waits on that lock for ever.
    std::fflush(nullptr);
    TerminateProcess(GetCurrentProcess(), UINT(code));
    return code;
}
