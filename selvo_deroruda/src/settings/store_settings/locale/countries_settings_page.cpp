#include "selvo/core/list_response.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_page.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"

namespace selvo::ui::store_settings {

namespace {

// The store's countries over the platform's list: a working selection taken
// once, saved with Save and at once after a confirmed removal.
class CountriesSettingsPage final : public ReferenceLocalePage<Country> {
public:
    CountriesSettingsPage(QString storeId, StoreSettingsCallsRef calls, QWidget* parent)
        : ReferenceLocalePage(std::move(storeId), QStringLiteral("countries"), true, parent), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("countriesSettingsPage"));
    }

private:
    [[nodiscard]] Look look() const override { return Look::countries; }
    [[nodiscard]] QString title() const override { return RootScope::translationsOf(this).settingsView().titles().countries(); }
    [[nodiscard]] CodeChoice choiceOf(const StoreConfigs& configs) const override { return countryChoiceOf(configs); }
    QCoro::Task<> fetchReference() override
    {
        QPointer<CountriesSettingsPage> self(this);
        auto task = m_calls->listCountries();
        ListResponse<Country> page = co_await std::move(task);
        if (self)
            self->m_reference = std::move(page.data);
    }
    [[nodiscard]] LocaleRow rowOf(const Country& country) const override
    {
        const QString code = QString::fromStdString(country.code);
        const QString name = localizedName(country.name, country.locales, i18n::languageCode(RootScope::translationsOf(this).locale()));
        return {country.code, countryFlag(code), true, name, code, false, {}, std::nullopt};
    }
    [[nodiscard]] QString sheetTitle() const override
    {
        return RootScope::translationsOf(this).settingsView().countries().addCountries();
    }
    [[nodiscard]] QString allAdded() const override
    {
        return RootScope::translationsOf(this).settingsView().countries().allAlreadyAdded();
    }
    [[nodiscard]] Wording refusal() const override
    {
        if (canSaveCountries(m_choice))
            return QString();
        return [](const i18n::Translations& t) { return t.settingsView().countries().selectDefaultCountry(); };
    }
    [[nodiscard]] StoreSettingsWriter::Build buildUpdate() const override
    {
        return [sentOver = choiceSent(&countryChoiceOf), reference = m_reference](const Store& store) {
            const CodeChoice sent = sentOver(store);
            return std::optional(countriesUpdate(store.configs, storeCountries(reference, sent.codes), sent.defaultCode));
        };
    }

    StoreSettingsCallsRef m_calls;
};

}  // namespace

QWidget* createCountriesSettingsPage(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent)
{
    return new CountriesSettingsPage(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
