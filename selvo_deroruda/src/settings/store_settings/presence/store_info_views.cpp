#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/kit/core/theme_recolour.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_page.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"

#include <nlohmann/json.hpp>

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#ifndef SELVO_SUPPORT_EMAIL
#define SELVO_SUPPORT_EMAIL "support@selvo.dz"
#endif

namespace selvo::ui::store_settings {

namespace {

constexpr std::string_view kCartsKey = "abandonedCartsRecoveryDisabled";

// The storefront key and the store id of the current store, each copied by its button.
class ApiKeysSettingsView final : public PresencePage {
public:
    explicit ApiKeysSettingsView(QWidget* parent) : PresencePage({}, parent) { setObjectName(QStringLiteral("apiKeysSettingsView")); }

private:
    void build() override
    {
        showTitle();
        auto* card = new SelvoCard(this);
        card->setObjectName(QStringLiteral("apiKeysCard"));
        m_key = keyRow(QStringLiteral("apiKeyRow"), QStringLiteral("STOREFRONT_API_KEY"), card);
        card->contentLayout()->addWidget(settingsDivider(56, card));
        m_id = keyRow(QStringLiteral("storeIdRow"), QStringLiteral("STORE ID"), card);
        content()->addWidget(card);
        content()->addStretch(1);
        followStores();
    }

    void showTitle() { setTitle(RootScope::translationsOf(this).settingsView().titles().apiKeys()); }
    void retranslate() override
    {
        PresencePage::retranslate();
        showTitle();
    }

    QLabel* keyRow(const QString& name, const QString& title, SelvoCard* card)
    {
        PresenceRow row = presenceRow(name, icons::rounded("key"), card);
        row.title->setText(title);
        row.subtitle->setObjectName(name + QStringLiteral("Value"));
        row.subtitle->setTextInteractionFlags(Qt::TextSelectableByMouse);
        row.subtitle->setWordWrap(true);
        auto* copy = presenceIconButton(name + QStringLiteral("Copy"), icons::rounded("content_copy"),
                                        RootScope::themeOf(this).colors.primary, row.row);
        QLabel* value = row.subtitle;
        connect(copy, &QToolButton::clicked, this, [this, value] {
            UrlLauncher::of(this)->copyText(value->text());
            showSuccessSnackBar(this, [](const i18n::Translations& t) { return t.settingsView().messages().codeCopiedSuccessfully(); });
        });
        row.trailing->addWidget(copy);
        card->contentLayout()->addWidget(row.row);
        return value;
    }

    void render(const Store& store) override
    {
        m_key->setText(QString::fromStdString(store.getApiKey()));
        m_id->setText(QString::fromStdString(store.id));
    }

    QLabel* m_key = nullptr;
    QLabel* m_id = nullptr;
};

// One switch: on while the store's metadata holds `true` under the key.
class AbandonedCartsSettingsView final : public PresencePage {
public:
    AbandonedCartsSettingsView(QString storeId, QWidget* parent) : PresencePage(std::move(storeId), parent)
    {
        setObjectName(QStringLiteral("abandonedCartsSettingsView"));
    }

private:
    void build() override
    {
        takeStores();
        m_writer = new StoreSettingsWriter(this, m_stores, m_storeId);
        auto* card = new SelvoCard(this);
        card->setObjectName(QStringLiteral("abandonedCartsCard"));
        m_row = presenceRow(QStringLiteral("abandonedCartsRow"), icons::rounded("shopping_cart"), card);
        m_switch = new ToggleSwitch(m_row.row);
        m_switch->setObjectName(QStringLiteral("abandonedCartsSwitch"));
        m_switch->setCheckable(true);
        m_switch->setFixedSize(52, 32);
        connect(m_switch, &QAbstractButton::clicked, this, [this](bool on) {
            // The switch shows the stored value until the holder has taken the write.
            m_writer->writeDetached([on](const Store& store) { return std::optional(metadataUpdate(store, kCartsKey, Json(on))); },
                                    standardFeedback());
            redraw();
        });
        m_row.trailing->addWidget(m_switch);
        card->contentLayout()->addWidget(m_row.row);
        content()->addWidget(card);
        content()->addStretch(1);
        connect(m_writer, &StoreSettingsWriter::settled, this, [this] { redraw(); });
        followStores();
    }

    void render(const Store& store) override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().orders();
        setTitle(t.disableAbandonedCarts());
        m_row.title->setText(t.disableAbandonedCarts());
        m_row.subtitle->setText(t.abandonedCartsWillNotBeSaved());
        const Json stored = store.metadata[kCartsKey];
        m_switch->setChecked(stored.isBool() && stored->get<bool>());
    }

