#include "engine_window.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<EngineWindow> openMainWindow()
{
    auto window = std::make_unique<EngineWindow>(EngineProject(L"data"));
    if (!window->Open(L"selvo", {10, 10}, {1280, 720}))
        return nullptr;
    return window;
}

bool classRegistered()
{
    WNDCLASSEXW info{};
    info.cbSize = sizeof(info);
    return ::GetClassInfoExW(::GetModuleHandleW(nullptr), Win32Window::ClassName(), &info) != FALSE;
}

RECT windowRect(HWND window)
{
    RECT rect{};
    ::GetWindowRect(window, &rect);
    return rect;
}

SIZE clientSize(HWND window)
{
    RECT rect{};
    ::GetClientRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

HWND viewOf(const EngineWindow& window)
{
    return ::GetWindow(window.Handle(), GW_CHILD);
}

bool shown(const EngineWindow& window)
{
    return ::IsWindowVisible(window.Handle()) != FALSE;
}

}  // namespace

TEST(MainWindow, OpensHiddenAtTheMonitorScaleAndShowsOnTheFirstFrame)
{
    struct Case {
        const wchar_t* dpi;
        RECT expected;
    } cases[] = {
        {L"96", {10, 10, 10 + 1280, 10 + 720}},
        {L"144", {15, 15, 15 + 1920, 15 + 1080}},
        {L"168", {17, 17, 17 + 2240, 17 + 1260}},
    };
    for (const Case& c : cases) {
        FakeLog log;
        ScopedEnvironment dpi(L"SELVO_FAKE_DPI", c.dpi);
        auto window = openMainWindow();
        ASSERT_TRUE(window);
        const RECT rect = windowRect(window->Handle());
        EXPECT_EQ(rect.left, c.expected.left);
        EXPECT_EQ(rect.top, c.expected.top);
        EXPECT_EQ(rect.right, c.expected.right);
        EXPECT_EQ(rect.bottom, c.expected.bottom);
        EXPECT_FALSE(shown(*window));
        ASSERT_TRUE(pumpUntil([&] { return shown(*window); }));
        EXPECT_TRUE(log.contains("first frame, window visible 0"));
        const SIZE client = clientSize(window->Handle());
        EXPECT_TRUE(log.contains("controller created " + std::to_string(client.cx) + "x" + std::to_string(client.cy)));
    }
}

TEST(MainWindow, FailsToOpenWithoutEngineOrView)
{
    for (const wchar_t* knob : {L"SELVO_FAKE_NO_ENGINE", L"SELVO_FAKE_NO_VIEW"}) {
        FakeLog log;
        ScopedEnvironment failing(knob, L"1");
        EngineWindow window{EngineProject(L"data")};
        EXPECT_FALSE(window.Open(L"selvo", {10, 10}, {1280, 720}));
        EXPECT_FALSE(log.contains("redraw forced"));
    }
}

TEST(MainWindow, ClassStaysWhileAWindowLivesAndGoesWithTheLast)
{
    FakeLog log;
    {
        auto first = openMainWindow();
        ASSERT_TRUE(first);
        const HWND firstHandle = first->Handle();
        ASSERT_TRUE(first->Open(L"selvo", {10, 10}, {1280, 720}));
        EXPECT_FALSE(::IsWindow(firstHandle));
        EXPECT_TRUE(::IsWindow(first->Handle()));
        EXPECT_TRUE(classRegistered());

        auto second = openMainWindow();
        ASSERT_TRUE(second);
        second.reset();
        EXPECT_TRUE(classRegistered());
    }
    EXPECT_FALSE(classRegistered());
    // Registered again for the next window.
    auto again = openMainWindow();
    ASSERT_TRUE(again);
    EXPECT_TRUE(classRegistered());
}

TEST(MainWindow, DestroyingEndsTheLoopOnlyWhenAsked)
{
    for (bool exitOnClose : {false, true}) {
        FakeLog log;
        auto window = openMainWindow();
        ASSERT_TRUE(window);
        window->SetExitOnClose(exitOnClose);
        ::DestroyWindow(window->Handle());
        EXPECT_EQ(window->Handle(), nullptr);
        EXPECT_TRUE(log.contains("controller destroyed"));
        MSG message;
        bool quit = false;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            quit = quit || message.message == WM_QUIT;
        EXPECT_EQ(quit, exitOnClose);
    }
}

TEST(MainWindow, FollowsTheSuggestedRectangleOnADpiChange)
{
    FakeLog log;
    auto window = openMainWindow();
    ASSERT_TRUE(window);
    RECT suggested{200, 150, 1000, 750};
    EXPECT_EQ(::SendMessageW(window->Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144),
                             reinterpret_cast<LPARAM>(&suggested)),
              0);
    const RECT rect = windowRect(window->Handle());
    EXPECT_EQ(rect.left, 200);
    EXPECT_EQ(rect.top, 150);
    EXPECT_EQ(rect.right - rect.left, 800);
    EXPECT_EQ(rect.bottom - rect.top, 600);
}

