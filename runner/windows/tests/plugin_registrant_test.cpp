#include "engine_window.h"
#include "plugin_registrant.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

TEST(NativePlugins, TableIsInRegistrationNameOrder)
{
    size_t count = 0;
    const NativePlugin* plugins = NativePlugins(&count);
    ASSERT_EQ(count, 20u);
    for (size_t i = 1; i < count; ++i)
        EXPECT_LT(std::strcmp(plugins[i - 1].registrationName, plugins[i].registrationName), 0)
            << plugins[i].registrationName;
}

TEST(NativePlugins, EachIsRegisteredOnceWithItsOwnRegistrarBeforeTheViewIsAttached)
{
    FakeLog log;
    EngineWindow window{EngineProject(L"data")};
    ASSERT_TRUE(window.Open(L"selvo", {10, 10}, {1280, 720}));

    size_t count = 0;
    const NativePlugin* plugins = NativePlugins(&count);
    std::vector<std::string> expected;
    for (size_t i = 0; i < count; ++i) {
        const std::string name = plugins[i].registrationName;
        expected.push_back("registrar " + name);
        if (name != "HostPushCorePlugin")  // compiled in, logs nothing
            expected.push_back("plugin " + name + " registrar " + name);
    }
    std::vector<std::string> registrations;
    bool attachedBefore = false;
    for (const std::string& line : log.lines()) {
        if (line.rfind("registrar ", 0) == 0 || line.rfind("plugin ", 0) == 0)
            registrations.push_back(line);
        else if (line.rfind("view attached", 0) == 0)
            attachedBefore = registrations.size() < expected.size();
    }
    EXPECT_EQ(registrations, expected);
    EXPECT_FALSE(attachedBefore);
}
