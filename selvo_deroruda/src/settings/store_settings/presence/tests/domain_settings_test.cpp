#include "selvo_deroruda/src/settings/store_settings/presence/domain_setup_panel.h"
#include "selvo_deroruda/src/settings/store_settings/presence/presence_screens.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/kit/widgets/text_badges.h"
#include "testing/stand_in/answer_gate.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;

class DomainSettingsTest : public ui::testing::StoreSettingsFixture {
protected:
    // s1 with the given domain (null: none).
    void withDomain(const ordered_json& domain)
    {
        ordered_json s1 = seedStore("s1");
        s1["domain"] = domain;
        server().put("stores", s1);
    }
    static selvo::testing::StandInServer& server() { return ui::testing::StoresTestEnv::server(); }
    void openPage()
    {
        openStore(QStringLiteral("s1"));
        page = show(createDomainSettingsView(QStringLiteral("s1"), sdkStoreSettingsCalls(), nullptr));
    }
    void openSetup(const QString& name = {})
    {
        openDomainSetupPanel(page, sdkStoreSettingsCalls(), QStringLiteral("s1"), name);
        advance(400);
    }
    void type(const QString& text)
    {
        auto* input = find<QLineEdit>(QStringLiteral("domainField"));
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, text);
    }
    [[nodiscard]] QString fieldMessage() const
    {
        auto* label = find<QLabel>(QStringLiteral("domainFieldMessage"));
        return label && label->isVisible() ? label->text() : QString();
    }
    [[nodiscard]] std::vector<QString> recordTexts()
    {
        std::vector<QString> out;
        for (QWidget* tile : rows(QStringLiteral("dnsRecordTile"))) {
            out.push_back(tile->findChild<QLabel*>(QStringLiteral("dnsRecordType"))->text() + u' ' +
                          tile->findChild<QLabel*>(QStringLiteral("dnsRecordName"))->toolTip() + u' ' +
                          tile->findChild<QLabel*>(QStringLiteral("dnsRecordValue"))->toolTip());
        }
        return out;
    }
    [[nodiscard]] std::vector<QString> checkLines()
    {
        std::vector<QString> out;
        for (QWidget* line : rows(QStringLiteral("domainCheckLine-")))
            out.push_back(line->findChild<QLabel*>(QStringLiteral("domainCheckStatus"))->text() + u'|' +
                          line->findChild<QLabel*>(QStringLiteral("domainCheckText"))->text());
        return out;
    }
    void scriptDns(const std::string& method, const std::string& path, const ordered_json& body, int delayMs = 0)
    {
        server().script(method, path,
                        {.status = 200, .body = body.dump(), .delay = std::chrono::milliseconds(delayMs)}, 1);
    }
    QWidget* page = nullptr;
};

