#include "selvo_deroruda/src/integrations/google_sheets/google_sheets_page.h"

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/token_text.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_google_sheets_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/language_follow.h"
#include "selvo_deroruda/src/kit/core/painting.h"
#include "selvo_deroruda/src/kit/core/platform/external_links.h"
#include "selvo_deroruda/src/kit/core/platform/navigation.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/google_sheets/google_sheets_settings.h"
#include "selvo_deroruda/src/integrations/save/integration_save.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHostAddress>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

const QColor kSheetsGreen(0x0F, 0x9D, 0x58);

QString storePath(const std::optional<Store>& store)
{
    return QStringLiteral("/stores/%1/integrations/google-sheets").arg(store ? QString::fromStdString(store->id) : QString());
}

// Three painted slides, 600 x 200, with a dot indicator; a click on a dot shows its slide.
class LinkCarousel final : public QWidget {
public:
    explicit LinkCarousel(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("googleSheetsCarousel"));
        setFixedHeight(224);
        setMinimumWidth(320);
    }
    [[nodiscard]] int page() const { return m_page; }
    void setPage(int page)
    {
        m_page = std::clamp(page, 0, 2);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const Theme& theme = RootScope::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF slide(0, 0, width(), 200);
        p.fillPath(roundedRect(slide, 16), withOpacity(kSheetsGreen, 0.12));
        static const char* glyphs[] = {"link", "verified_user", "table_view"};
        paintGlyph(p, slide.toRect(), icons::rounded(glyphs[m_page]), kSheetsGreen, 72, isRightToLeft());
        for (int i = 0; i < 3; ++i) {
            const QRectF dot = dotRect(i);
            p.setPen(Qt::NoPen);
            p.setBrush(i == m_page ? theme.colors.primary : theme.colors.outlineVariant);
            p.drawEllipse(dot);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        for (int i = 0; i < 3; ++i)
            if (dotRect(i).adjusted(-6, -6, 6, 6).contains(event->position()))
                setPage(i);
    }

private:
    [[nodiscard]] QRectF dotRect(int index) const
    {
        const double start = width() / 2.0 - 24;
        // Dots read in the reading direction.
        const int shown = isRightToLeft() ? 2 - index : index;
        return {start + shown * 20, 208, 8, 8};
    }
    int m_page = 0;
};

class GoogleSheetsPage final : public QWidget {
public:
    GoogleSheetsPage(IntegrationsCallsRef calls, ProductIntegrationsCallsRef sheets, QWidget* parent)
        : QWidget(parent), m_calls(std::move(calls)), m_sheets(std::move(sheets))
    {
        setObjectName(QStringLiteral("googleSheetsIntegrationSettingsPage"));
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(0, 0, 0, 0);
    }

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::Polish && !m_holder) {
            m_holder = ReraviriStoresBloc::of(this);
            if (m_holder)
                connect(m_holder, &ReraviriStoresBloc::stateChanged, this, [this] { render(); });
            render();
        }
        return QWidget::event(event);
    }

