// One fake plugin library; built once per plugin with FAKE_PLUGIN_NAME set.
#include "engine_host_api.h"
#include "fake_host_internal.h"
#include "fake_log.h"

#define FAKE_STRINGIFY2(x) #x
#define FAKE_STRINGIFY(x) FAKE_STRINGIFY2(x)
#define FAKE_ENTRY2(name) name##RegisterWithRegistrar
#define FAKE_ENTRY(name) FAKE_ENTRY2(name)

extern "C" __declspec(dllexport) void FAKE_ENTRY(FAKE_PLUGIN_NAME)(EngineHostPluginRegistrarRef registrar)
{
    fakeLog("plugin %s registrar %s", FAKE_STRINGIFY(FAKE_PLUGIN_NAME), registrar ? registrar->name : "(none)");
}
