// The presets, the record button, audio chips and the reference-image resolution.

#include "selvo/products/product.h"
#include "selvo/stores/store.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/ai_kit/recording_seams.h"
#include "selvo_deroruda/src/ai/ai_kit/reference_images.h"
#include "selvo_deroruda/src/ai/ai_kit/tests/menu_checks.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/i18n/strings_g.h"
#include "testing/locale_texts.h"
#include "testing/run_task.h"
#include "testing/stand_in/shared_server.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

namespace selvo::ui {
namespace {

// A player that plays at once and reports what it was given.
class ChipPlayer final : public AudioPlayer {
public:
    explicit ChipPlayer(std::vector<ChipPlayer*>* all) : m_all(all) { all->push_back(this); }
    ~ChipPlayer() override { std::erase(*m_all, this); }
    void setSource(const QUrl& url, const QString& mime) override
    {
        if (refuse)
            throw std::runtime_error("no device");
        source = url;
        mimeType = mime;
    }
    void play() override
    {
        playing = true;
        done = false;
    }
    void pause() override { playing = false; }
    void stop() override
    {
        playing = false;
        ++stops;
    }
    void seek(qint64 ms) override { position = ms; }
    [[nodiscard]] bool isPlaying() const override { return playing; }
    [[nodiscard]] bool isCompleted() const override { return done; }
    [[nodiscard]] std::optional<qint64> durationMs() const override { return 4000; }
    [[nodiscard]] std::optional<qint64> positionMs() const override { return position; }

    void advanceTo(qint64 ms)
    {
        position = ms;
        emit positionChanged(ms);
    }
    void finish()
    {
        playing = false;
        done = true;
        emit completed();
    }

    QUrl source;
    QString mimeType;
    bool playing = false;
    bool done = false;
    int stops = 0;
    qint64 position = 0;
    bool refuse = false;  // setSource throws

private:
    std::vector<ChipPlayer*>* m_all;
};

QStringList labels(const std::vector<AttachmentKindOption>& kinds)
{
    QStringList out;
    for (const AttachmentKindOption& kind : kinds)
        out << kind.id + QLatin1Char(':') + kind.label;
    return out;
}

QStringList menuTexts(QMenu* menu)
{
    QStringList out;
    for (QAction* action : menu->actions())
        out << action->text();
    return out;
}

Attachment audio(const std::string& value, std::optional<std::string> label = std::nullopt)
{
    return Attachment{.kind = AttachmentKind::audio, .value = value, .label = std::move(label)};
}

class StripAudioTest : public testing::KitFixture {
public:
    AttachmentStrip* openStrip(std::vector<Attachment> attachments, std::vector<AttachmentKindOption> types = {},
                               bool recordButton = false)
    {
        list = std::move(attachments);
        auto* strip = new AttachmentStrip({.types = std::move(types),
                                           .attachments = list,
                                           .onChanged =
                                               [this](std::vector<Attachment> next) {
                                                   list = next;
                                                   if (current)
                                                       current->setAttachments(list);
                                               },
                                           .showRecordButton = recordButton,
                                           .playerFactory =
                                               [this] {
                                                   auto player = std::make_unique<ChipPlayer>(&players);
                                                   player->refuse = failingPlayer;
                                                   return player;
                                               }},
                                          window.get());
        strip->setGeometry(0, 0, 780, 36);
        strip->show();
        current = strip;
        settle();
        return strip;
    }

