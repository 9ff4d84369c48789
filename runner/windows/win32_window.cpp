#include "win32_window.h"

#include "engine_host_api.h"
#include "resource.h"

#include <dwmapi.h>

namespace {

constexpr wchar_t kWindowClassName[] = L"SELVO_RUNNER_WINDOW";
constexpr DWORD kUseImmersiveDarkMode = 20;
constexpr wchar_t kPersonalizeKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";
constexpr wchar_t kLightThemeValue[] = L"AppsUseLightTheme";

// Only the window procedure's thread touches these.
int liveWindowCount = 0;

struct WindowClassState {
    bool registered = false;
};

WindowClassState& windowClass()
{
    static WindowClassState* state = new WindowClassState;  // never freed
    return *state;
}

Win32Window::SetWindowAttributeFunction setWindowAttribute = DwmSetWindowAttribute;

void enableNonClientDpiScaling(HWND window)
{
    // user32 is linked in, so it is loaded already: never searched for.
    HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScalingFunction = BOOL(WINAPI*)(HWND);
    auto enable = reinterpret_cast<EnableNonClientDpiScalingFunction>(
        reinterpret_cast<void*>(::GetProcAddress(user32, "EnableNonClientDpiScaling")));
    if (enable)
        enable(window);
}

}  // namespace

Win32Window::Win32Window()
{
    ++liveWindowCount;
}

Win32Window::~Win32Window()
{
    --liveWindowCount;
    Teardown();
}

bool Win32Window::Open(const std::wstring& title, const Point& origin, const Size& size)
{
    Teardown();
    if (!windowClass().registered) {
        WNDCLASSW info{};
        info.style = CS_HREDRAW | CS_VREDRAW;
        info.lpfnWndProc = WindowProcedure;
        info.hInstance = ::GetModuleHandleW(nullptr);
        info.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        info.hIcon = ::LoadIconW(info.hInstance, MAKEINTRESOURCEW(IDI_APP_ICON));
        info.lpszClassName = kWindowClassName;
        ::RegisterClassW(&info);
        windowClass().registered = true;
    }

    const POINT target{origin.x, origin.y};
    HMONITOR monitor = ::MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    const double scale = EngineHostGetDpiForMonitor(monitor) / 96.0;

    HWND window = ::CreateWindowExW(0, kWindowClassName, title.c_str(), WS_OVERLAPPEDWINDOW,
                                    static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
                                    static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                                    nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    ApplyTitleBarTheme(window);
    return OnCreate();
}

void Win32Window::ShowNormal()
{
    ::ShowWindow(m_handle, SW_SHOWNORMAL);
}

void Win32Window::SetExitOnClose(bool exitOnClose)
{
    m_exitOnClose = exitOnClose;
}

void Win32Window::AttachView(HWND child)
{
    m_childView = child;
    ::SetParent(child, m_handle);
    const RECT frame = ClientArea();
    ::MoveWindow(child, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    ::SetFocus(child);
}

RECT Win32Window::ClientArea() const
{
    RECT frame{};
    ::GetClientRect(m_handle, &frame);
    return frame;
}

void Win32Window::Teardown()
{
    OnTeardown();
    if (m_handle) {
        HWND window = m_handle;
        m_handle = nullptr;
        ::DestroyWindow(window);
    }
    // While a window of the class is still being destroyed the system refuses;
    // the outer teardown then tries again.
    if (liveWindowCount == 0 && windowClass().registered &&
        ::UnregisterClassW(kWindowClassName, ::GetModuleHandleW(nullptr)))
        windowClass().registered = false;
}

void Win32Window::ApplyTitleBarTheme(HWND window)
{
    DWORD light = 0;
    DWORD size = sizeof(light);
    if (::RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, kLightThemeValue, RRF_RT_REG_DWORD, nullptr, &light,
                       &size) != ERROR_SUCCESS)
        return;
    const BOOL dark = light == 0 ? TRUE : FALSE;
    setWindowAttribute(window, kUseImmersiveDarkMode, &dark, sizeof(dark));
}

const wchar_t* Win32Window::ClassName()
{
    return kWindowClassName;
}

void Win32Window::SetWindowAttributeSeam(SetWindowAttributeFunction function)
{
    setWindowAttribute = function ? function : DwmSetWindowAttribute;
}

LRESULT Win32Window::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_DESTROY:
        m_handle = nullptr;
        Teardown();
        if (m_exitOnClose)
            ::PostQuitMessage(0);
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        ::SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                       suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_SIZE:
        if (m_childView) {
            const RECT frame = ClientArea();
            ::MoveWindow(m_childView, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top,
                         TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (m_childView)
            ::SetFocus(m_childView);
        return 0;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        ApplyTitleBarTheme(window);
        return 0;
    default:
        // `window`, not m_handle: messages after WM_DESTROY still need it.
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::OnCreate()
{
    return true;
}

void Win32Window::OnTeardown() {}

LRESULT CALLBACK Win32Window::WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* self = static_cast<Win32Window*>(create->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        enableNonClientDpiScaling(window);
        self->m_handle = window;
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    if (auto* self = reinterpret_cast<Win32Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA)))
        return self->HandleMessage(window, message, wparam, lparam);
    return ::DefWindowProcW(window, message, wparam, lparam);
}
