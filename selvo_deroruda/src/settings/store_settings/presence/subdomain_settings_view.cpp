#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_page.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

const Wording kSubdomainOpenFailed = [](const i18n::Translations& t) { return t.settingsView().messages().linkOpenFailed(); };

// The slug dialog: required, then the slug rule; the server's `slug` message
// under the field. Saves the text exactly as typed, once it differs from `slug`.
void openSubdomainDialog(QWidget* context, StoreSettingsWriter* writer, const QString& slug)
{
    const FieldRules rules = fieldRules();
    auto* fields = new QWidget;
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(0, 0, 0, 0);
    auto* field = new SettingsTextField({.name = QStringLiteral("subdomainField"),
                                         .label = [](const i18n::Translations& in) { return in.settingsView().subdomain().subdomain2(); },
                                         .icon = icons::rounded("link"),
                                         .rules = {rules.required(),
                                                   [](const QString& text) { return slugValidator(text); }}},
                                        fields);
    field->setText(slug);
    column->addWidget(field);

    FormDialog::Options options;
    options.fields = fields;
    options.showCancelButton = true;
    options.validate = [field] { return field->validate(); };
    options.onErrors = [field](const std::optional<SelvoValidationException>& error) {
        std::optional<QString> message;
        if (error)
            if (const auto text = error->getFieldMessage("slug"))
                message = QString::fromStdString(*text);
        field->setServerMessage(message);
    };
    options.onSubmit = submitWrite(
        writer,
        [field, slug]() -> StoreSettingsWriter::Build {
            if (field->text() == slug)
                return {};
            return [slug = field->text().toStdString()](const Store&) {
                StoreUpdate update;
                update.slug = slug;
                return std::optional(update);
            };
        },
        standardFeedback());
    auto* dialog = new FormDialog(std::move(options));
    dialog->setObjectName(QStringLiteral("subdomainDialog"));
    QObject::connect(field, &SettingsTextField::submitted, dialog, &FormDialog::submit);
    openFormDialog(context, dialog);
}

class SubdomainSettingsView final : public PresencePage {
public:
    SubdomainSettingsView(QString storeId, QWidget* parent) : PresencePage(std::move(storeId), parent)
    {
        setObjectName(QStringLiteral("subdomainSettingsView"));
    }

private:
    void build() override
    {
        takeStores();
        m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
        auto* card = new SelvoCard({.onTap = [this] { openAddress(); }}, this);
        card->setObjectName(QStringLiteral("subdomainCard"));
        card->setCursor(Qt::PointingHandCursor);
        tapOnKeys(card, [this] { openAddress(); });  // before its own Edit, which does another thing
        m_row = presenceRow(QStringLiteral("subdomainRow"), icons::rounded("link"), card);
        m_row.title->hide();
        auto* edit = presenceIconButton(QStringLiteral("subdomainEdit"), icons::rounded("edit"),
                                        RootScope::themeOf(this).colors.primary, m_row.row);
        connect(edit, &QToolButton::clicked, this, [this] {
            if (const Store* store = this->store())
                openSubdomainDialog(this, m_writer, QString::fromStdString(store->slug));
        });
        m_row.trailing->addWidget(edit);
        card->contentLayout()->addWidget(m_row.row);
        content()->addWidget(card);
        content()->addStretch(1);
        followStores();
    }

    void render(const Store& store) override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().subdomain();
        setTitle(t.subdomain());
        const QString slug = QString::fromStdString(store.slug);
        showTextOrFlag(m_row.titleBox, QStringLiteral("subdomainAddress"), slug.isEmpty() ? QString() : subdomainText(slug),
                       t.subdomainName());
        m_row.subtitle->setText(t.subdomain());
    }

    void openAddress()
    {
        const Store* store = this->store();
        if (!store)
            return;
        const auto url = subdomainAddress(QString::fromStdString(store->slug));
        if (!url)
            showErrorSnackBar(this, kSubdomainOpenFailed);
        else
            openLinkOrTell(this, *url, {.external = true, .failure = kSubdomainOpenFailed});
    }

    StoreSettingsWriter* m_writer = nullptr;
    PresenceRow m_row{};
};

}  // namespace

QWidget* createSubdomainSettingsView(const QString& storeId, QWidget* parent)
{
    return new SubdomainSettingsView(storeId, parent);
}

}  // namespace selvo::ui::store_settings