    std::vector<Attachment> list;
    std::vector<ChipPlayer*> players;
    bool failingPlayer = false;  // the next players refuse their source
    QPointer<AttachmentStrip> current;
};

TEST_F(StripAudioTest, PresetsListTheirKindsInMenuOrder)
{
    EXPECT_EQ(labels(AttachmentPresets::productAssistant()),
              (QStringList{"image:Image", "audio:Audio (File)", "audio:Audio (URL)", "audio:Record", "url:URL",
                           "store:Store", "product:Product"}));
    EXPECT_EQ(labels(AttachmentPresets::imageGen()), (QStringList{"image:Image", "audio:Audio", "audio:Record",
                                                                  "audio:Audio (URL)", "url:URL", "store:Store",
                                                                  "product:Product"}));
    EXPECT_EQ(labels(AttachmentPresets::voiceGen()),
              (QStringList{"audio:Audio (URL)", "audio:Audio (File)", "Website:Website", "audio:Record", "image:Image",
                           "store:Store", "product:Product"}));
    EXPECT_EQ(AttachmentPresets::imageGen()[2].icon, QStringLiteral("mic"));
}

TEST_F(StripAudioTest, RecordButtonTakesTheRecordEntrysPlace)
{
    AttachmentStrip* plain = openStrip({}, AttachmentPresets::productAssistant());
    EXPECT_EQ(plain->recordButton(), nullptr);
    EXPECT_EQ(menuTexts(plain->addMenu()),
              (QStringList{"Image", "Audio (File)", "Audio (URL)", "Record", "URL", "Store", "Product"}));
    AttachmentStrip* withButton = openStrip({}, AttachmentPresets::productAssistant(), true);
    ASSERT_NE(withButton->recordButton(), nullptr);
    EXPECT_EQ(menuTexts(withButton->addMenu()), (QStringList{"Image", "Audio (File)", "Audio (URL)", "URL", "Store", "Product"}));

    // The overlay's recording is appended; until the recording kit is installed nothing is.
    click(withButton->recordButton());
    EXPECT_TRUE(list.empty());
    QSize asked;
    installRecordingKit({}, [&](QSize size, QWidget*, RecordOverlayDone done) {
        asked = size;
        done(std::vector<Attachment>{audio("https://cdn.example/ai/audio/recording_1.wav", "")});
    });
    click(withButton->recordButton());
    installRecordingKit({}, {});
    EXPECT_EQ(asked, QSize(36, 36));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].kind, AttachmentKind::audio);
    // The recording kind of the menu answers nothing without the kit.
    EXPECT_TRUE(selvo::testing::runTask(AttachmentPresets::imageGen()[2].onPick(window.get())).empty());
}

// The add and record buttons are the chip size the row is cut to, whatever
// size the application's style gives tool buttons: neither is cut, and the
// focus mark of either closes inside its edge.
TEST_F(StripAudioTest, TheRoundButtonsStandWholeInTheRow)
{
    AttachmentStrip* strip = openStrip({}, AttachmentPresets::productAssistant(), true);
    ASSERT_NE(strip->recordButton(), nullptr);
    auto* add = strip->findChild<QWidget*>(QStringLiteral("attachmentAddButton"));
    ASSERT_NE(add, nullptr);
    auto* viewport = strip->findChild<QScrollArea*>(QStringLiteral("attachmentStripScroll"))->viewport();
    for (QWidget* button : {add, static_cast<QWidget*>(strip->recordButton())}) {
        SCOPED_TRACE(button->objectName().toStdString());
        EXPECT_EQ(button->size(), QSize(36, 36));
        EXPECT_TRUE(viewport->rect().contains(QRect(button->mapTo(viewport, QPoint()), button->size())));
    }
}

// The add menu and the address dialogs it opens speak the window's language;
// the menu opens from the keys under the add button's start edge, and Escape
// gives the focus back to the button.
TEST_F(StripAudioTest, TheAddMenuSpeaksTheWindowsLanguageAndOpensFromTheKeys)
{
    const struct {
        Language language;
        QStringList entries;
        const char* addAudio;
    } cases[] = {
        {Language::en, {"Audio (URL)", "Audio (File)", "Website", "Image", "Store", "Product"}, "Add audio URL"},
        {Language::fr, {"Audio (URL)", "Audio (fichier)", "Site web", "Image", "Boutique", "Produit"}, "Ajouter une URL audio"},
        {Language::ar, {"صوت (رابط)", "صوت (ملف)", "موقع إلكتروني", "صورة", "متجر", "منتج"}, "إضافة رابط صوتي"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        open(800, 600, c.language);
        window->activateWindow();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return window->isActiveWindow(); }));
        AttachmentStrip* strip = openStrip({}, AttachmentPresets::voiceGen(), true);
        QMenu* menu = strip->addMenu();
        EXPECT_EQ(menuTexts(menu), c.entries);
        auto* add = strip->findChild<QToolButton*>(QStringLiteral("attachmentAddButton"));
        ASSERT_NE(add, nullptr);
        add->setFocus(Qt::TabFocusReason);
        QTest::keyClick(add, Qt::Key_Space);
        ASSERT_TRUE(menu->isVisible());
        EXPECT_TRUE(testing::opensFromStartEdge(menu, add));
        QTest::keyClick(menu, Qt::Key_Escape);
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), add);

        menu->actions().at(0)->trigger();
        ASSERT_TRUE(selvo::testing::waitUntil([&] { return find<QLineEdit>(QStringLiteral("attachmentUrlField")) != nullptr; }));
        auto* title = find<QLabel>(QStringLiteral("formDialogTitle"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text(), QString::fromUtf8(c.addAudio));
        QTest::keyClick(find<QLineEdit>(QStringLiteral("attachmentUrlField")), Qt::Key_Escape);
        advance(400);
        EXPECT_TRUE(list.empty());
    }
}

