#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_editor_rules.h"

#include "selvo/core/model/both_changed.h"
#include "selvo/core/model/merge.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace selvo::ui::shipping_prices {

QString rateText(const std::optional<Number>& rate)
{
    return rate ? QString::fromStdString(rate->toString()) : QString();
}

std::optional<Number> rateFromText(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^-?[0-9]+$"));
    static const QRegularExpression decimal(QStringLiteral("^-?([0-9]+\\.[0-9]*|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (integer.match(trimmed).hasMatch()) {
        bool ok = false;
        const qlonglong value = trimmed.toLongLong(&ok);
        if (ok)
            return Number(static_cast<long long>(value));
    } else if (!decimal.match(trimmed).hasMatch()) {
        return std::nullopt;
    }
    // A decimal, or an integer beyond 64 bits: a finite double or nothing.
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return Number(value);
}

std::optional<QString> logoAddress(const ShippingPrice& price)
{
    if (!price.logoUrl)
        return std::nullopt;
    const QString text = QString::fromStdString(*price.logoUrl).trimmed();
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() ||
        (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return std::nullopt;
    return text;
}

PriceDraft draftFromPrice(const ShippingPrice& price)
{
    PriceDraft draft;
    draft.name = QString::fromStdString(price.name);
    draft.logoUrl = price.logoUrl;
    draft.status = price.status;
    for (const auto& [country, states] : price.prices) {
        DraftCountry entry{QString::fromStdString(country), {}};
        for (const auto& [state, rates] : states)
            entry.states.push_back(
                {QString::fromStdString(state), rateText(rates.home), rateText(rates.desk), rateText(rates.pickup)});
        draft.countries.push_back(std::move(entry));
    }
    return draft;
}

const DraftCountry* countryOf(const PriceDraft& draft, const QString& code)
{
    for (const DraftCountry& country : draft.countries)
        if (country.code == code)
            return &country;
    return nullptr;
}

PriceDraft withCountry(PriceDraft draft, const QString& code)
{
    if (!countryOf(draft, code))
        draft.countries.push_back({code, {}});
    return draft;
}

PriceDraft withoutCountry(PriceDraft draft, const QString& code)
{
    auto& list = draft.countries;
    list.erase(std::remove_if(list.begin(), list.end(), [&](const DraftCountry& c) { return c.code == code; }), list.end());
    return draft;
}

bool sameStateCode(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    const auto number = [](const QString& code) -> std::optional<QStringView> {
        if (code.isEmpty() || !std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        QStringView digits(code);
        while (digits.size() > 1 && digits.front() == u'0')
            digits = digits.mid(1);
        return digits;
    };
    const auto left = number(a);
    const auto right = number(b);
    return left && right && *left == *right;
}

PriceDraft withStates(PriceDraft draft, const QString& country, const std::vector<QString>& codes)
{
    for (DraftCountry& entry : draft.countries) {
        if (entry.code != country)
            continue;
        for (const QString& code : codes) {
            const bool held = std::any_of(entry.states.begin(), entry.states.end(),
                                          [&](const DraftState& s) { return sameStateCode(s.code, code); });
            if (!held)
                entry.states.push_back({code, {}, {}, {}});
        }
    }
    return draft;
}

PriceDraft withoutState(PriceDraft draft, const QString& country, const QString& state)
{
    for (DraftCountry& entry : draft.countries)
        if (entry.code == country)
            entry.states.erase(std::remove_if(entry.states.begin(), entry.states.end(),
                                              [&](const DraftState& s) { return s.code == state; }),
                               entry.states.end());
    return draft;
}

ShippingPriceTable pricesOf(const PriceDraft& draft)
{
    std::vector<std::pair<std::string, OrderedMap<ShippingStateRates>>> countries;
    for (const DraftCountry& country : draft.countries) {
        std::vector<std::pair<std::string, ShippingStateRates>> states;
        for (const DraftState& state : country.states)
            states.emplace_back(state.code.toStdString(),
                                ShippingStateRates{rateFromText(state.home), rateFromText(state.desk), rateFromText(state.pickup)});
        countries.emplace_back(country.code.toStdString(), OrderedMap<ShippingStateRates>(std::move(states)));
    }
    return ShippingPriceTable(std::move(countries));
}

ShippingPriceCreate createBody(const PriceDraft& draft, const std::string& storeId)
{
    ShippingPriceCreate body;
    body.name = draft.name.toStdString();
    body.storeId = storeId;
    body.prices = pricesOf(draft);
    body.status = ShippingPriceStatus::published;
    return body;
}

std::optional<std::string> landedCreate(const std::vector<ShippingPrice>& listed, const ShippingPriceCreate& sent)
{
    for (const ShippingPrice& price : listed)
        if (price.storeId == sent.storeId && price.name == sent.name && price.prices == sent.prices)
            return price.id;
    return std::nullopt;
}

std::optional<PriceDraft> toldBase(const PriceDraft& opened, const PriceDraft& draft, const PriceDraft& theirs)
{
    using selvo::model::changedOnBoth;
    PriceDraft base = opened;
    bool told = false;
    const auto take = [&told](auto& into, const auto& was, const auto& mine, const auto& their) {
        if (changedOnBoth(was, mine, their)) {
            into = their;
            told = true;
        }
    };
    take(base.name, opened.name, draft.name, theirs.name);
    take(base.logoUrl, opened.logoUrl, draft.logoUrl, theirs.logoUrl);
    take(base.status, opened.status, draft.status, theirs.status);
    const auto stateOf = [](const PriceDraft& of, const QString& country, const QString& code) -> const DraftState* {
        if (const DraftCountry* held = countryOf(of, country))
            for (const DraftState& state : held->states)
                if (state.code == code)
                    return &state;
        return nullptr;
    };
    for (DraftCountry& country : base.countries)
        for (DraftState& state : country.states) {
            const DraftState* mine = stateOf(draft, country.code, state.code);
            const DraftState* their = stateOf(theirs, country.code, state.code);
            if (!mine || !their)
                continue;
            const DraftState was = state;
            for (QString DraftState::*rate : {&DraftState::home, &DraftState::desk, &DraftState::pickup})
                if (changedOnBoth(rateFromText(was.*rate), rateFromText(mine->*rate), rateFromText(their->*rate))) {
                    state.*rate = their->*rate;
                    told = true;
                }
        }
    return told ? std::optional(base) : std::nullopt;
}

ShippingPriceUpdate updateBody(const PriceDraft& opened, const PriceDraft& draft, const ShippingPriceTable& theirs)
{
    ShippingPriceUpdate body;
    if (draft.name != opened.name)
        body.name = draft.name.toStdString();
    if (draft.logoUrl != opened.logoUrl)
        body.logoUrl = draft.logoUrl;
    if (draft.status != opened.status)
        body.status = draft.status;
    // Country by country, state by state, and a state's rates one by one.
    body.prices = selvo::model::mergedByKey(
        pricesOf(opened), pricesOf(draft), theirs,
        [](const OrderedMap<ShippingStateRates>& was, const OrderedMap<ShippingStateRates>& now,
           const OrderedMap<ShippingStateRates>& held) {
            return selvo::model::mergedByKey(was, now, held,
                                             [](const ShippingStateRates& before, const ShippingStateRates& mine,
                                                const ShippingStateRates& their) {
                                                 return selvo::model::changesOver(before, mine, their);
                                             });
        });
    return body;
}

std::vector<StateOption> listedStates(const StatesSheet& sheet)
{
    if (sheet.query.isEmpty())
        return sheet.available;
    std::vector<StateOption> out;
    for (const StateOption& option : sheet.available)
        if (option.label.toLower().contains(sheet.query))
            out.push_back(option);
    return out;
}

bool allListedSelected(const StatesSheet& sheet)
{
    const auto listed = listedStates(sheet);
    if (listed.empty())
        return false;
    return std::all_of(listed.begin(), listed.end(), [&](const StateOption& option) {
        return std::find(sheet.selected.begin(), sheet.selected.end(), option.code) != sheet.selected.end();
    });
}

StatesSheet toggledSelectAll(StatesSheet sheet)
{
    if (allListedSelected(sheet)) {
        sheet.selected.clear();
        return sheet;
    }
    sheet.selected.clear();
    for (const StateOption& option : listedStates(sheet))
        sheet.selected.push_back(option.code);
    return sheet;
}

StatesSheet toggledState(StatesSheet sheet, const QString& code)
{
    auto& chosen = sheet.selected;
    const auto it = std::find(chosen.begin(), chosen.end(), code);
    if (it != chosen.end())
        chosen.erase(it);
    else
        chosen.push_back(code);
    return sheet;
}

}  // namespace selvo::ui::shipping_prices
