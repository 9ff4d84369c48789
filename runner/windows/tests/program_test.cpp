// Runs selvo.exe beside this test with the fake engine host and reads what
// the fakes logged.
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct ProgramRun {
    bool started = false;
    DWORD exitCode = 0;
    std::string output;  // standard output and standard error
};

ProgramRun runSelvo(const std::wstring& folder, const std::wstring& arguments)
{
    ProgramRun run;
    const std::wstring outputPath = tempPath(L"out");
    SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
    HANDLE output = ::CreateFileW(outputPath.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = nullptr;
    startup.hStdOutput = output;
    startup.hStdError = output;
    std::wstring commandLine = L"\"" + folder + L"selvo.exe\" " + arguments;
    PROCESS_INFORMATION process{};
    run.started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(),
                                   &startup, &process) != FALSE;
    ::CloseHandle(output);
    if (run.started) {
        if (::WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) {
            ::TerminateProcess(process.hProcess, 99);
            ::WaitForSingleObject(process.hProcess, INFINITE);
            ADD_FAILURE() << "selvo.exe did not end";
        }
        ::GetExitCodeProcess(process.hProcess, &run.exitCode);
        ::CloseHandle(process.hThread);
        ::CloseHandle(process.hProcess);
    }
    run.output = readFile(outputPath);
    ::DeleteFileW(outputPath.c_str());
    return run;
}

std::string hex(const std::string& text)
{
    std::string out;
    char digits[3];
    for (unsigned char c : text) {
        std::snprintf(digits, sizeof(digits), "%02x", c);
        out += digits;
    }
    return out;
}

std::vector<std::wstring> pluginLibraries(const std::wstring& folder)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = ::FindFirstFileW((folder + L"*_plugin.dll").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        names.push_back(found.cFileName);
    while (::FindNextFileW(search, &found));
    ::FindClose(search);
    return names;
}

}  // namespace

TEST(Program, StartsTheEngineRegistersThePluginsShowsAfterTheFirstFrameAndExitsZero)
{
    FakeLog log;
    ScopedEnvironment dpi(L"SELVO_FAKE_DPI", L"168");
    ScopedEnvironment close(L"SELVO_FAKE_CLOSE_AFTER_FIRST_FRAME", L"1");
    const ProgramRun run = runSelvo(programFolder(), L"--route=/stores \"x y\" z \u00e9 \"a\\\"b\"");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, "");

    const std::vector<std::string> lines = log.lines();
    size_t created = 0;
    while (created < lines.size() && lines[created].rfind("controller created ", 0) != 0)
        ++created;
    ASSERT_LT(created, lines.size());
    const std::string size = lines[created].substr(std::string("controller created ").size());

    std::vector<std::string> expected = {
        // The main thread is a single-threaded apartment already.
        "com multithreaded 0x80010106",
        "project data\\app_assets data\\icudtl.dat data\\app.so entry '' options 0 0",
        "arguments 5",
        "argument " + hex("--route=/stores"),
        "argument " + hex("x y"),
        "argument " + hex("z"),
        "argument c3a9",
        "argument " + hex("a\"b"),
        "controller created " + size,
    };
    for (const char* name : {"AppLinksPlugin", "AudioPlayerPlugin", "ConnectivityPlugin", "DesktopUpdaterPlugin",
                             "DesktopWebviewWindowPlugin", "EmojiPickerPlugin", "FileSaverPlugin",
                             "FileSelectorPlugin", "HostPushCorePlugin", "ImageGallerySaverPlugin",
                             "InteropContextPlugin", "LocalAuthPlugin", "PasskeysPlugin", "PermissionsPlugin",
                             "PrintingPlugin", "SharePlugin", "SystemClipboardPlugin", "UrlLauncherPlugin",
                             "WebViewPlugin", "WindowToFrontPlugin"}) {
        expected.push_back(std::string("registrar ") + name);
        if (std::string(name) != "HostPushCorePlugin")
            expected.push_back(std::string("plugin ") + name + " registrar " + name);
    }
    const std::vector<std::string> tail = {
        "view attached at 0,0 " + size + " in client " + size + ", focused",
        "redraw forced",
        "first frame, window visible 0",
        "window shown, visible 1 at 17,17 2240x1260",
        "controller destroyed",
    };
    expected.insert(expected.end(), tail.begin(), tail.end());
    for (size_t i = 0; i < std::max(lines.size(), expected.size()); ++i)
        ASSERT_EQ(i < lines.size() ? lines[i] : "(missing)", i < expected.size() ? expected[i] : "(extra)")
            << "line " << i;
}

