// The studio screen with the seed's configuration: tabs, composer, speaker
// menu, panels, history rows and their actions; pictures in three languages.
#include "selvo_deroruda/src/ai/voice_studio/voice_gen_view.h"

#include "selvo/config/app_config.h"
#include "selvo_deroruda/src/ai/ai_kit/fake_audio_player.h"
#include "selvo_deroruda/src/ai/ai_kit/model_selectors.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/platform/file_saver.h"
#include "selvo_deroruda/src/kit/core/platform/share_plugin.h"
#include "selvo_deroruda/src/shell/remote_config/config_provider.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_background.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_catalog.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_panels.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_result_actions.h"
#include "selvo_deroruda/src/ai/voice_studio/voice_studio_state.h"
#include "selvo_deroruda/src/kit/core/relative_time.h"
#include "testing/run_task.h"
#include "testing/screenshot.h"
#include "testing/scroll_bar_room.h"
#include "testing/direction_marks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QCheckBox>
#include <QComboBox>
#include <QKeySequence>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::voice {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using testing::StoresTestEnv;

std::shared_ptr<const AppConfig> seedConfig()
{
    QFile file(QStringLiteral(SELVO_SEED_DIR "/configs.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return std::make_shared<const AppConfig>(AppConfig::parse(file.readAll().toStdString()));
}

class VoiceGenViewTest : public testing::StoresFixture {
public:
    void TearDown() override
    {
        delete screen.data();
        settle();
        StoresFixture::TearDown();
    }
    QWidget* openStudio(int width, int height, Language language = Language::en)
    {
        openScreen(width, height, language);
        auto* config = scope->addHolder<ConfigProvider>(new ConfigProvider);
        config->publish(seedConfig());
        players = new FakeAudioPlayerMaker;
        players->durationMs = 4000;
        scope->addHolder<AudioPlayerMaker>(players);
        saver = new FileSaver(dir.filePath(QStringLiteral("Downloads")));
        scope->addHolder(saver);
        share = new RecordingSharePlugin;
        scope->addHolder<SharePlugin>(share);
        QWidget* view = show(createVoiceGenView({}, sdkVoiceCalls()));
        advance(100);
        return view;
    }
    [[nodiscard]] VoiceStudioState* state() const { return voiceStudioStateOf(screen); }
    void seedHistory(const QDateTime& now)
    {
        const std::string origin = StoresTestEnv::server().origin();
        ordered_json list = ordered_json::array();
        const auto entry = [&](const std::string& url, const std::string& text, qint64 secondsAgo) {
            return entryToJson({.audioUrl = QString::fromStdString(url),
                                .text = QString::fromStdString(text),
                                .voiceName = "Kore",
                                .createdAt = now.addSecs(-secondsAgo)})
                .value();
        };
        list.push_back(entry(origin + "/__voice/audio/1.wav", "Promo: Shoes -20% today!!", 65 * 86400));
        list.push_back({{"audioUrl", "https://x/kept.wav"}});  // unreadable, kept
        list.push_back(entry(origin + "/__voice/audio/2.wav", "Promo: Shoes -20% today!!", 10 * 86400));
        list.push_back(entry(origin + "/__voice/missing.wav", "Hi\nBye", 5 * 3600));
        list.push_back(entry("ftp://files.example/a.wav", "Weekly offer", 3 * 60));
        prefs->setString(kVoiceHistoryKey, QString::fromStdString(list.dump()));
    }
    // The studio opened again over the seeded history, on the History tab: its list.
    QWidget* openHistory()
    {
        openStudio(1280, 800);
        seedHistory(QDateTime::currentDateTime());
        delete screen.data();
        show(createVoiceGenView({}, sdkVoiceCalls()));
        settle();
        find<QTabBar>(QStringLiteral("voiceTabs"))->setCurrentIndex(0);
        settle();
        return find<QWidget>(QStringLiteral("voiceHistoryList"));
    }
    void shot(const QString& name) { selvo::testing::saveScreenshot(window.get(), name); }
    template <typename T>
    T* findIn(QWidget* root, const QString& name) const
    {
        return root->window()->findChild<T*>(name);
    }
    QWidget* overlayChild(const QString& name) const { return window->findChild<QWidget*>(name); }

    FakeAudioPlayerMaker* players = nullptr;
    FileSaver* saver = nullptr;
    RecordingSharePlugin* share = nullptr;
};

TEST_F(VoiceGenViewTest, OpensOnGenerateWithTheFirstModelAndTheSpeakerButton)
{
    openStudio(1280, 800);
    auto* tabs = find<QTabBar>(QStringLiteral("voiceTabs"));
    ASSERT_NE(tabs, nullptr);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(tabs->tabText(0), "History");
    EXPECT_EQ(tabs->tabText(1), "Generate");
    EXPECT_EQ(state()->inputs().selectedModelId, QStringLiteral("gemini-2.5-flash-preview-tts"));
    EXPECT_NE(find<QToolButton>(QStringLiteral("voiceSpeakerMode")), nullptr);
    EXPECT_EQ(selvo::testing::withoutDirectionMarks(find<QPushButton>(QStringLiteral("voiceVoiceButton"))->text()), "Leda");
    EXPECT_TRUE(find<QWidget>(QStringLiteral("voiceGenerate"))->isVisible());
    EXPECT_TRUE(find<ModelSelector>(QStringLiteral("voiceModel"))->isVisible());

    // Typing reaches the state; the price label follows.
    auto* composer = find<QWidget>(QStringLiteral("voiceComposer"));
    auto* editor = composer->findChild<QPlainTextEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "Hello");
    EXPECT_EQ(state()->inputs().script, "Hello");

    // Back goes to the root.
    click(find<QToolButton>(QStringLiteral("voiceBack")));
    EXPECT_EQ(navigation->gone.back(), "/");
}

TEST_F(VoiceGenViewTest, TheSpeakerMenuTurnsTheDialogueOnAndAOneVoiceModelHidesIt)
{
    openStudio(1280, 800);
    click(find<QToolButton>(QStringLiteral("voiceSpeakerMode")));
    advance(300);
    auto* toggle = find<QCheckBox>(QStringLiteral("voiceMultiSpeakerSwitch"));
    ASSERT_NE(toggle, nullptr);
    toggle->click();
    settle();
    EXPECT_TRUE(state()->isDialogue());
    ASSERT_EQ(state()->inputs().speakerRows.size(), 2u);
    EXPECT_NE(find<QWidget>(QStringLiteral("voiceDialogueEditor")), nullptr);
    EXPECT_NE(find<QWidget>(QStringLiteral("voiceTurnCard_1")), nullptr);
    EXPECT_EQ(find<QToolButton>(QStringLiteral("voiceTurnRemove_0"))->toolTip(), "Remove turn");

    click(find<QPushButton>(QStringLiteral("voiceInsertBelow_1")));
    EXPECT_EQ(state()->inputs().dialogueTurns.size(), 3u);
    EXPECT_EQ(state()->inputs().dialogueTurns[2].speakerIndex, 1);

    state()->chooseModel("gemini-2.5-flash-lite-preview-tts");
    settle();
    EXPECT_EQ(find<QToolButton>(QStringLiteral("voiceSpeakerMode")), nullptr);
    EXPECT_FALSE(state()->inputs().multiSpeakerEnabled);
    EXPECT_TRUE(state()->inputs().dialogueTurns.empty());
    EXPECT_NE(find<QPushButton>(QStringLiteral("voiceVoiceButton")), nullptr);
}

// Keys in a turn card act on that turn and leave the focus where they were
// pressed, on the control of the same turn; a speaker set from elsewhere shows.
TEST_F(VoiceGenViewTest, TurnCardKeysKeepTheFocusOnTheirTurn)
{
    openStudio(1280, 800);
    state()->setMultiSpeakerEnabled(true);
    settle();
    ASSERT_EQ(state()->inputs().dialogueTurns.size(), 2u);
    const auto focused = [&] { return window->focusWidget() ? window->focusWidget()->objectName() : QString(); };
    const auto speakerOf = [&](int turn) { return state()->inputs().dialogueTurns[std::size_t(turn)].speakerIndex; };
    const int first = speakerOf(0);

    const struct {
        QString control;
        Qt::Key key;
        std::function<bool()> done;
    } cases[] = {
        {"voiceTurnSpeaker_0", Qt::Key_Down, [&] { return speakerOf(0) == 1; }},
        {"voiceTurnSpeaker_0", Qt::Key_Up, [&] { return speakerOf(0) == 0; }},
        {"voiceTurnDirection_1", Qt::Key_Space,
         [&] { return state()->inputs().dialogueTurns[1].showInstructionsField; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control.toStdString() + " " + QKeySequence(c.key).toString().toStdString());
        auto* control = find<QWidget>(c.control);
        ASSERT_NE(control, nullptr);
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(control, c.key);
        settle();
        EXPECT_TRUE(c.done());
        EXPECT_EQ(focused().toStdString(), c.control.toStdString());
        ASSERT_NE(window->focusWidget(), nullptr);
        EXPECT_TRUE(window->focusWidget()->isVisible());
    }
    EXPECT_EQ(speakerOf(0), first);

    state()->edit([](VoiceStudioInputs& in) { in.dialogueTurns[1].speakerIndex = 0; });
    settle();
    EXPECT_EQ(find<QComboBox>(QStringLiteral("voiceTurnSpeaker_1"))->currentIndex(), 0);
}

// A voice picked for a speaker lands on that speaker wherever it stands when
// the pick comes, on none once the speakers were replaced meanwhile (a dialogue
// restored from the history); the menu's aliases follow the restored speakers.
TEST_F(VoiceGenViewTest, AVoicePickedForASpeakerGoesToThatSpeakerOnly)
{
    VoiceStudioInputs talk;
    talk.selectedModelId = QStringLiteral("gemini-2.5-flash-preview-tts");
    setMultiSpeakerEnabled(talk, true);
    talk.speakerRows[0].alias = QStringLiteral("Ali");
    talk.speakerRows[0].voiceName = QStringLiteral("Puck");
    talk.speakerRows[1].alias = QStringLiteral("Sara");
    talk.speakerRows[1].voiceName = QStringLiteral("Zephyr");
    const VoiceHistoryEntry restored{.audioUrl = QString::fromStdString(StoresTestEnv::server().origin() + "/__voice/audio/1.wav"),
                                     .text = QStringLiteral("Ali: hello"),
                                     .voiceName = QStringLiteral("Puck+Zephyr"),
                                     .createdAt = QDateTime::currentDateTime(),
                                     .snapshot = captureSnapshot(talk)};
    openStudio(1280, 800);
    prefs->setString(kVoiceHistoryKey,
                     QString::fromStdString(ordered_json::array({entryToJson(restored).value()}).dump()));
    delete screen.data();
    show(createVoiceGenView({}, sdkVoiceCalls()));
    settle();
    ASSERT_EQ(state()->history().entries().size(), 1u);
    state()->setMultiSpeakerEnabled(true);
    settle();
    ASSERT_TRUE(state()->isDialogue());

    // Opens the picker from the speaker menu's voice button of `row`.
    const auto pickFor = [&](int row) {
        const QString name = QStringLiteral("voiceSpeakerVoice_%1").arg(row);
        if (!find<QPushButton>(name)->isVisible())
            click(find<QToolButton>(QStringLiteral("voiceSpeakerMode")));
        advance(300);
        ASSERT_TRUE(find<QPushButton>(name)->isVisible());
        click(find<QPushButton>(name));
        advance(400);
    };
    const auto chooseAoede = [&] {
        auto* grid = find<QWidget>(QStringLiteral("voiceGrid"));
        ASSERT_NE(grid, nullptr);
        ASSERT_TRUE(grid->isVisible());
        const QRect inner = grid->contentsRect();
        const double w = (inner.width() - 10.0) / 2;
        QTest::mouseClick(grid, Qt::LeftButton, {},
                          inner.topLeft() + QPoint(int(w + 10 + w / 2), int(2 * (w / 2 + 10) + w / 2 - 12)));
        settle();
    };
    const auto voices = [&] {
        QStringList names;
        for (const SpeakerRow& row : state()->inputs().speakerRows)
            names << row.voiceName;
        return names;
    };

    // The second speaker gets the voice, the first keeps its own.
    pickFor(1);
    chooseAoede();
    EXPECT_EQ(voices(), (QStringList{"Kore", "Aoede"}));

    // Picking for the second speaker while a restored dialogue replaces both: nobody gets it.
    pickFor(1);
    state()->restoreHistoryEntry(0);
    settle();
    EXPECT_EQ(voices(), (QStringList{"Puck", "Zephyr"}));
    chooseAoede();
    EXPECT_EQ(voices(), (QStringList{"Puck", "Zephyr"}));

    // The menu shows the restored speakers, and an alias typed there edits the right one.
    auto* alias = find<QLineEdit>(QStringLiteral("voiceSpeakerAlias_1"));
    ASSERT_NE(alias, nullptr);
    EXPECT_EQ(alias->text(), "Sara");
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("voiceSpeakerAlias_0"))->text(), "Ali");
    alias->setFocus();
    alias->end(false);
    QTest::keyClicks(alias, "h");
    EXPECT_EQ(state()->inputs().speakerRows[1].alias, "Sarah");
    EXPECT_EQ(state()->inputs().speakerRows[0].alias, "Ali");
}

