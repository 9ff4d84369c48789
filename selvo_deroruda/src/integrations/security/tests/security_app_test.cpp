// The order security screen, its country picker and the hub card in the
// running application against the stand-in server; screenshots in three
// languages with SCREENSHOT_DIR.
#include "selvo_deroruda/src/integrations/page/tests/screen_app_fixture.h"
#include "selvo_deroruda/src/integrations/security/security_settings_view.h"
#include "selvo_deroruda/src/kit/widgets/filters/filter_editor_parts.h"
#include "selvo_deroruda/src/kit/widgets/selvo_card.h"
#include "testing/stand_in/answer_gate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>

#include <functional>

namespace selvo::ui::testing {
namespace {

class SecurityApp : public ScreenAppFixture {
protected:
    // A fresh screen of `store` (the hub first when a security screen is open).
    QWidget* openScreen(const char* store = "s1", bool waitForForm = true)
    {
        if (application->router()->location().endsWith(QStringLiteral("/integrations/security"))) {
            EXPECT_TRUE(goLeavingEdits(QStringLiteral("/stores/s1/integrations")));
        }
        EXPECT_TRUE(go(QStringLiteral("/stores/%1/integrations/security").arg(QLatin1String(store))));
        QWidget* view = waitShown(QStringLiteral("securitySettingsView"));
        if (waitForForm) {
            EXPECT_TRUE(waitShown(QStringLiteral("securityRules")));
        }
        spinEventLoop(100);
        return view;
    }
    // The status pill's text; the header is rebuilt after a store update, so it waits for the shown one.
    static QString pillText()
    {
        auto* pill = waitShown<QLabel>(QStringLiteral("securityStatusPill"));
        return pill ? pill->text() : QStringLiteral("<no pill>");
    }
    static ordered_json sentSecurity(std::size_t count = 1, const std::string& store = "s1")
    {
        EXPECT_TRUE(waitUntil([&] { return puts(store).size() >= count; }, 8000));
        if (puts(store).size() < count)
            return nullptr;
        return puts(store)[count - 1].json()["integrations"].value("security", ordered_json());
    }
    static void expand(const char* key)
    {
        QWidget* head = waitShown(QStringLiteral("securityTileHead-") + QLatin1String(key));
        ASSERT_TRUE(head);
        QWidget* tile = head->parentWidget();
        QTest::mouseClick(tile, Qt::LeftButton, {}, head->geometry().center() - QPoint(head->width() / 4, 0));
    }
    static QLineEdit* input(const QString& name) { return shown<QLineEdit>(name); }
    static void setText(const QString& name, const QString& text)
    {
        QLineEdit* edit = waitShown<QLineEdit>(name);
        ASSERT_TRUE(edit) << name.toStdString();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Backspace);
    }
    static void choose(const QString& name, int index)
    {
        auto* menu = waitShown<QComboBox>(name);
        ASSERT_TRUE(menu) << name.toStdString();
        menu->setCurrentIndex(index);
        emit menu->activated(index);
    }
    static void switchOn(const char* key)
    {
        auto* toggle = shown<ToggleSwitch>(QStringLiteral("securitySwitch-") + QLatin1String(key));
        ASSERT_TRUE(toggle) << key;
        if (!toggle->isChecked())
            toggle->click();
    }
};

TEST_F(SecurityApp, AStoreWithoutRecordOpensWithTheDefaultsAndTheSwitchEnablesIt)
{
    ordered_json integrations = original()["integrations"];
    integrations.erase("security");
    setIntegrations(integrations);
    server->clearLog();
    openScreen();
    EXPECT_EQ(pillText(), QStringLiteral("Unprotected"));
    EXPECT_TRUE(shown(QStringLiteral("securityOffHint")));
    EXPECT_FALSE(waitShown<QPushButton>(QStringLiteral("securitySave"))->isEnabled());
    EXPECT_FALSE(waitShown(QStringLiteral("securityRules"))->isEnabled());

    Answer slow = Answer::json(500, {{"message", "Store write failed"}});
    server->script("PUT", "/stores/s1", slow, 1);
    click(shown(QStringLiteral("securityMasterSwitch")));
    EXPECT_EQ(sentSecurity().dump(), R"({"active":true,"options":null,"metadata":{}})");
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Couldn't update security settings")); }, 8000));
    EXPECT_TRUE(snackTexts().contains(QStringLiteral("Store write failed")));  // the server's words
    EXPECT_FALSE(snackTexts().contains(QStringLiteral("HTTP")));
    EXPECT_EQ(pillText(), QStringLiteral("Unprotected"));
    EXPECT_FALSE(waitShown<ToggleSwitch>(QStringLiteral("securityMasterSwitch"))->isChecked());
    clearSnackBars();

    click(shown(QStringLiteral("securityMasterSwitch")));
    EXPECT_EQ(sentSecurity(2).dump(), R"({"active":true,"options":null,"metadata":{}})");
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Security enabled successfully")); }, 8000));
    EXPECT_EQ(pillText(), QStringLiteral("Protected"));
    EXPECT_TRUE(waitShown<QPushButton>(QStringLiteral("securitySave"))->isEnabled());

    // The defaults, now that the tiles show their contents.
    for (const auto& [key, text, unit] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"ip", "1", "Days"}, {"phone", "3", "Days"}, {"ads", "7", "Days"}, {"fingerprint", "1", "Hours"},
             {"doubleSend", "5", "Minutes"}, {"frontend", "1", "Hours"}}) {
        expand(key);
        auto* edit = waitShown<QLineEdit>(QStringLiteral("securityTtl-") + QLatin1String(key));
        ASSERT_TRUE(edit) << key;
        EXPECT_EQ(edit->text(), QString::fromLatin1(text)) << key;
        EXPECT_EQ(shown<QComboBox>(QStringLiteral("securityUnit-") + QLatin1String(key))->currentText(), QString::fromLatin1(unit));
        EXPECT_EQ(shown<QComboBox>(QStringLiteral("securityTreatment-") + QLatin1String(key))->currentText(),
                  QStringLiteral("Block order"));
    }
    expand("minTime");
    EXPECT_EQ(waitShown<QLineEdit>(QStringLiteral("securityMinTime"))->text(), QStringLiteral("10"));
}

