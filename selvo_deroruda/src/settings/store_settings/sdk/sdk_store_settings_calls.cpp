// The store settings screens' requests through the SDK: the one place of the
// folder and its pages that reaches the SDK root.
#include "selvo_deroruda/src/settings/store_settings/store_settings_calls.h"

#include "selvo/categories/category_repository.h"
#include "selvo/reference/country_repository.h"
#include "selvo/reference/currency_repository.h"
#include "selvo/selvo.h"
#include "selvo/stores/store_repository.h"
#include "selvo_deroruda/src/shell/stores/stores_calls.h"

#include <nlohmann/json.hpp>

namespace selvo::ui::store_settings {

StoreSettingsCallsRef sdkStoreSettingsCalls()
{
    auto calls = std::make_shared<StoreSettingsCalls>();
    calls->listCountries = [] { return sv.countries.list(); };
    calls->listCurrencies = [] { return sv.currencies.list(); };
    calls->listCategories = [](QString storeId) {
        return sv.categories.list(std::nullopt, std::nullopt, Json(OrderedJson{{"store_id", storeId.toStdString()}}));
    };
    calls->createCategory = [](CategoryCreate body) { return sv.categories.create(std::move(body)); };
    calls->updateCategory = [](CategoryUpdate body, QString id) {
        return sv.categories.update(std::move(body), std::move(id));
    };
    calls->removeCategory = [](QString id) { return sv.categories.remove(std::move(id)); };
    calls->customDomainStatus = [](QString storeId) { return sv.stores.getCustomDomainStatus(std::move(storeId)); };
    calls->addCustomDomain = [](QString domain, QString storeId) {
        return sv.stores.addCustomDomain(std::move(domain), std::move(storeId));
    };
    calls->checkDnsRecords = [](QString method, QString storeId) {
        return sv.stores.checkDnsRecords(std::move(method), std::move(storeId));
    };
    calls->verifyCustomDomain = [](QString storeId) { return sv.stores.verifyCustomDomain(std::move(storeId)); };
    calls->removeCustomDomain = [](QString storeId) { return sv.stores.removeCustomDomain(std::move(storeId)); };
    const StoresCallsRef stores = sdkStoresCalls();
    calls->listInvites = stores->listInvites;
    calls->inviteMember = stores->inviteMember;
    calls->revokeInvite = stores->revokeInvite;
    calls->editMember = [](QString userId, std::optional<QString> name, StoreMemberRole role,
                           std::optional<std::vector<QString>> scopes, QString storeId) {
        return sv.stores.editMember(std::move(userId), std::move(name), role, std::move(scopes), std::move(storeId));
    };
    return calls;
}

}  // namespace selvo::ui::store_settings
