// The Ecotrack connection wizard: the company (a tile or another base URL), the
// way to authenticate (a pasted token or the carrier sign-in), the credentials,
// and the save on the integration save path.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/actions/actions.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_app_integrations.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/tap_keys.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"
#include "selvo_deroruda/src/integrations/carriers/ecotrack_rules.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"
#include "selvo_deroruda/src/kit/widgets/glyph_view.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <nlohmann/json.hpp>

namespace selvo::ui::integrations {

namespace {

enum class EcotrackStep { company, authMethod, credentials };
enum class EcotrackAuthMode { apiToken, carrierLogin };

// One cell of the company grid: truck (or sliders) icon, the name cut on one
// line, a check mark and a primary border when selected.
class CompanyTile final : public QFrame {
public:
    CompanyTile(const QString& name, bool other, std::function<void()> onTap)
        : m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        chooseOnKeys(this, m_onTap, [this] { return m_selected; });
        setMinimumHeight(48);
        const Theme& theme = RootScope::themeOf(nullptr);
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(12, 8, 12, 8);
        m_icon = new GlyphView(icons::rounded(other ? "tune" : "local_shipping"), theme.colors.onSurfaceVariant, 20);
        row->addWidget(m_icon);
        m_name = new QLabel;
        m_name->setFont(theme.text.titleSmall.withWeight(600).font());
        m_full = name;
        row->addWidget(m_name, 1);
        m_check = new GlyphView(icons::rounded("check_circle"), theme.colors.primary, 18);
        row->addWidget(m_check);
    }

    void setSelected(bool selected)
    {
        const ColorScheme& c = RootScope::themeOf(this).colors;
        m_selected = selected;
        m_check->setVisible(selected);
        m_icon->setColor(selected ? c.primary : c.onSurfaceVariant);
        setStyleSheet(QStringLiteral("CompanyTile, QFrame#%1 { border: %2px solid %3; border-radius: 12px; background: %4; }")
                          .arg(objectName())
                          .arg(selected ? 2 : 1)
                          .arg(selected ? c.primary.name() : withOpacity(c.outline, 0.3).name(QColor::HexArgb),
                               selected ? withOpacity(c.primary, 0.08).name(QColor::HexArgb)
                                        : c.surfaceContainerLow.name()));
    }
    [[nodiscard]] bool isSelected() const { return m_selected; }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QFrame::resizeEvent(event);
        m_name->setText(elidedInOwnDirection(QFontMetricsF(m_name->fontMetrics()), m_full, std::max(0, m_name->width())));
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    GlyphView* m_icon;
    QLabel* m_name;
    QString m_full;
    GlyphView* m_check;
    bool m_selected = false;
};

class EcotrackConnectionPanel final : public CarrierConnectionPanel {
public:
    EcotrackConnectionPanel(Store store, CarrierCallsRef calls)
        : m_store(std::move(store)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("ecotrackConnectionPanel"));
        const auto& member = m_store.integrations.ecotrack;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_frame = new CarrierWizardFrame(QStringLiteral("ecotrackWizard"), this);
        column->addWidget(m_frame);
        // Labels and messages in the language of the moment: the fields outlive the steps.
        const auto wizardOf = [](const i18n::Translations& in) -> const auto& {
            return in.app().integrations().ecotrack().connectionWizard();
        };
        using Wizard = std::remove_cvref_t<decltype(wizardOf(std::declval<const i18n::Translations&>()))>;
        const auto settingsOf = [](const i18n::Translations& in) -> const auto& {
            return in.app().integrations().ecotrack().settings();
        };
        m_host = carrierField({.name = QStringLiteral("ecotrackWizardBaseUrl"),
                               .label = [settingsOf](const i18n::Translations& in) { return settingsOf(in).baseUrl(); },
                               .hint = QStringLiteral("https://example.ecotrack.dz"),
                               .text = member ? QString::fromStdString(member->baseUrl) : QString(),
                               .rules = {ecotrackHostRule()}},
                              m_frame);
        m_token = carrierField({.name = QStringLiteral("ecotrackWizardToken"),
                                .label = [settingsOf](const i18n::Translations& in) { return settingsOf(in).apiToken(); },
                                .text = member ? QString::fromStdString(member->token) : QString(),
                                .rules = {[wizardOf](const QString& text) -> std::optional<Wording> {
                                              if (text.trimmed().isEmpty())
                                                  return sectionText(wizardOf, &Wizard::tokenIsRequired);
                                              return std::nullopt;
                                          },
                                          [wizardOf](const QString& text) -> std::optional<Wording> {
                                              if (text.size() != 60)
                                                  return sectionText(wizardOf, &Wizard::tokenMustBe60Characters);
                                              return std::nullopt;
                                          }},
                                .masked = true},
                               m_frame);
        m_email = carrierField({.name = QStringLiteral("ecotrackWizardEmail"),
                                .label = [wizardOf](const i18n::Translations& in) { return wizardOf(in).email(); }},
                               m_frame);
        m_password = carrierField({.name = QStringLiteral("ecotrackWizardPassword"),
                                   .label = [wizardOf](const i18n::Translations& in) { return wizardOf(in).password(); },
                                   .masked = true},
                                  m_frame);
        for (YalidineTextField* field : {m_host, m_token, m_email, m_password}) {
            CarrierWizardFrame::keep(field);
            field->hide();
            lineOf(field)->setLayoutDirection(Qt::LeftToRight);
        }
        if (member)
            m_selected = QString::fromStdString(member->baseUrl);
        connect(lineOf(m_host), &QLineEdit::textChanged, this, [this](const QString& text) {
            const std::optional<QString> next = text.isEmpty() ? std::nullopt : std::optional(text);
            if (next != m_selected)
                m_selected = next;
            refreshCompany();
        });
        connect(lineOf(m_host), &QLineEdit::returnPressed, this, [this] {
            const QString text = m_host->text();
            if (!text.isEmpty() && text != normalizeEcotrackUrl(text))
                m_host->setText(normalizeEcotrackUrl(text));
        });
        for (YalidineTextField* field : {m_email, m_password})
            connect(lineOf(field), &QLineEdit::textChanged, this, [this] { renderFooter(); });
        connect(m_frame, &CarrierWizardFrame::leadingPressed, this, [this] { goBack(); });
        connect(m_frame, &CarrierWizardFrame::mainPressed, this, [this] { mainAction(); });
    }

private:
    [[nodiscard]] EcotrackStep step() const { return EcotrackStep(m_index); }
    // What is wrong with the typed server address, in the language of the moment.
    [[nodiscard]] std::optional<QString> hostProblem(const QString& text) const
    {
        const auto& w = RootScope::translationsOf(this).app().integrations().ecotrack().connectionWizard();
        return validateEcotrackHost(text, {w.enterValidServerUrl(), w.enterValidUrl()});
    }
    [[nodiscard]] bool carrierLoginStep() const
    {
        return step() == EcotrackStep::credentials && m_mode == EcotrackAuthMode::carrierLogin;
    }
    [[nodiscard]] bool canSubmitLogin() const
    {
        return !m_email->text().trimmed().isEmpty() && !m_password->text().isEmpty();
    }