TEST_F(SecurityApp, TheProtectionSaveSendsTheRulesAndKeepsActiveAndMetadata)
{
    setIntegrations({{"security", {{"active", true}, {"options", nullptr}, {"metadata", {{"by", "me"}}}}},
                     {"ai", {{"active", true}}}});
    openScreen();
    expand("phone");
    switchOn("phone");
    setText(QStringLiteral("securityTtl-phone"), QStringLiteral("6"));
    choose(QStringLiteral("securityUnit-phone"), 2);       // Hours
    choose(QStringLiteral("securityTreatment-phone"), 1);  // Warning
    expand("ads");
    switchOn("ads");
    setText(QStringLiteral("securityTtl-ads"), QStringLiteral("14"));
    expand("fingerprint");
    setText(QStringLiteral("securityTtl-fingerprint"), QString());
    expand("minTime");
    switchOn("minTime");
    setText(QStringLiteral("securityMinTime"), QStringLiteral("5"));
    click(shown(QStringLiteral("securitySave")));
    const ordered_json sent = sentSecurity();
    EXPECT_EQ(sent["active"], true);
    EXPECT_EQ(sent["metadata"], ordered_json({{"by", "me"}}));
    EXPECT_EQ(sent["options"]["phone"].dump(), R"({"active":true,"ttl":21600,"treatment":"warning"})");
    EXPECT_EQ(sent["options"]["ads"]["ttl"], 1209600);
    EXPECT_EQ(sent["options"]["fingerprint"]["ttl"], 3600);
    EXPECT_EQ(sent["options"]["minTimeInPage"]["duration"], 5);
    EXPECT_EQ(puts()[0].json()["integrations"]["ai"]["active"], true);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Orders protection saved")); }, 8000));
}

// A teammate saves the IP rule while the screen is open, then the phone rule
// is changed here: the save sends the phone rule over their rules, the IP
// rule as they saved it; a second save sends its own change again over theirs.
TEST_F(SecurityApp, TheProtectionSaveKeepsARuleATeammateSavedMeanwhile)
{
    const ordered_json ip = {{"active", true}, {"ttl", 60}};
    setIntegrations({{"security", {{"active", true}, {"options", {{"ip", {{"active", false}, {"ttl", 3600}}}}},
                                   {"metadata", ordered_json::object()}}}});
    openScreen();
    ordered_json store = server->item("stores", "s1");
    store["integrations"]["security"]["options"]["ip"] = ip;
    server->put("stores", store);
    stores().add(reraviri_stores_event::Set{modelFromJson<Store>(Json(store))});
    ASSERT_TRUE(waitUntil([] {
        const auto& current = stores().state().store;
        return current && current->integrations.security && current->integrations.security->options &&
               current->integrations.security->options->ip && current->integrations.security->options->ip->active;
    }, 8000));
    server->clearLog();
    expand("phone");
    switchOn("phone");
    click(shown(QStringLiteral("securitySave")));
    ordered_json sent = sentSecurity();
    EXPECT_EQ(sent["options"]["ip"]["active"], true);
    EXPECT_EQ(sent["options"]["ip"]["ttl"], 60);
    EXPECT_EQ(sent["options"]["phone"]["active"], true);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Orders protection saved")); }, 8000));
    // The stores holder takes the save's answer on a later turn of the loop.
    ASSERT_TRUE(waitUntil([] {
        const auto& current = stores().state().store;
        return current && current->integrations.security && current->integrations.security->options &&
               current->integrations.security->options->phone && current->integrations.security->options->phone->active;
    }, 8000));
    click(shown(QStringLiteral("securitySave")));
    sent = sentSecurity(2);
    EXPECT_EQ(sent["options"]["ip"]["active"], true);
    EXPECT_EQ(sent["options"]["ip"]["ttl"], 60);
    EXPECT_EQ(sent["options"]["phone"]["active"], true);
}

