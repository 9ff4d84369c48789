#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_rules.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"
#include "selvo_deroruda/src/settings/store_settings/identity/settings_index_edits.h"
#include "selvo_deroruda/src/settings/store_settings/identity/store_address_dialog.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

const Wording kTitle = [](const i18n::Translations& t) { return t.settingsView().general().locationAndAddress(); };

// The country of the store's main address, changed through the address dialog.
class LocationSettingsView final : public SettingsPage {
public:
    LocationSettingsView(QString storeId, QWidget* parent) : SettingsPage(parent), m_storeId(std::move(storeId))
    {
        setObjectName(QStringLiteral("locationSettingsView"));
    }

protected:
    void build() override
    {
        m_stores = RootScope::of(this)->holder<ReraviriStoresBloc>();
        m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
        const Theme& theme = RootScope::themeOf(this);
        auto* card = new SelvoCard(this);
        card->setObjectName(QStringLiteral("locationCard"));
        card->contentLayout()->setContentsMargins(16, 12, 8, 12);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(new GlyphView(icons::rounded("location_on"), theme.colors.onSurfaceVariant, 24, card));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        lines->addWidget(settingsCaption(kTitle, 16, 500, card, this));
        m_country = settingsLabel(QString(), 13, 400, card);
        m_country->setObjectName(QStringLiteral("locationCountry"));
        m_country->setForegroundRole(QPalette::PlaceholderText);
        lines->addWidget(m_country);
        row->addLayout(lines, 1);
        auto* edit = new QToolButton(card);
        edit->setObjectName(QStringLiteral("locationEdit"));
        edit->setAutoRaise(true);
        edit->setIcon(glyphIcon(icons::rounded("edit"), theme.colors.primary, 20));
        edit->setIconSize(QSize(20, 20));
        edit->setFixedSize(36, 36);
        connect(edit, &QToolButton::clicked, this, [this] {
            if (const Store* store = m_writer->store())
                showStoreAddressDialog(this, m_writer, store->address);
        });
        row->addWidget(edit);
        card->contentLayout()->addLayout(row);
        content()->addWidget(card);
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
        render();
    }

private:
    void render()
    {
        setTitle(kTitle.in(RootScope::translationsOf(this)));
        const Store* store = m_writer->store();
        setLoading(store == nullptr);
        if (store)
            m_country->setText(
                settingsCountryName(*store, RootScope::translationsOf(this).settingsView().general().algeria()));
    }
    void retranslate() override { render(); }

    QString m_storeId;
    ReraviriStoresBloc* m_stores = nullptr;
    StoreSettingsWriter* m_writer = nullptr;
    QLabel* m_country = nullptr;
};

}  // namespace

QWidget* createLocationSettingsView(const QString& storeId, QWidget* parent)
{
    return new LocationSettingsView(storeId, parent);
}

}  // namespace selvo::ui::store_settings
