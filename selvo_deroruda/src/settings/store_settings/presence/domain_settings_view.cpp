#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/url_launcher.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_rules.h"
#include "selvo_deroruda/src/settings/store_settings/presence/domain_setup_panel.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_page.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/store_settings_writer.h"
#include "selvo_deroruda/src/kit/widgets/animated_logo.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::store_settings {

namespace {

class DomainSettingsView final : public PresencePage {
public:
    DomainSettingsView(QString storeId, StoreSettingsCallsRef calls, QWidget* parent)
        : PresencePage(std::move(storeId), parent), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("domainSettingsView"));
    }

private:
    void build() override
    {
        const Theme& theme = RootScope::themeOf(this);
        auto* card = new SelvoCard({.onTap = [this] { openDomain(); }}, this);
        card->setObjectName(QStringLiteral("domainRow"));
        card->setCursor(Qt::PointingHandCursor);
        tapOnKeys(card, [this] { openDomain(); });  // before its own buttons, which do other things
        auto* row = new QHBoxLayout;
        row->setContentsMargins(16, 12, 8, 12);
        row->setSpacing(16);
        row->addWidget(new GlyphView(icons::rounded("language"), theme.colors.onSurfaceVariant, 24, card));
        auto* lines = new QVBoxLayout;
        lines->setSpacing(2);
        auto* titleLine = new QHBoxLayout;
        titleLine->setSpacing(6);
        m_name = new QWidget(card);
        auto* nameBox = new QHBoxLayout(m_name);
        nameBox->setContentsMargins(0, 0, 0, 0);
        titleLine->addWidget(m_name);
        m_verifiedMark = new GlyphView(icons::rounded("verified"), theme.colors.primary, 18, card);
        m_verifiedMark->setObjectName(QStringLiteral("domainVerifiedMark"));
        titleLine->addWidget(m_verifiedMark);
        titleLine->addStretch(1);
        lines->addLayout(titleLine);
        m_subtitle = settingsLabel(QString(), 13, 400, card);
        m_subtitle->setStyleSheet(QStringLiteral("color: %1;").arg(theme.colors.onSurfaceVariant.name()));
        lines->addWidget(m_subtitle);
        row->addLayout(lines, 1);
        m_verify = presenceIconButton(QStringLiteral("domainVerify"), icons::rounded("refresh"), theme.colors.primary, card);
        connect(m_verify, &QToolButton::clicked, this, [this] { verify(this); });
        row->addWidget(m_verify);
        m_verifying = new SelvoAnimatedLogo(card);
        m_verifying->setObjectName(QStringLiteral("domainVerifying"));
        m_verifying->setFixedSize(20, 20);
        row->addWidget(m_verifying);
        m_delete = presenceIconButton(QStringLiteral("domainDelete"), icons::rounded("delete"), theme.colors.error, card);
        connect(m_delete, &QToolButton::clicked, this, [this] { removeDomain(this); });
        row->addWidget(m_delete);
        m_edit = presenceIconButton(QStringLiteral("domainEdit"), icons::rounded("edit"), theme.colors.primary, card);
        connect(m_edit, &QToolButton::clicked, this, [this] { openDomainSetupPanel(this, m_calls, m_storeId); });
        row->addWidget(m_edit);
        card->contentLayout()->addLayout(row);
        content()->addWidget(card);
        content()->addStretch(1);
        followStores();
    }

    void render(const Store& store) override
    {
        const auto& t = RootScope::translationsOf(this).settingsView().domain();
        setTitle(t.yourWebsiteDomain());
        m_subtitle->setText(t.yourWebsiteDomain());
        const bool hasDomain = store.domain.has_value();
        const bool verified = hasDomain && store.domain->verifiedAt.has_value();
        const QString name = hasDomain ? QString::fromStdString(store.domain->name) : QString();
        showTextOrFlag(m_name, QStringLiteral("domainName"), name, t.domainName());
        m_verifiedMark->setVisible(verified);
        m_verifiedMark->setToolTip(t.verified());
        m_verify->setToolTip(t.checkVerification());
        m_verify->setVisible(hasDomain && !verified && !m_isVerifying);
        m_verifying->setVisible(hasDomain && !verified && m_isVerifying);
        m_delete->setVisible(hasDomain);
        m_edit->setVisible(!hasDomain);
    }

    void openDomain()
    {
        const Store* store = this->store();
        if (!store || !store->domain)
            return;
        const auto url = domainAddress(QString::fromStdString(store->domain->name));
        if (!url)
            showErrorSnackBar(this, [](const i18n::Translations& t) {
                return t.settingsView().domain().errorOpeningLink();
            });
        else
            openLinkOrTell(this, *url, {.external = true, .failure = RootScope::translationsOf(this).settingsView().domain().errorOpeningLink()});
    }

    // A store in the answer becomes current; otherwise the current one is fetched again.
    void takeStore(const Json& answer)
    {
        if (!m_stores)
            return;
        if (auto store = answerStore(answer))
            m_stores->add(reraviri_stores_event::Set{std::move(*store)});
        else
            m_stores->add(reraviri_stores_event::RefreshCurrentStore{});
    }

    static QCoro::Task<> verify(DomainSettingsView* self)
    {
        if (self->m_isVerifying)
            co_return;
        QPointer<DomainSettingsView> guard(self);
        self->m_isVerifying = true;
        self->redraw();
        const QString storeId = self->m_storeId;
        try {
            auto task = self->m_calls->verifyCustomDomain(storeId);
            const Json answer = co_await std::move(task);
            if (!guard)
                co_return;
            self->takeStore(answer);
            if (answerFlag(answer, "verified"))
                showSuccessSnackBar(self, [](const i18n::Translations& t) { return t.settingsView().domain().verified(); });
        } catch (...) {
            if (!guard)
                co_return;
            showErrorSnackBar(self, failureWording(std::current_exception()));
        }
        self->m_isVerifying = false;
        self->redraw();
    }

    static QCoro::Task<> removeDomain(DomainSettingsView* self)
    {
        QPointer<DomainSettingsView> guard(self);
        auto asked = askDomainRemoval(self);
        const bool yes = co_await std::move(asked);
        if (!yes || !guard)
            co_return;
        const WriteFeedback feedback = standardFeedback();
        const LoadingBarId loading = showLoadingSnackBar(self, feedback.loading);
        const QString storeId = self->m_storeId;
        try {
            auto task = self->m_calls->removeCustomDomain(storeId);
            const Json answer = co_await std::move(task);
            if (!guard)
                co_return;
            endLoadingSnackBar(self, loading);
            self->takeStore(answer);
            showSuccessSnackBar(self, feedback.success);
        } catch (...) {
            if (!guard)
                co_return;
            endLoadingSnackBar(self, loading);
            showErrorSnackBar(self, failureWording(std::current_exception()));
        }
    }

    StoreSettingsCallsRef m_calls;
    bool m_isVerifying = false;
    QWidget* m_name = nullptr;
    GlyphView* m_verifiedMark = nullptr;
    QLabel* m_subtitle = nullptr;
    QToolButton* m_verify = nullptr;
    SelvoAnimatedLogo* m_verifying = nullptr;
    QToolButton* m_delete = nullptr;
    QToolButton* m_edit = nullptr;
};

}  // namespace

QWidget* createDomainSettingsView(const QString& storeId, StoreSettingsCallsRef calls, QWidget* parent)
{
    return new DomainSettingsView(storeId, std::move(calls), parent);
}

}  // namespace selvo::ui::store_settings