// A teammate saves rules while the screen is open, before and after a save
// here: the switch and the rules left as shown follow the record; the phone
// rule typed here keeps its text, and as the teammate changed it too the save
// is refused naming it with their duration; saved again, it goes.
TEST_F(SecurityApp, TheScreenFollowsTheRecordWhereTheFormWasLeftAsItWas)
{
    setIntegrations({{"security", {{"active", true},
                                   {"options", {{"ip", {{"active", false}, {"ttl", 3600}}},
                                                {"phone", {{"active", true}, {"ttl", 86400}}}}},
                                   {"metadata", ordered_json::object()}}}});
    openScreen();
    expand("ip");
    expand("phone");
    setText(QStringLiteral("securityTtl-phone"), QStringLiteral("2"));  // days
    ordered_json security = server->item("stores", "s1")["integrations"]["security"];
    security["options"]["ip"] = {{"active", true}, {"ttl", 7200}};
    security["options"]["phone"] = {{"active", true}, {"ttl", 3 * 86400}};
    teammateChanges("security", security);
    ASSERT_TRUE(waitUntil([] {
        const QLineEdit* ip = input(QStringLiteral("securityTtl-ip"));
        return ip && ip->text() == QStringLiteral("2");
    }, 8000));
    EXPECT_EQ(shown<QComboBox>(QStringLiteral("securityUnit-ip"))->currentText(), QStringLiteral("Hours"));
    EXPECT_TRUE(shown<ToggleSwitch>(QStringLiteral("securitySwitch-ip"))->isChecked());
    EXPECT_EQ(input(QStringLiteral("securityTtl-phone"))->text(), QStringLiteral("2"));
    server->clearLog();
    click(shown(QStringLiteral("securitySave")));
    ASSERT_TRUE(waitUntil([] {
        return snackTexts().contains(QStringLiteral("Changed elsewhere while you were editing: Phone cooldown (3 Days)."));
    }, 8000)) << snackTexts().toStdString();
    EXPECT_TRUE(puts().empty());
    EXPECT_EQ(input(QStringLiteral("securityTtl-phone"))->text(), QStringLiteral("2"));
    ASSERT_TRUE(clearSnackBars());
    ASSERT_TRUE(waitUntil([] { return shown<QPushButton>(QStringLiteral("securitySave"))->isEnabled(); }));
    click(shown(QStringLiteral("securitySave")));
    ASSERT_FALSE(sentSecurity().is_null());
    const auto stored = [] { return server->item("stores", "s1")["integrations"]["security"]; };
    ASSERT_TRUE(waitUntil([&] { return stored()["options"]["phone"]["ttl"] == 2 * 86400; }, 8000))
        << stored().dump();
    EXPECT_EQ(stored()["options"]["ip"].dump(), R"({"active":true,"ttl":7200,"treatment":"block"})");
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Orders protection saved")); }, 8000));

    // After the save the phone rule saved here and the switch follow the teammate too.
    security = stored();
    security["options"]["phone"]["ttl"] = 5 * 3600;
    security["active"] = false;
    teammateChanges("security", security);
    ASSERT_TRUE(waitUntil([] { return pillText() == QStringLiteral("Unprotected"); }, 8000));
    EXPECT_FALSE(shown<ToggleSwitch>(QStringLiteral("securityMasterSwitch"))->isChecked());
    EXPECT_FALSE(shown<QPushButton>(QStringLiteral("securitySave"))->isEnabled());
    // The rules' contents hide while security is off; they hold the record's values.
    EXPECT_EQ(win()->findChild<QLineEdit*>(QStringLiteral("securityTtl-phone"))->text(), QStringLiteral("5"));
    EXPECT_EQ(win()->findChild<QComboBox*>(QStringLiteral("securityUnit-phone"))->currentText(), QStringLiteral("Hours"));
}

