#include "selvo_deroruda/services/owner_only_file.h"

#include <QDir>
#include <QFile>

#ifdef _WIN32
#include <windows.h>
#include <aclapi.h>

#include <string>
#include <vector>
#endif

namespace selvo::ui {

#ifndef _WIN32

namespace {

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;

}  // namespace

bool isOwnerOnly(const QString& path)
{
    const QFileDevice::Permissions permissions = QFile::permissions(path);
    return !(permissions & kOthers) && (permissions & QFileDevice::ReadOwner) && (permissions & QFileDevice::WriteOwner);
}

bool restrictToOwner(const QString& path)
{
    return QFile::setPermissions(path, kOwnerOnly);
}

#else

namespace {

// The user this process runs as, as a security identifier.
std::vector<BYTE> userSid()
{
    HANDLE token = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<BYTE> buffer(size);
    std::vector<BYTE> sid;
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        PSID user = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        sid.assign(static_cast<BYTE*>(user), static_cast<BYTE*>(user) + ::GetLengthSid(user));
    }
    ::CloseHandle(token);
    return sid;
}

}  // namespace

bool isOwnerOnly(const QString& path)
{
    std::vector<BYTE> user = userSid();
    if (user.empty())
        return false;
    PACL list = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    if (::GetNamedSecurityInfoW(name.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                nullptr, nullptr, &list, nullptr, &descriptor)
        != ERROR_SUCCESS)
        return false;
    SECURITY_DESCRIPTOR_CONTROL control = 0;
    DWORD revision = 0;
    // No list lets everyone in; an inherited one follows the folder's.
    bool only = list && list->AceCount > 0 && ::GetSecurityDescriptorControl(descriptor, &control, &revision)
                && (control & SE_DACL_PROTECTED);
    for (DWORD i = 0; only && i < list->AceCount; ++i) {
        void* entry = nullptr;
        if (!::GetAce(list, i, &entry)) {
            only = false;
        } else if (static_cast<ACE_HEADER*>(entry)->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            only = ::EqualSid(&static_cast<ACCESS_ALLOWED_ACE*>(entry)->SidStart, user.data());
        } else {
            only = static_cast<ACE_HEADER*>(entry)->AceType == ACCESS_DENIED_ACE_TYPE;
        }
    }
    ::LocalFree(descriptor);
    return only;
}

bool restrictToOwner(const QString& path)
{
    std::vector<BYTE> user = userSid();
    if (user.empty())
        return false;
    EXPLICIT_ACCESS_W access{};
    access.grfAccessPermissions = GENERIC_ALL;
    access.grfAccessMode = SET_ACCESS;
    access.grfInheritance = SUB_CONTAINERS_AND_OBJECTS_INHERIT;
    access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    access.Trustee.TrusteeType = TRUSTEE_IS_USER;
    access.Trustee.ptstrName = reinterpret_cast<LPWSTR>(user.data());
    PACL list = nullptr;
    if (::SetEntriesInAclW(1, &access, nullptr, &list) != ERROR_SUCCESS)
        return false;
    std::wstring name = QDir::toNativeSeparators(path).toStdWString();
    const DWORD result = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT,
                                                 DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                                 nullptr, nullptr, list, nullptr);
    ::LocalFree(list);
    return result == ERROR_SUCCESS;
}

#endif

}  // namespace selvo::ui
