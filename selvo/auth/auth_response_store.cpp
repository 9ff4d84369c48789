#include "selvo/auth/auth_response_store.h"

#include "selvo/auth/auth_response.h"
#include "selvo/stores/member_scopes.h"
#include "selvo/stores/store.h"

namespace selvo {

bool isOwner(const AuthResponse& auth, const Store& store)
{
    return !store.userId.empty() && store.userId == auth.user.id;
}

bool isEditor(const AuthResponse& auth, const Store& store)
{
    const StoreMember* member = store.members.find(auth.user.id);
    return member && member->role == StoreMemberRole::editor;
}

bool hasScope(const AuthResponse& auth, const Store& store, std::string_view scope)
{
    if (isOwner(auth, store))
        return true;
    return memberHasScope(store.members.find(auth.user.id), scope);
}

}  // namespace selvo