// A teammate writes while a save's answer is still on its way (the rules'
// Save, the switch): their record, the later write, stays on screen once the
// answer lands, with nothing left counted as changed here.
TEST_F(SecurityApp, ATeammatesWriteDuringASaveOutlivesItsAnswer)
{
    const struct {
        const char* name;
        bool active;
        std::function<void()> save;
        std::function<bool(const ordered_json&)> stored;
        QString saved;
    } cases[] = {
        {"rules", true,
         [] {
             expand("phone");
             setText(QStringLiteral("securityTtl-phone"), QStringLiteral("2"));  // days
             click(shown(QStringLiteral("securitySave")));
         },
         [](const ordered_json& security) { return security["options"]["phone"]["ttl"] == 2 * 86400; },
         QStringLiteral("Orders protection saved")},
        {"switch", false, [] { click(shown(QStringLiteral("securityMasterSwitch"))); },
         [](const ordered_json& security) { return security["active"] == true; },
         QStringLiteral("Security enabled successfully")},
    };
    const auto stored = [] { return server->item("stores", "s1")["integrations"]["security"]; };
    const auto heldPhoneTtl = [] {
        const auto& store = stores().state().store;
        const auto& security = store ? store->integrations.security : std::nullopt;
        return security && security->options && security->options->phone ? security->options->phone->ttl : std::nullopt;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setIntegrations({{"security", {{"active", c.active},
                                       {"options", {{"phone", {{"active", true}, {"ttl", 86400}}}}},
                                       {"metadata", ordered_json::object()}}}});
        openScreen();
        selvo::testing::AnswerGate gate;
        server->holdAnswers("PUT", "/stores/s1", gate.held());
        c.save();
        ASSERT_TRUE(waitUntil([&] { return c.stored(stored()); }, 8000)) << stored().dump();
        ordered_json security = stored();
        security["options"]["phone"]["ttl"] = 5 * 3600;
        security["active"] = false;
        teammateChanges("security", security);
        ASSERT_TRUE(waitUntil([&] { return heldPhoneTtl() == 5 * 3600; }, 8000));
        gate.open();
        ASSERT_TRUE(waitUntil([&] { return snackTexts().contains(c.saved); }, 8000));
        // The holder takes the save's answer on a later turn: past this mark it has.
        bool passed = false;
        QMetaObject::invokeMethod(&stores(), [&passed] { passed = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(waitUntil([&] { return passed; }, 8000));

        ASSERT_TRUE(stores().state().store->integrations.security);
        EXPECT_FALSE(stores().state().store->integrations.security->active);
        EXPECT_EQ(heldPhoneTtl(), 5 * 3600);
        EXPECT_EQ(pillText(), QStringLiteral("Unprotected"));
        EXPECT_FALSE(shown<ToggleSwitch>(QStringLiteral("securityMasterSwitch"))->isChecked());
        EXPECT_EQ(win()->findChild<QLineEdit*>(QStringLiteral("securityTtl-phone"))->text(), QStringLiteral("5"));
        EXPECT_EQ(win()->findChild<QComboBox*>(QStringLiteral("securityUnit-phone"))->currentText(), QStringLiteral("Hours"));
        EXPECT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
        EXPECT_FALSE(shown(QStringLiteral("confirmCancel")));
        clearSnackBars();
    }
}

// A rule typed and not saved: leaving asks, Cancel keeps the screen and the
// text; once saved the screen goes without a question.
TEST_F(SecurityApp, ARuleTypedAndNotSavedAsksBeforeLeaving)
{
    setIntegrations({{"security", {{"active", true}, {"options", nullptr}, {"metadata", ordered_json::object()}}}});
    openScreen();
    const QString screen = QStringLiteral("/stores/s1/integrations/security");
    const QString hub = QStringLiteral("/stores/s1/integrations");
    const auto answer = [](const char* name) {
        QPushButton* button = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (button = shown<QPushButton>(QString::fromLatin1(name))) != nullptr; }, 8000));
        if (button)
            click(button);
    };
    expand("phone");
    switchOn("phone");
    setText(QStringLiteral("securityTtl-phone"), QStringLiteral("6"));
    application->router()->go(hub);
    answer("confirmCancel");
    ASSERT_TRUE(waitUntil([] { return !application->router()->isAskingToLeave(); }, 8000));
    EXPECT_EQ(application->router()->location(), screen);
    ASSERT_TRUE(input(QStringLiteral("securityTtl-phone")));
    EXPECT_EQ(input(QStringLiteral("securityTtl-phone"))->text(), QStringLiteral("6"));

    click(shown(QStringLiteral("securitySave")));
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Orders protection saved")); }, 8000));
    EXPECT_TRUE(go(hub));
    EXPECT_FALSE(shown(QStringLiteral("confirmCancel")));
}

