#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/locale/modular_locale_editor.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

#include <map>

namespace selvo::ui::store_settings {

namespace {

// The store's language codes and default, each code once.
CodeChoice languageCodesOf(const std::optional<StoreConfigs>& configs)
{
    CodeChoice choice;
    if (!configs)
        return choice;
    choice.defaultCode = configs->defaultLanguage;
    for (const StoreLanguageConfig& language : configs->languages)
        if (std::find(choice.codes.begin(), choice.codes.end(), language.code) == choice.codes.end())
            choice.codes.push_back(language.code);
    return choice;
}

// The records of the chosen codes, in their order, with the default.
LanguageChoice languagesOf(const std::map<std::string, StoreLanguageConfig>& records, const CodeChoice& choice)
{
    LanguageChoice out{{}, choice.defaultCode};
    for (const std::string& code : choice.codes)
        if (const auto found = records.find(code); found != records.end())
            out.languages.push_back(found->second);
    return out;
}

// The store's languages and default; only the offered languages are added,
// a custom one saved by the page shows as an ordinary row.
class ModularLanguagesWidget final : public ModularLocaleEditor {
public:
    explicit ModularLanguagesWidget(QWidget* parent)
        : ModularLocaleEditor(QStringLiteral("modularLanguages"), QStringLiteral("language"), false, parent)
    {
    }

private:
    [[nodiscard]] Texts texts() const override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().languages();
        return {icons::rounded("translate"), t.noLanguagesAddedYet(), t.addLanguage(), t.addLanguage(), t.setAsDefault(), {}};
    }
    [[nodiscard]] CodeChoice choiceOf(const std::optional<StoreConfigs>& configs) const override
    {
        return languageCodesOf(configs);
    }
    // Records of languages picked here stay: a change still on its way keeps them.
    void took(const std::optional<StoreConfigs>& configs) override
    {
        if (configs)
            for (const StoreLanguageConfig& language : configs->languages)
                m_records.insert_or_assign(language.code, language);
    }
    void picked(const LocaleEntry& entry) override
    {
        for (const StoreLanguageConfig& language : offeredLanguages())
            if (language.code == entry.code)
                m_records.insert_or_assign(language.code, language);
    }
    [[nodiscard]] static LocaleEntry entry(const StoreLanguageConfig& language)
    {
        const QString code = QString::fromStdString(language.code);
        const QString name = QString::fromStdString(language.name);
        const QString native = QString::fromStdString(language.nativeName);
        return {language.code, code.toUpper(), false, native, name, language.rtl,
                code + QStringLiteral(" ") + name + QStringLiteral(" ") + native};
    }
    [[nodiscard]] std::optional<LocaleEntry> entryOf(const std::string& code) const override
    {
        const auto found = m_records.find(code);
        return found == m_records.end() ? std::nullopt : std::optional(entry(found->second));
    }
    [[nodiscard]] LanguageChoice working(const CodeChoice& choice) const { return languagesOf(m_records, choice); }
    [[nodiscard]] std::vector<LocaleEntry> offered() const override
    {
        std::vector<LocaleEntry> out;
        for (const StoreLanguageConfig& language : languagesToOffer(working(choice()).languages))
            out.push_back(entry(language));
        return out;
    }
    [[nodiscard]] Wording refusal(const CodeChoice& choice) const override
    {
        if (canSaveLanguages(working(choice)))
            return {};
        return [](const i18n::Translations& t) { return t.settingsView().languages().selectDefaultLanguage(); };
    }
    [[nodiscard]] StoreSettingsWriter::Build buildUpdate(CodeChoice base, CodeChoice choice) const override
    {
        return [records = m_records, base = std::move(base), choice = std::move(choice)](const Store& store) {
            const CodeChoice sent = mergedChoice(base, choice, languageCodesOf(store.configs));
            return std::optional(languagesUpdate(configsOf(store), languagesOf(records, sent)));
        };
    }

    std::map<std::string, StoreLanguageConfig> m_records;
};

}  // namespace

QWidget* createModularLanguagesWidget(QWidget* parent)
{
    return new ModularLanguagesWidget(parent);
}

}  // namespace selvo::ui::store_settings