TEST_F(VoiceGenViewTest, TheProfilePanelShownAgainKeepsOneSearchMarkAndItsPlace)
{
    openStudio(1280, 800);
    click(find<QToolButton>(QStringLiteral("voiceProfileButton")));
    advance(400);
    auto* search = find<QLineEdit>(QStringLiteral("voiceProfileSearch"));
    auto* list = find<QListWidget>(QStringLiteral("voiceProfileList"));
    ASSERT_TRUE(search && list);
    const qsizetype marks = search->actions().size();
    list->setCurrentRow(2);
    list->setFocus();
    // Minimised and restored: the panel is shown again.
    window->hide();
    window->show();
    advance(200);
    EXPECT_EQ(search->actions().size(), marks);
    EXPECT_EQ(list->currentRow(), 2);
}

// The style profile and the delivery notes, picked and written from the keys,
// reach the studio; a panel left without its Save changes nothing.
TEST_F(VoiceGenViewTest, TheProfileAndNotesPanelsFromTheKeys)
{
    openStudio(1280, 800);
    auto* profileButton = find<QToolButton>(QStringLiteral("voiceProfileButton"));
    EXPECT_EQ(profileButton->toolTip(), "Style profile");
    click(profileButton);
    advance(400);
    auto* search = find<QLineEdit>(QStringLiteral("voiceProfileSearch"));
    auto* list = find<QListWidget>(QStringLiteral("voiceProfileList"));
    ASSERT_TRUE(search && list);
    ASSERT_EQ(window->focusWidget(), search);
    QTest::keyClicks(search, "PODCAST");
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->data(Qt::UserRole).toString(), "dialog");
    QTest::keyClick(search, Qt::Key_Tab);
    ASSERT_EQ(window->focusWidget(), list);
    list->setCurrentRow(1);
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(state()->inputs().selectedProfileKey, std::optional<QString>("dialog"));
    const auto closed = [&](const QString& name) {
        return waitFor([&] {
            advance(100);
            QWidget* shown = find<QWidget>(name);
            return !shown || !shown->isVisible();
        });
    };
    // The Enter that picked does not open the panel again from the button the focus went back to.
    EXPECT_TRUE(closed(QStringLiteral("voiceProfilePanel")));
    EXPECT_EQ(window->focusWidget(), find<QToolButton>(QStringLiteral("voiceProfileButton")));
    EXPECT_EQ(find<QToolButton>(QStringLiteral("voiceProfileButton"))->toolTip(), "Dialogue / podcast");

    const auto openNotes = [&] {
        click(find<QToolButton>(QStringLiteral("voiceExtraButton")));
        advance(400);
        auto* draft = find<QPlainTextEdit>(QStringLiteral("voiceExtraDraft"));
        EXPECT_EQ(window->focusWidget(), draft);
        return draft;
    };
    QPlainTextEdit* draft = openNotes();
    ASSERT_NE(draft, nullptr);
    QTest::keyClicks(draft, "Slow and warm");
    click(find<QPushButton>(QStringLiteral("voiceExtraSave")));
    EXPECT_TRUE(closed(QStringLiteral("voiceExtraPanel")));
    EXPECT_EQ(state()->inputs().extraInstructions, "Slow and warm");
    // Escape and Cancel keep the notes, once the merchant let the changed draft go; the clear
    // button empties the draft only.
    const auto leaveDraft = [&] {
        QPushButton* leave = nullptr;
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return (leave = find<QPushButton>(QStringLiteral("confirmAccept"))) != nullptr;
        }));
        click(leave);
    };
    draft = openNotes();
    ASSERT_NE(draft, nullptr);
    EXPECT_EQ(draft->toPlainText(), "Slow and warm");
    click(find<QToolButton>(QStringLiteral("voiceExtraClear")));
    EXPECT_TRUE(draft->toPlainText().isEmpty());
    QTest::keyClick(draft, Qt::Key_Escape);
    leaveDraft();
    EXPECT_TRUE(closed(QStringLiteral("voiceExtraPanel")));
    EXPECT_EQ(state()->inputs().extraInstructions, "Slow and warm");
    draft = openNotes();
    ASSERT_NE(draft, nullptr);
    QTest::keyClicks(draft, " today");
    click(find<QPushButton>(QStringLiteral("voiceExtraCancel")));
    leaveDraft();
    EXPECT_TRUE(closed(QStringLiteral("voiceExtraPanel")));
    EXPECT_EQ(state()->inputs().extraInstructions, "Slow and warm");
}