// Enter in a rule's field saves the protection as Save does.
TEST_F(SecurityApp, EnterInARulesFieldSavesTheProtection)
{
    setIntegrations({{"security", {{"active", true}, {"options", nullptr}, {"metadata", ordered_json::object()}}}});
    openScreen();
    dismissRoutes();
    expand("phone");
    switchOn("phone");
    setText(QStringLiteral("securityTtl-phone"), QStringLiteral("6"));
    QLineEdit* ttl = input(QStringLiteral("securityTtl-phone"));
    ASSERT_TRUE(ttl);
    ttl->setFocus(Qt::TabFocusReason);
    QTest::keyClick(ttl, Qt::Key_Return);
    const ordered_json sent = sentSecurity();
    ASSERT_TRUE(sent.is_object());
    EXPECT_EQ(sent["options"]["phone"]["active"], true);
    EXPECT_EQ(sent["options"]["phone"]["ttl"], 6 * 86400);
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Orders protection saved")); }, 8000));
}

// The menu's language choice reaches the open screen: its bar and its rules
// read the new language, and what the merchant typed and opened stays.
TEST_F(SecurityApp, ALanguageChangeRetitlesTheScreenAndKeepsWhatWasTyped)
{
    setIntegrations({{"security", {{"active", true}, {"options", nullptr}, {"metadata", ordered_json::object()}}}});
    openScreen();
    expand("phone");
    switchOn("phone");
    setText(QStringLiteral("securityTtl-phone"), QStringLiteral("6"));
    const struct {
        const char* code;
        QString title;
        QString save;
    } cases[] = {{"fr", QStringLiteral("Intégration de sécurité"), QStringLiteral("Enregistrer la protection des commandes")},
                 {"ar", QStringLiteral("تكامل الأمان"), QStringLiteral("حفظ حماية الطلبات")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        useLanguage(c.code);
        EXPECT_TRUE(waitUntil([&] { return waitShown<QLabel>(QStringLiteral("integrationScreenTitle"))->text() == c.title; }))
            << shown<QLabel>(QStringLiteral("integrationScreenTitle"))->text().toStdString();
        EXPECT_TRUE(waitUntil([&] {
            auto* save = shown<QPushButton>(QStringLiteral("securitySave"));
            return save && save->text() == c.save;
        }));
        auto* ttl = waitShown<QLineEdit>(QStringLiteral("securityTtl-phone"));
        ASSERT_TRUE(ttl);
        EXPECT_EQ(ttl->text(), QStringLiteral("6"));
        EXPECT_TRUE(shown<ToggleSwitch>(QStringLiteral("securitySwitch-phone"))->isChecked());
    }
    server->clearLog();
    click(shown(QStringLiteral("securitySave")));
    EXPECT_EQ(sentSecurity()["options"]["phone"]["ttl"], 6 * 24 * 3600);
}

// At a narrow window a rule's description wraps past the lines its tile
// gives it: it shows whole lines, the last one cut at its end, none sliced
// through or drawn over the title.
TEST_F(SecurityApp, TheRuleDescriptionsShowWholeLinesAtANarrowWindow)
{
    const QSize before = win()->size();
    const auto restore = qScopeGuard([&] { win()->resize(before); });
    win()->resize(460, 800);
    for (const char* code : {"fr", "ar", "en"}) {
        SCOPED_TRACE(code);
        useLanguage(code);
        openScreen();
        dismissRoutes();  // a dashboard guide may have opened over the store
        QWidget* rules = waitShown(QStringLiteral("securityRules"));
        ASSERT_TRUE(rules);
        const auto subtitles = rules->findChildren<QLabel*>(QStringLiteral("securityTileSubtitle"));
        ASSERT_GE(subtitles.size(), 4);
        for (QLabel* subtitle : subtitles) {
            EXPECT_LE(subtitle->heightForWidth(subtitle->width()), subtitle->height()) << subtitle->text().toStdString();
        }
    }
}

TEST_F(SecurityApp, CountriesAndSourcesSaveTheirListsAndBadInputsSendNothing)
{
    setIntegrations({{"security",
                      {{"active", true},
                       {"options", {{"countries", {{"active", true}, {"allowed", {" tn", "fr"}}}}}},
                       {"metadata", ordered_json::object()}}}});
    openScreen();
    expand("countries");
    ASSERT_TRUE(waitShown(QStringLiteral("securityCountryCount")));
    EXPECT_EQ(waitShown<QLabel>(QStringLiteral("securityCountryCount"))->text(), QStringLiteral("2 countries"));
    EXPECT_TRUE(waitShown<QPushButton>(QStringLiteral("securityCountriesAllow"))->isChecked());
    expand("sources");
    waitShown<ToggleSwitch>(QStringLiteral("securitySwitch-sources"))->click();
    waitShown<ToggleSwitch>(QStringLiteral("securityOnlyAds"))->click();
    choose(QStringLiteral("securityTreatment-sources"), 2);  // Fake
    click(shown(QStringLiteral("securitySave")));
    const ordered_json sent = sentSecurity();
    EXPECT_EQ(sent["options"]["countries"].dump(), R"({"active":true,"treatment":"block","allowed":["FR","TN"],"blocked":[]})");
    EXPECT_EQ(sent["options"]["sources"].dump(), R"({"active":true,"treatment":"fake","allowed":["ads"],"blocked":[]})");
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Orders protection saved")); }, 8000));
    clearSnackBars();

    // Allow mode without a country, then an IP cooldown too long for its seconds.
    click(shown(QStringLiteral("securityClearCountries")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("securityClearCountries")); }));
    EXPECT_EQ(waitShown<QLabel>(QStringLiteral("securityCountryCount"))->text(), QStringLiteral("0 countries"));
    click(shown(QStringLiteral("securitySave")));
    ASSERT_TRUE(waitUntil([] { return snackTexts().contains(QStringLiteral("Allow-only mode needs at least one country selected")); }, 8000));
    click(shown(QStringLiteral("securityCountriesBlock")));
    switchOn("ip");  // its tile stays closed: the message sits under the hidden input
    auto* ip = win()->findChild<QLineEdit*>(QStringLiteral("securityTtl-ip"));
    ASSERT_TRUE(ip);
    ip->setText(QStringLiteral("999999999999"));
    emit ip->textEdited(ip->text());
    click(shown(QStringLiteral("securitySave")));
    spinEventLoop(200);
    EXPECT_EQ(puts().size(), 1u);
    expand("ip");
    auto* message = waitShown<QLabel>(QStringLiteral("securityTtl-ipMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), QStringLiteral("This duration is too long"));
}

TEST_F(SecurityApp, ThePickerLoadsOnceSearchesAndAppliesOrKeeps)
{
    setIntegrations({{"security",
                      {{"active", true},
                       {"options", {{"countries", {{"active", true}, {"blocked", {"DZ"}}}}}},
                       {"metadata", ordered_json::object()}}}});
    server->clearLog();
    openScreen();
    expand("countries");
    for (int round = 0; round < 2; ++round) {
        click(waitShown(QStringLiteral("securityChooseCountries")));
        auto* list = waitShown<QListWidget>(QStringLiteral("countryPickerList"));
        ASSERT_TRUE(list);
        QTest::keyClicks(shown(QStringLiteral("countryPickerSearch")), QStringLiteral(" tn "));
        QStringList visible;
        for (int row = 0; row < list->count(); ++row)
            if (!list->item(row)->isHidden())
                visible << list->item(row)->data(Qt::UserRole).toString();
        EXPECT_EQ(visible, QStringList({QStringLiteral("TN")}));  // no seeded name holds "tn"
        // Tick Tunisia, then close: nothing changes.
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->data(Qt::UserRole).toString() == QStringLiteral("TN"))
                list->item(row)->setCheckState(Qt::Checked);
        click(shown(QStringLiteral("countryPickerClose")));
        dismissRoutes();
        EXPECT_EQ(waitShown<QLabel>(QStringLiteral("securityCountryCount"))->text(), QStringLiteral("1 countries"));
    }
    EXPECT_EQ(server->requests("GET", "/countries").size(), 1u);
    // Unticking every country and "Apply" empties the list and hides "Clear".
    click(waitShown(QStringLiteral("securityChooseCountries")));
    auto* list = waitShown<QListWidget>(QStringLiteral("countryPickerList"));
    ASSERT_TRUE(list);
    for (int row = 0; row < list->count(); ++row)
        list->item(row)->setCheckState(Qt::Unchecked);
    click(shown(QStringLiteral("countryPickerApply")));
    ASSERT_TRUE(waitUntil([] { return waitShown<QLabel>(QStringLiteral("securityCountryCount"))->text() == QStringLiteral("0 countries"); }));
    EXPECT_FALSE(shown(QStringLiteral("securityClearCountries")));
}

