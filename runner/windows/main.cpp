#include "engine_project.h"
#include "engine_window.h"
#include "utils.h"

#include <windows.h>

#include <objbase.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int)
{
    PrepareConsole(SystemConsole());
    ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    EngineProject project(L"data");
    // The arguments may carry sign-in codes: they are handed on, never printed.
    project.entryArguments = EntryArgumentsFromCommandLine();

    auto* window = new EngineWindow(project);
    if (!window->Open(L"selvo", {10, 10}, {1280, 720})) {
        delete window;
        return 1;
    }
    window->SetExitOnClose(true);

    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
    ::CoUninitialize();
    delete window;
    return 0;
}