TEST_F(StripAudioTest, AudioAddressAddsAUrlAttachment)
{
    AttachmentStrip* strip = openStrip({}, AttachmentPresets::productAssistant());
    QAction* entry = strip->addMenu()->actions().at(2);
    ASSERT_EQ(entry->text(), QStringLiteral("Audio (URL)"));
    entry->trigger();
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return find<QLineEdit>(QStringLiteral("attachmentUrlField")) != nullptr; }));
    find<QLineEdit>(QStringLiteral("attachmentUrlField"))->setText(QStringLiteral("  https://cdn.example/a.mp3 "));
    QTest::keyClick(find<QLineEdit>(QStringLiteral("attachmentUrlField")), Qt::Key_Return);
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return !list.empty(); }));
    EXPECT_EQ(list[0].kind, AttachmentKind::url);
    EXPECT_EQ(list[0].value, "https://cdn.example/a.mp3");
}

TEST_F(StripAudioTest, OneChipPlaysAtATime)
{
    auto& server = selvo::testing::sharedServer();
    server.reset();
    server.outsideRoute("GET", "/__audio/.*", [](const selvo::testing::LoggedRequest&) {
        return selvo::testing::Answer{.status = 200, .body = std::string(2048, 'a'), .contentType = "audio/mpeg"};
    });
    const std::string a = server.origin() + "/__audio/a.mp3";
    const std::string b = "file:///tmp/b.ogg";
    AttachmentStrip* strip = openStrip({audio(a, "Intro"), audio(b)});
    EXPECT_EQ(strip->findChildren<QWidget*>(QStringLiteral("audioChip")).size(), 2);
    EXPECT_TRUE(players.empty());  // no player before the first play
    strip->setAttachments({audio(a, "Intro"), audio(b)});
    EXPECT_TRUE(players.empty());

    selvo::testing::runTask(strip->toggleAudioPlayPause(QString::fromStdString(a)));
    ASSERT_EQ(players.size(), 1u);
    ChipPlayer* first = players.back();
    // An http address plays from a downloaded file with the type of its name.
    EXPECT_TRUE(first->source.isLocalFile());
    const QString downloaded = first->source.toLocalFile();
    EXPECT_TRUE(QFileInfo::exists(downloaded));
    EXPECT_TRUE(downloaded.endsWith(QLatin1String(".mp3")));
    EXPECT_EQ(first->mimeType, QStringLiteral("audio/mpeg"));
    EXPECT_EQ(strip->activeAudioUrl(), QString::fromStdString(a));
    first->advanceTo(1000);
    EXPECT_DOUBLE_EQ(strip->audioProgress(QString::fromStdString(a)), 0.25);
    // The download had no API headers.
    ASSERT_FALSE(server.requests().empty());
    EXPECT_EQ(server.requests().back().headerCount("Authorization"), 0u);

    // Pause and resume the active chip from where it was.
    selvo::testing::runTask(strip->toggleAudioPlayPause(QString::fromStdString(a)));
    EXPECT_FALSE(first->playing);
    EXPECT_DOUBLE_EQ(strip->audioProgress(QString::fromStdString(a)), 0.25);
    selvo::testing::runTask(strip->toggleAudioPlayPause(QString::fromStdString(a)));
    EXPECT_TRUE(first->playing);
    EXPECT_EQ(first->position, 1000);

    // B replaces A's player; A shows play with an empty bar; B has no MIME type.
    selvo::testing::runTask(strip->toggleAudioPlayPause(QString::fromStdString(b)));
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players.back()->source, QUrl(QString::fromStdString(b)));
    EXPECT_TRUE(players.back()->mimeType.isEmpty());
    EXPECT_EQ(strip->activeAudioUrl(), QString::fromStdString(b));
    EXPECT_EQ(strip->audioProgress(QString::fromStdString(a)), 0.0);
    EXPECT_EQ(strip->audioPositionMs(), 0);

    // Completion: play again from the start; removing the active chip stops it.
    players.back()->advanceTo(4000);
    players.back()->finish();
    EXPECT_TRUE(strip->activeAudioUrl().isEmpty());
    EXPECT_EQ(strip->audioProgress(QString::fromStdString(b)), 0.0);
    selvo::testing::runTask(strip->toggleAudioPlayPause(QString::fromStdString(b)));
    ChipPlayer* replay = players.back();
    strip->remove(1);
    settle();
    EXPECT_EQ(replay->stops, 1);
    EXPECT_EQ(list.size(), 1u);
    EXPECT_TRUE(strip->activeAudioUrl().isEmpty());

    // The downloaded file goes with the strip.
    delete strip;
    EXPECT_FALSE(QFileInfo::exists(downloaded));
}