// "Choose countries" pressed twice while the countries load, and again while
// the picker is up: one picker at a time, and a new one once it closed.
TEST_F(SecurityApp, ChooseCountriesOpensOnePickerAtATime)
{
    setIntegrations({{"security",
                      {{"active", true},
                       {"options", {{"countries", {{"active", true}, {"blocked", {"DZ"}}}}}},
                       {"metadata", ordered_json::object()}}}});
    selvo::testing::AnswerGate gate;
    server->route("GET", "/countries", gate.holdThenPass());
    openScreen();
    expand("countries");
    auto* choose = waitShown<QPushButton>(QStringLiteral("securityChooseCountries"));
    ASSERT_TRUE(choose);
    const auto pickers = [] {
        int open = 0;
        for (auto* route : win()->findChildren<Route*>(QStringLiteral("countryPickerRoute")))
            open += route->isCompleted() ? 0 : 1;
        return open;
    };
    click(choose);
    click(choose);
    gate.open();
    ASSERT_TRUE(waitShown(QStringLiteral("countryPickerList")));
    spinEventLoop(200);  // a second one would open in the same turn
    EXPECT_EQ(pickers(), 1);
    click(choose);  // a press that reached the button under the picker
    spinEventLoop(200);
    EXPECT_EQ(pickers(), 1);
    click(shown(QStringLiteral("countryPickerClose")));
    dismissRoutes();
    EXPECT_EQ(pickers(), 0);
    click(waitShown(QStringLiteral("securityChooseCountries")));
    ASSERT_TRUE(waitShown(QStringLiteral("countryPickerList")));
    EXPECT_EQ(pickers(), 1);
    EXPECT_EQ(server->requests("GET", "/countries").size(), 1u);
}