TEST_F(VoiceGenViewTest, HistoryRowsAgesAndTheUnreadableElementKept)
{
    const QDateTime now = QDateTime::currentDateTime();
    openStudio(1280, 800);
    seedHistory(now);
    delete screen.data();
    show(createVoiceGenView({}, sdkVoiceCalls()));
    settle();
    ASSERT_EQ(state()->history().entries().size(), 4u);
    EXPECT_EQ(state()->history().unreadableCount(), 1);
    const auto& entries = state()->history().entries();
    EXPECT_EQ(shortAgeText(entries[0].createdAt, state()->now(), i18n::translationsOf(screen)), "2mo");
    EXPECT_EQ(shortAgeText(entries[1].createdAt, state()->now(), i18n::translationsOf(screen)), "1w");
    EXPECT_EQ(shortAgeText(entries[2].createdAt, state()->now(), i18n::translationsOf(screen)), "5h");
    EXPECT_EQ(shortAgeText(entries[3].createdAt, state()->now(), i18n::translationsOf(screen)), "3m");
}

// A shared voice-over says so in the window's language, and so does a save or
// share whose audio host cannot be reached (not the network's English words).
TEST_F(VoiceGenViewTest, SharingSpeaksTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString shared;
        QString failed;
    } cases[] = {
        {Language::ar, QStringLiteral("تمت المشاركة بنجاح"), QStringLiteral("فشل تحميل الصوت")},
        {Language::fr, QStringLiteral("Partagé avec succès"), QStringLiteral("Impossible de charger l’audio")},
        {Language::en, QStringLiteral("Shared successfully"), QStringLiteral("Failed to load audio")},
    };
    const QString one = QString::fromStdString(StoresTestEnv::server().origin() + "/__voice/audio/1.wav");
    const QString unreachable = QStringLiteral("http://127.0.0.1:9/a.wav");  // nothing listens: refused
    const auto shown = [&](QCoro::Task<> task) {
        EXPECT_TRUE(waitFor([&] { return task.isReady(); }));
        settle();
        const QString text = snackText();
        advance(11000);
        return text;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        openStudio(1280, 800, c.language);
        EXPECT_EQ(shown(shareVoiceAudio(screen, one, "Summer sale")), c.shared);
        EXPECT_EQ(shown(shareVoiceAudio(screen, unreachable, "Summer sale")), c.failed);
        EXPECT_EQ(shown(downloadVoiceAudio(screen, unreachable, "Summer sale")), c.failed);
        delete screen.data();
        settle();
    }
}