private:
    void clear()
    {
        if (m_shown) {
            m_layout->removeWidget(m_shown);
            m_shown->hide();
            m_shown->deleteLater();
            m_shown = nullptr;
        }
    }

    void render()
    {
        const std::optional<Store> current = m_holder ? m_holder->state().store : std::nullopt;
        if (isGoogleSheetsLinked(current)) {
            if (m_settings && m_settingsStore == current->id) {
                m_settings->setStore(*current);
                return;
            }
            clear();
            m_settings = new GoogleSheetsIntegrationSettings(*current, m_sheets, this);
            m_settingsStore = current->id;
            m_shown = m_settings;
            m_layout->addWidget(m_shown);
            return;
        }
        // Each new state brings a fresh dialog, "Link" again.
        clear();
        m_settings = nullptr;
        m_shown = linkDialog(current);
        m_layout->addWidget(m_shown);
    }

    QWidget* linkDialog(const std::optional<Store>& store)
    {
        const Theme& theme = RootScope::themeOf(this);
        auto* page = new QWidget(this);
        page->setObjectName(QStringLiteral("googleSheetsLinkPage"));
        auto* centre = new QVBoxLayout(page);
        centre->addStretch(1);
        // A dialog's card standing on the page: rounded, on the card colour, outlined.
        auto* dialog = new SelvoCard(SelvoCard::Options{.color = theme.cardColor, .radius = 28}, page);
        dialog->setObjectName(QStringLiteral("googleSheetsLinkDialog"));
        dialog->setMaximumWidth(600);
        QVBoxLayout* column = dialog->contentLayout();
        column->setContentsMargins(24, 24, 24, 16);
        column->setSpacing(12);
        column->addWidget(new LinkCarousel(dialog));
        auto* title = new QLabel(dialog);
        title->setFont(theme.text.titleLarge.withWeight(600).font());
        column->addWidget(title);
        auto* text = new QLabel(dialog);
        text->setWordWrap(true);
        column->addWidget(text);
        auto* progress = new QProgressBar(dialog);
        progress->setObjectName(QStringLiteral("googleSheetsLinkProgress"));
        progress->setRange(0, 0);
        progress->setTextVisible(false);
        progress->setFixedHeight(4);
        progress->hide();
        column->addWidget(progress);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch(1);
        auto* cancel = new QPushButton(dialog);
        cancel->setObjectName(QStringLiteral("googleSheetsLinkCancel"));
        cancel->setProperty("variant", QStringLiteral("text"));
        const QString hub = store ? QStringLiteral("/stores/%1/integrations").arg(QString::fromStdString(store->id)) : QStringLiteral("/stores");
        connect(cancel, &QPushButton::clicked, this, [this, hub] {
            if (Navigation* navigation = Navigation::of(this))
                navigation->canPop() ? navigation->pop() : navigation->go(hub);
        });
        buttons->addWidget(cancel);
        auto* link = new QPushButton(dialog);
        link->setObjectName(QStringLiteral("googleSheetsLink"));
        link->setProperty("variant", QStringLiteral("filled"));
        buttons->addWidget(link);
        auto* refresh = new QPushButton(dialog);
        refresh->setObjectName(QStringLiteral("googleSheetsRefresh"));
        refresh->setProperty("variant", QStringLiteral("text"));
        refresh->hide();
        refresh->setEnabled(!m_holder || m_holder->state().status != ReraviriStoresStatus::loading);
        buttons->addWidget(refresh);
        column->addLayout(buttons);
        showInLanguage(dialog, this, [dialog, title, text, cancel, link, refresh](const i18n::Translations& texts) {
            const auto& s = texts.googleSheetsView().settings();
            title->setText(s.linkGoogleSheets());
            text->setText(s.authorizationPageWillOpenAfterCompletion());
            cancel->setText(RootScope::textsOf(dialog).cancel);
            link->setText(s.link());
            refresh->setText(s.refresh());
        });
        // 600 wide, narrower only when the window is.
        auto* across = new QHBoxLayout;
        across->addStretch(1);
        dialog->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        across->addWidget(dialog, 100);
        across->addStretch(1);
        centre->addLayout(across);
        centre->addStretch(1);

        const QString storeId = store ? QString::fromStdString(store->id) : QString();
        QPointer<QPushButton> linkGuard(link);
        connect(link, &QPushButton::clicked, this, [this, storeId, linkGuard, refresh, progress] {
            startLink(storeId, linkGuard, refresh, progress);
        });
        connect(refresh, &QPushButton::clicked, this, [this] {
            if (m_holder)
                m_holder->add(reraviri_stores_event::RefreshCurrentStore{});
        });
        return page;
    }

    void startLink(QString storeId, QPointer<QPushButton> link, QPointer<QPushButton> refresh, QPointer<QProgressBar> progress)
    {
        // One authorization page per press: a second press while the address is asked opens none.
        if (link)
            link->setEnabled(false);
        [](QPointer<GoogleSheetsPage> self, IntegrationsCallsRef calls, QString storeId, QPointer<QPushButton> link,
           QPointer<QPushButton> refresh, QPointer<QProgressBar> progress) -> QCoro::Task<> {
            std::exception_ptr failure;
            bool launched = false;
            try {
                auto asking = calls->googleSheetsAuthUrl(storeId);
                const QUrl url(co_await std::move(asking), QUrl::StrictMode);
                if (!isOpenableAuthUrl(url))
                    throw std::runtime_error("the authorization address is not a secure link");
                if (self)
                    launched = openLinkOrTell(self, url, {.external = true});
            } catch (...) {
                failure = std::current_exception();
            }
            if (!self || !link)
                co_return;
            link->setEnabled(true);
            if (failure) {
                showFloatingSnackBar(self, [why = failureWording(failure)](const i18n::Translations& t) {
                    return i18n::fillTokens(t.googleSheetsView().settings().errorGettingAuthorizationUrl(),
                                            {{u"error", why.in(t)}});
                });
                co_return;
            }
            if (launched) {
                link->hide();
                if (refresh)
                    refresh->show();
                if (progress)
                    progress->show();
            }
        }(this, m_calls, std::move(storeId), std::move(link), std::move(refresh), std::move(progress));
    }

    IntegrationsCallsRef m_calls;
    ProductIntegrationsCallsRef m_sheets;
    QPointer<ReraviriStoresBloc> m_holder;
    QVBoxLayout* m_layout;
    QWidget* m_shown = nullptr;
    GoogleSheetsIntegrationSettings* m_settings = nullptr;
    std::string m_settingsStore;
};

}  // namespace

