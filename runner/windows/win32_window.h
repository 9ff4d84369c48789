#pragma once

#include <windows.h>

#include <string>

// A top-level window with a class of its own: DPI-aware creation, a title bar
// that follows the user's light or dark setting, and one child view that
// fills the client area. Subclasses hook creation, messages and teardown.
class Win32Window {
public:
    struct Point {
        int x = 0;
        int y = 0;
    };
    struct Size {
        unsigned width = 0;
        unsigned height = 0;
    };

    Win32Window();
    virtual ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window hidden; origin and size in logical pixels (96 DPI).
    // True when the window exists and OnCreate succeeded.
    bool Open(const std::wstring& title, const Point& origin, const Size& size);
    void ShowNormal();
    // Destroying the native window then ends the message loop.
    void SetExitOnClose(bool exitOnClose);
    void AttachView(HWND child);
    [[nodiscard]] RECT ClientArea() const;
    [[nodiscard]] HWND Handle() const { return m_handle; }
    // Destroys the native window; unregisters the class after the last one.
    void Teardown();

    static void ApplyTitleBarTheme(HWND window);
    [[nodiscard]] static const wchar_t* ClassName();

    // The title bar attribute call; tests read it, since no desktop here
    // draws a dark caption.
    using SetWindowAttributeFunction = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);
    static void SetWindowAttributeSeam(SetWindowAttributeFunction function);

protected:
    virtual LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    virtual bool OnCreate();
    virtual void OnTeardown();

private:
    static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

    bool m_exitOnClose = false;
    HWND m_handle = nullptr;
    HWND m_childView = nullptr;
};