TEST_F(VoiceGenViewTest, SaveShareAndOpen)
{
    openStudio(1280, 800);
    const std::string origin = StoresTestEnv::server().origin();
    const QString one = QString::fromStdString(origin + "/__voice/audio/1.wav");
    const QString two = QString::fromStdString(origin + "/__voice/audio/2.wav");
    const auto run = [&](QCoro::Task<> task) {
        ASSERT_TRUE(waitFor([&] { return task.isReady(); }));
        settle();
    };
    const auto lastSnack = [&] {
        QString text = snackText();
        advance(11000);
        return text;
    };

    run(downloadVoiceAudio(screen, one, "Promo: Shoes -20% today!!"));
    EXPECT_TRUE(QFile::exists(dir.filePath("Downloads/Promo Shoes -20 today.wav")));
    EXPECT_EQ(lastSnack(), QString::fromUtf8("✅ Saved"));
    EXPECT_EQ(overlay()->topRoute(), nullptr);  // the loader closed
    run(downloadVoiceAudio(screen, one, "Promo: Shoes -20% today!!"));  // the same audio replaces its file
    EXPECT_FALSE(QFile::exists(dir.filePath("Downloads/Promo Shoes -20 today (2).wav")));
    lastSnack();
    run(downloadVoiceAudio(screen, two, "Promo: Shoes -20% today!!"));  // other bytes: numbered
    EXPECT_TRUE(QFile::exists(dir.filePath("Downloads/Promo Shoes -20 today (2).wav")));
    lastSnack();
    run(downloadVoiceAudio(screen, one, "Hi\nBye"));
    EXPECT_TRUE(QFile::exists(dir.filePath("Downloads/Hi Bye.wav")));
    lastSnack();
    run(downloadVoiceAudio(screen, QString::fromStdString(origin + "/__voice/missing.wav"), "x"));
    EXPECT_EQ(lastSnack(), "Failed to load audio");

    // No API header reaches the audio host.
    for (const auto& request : StoresTestEnv::server().requests())
        if (request.path.find("/__voice/") == 0) {
            EXPECT_EQ(request.headerCount("Authorization"), 0u) << request.path;
        }

    run(shareVoiceAudio(screen, one, "Summer sale! 50% off"));
    ASSERT_EQ(share->shared.size(), 1u);
    EXPECT_EQ(share->shared[0].file->name, "Summer sale 50 off.wav");
    EXPECT_EQ(share->shared[0].file->mimeType, "audio/wav");
    EXPECT_EQ(share->shared[0].text, one);
    EXPECT_EQ(lastSnack(), "Shared successfully");

    launchVoiceAudioUrl(screen, "ftp://files.example/a.wav");
    EXPECT_EQ(lastSnack(), "Could not launch URL");
    EXPECT_TRUE(launcher->launchedExternally.empty());
    launcher->answer = false;
    launchVoiceAudioUrl(screen, one);
    EXPECT_EQ(lastSnack(), "Could not launch URL");
    launcher->answer = true;
    launchVoiceAudioUrl(screen, one);
    ASSERT_EQ(launcher->launchedExternally.size(), 2u);
    EXPECT_EQ(launcher->launchedExternally.back(), QUrl(one));

    EXPECT_EQ(voiceFileBase(QString::fromUtf8("مرحبا"), 42), "selvo_voice_42");
    EXPECT_EQ(voiceFileBase("CON", 1), "CON_");
    EXPECT_EQ(voiceFileBase("Sale ends...", 1), "Sale ends");
    EXPECT_EQ(voiceFileBase(QString(40, QLatin1Char('a')), 1), QString(30, QLatin1Char('a')));
}

