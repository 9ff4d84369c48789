#include "selvo/core/list_response.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/money_text.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_page.h"
#include "selvo_deroruda/src/settings/store_settings/locale/locale_screens.h"

#include <QLoggingCategory>

namespace selvo::ui::store_settings {

Q_LOGGING_CATEGORY(lcCurrencies, "selvo.settings.currencies", QtInfoMsg)

Wording currencyRefusal(std::optional<CurrencySaveError> error)
{
    if (!error)
        return {};
    return [noCurrency = *error == CurrencySaveError::noCurrency](const i18n::Translations& in) {
        const auto& t = in.settingsView().currencies();
        return noCurrency ? t.selectAtLeastOneCurrency() : t.selectDefaultCurrency();
    };
}

namespace {

// The store's currencies over the platform's list: a working set following
// the store, saved with Save and at once after a confirmed removal.
class CurrenciesSettingsPage final : public ReferenceLocalePage<Currency> {
public:
    CurrenciesSettingsPage(QString storeId, StoreSettingsCallsRef calls, QWidget* parent)
        : ReferenceLocalePage(std::move(storeId), QStringLiteral("currencies"), true, parent), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("currenciesSettingsPage"));
    }

private:
    [[nodiscard]] Look look() const override { return Look::currencies; }
    [[nodiscard]] QString title() const override
    {
        return RootScope::translationsOf(this).settingsView().currencies().currencies();
    }
    [[nodiscard]] CodeChoice choiceOf(const StoreConfigs& configs) const override { return currencyChoiceOf(configs); }
    QCoro::Task<> fetchReference() override
    {
        QPointer<CurrenciesSettingsPage> self(this);
        auto task = m_calls->listCurrencies();
        ListResponse<Currency> page = co_await std::move(task);
        if (self)
            self->m_reference = std::move(page.data);
    }
    [[nodiscard]] LocaleRow rowOf(const Currency& currency) const override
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
                {},
                icons::rounded("payments")};
    }
    // The sheet: the symbol badge, the name over the code.
    [[nodiscard]] LocaleRow candidateOf(const Currency& currency) const override
    {
        LocaleRow entry = rowOf(currency);
        entry.subtitle = QString::fromStdString(currency.code);
        return entry;
    }
    [[nodiscard]] QString sheetTitle() const override
    {
        const auto& texts = RootScope::translationsOf(this);
        return texts.app().general().add() + QStringLiteral(" ") + texts.settingsView().currencies().currencies();
    }
    [[nodiscard]] QString allAdded() const override
    {
        return RootScope::translationsOf(this).settingsView().currencies().allAlreadyAdded();
    }
    [[nodiscard]] Wording refusal() const override
    {
        return currencyRefusal( currencySaveError(storeCurrencies(m_reference, m_choice.codes), m_choice.defaultCode));
    }
    [[nodiscard]] StoreSettingsWriter::Build buildUpdate() const override
    {
        return [sentOver = choiceSent(&currencyChoiceOf), reference = m_reference](const Store& store) {
            const CodeChoice sent = sentOver(store);
            return std::optional(currenciesUpdate(store.configs, storeCurrencies(reference, sent.codes), sent.defaultCode));
        };
    }
    // The configs only: the store's text form carries its integrations.
    void saved(const Store& store) override
    {
        if (store.configs)
            qCInfo(lcCurrencies).noquote() << "currentConfigs:" << QString::fromStdString(store.configs->toString());
    }

    StoreSettingsCallsRef m_calls;
};

}  // namespace

QWidget* createCurrenciesSettingsPage(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent)
{
    return new CurrenciesSettingsPage(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