TEST_F(DomainSettingsTest, SavingANameSendsItOnceAndOpensTheRecordsStep)
{
    withDomain(nullptr);
    openPage();
    auto snacks = recordSnacks();
    click(find<QToolButton>(QStringLiteral("domainEdit")));
    advance(400);
    ASSERT_NE(find<QWidget>(QStringLiteral("domainSetupPanel")), nullptr);
    for (const QString& refused : {QStringLiteral("Shop.dz"), QStringLiteral(" shop.dz")}) {
        type(refused);
        click(find<QPushButton>(QStringLiteral("domainSave")));
        EXPECT_EQ(fieldMessage(), QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens"))
            << refused.toStdString();
    }
    type(QString());
    click(find<QPushButton>(QStringLiteral("domainSave")));
    EXPECT_TRUE(server().requests("POST", "/stores/s1/domain").empty());

    type(QStringLiteral("shop.dz"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("domainStepMark-0"))->property("mark").toString(), QStringLiteral("complete"));
    const ordered_json answer = {{"availableMethods", {"A", "CNAME"}},
                                 {"dnsInstructions",
                                  {{"verification", {{{"type", "TXT"}, {"domain", "_v.shop.dz"}, {"value", "tok"}}}},
                                   {"recommendedIPv4", {{{"value", {"1.2.3.4", "5.6.7.8"}}}}},
                                   {"recommendedCNAME", {{{"value", "edge.example.net"}}}}}}};
    scriptDns("POST", "/stores/s1/domain", answer, 300);
    click(find<QPushButton>(QStringLiteral("domainSave")));
    click(find<QPushButton>(QStringLiteral("domainSave")));  // busy: ignored
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("domainNext"))->isVisible(); }));
    const auto posts = server().requests("POST", "/stores/s1/domain");
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].json().dump(), R"({"name":"shop.dz"})");
    ASSERT_TRUE(waitFor([&] { return !snacks->empty(); }));
    EXPECT_TRUE(snacks->front().contains(QStringLiteral("Domain added. Choose method and add DNS records in step 2.")));
    // Without a store in the answer the current store is fetched again.
    ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/stores/s1").empty(); }));
    EXPECT_EQ(server().requests("GET", "/stores/s1")[0].query, (selvo::testing::Pairs{{"with[]", "template"}}));

    EXPECT_EQ(recordTexts(), (std::vector<QString>{"TXT _v.shop.dz tok", "A @ 1.2.3.4"}));
    click(find<QPushButton>(QStringLiteral("domainMethod-CNAME")));
    EXPECT_EQ(recordTexts(), (std::vector<QString>{"TXT _v.shop.dz tok", "CNAME www edge.example.net"}));

    // Copy puts the exact text on the clipboard and says so in the plain bar.
    click(rows(QStringLiteral("dnsRecordTile"))[0]->findChild<QToolButton*>(QStringLiteral("dnsRecordValueCopy")));
    ASSERT_FALSE(launcher->copied.empty());
    EXPECT_EQ(launcher->copied.back(), QStringLiteral("tok"));
    bool toldCopy = false;
    for (auto* label : window->findChildren<QLabel*>())
        toldCopy = toldCopy || label->text() == QStringLiteral("Copy: tok");
    EXPECT_TRUE(toldCopy);
}

TEST_F(DomainSettingsTest, ARefusedAddShowsTheAnswersMessage)
{
    withDomain(nullptr);
    openPage();
    auto snacks = recordSnacks();
    click(find<QToolButton>(QStringLiteral("domainEdit")));
    advance(400);
    type(QStringLiteral("shop.dz"));
    server().script("POST", "/stores/s1/domain",
                    {.status = 422,
                     .body = R"({"message":"This domain is already used","errors":[{"message":"name taken","field":"name"}]})"},
                    1);
    click(find<QPushButton>(QStringLiteral("domainSave")));
    ASSERT_TRUE(waitFor([&] { return !snacks->empty(); }));
    EXPECT_EQ(snacks->front(), QStringLiteral("This domain is already used"));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("domainNext"))->isVisible());
}

TEST_F(DomainSettingsTest, AStatusWithoutRecordsOrMethodsOffersBothAndNoNextStep)
{
    withDomain({{"name", "shop.dz"}, {"verifiedAt", nullptr}});
    openPage();
    scriptDns("GET", "/stores/s1/domain/status", {{"domain", {{"name", "shop.dz"}}}, {"verified", false}});
    openSetup(QStringLiteral("shop.dz"));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("domainNoRecords"))->isVisible(); }));
    EXPECT_EQ(find<QLabel>(QStringLiteral("domainNoRecords"))->text(), QStringLiteral("No records yet. Save the domain above first."));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("domainNext"))->isEnabled());
    EXPECT_NE(find<QPushButton>(QStringLiteral("domainMethod-A")), nullptr);
    EXPECT_NE(find<QPushButton>(QStringLiteral("domainMethod-CNAME")), nullptr);
}

