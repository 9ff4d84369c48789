#include "engine_window.h"

#include "plugin_registrant.h"

#include <utility>
#include <vector>

EngineWindow::EngineWindow(const EngineProject& project) : m_project(project) {}

EngineWindow::~EngineWindow()
{
    if (m_viewController)
        EngineHostDestroyViewController(std::exchange(m_viewController, nullptr));
}

bool EngineWindow::OnCreate()
{
    if (!Win32Window::OnCreate())
        return false;
    const RECT frame = ClientArea();

    std::vector<const char*> arguments;
    arguments.reserve(m_project.entryArguments.size());
    for (const std::string& argument : m_project.entryArguments)
        arguments.push_back(argument.c_str());
    EngineHostProjectProperties properties{};
    properties.assetsPath = m_project.assetsPath.c_str();
    properties.icuDataPath = m_project.icuDataPath.c_str();
    properties.appLibraryPath = m_project.appLibraryPath.c_str();
    properties.entryPoint = m_project.entryPoint.c_str();
    properties.entryArgumentCount = static_cast<int>(arguments.size());
    properties.entryArguments = arguments.data();
    properties.reservedOptionA = m_project.optionA;
    properties.reservedOptionB = m_project.optionB;

    if (m_viewController)
        EngineHostDestroyViewController(std::exchange(m_viewController, nullptr));
    m_viewController =
        EngineHostCreateViewController(frame.right - frame.left, frame.bottom - frame.top, &properties);
    if (!m_viewController)
        return false;
    EngineHostEngineRef engine = EngineHostGetEngine(m_viewController);
    EngineHostViewRef view = EngineHostGetView(m_viewController);
    if (!engine || !view)
        return false;

    RegisterNativePlugins(engine);
    AttachView(EngineHostGetViewWindow(view));
    EngineHostSetNextFrameCallback(
        engine, [](void* self) { static_cast<EngineWindow*>(self)->ShowNormal(); }, this);
    EngineHostForceRedraw(m_viewController);
    return true;
}

LRESULT EngineWindow::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (m_viewController) {
        LRESULT result = 0;
        if (EngineHostHandleTopLevelMessage(m_viewController, window, message, wparam, lparam, &result))
            return result;
    }
    if (message == WM_FONTCHANGE && m_viewController)
        EngineHostReloadSystemFonts(EngineHostGetEngine(m_viewController));
    return Win32Window::HandleMessage(window, message, wparam, lparam);
}

void EngineWindow::OnTeardown()
{
    if (m_viewController)
        EngineHostDestroyViewController(std::exchange(m_viewController, nullptr));
    Win32Window::OnTeardown();
}