TEST_F(VoiceGenViewTest, VoicePickerTabsDemosAndArabicNames)
{
    EXPECT_EQ(voicesForTab(0).size(), 30u);
    EXPECT_EQ(voicesForTab(1).size(), 14u);
    EXPECT_EQ(voicesForTab(2).size(), 16u);
    EXPECT_EQ(voicesForTab(2).front().name, "Achird");

    for (Language language : {Language::en, Language::ar}) {
        openStudio(1280, 800, language);
        auto picking = openVoicePickerPanel(screen, QStringLiteral("Leda"));
        advance(400);
        auto* grid = find<QWidget>(QStringLiteral("voiceGrid"));
        ASSERT_NE(grid, nullptr);
        const bool rtl = grid->layoutDirection() == Qt::RightToLeft;
        const auto cardCentre = [&](int index, bool play) {
            const QRect inner = grid->contentsRect();
            const double w = (inner.width() - 10.0) / 2;
            const double h = w / 2;
            int column = index % 2;
            if (rtl)
                column = 1 - column;
            const double left = inner.left() + column * (w + 10);
            const double top = inner.top() + (index / 2) * (h + 10);
            if (play)
                return QPoint(int(rtl ? left + 24 : left + w - 24), int(top + 22));
            return QPoint(int(left + w / 2), int(top + h - 12));
        };
        if (language == Language::en) {
            QTest::mouseClick(grid, Qt::LeftButton, {}, cardCentre(5, false));  // Aoede
            advance(400);
            const std::optional<QString> chosen = selvo::testing::runTask(std::move(picking));
            EXPECT_EQ(chosen, QStringLiteral("Aoede"));
            settle();
            auto demos = openVoicePickerPanel(screen, std::nullopt);
            advance(400);
            grid = find<QWidget>(QStringLiteral("voiceGrid"));
            QTest::mouseClick(grid, Qt::LeftButton, {}, cardCentre(28, true));  // Zephyr's demo
            ASSERT_NE(players->last(), nullptr);
            EXPECT_EQ(players->last()->source.toString(), voiceDemoBaseUrl() + "/gemini-tts-voices/zephyr.wav");
            EXPECT_EQ(players->last()->state(), AudioPlayer::State::playing);
            Route::of(grid)->dismiss();
            advance(400);
            EXPECT_FALSE(selvo::testing::runTask(std::move(demos)).has_value());
        } else {
            auto* scroll = qobject_cast<QScrollArea*>(grid->parentWidget()->parentWidget());
            ASSERT_NE(scroll, nullptr);
            scroll->ensureVisible(cardCentre(16, false).x(), cardCentre(16, false).y());
            settle();
            QTest::mouseClick(grid, Qt::LeftButton, {}, cardCentre(16, false));  // Laomedeia, shown as ليلى
            advance(400);
            const std::optional<QString> chosen = selvo::testing::runTask(std::move(picking));
            EXPECT_EQ(chosen, QStringLiteral("Laomedeia"));
        }
        settle();
    }
}

