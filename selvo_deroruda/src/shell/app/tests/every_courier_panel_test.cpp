// The dialog sweep's table of what the couriers' cards and send forms open
// (a key pair's dialog, a webhook's address, an account's figures, a picker's
// list, a batch's question), the stores home's narrow language menu and its
// logo's file dialog, the store's language tiles (a row's menu, the list to
// add from, a custom language), a pixel's status rules and the logo studio's recording. Each is
// reached as the merchant reaches it and audited as every_panel_test.cpp
// audits what a card opens. Last, the sweep's own rule: only the place opened
// is judged, never the page under it.

#include "selvo_deroruda/src/shell/app/tests/order_list_steps.h"
#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"
#include "selvo_deroruda/src/kit/core/overlay_host.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo/core/http_client.h"
#include "selvo/selvo.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

const QString kIntegrations = QStringLiteral("/stores/s1/integrations");

// The logo studio's attachment button, on its references step.
QWidget* logoReferencesAdd()
{
    return inLogoWizard([]() -> QWidget* {
        QWidget* strip = visible<QWidget>(QStringLiteral("logoAttachmentStrip"));
        QWidget* button = strip ? strip->findChild<QWidget*>(QStringLiteral("attachmentAddButton")) : nullptr;
        return button && button->isVisible() ? button : nullptr;
    })();
}

