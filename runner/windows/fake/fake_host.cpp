// A stand-in for the engine host library: no engine, a plain child window as
// the view, and knobs read from the environment on every call:
//   SELVO_FAKE_LOG                     file the fakes append their lines to
//   SELVO_FAKE_NO_ENGINE, _NO_VIEW     the controller comes back without it
//   SELVO_FAKE_DPI                     what every monitor reports (96)
//   SELVO_FAKE_HANDLED                 "message=result,..." handled, decimal
//   SELVO_FAKE_CLOSE_AFTER_FIRST_FRAME posts WM_CLOSE after the first frame
#include "engine_host_api.h"
#include "fake_host_internal.h"
#include "fake_log.h"

#include <objbase.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

struct EngineHostEngine {
    std::vector<std::unique_ptr<EngineHostPluginRegistrar>> registrars;
    EngineHostFrameCallback nextFrame = nullptr;
    void* nextFrameData = nullptr;
};

struct EngineHostView {
    HWND parking = nullptr;  // the view's parent until the program takes it
    HWND window = nullptr;
};

struct EngineHostViewController {
    std::unique_ptr<EngineHostEngine> engine;
    std::unique_ptr<EngineHostView> view;
};

namespace {

constexpr UINT kFrameMessage = WM_APP + 1;
constexpr wchar_t kViewClass[] = L"SelvoFakeEngineView";

std::string environment(const wchar_t* name)
{
    wchar_t value[512];
    const DWORD length = ::GetEnvironmentVariableW(name, value, 512);
    if (length == 0 || length >= 512)
        return {};
    std::string text;
    for (DWORD i = 0; i < length; ++i)
        text.push_back(static_cast<char>(value[i]));
    return text;
}

bool knob(const wchar_t* name)
{
    return !environment(name).empty();
}

std::string utf8(const wchar_t* text)
{
    if (!text)
        return "(null)";
    const int length = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string result(static_cast<size_t>(length > 0 ? length : 1), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.resize(std::strlen(result.c_str()));
    return result;
}

std::string hex(const char* text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char* c = text; *c; ++c) {
        out.push_back(digits[(static_cast<unsigned char>(*c) >> 4) & 15]);
        out.push_back(digits[static_cast<unsigned char>(*c) & 15]);
    }
    return out;
}

SIZE clientSize(HWND window)
{
    RECT frame{};
    ::GetClientRect(window, &frame);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

LRESULT CALLBACK viewProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* controller = reinterpret_cast<EngineHostViewController*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!controller)
        return ::DefWindowProcW(window, message, wparam, lparam);
    if (message == kFrameMessage) {
        HWND top = ::GetAncestor(window, GA_ROOT);
        EngineHostEngine& engine = *controller->engine;
        if (!engine.nextFrame) {
            fakeLog("frame");
            return 0;
        }
        fakeLog("first frame, window visible %d", ::IsWindowVisible(top) ? 1 : 0);
        const EngineHostFrameCallback callback = engine.nextFrame;
        engine.nextFrame = nullptr;
        callback(engine.nextFrameData);
        RECT bounds{};
        ::GetWindowRect(top, &bounds);
        fakeLog("window shown, visible %d at %ld,%ld %ldx%ld", ::IsWindowVisible(top) ? 1 : 0, bounds.left,
                bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
        if (knob(L"SELVO_FAKE_CLOSE_AFTER_FIRST_FRAME"))
            ::PostMessageW(top, WM_CLOSE, 0, 0);
        return 0;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

HINSTANCE thisModule()
{
    HMODULE module = nullptr;
    ::GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                         reinterpret_cast<LPCWSTR>(&viewProcedure), &module);
    return module;
}

void registerViewClass()
{
    WNDCLASSW info{};
    if (::GetClassInfoW(thisModule(), kViewClass, &info))
        return;
    info.lpfnWndProc = viewProcedure;
    info.hInstance = thisModule();
    info.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    info.lpszClassName = kViewClass;
    ::RegisterClassW(&info);
}

}  // namespace

extern "C" {

EngineHostViewControllerRef EngineHostCreateViewController(int width, int height,
                                                           const EngineHostProjectProperties* project)
{
    // The program's main thread must already be a single-threaded apartment.
    const HRESULT multithreaded = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    fakeLog("com multithreaded 0x%08lx", static_cast<unsigned long>(multithreaded));
    if (SUCCEEDED(multithreaded))
        ::CoUninitialize();

    fakeLog("project %s %s %s entry '%s' options %d %d", utf8(project->assetsPath).c_str(),
            utf8(project->icuDataPath).c_str(), utf8(project->appLibraryPath).c_str(),
            project->entryPoint ? project->entryPoint : "(null)", project->reservedOptionA,
            project->reservedOptionB);
    fakeLog("arguments %d", project->entryArgumentCount);
    for (int i = 0; i < project->entryArgumentCount; ++i)
        fakeLog("argument %s", hex(project->entryArguments[i]).c_str());

    auto* controller = new EngineHostViewController;
    if (knob(L"SELVO_FAKE_NO_ENGINE")) {
        fakeLog("controller created %dx%d without engine", width, height);
        return controller;
    }
    controller->engine = std::make_unique<EngineHostEngine>();
    if (knob(L"SELVO_FAKE_NO_VIEW")) {
        fakeLog("controller created %dx%d without view", width, height);
        return controller;
    }
    registerViewClass();
    controller->view = std::make_unique<EngineHostView>();
    EngineHostView& view = *controller->view;
    view.parking = ::CreateWindowExW(0, kViewClass, L"", WS_POPUP, 0, 0, width, height, nullptr, nullptr,
                                     thisModule(), nullptr);
    view.window = ::CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, view.parking,
                                    nullptr, thisModule(), nullptr);
    ::SetWindowLongPtrW(view.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(controller));
    fakeLog("controller created %dx%d", width, height);
    return controller;
}

void EngineHostDestroyViewController(EngineHostViewControllerRef controller)
{
    if (!controller)
        return;
    fakeLog("controller destroyed");
    if (controller->view) {
        ::SetWindowLongPtrW(controller->view->window, GWLP_USERDATA, 0);
        ::DestroyWindow(controller->view->window);
        ::DestroyWindow(controller->view->parking);
    }
    delete controller;
}

EngineHostEngineRef EngineHostGetEngine(EngineHostViewControllerRef controller)
{
    return controller->engine.get();
}

EngineHostViewRef EngineHostGetView(EngineHostViewControllerRef controller)
{
    return controller->view.get();
}

HWND EngineHostGetViewWindow(EngineHostViewRef view)
{
    return view->window;
}

bool EngineHostHandleTopLevelMessage(EngineHostViewControllerRef, HWND, UINT message, WPARAM, LPARAM,
                                     LRESULT* result)
{
    const std::string handled = environment(L"SELVO_FAKE_HANDLED");
    const char* cursor = handled.c_str();
    while (*cursor) {
        char* end = nullptr;
        const unsigned long number = std::strtoul(cursor, &end, 10);
        if (end == cursor || *end != '=')
            break;
        cursor = end + 1;
        const long value = std::strtol(cursor, &end, 10);
        cursor = *end == ',' ? end + 1 : end;
        if (number == message) {
            fakeLog("handled %u", message);
            *result = value;
            return true;
        }
    }
    return false;
}

void EngineHostForceRedraw(EngineHostViewControllerRef controller)
{
    if (controller->view) {
        // Where the program has put the view by now.
        HWND window = controller->view->window;
        HWND parent = ::GetParent(window);
        if (parent && parent != controller->view->parking) {
            RECT bounds{};
            ::GetWindowRect(window, &bounds);
            ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&bounds), 2);
            const SIZE parentClient = clientSize(parent);
            fakeLog("view attached at %ld,%ld %ldx%ld in client %ldx%ld%s", bounds.left, bounds.top,
                    bounds.right - bounds.left, bounds.bottom - bounds.top, parentClient.cx, parentClient.cy,
                    ::GetFocus() == window ? ", focused" : "");
        }
    }
    fakeLog("redraw forced");
    if (controller->view)
        ::PostMessageW(controller->view->window, kFrameMessage, 0, 0);
}

void EngineHostReloadSystemFonts(EngineHostEngineRef)
{
    fakeLog("fonts reloaded");
}

void EngineHostSetNextFrameCallback(EngineHostEngineRef engine, EngineHostFrameCallback callback, void* userData)
{
    engine->nextFrame = callback;
    engine->nextFrameData = userData;
}

EngineHostPluginRegistrarRef EngineHostGetPluginRegistrar(EngineHostEngineRef engine, const char* pluginName)
{
    fakeLog("registrar %s", pluginName);
    auto registrar = std::make_unique<EngineHostPluginRegistrar>();
    std::strncpy(registrar->name, pluginName, sizeof(registrar->name) - 1);
    engine->registrars.push_back(std::move(registrar));
    return engine->registrars.back().get();
}

UINT EngineHostGetDpiForMonitor(HMONITOR)
{
    const std::string dpi = environment(L"SELVO_FAKE_DPI");
    return dpi.empty() ? 96 : static_cast<UINT>(std::strtoul(dpi.c_str(), nullptr, 10));
}

void EngineHostResyncOutputStreams()
{
    fakeLog("output streams resynced");
}

}  // extern "C"