// The cards keep clear of the scroll bar beside them, the bar on the end side:
// on the left in Arabic, on the right otherwise, as a side panel and a sheet.
TEST_F(VoiceGenViewTest, TheVoiceCardsKeepClearOfTheirScrollBar)
{
    for (const int width : {460, 1280})
        for (const Language language : {Language::en, Language::ar}) {
            SCOPED_TRACE(std::to_string(width) + " " + std::to_string(static_cast<int>(language)));
            openStudio(width, 800, language);
            auto picking = openVoicePickerPanel(screen, std::nullopt);
            advance(400);
            auto* grid = find<QWidget>(QStringLiteral("voiceGrid"));
            ASSERT_NE(grid, nullptr);
            auto* scroll = qobject_cast<QScrollArea*>(grid->parentWidget()->parentWidget());
            ASSERT_NE(scroll, nullptr);
            const std::optional<int> room = selvo::testing::roomBesideScrollBar(scroll, grid, grid->contentsRect());
            ASSERT_TRUE(room.has_value());
            EXPECT_GE(*room, 8);
            EXPECT_TRUE(selvo::testing::scrollBarsOnEndSide(scroll, language == Language::ar));
            Route::of(grid)->dismiss();
            advance(400);
            EXPECT_FALSE(selvo::testing::runTask(std::move(picking)).has_value());
        }
}

// The voice cards from the keyboard: the grid has the focus once the panel
// opens, on the current voice; the arrows walk the cards as they stand (mirrored
// right to left), Enter picks; Tab comes back to them; Escape closes with nothing.
TEST_F(VoiceGenViewTest, TheVoicePickerWorksFromTheKeyboard)
{
    const std::vector<VoiceInfo> all = voicesForTab(0);
    const auto leda = std::find_if(all.begin(), all.end(), [](const VoiceInfo& v) { return v.name == "Leda"; }) - all.begin();
    ASSERT_LT(leda + 3, static_cast<long>(all.size()));
    const struct {
        Language language;
        Qt::Key forward;  // the key towards the next card
    } cases[] = {{Language::en, Qt::Key_Right}, {Language::ar, Qt::Key_Left}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        openStudio(1280, 800, c.language);
        auto picking = openVoicePickerPanel(screen, QStringLiteral("Leda"));
        advance(400);
        auto* grid = find<QWidget>(QStringLiteral("voiceGrid"));
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->window()->focusWidget(), grid);
        QTest::keyClick(grid, c.forward);
        QTest::keyClick(grid, Qt::Key_Down);
        QTest::keyClick(grid, Qt::Key_Return);
        advance(400);
        EXPECT_EQ(selvo::testing::runTask(std::move(picking)), all[static_cast<std::size_t>(leda + 3)].name);
        settle();
    }
    auto dismissed = openVoicePickerPanel(screen, std::nullopt);
    advance(400);
    QWidget* focus = window->focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->objectName(), "voiceGrid");
    // Tab walks the panel round and back to the cards, marked (it skipped them once left).
    QStringList walked;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        settle();
        walked << (window->focusWidget() ? window->focusWidget()->objectName() : QStringLiteral("none"));
    }
    EXPECT_EQ(walked, (QStringList{"panelCloseButton", "voicePickerTabs", "voiceGrid"}));
    focus = window->focusWidget();
    EXPECT_TRUE(showsFocusMark(focus));
    QTest::keyClick(focus, Qt::Key_Escape);
    advance(400);
    EXPECT_FALSE(selvo::testing::runTask(std::move(dismissed)).has_value());
}

