// The MDM Express connection wizard: the way (seller sign-in or manual), the
// credentials, and the review that saves on the integration save path.
#include "selvo_deroruda/src/integrations/carriers/carrier_cards.h"

#include "selvo/actions/actions.h"
#include "selvo/core/http_types.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_app.h"
#include "selvo_deroruda/i18n/strings_app_general.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "selvo_deroruda/i18n/strings_mdm_express.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/form_errors.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_forms.h"
#include "selvo_deroruda/src/integrations/carriers/carrier_wizard.h"
#include "selvo_deroruda/src/integrations/carriers/mdm_express_fields.h"
#include "selvo_deroruda/src/kit/widgets/outcome_place.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace selvo::ui::integrations {

namespace {

enum class MdmPath { mdmLogin, manual };

class MdmExpressConnectionPanel final : public CarrierConnectionPanel {
public:
    MdmExpressConnectionPanel(const QWidget* context, Store store, CarrierCallsRef calls)
        : m_store(std::move(store)), m_calls(std::move(calls))
    {
        setObjectName(QStringLiteral("mdmExpressConnectionPanel"));
        const auto& member = m_store.integrations.mdmExpress;
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        m_frame = new CarrierWizardFrame(QStringLiteral("mdmWizard"), this);
        column->addWidget(m_frame);
        MdmFields::Seed seed;
        if (member)
            seed = MdmFields::Seed::of(*member);
        m_fields = new MdmFields(context, seed, false, m_frame);
        // Captions in the language of the moment: the fields outlive the steps.
        const auto wizardOf = [](const i18n::Translations& in) -> const auto& {
            return in.mdmExpress().dialog().connectionWizard();
        };
        m_username = carrierField({.name = QStringLiteral("mdmWizardUsername"),
                                   .label = [wizardOf](const i18n::Translations& in) { return wizardOf(in).usernameOrEmail(); },
                                   .leftToRight = true},
                                  m_frame);
        m_password = carrierField({.name = QStringLiteral("mdmWizardPassword"),
                                   .label = [wizardOf](const i18n::Translations& in) { return wizardOf(in).password(); },
                                   .masked = true},
                                  m_frame);
        CarrierWizardFrame::moveOnEnter(lineOf(m_username));
        for (QWidget* field : m_fields->all() + QList<QWidget*>{m_username, m_password}) {
            CarrierWizardFrame::keep(field);
            field->hide();
        }
        connect(m_frame, &CarrierWizardFrame::leadingPressed, this, [this] { goBack(); });
        connect(m_frame, &CarrierWizardFrame::mainPressed, this, [this] { mainAction(); });
    }

private:
    void render(int direction) override
    {
        const auto& t = RootScope::translationsOf(this);
        const auto& w = t.mdmExpress().dialog().connectionWizard();
        const ColorScheme& c = RootScope::themeOf(this).colors;
        WizardStepHead head;
        if (m_step == 0)
            head = {icons::rounded("hub"), c.tertiary, w.howDoYouWantToConnect(), w.useYourMdmSellerLoginOr()};
        else if (m_step == 1 && m_path == MdmPath::mdmLogin)
            head = {icons::rounded("login"), c.primary, w.mdmSellerSignIn(), w.createsOrReusesApiKeyNamed()};
        else if (m_step == 1)
            head = {icons::rounded("key"), c.primary, w.apiCredentials(), w.pasteYourXApiKeyOr()};
        else
            head = {icons::rounded("fact_check"), c.secondary, w.reviewAndSave(), w.confirmIdsAndKeysEnableIntegration()};
        m_frame->setHead(head, m_step);
        auto* body = new QWidget;
        auto* layout = new QVBoxLayout(body);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(12);
        if (m_step == 0) {
            layout->addWidget(carrierChoiceTile(QStringLiteral("mdmWizardLogin"), icons::rounded("login"), c.primary,
                                                w.signInWithMdm(), w.usernameAndPasswordWeCreateSelvo(), false,
                                                [this] { selectPath(MdmPath::mdmLogin); }));
            layout->addWidget(carrierChoiceTile(QStringLiteral("mdmWizardManual"), icons::rounded("key"), c.secondary,
                                                w.manualSetup(), w.iAlreadyHaveApiKeySeller(), false,
                                                [this] { selectPath(MdmPath::manual); }));
        } else if (m_step == 1 && m_path == MdmPath::mdmLogin) {
            layout->addWidget(m_username);
            layout->addWidget(m_password);
            auto* note = carrierText(w.reviewSellerIdStoreIdAnd(), QStringLiteral("mdmWizardLoginNote"));
            note->setForegroundRole(QPalette::PlaceholderText);
            layout->addWidget(note);
        } else {
            for (QWidget* field : m_step == 1 ? m_fields->credentials() : m_fields->all())
                layout->addWidget(field);
        }
        layout->addStretch(1);
        m_frame->setBody(body, direction);
        renderFooter();
    }

    void renderFooter()
    {
        const auto& t = RootScope::translationsOf(this);
        const auto& w = t.mdmExpress().dialog().connectionWizard();
        if (m_step == 0)
            m_frame->setLeading({t.g().close(), icons::rounded("close")});
        else
            m_frame->setLeading({t.app().general().back(), icons::rounded("arrow_back")});
        if (m_step == 0)
            m_frame->setMain({QString(), icons::rounded("arrow_forward"), false});
        else if (m_step == 1 && m_path == MdmPath::mdmLogin)
            m_frame->setMain({m_signingIn ? w.signingIn() : w.signInAndProvisionKey(), icons::rounded("key"), true,
                              !m_signingIn, m_signingIn});
        else if (m_step == 1)
            m_frame->setMain({t.settingsView().onboarding().next(), icons::rounded("arrow_forward")});
        else
            m_frame->setMain({w.saveAndConnect(), icons::rounded("check"), true, true, m_saving});
    }