TEST_F(DomainSettingsTest, ChecksShowEachRecordUntilTheDomainIsLive)
{
    withDomain({{"name", "shop.dz"}, {"verifiedAt", nullptr}});
    openPage();
    openSetup(QStringLiteral("shop.dz"));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("domainNext"))->isVisible(); }));
    auto snacks = recordSnacks();
    click(find<QPushButton>(QStringLiteral("domainNext")));
    click(find<QPushButton>(QStringLiteral("domainCheck")));
    ASSERT_TRUE(waitFor([&] { return checkLines().size() == 2; }));
    const auto sent = server().requests("POST", "/stores/s1/domain/check-dns");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].json().dump(), R"({"method":"A"})");
    EXPECT_EQ(checkLines(), (std::vector<QString>{"Missing|_selvo-verify.shop.dz — TXT record not found",
                                                  "Missing|shop.dz — A record not found"}));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("domainCheck"))->text(), QStringLiteral("Check again"));
    ASSERT_TRUE(waitFor([&] { return !snacks->empty(); }));
    EXPECT_TRUE(snacks->back().contains(QStringLiteral("Some records are missing or incorrect. Fix them and check again.")));

    // Found every record, not verified: says only that.
    scriptDns("POST", "/stores/s1/domain/check-dns",
              {{"recordChecks", {{{"status", "found"}, {"name", "shop.dz"}, {"message", "ok"}}}},
               {"allResolved", true},
               {"verified", false}});
    click(find<QPushButton>(QStringLiteral("domainCheck")));
    ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("domainLive"))->isVisible(); }));
    advance(10500);  // the error bar's time
    ASSERT_TRUE(waitFor([&] { return snacks->size() >= 2; }));
    EXPECT_TRUE(snacks->back().contains(QStringLiteral("All DNS records found.")));
    EXPECT_FALSE(snacks->back().contains(QStringLiteral("verified")));
    EXPECT_EQ(find<QLabel>(QStringLiteral("domainLiveAddress"))->text(), QStringLiteral("https://shop.dz"));

    // Live and verified: the store from the answer becomes current.
    server().put("__store_domains", {{"id", "s1"}, {"verified", true}, {"recordsLive", true}});
    click(find<QPushButton>(QStringLiteral("domainMethod-CNAME")));
    EXPECT_TRUE(checkLines().empty());
    click(find<QPushButton>(QStringLiteral("domainCheck")));
    ASSERT_TRUE(waitFor([&] { return stores->state().store->domain && stores->state().store->domain->verifiedAt; }));
    click(find<QPushButton>(QStringLiteral("domainOpenStore")));
    ASSERT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_EQ(launcher->launchedExternally[0].toString(), QStringLiteral("https://shop.dz"));
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("domainVerify"))->isVisible());
}