TEST(MainWindow, KeepsTheViewOverTheClientAreaAndFocused)
{
    FakeLog log;
    auto window = openMainWindow();
    ASSERT_TRUE(window);
    ASSERT_TRUE(pumpUntil([&] { return shown(*window); }));
    const HWND view = viewOf(*window);
    ASSERT_NE(view, nullptr);

    ::SetWindowPos(window->Handle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
    const SIZE client = clientSize(window->Handle());
    const SIZE viewSize = clientSize(view);
    EXPECT_EQ(viewSize.cx, client.cx);
    EXPECT_EQ(viewSize.cy, client.cy);
    EXPECT_LT(client.cx, 900);

    ::SetFocus(window->Handle());
    ASSERT_NE(::GetFocus(), view);
    ::SendMessageW(window->Handle(), WM_ACTIVATE, WA_ACTIVE, 0);
    EXPECT_EQ(::GetFocus(), view);
}

TEST(MainWindow, ReloadsFontsWhenTheSystemFontsChange)
{
    FakeLog log;
    auto window = openMainWindow();
    ASSERT_TRUE(window);
    EXPECT_FALSE(log.contains("fonts reloaded"));
    ::SendMessageW(window->Handle(), WM_FONTCHANGE, 0, 0);
    EXPECT_TRUE(log.contains("fonts reloaded"));
}

TEST(MainWindow, MessagesTheEngineHandlesSkipTheWindowsOwnHandling)
{
    {
        FakeLog log;
        ScopedEnvironment handled(L"SELVO_FAKE_HANDLED", L"16=7");
        auto window = openMainWindow();
        ASSERT_TRUE(window);
        EXPECT_EQ(::SendMessageW(window->Handle(), WM_CLOSE, 0, 0), 7);
        EXPECT_TRUE(::IsWindow(window->Handle()));
        EXPECT_TRUE(log.contains("handled 16"));
    }
    {
        FakeLog log;
        // WM_SIZE second in the list: the list is read past other messages.
        ScopedEnvironment handled(L"SELVO_FAKE_HANDLED", L"536=0,5=0");
        auto window = openMainWindow();
        ASSERT_TRUE(window);
        const SIZE before = clientSize(viewOf(*window));
        ::SetWindowPos(window->Handle(), nullptr, 0, 0, 900, 700, SWP_NOMOVE | SWP_NOZORDER);
        const SIZE after = clientSize(viewOf(*window));
        EXPECT_EQ(after.cx, before.cx);
        EXPECT_EQ(after.cy, before.cy);
        EXPECT_TRUE(log.contains("handled 5"));
    }
}

namespace {

constexpr wchar_t kPersonalize[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

struct AttributeCall {
    HWND window;
    DWORD attribute;
    BOOL value;
    DWORD size;
};
std::vector<AttributeCall> attributeCalls;

HRESULT WINAPI recordAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size)
{
    attributeCalls.push_back({window, attribute, *static_cast<const BOOL*>(value), size});
    return S_OK;
}

void setLightTheme(const DWORD* value)
{
    if (value)
        ::RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", REG_DWORD, value, sizeof(*value));
    else
        ::RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme");
}

class TitleBarTheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        DWORD size = sizeof(m_saved);
        m_hadValue = ::RegGetValueW(HKEY_CURRENT_USER, kPersonalize, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr,
                                    &m_saved, &size) == ERROR_SUCCESS;
        attributeCalls.clear();
        Win32Window::SetWindowAttributeSeam(recordAttribute);
    }
    void TearDown() override
    {
        Win32Window::SetWindowAttributeSeam(nullptr);
        setLightTheme(m_hadValue ? &m_saved : nullptr);
    }

private:
    DWORD m_saved = 0;
    bool m_hadValue = false;
};

}  // namespace

TEST_F(TitleBarTheme, FollowsTheUsersSettingAtCreation)
{
    const DWORD dark = 0;
    const DWORD light = 1;
    const DWORD other = 7;
    struct Case {
        const DWORD* value;
        int calls;
        BOOL darkMode;
    } cases[] = {{&dark, 1, TRUE}, {&light, 1, FALSE}, {&other, 1, FALSE}, {nullptr, 0, FALSE}};
    for (const Case& c : cases) {
        FakeLog log;
        setLightTheme(c.value);
        attributeCalls.clear();
        auto window = openMainWindow();
        ASSERT_TRUE(window);
        ASSERT_EQ(attributeCalls.size(), static_cast<size_t>(c.calls)) << (c.value ? *c.value : 99);
        if (c.calls) {
            EXPECT_EQ(attributeCalls[0].window, window->Handle());
            EXPECT_EQ(attributeCalls[0].attribute, 20u);
            EXPECT_EQ(attributeCalls[0].size, 4u);
            EXPECT_EQ(attributeCalls[0].value, c.darkMode);
        }
    }
}

TEST_F(TitleBarTheme, IsReadAgainWhenTheColorisationChanges)
{
    FakeLog log;
    const DWORD light = 1;
    const DWORD dark = 0;
    setLightTheme(&light);
    auto window = openMainWindow();
    ASSERT_TRUE(window);
    setLightTheme(&dark);
    attributeCalls.clear();
    ::SendMessageW(window->Handle(), WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
    ASSERT_EQ(attributeCalls.size(), 1u);
    EXPECT_EQ(attributeCalls[0].value, TRUE);
}