bool isGoogleSheetsLinked(const std::optional<Store>& store)
{
    return store && store->integrations.googleSheet && store->integrations.googleSheet->oauth2.has_value();
}

bool isOpenableAuthUrl(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == QStringLiteral("https"))
        return true;
    const QHostAddress host(url.host());
    return url.scheme() == QStringLiteral("http") && (host.isLoopback() || url.host() == QStringLiteral("localhost"));
}

QWidget* createGoogleSheetsIntegrationSettingsPage(IntegrationsCallsRef calls, ProductIntegrationsCallsRef sheets,
                                                   QWidget* parent)
{
    return new GoogleSheetsPage(std::move(calls), std::move(sheets), parent);
}

ServiceCardLayout googleSheetsCardLayout()
{
    const auto openPage = [](QWidget* context, const Store& store) {
        if (Navigation* navigation = Navigation::of(context))
            navigation->go(storePath(store));
    };
    return ServiceCardLayout{
        .name = QStringLiteral("googleSheets"),
        .texts =
            [](const QWidget* context) {
                const auto& g = RootScope::translationsOf(context).app().integrations().googleSheets();
                return ServiceTexts{.title = g.googleSheets(),
                                    .description = g.exportOrdersAndCustomersDataTo(),
                                    .connectLabel = g.connect(),
                                    .disconnectTooltip = g.disconnect(),
                                    .confirmDisconnect = g.disconnectConfirmation(),
                                    .overviewSettings = g.settings(),
                                    .overviewDisconnect = g.disconnect(),
                                    .tileTitle = g.settings(),
                                    .tileSubtitle = g.linkSheetCustomizeColumnsAndExport()};
            },
        .state =
            [](const StoreIntegrations& record) {
                return ServiceState{.present = record.googleSheet.has_value(), .active = true};
            },
        .logo = [](QWidget* parent, ServiceState, int size) -> QWidget* {
            return new GlyphView(icons::rounded("table_view"), kSheetsGreen, std::min(size, 40), parent);
        },
        .connectIcon = icons::rounded("link"),
        .tileClosesOverview = true,
        .settingsClosesOverview = true,
        .openSettings = openPage,
        .disconnect = replaceMember(&StoreIntegrations::googleSheet, std::optional<GoogleSheetsIntegration>()),
    };
}

}  // namespace selvo::ui::integrations