TEST(Program, EndsWithOneAndPrintsNothingWhenTheEngineCannotStart)
{
    FakeLog log;
    ScopedEnvironment noEngine(L"SELVO_FAKE_NO_ENGINE", L"1");
    const ProgramRun run = runSelvo(programFolder(), L"");
    ASSERT_TRUE(run.started);
    EXPECT_EQ(run.exitCode, 1u);
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(log.contains("arguments 0"));
    EXPECT_FALSE(log.contains("redraw forced"));
}

TEST(Program, DoesNotStartWithAPluginLibraryMissing)
{
    const std::wstring source = programFolder();
    const std::vector<std::wstring> plugins = pluginLibraries(source);
    ASSERT_EQ(plugins.size(), 19u);
    // All libraries copied, then all but one: only the first copy starts.
    for (size_t skipped : {size_t(0), size_t(1)}) {
        std::wstring folder = tempPath(L"dir");
        ::DeleteFileW(folder.c_str());
        ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
        folder += L"\\";
        std::vector<std::wstring> copied = {L"selvo.exe", L"selvo_engine_host.dll"};
        copied.insert(copied.end(), plugins.begin() + static_cast<std::ptrdiff_t>(skipped), plugins.end());
        for (const std::wstring& name : copied)
            ASSERT_TRUE(::CopyFileW((source + name).c_str(), (folder + name).c_str(), FALSE));

        FakeLog log;
        ScopedEnvironment close(L"SELVO_FAKE_CLOSE_AFTER_FIRST_FRAME", L"1");
        const ProgramRun run = runSelvo(folder, L"");
        if (skipped == 0) {
            EXPECT_TRUE(run.started && run.exitCode == 0);
            EXPECT_TRUE(log.contains("redraw forced"));
        } else {
            EXPECT_TRUE(!run.started || run.exitCode != 0);
            EXPECT_TRUE(log.lines().empty());
        }
        for (const std::wstring& name : copied)
            ::DeleteFileW((folder + name).c_str());
        ::RemoveDirectoryW(folder.c_str());
    }
}

TEST(Program, CarriesItsVersionIconAndManifest)
{
    const std::wstring program = programFolder() + L"selvo.exe";
    DWORD handle = 0;
    const DWORD size = ::GetFileVersionInfoSizeW(program.c_str(), &handle);
    ASSERT_GT(size, 0u);
    std::vector<char> info(size);
    ASSERT_TRUE(::GetFileVersionInfoW(program.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(::VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    EXPECT_EQ(fixed->dwFileVersionMS, (1u << 16) | 57u);
    EXPECT_EQ(fixed->dwFileVersionLS, (0u << 16) | 303u);
    EXPECT_EQ(fixed->dwProductVersionMS, (1u << 16) | 57u);
    EXPECT_EQ(fixed->dwProductVersionLS, (0u << 16) | 303u);
    struct Entry {
        const wchar_t* name;
        const wchar_t* value;
    } entries[] = {
        {L"FileVersion", L"1.57.0+303"}, {L"ProductVersion", L"1.57.0+303"}, {L"OriginalFilename", L"selvo.exe"},
        {L"CompanyName", L"selvo"},      {L"FileDescription", L"selvo"},     {L"InternalName", L"selvo"},
        {L"ProductName", L"selvo"},
    };
    for (const Entry& entry : entries) {
        wchar_t* value = nullptr;
        const std::wstring key = std::wstring(L"\\StringFileInfo\\040904e4\\") + entry.name;
        ASSERT_TRUE(::VerQueryValueW(info.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << key.size();
        EXPECT_EQ(std::wstring(value), entry.value);
    }

    HMODULE module = ::LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr);
    HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(101), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
#pragma pack(push, 2)
    struct IconDirectoryEntry {
        BYTE width, height, colours, reserved;
        WORD planes, bitCount;
        DWORD bytes;
        WORD id;
    };
    struct IconDirectory {
        WORD reserved, type, count;
        IconDirectoryEntry entries[1];
    };
#pragma pack(pop)
    const auto* icons = static_cast<const IconDirectory*>(::LockResource(::LoadResource(module, group)));
    ASSERT_NE(icons, nullptr);
    ASSERT_EQ(icons->count, 1);
    EXPECT_EQ(icons->entries[0].width, 48);
    EXPECT_EQ(icons->entries[0].height, 48);
    EXPECT_EQ(icons->entries[0].bitCount, 32);

    HRSRC manifest = ::FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
    ASSERT_NE(manifest, nullptr);
    const auto* text = static_cast<const char*>(::LockResource(::LoadResource(module, manifest)));
    const std::string xml(text, ::SizeofResource(module, manifest));
    for (const char* needle : {"level=\"asInvoker\"", "uiAccess=\"false\"", ">PerMonitorV2<",
                               "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",
                               "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}"})
        EXPECT_NE(xml.find(needle), std::string::npos) << needle;
    ::FreeLibrary(module);
}