TEST_F(StripAudioTest, FailedStartShowsTheError)
{
    AttachmentStrip* strip = new AttachmentStrip(
        {.attachments = {audio("https://cdn.example/x.wav")},
         .playerFactory =
             [] {
                 struct Refusing final : AudioPlayer {
                     void setSource(const QUrl&, const QString&) override { throw std::runtime_error("no device"); }
                     void play() override {}
                     void pause() override {}
                     void stop() override {}
                     void seek(qint64) override {}
                     [[nodiscard]] bool isPlaying() const override { return false; }
                     [[nodiscard]] bool isCompleted() const override { return false; }
                     [[nodiscard]] std::optional<qint64> durationMs() const override { return std::nullopt; }
                     [[nodiscard]] std::optional<qint64> positionMs() const override { return std::nullopt; }
                 };
                 return std::unique_ptr<AudioPlayer>(new Refusing);
             }},
        window.get());
    strip->show();
    selvo::testing::runTask(strip->toggleAudioPlayPause(QStringLiteral("ftp://cdn.example/x.wav")));
    EXPECT_TRUE(strip->activeAudioUrl().isEmpty());
    // The player's own text is for the log.
    EXPECT_TRUE(selvo::testing::waitUntil(
        [&] { return snackText() == QLatin1String("Playback failed: Something went wrong, please try again."); }))
        << snackText().toStdString();
}