// Escape or the panel's Close, also while its add or its check is on its
// way: the panel goes, and the focus goes back to the page's edit button, or
// beside it once the store has a domain (the button gave way to others). An
// answer after the panel went shows nothing, but its store becomes current:
// the domain the server added is on the page.
TEST_F(DomainSettingsTest, ClosingThePanelGivesTheFocusBackAndKeepsWhatTheServerTook)
{
    struct Case {
        const char* name;
        bool byEscape;
        const char* held;  // the request on its way as the panel closes, if any
    };
    const Case cases[] = {{"Escape", true, nullptr},
                          {"Close", false, nullptr},
                          {"Escape while adding", true, "/stores/s1/domain"},
                          {"Close while checking", false, "/stores/s1/domain/check-dns"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openScreen(1280, 800);
        withDomain(nullptr);
        openPage();
        auto snacks = recordSnacks();
        auto* edit = find<QToolButton>(QStringLiteral("domainEdit"));
        edit->setFocus(Qt::TabFocusReason);
        QTest::keyClick(edit, Qt::Key_Space);
        advance(400);
        ASSERT_NE(find<QWidget>(QStringLiteral("domainSetupPanel")), nullptr);
        type(QStringLiteral("shop.dz"));
        const bool toTheChecks = !c.byEscape;
        if (toTheChecks) {
            QTest::keyClick(find<QLineEdit>(QStringLiteral("domainField")), Qt::Key_Return);
            ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("domainNext"))->isVisible(); }));
            click(find<QPushButton>(QStringLiteral("domainNext")));
            ASSERT_TRUE(waitFor([&] { return !snacks->empty() && stores->runningHandlers() == 0; }));
            advance(3500);  // the snack bar goes
        }
        selvo::testing::AnswerGate gate;
        if (c.held)
            server().route("POST", c.held, gate.holdThenPass());
        snacks->clear();
        server().clearLog();
        if (c.held) {
            click(find<QPushButton>(QString::fromLatin1(toTheChecks ? "domainCheck" : "domainSave")));
            ASSERT_TRUE(waitFor([&] { return !server().requests("POST", c.held).empty(); }));
        }
        QWidget* closer = c.byEscape ? QApplication::focusWidget() : find<QPushButton>(QStringLiteral("domainClose"));
        ASSERT_NE(closer, nullptr);
        if (!c.byEscape)
            closer->setFocus(Qt::TabFocusReason);
        QTest::keyClick(closer, c.byEscape ? Qt::Key_Escape : Qt::Key_Space);
        // The name typed and not sent yet: Escape asks first, and the merchant leaves it.
        if (c.byEscape && !c.held) {
            QPushButton* leave = nullptr;
            ASSERT_TRUE(waitFor([&] { return (leave = find<QPushButton>(QStringLiteral("confirmAccept"))) != nullptr; }));
            click(leave);
        }
        auto answered = [&] {
            ordered_json s1 = server().item("stores", "s1");
            s1["name"] = "Answered";  // what the answer's store brings
            server().put("stores", s1);
            gate.open();
            return waitFor([&] {
                const auto& store = stores->state().store;
                return store && store->name == "Answered" && store->domain && store->domain->name == "shop.dz" &&
                       stores->runningHandlers() == 0;
            });
        };
        // The check's answer comes while the panel is on its way out, the add's once it went.
        if (c.held && toTheChecks) {
            ASSERT_TRUE(answered());
        }
        advance(400);
        EXPECT_EQ(find<QWidget>(QStringLiteral("domainSetupPanel")), nullptr);
        if (c.held && !toTheChecks) {
            ASSERT_TRUE(answered());
        }
        advance(400);
        EXPECT_TRUE(snacks->empty()) << snacks->front().toStdString();
        EXPECT_TRUE(find<QToolButton>(QString::fromLatin1(c.held || toTheChecks ? "domainDelete" : "domainEdit"))->isVisible());
        const bool focused = waitFor([&] {
            QWidget* focus = QApplication::focusWidget();
            return focus && focus->isVisible() && page->isAncestorOf(focus) &&
                   focus->objectName() == QLatin1String(toTheChecks || c.held ? "domainDelete" : "domainEdit");
        });
        QWidget* f = QApplication::focusWidget();
        EXPECT_TRUE(focused) << (f ? f->objectName().toStdString() + (f->isVisible() ? " shown" : " hidden") : "none");
        server().clearScripts();
    }
}