    void render(int direction) override
    {
        const auto& t = RootScope::translationsOf(this);
        const auto& w = t.app().integrations().ecotrack().connectionWizard();
        const ColorScheme& c = RootScope::themeOf(this).colors;
        WizardStepHead head;
        switch (step()) {
        case EcotrackStep::company:
            head = {icons::rounded("apartment"), c.tertiary, w.chooseCarrier(), w.selectYourEcotrackCompanyOrEnter()};
            break;
        case EcotrackStep::authMethod:
            head = {icons::rounded("key"), c.primary, w.connectionMethod(), w.useApiTokenOrSignIn()};
            break;
        case EcotrackStep::credentials:
            head = m_mode == EcotrackAuthMode::apiToken
                       ? WizardStepHead{icons::rounded("password"), c.secondary, w.apiToken(), w.pasteTokenFromYourCarrierOften()}
                       : WizardStepHead{icons::rounded("login"), c.secondary, w.carrierSignIn(), w.yourPasswordIsSentThroughSelvo()};
            break;
        }
        m_frame->setHead(head, m_index);
        m_tiles.clear();
        QWidget* body = nullptr;
        switch (step()) {
        case EcotrackStep::company:
            body = companyStep();
            break;
        case EcotrackStep::authMethod:
            body = authMethodStep();
            break;
        case EcotrackStep::credentials:
            body = credentialsStep();
            break;
        }
        m_frame->setBody(body, direction);
        if (step() == EcotrackStep::company)
            refreshCompany();
        renderFooter();
    }