TEST_F(VoiceGenViewTest, HistoryRowsPlayAndRestore)
{
    QWidget* list = openHistory();
    ASSERT_NE(list, nullptr);
    auto* tabs = find<QTabBar>(QStringLiteral("voiceTabs"));
    ASSERT_EQ(list->height(), 4 * 72);
    // Row 0 is the newest entry; its play button sits at the start.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(32, 36));
    EXPECT_EQ(state()->currentAudioUrl(), state()->history().entries()[3].audioUrl);
    EXPECT_EQ(state()->playerState(), AudioPlayer::State::playing);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(32, 36));
    EXPECT_EQ(state()->playerState(), AudioPlayer::State::paused);
    // A tap on the second row restores it into the Generate tab.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() / 2, 72 + 20));
    settle();
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(state()->inputs().script, "Hi\nBye");
    EXPECT_EQ(state()->lastGeneratedAudioUrl(), state()->history().entries()[2].audioUrl);
}

// The history list is one Tab stop: Up and Down walk the stored rows, Left and
// Right as seen (mirrored in Arabic) walk a row's play, text, share, save and
// open, and Enter or Space runs the marked one, as a click there does.
TEST_F(VoiceGenViewTest, HistoryRowsWorkFromTheKeys)
{
    for (const auto& [language, forward] : {std::pair{Language::en, Qt::Key_Right}, std::pair{Language::ar, Qt::Key_Left}}) {
        SCOPED_TRACE(int(language));
        openStudio(1280, 800, language);
        seedHistory(QDateTime::currentDateTime());
        delete screen.data();
        show(createVoiceGenView({}, sdkVoiceCalls()));
        settle();
        auto* tabs = find<QTabBar>(QStringLiteral("voiceTabs"));
        tabs->setCurrentIndex(0);
        settle();
        QWidget* list = find<QWidget>(QStringLiteral("voiceHistoryList"));
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->focusPolicy() & Qt::TabFocus);
        list->setFocus(Qt::TabFocusReason);
        const auto& entries = state()->history().entries();
        // The first row's play, then its text restores it.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_EQ(state()->currentAudioUrl(), entries[3].audioUrl);
        EXPECT_EQ(state()->playerState(), AudioPlayer::State::playing);
        QTest::keyClick(list, Qt::Key_Space);
        EXPECT_EQ(state()->playerState(), AudioPlayer::State::paused);
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, forward);
        QTest::keyClick(list, Qt::Key_Return);
        settle();
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_EQ(state()->inputs().script, "Hi\nBye");
        // Back on the list, the second row's last part opens its address.
        tabs->setCurrentIndex(0);
        settle();
        list->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(list, forward);
        QTest::keyClick(list, Qt::Key_Enter);
        ASSERT_EQ(launcher->launchedExternally.size(), 1u);
        EXPECT_EQ(launcher->launchedExternally.back(), QUrl(entries[2].audioUrl));
        launcher->launchedExternally.clear();
        advance(11000);
        delete screen.data();
        settle();
    }
}

TEST_F(VoiceGenViewTest, APlaybackThatFailsReturnsTheRowToPlayAndTellsTheError)
{
    QWidget* list = openHistory();
    ASSERT_NE(list, nullptr);
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(32, 36));
    ASSERT_EQ(state()->playerState(), AudioPlayer::State::playing);
    players->last()->fail(QStringLiteral("the decoder stopped"));
    settle();
    EXPECT_EQ(state()->playerState(), AudioPlayer::State::stopped);
    EXPECT_FALSE(state()->isBuffering());
    EXPECT_EQ(snackText(), QStringLiteral("Error playing audio: the decoder stopped"));
    // The same row plays again from its start.
    QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(32, 36));
    EXPECT_EQ(state()->playerState(), AudioPlayer::State::playing);
    EXPECT_EQ(players->last()->positionMs(), 0);
}

