// The panels and dialogs that hold typed work and are framed by their own
// screens (not by the kit's form frames): a typed edit asks "discard?" before
// Escape, the close chip or Cancel, or a go to another page drops it. Cancel on
// the question keeps the surface, the text and the caret; Confirm closes it (or
// lets the go through); opened and left alone, it closes at once. The pages
// that hold typed work ask the same before a go, a store switch, signing out
// or the window's close drops them.

#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_card_list.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_screens.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "testing/pointer.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTest>

#include <functional>
#include <vector>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;

const QString kAway = QStringLiteral("/stores/s1");

class LeaveEditsTest : public AppFixture {
protected:
    // The template editor's code fields are plain text boxes: an offscreen run has no web engine.
    static void SetUpTestSuite()
    {
        AppFixture::SetUpTestSuite();
        code_editor::NativeMonacoBridge::setPageFactory({});
    }
    void SetUp() override { signInSpeaking(QStringLiteral("en")); }
    void TearDown() override { leaveTo(kAway); }

    // On `location`, nothing open over it; a page left with edits is left.
    static void leaveTo(const QString& location)
    {
        dismissAllRoutes();
        Router* router = application->router();
        if (router->location() != location) {
            router->go(location);
            waitUntil([&] {
                if (auto* leave = visible<QAbstractButton>(QStringLiteral("confirmAccept")))
                    leave->click();
                return router->location() == location && !router->isResolving();
            }, 10000);
        }
        // Only a store's page waits for its dashboard's onboarding guide.
        if (location.startsWith(QLatin1String("/stores/")))
            skipOnboarding();
        dismissAllRoutes();
    }
};

// Clicks the shown control named `name`, once it shows.
void press(const QString& name)
{
    QWidget* control = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (control = visible(name)) && control->isEnabled(); }, 8000)) << name.toStdString();
    selvo::testing::clickAt(control, control->rect().center());
}

// Clicks the first card of the painted list named `name`.
void pressFirstCard(const QString& name)
{
    ModifierCardList* cards = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (cards = visible<ModifierCardList>(name)) && cards->count() > 0; }, 8000));
    selvo::testing::clickAt(cards, cards->cardRect(0).center());
}

// The surface's field the merchant types in: the one named, else its first
// editable line or text box; in the route on top, once that route stands.
QWidget* fieldOf(const QString& name)
{
    QWidget* found = nullptr;
    waitUntil([&] {
        const QList<Route*> routes = OverlayHost::of(AppFixture::window.get())->routes();
        Route* top = routes.isEmpty() ? nullptr : routes.back();
        if (!top || top->isCompleted() || top->transition() < 1.0)
            return false;
        for (QWidget* w : top->findChildren<QWidget*>(name)) {
            const auto* line = qobject_cast<QLineEdit*>(w);
            const auto* box = qobject_cast<QPlainTextEdit*>(w);
            if (w->isVisible() && w->isEnabled() && ((line && !line->isReadOnly()) || (box && !box->isReadOnly()))) {
                found = w;
                return true;
            }
        }
        return false;
    }, 8000);
    return found;
}

QString textOf(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    return static_cast<const QPlainTextEdit*>(field)->toPlainText();
}

int caretOf(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->cursorPosition();
    return static_cast<const QPlainTextEdit*>(field)->textCursor().position();
}

QAbstractButton* question(const char* answer)
{
    return visible<QAbstractButton>(QString::fromLatin1(answer));
}

enum class Way { escape, button, go };

struct Surface {
    const char* name;
    QString location;
    std::function<void()> open;  // from the page to the surface shown
    QString field;               // empty: its first editable line or text box
    QStringList buttons;         // its close chip and Cancel, where it has them
};

// The merchant's way out of the surface holding `field`.
void leaveBy(Way way, QWidget* field, const QString& button)
{
    switch (way) {
    case Way::escape:
        QTest::keyClick(field, Qt::Key_Escape);
        break;
    case Way::button: {
        auto* close = Route::of(field)->findChild<QAbstractButton*>(button);
        ASSERT_TRUE(close && close->isVisible()) << button.toStdString();
        selvo::testing::clickAt(close, close->rect().center());
        break;
    }
    case Way::go:
        AppFixture::application->router()->go(kAway);
        break;
    }
}