    QWidget* companyStep()
    {
        const auto& w = RootScope::translationsOf(this).app().integrations().ecotrack().connectionWizard();
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(14);
        auto* grid = new QGridLayout;
        grid->setSpacing(10);
        const auto& companies = ecotrackCompanies();
        for (int i = 0; i <= int(companies.size()); ++i) {
            const bool other = i == int(companies.size());
            const QString baseUrl = other ? QString() : companies[i].baseUrl;
            auto* tile = new CompanyTile(other ? w.other() : companies[i].name, other, [this, other, baseUrl] {
                if (other) {
                    m_selected.reset();
                    m_host->setText(QString());
                    refreshCompany();
                    QPointer<QWidget> field(lineOf(m_host));
                    QTimer::singleShot(80, this, [field] {
                        if (field)
                            field->setFocus();
                    });
                    return;
                }
                m_host->setText(baseUrl);
                m_selected = baseUrl;
                refreshCompany();
            });
            tile->setObjectName(other ? QStringLiteral("ecotrackCompanyOther") : QStringLiteral("ecotrackCompany%1").arg(i));
            grid->addWidget(tile, i / 2, i % 2);
            m_tiles.push_back({tile, baseUrl, other});
        }
        column->addLayout(grid);
        column->addWidget(m_host);
        m_companyName = new QLabel;
        m_companyName->setObjectName(QStringLiteral("ecotrackWizardCompanyName"));
        m_companyName->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(m_companyName);
        m_fix = new QPushButton(glyphIcon(icons::rounded("auto_fix_high"), RootScope::themeOf(this).colors.primary, 16),
                                w.fixUrl());
        m_fix->setObjectName(QStringLiteral("ecotrackWizardFixUrl"));
        m_fix->setProperty("variant", QStringLiteral("tonal"));
        connect(m_fix, &QPushButton::clicked, this, [this] {
            const QString fixed = normalizeEcotrackUrl(m_host->text());
            m_host->setText(fixed);
            m_selected = fixed;
            refreshCompany();
        });
        auto* fixRow = new QHBoxLayout;
        fixRow->addStretch(1);
        fixRow->addWidget(m_fix);
        column->addLayout(fixRow);
        column->addStretch(1);
        return body;
    }

    // The grid's selection, the name under the field and the "Fix URL" chip.
    void refreshCompany()
    {
        if (step() != EcotrackStep::company || m_tiles.empty())
            return;
        bool matched = false;
        for (const auto& tile : m_tiles)
            if (!tile.other && m_selected && *m_selected == tile.baseUrl)
                matched = true;
        for (const auto& tile : m_tiles)
            tile.tile->setSelected(tile.other ? !matched : (m_selected && *m_selected == tile.baseUrl));
        const std::optional<QString> name = findEcotrackCompanyName(m_selected);
        m_companyName->setText(name.value_or(QString()));
        m_companyName->setVisible(name.has_value());
        m_fix->setVisible(shouldSuggestEcotrackFormat(m_host->text()));
    }

    QWidget* authMethodStep()
    {
        const auto& w = RootScope::translationsOf(this).app().integrations().ecotrack().connectionWizard();
        const ColorScheme& c = RootScope::themeOf(this).colors;
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        column->addWidget(carrierChoiceTile(QStringLiteral("ecotrackAuthToken"), icons::rounded("password"), c.primary,
                                            w.apiToken(), w.iAlreadyHaveTokenFromCarrier(),
                                            m_mode == EcotrackAuthMode::apiToken, [this] {
                                                m_mode = EcotrackAuthMode::apiToken;
                                                clearCarrierLoginSession();
                                                render(m_direction);
                                            }));
        column->addWidget(carrierChoiceTile(QStringLiteral("ecotrackAuthLogin"), icons::rounded("login"), c.tertiary,
                                            w.signInWithCarrier(), w.useYourCarrierEmailAndPassword(),
                                            m_mode == EcotrackAuthMode::carrierLogin, [this] {
                                                m_mode = EcotrackAuthMode::carrierLogin;
                                                m_linked = false;
                                                m_profile.reset();
                                                render(m_direction);
                                            }));
        column->addStretch(1);
        return body;
    }

    QWidget* credentialsStep()
    {
        const auto& w = RootScope::translationsOf(this).app().integrations().ecotrack().connectionWizard();
        auto* body = new QWidget;
        auto* column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        if (m_mode == EcotrackAuthMode::apiToken) {
            column->addWidget(m_token);
        } else if (!m_linked) {
            column->addWidget(m_email);
            column->addWidget(m_password);
            auto* note = carrierText(w.yourPasswordIsSentThroughSelvo(), QStringLiteral("ecotrackWizardPasswordNote"));
            note->setForegroundRole(QPalette::PlaceholderText);
            column->addWidget(note);
        } else {
            column->addWidget(linkedAccountSummary());
        }
        column->addStretch(1);
        return body;
    }

