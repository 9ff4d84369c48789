// The dialog sweep's table of what merchants open on their way through a
// task rather than from a row or a card: the orders' export, date filter and
// the selection's sends, pixel events and assignment, a Yalidine bulk row's
// edit, the counter's cart sheet and ticket, a shipping price's country menu,
// the product editor's new category, the store's images, integration panels,
// the feedback form from the profile menu, the AI tools' menus and dialogs
// (the image studio's composer, the logo wizard's hex, the image wizard's
// label), the template canvas's section menu, and, signed out, the sign-in
// form's reset and token dialogs. What shows only while an answer is on its way (a
// courier's sending dialog, the pixel progress, a passkey's progress from the profile
// and from the sign-in form) is opened with the answer held.
// Each is reached as the merchant reaches it and audited as
// every_panel_test.cpp audits what a card opens.

#include "selvo_deroruda/src/shell/app/tests/counter_steps.h"
#include "selvo_deroruda/src/shell/app/tests/order_list_steps.h"
#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/widgets/filters/pinned_filters_service.h"
#include "selvo_deroruda/src/shell/auth/passkey_authenticator.h"
#include "selvo_deroruda/src/orders/delivery_send/yalidine/yalidine_bulk_rows_view.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "testing/stand_in/answer_gate.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QTest>

#include <mutex>

