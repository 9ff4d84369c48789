#include "selvo/core/list_response.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/settings/store_settings/locale/modular_locale_editor.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"

namespace selvo::ui::store_settings {

namespace {

// The store's currencies and default over the platform's currency list.
class ModularCurrenciesWidget final : public ModularLocaleEditor {
public:
    ModularCurrenciesWidget(StoreSettingsCallsRef calls, QWidget* parent)
        : ModularLocaleEditor(QStringLiteral("modularCurrencies"), QStringLiteral("currency"), true, parent),
          m_calls(std::move(calls))
    {
    }

private:
    [[nodiscard]] Texts texts() const override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().currencies();
        return {icons::rounded("payments"), t.selectCurrencies(), t.addCurrency(), t.addCurrency(), t.setAsDefault(),
                t.allCurrenciesHaveBeenAdded()};
    }
    [[nodiscard]] CodeChoice choiceOf(const std::optional<StoreConfigs>& configs) const override
    {
        return currencyChoiceOf(configs);
    }
    QCoro::Task<> fetchReference() override
    {
        QPointer<ModularCurrenciesWidget> self(this);
        auto task = m_calls->listCurrencies();
        ListResponse<Currency> page = co_await std::move(task);
        if (self)
            self->m_reference = std::move(page.data);
    }
    [[nodiscard]] LocaleEntry entry(const Currency& currency) const
    {
        const QString code = QString::fromStdString(currency.code);
        const i18n::Translations& texts = RootScope::translationsOf(this);
        const QString symbol = currencySymbolShown(currency.code, currency.symbol.value_or(std::string()), texts);
        const QString name = currencyNameShown(currency.code, currency.name, texts);
        return {currency.code,
                symbol,
                false,
                name,
                code + QStringLiteral(" • ") + symbol,
                false,
                QStringList{code, name, QString::fromStdString(currency.name), symbol}.join(u' ')};
    }
    [[nodiscard]] std::optional<LocaleEntry> entryOf(const std::string& code) const override
    {
        for (const Currency& currency : m_reference)
            if (currency.code == code)
                return entry(currency);
        return std::nullopt;
    }
    [[nodiscard]] std::vector<LocaleEntry> offered() const override
    {
        std::vector<LocaleEntry> out;
        for (const Currency& currency : m_reference)
            if (std::find(choice().codes.begin(), choice().codes.end(), currency.code) == choice().codes.end())
                out.push_back(entry(currency));
        return out;
    }
    [[nodiscard]] Wording refusal(const CodeChoice& choice) const override
    {
        return currencyRefusal( currencySaveError(storeCurrencies(m_reference, choice.codes), choice.defaultCode));
    }
    [[nodiscard]] StoreSettingsWriter::Build buildUpdate(CodeChoice base, CodeChoice choice) const override
    {
        return [reference = m_reference, base = std::move(base), choice = std::move(choice)](const Store& store) {
            const CodeChoice sent = mergedChoice(base, choice, currencyChoiceOf(store.configs));
            return std::optional(currenciesUpdate(configsOf(store), storeCurrencies(reference, sent.codes), sent.defaultCode));
        };
    }

    StoreSettingsCallsRef m_calls;
    std::vector<Currency> m_reference;
};

}  // namespace

QWidget* createModularCurrenciesWidget(StoreSettingsCallsRef calls, QWidget* parent)
{
    return new ModularCurrenciesWidget(std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
