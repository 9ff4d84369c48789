#include "selvo_deroruda/src/settings/store_settings/locale/locale_rules.h"

#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

#include <algorithm>

namespace selvo::ui::store_settings {

const LanguageList& offeredLanguages()
{
    static const LanguageList table = {
        {"ar", "Arabic", "العربية", true},
        {"en", "English", "English", false},
        {"fr", "French", "Français", false},
        {"es", "Spanish", "Español", false},
        {"de", "German", "Deutsch", false},
        {"it", "Italian", "Italiano", false},
        {"pt", "Portuguese", "Português", false},
        {"tr", "Turkish", "Türkçe", false},
        {"ru", "Russian", "Русский", false},
        {"zh", "Chinese", "中文", false},
        {"ja", "Japanese", "日本語", false},
        {"ko", "Korean", "한국어", false},
        {"ur", "Urdu", "اردو", true},
        {"fa", "Persian", "فارسی", true},
        {"he", "Hebrew", "עברית", true},
        {"hi", "Hindi", "हिन्दी", false},
        {"bn", "Bengali", "বাংলা", false},
        {"id", "Indonesian", "Bahasa Indonesia", false},
        {"ms", "Malay", "Bahasa Melayu", false},
        {"nl", "Dutch", "Nederlands", false},
        {"pl", "Polish", "Polski", false},
        {"vi", "Vietnamese", "Tiếng Việt", false},
        {"th", "Thai", "ไทย", false},
        {"sw", "Swahili", "Kiswahili", false},
    };
    return table;
}

LanguageList languagesToOffer(const LanguageList& working)
{
    LanguageList offered;
    for (const StoreLanguageConfig& language : offeredLanguages())
        if (std::none_of(working.begin(), working.end(), [&](const auto& w) { return w.code == language.code; }))
            offered.push_back(language);
    return offered;
}

LanguageList matchingLanguages(const LanguageList& offered, const QString& search)
{
    if (search.isEmpty())
        return offered;
    const QString needle = search.toLower();
    LanguageList kept;
    for (const StoreLanguageConfig& language : offered)
        for (const std::string* text : {&language.code, &language.name, &language.nativeName})
            if (QString::fromStdString(*text).toLower().contains(needle)) {
                kept.push_back(language);
                break;
            }
    return kept;
}

LanguageChoice withLanguageAdded(LanguageChoice choice, StoreLanguageConfig language)
{
    if (!choice.defaultLanguage)
        choice.defaultLanguage = language.code;
    choice.languages.push_back(std::move(language));
    return choice;
}

LanguageChoice withLanguageRemoved(LanguageChoice choice, const std::string& code)
{
    std::erase_if(choice.languages, [&](const StoreLanguageConfig& language) { return language.code == code; });
    if (choice.defaultLanguage == code)
        choice.defaultLanguage =
            choice.languages.empty() ? std::nullopt : std::optional(choice.languages.front().code);
    return choice;
}

namespace {

// `theirs` without the entries `mine` dropped from `base`, then those `mine` added.
template <typename Entry, typename Code>
std::vector<Entry> mergedEntries(const std::vector<Entry>& base, const std::vector<Entry>& mine,
                                 const std::vector<Entry>& theirs, Code code)
{
    const auto has = [&code](const std::vector<Entry>& list, const std::string& c) {
        return std::any_of(list.begin(), list.end(), [&](const Entry& e) { return code(e) == c; });
    };
    std::vector<Entry> out;
    for (const Entry& entry : theirs)
        if (!has(base, code(entry)) || has(mine, code(entry)))
            out.push_back(entry);
    for (const Entry& entry : mine)
        if (!has(base, code(entry)) && !has(out, code(entry)))
            out.push_back(entry);
    return out;
}

// The default chosen here, else theirs; the first code when it is not listed.
template <typename Entry, typename Code>
std::optional<std::string> mergedDefault(const std::optional<std::string>& base, const std::optional<std::string>& mine,
                                         const std::optional<std::string>& theirs, const std::vector<Entry>& merged,
                                         Code code)
{
    std::optional<std::string> chosen = mine != base ? mine : theirs;
    const bool listed = chosen && std::any_of(merged.begin(), merged.end(), [&](const Entry& e) { return code(e) == *chosen; });
    if (!listed)
        chosen = merged.empty() ? std::nullopt : std::optional(code(merged.front()));
    return chosen;
}

}  // namespace

LanguageChoice mergedChoice(const LanguageChoice& base, const LanguageChoice& mine, const LanguageChoice& theirs)
{
    if (mine == base)
        return theirs;
    const auto code = [](const StoreLanguageConfig& language) { return language.code; };
    LanguageChoice out;
    out.languages = mergedEntries(base.languages, mine.languages, theirs.languages, code);
    out.defaultLanguage = mergedDefault(base.defaultLanguage, mine.defaultLanguage, theirs.defaultLanguage, out.languages, code);
    return out;
}

bool canSaveLanguages(const LanguageChoice& choice)
{
    return choice.languages.empty() || choice.defaultLanguage.has_value();
}

StoreUpdate languagesUpdate(const std::optional<StoreConfigs>& base, const LanguageChoice& choice)
{
    StoreConfigs configs = base.value_or(StoreConfigs{});
    configs.languages = List<StoreLanguageConfig>(choice.languages);
    configs.defaultLanguage = choice.defaultLanguage;
    return configsUpdate(std::move(configs));
}

CustomLanguage customLanguage(const QString& code, const QString& name, const QString& nativeName, bool rtl,
                              const LanguageList& working)
{
    const QString cleanCode = code.trimmed().toLower();
    const QString cleanName = name.trimmed();
    const QString cleanNative = nativeName.trimmed();
    if (cleanCode.isEmpty() || cleanName.isEmpty() || cleanNative.isEmpty())
        return {std::nullopt, CustomLanguageError::emptyField};
    const std::string wanted = cleanCode.toStdString();
    if (std::any_of(working.begin(), working.end(), [&](const auto& w) { return w.code == wanted; }))
        return {std::nullopt, CustomLanguageError::alreadyAdded};
    return {StoreLanguageConfig{wanted, cleanName.toStdString(), cleanNative.toStdString(), rtl}, std::nullopt};
}

namespace {

bool contains(const std::vector<std::string>& codes, const std::string& code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

template <typename Entry>
CodeChoice choiceOf(const List<Entry>& entries, const std::optional<std::string>& defaultCode)
{
    CodeChoice choice{{}, defaultCode};
    for (const Entry& entry : entries)
        if (!contains(choice.codes, entry.code))
            choice.codes.push_back(entry.code);
    return choice;
}

}  // namespace

CodeChoice currencyChoiceOf(const std::optional<StoreConfigs>& configs)
{
    return configs ? choiceOf(configs->currencies, configs->selectedCurrency) : CodeChoice{};
}

CodeChoice countryChoiceOf(const std::optional<StoreConfigs>& configs)
{
    return configs ? choiceOf(configs->countries, configs->selectedCountry) : CodeChoice{};
}

CodeChoice withCodeAdded(CodeChoice choice, const std::string& code)
{
    if (!contains(choice.codes, code))
        choice.codes.push_back(code);
    if (!choice.defaultCode)
        choice.defaultCode = code;
    return choice;
}

CodeChoice withCodeRemoved(CodeChoice choice, const std::string& code)
{
    std::erase(choice.codes, code);
    if (choice.defaultCode == code)
        choice.defaultCode = choice.codes.empty() ? std::nullopt : std::optional(choice.codes.front());
    return choice;
}

CodeChoice mergedChoice(const CodeChoice& base, const CodeChoice& mine, const CodeChoice& theirs)
{
    if (mine == base)
        return theirs;
    const auto code = [](const std::string& c) { return c; };
    CodeChoice out;
    out.codes = mergedEntries(base.codes, mine.codes, theirs.codes, code);
    out.defaultCode = mergedDefault(base.defaultCode, mine.defaultCode, theirs.defaultCode, out.codes, code);
    return out;
}

std::size_t resolvedCount(const std::vector<std::string>& codes, const std::vector<std::string>& reference)
{
    return std::size_t(std::count_if(codes.begin(), codes.end(), [&](const std::string& c) { return contains(reference, c); }));
}

List<StoreCurrencyConfig> storeCurrencies(const std::vector<Currency>& reference, const std::vector<std::string>& selected)
{
    std::vector<StoreCurrencyConfig> out;
    for (const Currency& currency : reference)
        if (contains(selected, currency.code))
            out.push_back({currency.code, currency.symbol.value_or(currency.code), currency.decimals, currency.rate});
    return List<StoreCurrencyConfig>(std::move(out));
}

std::optional<CurrencySaveError> currencySaveError(const List<StoreCurrencyConfig>& rebuilt,
                                                   const std::optional<std::string>& defaultCode)
{
    if (rebuilt.empty())
        return CurrencySaveError::noCurrency;
    if (!defaultCode ||
        std::none_of(rebuilt.begin(), rebuilt.end(), [&](const StoreCurrencyConfig& c) { return c.code == *defaultCode; }))
        return CurrencySaveError::noDefault;
    return std::nullopt;
}

StoreUpdate currenciesUpdate(const std::optional<StoreConfigs>& base, List<StoreCurrencyConfig> currencies,
                             const std::optional<std::string>& defaultCode)
{
    StoreConfigs configs = base.value_or(StoreConfigs{});
    configs.currencies = std::move(currencies);
    configs.selectedCurrency = defaultCode;
    return configsUpdate(std::move(configs));
}

List<StoreCountryConfig> storeCountries(const std::vector<Country>& reference, const std::vector<std::string>& selected)
{
    std::vector<StoreCountryConfig> out;
    for (const Country& country : reference)
        if (contains(selected, country.code))
            out.push_back({country.code, country.name, country.name});
    return List<StoreCountryConfig>(std::move(out));
}

bool canSaveCountries(const CodeChoice& choice)
{
    return choice.codes.empty() || choice.defaultCode.has_value();
}

StoreUpdate countriesUpdate(const std::optional<StoreConfigs>& base, List<StoreCountryConfig> countries,
                            const std::optional<std::string>& defaultCode)
{
    StoreConfigs configs = base.value_or(StoreConfigs{});
    configs.countries = std::move(countries);
    configs.selectedCountry = defaultCode;
    return configsUpdate(std::move(configs));
}

QString countryFlag(const QString& code)
{
    if (code.size() != 2)
        return QString::fromUcs4(U"\U0001F3F3\uFE0F");
    const QString upper = code.toUpper();
    if (upper.size() != 2)
        return QString::fromUcs4(U"\U0001F3F3\uFE0F");
    const char32_t points[] = {char32_t(upper[0].unicode()) + 127397, char32_t(upper[1].unicode()) + 127397};
    return QString::fromUcs4(points, 2);
}

}  // namespace selvo::ui::store_settings