TEST_F(DomainSettingsTest, VerificationFromThePage)
{
    withDomain({{"name", "shop.dz"}, {"verifiedAt", nullptr}});
    openPage();
    auto snacks = recordSnacks();
    ASSERT_TRUE(find<QToolButton>(QStringLiteral("domainVerify"))->isVisible());
    scriptDns("POST", "/stores/s1/domain/verify", {{"verified", false}});
    click(find<QToolButton>(QStringLiteral("domainVerify")));
    ASSERT_TRUE(waitFor([&] { return !server().requests("GET", "/stores/s1").empty(); }));
    EXPECT_EQ(server().requests("GET", "/stores/s1")[0].query, (selvo::testing::Pairs{{"with[]", "template"}}));
    ASSERT_TRUE(waitFor([&] { return find<QToolButton>(QStringLiteral("domainVerify"))->isVisible(); }));
    EXPECT_TRUE(snacks->empty());

    // An answer after the page is gone changes nothing.
    server().clearLog();
    ordered_json renamed = seedStore("s1");
    renamed["name"] = "Elsewhere";
    scriptDns("POST", "/stores/s1/domain/verify", {{"verified", true}, {"store", renamed}}, 300);
    click(find<QToolButton>(QStringLiteral("domainVerify")));
    show(new QWidget);
    ASSERT_TRUE(waitFor([&] { return !server().requests("POST", "/stores/s1/domain/verify").empty(); }));
    advance(600);
    settle();
    EXPECT_EQ(stores->state().store->name, "Boutique Nour");
    EXPECT_TRUE(server().requests("GET", "/stores/s1").empty());
    EXPECT_TRUE(snacks->empty());
}

TEST_F(DomainSettingsTest, RemovalAsksFirst)
{
    withDomain({{"name", "shop.dz"}, {"verifiedAt", "2026-01-01T00:00:00.000Z"}});
    openPage();
    EXPECT_FALSE(find<QToolButton>(QStringLiteral("domainVerify"))->isVisible());
    EXPECT_TRUE(find<QWidget>(QStringLiteral("domainVerifiedMark"))->isVisible());
    click(find<QWidget>(QStringLiteral("domainRow")));
    ASSERT_EQ(launcher->launchedExternally.size(), 1u);
    EXPECT_EQ(launcher->launchedExternally[0].toString(), QStringLiteral("https://shop.dz"));

    click(find<QToolButton>(QStringLiteral("domainDelete")));
    click(find<QPushButton>(QStringLiteral("domainDeleteCancel")));
    click(find<QToolButton>(QStringLiteral("domainDelete")));
    topRoute()->dismiss();
    settle();
    EXPECT_TRUE(server().requests("DELETE", "/stores/s1/domain").empty());
    click(find<QToolButton>(QStringLiteral("domainDelete")));
    click(find<QPushButton>(QStringLiteral("domainDeleteConfirm")));
    ASSERT_TRUE(waitFor([&] { return !stores->state().store->domain; }));
    EXPECT_EQ(server().requests("DELETE", "/stores/s1/domain").size(), 1u);
    EXPECT_TRUE(find<QToolButton>(QStringLiteral("domainEdit"))->isVisible());
    ASSERT_TRUE(waitFor([&] {
        auto* name = find<TextOrFlag>(QStringLiteral("domainName"));
        return name && name->isVisible() && name->showsFlag() && name->shownText() == QStringLiteral("Domain name");
    }));
}

