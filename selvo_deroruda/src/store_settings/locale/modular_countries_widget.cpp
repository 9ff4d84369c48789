#include "selvo/core/list_response.h"
#include "selvo/reference/country.h"
#include "selvo/reference/country_repository.h"
#include "selvo/selvo.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/core/painting.h"
#include "selvo_deroruda/src/core/root_scope.h"
#include "selvo_deroruda/src/core/theme.h"
#include "selvo_deroruda/src/store_settings/locale/locale_rules.h"
#include "selvo_deroruda/src/store_settings/locale/locale_screens.h"
#include "selvo_deroruda/src/store_settings/settings_page.h"
#include "selvo_deroruda/src/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/store_settings/widgets/shared_settings_widgets.h"
#include "selvo_deroruda/widgets/animated_logo.h"
#include "selvo_deroruda/widgets/language/flag_text.h"
#include "selvo_deroruda/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

// The store's countries and default, each change saved to the current store
// at once; the last country is never removed.
class ModularCountriesWidget final : public QWidget {
public:
    explicit ModularCountriesWidget(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("modularCountries"));
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(8);
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        if (m_stores || !RootScope::of(this))
            return;
        m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { follow(); });
        follow();
        load();
    }

private:
    [[nodiscard]] const Store* current() const
    {
        return m_stores && m_stores->state().store ? &*m_stores->state().store : nullptr;
    }

    // Takes the store's values when they differ from the ones last taken, and
    // whenever another store became current (its list is never saved into the
    // next store).
    void follow()
    {
        const Store* store = current();
        const std::optional<std::string> id = store ? std::optional(store->id) : std::nullopt;
        const std::optional<StoreConfigs> configs = store ? store->configs : std::nullopt;
        const bool otherStore = id != m_storeId;
        bool react = otherStore || configs.has_value() != m_configs.has_value();
        if (!react && configs && m_configs)
            react = configs->countries.size() != m_configs->countries.size() ||
                    configs->selectedCountry != m_configs->selectedCountry;
        m_configs = configs;
        if (otherStore) {
            m_storeId = id;
            delete m_writer;
            m_writer = id ? new StoreSettingsWriter(this, m_stores, QString::fromStdString(*id)) : nullptr;
        }
        if (react) {
            m_selected.clear();
            m_default.reset();
            if (configs) {
                for (const StoreCountryConfig& country : configs->countries)
                    if (std::find(m_selected.begin(), m_selected.end(), country.code) == m_selected.end())
                        m_selected.push_back(country.code);
                m_default = configs->selectedCountry;
            }
        }
        render();
    }

    void load()
    {
        m_failed = false;
        m_reference.reset();
        render();
        [](QPointer<ModularCountriesWidget> self) -> QCoro::Task<> {
            try {
                auto task = sv.countries.list();
                ListResponse<Country> page = co_await std::move(task);
                if (self)
                    self->m_reference = std::move(page.data);
            } catch (...) {
                if (self)
                    self->m_failed = true;
            }
            if (self)
                self->render();
        }(this);
    }

    [[nodiscard]] const Country* reference(const std::string& code) const
    {
        if (!m_reference)
            return nullptr;
        for (const Country& country : *m_reference)
            if (country.code == code)
                return &country;
        return nullptr;
    }

    void render()
    {
        while (QLayoutItem* item = m_column->takeAt(0)) {
            if (QWidget* old = item->widget())
                old->deleteLater();
            delete item;
        }
        const auto& texts = RootScope::translationsOf(this);
        if (!current() || (!m_reference && !m_failed)) {
            auto* logo = new SelvoAnimatedLogo(this);
            logo->setObjectName(QStringLiteral("countriesLoading"));
            logo->setFixedSize(32, 32);
            m_column->addWidget(logo, 0, Qt::AlignCenter);
            return;
        }
        if (m_failed) {
            m_column->addWidget(new SettingsErrorState(texts.app().general().error(), [this] { load(); }, this));
            return;
        }
        const auto& t = texts.settingsView().countries();
        if (m_selected.empty()) {
            m_column->addWidget(new SettingsEmptyState(icons::rounded("public"), t.noCountriesAddedYet(),
                                                       texts.app().general().add(),
                                                       m_saving ? std::function<void()>{} : [this] { add(); }, this));
            return;
        }
        for (std::size_t i = 0; i < m_selected.size(); ++i)
            if (const Country* country = reference(m_selected[i])) {
                if (i > 0)
                    m_column->addWidget(settingsDivider(0, this));
                m_column->addWidget(tile(*country));
            }
        m_column->addWidget(settingsDivider(0, this));
        m_column->addWidget(new SettingsAddButton(t.addCountry(), m_saving ? std::function<void()>{} : [this] { add(); }, this));
        if (m_saving) {
            auto* busy = new SelvoAnimatedLogo(this);
            busy->setObjectName(QStringLiteral("countriesSaving"));
            busy->setFixedSize(24, 24);
            m_column->addWidget(busy, 0, Qt::AlignCenter);
        }
        m_column->addStretch(1);
    }

    QWidget* tile(const Country& country)
    {
        const Theme& theme = RootScope::themeOf(this);
        const auto& texts = RootScope::translationsOf(this);
        const bool isDefault = m_default == country.code;
        auto* box = new QWidget(this);
        box->setObjectName(QStringLiteral("countryTile-") + QString::fromStdString(country.code));
        box->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        box->setAttribute(Qt::WA_StyledBackground);
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(8, 6, 4, 6);
        row->setSpacing(12);
        auto* flag = new QLabel(countryFlag(QString::fromStdString(country.code)), box);
        flag->setFont(flagFont(22));
        flag->setFixedSize(44, 44);
        flag->setAlignment(Qt::AlignCenter);
        flag->setStyleSheet(QStringLiteral("background: %1; border-radius: 12px;")
                                .arg((isDefault ? theme.colors.primaryContainer : theme.colors.surfaceContainerHighest).name()));
        row->addWidget(flag);
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(settingsLabel(QString::fromStdString(country.name), 14, 500, box));
        QLabel* code = settingsLabel(QString::fromStdString(country.code).toUpper(), 12, 400, box);
        code->setForegroundRole(QPalette::PlaceholderText);
        lines->addWidget(code);
        row->addLayout(lines, 1);
        if (isDefault) {
            QLabel* badge = settingsLabel(texts.settingsView().currencies().defaultLabel(), 12, 600, box);
            badge->setObjectName(QStringLiteral("countryDefaultBadge"));
            badge->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 10px; padding: 2px 8px;")
                                     .arg(theme.colors.primary.name(), theme.colors.onPrimary.name()));
            row->addWidget(badge);
        }
        auto* more = new QToolButton(box);
        more->setObjectName(QStringLiteral("countryMenu"));
        more->setAutoRaise(true);
        more->setIcon(glyphIcon(icons::rounded("more_vert"), theme.colors.onSurfaceVariant, 20));
        more->setEnabled(!m_saving);
        auto* menu = new QMenu(more);
        const std::string countryCode = country.code;
        if (!isDefault)
            menu->addAction(glyphIcon(icons::rounded("star_outline"), theme.colors.onSurface, 18),
                            texts.settingsView().countries().setAsDefault(), this, [this, countryCode] { setDefault(countryCode); })
                ->setObjectName(QStringLiteral("countrySetDefault"));
        if (m_selected.size() > 1)
            menu->addAction(glyphIcon(icons::rounded("delete_outline"), theme.colors.error, 18),
                            texts.app().general().deleteLabel(), this, [this, countryCode] { remove(countryCode); })
                ->setObjectName(QStringLiteral("countryDelete"));
        more->setMenu(menu);
        more->setPopupMode(QToolButton::InstantPopup);
        row->addWidget(more);
        if (isDefault)
            box->setStyleSheet(QStringLiteral("#%1 { background: %2; border: 1.5px solid %3; border-radius: 12px; }")
                                   .arg(box->objectName(), withOpacity(theme.colors.primaryContainer, 0.3).name(QColor::HexArgb),
                                        withOpacity(theme.colors.primary, 0.5).name(QColor::HexArgb)));
        return box;
    }

    void add()
    {
        std::vector<Country> offered;
        for (const Country& country : m_reference.value_or(std::vector<Country>{}))
            if (std::find(m_selected.begin(), m_selected.end(), country.code) == m_selected.end())
                offered.push_back(country);
        const auto& texts = RootScope::translationsOf(this);
        if (offered.empty()) {
            showErrorSnackBar(this, texts.settingsView().countries().allCountriesHaveBeenAdded());
            return;
        }
        [](QPointer<ModularCountriesWidget> self, std::vector<Country> offered, QString title) -> QCoro::Task<> {
            auto panel = showSettingsSearchableListPanel<Country>(
                self, std::move(title), std::move(offered),
                [](const Country& c) { return QString::fromStdString(c.code + " " + c.name); },
                [](const Country& c) {
                    return SettingsPickRow{countryFlag(QString::fromStdString(c.code)), true,
                                           QString::fromStdString(c.name), QString::fromStdString(c.code).toUpper()};
                });
            const std::optional<Country> chosen = co_await std::move(panel);
            if (!chosen || !self)
                co_return;
            self->m_selected.push_back(chosen->code);
            if (!self->m_default)
                self->m_default = chosen->code;
            self->save();
        }(this, std::move(offered), texts.settingsView().countries().addCountry());
    }

    void setDefault(const std::string& code)
    {
        m_default = code;
        save();
    }

    void remove(const std::string& code)
    {
        if (m_selected.size() < 2)
            return;
        std::erase(m_selected, code);
        if (m_default == code)
            m_default = m_selected.front();
        save();
    }

    // Sends the selection in reference-list order, built on the current store
    // when the write leaves (after the previous one was taken).
    void save()
    {
        render();
        if (!m_writer)
            return;
        if (!m_default && !m_selected.empty()) {
            showErrorSnackBar(this, RootScope::translationsOf(this).settingsView().countries().selectDefaultCountry());
            return;
        }
        List<StoreCountryConfig> countries;
        std::vector<StoreCountryConfig> rows;
        for (const Country& country : m_reference.value_or(std::vector<Country>{}))
            if (std::find(m_selected.begin(), m_selected.end(), country.code) != m_selected.end())
                rows.push_back({country.code, country.name, country.name});
        countries = List<StoreCountryConfig>(std::move(rows));
        const std::optional<std::string> selected = m_default;
        m_saving = true;
        render();
        [](QPointer<ModularCountriesWidget> self, QPointer<StoreSettingsWriter> writer, List<StoreCountryConfig> countries,
           std::optional<std::string> selected) -> QCoro::Task<> {
            bool sent = false;
            try {
                auto task = writer->write([countries, selected](const Store& store) {
                    StoreConfigs configs = configsOf(store);
                    configs.countries = countries;
                    configs.selectedCountry = selected;
                    return std::optional(configsUpdate(std::move(configs)));
                });
                sent = co_await std::move(task);
            } catch (...) {
            }
            if (!self)
                co_return;
            if (!sent)
                showErrorSnackBar(self, RootScope::translationsOf(self).app().general().error());
            self->m_saving = false;
            self->render();
        }(this, m_writer, std::move(countries), selected);
    }

    QPointer<ReraviriStoresBloc> m_stores;
    StoreSettingsWriter* m_writer = nullptr;
    std::optional<std::string> m_storeId;
    std::optional<StoreConfigs> m_configs;
    std::optional<std::vector<Country>> m_reference;
    bool m_failed = false;
    std::vector<std::string> m_selected;
    std::optional<std::string> m_default;
    bool m_saving = false;
    QVBoxLayout* m_column;
};

}  // namespace

QWidget* createModularCountriesWidget(QWidget* parent)
{
    return new ModularCountriesWidget(parent);
}

}  // namespace selvo::ui::store_settings
