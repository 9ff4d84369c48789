#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_create_view.h"

#include "selvo/core/list_response.h"
#include "selvo_deroruda/i18n/app_locale.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_shipping_prices.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/focus_keeper.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/settings/shipping_prices/shipping_price_editor_rules.h"
#include "selvo/core/model/both_changed.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/back_arrow.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/field_problems.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/menu/menu_placement.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <map>

namespace selvo::ui::shipping_prices {

using store_settings::settingsLabel;
using store_settings::SettingsTextField;

namespace {

QToolButton* deleteButton(const QString& name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(icons::rounded("delete_outline"), RootScope::themeOf(parent).colors.error, 20));
    return button;
}

// The editor: a draft rebuilt from nothing but the merchant's actions; the
// state fields of a country are made when its card is first opened.
class ShippingPriceCreateView final : public QWidget {
public:
    ShippingPriceCreateView(QString storeId, std::optional<QString> priceId, ShippingPricesCallsRef calls, QWidget* parent)
        : QWidget(parent), m_calls(std::move(calls)), m_storeId(std::move(storeId)), m_priceId(std::move(priceId))
    {
        setObjectName(QStringLiteral("shippingPriceCreateView"));
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        auto* bar = new QWidget(this);
        bar->setObjectName(QStringLiteral("shippingPriceAppBar"));
        auto* barRow = new QHBoxLayout(bar);
        barRow->setContentsMargins(8, 8, 16, 8);
        barRow->setSpacing(8);
        // Back to the prices it was opened from; Escape too (edits typed are asked about first).
        barRow->addWidget(addBackArrow(this, bar, QStringLiteral("shippingPriceBack"),
                                       QStringLiteral("/stores/%1/settings/shipping").arg(m_storeId)));
        m_title = settingsLabel(QString(), 20, 700, bar);
        m_title->setObjectName(QStringLiteral("shippingPriceTitle"));
        barRow->addWidget(m_title, 1);
        m_submit = new BusyButton(QString(), m_priceId ? icons::rounded("save") : icons::rounded("add"), bar);
        m_submit->setObjectName(QStringLiteral("shippingPriceSubmit"));
        m_submit->setProperty("variant", QStringLiteral("filled"));
        connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
        barRow->addWidget(m_submit);
        column->addWidget(bar);
        m_error = settingsLabel(QString(), 13, 500, this);
        m_error->setObjectName(QStringLiteral("shippingPriceError"));
        m_error->setWordWrap(true);
        m_error->hide();
        column->addWidget(m_error);
        m_stack = new QStackedWidget(this);
        auto* logo = new SelvoAnimatedLogo(m_stack);
        logo->setObjectName(QStringLiteral("shippingPriceLoading"));
        logo->setFixedSize(48, 48);
        auto* logoBox = new QWidget(m_stack);
        auto* logoColumn = new QVBoxLayout(logoBox);
        logoColumn->addWidget(logo, 0, Qt::AlignCenter);
        m_stack->addWidget(logoBox);
        auto* scroll = new QScrollArea(m_stack);
        scroll->setObjectName(QStringLiteral("shippingPriceScroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* inner = new QWidget(scroll);
        auto* centre = new QHBoxLayout(inner);
        m_body = new QWidget(inner);
        m_body->setMaximumWidth(1000);
        m_bodyColumn = new QVBoxLayout(m_body);
        m_bodyColumn->setContentsMargins(16, 16, 16, 16);
        m_bodyColumn->setSpacing(16);
        centre->addWidget(m_body, 1);
        scroll->setWidget(inner);
        m_stack->addWidget(scroll);
        column->addWidget(m_stack, 1);
        m_busy = m_priceId.has_value();
        showStackPage(m_stack, m_stack->widget(m_busy ? 0 : 1));
        // Rates typed and not saved are asked about before the page goes.
        askBeforeLeavingEdits(this, [this] { return (!m_priceId || m_loaded) && m_draft != m_opened; });
    }

    // The draft as the fields hold it now (for tests and the benchmark).
    [[nodiscard]] const PriceDraft& draft() const { return m_draft; }

protected:
    // Built once shown under the root scope, so texts come in its language.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_name)
            return;
        buildCards();
        refresh();
        loadCountries();
        if (m_priceId)
            load();
    }
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_body->setMaximumWidth(width() < 500 ? 400 : 1000);
    }
    // The texts and the countries' and states' names follow a change of language.
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() != QEvent::LanguageChange || !m_name)
            return;
        const QString addStates = RootScope::translationsOf(this).shippingPrices().addStates();
        for (QPushButton* button : findChildren<QPushButton*>(QStringLiteral("addStates")))
            button->setText(addStates);
        relabel();
        refresh();
    }

