#pragma once

#include "engine_host_api.h"

#include <cstddef>

struct NativePlugin {
    const char* registrationName;
    void (*registerWithRegistrar)(EngineHostPluginRegistrarRef registrar);
};

// Every native plugin in registration order (by registration name).
[[nodiscard]] const NativePlugin* NativePlugins(size_t* count);

// Hands each plugin the engine's registrar for its name, in table order.
void RegisterNativePlugins(EngineHostEngineRef engine);