    StoreSettingsWriter* m_writer = nullptr;
    PresenceRow m_row{};
    ToggleSwitch* m_switch = nullptr;
};

// The deletion is asked for by e-mail to the support team; nothing is sent to the platform.
class DeleteStoreSettingsView final : public PresencePage {
public:
    explicit DeleteStoreSettingsView(QWidget* parent) : PresencePage({}, parent)
    {
        setObjectName(QStringLiteral("deleteStoreSettingsView"));
    }

private:
    void build() override
    {
        const Wording title = [](const i18n::Translations& t) { return t.settingsView().titles().deleteStore(); };
        const auto methodsText = [](const QString& (i18n::TranslationsSettingsViewShippingMethodsAr::*text)() const) -> Wording {
            return [text](const i18n::Translations& t) { return (t.settingsView().shippingMethods().*text)(); };
        };
        showTitle();
        const Theme& theme = RootScope::themeOf(this);
        auto* card = new SelvoCard({.color = theme.colors.errorContainer}, this);
        card->setObjectName(QStringLiteral("deleteStoreCard"));
        auto* column = new QVBoxLayout;
        column->setContentsMargins(20, 24, 20, 20);
        column->setSpacing(12);
        column->addWidget(new GlyphView(icons::warning(), theme.colors.error, 48, card), 0, Qt::AlignHCenter);
        auto* heading = settingsCaption(title, 22, 700, card, this);
        heading->setAlignment(Qt::AlignCenter);
        heading->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.error.name()));
        column->addWidget(heading);
        auto* text = settingsCaption(methodsText(&i18n::TranslationsSettingsViewShippingMethodsAr::deleteStoreWarning), 14, 400,
                                     card, this);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        text->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onErrorContainer.name()));
        column->addWidget(text);
        auto* button = new QPushButton(glyphIcon(icons::rounded("delete_forever"), theme.colors.error, 18), QString(), card);
        showWording(button, title, this);
        button->setObjectName(QStringLiteral("deleteStoreButton"));
        button->setStyleSheet(QStringLiteral("QPushButton { color: %1; background: transparent; border: 1px solid %1;"
                                             " border-radius: 20px; min-height: 40px; }"
                                             "QPushButton:pressed { background: %2; }")
                                  .arg(theme.colors.error.name(), withOpacity(theme.colors.error, 0.1).name(QColor::HexArgb)));
        connect(button, &QPushButton::clicked, this, [this] {
            const auto& methods = RootScope::translationsOf(this).settingsView().shippingMethods();
            openLinkOrTell(this, supportMailto(QStringLiteral(SELVO_SUPPORT_EMAIL), methods.deleteMyStore(), methods.deleteMyStore2()));
        });
        column->addWidget(button);
        card->contentLayout()->addLayout(column);
        content()->addWidget(card);
        auto* note = settingsCaption(methodsText(&i18n::TranslationsSettingsViewShippingMethodsAr::forAnyInquiryOrIssueYou), 12,
                                     400, this, this);
        note->setAlignment(Qt::AlignCenter);
        note->setWordWrap(true);
        setRoleColour(note, QPalette::WindowText, &ColorScheme::onSurface, 0.6);
        content()->addWidget(note);
        content()->addStretch(1);
        followStores();
    }

    void render(const Store&) override {}
    void showTitle() { setTitle(RootScope::translationsOf(this).settingsView().titles().deleteStore()); }
    void retranslate() override
    {
        PresencePage::retranslate();
        showTitle();
    }
};

}  // namespace

PresencePage::PresencePage(QString storeId, QWidget* parent) : SettingsPage(parent), m_storeId(std::move(storeId)) {}

const Store* PresencePage::store() const
{
    if (!m_stores)
        return nullptr;
    if (m_storeId.isEmpty())
        return m_stores->state().store ? &*m_stores->state().store : nullptr;
    return routeStore(m_stores->state(), m_storeId);
}

void PresencePage::takeStores()
{
    auto* scope = RootScope::of(this);
    m_stores = scope ? scope->holder<ReraviriStoresBloc>() : nullptr;
}

void PresencePage::followStores()
{
    if (!m_stores)
        takeStores();
    if (m_stores)
        connect(m_stores, &ReraviriStoresBloc::stateChanged, this, [this] { redraw(); });
    redraw();
}

void PresencePage::redraw()
{
    const Store* store = this->store();
    setLoading(!store);
    if (store)
        render(*store);
}

QToolButton* presenceIconButton(const QString& name, const Glyph& glyph, const QColor& color, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(glyphIcon(glyph, color, 20));
    button->setIconSize(QSize(20, 20));
    return button;
}

PresenceRow presenceRow(const QString& name, const Glyph& icon, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(16, 10, 8, 10);
    line->setSpacing(16);
    line->addWidget(new GlyphView(icon, RootScope::themeOf(parent).colors.onSurfaceVariant, 24, row));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto* title = settingsLabel(QString(), 15, 500, row);
    title->setObjectName(name + QStringLiteral("Title"));
    // Both lines wrap: on one line the longer French ones widened the page past a narrow window.
    title->setWordWrap(true);
    texts->addWidget(title);
    auto* titleBox = new QWidget(row);
    auto* titleLine = new QHBoxLayout(titleBox);
    titleLine->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(titleBox);
    auto* subtitle = settingsLabel(QString(), 13, 400, row);
    subtitle->setObjectName(name + QStringLiteral("Subtitle"));
    subtitle->setWordWrap(true);
    subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(RootScope::themeOf(parent).colors.onSurfaceVariant.name()));
    texts->addWidget(subtitle);
    line->addLayout(texts, 1);
    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(0);
    line->addLayout(trailing);
    return {row, title, titleBox, subtitle, trailing};
}

void showTextOrFlag(QWidget* holder, const QString& name, const QString& text, const QString& placeholder)
{
    auto* shown = holder->findChild<TextOrFlag*>(name, Qt::FindDirectChildrenOnly);
    if (shown && shown->property("value").toString() == text && shown->property("placeholder").toString() == placeholder)
        return;
    if (shown) {
        shown->hide();
        shown->deleteLater();
    }
    auto* value = new TextOrFlag(text, placeholder, holder);
    value->setObjectName(name);
    value->setProperty("value", text);
    value->setProperty("placeholder", placeholder);
    holder->layout()->addWidget(value);
}

QWidget* createApiKeysSettingsView(const QString&, QWidget* parent)
{
    return new ApiKeysSettingsView(parent);
}

QWidget* createAbandonedCartsSettingsView(const QString& storeId, QWidget* parent)
{
    return new AbandonedCartsSettingsView(storeId, parent);
}

QWidget* createDeleteStoreSettingsView(const QString&, QWidget* parent)
{
    return new DeleteStoreSettingsView(parent);
}

}  // namespace selvo::ui::store_settings