TEST_F(LeaveEditsTest, TypedWorkAsksBeforeEveryWayOutDropsIt)
{
    const QString product = QStringLiteral("/stores/s1/products/p61");
    const auto modifiers = [] {
        press(QStringLiteral("modifiersCard"));
        ASSERT_TRUE(waitUntil([] { return visible(QStringLiteral("modifiersPanel")) != nullptr; }));
    };
    const Surface surfaces[] = {
        {"offer form", product, [&] { modifiers(); pressFirstCard(QStringLiteral("offersCards")); },
         QStringLiteral("offerTitle"), {QStringLiteral("panelCloseButton"), QStringLiteral("offerFormCancel")}},
        {"add-on form", product, [&] { modifiers(); pressFirstCard(QStringLiteral("addonsCards")); },
         QStringLiteral("addonTitle"), {QStringLiteral("panelCloseButton"), QStringLiteral("addonFormCancel")}},
        {"category", QStringLiteral("/stores/s1/settings/categories"), [] { press(QStringLiteral("categoryAdd")); }, {},
         {QStringLiteral("panelCloseButton"), QStringLiteral("categoryCancel")}},
        {"custom language", QStringLiteral("/stores/s1/settings/languages"),
         [] {
             press(QStringLiteral("languagesAdd"));
             press(QStringLiteral("languagesCustom"));
         },
         QStringLiteral("customLanguageName"), {QStringLiteral("customLanguageCancel")}},
        {"domain", QStringLiteral("/stores/s1/settings/domain"), [] { press(QStringLiteral("domainEdit")); },
         QStringLiteral("domainField"), {QStringLiteral("panelCloseButton")}},
        {"order's final amount", QStringLiteral("/stores/s1/orders/o1000"), [] { press(QStringLiteral("editFinalAmount")); },
         QStringLiteral("finalAmountField"), {QStringLiteral("finalAmountCancel")}},
        {"profile name", QStringLiteral("/profile"), [] { press(QStringLiteral("profileEditName")); },
         QStringLiteral("profileDialogField"), {QStringLiteral("profileDialogCancel")}},
        {"template JSON", QStringLiteral("/stores/s1/productLandingPages/lp1"), [] { press(QStringLiteral("templateEditorJson")); },
         QStringLiteral("monacoEditorPlain"), {QStringLiteral("templateFullJsonCancel")}},
        {"template publishing", QStringLiteral("/stores/s1/template"), [] { press(QStringLiteral("templateEditorPublish")); },
         QStringLiteral("publishTitle"), {QStringLiteral("publishClose")}},
        {"AI code", QStringLiteral("/stores/s1/products/create"), [] { press(QStringLiteral("bodyCreateWithAi")); }, {}, {}},
        {"money sent", QStringLiteral("/partner"), [] { press(QStringLiteral("sendMoneyCardButton")); }, {}, {}},
        {"new store", QStringLiteral("/stores"), [] { press(QStringLiteral("createStoreCard")); }, {}, {}},
        {"offers' AI prompt", product, [&] { modifiers(); press(QStringLiteral("offersEnhance")); }, {},
         {QStringLiteral("enhancePromptClose")}},
    };
    Router* router = application->router();
    for (const Surface& s : surfaces) {
        SCOPED_TRACE(s.name);
        leaveTo(s.location);
        ASSERT_EQ(router->location(), s.location);

        // Opened and left alone: Escape closes it at once.
        s.open();
        QPointer<QWidget> field = fieldOf(s.field);
        ASSERT_TRUE(field) << "not opened";
        const QPointer<Route> untouched = Route::of(field);
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_TRUE(waitUntil([&] { return !untouched || untouched->isCompleted(); }, 5000));
        EXPECT_FALSE(question("confirmAccept"));
        leaveTo(s.location);

        struct Leaving {
            Way way;
            QString button;
        };
        std::vector<Leaving> ways{{Way::escape, {}}, {Way::go, {}}};
        for (const QString& button : s.buttons)
            ways.push_back({Way::button, button});
        for (const Leaving& leaving : ways) {
            SCOPED_TRACE(leaving.way == Way::escape ? "Escape" : leaving.way == Way::go ? "a go" : qPrintable(leaving.button));
            s.open();
            field = fieldOf(s.field);
            ASSERT_TRUE(field) << "not opened";
            const QPointer<Route> route = Route::of(field);
            field->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));
            QTest::keyClicks(field, QStringLiteral("12"));  // digits: some fields take no letters
            QTest::keyClick(field, Qt::Key_Left);
            const QString typed = textOf(field);
            const int caret = caretOf(field);

            leaveBy(leaving.way, field, leaving.button);
            ASSERT_TRUE(waitUntil([] { return question("confirmCancel") != nullptr; }, 5000)) << "left unasked";
            selvo::testing::clickAt(question("confirmCancel"), {4, 4});
            ASSERT_TRUE(waitUntil([&] {
                return !question("confirmCancel") && route && !route->isAskingToDismiss() && !router->isAskingToLeave();
            }, 5000));
            EXPECT_FALSE(route->isCompleted());
            EXPECT_EQ(router->location(), s.location);
            ASSERT_TRUE(field && field->isVisible());
            EXPECT_EQ(textOf(field), typed);
            EXPECT_EQ(caretOf(field), caret);

            leaveBy(leaving.way, field, leaving.button);
            ASSERT_TRUE(waitUntil([] { return question("confirmAccept") != nullptr; }, 5000));
            selvo::testing::clickAt(question("confirmAccept"), {4, 4});
            EXPECT_TRUE(waitUntil([&] { return !route || route->isCompleted(); }, 5000));
            if (leaving.way == Way::go) {
                // The page under it may ask for its own edits too.
                EXPECT_TRUE(waitUntil([&] {
                    if (auto* leave = question("confirmAccept"))
                        leave->click();
                    return router->location() == kAway;
                }, 8000));
            }
            leaveTo(s.location);
        }
    }
}