TEST_F(SecurityApp, AnotherStoresPathWaitsThenFollowsItsRecordAndSavesIt)
{
    // s2 made current beside s1's pages: the holder stops keeping the location's store meanwhile.
    stores().followLocation(nullptr);
    const auto followAgain = qScopeGuard([] { stores().followLocation(AppFixture::application->router()); });
    // s2 holds a record on the server and in the holder's list; s1 is current.
    const ordered_json s2Integrations = {{"security", {{"active", true}, {"options", nullptr}, {"metadata", {{"v", 1}}}}},
                                         {"ai", {{"active", true}}}};
    setIntegrations(s2Integrations, "s2");
    setIntegrations(original()["integrations"]);
    ASSERT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
    // Built by hand: the app's store pages make the path's store current first.
    std::unique_ptr<QWidget> view(security::createSecurityIntegrationSettingsView(QStringLiteral("s2"), integrations::sdkIntegrationsCalls(), win()));
    view->setGeometry(0, 0, 1280, 860);
    view->show();
    view->raise();
    spinEventLoop(200);
    EXPECT_TRUE(view->findChild<QWidget*>(QStringLiteral("integrationScreenLoading"))->isVisible());
    EXPECT_FALSE(view->findChild<QWidget*>(QStringLiteral("securityRules")));
    const ordered_json s2 = server->item("stores", "s2");
    stores().add(reraviri_stores_event::Find{QStringLiteral("s2")});
    ASSERT_TRUE(waitUntil([&] { return view->findChild<QWidget*>(QStringLiteral("securityRules")) != nullptr; }, 8000));
    const auto pill = [&] { return view->findChild<QLabel*>(QStringLiteral("securityStatusPill"))->text(); };
    EXPECT_EQ(pill(), QStringLiteral("Protected"));
    // A teammate changes the metadata and turns the IP rule on: the form shows the rule.
    ordered_json changed = s2;
    changed["integrations"]["security"]["metadata"] = {{"v", 2}};
    changed["integrations"]["security"]["options"] = {{"ip", {{"active", true}, {"ttl", 600}}}};
    server->put("stores", changed);
    stores().add(reraviri_stores_event::Set{modelFromJson<Store>(Json(changed))});
    const auto ipSwitch = [&] { return view->findChild<ToggleSwitch*>(QStringLiteral("securitySwitch-ip")); };
    ASSERT_TRUE(waitUntil([&] { return ipSwitch() && ipSwitch()->isChecked(); }, 8000));
    EXPECT_EQ(pill(), QStringLiteral("Protected"));
    server->clearLog();
    click(view->findChild<QPushButton*>(QStringLiteral("securitySave")));
    const ordered_json sent = sentSecurity(1, "s2");
    EXPECT_EQ(sent["metadata"], ordered_json({{"v", 2}}));
    EXPECT_EQ(sent["active"], true);
    EXPECT_EQ(sent["options"]["ip"]["ttl"], 600);
    EXPECT_EQ(puts("s2")[0].json()["integrations"]["ai"]["active"], true);
    // Back to s1 for the next test; the save's own store update can land after the first Find.
    bool back = false;
    for (int attempt = 0; attempt < 4 && !back; ++attempt) {
        stores().add(reraviri_stores_event::Find{QStringLiteral("s1")});
        back = waitUntil([] { return stores().state().store && stores().state().store->id == "s1"; }, 4000);
    }
    ASSERT_TRUE(back);
}

