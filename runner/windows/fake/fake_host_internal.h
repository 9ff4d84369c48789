#pragma once

// The fake host's registrar, as the fake plugins see it.
struct EngineHostPluginRegistrar {
    char name[64];
};
