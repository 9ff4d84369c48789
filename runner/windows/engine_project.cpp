#include "engine_project.h"

namespace {

// The folder inside data/ into which the application's assets are packaged.
constexpr wchar_t kAssetsFolder[] = L"app_assets";

}  // namespace

EngineProject::EngineProject(const std::wstring& dataFolder)
    : assetsPath(dataFolder + L"\\" + kAssetsFolder),
      icuDataPath(dataFolder + L"\\icudtl.dat"),
      appLibraryPath(dataFolder + L"\\app.so")
{
}