const std::vector<PanelCase>& courierPanelCases()
{
    const QString orders = QStringLiteral("/stores/s1/orders");
    const QString settings = QStringLiteral("/stores/s1/settings");
    static const std::vector<PanelCase> cases = {
        {{kIntegrations, QStringLiteral("carrier_noestSettings"), shown(QStringLiteral("noestCardSettings")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{kIntegrations, QStringLiteral("carrier_noestPanel"), sideCard(QStringLiteral("noestCard")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{kIntegrations, QStringLiteral("carrier_zrexpressPanel"), sideCard(QStringLiteral("zrexpressCard")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{kIntegrations, QStringLiteral("carrier_yalidineDeparture"),
          through({QStringLiteral("yalidineCardSettings")}, QStringLiteral("yalidineDepartureBox")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{orders, QStringLiteral("courier_rowSendMdmExpress"), orderRows, orderRowMenu, QStringLiteral("rowSendMdmExpress")},
         {}},
        {{orders, QStringLiteral("selection_sendToMdmExpress"), selectionButton(QStringLiteral("sendToDelivery")),
          wholeButton, QStringLiteral("sendToMdmExpress")},
         {}},
        {{QStringLiteral("/stores"), QStringLiteral("appBar_mobileLanguage"), shown(QStringLiteral("mobileLanguageToggle")),
          {}, {}, {}, {}, Qt::Key_Space, false, {460}},
         {}},
        {{QStringLiteral("/stores"), QStringLiteral("createStore_logo"),
          through({QStringLiteral("createStoreCard")}, QStringLiteral("logoField")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{settings, QStringLiteral("tile_languageMenu"),
          through({QStringLiteral("settingsTile_languages")}, QStringLiteral("languageMenu")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{settings, QStringLiteral("tile_languageAdd"),
          through({QStringLiteral("settingsTile_languages")}, QStringLiteral("settingsAddButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{QStringLiteral("/tools/logoStudio"), QStringLiteral("logo_record"), logoReferencesAdd, {},
          QStringLiteral("attachmentKind_record"), {}, {}, Qt::Key_Space},
         {}},
    };
    return cases;
}

class EveryCourierPanel : public DialogSweep, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EveryCourierPanel, OpensAndAnswersKeys)
{
    auditPanelCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(CourierPanels, EveryCourierPanel, ::testing::ValuesIn(courierPanelCases()), panelCaseName);

// A control inside a panel (`path` pressed in turn to show it) that closes the
// panel and opens, in its place, what holds `opens`.
struct InPlaceCase {
    QString location;
    QString name;
    QStringList path;
    QString control;
    QString opens;
};

void PrintTo(const InPlaceCase& c, std::ostream* out)
{
    *out << c.location.toStdString() << ' ' << c.name.toStdString();
}

std::string inPlaceCaseName(const ::testing::TestParamInfo<InPlaceCase>& info)
{
    return "in" + nameOf(info.param.location) + "_" + info.param.name.toStdString();
}

// Presses the case's way there from the keyboard; the focus should come back
// to the first control of its path (the card whose panel closed).
Press pressInPlaceOfPanel(const InPlaceCase& c)
{
    return [c](QPointer<QWidget>& opener) -> Opened {
        OverlayHost* host = OverlayHost::of(AppFixture::window.get());
        const BeforePress before = BeforePress::take();
        opener = through({}, c.path.front())();
        QWidget* control = through(c.path, c.control)();
        if (!control)
            return {};
        AppFixture::window->activateWindow();
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        waitUntil([&] { return visible<QWidget>(c.opens) && int(host->routes().size()) == before.routes + 1; }, 8000);
        return before.opened();
    };
}

const std::vector<InPlaceCase>& inPlaceCases()
{
    static const std::vector<InPlaceCase> cases = {
        {kIntegrations, QStringLiteral("carrier_zrexpressWebhook"), {QStringLiteral("zrexpressCard")},
         QStringLiteral("zrexpressTileWebhook"), QStringLiteral("zrWebhookUrl")},
        {kIntegrations, QStringLiteral("carrier_ecotrackFinance"), {QStringLiteral("ecotrackCard")},
         QStringLiteral("ecotrackTileFinance"), QStringLiteral("ecotrackFinanceOk")},
        // The panel's chips: copy the rates, the webhook, settings, disconnect.
        {kIntegrations, QStringLiteral("carrier_maystroWebhook"), {QStringLiteral("maystroCard")},
         QStringLiteral("panelAction1"), QStringLiteral("maystroWebhookUrl")},
        {kIntegrations, QStringLiteral("carrier_yalidineWebhook"), {QStringLiteral("yalidineCard")},
         QStringLiteral("panelAction1"), QStringLiteral("yalidineWebhookCopy")},
        // A pixel's status rules, from its overview's tile.
        {kIntegrations, QStringLiteral("pixel_metaRules"), {QStringLiteral("metaPixelCard")},
         QStringLiteral("metaPixelRulesTile"), QStringLiteral("pixelStatusRulesPanel")},
        {kIntegrations, QStringLiteral("pixel_tiktokRules"), {QStringLiteral("tiktokPixelCard")},
         QStringLiteral("tiktokPixelRulesTile"), QStringLiteral("pixelStatusRulesPanel")},
        // A pixel's test event and a courier's rates copied, from their overview's tile.
        {kIntegrations, QStringLiteral("pixel_metaTestTile"), {QStringLiteral("metaPixelCard")},
         QStringLiteral("metaPixelTestTile"), QStringLiteral("pixelTestEventDialog")},
        {kIntegrations, QStringLiteral("carrier_ecotrackCopyRates"), {QStringLiteral("ecotrackCard")},
         QStringLiteral("ecotrackTileCopy"), QStringLiteral("copyRatesDialog")},
        {QStringLiteral("/stores/s1/settings/languages"), QStringLiteral("languages_custom"),
         {QStringLiteral("languagesAdd")}, QStringLiteral("languagesCustom"), QStringLiteral("customLanguageAdd")},
    };
    return cases;
}

class EveryInPlaceDialog : public DialogSweep, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(EveryInPlaceDialog, OpensAndAnswersKeys)
{
    const InPlaceCase& c = GetParam();
    DialogSweep::signInAsDemo();
    const QStringList faults = auditOpener({c.location, {}}, c.name, pressInPlaceOfPanel(c));
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(), "") << "what " << c.name.toStdString() << " opens";
}

INSTANTIATE_TEST_SUITE_P(CourierPanels, EveryInPlaceDialog, ::testing::ValuesIn(inPlaceCases()), inPlaceCaseName);

class SweepJudging : public DialogSweep {};

// A dialog of no name over a page that cuts a text: the page's cut is not the
// dialog's, and a cut deep inside the dialog (under more named parents than a
// finding names) is.
TEST_F(SweepJudging, JudgesOnlyThePlaceOpened)
{
    const DialogCase c{QStringLiteral("/stores/s1/settings"), {}, {1280}};
    ASSERT_TRUE(onRoute(c));
    const QString pageText = QStringLiteral("Page text far too long for its box");
    const QString deepText = QStringLiteral("Dialog text far too long for its box");
    auto* pageCut = new QLabel(pageText, pageShown());
    pageCut->setObjectName(QStringLiteral("pageCut"));
    pageCut->setGeometry(0, 0, 24, 20);
    pageCut->show();
    const auto press = [deepText](QPointer<QWidget>& opener) -> Opened {
        opener = nullptr;
        const BeforePress before = BeforePress::take();
        auto* content = new QWidget;
        content->setMinimumSize(300, 120);
        QWidget* parent = content;
        for (const char* name : {"outer", "frame", "column", "row", "cell"}) {
            auto* inner = new QWidget(parent);
            inner->setObjectName(QString::fromLatin1(name));
            (new QVBoxLayout(parent))->addWidget(inner);
            parent = inner;
        }
        auto* cut = new QLabel(deepText, parent);
        cut->setObjectName(QStringLiteral("deepCut"));
        cut->setFixedWidth(24);
        (new QVBoxLayout(parent))->addWidget(cut);
        auto* route = new DialogRoute(Route::Options{}, content);
        route->open(OverlayHost::of(AppFixture::window.get()));
        return before.opened();
    };
    const QStringList faults = auditOpener(c, QStringLiteral("unnamed"), press);
    delete pageCut;
    const QString found = faults.join(QLatin1Char('\n'));
    EXPECT_FALSE(found.contains(QStringLiteral("pageCut"))) << found.toStdString();
    EXPECT_TRUE(found.contains(QStringLiteral("deepCut"))) << found.toStdString();
}

// A case meant to open a place that opens nothing (its way there broke) fails
// with a line saying so; a route's row control may act at once.
TEST_F(SweepJudging, CaseOpeningNothingFails)
{
    DialogCase c{QStringLiteral("/stores/s1/settings"), {}, {1280, 460}};
    int presses = 0;
    const auto nothing = [&presses](QPointer<QWidget>& opener) -> Opened {
        opener = nullptr;
        ++presses;
        return {};
    };
    const QStringList faults = auditOpener(c, QStringLiteral("broken"), nothing);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(faults.join(QLatin1Char('\n')).toStdString(),
              "broken: opens nothing on /stores/s1/settings at 1280 (the way there or the press broke)\n"
              "broken: opens nothing on /stores/s1/settings at 460 (the way there or the press broke)");
    c.mayOpenNothing = true;
    EXPECT_TRUE(auditOpener(c, QStringLiteral("atOnce"), nothing).isEmpty());
}

// A press whose panel waits on the server (Zimou's wilayas) is seen opening
// once the answer is in, however late it comes.
TEST_F(SweepJudging, WaitsForWhatOpensOnceTheServerAnswers)
{
    const PaintedCase c{QStringLiteral("/stores/s1/orders"), QStringLiteral("courier_rowSendZimou"), orderRows, orderRowMenu,
                        QStringLiteral("rowSendZimou")};
    ASSERT_TRUE(onRoute({c.location, {}, c.widths}));
    server->slowDown("GET", "/stores/s1/integrations/zimou/states", std::chrono::milliseconds(2500));
    QPointer<QWidget> opener;
    const Opened opened = pressPainted(c, opener);
    ASSERT_TRUE(opened.route);
    EXPECT_NE(opened.route->findChild<QWidget*>(QStringLiteral("zimouPanel")), nullptr) << auditPlace(opened.route).toStdString();
    closeWhatOpened(0, c.location);
}

// A form whose field answers Enter itself and keeps the key from the route:
// with the write its Save sends, Enter ran what the main action runs; with
// another write it did something else, and with only a read of the store (its
// own load) nothing the merchant asked.
TEST_F(SweepJudging, EnterAnsweredByItsFieldSendsWhatTheMainActionSends)
{
    const DialogCase c{QStringLiteral("/stores/s1/settings"), {}, {1280}};
    const auto send = [](const char* method, const char* path) {
        HttpRequest request;
        request.method = method;
        request.path = QString::fromLatin1(path);
        [](HttpRequest sent) -> QCoro::Task<> {
            try {
                co_await sv.client.send(std::move(sent));
            } catch (const std::exception&) {
            }
        }(std::move(request));
    };
    struct FieldEnter final : QObject {
        std::function<void()> sends;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Return)
                return false;
            sends();
            return true;
        }
    };
    const struct {
        const char* method;
        const char* path;
        const char* fault;  // a part of the finding, none when empty
    } cases[] = {
        {"GET", "/stores/s1", "Enter does not press its main action"},
        {"PUT", "/stores/s1", ""},
        {"POST", "/stores/s1/sweepProbes", "Enter sends POST /api/v1/stores/s1/sweepProbes, not what its main action"},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(onRoute(c));
        // Its field sends the case's request on Enter, its Save a store's change.
        const auto openForm = [&]() -> Route* {
            auto* content = new QWidget;
            content->setMinimumSize(300, 120);
            auto* column = new QVBoxLayout(content);
            auto* field = new QLineEdit(content);
            field->setObjectName(QStringLiteral("formField"));
            auto* save = new QPushButton(QStringLiteral("Save"), content);
            save->setObjectName(QStringLiteral("formSave"));
            markMainAction(save);
            QObject::connect(save, &QPushButton::clicked, save, [send] { send("PUT", "/stores/s1"); });
            column->addWidget(field);
            column->addWidget(save);
            auto* enter = new FieldEnter;
            enter->setParent(field);
            enter->sends = [send, method = k.method, path = k.path] { send(method, path); };
            field->installEventFilter(enter);
            auto* route = new DialogRoute(Route::Options{}, content);
            route->open(OverlayHost::of(AppFixture::window.get()));
            return waitUntil([&] { return QApplication::focusWidget() == field; }) ? route : nullptr;
        };
        const Reopen reopen = [&]() -> Route* {
            closeWhatOpened(0, c.location);
            return openForm();
        };
        Route* route = openForm();
        ASSERT_TRUE(route);
        LayoutAudit audit;
        auditEnter(audit, QStringLiteral("form"), route, reopen);
        const QString found = audit.faults.join(QLatin1Char('\n'));
        if (*k.fault)
            EXPECT_TRUE(found.contains(QLatin1String(k.fault))) << k.method << ' ' << k.path << ": " << found.toStdString();
        else
            EXPECT_EQ(found.toStdString(), "") << k.method << ' ' << k.path;
        closeWhatOpened(0, c.location);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
