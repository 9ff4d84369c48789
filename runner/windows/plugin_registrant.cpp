#include "plugin_registrant.h"

#include "native_plugins.h"

namespace {

constexpr NativePlugin kPlugins[] = {
    {"AppLinksPlugin", AppLinksPluginRegisterWithRegistrar},
    {"AudioPlayerPlugin", AudioPlayerPluginRegisterWithRegistrar},
    {"ConnectivityPlugin", ConnectivityPluginRegisterWithRegistrar},
    {"DesktopUpdaterPlugin", DesktopUpdaterPluginRegisterWithRegistrar},
    {"DesktopWebviewWindowPlugin", DesktopWebviewWindowPluginRegisterWithRegistrar},
    {"EmojiPickerPlugin", EmojiPickerPluginRegisterWithRegistrar},
    {"FileSaverPlugin", FileSaverPluginRegisterWithRegistrar},
    {"FileSelectorPlugin", FileSelectorPluginRegisterWithRegistrar},
    {"HostPushCorePlugin", HostPushCorePluginRegisterWithRegistrar},
    {"ImageGallerySaverPlugin", ImageGallerySaverPluginRegisterWithRegistrar},
    {"InteropContextPlugin", InteropContextPluginRegisterWithRegistrar},
    {"LocalAuthPlugin", LocalAuthPluginRegisterWithRegistrar},
    {"PasskeysPlugin", PasskeysPluginRegisterWithRegistrar},
    {"PermissionsPlugin", PermissionsPluginRegisterWithRegistrar},
    {"PrintingPlugin", PrintingPluginRegisterWithRegistrar},
    {"SharePlugin", SharePluginRegisterWithRegistrar},
    {"SystemClipboardPlugin", SystemClipboardPluginRegisterWithRegistrar},
    {"UrlLauncherPlugin", UrlLauncherPluginRegisterWithRegistrar},
    {"WebViewPlugin", WebViewPluginRegisterWithRegistrar},
    {"WindowToFrontPlugin", WindowToFrontPluginRegisterWithRegistrar},
};

}  // namespace

const NativePlugin* NativePlugins(size_t* count)
{
    *count = sizeof(kPlugins) / sizeof(kPlugins[0]);
    return kPlugins;
}

void RegisterNativePlugins(EngineHostEngineRef engine)
{
    for (const NativePlugin& plugin : kPlugins)
        plugin.registerWithRegistrar(EngineHostGetPluginRegistrar(engine, plugin.registrationName));
}