private:
    [[nodiscard]] QString language() const
    {
        const RootScope* scope = RootScope::of(this);
        return scope ? i18n::languageCode(scope->language()) : QStringLiteral("ar");
    }

    void buildCards()
    {
        auto* info = new SelvoCard(m_body);
        info->setObjectName(QStringLiteral("shippingPriceInfoCard"));
        info->contentLayout()->setContentsMargins(16, 12, 16, 16);
        QLabel* infoTitle = settingsLabel(QString(), 16, 600, info);
        showWording(infoTitle, [](const i18n::Translations& t) { return t.shippingPrices().priceDetails(); }, this);
        info->contentLayout()->addWidget(infoTitle);
        const FieldRules rules = fieldRules();
        m_name = new SettingsTextField({.name = QStringLiteral("shippingPriceName"),
                                        .label = [](const i18n::Translations& t) { return t.shippingPrices().priceName(); },
                                        .rules = {rules.required(), rules.maxLength(255)}},
                                       info);
        connect(m_name, &SettingsTextField::edited, this, [this](const QString& text) {
            m_draft.name = text;
            refreshTitle();
        });
        connect(m_name, &SettingsTextField::submitted, this, [this] { submit(); });
        info->contentLayout()->addWidget(m_name);
        m_bodyColumn->addWidget(info);

        auto* zones = new SelvoCard(m_body);
        zones->setObjectName(QStringLiteral("shippingPriceZonesCard"));
        zones->contentLayout()->setContentsMargins(16, 12, 16, 16);
        zones->contentLayout()->setSpacing(8);
        QLabel* zonesTitle = settingsLabel(QString(), 16, 600, zones);
        showWording(zonesTitle, [](const i18n::Translations& t) { return t.shippingPrices().zonesAndPrices(); }, this);
        zones->contentLayout()->addWidget(zonesTitle);
        QLabel* hint = settingsLabel(QString(), 13, 400, zones);
        showWording(hint, [](const i18n::Translations& t) { return t.shippingPrices().zonesHint(); }, this);
        hint->setWordWrap(true);
        hint->setForegroundRole(QPalette::PlaceholderText);
        zones->contentLayout()->addWidget(hint);
        m_selector = new QPushButton(glyphIcon(icons::rounded("public"), RootScope::themeOf(this).colors.primary, 20),
                                     RootScope::translationsOf(this).shippingPrices().chooseCountry(), zones);
        m_selector->setObjectName(QStringLiteral("countrySelector"));
        m_selector->setProperty("variant", QStringLiteral("outlined"));
        m_selector->setMinimumHeight(44);
        auto* countryMenu = new QMenu(this);
        countryMenu->setObjectName(QStringLiteral("countrySelectorMenu"));
        opensMenuUnder(m_selector, countryMenu, [this, countryMenu] { fillCountryMenu(countryMenu); });
        zones->contentLayout()->addWidget(m_selector);
        m_countriesColumn = new QVBoxLayout;
        m_countriesColumn->setSpacing(8);
        zones->contentLayout()->addLayout(m_countriesColumn);
        m_bodyColumn->addWidget(zones);
        m_bodyColumn->addStretch(1);
    }

    void refreshTitle()
    {
        m_title->setText(!m_draft.name.isEmpty() ? m_draft.name
                         : m_priceId           ? RootScope::translationsOf(this).shippingPrices().editShippingPrice()
                                               : RootScope::translationsOf(this).shippingPrices().addShippingPrice());
    }

    void refresh()
    {
        const auto& general = RootScope::translationsOf(this).app().general();
        const auto& prices = RootScope::translationsOf(this).shippingPrices();
        refreshTitle();
        m_submit->setText(m_priceId ? general.save() : general.add());
        m_submit->setBusy(m_busy);
        showStackPage(m_stack, m_stack->widget(m_busy && !m_loaded ? 0 : 1));
        m_error->setVisible(m_failure.has_value());
        m_error->setText(m_failure ? m_failure->in(RootScope::translationsOf(this)) : QString());
        const Theme& theme = RootScope::themeOf(this);
        m_error->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 12px; padding: 12px; margin: 0 16px;")
                                   .arg(theme.colors.errorContainer.name(), theme.colors.onErrorContainer.name()));
        m_selector->setEnabled(m_countries.has_value() && !offeredCountries().empty());
        if (!m_countries)
            m_selector->setText(m_countriesFailed ? prices.countriesLoadFailed(m_countriesFailed->in(RootScope::translationsOf(this)))
                                                  : prices.chooseCountry());
        else
            m_selector->setText(offeredCountries().empty() ? prices.noCountriesAvailable() : prices.chooseCountry());
    }

    void load()
    {
        [](QPointer<ShippingPriceCreateView> self, ShippingPricesCallsRef calls, QString id) -> QCoro::Task<> {
            std::exception_ptr failure;
            std::optional<ShippingPrice> price;
            try {
                auto task = calls->findPrice(id);
                price = co_await std::move(task);
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            if (price) {
                self->m_loaded = true;
                self->m_draft = draftFromPrice(*price);
                self->m_opened = self->m_draft;
                self->m_name->setText(self->m_draft.name);
                for (const DraftCountry& country : self->m_draft.countries)
                    self->addCountryCard(country.code);
            } else {
                self->m_failure = failureWording(failure);
            }
            self->m_busy = false;
            self->refresh();
        }(this, m_calls, *m_priceId);
    }

    void loadCountries()
    {
        [](QPointer<ShippingPriceCreateView> self, ShippingPricesCallsRef calls) -> QCoro::Task<> {
            try {
                auto task = calls->listCountries();
                ListResponse<Country> page = co_await std::move(task);
                if (!self)
                    co_return;
                self->m_countries = std::move(page.data);
            } catch (...) {
                if (!self)
                    co_return;
                self->m_countriesFailed = failureWording(std::current_exception());
            }
            self->relabel();
            self->refresh();
        }(this, m_calls);
    }

    [[nodiscard]] std::vector<Country> offeredCountries() const
    {
        std::vector<Country> out;
        for (const Country& country : m_countries.value_or(std::vector<Country>{}))
            if (!countryOf(m_draft, QString::fromStdString(country.code)))
                out.push_back(country);
        return out;
    }

    [[nodiscard]] QString countryLabel(const QString& code) const
    {
        for (const Country& country : m_countries.value_or(std::vector<Country>{}))
            if (QString::fromStdString(country.code) == code)
                return localizedName(country.name, country.locales, language());
        return code;
    }

    [[nodiscard]] QString stateLabel(const QString& country, const QString& code) const
    {
        if (const auto found = m_states.find(country); found != m_states.end())
            for (const State& state : found->second)
                if (sameStateCode(QString::fromStdString(state.code), code))
                    return localizedName(state.name, state.locales, language());
        return code;
    }

    void fillCountryMenu(QMenu* menu)
    {
        menu->clear();
        for (const Country& country : offeredCountries()) {
            const QString code = QString::fromStdString(country.code);
            menu->addAction(localizedName(country.name, country.locales, language()), this, [this, code] { addCountry(code); })
                ->setObjectName(QStringLiteral("countryOption-") + code);
        }
    }

    void addCountry(const QString& code)
    {
        if (countryOf(m_draft, code))
            return;
        m_draft = withCountry(std::move(m_draft), code);
        addCountryCard(code);
        refresh();
    }

    struct CountryCard {
        QWidget* card = nullptr;
        QToolButton* toggle = nullptr;
        QLabel* label = nullptr;
        QWidget* body = nullptr;
        QVBoxLayout* states = nullptr;
        bool built = false;
        std::map<QString, QWidget*> stateRows;
    };

    void addCountryCard(const QString& code)
    {
        const auto& p = RootScope::translationsOf(this).shippingPrices();
        const Theme& theme = RootScope::themeOf(this);
        CountryCard entry;
        entry.card = new QWidget(m_body);
        entry.card->setObjectName(QStringLiteral("countryCard-") + code);
        entry.card->setAttribute(Qt::WA_StyledBackground);
        entry.card->setStyleSheet(QStringLiteral("#%1 { border: 1px solid %2; border-radius: 12px; }")
                                      .arg(entry.card->objectName(), theme.colors.outlineVariant.name()));
        auto* column = new QVBoxLayout(entry.card);
        column->setContentsMargins(8, 4, 8, 8);
        auto* head = new QHBoxLayout;
        entry.toggle = new QToolButton(entry.card);
        entry.toggle->setObjectName(QStringLiteral("countryToggle"));
        entry.toggle->setAutoRaise(true);
        entry.toggle->setIcon(glyphIcon(icons::rounded("expand_more"), theme.colors.onSurface, 20));
        head->addWidget(entry.toggle);
        entry.label = settingsLabel(countryLabel(code), 14, 600, entry.card);
        entry.label->setObjectName(QStringLiteral("countryLabel"));
        head->addWidget(entry.label, 1);
        QToolButton* remove = deleteButton(QStringLiteral("countryDelete"), entry.card);
        head->addWidget(remove);
        column->addLayout(head);
        entry.body = new QWidget(entry.card);
        entry.body->hide();
        auto* bodyColumn = new QVBoxLayout(entry.body);
        bodyColumn->setContentsMargins(0, 0, 0, 0);
        auto* addStates = new QPushButton(glyphIcon(icons::rounded("add_location_alt"), theme.colors.primary, 18), p.addStates(),
                                          entry.body);
        addStates->setObjectName(QStringLiteral("addStates"));
        addStates->setProperty("variant", QStringLiteral("tonal"));
        bodyColumn->addWidget(addStates, 0, Qt::AlignLeading);
        entry.states = new QVBoxLayout;
        entry.states->setSpacing(6);
        bodyColumn->addLayout(entry.states);
        column->addWidget(entry.body);
        m_countriesColumn->addWidget(entry.card);
        m_cards[code] = entry;
        connect(entry.toggle, &QToolButton::clicked, this, [this, code] { setExpanded(code, !m_cards[code].body->isVisible()); });
        connect(remove, &QToolButton::clicked, this, [this, code] { removeCountry(code); });
        connect(addStates, &QPushButton::clicked, this, [this, code] { askStates(code); });
        loadStates(code);
    }

    void setExpanded(const QString& code, bool open)
    {
        CountryCard& entry = m_cards[code];
        if (open && !entry.built) {
            entry.built = true;
            if (const DraftCountry* country = countryOf(m_draft, code))
                for (const DraftState& state : country->states)
                    addStateRow(code, state);
        }
        entry.body->setVisible(open);
        entry.toggle->setIcon(glyphIcon(icons::rounded(open ? "expand_less" : "expand_more"),
                                        RootScope::themeOf(this).colors.onSurface, 20));
    }

    void addStateRow(const QString& country, const DraftState& state)
    {
        CountryCard& entry = m_cards[country];
        auto* row = new QWidget(entry.body);
        row->setObjectName(QStringLiteral("stateCard-") + state.code);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(4, 0, 0, 0);
        line->setSpacing(8);
        QLabel* label = settingsLabel(stateLabel(country, state.code), 13, 500, row);
        label->setObjectName(QStringLiteral("stateLabel"));
        label->setMinimumWidth(120);
        line->addWidget(label, 1);
        const auto& prices = RootScope::translationsOf(this).shippingPrices();
        const std::pair<const char*, QString> kinds[] = {{"home", prices.rateHome()}, {"desk", prices.rateDesk()},
                                                         {"pickup", prices.ratePickup()}};
        const QString code = state.code;
        for (const auto& [key, hint] : kinds) {
            auto* cell = new QVBoxLayout;
            cell->setSpacing(2);
            QLabel* caption = settingsLabel(hint, 11, 500, row);
            caption->setObjectName(QStringLiteral("rateCaption-") + QLatin1String(key));
            caption->setForegroundRole(QPalette::PlaceholderText);
            cell->addWidget(caption);
            auto* field = new QLineEdit(row);
            field->setObjectName(QStringLiteral("rate-") + QLatin1String(key));
            field->setPlaceholderText(hint);
            field->setToolTip(hint);
            field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            field->setFixedWidth(96);
            const QString k = QLatin1String(key);
            field->setText(k == QLatin1String("home") ? state.home : k == QLatin1String("desk") ? state.desk : state.pickup);
            connect(field, &QLineEdit::textEdited, this, [this, field, country, code, k](const QString& text) {
                setFieldInvalid(field, false);
                setRate(country, code, k, text);
            });
            connect(field, &QLineEdit::returnPressed, this, [this] { submit(); });
            cell->addWidget(field);
            line->addLayout(cell);
        }
        QToolButton* remove = deleteButton(QStringLiteral("stateDelete"), row);
        connect(remove, &QToolButton::clicked, this, [this, country, code] { removeState(country, code); });
        line->addWidget(remove);
        entry.states->addWidget(row);
        entry.stateRows[code] = row;
    }

    void setRate(const QString& country, const QString& state, const QString& kind, const QString& text)
    {
        for (DraftCountry& c : m_draft.countries)
            if (c.code == country)
                for (DraftState& s : c.states)
                    if (s.code == state)
                        (kind == QLatin1String("home") ? s.home : kind == QLatin1String("desk") ? s.desk : s.pickup) = text;
    }

    void removeCountry(const QString& code)
    {
        m_draft = withoutCountry(std::move(m_draft), code);
        if (auto found = m_cards.find(code); found != m_cards.end()) {
            found->second.card->deleteLater();
            m_cards.erase(found);
        }
        refresh();
    }

    void removeState(const QString& country, const QString& code)
    {
        m_draft = withoutState(std::move(m_draft), country, code);
        CountryCard& entry = m_cards[country];
        if (auto found = entry.stateRows.find(code); found != entry.stateRows.end()) {
            found->second->deleteLater();
            entry.stateRows.erase(found);
        }
    }

    void askStates(const QString& code)
    {
        std::vector<QString> held;
        if (const DraftCountry* country = countryOf(m_draft, code))
            for (const DraftState& state : country->states)
                held.push_back(state.code);
        [](QPointer<ShippingPriceCreateView> self, QString code, QCoro::Task<std::optional<std::vector<QString>>> sheet) -> QCoro::Task<> {
            const std::optional<std::vector<QString>> chosen = co_await std::move(sheet);
            if (!self || !chosen || chosen->empty() || !self->m_cards.count(code))
                co_return;
            const DraftCountry before = *countryOf(self->m_draft, code);
            self->m_draft = withStates(std::move(self->m_draft), code, *chosen);
            self->setExpanded(code, true);
            for (const DraftState& state : countryOf(self->m_draft, code)->states)
                if (std::none_of(before.states.begin(), before.states.end(), [&](const DraftState& s) { return s.code == state.code; }))
                    self->addStateRow(code, state);
        }(this, code, showAddStatesSheet(this, m_calls, code, held));
    }

    void loadStates(const QString& country)
    {
        if (m_states.count(country))
            return;
        m_states[country] = {};
        [](QPointer<ShippingPriceCreateView> self, ShippingPricesCallsRef calls, QString country) -> QCoro::Task<> {
            try {
                auto task = calls->listStates(country);
                ListResponse<State> page = co_await std::move(task);
                if (!self)
                    co_return;
                self->m_states[country] = std::move(page.data);
                self->relabel();
            } catch (...) {
            }
        }(this, m_calls, country);
    }

    // A state row's rate captions, hints and tips.
    void relabelRates(QWidget* row)
    {
        const auto& prices = RootScope::translationsOf(this).shippingPrices();
        for (const auto& [key, hint] : {std::pair{"home", prices.rateHome()}, std::pair{"desk", prices.rateDesk()},
                                        std::pair{"pickup", prices.ratePickup()}}) {
            if (auto* caption = row->findChild<QLabel*>(QStringLiteral("rateCaption-") + QLatin1String(key)))
                caption->setText(hint);
            if (auto* field = row->findChild<QLineEdit*>(QStringLiteral("rate-") + QLatin1String(key))) {
                field->setPlaceholderText(hint);
                field->setToolTip(hint);
            }
        }
    }

    void relabel()
    {
        for (auto& [code, entry] : m_cards) {
            entry.label->setText(countryLabel(code));
            for (auto& [state, row] : entry.stateRows) {
                row->findChild<QLabel*>(QStringLiteral("stateLabel"))->setText(stateLabel(code, state));
                relabelRates(row);
            }
        }
    }

    // Nothing is saved while busy, nor in edit mode before the price has
    // loaded (an empty form would wipe the stored one).
    void submit()
    {
        if (m_busy || (m_priceId && !m_loaded))
            return;
        // The name is required and a rate typed must read as a number (else it would go as none): a
        // refused check focuses the first field to mend and sends nothing.
        if (!checkShowingFirstProblem(this, [this] { const bool named = m_name->validate();
                const bool rated = ratesRead();  // every wrong rate marked, not only the first
                return named && rated;
            }))
            return;
        m_busy = true;
        m_failure.reset();
        refresh();
        [](QPointer<ShippingPriceCreateView> self, ShippingPricesCallsRef calls, PriceDraft opened, PriceDraft draft,
           std::string storeId, std::optional<QString> id, std::optional<PriceDraft> lostCreate) -> QCoro::Task<> {
            const bool editing = id.has_value();
            std::exception_ptr failure;
            bool created = false;  // the failure, if any, is the create's
            std::optional<PriceDraft> toldAt;  // the base of the next save once a change on both sides was told
            try {
                if (lostCreate && !id) {
                    // The create whose answer was lost may have made the price: save over it, never beside it.
                    auto listing = calls->listPrices(QString::fromStdString(storeId));
                    const ListResponse<ShippingPrice> listed = co_await std::move(listing);
                    const std::optional<std::string> landed = landedCreate(listed.data, createBody(*lostCreate, storeId));
                    if (landed) {
                        id = QString::fromStdString(*landed);
                        opened = *lostCreate;
                    }
                }
                if (id) {
                    // The price as the server holds it now: what changed elsewhere meanwhile stays.
                    auto finding = calls->findPrice(*id);
                    const ShippingPrice fresh = co_await std::move(finding);
                    // A rate or detail changed here and there to another value is told, not written over.
                    toldAt = toldBase(opened, draft, draftFromPrice(fresh));
                    if (toldAt)
                        throw selvo::model::ChangedOnBoth({});
                    ShippingPriceUpdate body = updateBody(opened, draft, fresh.prices);
                    auto task = calls->updatePrice(std::move(body), *id);
                    co_await std::move(task);
                } else {
                    created = true;
                    auto task = calls->createPrice(createBody(draft, storeId));
                    co_await std::move(task);
                }
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self)
                co_return;
            self->m_busy = false;
            // A create that may have been carried out is looked for before the next one; a failure of
            // that look or of the save over what it found leaves the question open.
            if (!failure)
                self->m_lostCreate.reset();
            else if (created)
                self->m_lostCreate = mayHaveLanded(failure) ? std::optional(draft) : std::nullopt;
            if (toldAt)
                self->m_opened = *toldAt;  // the next save sends the values typed here
            if (failure && toldAt) {
                self->m_failure = Wording([](const i18n::Translations& t) { return t.shippingPrices().changedMeanwhile(); });
                showErrorSnackBar(self, *self->m_failure);
                self->refresh();
                co_return;
            }
            if (failure) {
                self->m_failure = failureWording(failure);
                showErrorSnackBar(self, [why = *self->m_failure](const i18n::Translations& t) {
                    return t.shippingPrices().saveFailed(why.in(t));
                });
                self->refresh();
                co_return;
            }
            self->m_opened = draft;  // saved: the page's own close asks only about what was typed meanwhile
            self->refresh();
            showSuccessSnackBar(self, [updated = editing](const i18n::Translations& t) {
                return updated ? t.shippingPrices().priceUpdated() : t.shippingPrices().priceCreated();
            });
            if (Navigation* navigation = Navigation::of(self))
                navigation->pop();
        }(this, m_calls, m_opened, m_draft, m_storeId.toStdString(), m_priceId, m_lostCreate);
    }

    // Marks each rate field whose text reads as no number; a folded country holding one opens.
    bool ratesRead()
    {
        bool read = true;
        for (auto& [code, entry] : m_cards)
            for (QLineEdit* field : entry.card->findChildren<QLineEdit*>()) {
                if (!field->objectName().startsWith(QLatin1String("rate-")))
                    continue;
                const bool wrong = !field->text().trimmed().isEmpty() && !rateFromText(field->text());
                setFieldInvalid(field, wrong);
                field->setToolTip(wrong ? RootScope::translationsOf(this).g().validators().numeric() : field->placeholderText());
                if (wrong && read && !entry.body->isVisible())
                    setExpanded(code, true);
                read = read && !wrong;
            }
        return read;
    }

    ShippingPricesCallsRef m_calls;
    QString m_storeId;
    std::optional<QString> m_priceId;
    PriceDraft m_draft;
    PriceDraft m_opened;  // as loaded: an update sends what changed from it
    bool m_busy = false;
    bool m_loaded = false;
    std::optional<Wording> m_failure;  // the load's or the save's
    std::optional<PriceDraft> m_lostCreate;  // sent by a create that may have landed without its answer
    std::optional<std::vector<Country>> m_countries;
    std::optional<Wording> m_countriesFailed;
    std::map<QString, std::vector<State>> m_states;
    std::map<QString, CountryCard> m_cards;
    QLabel* m_title;
    BusyButton* m_submit;
    QLabel* m_error;
    QStackedWidget* m_stack;
    QWidget* m_body;
    QVBoxLayout* m_bodyColumn;
    SettingsTextField* m_name = nullptr;
    QPushButton* m_selector = nullptr;
    QVBoxLayout* m_countriesColumn = nullptr;
};

}  // namespace

QWidget* createShippingPriceCreateView(const QString& storeId, const std::optional<QString>& shippingPriceId,
                                      ShippingPricesCallsRef calls, QWidget* parent)
{
    return new ShippingPriceCreateView(storeId, shippingPriceId, std::move(calls), parent);
}

}  // namespace selvo::ui::shipping_prices