// A chip's play tip and a failed playback read the window's language (the player's English text left out).
TEST_F(StripAudioTest, TipsAndPlaybackErrorsSpeakTheWindowsLanguage)
{
    struct Case {
        Language language;
        QString play;
        QString pause;
        QString failed;
    } cases[] = {
        {Language::ar, QStringLiteral("تشغيل"), QStringLiteral("إيقاف مؤقت"),
         QStringLiteral("فشل التشغيل: ") + selvo::testing::textsIn(Language::ar).g().somethingWentWrongPleaseTryAgain()},
        {Language::fr, QStringLiteral("Lecture"), QStringLiteral("Pause"),
         QStringLiteral("Échec de la lecture : ") + selvo::testing::textsIn(Language::fr).g().somethingWentWrongPleaseTryAgain()},
        {Language::en, QStringLiteral("Play"), QStringLiteral("Pause"),
         QStringLiteral("Playback failed: Something went wrong, please try again.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.language));
        open(720, 120, c.language);
        AttachmentStrip* strip = openStrip({audio("file:///tmp/a.wav"), audio("file:///tmp/b.wav")});
        const auto firstTip = [&] {
            auto* play = strip->findChild<QWidget*>(QStringLiteral("audioChipPlay"));
            return play ? play->toolTip() : QString();
        };
        EXPECT_EQ(firstTip(), c.play);
        selvo::testing::runTask(strip->toggleAudioPlayPause(QStringLiteral("file:///tmp/a.wav")));
        settle();
        EXPECT_EQ(firstTip(), c.pause);

        failingPlayer = true;
        selvo::testing::runTask(strip->toggleAudioPlayPause(QStringLiteral("file:///tmp/b.wav")));
        failingPlayer = false;
        EXPECT_TRUE(selvo::testing::waitUntil([&] { return snackText() == c.failed; })) << snackText().toStdString();
    }
}

TEST(ReferenceImagesTest, AttachmentsResolveToAddressesAndLabels)
{
    Product mug;
    mug.name = "Mug";
    mug.photoUrl = "https://cdn.example/p.png";
    mug.media = {"https://cdn.example/p.png"};
    Product lamp;
    lamp.name = "Lamp";
    lamp.photoUrl = "https://cdn.example/l.png";
    lamp.media = {"https://cdn.example/q.png", "https://cdn.example/r.png"};
    Store iconOnly;
    iconOnly.name = "Shop";
    iconOnly.iconUrl = "https://cdn.example/icon.png";
    Store bare;
    bare.name = "Bare";
    const auto loadProduct = [&](QString id) -> QCoro::Task<std::optional<Product>> {
        if (id == QLatin1String("boom"))
            throw std::runtime_error("lookup failed");
        if (id == QLatin1String("mug"))
            co_return mug;
        if (id == QLatin1String("lamp"))
            co_return lamp;
        co_return std::nullopt;
    };
    const auto loadStore = [&](QString id) -> QCoro::Task<std::optional<Store>> {
        co_return id == QLatin1String("icon") ? std::optional<Store>(iconOnly)
                                              : id == QLatin1String("bare") ? std::optional<Store>(bare) : std::nullopt;
    };
    const auto pending = [](const QString& v) { return v.startsWith(QLatin1String("pending://")); };
    const auto image = [](const char* value, std::optional<std::string> label, std::optional<std::string> prompt = {}) {
        return Attachment{.kind = AttachmentKind::image, .value = value, .label = std::move(label), .prompt = std::move(prompt)};
    };
    const std::vector<Attachment> attachments = {
        image("pending://u9", "x"),
        image("  ", "blank"),
        image("https://cdn.example/a.png", "Logo", " keep colours "),
        image("https://cdn.example/x.png", " ", "x"),
        Attachment{.kind = AttachmentKind::product, .value = "boom"},
        Attachment{.kind = AttachmentKind::product, .value = "mug"},
        Attachment{.kind = AttachmentKind::product, .value = "lamp", .label = "Desk lamp"},
        Attachment{.kind = AttachmentKind::store, .value = "icon"},
        Attachment{.kind = AttachmentKind::store, .value = "bare"},
        Attachment{.kind = AttachmentKind::url, .value = "https://example.org/page"},
        image("https://cdn.example/a.png", "Again"),
    };
    const ReferenceImageList resolved =
        selvo::testing::runTask(resolveAttachmentsToReferenceImageUrls(attachments, loadProduct, loadStore, pending));
    const ReferenceImageList expected = {
        {"https://cdn.example/a.png", "Again"},  // replaced in place
        {"https://cdn.example/x.png", "x"},
        {"https://cdn.example/p.png", "Mug"},    // the first media is the photo: once
        {"https://cdn.example/l.png", "Desk lamp"},
        {"https://cdn.example/q.png", "Desk lamp (media)"},
        {"https://cdn.example/icon.png", "Shop"},
    };
    EXPECT_EQ(resolved, expected);

    EXPECT_EQ(labelWithPrompt(std::nullopt, std::nullopt), QString());
    EXPECT_EQ(labelWithPrompt(std::string("Logo"), std::string("  ")), QStringLiteral("Logo"));
    EXPECT_EQ(labelWithPrompt(std::string("Logo"), std::string("keep colours")), QStringLiteral("Logo — keep colours"));
}

// A strip with audio chips, one playing, and the record button.
TEST_F(StripAudioTest, GalleryScreenshots)
{
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR"))
        GTEST_SKIP() << "SCREENSHOT_DIR not set";
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}}) {
        open(720, 120, language);
        AttachmentStrip* strip =
            openStrip({audio("file:///tmp/voice-intro.mp3", "Voice intro"), audio("file:///tmp/b.wav"),
                       Attachment{.kind = AttachmentKind::product, .value = "p1", .label = "Ceramic mug"}},
                      AttachmentPresets::imageGen(), true);
        strip->setGeometry(12, 42, 696, 36);
        selvo::testing::runTask(strip->toggleAudioPlayPause(QStringLiteral("file:///tmp/voice-intro.mp3")));
        players.back()->advanceTo(1600);
        shot(QStringLiteral("ai_kit_strip_audio_%1").arg(QLatin1String(code)));
    }
}

}  // namespace
}  // namespace selvo::ui