namespace selvo::ui::testing {
namespace {

const QString kFlowOrders = QStringLiteral("/stores/s1/orders");

// Two orders selected, then the entry `entry` of the selection bar's `button` menu.
PaintedCase flowSelectionEntry(const QString& button, const QString& entry)
{
    return {kFlowOrders, entry, selectionButton(button), wholeButton, entry};
}

// The middle of the first row's start: what a click there asks is its edit.
std::optional<QRect> flowFirstRowStart(QWidget* view)
{
    auto* rows = qobject_cast<YalidineBulkRowsView*>(view);
    if (!rows || !rows->model() || rows->model()->rowCount() == 0)
        return std::nullopt;
    const QRect row = rows->visualRect(rows->model()->index(0, 0));
    if (row.isEmpty())
        return std::nullopt;
    return QRect(row.left() + row.width() / 4 - 4, row.center().y() - 4, 8, 8);
}

const std::vector<PanelCase>& flowCases()
{
    const QString orders = kFlowOrders;
    const QString integrations = QStringLiteral("/stores/s1/integrations");
    const QString studio = QStringLiteral("/tools/imageGen");
    const auto yalidineRows = flowInside(flowSelectionEntry(QStringLiteral("sendToDelivery"), QStringLiteral("sendToYalidine")),
                                         QStringLiteral("yalidineBulkRows"));
    static const std::vector<PanelCase> cases = {
        {{orders, QStringLiteral("flow_export"), shown(QStringLiteral("ordersMoreButton")), wholeButton,
          QStringLiteral("exportOrders")},
         {}},
        {{orders, QStringLiteral("flow_bulkMetaPixel"), selectionButton(QStringLiteral("bulkMoreButton")), wholeButton,
          QStringLiteral("bulkPixelMenu/meta_Purchase")},
         {}},
        {{orders, QStringLiteral("flow_sendToMaystro"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
          QStringLiteral("sendToMaystro")},
         {}},
        {{orders, QStringLiteral("flow_yalidineRowEdit"), yalidineRows, flowFirstRowStart}, {}},
        {{orders, QStringLiteral("flow_yalidineRowKeys"), yalidineRows, {}, {}, {}, {}, Qt::Key_Return}, {}},
        {{orders, QStringLiteral("flow_assignMember"),
          flowInside(flowSelectionEntry(QStringLiteral("bulkMoreButton"), QStringLiteral("assign")), QStringLiteral("memberPicker")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{orders, QStringLiteral("flow_sendToProcolis"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
          QStringLiteral("sendToProcolis")},
         {}},
        {{orders, QStringLiteral("flow_sendToNoest"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
          QStringLiteral("sendToNoest")},
         {}},
        {{orders, QStringLiteral("flow_sendToOrderdz"), selectionButton(QStringLiteral("sendToDelivery")), wholeButton,
          QStringLiteral("sendToOrderdz")},
         {}},
        {{QStringLiteral("/stores/s1/pos"), QStringLiteral("flow_cartSheet"), counterButtonWithCart(QStringLiteral("posCartBarButton")),
          {}, {}, {}, {}, Qt::Key_Space, false, {460}},
         {}},
        // The sale's ticket, shown once the order is made.
        {{QStringLiteral("/stores/s1/pos"), QStringLiteral("flow_ticketPreview"), counterButtonWithCart(QStringLiteral("posCheckout")),
          {}, {}, {}, {}, Qt::Key_Space, false, {1280}},
         {}},
        {{QStringLiteral("/stores/s1/shipping-prices/sp-home"), QStringLiteral("flow_countryMenu"),
          shown(QStringLiteral("countrySelector")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{QStringLiteral("/stores/s1/shipping-prices/sp-home"), QStringLiteral("flow_addStates"),
          through({QStringLiteral("countryToggle")}, QStringLiteral("addStates")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{QStringLiteral("/stores/s1/products/p61"), QStringLiteral("flow_categoryCreate"), shown(QStringLiteral("categorySelector")),
          wholeButtonInView, QStringLiteral("categoryCreate")},
         {}},
        {{QStringLiteral("/stores/s1/settings/images"), QStringLiteral("flow_imagesDialog"), shown(QStringLiteral("imagesOpenDialog")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{integrations, QStringLiteral("flow_orderdzPanel"), sideCard(QStringLiteral("orderdzCard")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{integrations, QStringLiteral("flow_orderdzSettings"),
          through({QStringLiteral("orderdzCard")}, QStringLiteral("orderdzPanelSettings")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{integrations, QStringLiteral("flow_orderdzDisconnect"),
          through({QStringLiteral("orderdzCard")}, QStringLiteral("orderdzPanelDisconnect")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{integrations, QStringLiteral("flow_clarity"), sideCard(QStringLiteral("clarityCard")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{integrations, QStringLiteral("flow_googleAnalytics"), sideCard(QStringLiteral("googleAnalyticsCard")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{QStringLiteral("/stores/s1/shipping_rates"), QStringLiteral("flow_feedback"),
          through({QStringLiteral("profileIconButton")}, QStringLiteral("profileMenuFeedback")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        // The image studio's composer: its model, ratio, output and attachment menus.
        {{studio, QStringLiteral("flow_studioModel"), inCard(QStringLiteral("studioModel"), QStringLiteral("modelSelectorButton")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{studio, QStringLiteral("flow_studioAspectRatio"), shown(QStringLiteral("studioAspectRatio")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{studio, QStringLiteral("flow_studioOutputSettings"), shown(QStringLiteral("studioOutputSettings")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{studio, QStringLiteral("flow_studioAttachmentAdd"),
          inCard(QStringLiteral("studioAttachments"), QStringLiteral("attachmentAddButton")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        // The studio's drawer, from its menu button in a narrow window (wide, its sidebar shows instead).
        {{studio, QStringLiteral("flow_studioDrawer"), shown(QStringLiteral("studioMenu")), {}, {}, {}, {}, Qt::Key_Space,
          false, {460}},
         {}},
        // The logo wizard's colours: a swatch's hex.
        {{QStringLiteral("/tools/logoStudio"), QStringLiteral("flow_logoHex"), inLogoWizard(shown(QStringLiteral("colorHexEdit"))),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        // A swatch's colour picker, from the keys on the swatch.
        {{QStringLiteral("/tools/logoStudio"), QStringLiteral("flow_logoColor"), inLogoWizard(shown(QStringLiteral("logoBrandColorChip"))),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        // The product image wizard past its template: a reference picture's label.
        {{QStringLiteral("/stores/s11/products/p120"), QStringLiteral("flow_wizardLabel"),
          inImageWizardPastItsTemplate(QStringLiteral("editLabel")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        // The template editor's canvas: the menu key on a card, its section's buttons.
        {{QStringLiteral("/stores/s1/template"), QStringLiteral("flow_canvasSectionMenu"),
          [] { return static_cast<QWidget*>(visible<EditorViewport>()); }},
         {}},
    };
    return cases;
}

class EveryFlowDialog : public DialogSweep, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EveryFlowDialog, OpensAndAnswersKeys)
{
    auditPanelCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(FlowDialogs, EveryFlowDialog, ::testing::ValuesIn(flowCases()), panelCaseName);

// The orders' date filter pinned to their bar while a case runs, the pins put back after.
class PinnedOrdersFilter final {
public:
    explicit PinnedOrdersFilter(const QString& key)
        : m_store(AppFixture::application->scope()->holder<PreferencesStore>()),
          m_before(pinned_filters::loadPinnedFilters(m_store))
    {
        QStringList pins = m_before;
        if (!pins.contains(key))
            pins << key;
        pinned_filters::savePinnedFilters(m_store, pins);
    }
    PinnedOrdersFilter(const PinnedOrdersFilter&) = delete;
    PinnedOrdersFilter& operator=(const PinnedOrdersFilter&) = delete;
    ~PinnedOrdersFilter() { pinned_filters::savePinnedFilters(m_store, m_before); }

private:
    PreferencesStore* m_store;
    QStringList m_before;
};

class FlowPinnedFilters : public DialogSweep {};

// The date chip (a wide window's holds its button) opens its pop-up in a wide window and its sheet in a narrow one.
TEST_F(FlowPinnedFilters, OrdersDateOpensAndAnswersKeys)
{
    signInAsDemo();
    const PinnedOrdersFilter pinned(QStringLiteral("date"));
    auditPanelCase({{kFlowOrders, QStringLiteral("flow_dateFilter"), through({}, QStringLiteral("filterChip_date")), {}, {}, {},
                     {}, Qt::Key_Space},
                    {}});
}

// The posts to a path held on their way while a case runs (the dialog that
// shows meanwhile stays open), refused once let go, so nothing is sent.
class HeldPosts final {
public:
    explicit HeldPosts(const std::string& pathPattern) : m_hold(std::make_shared<Hold>())
    {
        AppFixture::server->route("POST", pathPattern,
                                  [hold = m_hold](const selvo::testing::LoggedRequest&) -> std::optional<selvo::testing::Answer> {
                                      std::lock_guard lock(hold->mutex);
                                      if (!hold->held)
                                          return std::nullopt;
                                      ++hold->count;
                                      auto answer = selvo::testing::Answer::json(422, {{"message", "refused while held"}});
                                      answer.held = *hold->held;
                                      return answer;
                                  });
        renew();
    }
    // The posts held so far let go (refused), the next ones held anew: whether any was held.
    bool renew()
    {
        auto next = std::make_unique<selvo::testing::AnswerGate>();
        bool any = false;
        {
            std::lock_guard lock(m_hold->mutex);
            m_hold->held = next->held();
            any = m_hold->count > 0;
            m_hold->count = 0;
        }
        m_gate = std::move(next);
        return any;
    }
    HeldPosts(const HeldPosts&) = delete;
    HeldPosts& operator=(const HeldPosts&) = delete;
    ~HeldPosts()
    {
        std::lock_guard lock(m_hold->mutex);
        m_hold->held.reset();
    }

private:
    struct Hold {
        std::mutex mutex;
        std::optional<std::shared_future<void>> held;
        int count = 0;  // posts held since the last renew
    };
    std::shared_ptr<Hold> m_hold;  // shared with the route, which passes on once the case ends
    std::unique_ptr<selvo::testing::AnswerGate> m_gate;  // its end lets the held posts go
};

// A press of `control` inside what `way` opens, from the keys, and what shows
// then (`shows`) while `held` holds the post it sent; each press answers the
// post before first, so the same orders are sent again, and waits for the bar
// telling its refusal (over the selection's bar in a narrow window) to end.
Press pressWhileHeld(HeldPosts& held, PaintedCase way, QString control, QString shows)
{
    return [&held, way = std::move(way), control = std::move(control), shows = std::move(shows)](QPointer<QWidget>& opener) -> Opened {
        if (held.renew())
            waitUntil([] { return AppFixture::application->scope()->snackBars()->current() != nullptr; }, 5000);
        clearSnackBars();
        waitUntil([&] { return visible<QWidget>(shows) == nullptr; }, 5000);
        const BeforePress before = BeforePress::take();
        QWidget* button = flowInside(way, control)();
        if (!button)
            return {};
        opener = visible<QWidget>(QStringLiteral("ordersSelectionRow"));
        AppFixture::window->activateWindow();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        waitUntil([&] { return visible<QWidget>(shows) != nullptr; }, 5000);
        return before.opened();
    };
}

class FlowHeldSends : public DialogSweep {};

// Two orders selected, Send to delivery, MDM Express, then the question's Send:
// the sending dialog while the courier has not answered.
TEST_F(FlowHeldSends, MdmSendingOpensAndAnswersKeys)
{
    signInAsDemo();
    HeldPosts held("/stores/[^/]+/integrations/mdmExpress/send(Many)?");
    const Press press = pressWhileHeld(held, flowSelectionEntry(QStringLiteral("sendToDelivery"), QStringLiteral("sendToMdmExpress")),
                                       QStringLiteral("mdmConfirmSend"), QStringLiteral("mdmLoading"));
    const QStringList faults = auditOpener({kFlowOrders, {}}, QStringLiteral("flow_mdmSending"), press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what flow_mdmSending opens";
}

// Two orders selected, More, pixel events, Meta Purchase, then its Send: the
// progress while the platform has not answered.
TEST_F(FlowHeldSends, PixelProgressOpensAndAnswersKeys)
{
    signInAsDemo();
    HeldPosts held("/actions/sendEventsToMetaPixel");
    const Press press = pressWhileHeld(held, flowSelectionEntry(QStringLiteral("bulkMoreButton"), QStringLiteral("bulkPixelMenu/meta_Purchase")),
                                       QStringLiteral("formDialogSubmit"), QStringLiteral("pixelProgress"));
    const QStringList faults = auditOpener({kFlowOrders, {}}, QStringLiteral("flow_pixelProgress"), press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what flow_pixelProgress opens";
    // Its line names the event, so the audit cannot match it to the texts: read in two languages here.
    ASSERT_TRUE(onRoute({kFlowOrders, {}}));
    QPointer<QWidget> opener;
    ASSERT_TRUE(press(opener).route);
    QWidget* progress = visible<QWidget>(QStringLiteral("pixelProgress"));
    ASSERT_TRUE(progress);
    const QPointer<QLabel> line = progress->findChild<QLabel*>();
    ASSERT_TRUE(line);
    const QString english = line->text();
    ASSERT_TRUE(useLanguage("fr"));
    EXPECT_TRUE(waitUntil([&] { return line && line->text() != english; }, 2000)) << english.toStdString();
    closeWhatOpened(0, kFlowOrders);
}

// A device that holds passkeys, put in the application's scope while it lives;
// its ceremonies are never reached (the server's start is held, then refused).
class PasskeyDevice final {
public:
    PasskeyDevice() : m_authenticator(AppFixture::application->scope()->addHolder<PasskeyAuthenticator>(new Supporting)) {}
    PasskeyDevice(const PasskeyDevice&) = delete;
    PasskeyDevice& operator=(const PasskeyDevice&) = delete;
    ~PasskeyDevice() { delete m_authenticator.data(); }  // the scope falls back to the desktop's

private:
    class Supporting final : public PasskeyAuthenticator {
    public:
        QCoro::Task<bool> canAuthenticate() override { co_return true; }
        QCoro::Task<PasskeyRegistrationResult> create(PasskeyRegistrationRequest) override
        {
            throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::cancelled, "not reached");
            co_return {};
        }
        QCoro::Task<PasskeyAuthenticationResult> get(PasskeyAuthenticationRequest) override
        {
            throw PasskeyAuthenticatorError(PasskeyAuthenticatorError::Kind::cancelled, "not reached");
            co_return {};
        }
    };
    QPointer<PasskeyAuthenticator> m_authenticator;
};

// A passkey ceremony started from the keys, with the progress it shows while
// the server has not answered its start: the profile's add passkey, and,
// signed out, the sign-in form's passkey button.
struct PasskeyCase {
    QString location;
    QString name;
    QString control;
    std::string start;  // the post held meanwhile
    bool signedOut = false;
};

void PrintTo(const PasskeyCase& c, std::ostream* out)
{
    *out << c.location.toStdString() << ' ' << c.name.toStdString();
}

std::string passkeyCaseName(const ::testing::TestParamInfo<PasskeyCase>& info)
{
    return info.param.name.toStdString();
}

const std::vector<PasskeyCase>& passkeyCases()
{
    static const std::vector<PasskeyCase> cases = {
        {QStringLiteral("/profile"), QStringLiteral("flow_passkeyProgress"), QStringLiteral("profileAddPasskey"),
         "/passkeys/register/start"},
        {QStringLiteral("/auth?form=signin"), QStringLiteral("signin_passkeyProgress"), QStringLiteral("passkeyButton"),
         "/passkeys/authenticate/start", true},
    };
    return cases;
}

class FlowHeldPasskeys : public DialogSweep, public ::testing::WithParamInterface<PasskeyCase> {};

// The progress stays open against Escape (the ceremony has no cancel of its
// own), so the sweep's Escape passes it over; the refused start ends it.
TEST_P(FlowHeldPasskeys, ProgressOpensAndAnswersKeys)
{
    const PasskeyCase& c = GetParam();
    DialogCase on{c.location, {}};
    on.signedOut = c.signedOut;
    if (!c.signedOut)
        signInAsDemo();
    const PasskeyDevice device;
    HeldPosts held(c.start);
    const Press press = [&held, &c](QPointer<QWidget>& opener) -> Opened {
        if (held.renew())
            waitUntil([] { return AppFixture::application->scope()->snackBars()->current() != nullptr; }, 5000);
        clearSnackBars();
        waitUntil([] { return visible<QWidget>(QStringLiteral("passkeyProgress")) == nullptr; }, 5000);
        auto* button = visible<QAbstractButton>(c.control);
        if (!button)
            return {};
        for (QWidget* up = button->parentWidget(); up; up = up->parentWidget())
            if (auto* scroll = qobject_cast<QScrollArea*>(up)) {
                scroll->ensureWidgetVisible(button);  // the profile's passkeys card lies below the fold
                break;
            }
        const BeforePress before = BeforePress::take();
        opener = button;
        AppFixture::window->activateWindow();
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        waitUntil([] { return visible<QWidget>(QStringLiteral("passkeyProgress")) != nullptr; }, 5000);
        return before.opened();
    };
    const QStringList faults = auditOpener(on, c.name, press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what " << c.name.toStdString() << " opens";

    ASSERT_TRUE(onRoute(on));
    QPointer<QWidget> opener;
    const Opened shown = press(opener);
    ASSERT_TRUE(shown.route);
    EXPECT_EQ(shown.route->objectName(), QStringLiteral("passkeyProgressRoute"));
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(shown.route->isCompleted());
    // Let go, the refused start ends it.
    held.renew();
    EXPECT_TRUE(waitUntil([&] { return !shown.route || shown.route->isCompleted(); }, 5000));
    closeWhatOpened(0, on.location);
    if (c.signedOut)
        signInAsDemo();  // for the cases after
}

INSTANTIATE_TEST_SUITE_P(FlowDialogs, FlowHeldPasskeys, ::testing::ValuesIn(passkeyCases()), passkeyCaseName);

struct SignedOutCase {
    QString location;
    QString name;
    QString control;
    // Held down with the pointer until what it opens shows (the sign-in button's token dialog), not pressed by a key.
    bool longPress = false;
};

// The control held down with the pointer until a route opens over the page, then let go.
Opened longPressed(const QString& name, QPointer<QWidget>& opener)
{
    QWidget* page = pageShown();
    auto* button = page ? page->findChild<QAbstractButton*>(name) : nullptr;
    if (!button || !auditSeen(button) || !button->isEnabled())
        return {};
    OverlayHost* host = OverlayHost::of(AppFixture::window.get());
    const BeforePress before = BeforePress::take();
    opener = button;
    QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
    waitUntil([&] { return int(host->routes().size()) > before.routes; }, 5000);
    QTest::mouseRelease(button, Qt::LeftButton, {}, button->rect().center());
    return before.opened();
}

void PrintTo(const SignedOutCase& c, std::ostream* out)
{
    *out << c.location.toStdString() << ' ' << c.name.toStdString();
}

std::string signedOutCaseName(const ::testing::TestParamInfo<SignedOutCase>& info)
{
    return info.param.name.toStdString();
}

const std::vector<SignedOutCase>& signedOutCases()
{
    static const std::vector<SignedOutCase> cases = {
        {QStringLiteral("/auth?form=signin"), QStringLiteral("signin_reset"), QStringLiteral("resetPasswordButton")},
        {QStringLiteral("/auth?form=signin"), QStringLiteral("signin_token"), QStringLiteral("signinButton"), true},
    };
    return cases;
}

class EverySignedOutDialog : public DialogSweep, public ::testing::WithParamInterface<SignedOutCase> {};

// What the sign-in form's controls open, signed out, pressed from the keys.
TEST_P(EverySignedOutDialog, OpensAndAnswersKeys)
{
    const SignedOutCase& c = GetParam();
    DialogCase on{c.location, {}};
    on.signedOut = true;
    const Press press = [&c](QPointer<QWidget>& opener) {
        return c.longPress ? longPressed(c.control, opener) : DialogSweep::press(c.control, opener);
    };
    ASSERT_TRUE(onRoute(on)) << "not on " << c.location.toStdString();
    QPointer<QWidget> opener;
    ASSERT_TRUE(press(opener).any()) << c.name.toStdString() << " opens nothing";
    closeWhatOpened(0, c.location);
    const QStringList faults = auditOpener(on, c.name, press);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what " << c.name.toStdString() << " opens";
    // Signed in again for the cases after.
    signInAsDemo();
}

INSTANTIATE_TEST_SUITE_P(FlowDialogs, EverySignedOutDialog, ::testing::ValuesIn(signedOutCases()), signedOutCaseName);

}  // namespace
}  // namespace selvo::ui::testing
