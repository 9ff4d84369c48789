/* The engine host library as the Windows program sees it: plain C, so the
 * program and the host never free what the other owns. Exported by
 * selvo_engine_host.dll; plugin libraries use the registrar part. */
#ifndef SELVO_ENGINE_HOST_API_H
#define SELVO_ENGINE_HOST_API_H

#include <windows.h>

#include <stdbool.h>
#include <stdint.h>

#ifdef SELVO_ENGINE_HOST_BUILD
#define SELVO_ENGINE_HOST_EXPORT __declspec(dllexport)
#else
#define SELVO_ENGINE_HOST_EXPORT __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct EngineHostViewController* EngineHostViewControllerRef;
typedef struct EngineHostEngine* EngineHostEngineRef;
typedef struct EngineHostView* EngineHostViewRef;
typedef struct EngineHostPluginRegistrar* EngineHostPluginRegistrarRef;

/* What the engine is started from. Paths are relative to the program's
 * folder; the host keeps copies of everything it needs. */
typedef struct {
    const wchar_t* assetsPath;
    const wchar_t* icuDataPath;
    const wchar_t* appLibraryPath;
    const char* entryPoint; /* NULL or empty: the application's default */
    int entryArgumentCount;
    const char** entryArguments; /* UTF-8 */
    int32_t reservedOptionA;     /* 0: the host's default */
    int32_t reservedOptionB;     /* 0: the host's default */
} EngineHostProjectProperties;

typedef void (*EngineHostFrameCallback)(void* userData);

/* Creates and starts an engine with a view of width x height physical pixels.
 * The controller may come back without an engine or a view when starting
 * failed; it is never NULL for a valid project. */
SELVO_ENGINE_HOST_EXPORT EngineHostViewControllerRef EngineHostCreateViewController(
    int width, int height, const EngineHostProjectProperties* project);
/* Shuts the engine down with the controller. */
SELVO_ENGINE_HOST_EXPORT void EngineHostDestroyViewController(EngineHostViewControllerRef controller);
SELVO_ENGINE_HOST_EXPORT EngineHostEngineRef EngineHostGetEngine(EngineHostViewControllerRef controller);
SELVO_ENGINE_HOST_EXPORT EngineHostViewRef EngineHostGetView(EngineHostViewControllerRef controller);
SELVO_ENGINE_HOST_EXPORT HWND EngineHostGetViewWindow(EngineHostViewRef view);

/* Offers a top-level window message. True when the controller handled it;
 * `result` then holds the message result. */
SELVO_ENGINE_HOST_EXPORT bool EngineHostHandleTopLevelMessage(EngineHostViewControllerRef controller,
                                                              HWND window, UINT message, WPARAM wparam,
                                                              LPARAM lparam, LRESULT* result);
SELVO_ENGINE_HOST_EXPORT void EngineHostForceRedraw(EngineHostViewControllerRef controller);

SELVO_ENGINE_HOST_EXPORT void EngineHostReloadSystemFonts(EngineHostEngineRef engine);
/* Runs `callback` once, after the engine's next frame. */
SELVO_ENGINE_HOST_EXPORT void EngineHostSetNextFrameCallback(EngineHostEngineRef engine,
                                                             EngineHostFrameCallback callback, void* userData);
/* The registrar the engine keeps for the plugin registered as `pluginName`. */
SELVO_ENGINE_HOST_EXPORT EngineHostPluginRegistrarRef EngineHostGetPluginRegistrar(EngineHostEngineRef engine,
                                                                                   const char* pluginName);

SELVO_ENGINE_HOST_EXPORT UINT EngineHostGetDpiForMonitor(HMONITOR monitor);
/* Points the host's own output streams at the process's current ones. */
SELVO_ENGINE_HOST_EXPORT void EngineHostResyncOutputStreams(void);

#ifdef __cplusplus
}
#endif

#endif
