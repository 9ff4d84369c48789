#include "selvo_deroruda/src/settings/store_settings/identity/store_address_dialog.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"

#include <QComboBox>
#include <QVBoxLayout>

#include <memory>

namespace selvo::ui::store_settings {

void showStoreAddressDialog(QWidget* context, StoreSettingsWriter* writer, std::optional<EmbaddedAddress> address)
{
    RootScope* scope = RootScope::of(context);
    const ReraviriStoresBloc* stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
    const Store* store = stores && stores->state().store ? &*stores->state().store : nullptr;
    auto draft = std::make_shared<AddressDraft>(addressDraft(address, store));

    const Theme& theme = RootScope::themeOf(context);

    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* countryLabel = settingsLabel(QString(), 13, 500, fields);
    countryLabel->setObjectName(QStringLiteral("addressCountryLabel"));
    showWording(countryLabel, [](const i18n::Translations& in) { return in.settingsView().countries().country(); }, context);
    column->addWidget(countryLabel);
    auto* country = new QComboBox(fields);
    country->setObjectName(QStringLiteral("addressCountryField"));
    country->setMinimumHeight(48);
    country->setMinimumWidth(320);
    country->setStyleSheet(QStringLiteral("QComboBox { border: 1px solid %1; border-radius: 12px; padding: 0 12px; }")
                               .arg(theme.colors.outline.name()));
    const QIcon globe = glyphIcon(icons::rounded("public"), theme.colors.onSurfaceVariant, 20);
    for (const StoreCountryConfig& entry : draft->countries)
        country->addItem(globe, QString::fromStdString(entry.nativeName), QString::fromStdString(entry.code));
    if (draft->selected)
        country->setCurrentIndex(int(*draft->selected));
    QObject::connect(country, &QComboBox::activated, fields,
                     [draft](int index) { draft->pick(std::size_t(std::max(index, 0))); });
    column->addWidget(country);
    if (draft->countries.empty()) {
        // No configured country: the field shows the one the address keeps, and where countries are added.
        country->addItem(globe, QString(), draft->country);
        showInLanguage(country, context, [country, draft](const i18n::Translations& in) {
            country->setItemText(0, unconfiguredCountryLabel(*draft, in.settingsView().general().algeria()));
        });
        country->setEnabled(false);
        auto* hint = settingsLabel(QString(), 12, 400, fields);
        hint->setObjectName(QStringLiteral("addressCountryHint"));
        showWording(
            hint, [](const i18n::Translations& in) { return in.settingsView().sectionSubtitles().manageCountriesStoreOperatesIn(); },
            context);
        hint->setForegroundRole(QPalette::PlaceholderText);
        hint->setWordWrap(true);
        column->addWidget(hint);
    }

    FormDialog::Options options;
    const bool editing = draft->editing;
    options.title = [editing](const i18n::Translations& in) { return editing ? in.app().general().edit() : in.app().general().save(); };
    options.fields = fields;
    options.showCancelButton = true;
    options.submitLabel = [editing](const i18n::Translations& in) {
        return editing ? in.app().general().update() : in.app().general().save();
    };
    auto opened = std::make_shared<std::optional<EmbaddedAddress>>(std::move(address));
    options.onSubmit = submitWrite(
        writer,
        [draft, opened]() -> StoreSettingsWriter::Build {
            return [opened, chosen = confirmedAddress(*draft)](const Store& store) {
                // A country a teammate set meanwhile to another than the one picked is told, not
                // written over; the next save sends the pick.
                if (*opened && store.address)
                    refuseChangedOnBoth((*opened)->country, chosen.country, store.address->country);
                StoreUpdate update;
                update.address = addressOver(*opened, chosen, store.address);
                return std::optional(update);
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("storeAddressDialog"));
    openFormDialog(context, dialog);
}

}  // namespace selvo::ui::store_settings
