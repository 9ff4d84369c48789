#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the main window hands the engine host to start the application.
// The paths are relative to the program's folder.
struct EngineProject {
    explicit EngineProject(const std::wstring& dataFolder);

    std::wstring assetsPath;
    std::wstring icuDataPath;
    std::wstring appLibraryPath;
    std::string entryPoint;  // empty: the application's default
    std::vector<std::string> entryArguments;
    int32_t optionA = 0;
    int32_t optionB = 0;
};