    QWidget* linkedAccountSummary()
    {
        const auto& w = RootScope::translationsOf(this).app().integrations().ecotrack().connectionWizard();
        const Theme& theme = RootScope::themeOf(this);
        auto* box = new QFrame;
        box->setObjectName(QStringLiteral("ecotrackLinkedAccount"));
        box->setStyleSheet(QStringLiteral("QFrame#ecotrackLinkedAccount { background: %1; border-radius: 14px; }")
                               .arg(withOpacity(theme.colors.primary, 0.08).name(QColor::HexArgb)));
        auto* column = new QVBoxLayout(box);
        column->setContentsMargins(16, 14, 16, 14);
        auto* head = new QHBoxLayout;
        head->addWidget(new GlyphView(icons::rounded("verified"), theme.colors.primary, 22));
        auto* title = new QLabel(w.accountLinked());
        title->setObjectName(QStringLiteral("ecotrackLinkedTitle"));
        title->setFont(theme.text.titleSmall.withWeight(700).font());
        head->addWidget(title, 1);
        column->addLayout(head);
        const auto profileText = [this](const char* key) {
            if (!m_profile || !m_profile->isObject())
                return QString();
            const Json value = (*m_profile)[key];
            if (value.isNull())
                return QString();
            return (value.isString() ? QString::fromStdString(value->get<std::string>())
                                     : QString::fromStdString(value.dump()))
                .trimmed();
        };
        QString account = profileText("name");
        if (account.isEmpty())
            account = profileText("email");
        const QString shop = profileText("shop_name");
        const QString company = profileText("company_name");
        const auto line = [&](const QString& text, const char* name) {
            auto* label = new QLabel(text);
            label->setObjectName(QString::fromLatin1(name));
            label->setWordWrap(true);
            column->addWidget(label);
        };
        if (!account.isEmpty())
            line(w.signedInAs(account), "ecotrackLinkedAccountName");
        if (!shop.isEmpty())
            line(w.shop(shop), "ecotrackLinkedShop");
        if (!company.isEmpty())
            line(w.carrier(company), "ecotrackLinkedCompany");
        auto* done = new QLabel(w.yourApiTokenWasRetrievedTap());
        done->setWordWrap(true);
        done->setForegroundRole(QPalette::PlaceholderText);
        column->addWidget(done);
        return box;
    }

    void renderFooter()
    {
        const auto& t = RootScope::translationsOf(this);
        const auto& w = t.app().integrations().ecotrack().connectionWizard();
        if (step() == EcotrackStep::company)
            m_frame->setLeading({t.g().close(), icons::rounded("close")});
        else
            m_frame->setLeading({t.app().general().back(), icons::rounded("arrow_back")});
        if (step() != EcotrackStep::credentials)
            m_frame->setMain({t.settingsView().onboarding().next(), icons::rounded("arrow_forward")});
        else if (m_mode == EcotrackAuthMode::apiToken)
            m_frame->setMain({w.saveAndConnect(), icons::rounded("check"), true, true, m_saving});
        else if (!m_linked)
            m_frame->setMain({m_signingIn ? w.signingIn() : w.signIn(), icons::rounded("login"), true,
                              !m_signingIn && canSubmitLogin(), m_signingIn});
        else
            m_frame->setMain({w.continueLabel(), icons::rounded("arrow_forward"), true, true, m_saving});
    }

    void mainAction()
    {
        if (step() != EcotrackStep::credentials)
            goNext();
        else if (m_mode == EcotrackAuthMode::carrierLogin && !m_linked)
            startDetached(submitLogin(this));
        else
            startDetached(finish(this));
    }

    void goNext()
    {
        if (step() == EcotrackStep::company) {
            const QString typed = m_host->text();
            if (hostProblem(typed)) {
                m_host->check();
                QPointer<EcotrackConnectionPanel> self(this);
                showErrorSnackBar(this, [self, typed](const i18n::Translations&) {
                    return self ? self->hostProblem(typed).value_or(QString()) : QString();
                });
                return;
            }
            const QString normalized = normalizeEcotrackUrl(m_host->text());
            m_host->setText(normalized);
            m_selected = normalized;
        }
        m_direction = 1;
        ++m_index;
        render(1);
    }

    void goBack()
    {
        if (step() == EcotrackStep::company) {
            if (Route* route = Route::of(this))
                route->requestDismiss();
            return;
        }
        if (carrierLoginStep()) {
            // A sign-in still on its way no longer fills what comes next.
            m_signIn.cancel();
            m_signingIn = false;
            clearCarrierLoginSession();
        }
        m_direction = -1;
        --m_index;
        render(-1);
    }

    void clearCarrierLoginSession()
    {
        m_linked = false;
        m_profile.reset();
        if (m_tokenFromCarrier) {
            m_token->setText(QString());
            m_tokenFromCarrier = false;
        }
    }

