#include "selvo/core/list_response.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/locale/modular_locale_editor.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

namespace selvo::ui::store_settings {

namespace {

// The store's countries and default over the platform's country list.
class ModularCountriesWidget final : public ModularLocaleEditor {
public:
    ModularCountriesWidget(StoreSettingsCallsRef calls, QWidget* parent)
        : ModularLocaleEditor(QStringLiteral("modularCountries"), QStringLiteral("country"), true, parent),
          m_calls(std::move(calls))
    {
    }

private:
    [[nodiscard]] Texts texts() const override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().countries();
        return {icons::rounded("public"), t.noCountriesAddedYet(), t.addCountry(), t.addCountry(), t.setAsDefault(),
                t.allCountriesHaveBeenAdded()};
    }
    [[nodiscard]] CodeChoice choiceOf(const std::optional<StoreConfigs>& configs) const override
    {
        return countryChoiceOf(configs);
    }
    QCoro::Task<> fetchReference() override
    {
        QPointer<ModularCountriesWidget> self(this);
        auto task = m_calls->listCountries();
        ListResponse<Country> page = co_await std::move(task);
        if (self)
            self->m_reference = std::move(page.data);
    }
    // Named in the language shown; found by that name and the server's.
    [[nodiscard]] LocaleEntry entry(const Country& country) const
    {
        const QString code = QString::fromStdString(country.code);
        const QString name = localizedName(country.name, country.locales, i18n::languageCode(RootScope::translationsOf(this).locale()));
        return {country.code, countryFlag(code), true, name, code.toUpper(), false,
                code + QStringLiteral(" ") + name + QStringLiteral(" ") + QString::fromStdString(country.name)};
    }
    [[nodiscard]] std::optional<LocaleEntry> entryOf(const std::string& code) const override
    {
        for (const Country& country : m_reference)
            if (country.code == code)
                return entry(country);
        return std::nullopt;
    }
    [[nodiscard]] std::vector<LocaleEntry> offered() const override
    {
        std::vector<LocaleEntry> out;
        for (const Country& country : m_reference)
            if (std::find(choice().codes.begin(), choice().codes.end(), country.code) == choice().codes.end())
                out.push_back(entry(country));
        return out;
    }
    [[nodiscard]] Wording refusal(const CodeChoice& choice) const override
    {
        if (canSaveCountries(choice))
            return {};
        return [](const i18n::Translations& t) { return t.settingsView().countries().selectDefaultCountry(); };
    }
    [[nodiscard]] StoreSettingsWriter::Build buildUpdate(CodeChoice base, CodeChoice choice) const override
    {
        return [reference = m_reference, base = std::move(base), choice = std::move(choice)](const Store& store) {
            const CodeChoice sent = mergedChoice(base, choice, countryChoiceOf(store.configs));
            return std::optional(countriesUpdate(configsOf(store), storeCountries(reference, sent.codes), sent.defaultCode));
        };
    }

    StoreSettingsCallsRef m_calls;
    std::vector<Country> m_reference;
};

}  // namespace

QWidget* createModularCountriesWidget(StoreSettingsCallsRef calls, QWidget* parent)
{
    return new ModularCountriesWidget(std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
