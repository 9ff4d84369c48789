#include "native_plugins.h"

// The push-messaging core. Windows has no push service for this program: the
// application's push layer answers its own channel calls locally, so the
// native side only takes its place in the registration order.
extern "C" void HostPushCorePluginRegisterWithRegistrar(EngineHostPluginRegistrarRef registrar)
{
    (void)registrar;
}
