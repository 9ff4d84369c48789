// A stand-in for the installed program in the installer's test: loads the
// host library beside it, as the program does, says so by making the file
// named first, and holds it until the file named second exists.
//   selvo.exe LOADED_FILE STOP_FILE
#include <windows.h>

#include <string>

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return 2;
    wchar_t program[MAX_PATH * 4];
    std::wstring host(program, GetModuleFileNameW(nullptr, program, MAX_PATH * 4));
    host.resize(host.find_last_of(L"\\/") + 1);
    host += L"selvo_host.dll";
    if (!LoadLibraryW(host.c_str()))
        return 1;
    CloseHandle(CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    while (GetFileAttributesW(argv[2]) == INVALID_FILE_ATTRIBUTES)
        Sleep(50);
    return 0;
}
