#pragma once

#include "engine_host_api.h"
#include "engine_project.h"
#include "win32_window.h"

// The main window: its client area is the engine's view. It stays hidden
// until the engine has drawn its first frame.
class EngineWindow final : public Win32Window {
public:
    explicit EngineWindow(const EngineProject& project);
    ~EngineWindow() override;

protected:
    LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) override;
    bool OnCreate() override;
    void OnTeardown() override;

private:
    EngineProject m_project;
    EngineHostViewControllerRef m_viewController = nullptr;
};