TEST(VoiceGenRoute, ExtrasFromTheNavigation)
{
    const VoiceGenStart start = voiceGenStartFromExtra(Json::parse(
        R"({"initialPrompt":"Say hi","initialStoreId":"s1","initialProductId":"p3","initialStoreName":"Boutique Nour",
            "initialProductName":7})"));
    EXPECT_EQ(start.initialPrompt, QStringLiteral("Say hi"));
    EXPECT_EQ(start.initialStoreId, QStringLiteral("s1"));
    EXPECT_EQ(start.initialProductId, QStringLiteral("p3"));
    EXPECT_EQ(start.initialStoreName, QStringLiteral("Boutique Nour"));
    EXPECT_FALSE(start.initialProductName.has_value());  // not text
    EXPECT_FALSE(voiceGenStartFromExtra(Json()).initialPrompt.has_value());
}

TEST(VoiceBackground, BarsAtWidth600AndLevelBounds)
{
    const auto bars = soundWaveBars(600, 400, {1, 1, 1, 1, 1});
    ASSERT_EQ(bars.size(), 40u);
    for (int k = 0; k < 5; ++k)
        EXPECT_DOUBLE_EQ(bars[k].left(), 60 + 12 * k);
    EXPECT_DOUBLE_EQ(bars[5].left(), 120);
    EXPECT_DOUBLE_EQ(bars.back().left(), 528);
    EXPECT_DOUBLE_EQ(bars[0].height(), 60);
    for (std::size_t i = 5; i < bars.size(); ++i) {
        EXPECT_GE(bars[i].height(), 0.5 * 60 - 1e-9);
        EXPECT_LE(bars[i].height(), 0.75 * 60 + 1e-9);
        EXPECT_DOUBLE_EQ(bars[i].center().y(), 200);
    }
    EXPECT_EQ(soundWaveBars(1000, 400, {}).size(), 66u);  // 61 still bars
    EXPECT_EQ(soundWaveBars(80, 400, {}).size(), 5u);
    for (int t = 0; t < 5000; t += 37)
        for (double level : soundWaveLevels(std::chrono::milliseconds(t))) {
            EXPECT_GE(level, 0.3 - 1e-9);
            EXPECT_LE(level, 1.0 + 1e-9);
        }
}

TEST_F(VoiceGenViewTest, Pictures)
{
    const char* names[] = {"en", "fr", "ar"};
    const Language languages[] = {Language::en, Language::fr, Language::ar};
    for (int l = 0; l < 3; ++l) {
        const QString suffix = QString::fromLatin1(names[l]);
        const QDateTime now = QDateTime::currentDateTime();
        openStudio(1280, 800, languages[l]);
        seedHistory(now);
        delete screen.data();
        show(createVoiceGenView({}, sdkVoiceCalls()));
        advance(100);
        state()->edit([](VoiceStudioInputs& in) {
            in.script = "Discover our new summer collection — free delivery to all 58 wilayas this week only.";
            in.selectedProfileKey = "ecommerce";
            in.extraInstructions = "Warm and upbeat";
        });
        settle();
        shot("voice_generate_" + suffix);
        click(find<QToolButton>(QStringLiteral("voiceSpeakerMode")));
        advance(300);
        shot("voice_speaker_menu_" + suffix);
        find<QCheckBox>(QStringLiteral("voiceMultiSpeakerSwitch"))->click();
        advance(300);
        ASSERT_EQ(state()->inputs().dialogueTurns.size(), 2u);
        state()->edit([](VoiceStudioInputs& in) {
            in.dialogueTurns[0].text = "Do you ship to Oran?";
            in.dialogueTurns[0].speakerIndex = 1;
            in.dialogueTurns[0].instructions = "hesitant";
            in.dialogueTurns[0].showInstructionsField = true;
            in.dialogueTurns[1].text = "Yes, in 48 hours.";
            in.dialogueTurns[1].speakerIndex = 0;
        });
        settle();
        shot("voice_dialogue_" + suffix);
        click(find<QToolButton>(QStringLiteral("voiceProfileButton")));
        advance(400);
        shot("voice_profile_panel_" + suffix);
        overlay()->topRoute()->dismiss();
        advance(400);
        click(find<QToolButton>(QStringLiteral("voiceExtraButton")));
        advance(400);
        shot("voice_extra_panel_" + suffix);
        overlay()->topRoute()->dismiss();
        advance(400);
        state()->setMultiSpeakerEnabled(false);
        settle();
        click(find<QPushButton>(QStringLiteral("voiceVoiceButton")));
        advance(400);
        shot("voice_picker_" + suffix);
        overlay()->topRoute()->dismiss();
        advance(400);
        state()->playAudio(state()->history().entries()[2].audioUrl);
        advance(1200);
        find<QTabBar>(QStringLiteral("voiceTabs"))->setCurrentIndex(0);
        settle();
        shot("voice_history_" + suffix);
        state()->pauseAudio();
    }
}

}  // namespace
}  // namespace selvo::ui::voice