TEST_F(DomainSettingsTest, ThePageAndThePanelReadTheirTextsInTheWindowsLanguage)
{
    struct Case {
        Language language;
        QStringList texts;  // verify's tip, save, next, check
    } cases[] = {
        {Language::ar,
         {QStringLiteral("التحقق من التوثيق"), QStringLiteral("حفظ النطاق"), QStringLiteral("التالي"), QStringLiteral("تحقق من DNS")}},
        {Language::fr,
         {QStringLiteral("Vérifier la validation"), QStringLiteral("Enregistrer le domaine"), QStringLiteral("Suivant"),
          QStringLiteral("Vérifier le DNS")}},
        {Language::en,
         {QStringLiteral("Check verification"), QStringLiteral("Save domain"), QStringLiteral("Next"), QStringLiteral("Check DNS")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        openScreen(1100, 760, c.language);
        withDomain({{"name", "shop.dz"}, {"verifiedAt", nullptr}});
        openPage();
        const QString verifyTip = find<QToolButton>(QStringLiteral("domainVerify"))->toolTip();
        openSetup();
        EXPECT_EQ((QStringList{verifyTip, find<QPushButton>(QStringLiteral("domainSave"))->text(),
                               find<QPushButton>(QStringLiteral("domainNext"))->text(),
                               find<QPushButton>(QStringLiteral("domainCheck"))->text()}),
                  c.texts);
        topRoute()->dismiss();
        advance(400);
    }
}

// The panel opened in one language reads in the one chosen while it is open:
// its steps, buttons and the field's message.
TEST_F(DomainSettingsTest, TheOpenPanelFollowsALanguageChosenAfterItOpened)
{
    struct Case {
        Language language;
        QStringList texts;  // first step, save, next, check, close, the field's message
    } cases[] = {
        {Language::ar,
         {QStringLiteral("إضافة نطاق"), QStringLiteral("حفظ النطاق"), QStringLiteral("التالي"), QStringLiteral("تحقق من DNS"),
          QStringLiteral("إغلاق"), QStringLiteral("يجب أن يكون الرابط باللغة الإنجليزية ويحتوي فقط على حروف صغيرة وأرقام وشرطات")}},
        {Language::fr,
         {QStringLiteral("Ajouter un domaine"), QStringLiteral("Enregistrer le domaine"), QStringLiteral("Suivant"),
          QStringLiteral("Vérifier le DNS"), QStringLiteral("Fermer"),
          QStringLiteral("Doit être en anglais, minuscules, chiffres et tirets uniquement")}},
    };
    withDomain(nullptr);
    openPage();
    openSetup();
    type(QStringLiteral("Not A Domain"));
    const auto shown = [&] {
        return QStringList{find<QWidget>(QStringLiteral("domainStepHeader-0"))->findChild<QLabel*>()->text(),
                           find<QPushButton>(QStringLiteral("domainSave"))->text(),
                           find<QPushButton>(QStringLiteral("domainNext"))->text(),
                           find<QPushButton>(QStringLiteral("domainCheck"))->text(),
                           find<QPushButton>(QStringLiteral("domainClose"))->text(), fieldMessage()};
    };
    ASSERT_EQ(shown().last(), QStringLiteral("The slug must be in English and contain only lowercase letters, numbers, and hyphens"));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        EXPECT_TRUE(waitFor([&] { return shown() == c.texts; })) << shown().join(u'|').toStdString();
    }
}

TEST_F(DomainSettingsTest, Pictures)
{
    for (Language language : {Language::ar, Language::fr, Language::en}) {
        const QString suffix = suffixOf(language);
        openScreen(1100, 760, language);
        withDomain({{"name", "shop.dz"}, {"verifiedAt", nullptr}});
        server().put("__store_domains", {{"id", "s1"}, {"verified", false}, {"recordsLive", false}});
        openPage();
        shot(QStringLiteral("domain_page_") + suffix);
        openSetup();
        shot(QStringLiteral("domain_panel_step1_") + suffix);
        type(QStringLiteral("shop.dz"));
        click(find<QPushButton>(QStringLiteral("domainSave")));
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("domainNext"))->isVisible(); }));
        advance(4000);
        shot(QStringLiteral("domain_panel_step2_") + suffix);
        click(find<QPushButton>(QStringLiteral("domainNext")));
        click(find<QPushButton>(QStringLiteral("domainCheck")));
        ASSERT_TRUE(waitFor([&] { return checkLines().size() == 2; }));
        shot(QStringLiteral("domain_panel_step3_failed_") + suffix);
        server().put("__store_domains", {{"id", "s1"}, {"verified", true}, {"recordsLive", true}});
        click(find<QPushButton>(QStringLiteral("domainCheck")));
        ASSERT_TRUE(waitFor([&] { return find<QWidget>(QStringLiteral("domainLive"))->isVisible(); }));
        advance(12000);
        shot(QStringLiteral("domain_panel_step3_live_") + suffix);
        topRoute()->dismiss();
        advance(400);
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