    void mainAction()
    {
        if (m_step == 1 && m_path == MdmPath::mdmLogin)
            startDetached(submitLogin(this));
        else if (m_step == 1)
            goNextFromManual();
        else if (m_step == 2)
            startDetached(finish(this));
    }

    void selectPath(MdmPath path)
    {
        m_path = path;
        m_step = 1;
        render(1);
    }

    void goBack()
    {
        if (m_step == 0) {
            if (Route* route = Route::of(this))
                route->requestDismiss();
            return;
        }
        if (m_step == 1 && m_path == MdmPath::mdmLogin) {
            // A sign-in still on its way no longer fills the fields nor moves on.
            m_signIn.cancel();
            m_signingIn = false;
        }
        --m_step;
        if (m_step == 0)
            m_path.reset();
        render(-1);
    }

    void goNextFromManual()
    {
        if (!m_fields->checkRequired())
            return;
        if (const auto message = m_fields->authPairFailure()) {
            showErrorSnackBar(this, *message);
            return;
        }
        m_step = 2;
        render(1);
    }

    static QCoro::Task<> submitLogin(QPointer<MdmExpressConnectionPanel> self)
    {
        if (self->m_signingIn)
            co_return;
        const QString username = self->m_username->text().trimmed();
        const QString password = self->m_password->text();
        if (username.isEmpty() || password.isEmpty()) {
            showErrorSnackBar(self, [](const i18n::Translations& t) {
                return t.mdmExpress().dialog().connectionWizard().enterUsernameAndPassword();
            });
            co_return;
        }
        const Wording couldNot = [](const i18n::Translations& t) {
            return t.mdmExpress().dialog().connectionWizard().couldNotSignInToMdm();
        };
        const Wording ready = [](const i18n::Translations& t) {
            return t.mdmExpress().dialog().connectionWizard().apiKeyReadyReviewSettingsAnd();
        };
        const ScopedRequest request = self->m_signIn.start();
        self->m_signingIn = true;
        self->renderFooter();
        std::exception_ptr failure;
        MdmExpressProvisionResult answer;
        try {
            auto signingIn = self->m_calls->mdmExpressApiKey(password, username);
            answer = co_await std::move(signingIn);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self || !request)
            co_return;
        self->m_signingIn = false;
        const auto filled = [](const std::optional<std::string>& value) { return value && !value->empty(); };
        if (failure) {
            qCWarning(lcCarrierSetup).noquote() << QStringLiteral("MDM Express login: ") + describeSaveFailure(failure);
            showErrorSnackBar(self, signInFailureWording(failure, couldNot));
        } else if (answer.success && filled(answer.apiKey) && filled(answer.mdmStoreId) && filled(answer.mdmSellerId)) {
            self->m_fields->fill(QString::fromStdString(*answer.apiKey).trimmed(),
                                 QString::fromStdString(*answer.mdmSellerId).trimmed(),
                                 QString::fromStdString(*answer.mdmStoreId).trimmed());
            lineOf(self->m_password)->clear();
            showSuccessSnackBar(self, ready);
            self->m_step = 2;
            self->render(1);
            co_return;
        } else {
            showErrorSnackBar(self, answer.message.empty() ? couldNot : Wording(QString::fromStdString(answer.message)));
        }
        self->renderFooter();
    }

    static QCoro::Task<> finish(QPointer<MdmExpressConnectionPanel> self)
    {
        if (const auto message = self->m_fields->reviewFailure()) {
            showErrorSnackBar(self, *message);
            co_return;
        }
        if (self->m_saving)
            co_return;
        self->m_saving = true;
        self->renderFooter();
        const MdmEntered entered = self->m_fields->entered();
        // id, secret, silent mode and metadata of the member as the store holds it when sent.
        IntegrationsEdit edit = [entered](StoreIntegrations& record) {
            record.mdmExpress = entered.member(record.mdmExpress, carrierConnectionClock()());
        };
        // Closed meanwhile (Escape): the window tells how the save ended.
        const OutcomePlace told(self);
        std::exception_ptr failure;
        try {
            auto saving = saveIntegration(self.data(), self->m_store, std::move(edit),
                                          {.publishAndClose = false, .reportFailure = false});
            co_await std::move(saving);
        } catch (...) {
            failure = std::current_exception();
        }
        if (failure) {
            qCWarning(lcCarrierSetup).noquote() << QStringLiteral("MDM Express save: ") + describeSaveFailure(failure);
            told.showError(failureWording(failure));
        } else {
            told.showSuccess([](const i18n::Translations& t) { return t.mdmExpress().dialog().mdmExpressConnected(); });
        }
        if (!self)
            co_return;
        self->m_saving = false;
        if (failure) {
            self->renderFooter();
            co_return;
        }
        if (Route* route = Route::of(self))
            route->dismiss();
    }

    Store m_store;
    CarrierCallsRef m_calls;
    CarrierWizardFrame* m_frame;
    MdmFields* m_fields;
    YalidineTextField* m_username;
    YalidineTextField* m_password;
    int m_step = 0;
    std::optional<MdmPath> m_path;
    bool m_signingIn = false;
    bool m_saving = false;
    RequestScope m_signIn;
};

}  // namespace

void showMdmExpressSetupWizard(QWidget* context, const Store& store, CarrierCallsRef calls)
{
    openCarrierWizard(context, new MdmExpressConnectionPanel(context, store, std::move(calls)),
                      QStringLiteral("mdmExpressSetupWizard"));
}

}  // namespace selvo::ui::integrations