    static QCoro::Task<> submitLogin(QPointer<EcotrackConnectionPanel> self)
    {
        const QString email = self->m_email->text().trimmed();
        const QString password = self->m_password->text();
        if (email.isEmpty() || password.isEmpty()) {
            showErrorSnackBar(self, [](const i18n::Translations& t) {
                return t.app().integrations().ecotrack().connectionWizard().enterEmailAndPassword();
            });
            co_return;
        }
        const Wording signInFailed = [](const i18n::Translations& t) {
            return t.app().integrations().ecotrack().connectionWizard().signInFailed();
        };
        const QString baseUrl = normalizeEcotrackUrl(self->m_host->text());
        const ScopedRequest request = self->m_signIn.start();
        self->m_signingIn = true;
        self->renderFooter();
        std::exception_ptr failure;
        EcotrackLoginTokenResult answer;
        try {
            auto signingIn = self->m_calls->ecotrackToken(baseUrl, email, password);
            answer = co_await std::move(signingIn);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || !request)
            co_return;
        self->m_signingIn = false;
        if (failure) {
            qCWarning(lcCarrierSetup).noquote() << QStringLiteral("Ecotrack login: ") + describeSaveFailure(failure);
            showErrorSnackBar(self, signInFailureWording(failure, signInFailed));
        } else if (answer.success && answer.apiToken && !answer.apiToken->empty()) {
            self->m_token->setText(QString::fromStdString(*answer.apiToken).trimmed());
            self->m_tokenFromCarrier = true;
            self->m_linked = true;
            self->m_profile = answer.profile;
            lineOf(self->m_password)->clear();
            self->render(self->m_direction);
            co_return;
        } else {
            showErrorSnackBar(self, answer.message.empty() ? signInFailed : Wording(QString::fromStdString(answer.message)));
        }
        self->renderFooter();
    }

    static QCoro::Task<> finish(QPointer<EcotrackConnectionPanel> self)
    {
        if (self->m_saving)
            co_return;
        if (self->m_mode == EcotrackAuthMode::apiToken) {
            if (!self->m_token->check())
                co_return;
        } else if (!self->m_linked || self->m_token->text().trimmed().size() != 60) {
            co_return;
        }
        self->m_saving = true;
        self->renderFooter();
        const std::string baseUrl = normalizeEcotrackUrl(self->m_host->text()).toStdString();
        const std::string token = self->m_token->text().trimmed().toStdString();
        // `active` and the metadata as the store holds them when the write is sent.
        IntegrationsEdit edit = [baseUrl, token](StoreIntegrations& record) {
            const auto& member = record.ecotrack;
            JsonMap metadata = member ? member->metadata : JsonMap{};
            if (!metadata.contains("autoSync"))
                metadata = metadata.with("autoSync", Json(true));
            record.ecotrack = EcotrackDeliveryIntegration{baseUrl, token, member ? member->active : true, std::move(metadata)};
        };
        // Closed meanwhile (Escape): the window tells a refusal.
        const OutcomePlace told(self);
        std::exception_ptr failure;
        try {
            auto saving = saveIntegration(self.data(), self->m_store, std::move(edit), {.reportFailure = false});
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            qCWarning(lcCarrierSetup).noquote() << QStringLiteral("Ecotrack save: ") + describeSaveFailure(failure);
            told.showError(errorFailureWording(failure));
        }
        if (self) {
            self->m_saving = false;
            self->renderFooter();
        }
    }

    struct Tile {
        CompanyTile* tile;
        QString baseUrl;
        bool other;
    };

    Store m_store;
    CarrierCallsRef m_calls;
    CarrierWizardFrame* m_frame;
    YalidineTextField* m_host;
    YalidineTextField* m_token;
    YalidineTextField* m_email;
    YalidineTextField* m_password;
    QLabel* m_companyName = nullptr;
    QPushButton* m_fix = nullptr;
    std::vector<Tile> m_tiles;
    std::optional<QString> m_selected;
    int m_index = 0;
    int m_direction = 1;
    EcotrackAuthMode m_mode = EcotrackAuthMode::apiToken;
    bool m_signingIn = false;
    bool m_saving = false;
    bool m_linked = false;
    bool m_tokenFromCarrier = false;
    std::optional<Json> m_profile;
    RequestScope m_signIn;
};

}  // namespace

void showEcotrackSetupWizard(QWidget* context, const Store& store, CarrierCallsRef calls)
{
    openCarrierWizard(context, new EcotrackConnectionPanel(store, std::move(calls)),
                      QStringLiteral("ecotrackSetupWizard"));
}

}  // namespace selvo::ui::integrations
