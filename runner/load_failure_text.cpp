#include "runner/load_failure_text.h"

#include <nlohmann/json.hpp>

#include <cwctype>

namespace selvo::runner {

FailureLanguage failureLanguageOf(std::wstring_view code)
{
    std::wstring language(code.substr(0, code.find_first_of(L"_-.@")));
    for (wchar_t& c : language)
        c = wchar_t(std::towlower(c));
    if (language == L"ar")
        return FailureLanguage::arabic;
    if (language == L"fr")
        return FailureLanguage::french;
    return FailureLanguage::english;
}

std::optional<FailureLanguage> storedFailureLanguage(std::string_view preferences)
{
    const nlohmann::json stored = nlohmann::json::parse(preferences, nullptr, false);
    if (!stored.is_object())
        return std::nullopt;
    const auto locale = stored.find("locale");
    if (locale == stored.end() || !locale->is_string() || locale->get_ref<const std::string&>().empty())
        return std::nullopt;
    const std::string& code = locale->get_ref<const std::string&>();
    return failureLanguageOf(std::wstring(code.begin(), code.end()));
}

std::wstring loadFailureMessage(const LoadFailure& failure, const std::wstring& shown, FailureLanguage language,
                                const std::wstring& reason)
{
    // File names stay left to right inside Arabic text, and the system's
    // reason (English on most systems, paths in it) keeps its own direction.
    const bool arabic = language == FailureLanguage::arabic;
    const auto name = [arabic](const std::wstring& text) { return arabic ? L"\u2066" + text + L"\u2069" : text; };
    const auto why = [arabic](const std::wstring& text) { return arabic ? L"\u2068" + text + L"\u2069" : text; };
    if (!failure.missing.empty()) {
        // The one asked for is named as the merchant finds it.
        const std::wstring missing = name(failure.neededBy.empty() ? shown : failure.missing);
        const std::wstring by = failure.neededBy.empty() ? std::wstring() : name(failure.neededBy);
        switch (language) {
        case FailureLanguage::arabic:
            return L"تعذّر تشغيل selvo: الملف " + missing + L" مفقود" + (by.empty() ? L"" : L" (يحتاجه " + by + L")")
                 + L".\n\nأعد تثبيت selvo لاسترجاعه.";
        case FailureLanguage::french:
            return L"selvo ne peut pas démarrer : le fichier " + missing + L" est introuvable"
                 + (by.empty() ? L"" : L" (requis par " + by + L")") + L".\n\nRéinstaller selvo le remet en place.";
        case FailureLanguage::english:
            break;
        }
        return L"selvo cannot start: the file " + missing + L" is missing"
             + (by.empty() ? L"" : L" (needed by " + by + L")") + L".\n\nInstalling selvo again puts it back.";
    }
    switch (language) {
    case FailureLanguage::arabic:
        return L"تعذّر تشغيل selvo: تعذّر تحميل " + name(shown) + L" (" + why(reason) + L").\n\nأعد تثبيت selvo لإصلاح ذلك.";
    case FailureLanguage::french:
        return L"selvo ne peut pas démarrer : " + shown + L" ne se charge pas (" + reason
             + L").\n\nRéinstaller selvo devrait corriger cela.";
    case FailureLanguage::english:
        break;
    }
    return L"selvo cannot start: " + shown + L" does not load (" + reason + L").\n\nInstalling selvo again should mend this.";
}

}  // namespace selvo::runner