// The page's field named `name`, shown and editable, once the page stands.
QWidget* pageFieldOf(const QString& name)
{
    QWidget* found = nullptr;
    waitUntil([&] {
        QWidget* page = AppFixture::application->router()->currentScreen();
        for (QWidget* w : page ? page->findChildren<QWidget*>(name) : QList<QWidget*>{})
            if (w->isVisible() && w->isEnabled() && (qobject_cast<QLineEdit*>(w) || qobject_cast<QPlainTextEdit*>(w))) {
                found = w;
                return true;
            }
        return false;
    }, 8000);
    return found;
}

void setTextOf(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(field)->setPlainText(text);
}

TEST_F(LeaveEditsTest, TypedWorkOnAPageAsksBeforeEveryWayOutDropsIt)
{
    struct Page {
        const char* name;
        QString location;
        QString field;
        bool inStore = true;  // a store switch leaves it
        std::function<void()> reach;  // from the page opened to the field
        // Once typed: what builds the field anew or takes it away (a layout
        // rebuilt, a mode switched, a step left) while the text stays with the page.
        std::function<void()> then;
        std::function<void()> backToField;  // the field shown again after `then`
        // Where a go leads: a page of the same frame, the quickest to show.
        [[nodiscard]] QString away() const { return inStore ? kAway : QStringLiteral("/profile"); }
    };
    const auto layoutIs = [](const char* layout) {
        ASSERT_TRUE(waitUntil([&] {
            QWidget* body = visible(QStringLiteral("landingBody"));
            return body && body->property("landingLayout").toString() == QLatin1String(layout);
        }));
    };
    const auto wideLanding = [&] {
        window->resize(1280, 720);
        layoutIs("desktop");
    };
    const auto narrowLanding = [&] {
        window->resize(800, 720);
        layoutIs("tablet");
    };
    const auto switchVoiceMode = [] {
        for (int i = 0; i < 2; ++i) {  // to the dialogue and back
            press(QStringLiteral("voiceSpeakerMode"));
            QCheckBox* toggle = nullptr;
            ASSERT_TRUE(waitUntil([&] { return (toggle = visible<QCheckBox>(QStringLiteral("voiceMultiSpeakerSwitch"))); }));
            const bool dialogue = !toggle->isChecked();
            selvo::testing::clickAt(toggle, {8, toggle->height() / 2});
            ASSERT_TRUE(waitUntil([&] {
                return (pageFieldOf(QStringLiteral("voiceTurnText_0")) != nullptr) == dialogue;
            }));
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        }
    };
    const auto landingImagesConfig = [] {
        press(QStringLiteral("wizardTypeCard_1"));  // landing page images
        press(QStringLiteral("wizardNext"));
        auto* wizard = dynamic_cast<landing_wizard::ProductLandingPageWizardView*>(application->router()->currentScreen());
        ASSERT_TRUE(wizard);
        ASSERT_TRUE(waitUntil([&] { return wizard->currentStepId() == landing_wizard::ProductLandingPageWizardStepId::config; }));
        Product product;  // chosen in its picker
        product.id = "p1";
        product.name = "Sneakers";
        product.storeId = "s1";
        wizard->state().selectedProduct = product;
        wizard->rebuild(true);
    };
    const auto wizardStepIs = [](landing_wizard::ProductLandingPageWizardStepId step) {
        auto* wizard = dynamic_cast<landing_wizard::ProductLandingPageWizardView*>(application->router()->currentScreen());
        ASSERT_TRUE(wizard && waitUntil([&] { return wizard->currentStepId() == step; }));
    };
    const Page pages[] = {
        {"WooCommerce shop", QStringLiteral("/stores/s1/tools/import/woocommerce"), QStringLiteral("storeUrlField")},
        {"YouCan shop", QStringLiteral("/stores/s1/tools/import/youcan"), QStringLiteral("storeUrlField")},
        {"Storeino shop", QStringLiteral("/stores/s1/tools/import/storeino"), QStringLiteral("storeUrlField")},
        {"Foorweb shop", QStringLiteral("/stores/s1/tools/import/foorweb"), QStringLiteral("storeUrlField")},
        {"Lightfunnels links", QStringLiteral("/stores/s1/tools/import/lightfunnels"), QStringLiteral("productLinksField")},
        {"image prompt", QStringLiteral("/tools/imageGen"), QStringLiteral("composerEditor"), false},
        {"voice script", QStringLiteral("/tools/voiceGen"), QStringLiteral("composerEditor"), false},
        {"logo name", QStringLiteral("/tools/logoStudio"), QStringLiteral("logoNameField"), false},
        {"landing images brief", QStringLiteral("/tools/imageLandingPageGen"), QStringLiteral("composerEditor"), false},
        {"landing images brief, laid out anew", QStringLiteral("/tools/imageLandingPageGen"), QStringLiteral("composerEditor"),
         false, wideLanding, narrowLanding},
        {"voice script, its mode switched", QStringLiteral("/tools/voiceGen"), QStringLiteral("composerEditor"), false, {},
         switchVoiceMode},
        {"landing images wizard, a step left", QStringLiteral("/stores/s1/productLandingPages/create/wizard"),
         QStringLiteral("wizardPageNameField"), true, landingImagesConfig,
         [&] {
             press(QStringLiteral("wizardNext"));
             wizardStepIs(landing_wizard::ProductLandingPageWizardStepId::template_);
         },
         [&] {
             press(QStringLiteral("wizardBack"));
             wizardStepIs(landing_wizard::ProductLandingPageWizardStepId::config);
         }},
    };
    // The AI tools' pages show once the AI agreement is on record.
    PreferencesStore& preferences = *application->scope()->holder<PreferencesStore>();
    const QString consent = QStringLiteral("ai_third_party_consent_v1");
    preferences.setBool(consent, true);
    const auto forget = qScopeGuard([&] { preferences.remove(consent); });
    enum class PageWay { go, storeSwitch, signOut, windowClose };
    const std::pair<PageWay, const char*> ways[] = {
        {PageWay::go, "a go"},
        {PageWay::storeSwitch, "a store switch"},
        {PageWay::signOut, "signing out"},
        {PageWay::windowClose, "the window's close"},
    };
    const auto wonted = qScopeGuard([] { window->resize(1280, 720); });
    const QString otherStore = QStringLiteral("/stores/s2/products");
    Router* router = application->router();
    AuthBloc& auth = *application->scope()->holder<AuthBloc>();
    const auto leavePage = [&](const Page& p, PageWay way) {
        switch (way) {
        case PageWay::go:
            router->go(p.away());
            break;
        case PageWay::storeSwitch:
            router->go(otherStore);
            break;
        case PageWay::signOut:
            showConfirmLogoutDialog(router->currentScreen());
            ASSERT_TRUE(waitUntil([] { return question("confirmLogoutConfirm") != nullptr; }));
            question("confirmLogoutConfirm")->click();
            break;
        case PageWay::windowClose:
            window->close();
            break;
        }
    };
    for (const Page& p : pages) {
        SCOPED_TRACE(p.name);
        leaveTo(p.away());  // the page built anew: the window's close kept the last one
        leaveTo(p.location);
        ASSERT_EQ(router->location(), p.location);

        // What the program puts in (a step built again over its state) is no work: the page goes at once.
        if (p.reach)
            p.reach();
        QPointer<QWidget> field = pageFieldOf(p.field);
        ASSERT_TRUE(field) << "no field";
        field->clearFocus();
        setTextOf(field, QStringLiteral("https://filled.example"));
        if (p.then)
            p.then();
        router->go(p.away());
        EXPECT_TRUE(landsOn(p.away()));
        EXPECT_FALSE(question("confirmCancel"));

        for (const auto& [way, wayName] : ways) {
            if (way == PageWay::storeSwitch && !p.inStore)
                continue;
            SCOPED_TRACE(wayName);
            leaveTo(p.location);
            if (p.reach)
                p.reach();
            field = pageFieldOf(p.field);
            ASSERT_TRUE(field) << "no field";
            const QPointer<QWidget> page = router->currentScreen();
            field->setFocus(Qt::MouseFocusReason);
            ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }));
            QTest::keyClicks(field, QStringLiteral("shop12"));
            QTest::keyClick(field, Qt::Key_Left);
            const QString typed = textOf(field);
            const int caret = caretOf(field);
            if (p.then)
                p.then();

            leavePage(p, way);
            ASSERT_TRUE(waitUntil([] { return question("confirmCancel") != nullptr; }, 5000)) << "left unasked";
            selvo::testing::clickAt(question("confirmCancel"), {4, 4});
            ASSERT_TRUE(waitUntil([&] { return !question("confirmCancel") && !router->isAskingToLeave(); }, 5000));
            EXPECT_EQ(router->location(), p.location);
            EXPECT_EQ(router->currentScreen(), page.data());
            EXPECT_TRUE(auth.state()->signedIn());
            EXPECT_TRUE(window->isVisible());
            if (p.then) {
                // The field built anew holds the text; a leave from it asks still.
                if (p.backToField)
                    p.backToField();
                field = pageFieldOf(p.field);
                ASSERT_TRUE(field) << "not shown again";
                EXPECT_EQ(textOf(field), typed);
            } else {
                ASSERT_TRUE(field && field->isVisible());
                EXPECT_EQ(textOf(field), typed);
                EXPECT_EQ(caretOf(field), caret);
                EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == field; }, 3000));
            }

            leavePage(p, way);
            ASSERT_TRUE(waitUntil([] { return question("confirmAccept") != nullptr; }, 5000));
            selvo::testing::clickAt(question("confirmAccept"), {4, 4});
            switch (way) {
            case PageWay::go:
                EXPECT_TRUE(landsOn(p.away()));
                break;
            case PageWay::storeSwitch:
                EXPECT_TRUE(landsOn(otherStore));
                break;
            case PageWay::signOut:
                EXPECT_TRUE(waitUntil([&] { return !auth.state()->signedIn(); }, 8000));
                signInAsDemo();
                break;
            case PageWay::windowClose:
                EXPECT_TRUE(waitUntil([] { return !window->isVisible(); }));
                window->show();
                window->activateWindow();
                break;
            }
        }
    }

    // A prompt gone to the generator is no work left on the page: it goes at once.
    SCOPED_TRACE("a prompt sent");
    leaveTo(QStringLiteral("/tools/imageGen"));
    QPointer<QWidget> prompt = pageFieldOf(QStringLiteral("composerEditor"));
    ASSERT_TRUE(prompt);
    prompt->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == prompt; }));
    QTest::keyClicks(prompt, QStringLiteral("a red chair"));
    server->clearLog();
    press(QStringLiteral("studioGenerate"));
    ASSERT_TRUE(waitUntil([] { return !server->requests("POST", "/image_generations/generate").empty(); }, 8000));
    router->go(QStringLiteral("/profile"));
    EXPECT_TRUE(landsOn(QStringLiteral("/profile")));
    EXPECT_FALSE(question("confirmCancel"));
}

}  // namespace
}  // namespace selvo::ui::testing