TEST_F(SecurityApp, TheHubCardAndPanel)
{
    ordered_json integrations = original()["integrations"];
    integrations.erase("security");
    setIntegrations(integrations);
    ASSERT_TRUE(go(QStringLiteral("/stores/s1/integrations")));
    QWidget* card = waitShown(QStringLiteral("securityCard"));
    ASSERT_TRUE(card);
    const auto action = [&] {
        QPushButton* found = nullptr;
        waitUntil([&] {
            for (auto* button : waitShown(QStringLiteral("securityCard"))->findChildren<QPushButton*>(QStringLiteral("integrationCardAction")))
                if (button->isVisible())
                    found = button;
            return found != nullptr;
        });
        return found;
    };
    ASSERT_TRUE(action());
    EXPECT_EQ(action()->text(), QStringLiteral("Setup security"));
    const auto openPanel = [&] {
        auto* frame = waitShown(QStringLiteral("securityCard"))->findChild<SelvoCard*>();
        QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(frame->width() / 2, frame->height() - 10));
    };
    openPanel();
    ASSERT_TRUE(waitShown(QStringLiteral("securityPanelConnect")));
    EXPECT_FALSE(shown(QStringLiteral("securityOverviewDisconnect")));
    dismissRoutes();

    setIntegrations({{"security", {{"active", false}, {"options", nullptr}, {"metadata", ordered_json::object()}}}});
    ASSERT_TRUE(waitUntil([&] { return action() && !shown(QStringLiteral("securityPanelConnect")); }));
    openPanel();
    ASSERT_TRUE(waitShown(QStringLiteral("securityPanelTile")));
    EXPECT_TRUE(shown(QStringLiteral("securityOverviewSettings")));
    ordered_json stored = server->item("stores", "s1");
    stored["integrations"].erase("security");
    Answer slow = Answer::json(200, stored);
    slow.delay = std::chrono::milliseconds(800);
    server->script("PUT", "/stores/s1", slow, 1);
    click(shown(QStringLiteral("securityOverviewDisconnect")));
    click(waitShown(QStringLiteral("confirmDialogConfirm")));
    ASSERT_TRUE(waitUntil([] { return !shown(QStringLiteral("securityOverview")); }, 500));
    EXPECT_TRUE(sentSecurity().is_null());

    // The card's button leads to the screen.
    ASSERT_TRUE(waitUntil([] { return !stores().state().store->integrations.security; }, 8000));
    click(action());
    EXPECT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations/security"), 8000));
}

// The screen off and on with a tile open, and the picker, in three languages (SCREENSHOT_DIR).
TEST_F(SecurityApp, Screenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR is not set";
    for (const char* code : {"ar", "fr", "en"}) {
        useLanguage(code);
        const QString suffix = QStringLiteral("_") + QLatin1String(code);
        setIntegrations({{"security", {{"active", false}, {"options", nullptr}, {"metadata", ordered_json::object()}}}});
        openScreen();
        spinEventLoop(300);
        selvo::testing::saveScreenshot(win(), QStringLiteral("security_off") + suffix);
        setIntegrations(original()["integrations"]);
        openScreen();
        dismissRoutes();  // a dashboard guide may have opened over the store
        expand("ip");
        expand("countries");
        spinEventLoop(300);
        selvo::testing::saveScreenshot(win(), QStringLiteral("security_on") + suffix);
        click(waitShown(QStringLiteral("securityChooseCountries")));
        ASSERT_TRUE(waitShown(QStringLiteral("countryPickerList")));
        spinEventLoop(400);
        selvo::testing::saveScreenshot(win(), QStringLiteral("security_picker") + suffix);
        dismissRoutes();
    }
}

}  // namespace
}  // namespace selvo::ui::testing
