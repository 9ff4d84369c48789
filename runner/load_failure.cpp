#include "runner/load_failure.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <cstdio>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <set>

namespace selvo::runner {
namespace {

std::wstring fileName(const std::wstring& path)
{
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring lower(std::wstring text)
{
    for (wchar_t& c : text)
        c = wchar_t(std::towlower(c));
    return text;
}

template <typename T>
bool readAt(const std::vector<char>& image, size_t at, T& value)
{
    if (at > image.size() || image.size() - at < sizeof(T))
        return false;
    std::memcpy(&value, image.data() + at, sizeof(T));
    return true;
}

// The file offset of a relative virtual address, through the section table.
bool offsetOf(const std::vector<char>& image, size_t sections, unsigned count, DWORD rva, size_t& offset)
{
    for (unsigned i = 0; i < count; ++i) {
        IMAGE_SECTION_HEADER section{};
        if (!readAt(image, sections + i * sizeof(section), section))
            return false;
        const DWORD size = section.Misc.VirtualSize ? section.Misc.VirtualSize : section.SizeOfRawData;
        if (rva >= section.VirtualAddress && rva < section.VirtualAddress + size) {
            offset = size_t(rva - section.VirtualAddress) + section.PointerToRawData;
            return true;
        }
    }
    return false;
}

// The file a bare library name is found as, where the loader looks.
std::wstring searchLibrary(const std::wstring& name)
{
    wchar_t found[MAX_PATH * 2];
    const DWORD length = SearchPathW(nullptr, name.c_str(), nullptr, DWORD(std::size(found)), found, nullptr);
    return length > 0 && length < std::size(found) ? std::wstring(found, length) : std::wstring();
}

// The first library missing below `path`; libraries already looked at are skipped.
LoadFailure missingBelow(const std::wstring& path, std::set<std::wstring>& seen)
{
    for (const std::wstring& name : importedLibraries(path)) {
        const std::wstring key = lower(name);
        if (!seen.insert(key).second || key.starts_with(L"api-ms-") || key.starts_with(L"ext-ms-"))
            continue;
        if (HMODULE loaded = LoadLibraryExW(name.c_str(), nullptr, 0)) {
            FreeLibrary(loaded);
            continue;
        }
        const std::wstring found = searchLibrary(name);
        if (found.empty())
            return {name, fileName(path)};
        LoadFailure below = missingBelow(found, seen);
        if (!below.missing.empty())
            return below;
    }
    return {};
}

std::wstring systemText(unsigned long error)
{
    wchar_t* text = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring said = length ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!said.empty() && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L'.' || said.back() == L' '))
        said.pop_back();
    return said;
}

}  // namespace

std::vector<std::wstring> importedLibraries(const std::wstring& path)
{
    std::ifstream file(path.c_str(), std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    IMAGE_DOS_HEADER dos{};
    DWORD signature = 0;
    IMAGE_FILE_HEADER header{};
    if (!readAt(image, 0, dos) || dos.e_magic != IMAGE_DOS_SIGNATURE || !readAt(image, size_t(dos.e_lfanew), signature)
        || signature != IMAGE_NT_SIGNATURE || !readAt(image, size_t(dos.e_lfanew) + 4, header))
        return {};
    const size_t optional = size_t(dos.e_lfanew) + 4 + sizeof(header);
    const size_t sections = optional + header.SizeOfOptionalHeader;
    WORD magic = 0;
    readAt(image, optional, magic);
    IMAGE_DATA_DIRECTORY imports{};
    if (magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC)
        readAt(image, optional + offsetof(IMAGE_OPTIONAL_HEADER64, DataDirectory) + IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof(imports), imports);
    else if (magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC)
        readAt(image, optional + offsetof(IMAGE_OPTIONAL_HEADER32, DataDirectory) + IMAGE_DIRECTORY_ENTRY_IMPORT * sizeof(imports), imports);
    size_t at = 0;
    if (!imports.VirtualAddress || !offsetOf(image, sections, header.NumberOfSections, imports.VirtualAddress, at))
        return {};
    std::vector<std::wstring> names;
    for (IMAGE_IMPORT_DESCRIPTOR entry{}; readAt(image, at, entry) && entry.Name; at += sizeof(entry)) {
        size_t name = 0;
        if (!offsetOf(image, sections, header.NumberOfSections, entry.Name, name))
            break;
        std::wstring text;
        for (; name < image.size() && image[name]; ++name)
            text += wchar_t(static_cast<unsigned char>(image[name]));
        names.push_back(text);
    }
    return names;
}

LoadFailure findLoadFailure(const std::wstring& path, unsigned long error)
{
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return {fileName(path), {}};
    std::set<std::wstring> seen{lower(fileName(path))};
    LoadFailure failure = missingBelow(path, seen);
    if (failure.missing.empty())
        failure.error = error;
    return failure;
}

FailureLanguage windowsLanguage()
{
    switch (PRIMARYLANGID(GetUserDefaultUILanguage())) {
    case LANG_ARABIC:
        return FailureLanguage::arabic;
    case LANG_FRENCH:
        return FailureLanguage::french;
    default:
        return FailureLanguage::english;
    }
}

std::wstring applicationPreferencesPath()
{
    wchar_t* folder = nullptr;
    std::wstring path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &folder)))
        path = std::wstring(folder) + L"\\selvo\\selvo\\preferences.json";  // the host's organisation and name
    CoTaskMemFree(folder);
    return path;
}

FailureLanguage chosenLanguage()
{
    if (const std::wstring path = applicationPreferencesPath(); !path.empty()) {
        std::ifstream file(path.c_str(), std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        if (const auto stored = storedFailureLanguage(text))
            return *stored;
    }
    return windowsLanguage();
}

void reportLoadFailure(const std::wstring& path, const std::wstring& shown, unsigned long error,
                       FailureLanguage language)
{
    const LoadFailure failure = findLoadFailure(path, error);
    const std::wstring said = loadFailureMessage(failure, shown, language,
                                                 failure.missing.empty() ? systemText(failure.error) : std::wstring());
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, said.c_str(), int(said.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(size_t(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, said.c_str(), int(said.size()), utf8.data(), bytes, nullptr, nullptr);
    std::fprintf(stderr, "%s\n", utf8.c_str());
    std::fflush(stderr);
    UINT style = MB_OK | MB_ICONERROR | MB_SETFOREGROUND;
    if (language == FailureLanguage::arabic)
        style |= MB_RTLREADING | MB_RIGHT;
    if (MessageBoxW(nullptr, said.c_str(), L"selvo", style) == 0)
        std::fprintf(stderr, "selvo: the message box did not open (error %lu)\n", GetLastError());
}

}  // namespace selvo::runner
