#include "selvo_deroruda/src/kit/widgets/language/first_time_setup.h"

#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/language/language_chooser_parts.h"
#include "selvo_deroruda/src/kit/widgets/language/tests/fake_locale_controller.h"
#include "selvo_deroruda/src/kit/widgets/language/typing_greeting.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QFile>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

using testing::FakeLocaleController;

class FirstTimeSetupTest : public testing::KitFixture {
protected:
    void SetUp() override
    {
        open(800, 600, Language::ar);
        locale = new FakeLocaleController(scope.get(), QStringLiteral("ar"));
    }

    FirstTimeSetupWrapper* wrap(PreferencesStore* prefs)
    {
        delete wrapper;
        auto* content = new QWidget;
        content->setObjectName(QStringLiteral("appContent"));
        wrapper = new FirstTimeSetupWrapper(content, prefs, window.get());
        wrapper->setGeometry(window->rect());
        wrapper->show();
        return wrapper;
    }
    [[nodiscard]] QString page() const { return wrapper->currentPage()->objectName(); }

    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("prefs.json"));
    FakeLocaleController* locale = nullptr;
    QPointer<FirstTimeSetupWrapper> wrapper;
};

TEST_F(FirstTimeSetupTest, FirstStartChoosesFrenchThenLaterStartsGoStraightOn)
{
    PreferencesStore prefs(path);
    wrap(&prefs);
    EXPECT_TRUE(wrapper->isLoading());
    EXPECT_EQ(page(), QStringLiteral("firstTimeSetupLoading"));
    const auto* spinner = find<QProgressBar>(QStringLiteral("firstTimeSetupSpinner"));  // made as the page shows
    EXPECT_TRUE(spinner && spinner->isVisible());
    settle();
    ASSERT_EQ(page(), QStringLiteral("firstTimeLanguageDialog"));
    advance(740 + 600);  // the entrance done, the first greeting typed and held
    shot(QStringLiteral("first_run_chooser_ar"));
    auto* greeting = find<TypingGreetingWidget>(QStringLiteral("typingGreeting"));
    EXPECT_EQ(greeting->phase(), GreetingPhase::hold);  // on the scope's clock

    click(find<QWidget>(QStringLiteral("languageOption_fr")));
    EXPECT_EQ(locale->requests, QStringList{QStringLiteral("fr")});
    EXPECT_EQ(PreferencesStore(path).getBool(QString::fromLatin1(hasSeenLanguageSelectionKey)), true);
    EXPECT_EQ(page(), QStringLiteral("appContent"));
    settle();
    EXPECT_EQ(scope->language(), Language::fr);

    // The chooser fades out, then the application fades in.
    FadeThroughCover* cover = wrapper->transition();
    ASSERT_NE(cover, nullptr);
    advance(52);
    EXPECT_GT(cover->outgoingOpacity(), 0.3);
    EXPECT_EQ(cover->incomingOpacity(), 0);
    advance(200);
    EXPECT_EQ(cover->outgoingOpacity(), 0);
    EXPECT_GT(cover->incomingOpacity(), 0.5);
    EXPECT_LT(cover->incomingOpacity(), 1);
    advance(100);
    EXPECT_EQ(wrapper->transition(), nullptr);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("firstTimeLanguageDialog")));

    wrap(&prefs);
    EXPECT_EQ(page(), QStringLiteral("firstTimeSetupLoading"));
    settle();
    EXPECT_EQ(page(), QStringLiteral("appContent"));
    EXPECT_EQ(wrapper->transition(), nullptr);
    EXPECT_FALSE(find<QWidget>(QStringLiteral("firstTimeLanguageDialog")));
}

// The keyboard alone: the first language holds the focus once shown, Down
// moves on with the focus mark, Enter chooses the one marked.
TEST_F(FirstTimeSetupTest, ArrowsChooseAndEnterConfirms)
{
    PreferencesStore prefs(path);
    wrap(&prefs);
    settle();
    ASSERT_EQ(page(), QStringLiteral("firstTimeLanguageDialog"));
    advance(740);
    auto* arabic = find<QWidget>(QStringLiteral("languageOption_ar"));
    auto* english = find<QWidget>(QStringLiteral("languageOption_en"));
    ASSERT_TRUE(arabic && english);
    EXPECT_TRUE(arabic->hasFocus());
    EXPECT_EQ(focusRingTarget(), nullptr);  // nothing typed yet
    QTest::keyClick(arabic, Qt::Key_Down);
    EXPECT_TRUE(english->hasFocus());
    EXPECT_EQ(focusRingTarget(), english);
    QTest::keyClick(english, Qt::Key_Down);
    QTest::keyClick(find<QWidget>(QStringLiteral("languageOption_fr")), Qt::Key_Up);
    ASSERT_TRUE(english->hasFocus());
    QTest::keyClick(english, Qt::Key_Return);
    EXPECT_EQ(locale->requests, QStringList{QStringLiteral("en")});
    settle();
    EXPECT_EQ(page(), QStringLiteral("appContent"));
}

TEST_F(FirstTimeSetupTest, FailedWriteKeepsTheChooserAfterTheEventWasSent)
{
    QFile blocker(dir.filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    PreferencesStore prefs(dir.filePath(QStringLiteral("blocked/prefs.json")));
    wrap(&prefs);
    settle();
    click(find<QWidget>(QStringLiteral("languageOption_en")));
    EXPECT_EQ(locale->requests, QStringList{QStringLiteral("en")});
    EXPECT_EQ(page(), QStringLiteral("firstTimeLanguageDialog"));
    EXPECT_EQ(wrapper->transition(), nullptr);
    click(find<QWidget>(QStringLiteral("languageOption_fr")));  // still usable
    EXPECT_EQ(locale->requests.size(), 2);
}

TEST_F(FirstTimeSetupTest, EntranceEasesTheHeaderAndStaggersTheCards)
{
    const double easedHalf = Curve::easeOutCubic(0.5);
    const struct {
        double ms;
        double header, card0, card1, card2;
    } cases[] = {
        {0, 0, 0, 0, 0},
        {340, easedHalf, 0, 0, 0},
        {360, Curve::easeOutCubic(360.0 / 680), 0, 0, 0},
        {480, Curve::easeOutCubic(480.0 / 680), easedHalf, Curve::easeOutCubic(50.0 / 240), 0},
        {600, Curve::easeOutCubic(600.0 / 680), 1, Curve::easeOutCubic(170.0 / 240), Curve::easeOutCubic(100.0 / 240)},
        {680, 1, 1, 1, Curve::easeOutCubic(180.0 / 240)},
        {740, 1, 1, 1, 1},
    };
    for (const auto& c : cases) {
        const double t = c.ms / 740;
        EXPECT_NEAR(FirstTimeLanguageDialog::headerEntrance(t), c.header, 1e-9) << c.ms;
        EXPECT_NEAR(FirstTimeLanguageDialog::cardEntrance(0, t), c.card0, 1e-9) << c.ms;
        EXPECT_NEAR(FirstTimeLanguageDialog::cardEntrance(1, t), c.card1, 1e-9) << c.ms;
        EXPECT_NEAR(FirstTimeLanguageDialog::cardEntrance(2, t), c.card2, 1e-9) << c.ms;
    }

    selvo::testing::runTask(scope->setLanguage(Language::fr));
    PreferencesStore prefs(path);
    wrap(&prefs);
    settle();
    auto* dialog = find<FirstTimeLanguageDialog>(QStringLiteral("firstTimeLanguageDialog"));
    ASSERT_NE(dialog, nullptr);
    auto* card = find<QWidget>(QStringLiteral("languageOption_en"));
    auto* slot = qobject_cast<SlideUpCard*>(
        dialog->findChildren<SlideUpCard*>().at(1));
    ASSERT_EQ(slot->card(), card);
    EXPECT_EQ(card->geometry(), slot->geometry().translated(0, slot->height()));  // one card height below
    advance(550);
    EXPECT_GT(slot->progress(), 0);
    EXPECT_LT(card->y(), slot->y() + slot->height());
    EXPECT_GT(card->y(), slot->y());
    advance(200);
    EXPECT_EQ(dialog->entranceProgress(), 1);
    EXPECT_EQ(card->geometry(), slot->geometry());
    EXPECT_EQ(card->graphicsEffect(), nullptr);
    advance(1500);
    shot(QStringLiteral("first_run_chooser_fr"));
}

// The rows lay out from the start side of the language shown: the flag in
// front, the arrow at the end, as painted, and again after a switch while the
// chooser shows (a start whose language was stored without the flag seen).
TEST_F(FirstTimeSetupTest, TheRowsFollowTheLanguageDirectionAndASwitch)
{
    // Where the flag, the row's one coloured part, sits: its share of the row's width.
    const auto flagCentre = [](QWidget* row) {
        const QImage image = row->grab().toImage();
        double sum = 0;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).hsvSaturation() > 120) {
                    sum += x;
                    ++count;
                }
        return count > 0 ? sum / count / image.width() : -1.0;
    };
    const auto codeOf = [](Language language) {
        return QString::fromLatin1(language == Language::ar ? "ar" : language == Language::fr ? "fr" : "en");
    };
    for (const auto& [first, then] : {std::pair{Language::fr, Language::ar}, {Language::ar, Language::en}}) {
        SCOPED_TRACE(codeOf(first).toStdString());
        open(800, 600, first);
        locale = new FakeLocaleController(scope.get(), codeOf(first));
        PreferencesStore prefs(path);
        wrap(&prefs);
        settle();
        advance(740);
        auto* row = find<QWidget>(QStringLiteral("languageOption_fr"));
        ASSERT_NE(row, nullptr);
        for (const Language language : {first, then}) {
            if (language != first) {
                selvo::testing::runTask(scope->setLanguage(language));
                settle();
            }
            const bool rtl = language == Language::ar;
            EXPECT_EQ(row->layoutDirection(), rtl ? Qt::RightToLeft : Qt::LeftToRight) << codeOf(language).toStdString();
            const double flag = flagCentre(row);
            if (rtl)
                EXPECT_GT(flag, 0.8) << codeOf(language).toStdString();
            else
                EXPECT_TRUE(flag > 0 && flag < 0.2) << flag << " " << codeOf(language).toStdString();
        }
        delete wrapper.data();
    }
}

// The greetings are measured once the greeting can be seen: from its first visible
// frame on it is as wide as the widest greeting.
TEST_F(FirstTimeSetupTest, GreetingIsSeenOnlyAtTheWidestGreetingsWidth)
{
    PreferencesStore prefs(path);
    wrap(&prefs);
    settle();  // the chooser's first frame; its entrance waits for the clock
    auto* greeting = find<TypingGreetingWidget>(QStringLiteral("typingGreeting"));
    auto* dialog = find<FirstTimeLanguageDialog>(QStringLiteral("firstTimeLanguageDialog"));
    ASSERT_TRUE(greeting && dialog);
    EXPECT_EQ(dialog->entranceProgress(), 0);
    struct PaintWatch : QObject {
        FirstTimeLanguageDialog* dialog;
        QList<QRect> seen;  // the geometry of every frame drawn with some opacity
        explicit PaintWatch(FirstTimeLanguageDialog* d) : dialog(d) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            auto* g = static_cast<TypingGreetingWidget*>(watched);
            if (event->type() == QEvent::Paint && dialog->entranceProgress() > 0 && g->textOpacity() > 0)
                seen.push_back(g->geometry());
            return false;
        }
    } watch(dialog);
    greeting->installEventFilter(&watch);
    for (int ms = 0; ms < 900; ms += 16)
        advance(16);
    ASSERT_FALSE(watch.seen.isEmpty());
    const QRect final = greeting->geometry();
    EXPECT_EQ(final.width(), greeting->sizeHint().width());
    EXPECT_LT(final.width(), greeting->maximumWidth());
    for (const QRect& frame : watch.seen)
        EXPECT_EQ(frame, final);
    greeting->removeEventFilter(&watch);
}

class TypingGreetingTest : public testing::KitFixture {
protected:
    TypingGreetingWidget* make(const QStringList& greetings)
    {
        auto* greeting = new TypingGreetingWidget(greetings, std::nullopt, window.get());
        greeting->setGeometry(0, 0, 400, 60);
        greeting->show();
        return greeting;
    }
};

TEST_F(TypingGreetingTest, TypesEachGreetingHoldsFadesAndWrapsAround)
{
    const QStringList& greetings = FirstTimeLanguageDialog::greetings();
    ASSERT_EQ(greetings.size(), 15);
    EXPECT_EQ(greetings.at(13), greetings.at(10));
    EXPECT_EQ(greetings.at(14), greetings.at(11));
    TypingGreetingWidget* greeting = make(greetings);

    // "مرحباً": six UTF-16 units, the last a combining mark.
    EXPECT_EQ(greeting->phase(), GreetingPhase::fadeIn);
    EXPECT_EQ(greeting->shownText(), greetings.at(0));
    EXPECT_EQ(greeting->textOpacity(), 0);
    advance(150);
    EXPECT_NEAR(greeting->textOpacity(), 0.5, 0.06);
    advance(150);
    EXPECT_EQ(greeting->phase(), GreetingPhase::typing);
    EXPECT_EQ(greeting->shownText(), QString());
    EXPECT_EQ(greeting->textOpacity(), 1);
    advance(120 * 5);
    EXPECT_EQ(greeting->shownText(), greetings.at(0).left(5));
    advance(120);
    EXPECT_EQ(greeting->shownText(), greetings.at(0));
    EXPECT_EQ(greeting->phase(), GreetingPhase::typing);
    advance(120);  // the confirming tick
    EXPECT_EQ(greeting->phase(), GreetingPhase::hold);
    advance(799);
    EXPECT_EQ(greeting->phase(), GreetingPhase::hold);
    advance(1);
    EXPECT_EQ(greeting->phase(), GreetingPhase::fadeOut);
    advance(200);
    EXPECT_NEAR(greeting->textOpacity(), 0.5, 0.05);
    advance(200);
    EXPECT_EQ(greeting->index(), 1);
    EXPECT_EQ(greeting->phase(), GreetingPhase::fadeIn);

    // Every other greeting in turn, then the first again.
    for (int i = 1; i < 15; ++i) {
        ASSERT_EQ(greeting->index(), i);
        advance(300 + (greetings.at(i).size() + 1) * 120 + 800 + 400);
    }
    EXPECT_EQ(greeting->index(), 0);
    EXPECT_EQ(greeting->phase(), GreetingPhase::fadeIn);
}

TEST_F(TypingGreetingTest, CursorBlinksWhileTypingAndHoldingRightOfTheText)
{
    TypingGreetingWidget* greeting = make({QStringLiteral("Hello world, a long one")});
    advance(250);
    EXPECT_FALSE(greeting->cursorShown());  // fading in: no cursor
    const struct {
        int atMs;
        bool shown;
    } blink[] = {{400, true}, {790, true}, {900, false}, {1300, false}, {1400, true}};
    int now = 250;
    for (const auto& b : blink) {
        advance(b.atMs - now);
        now = b.atMs;
        ASSERT_EQ(greeting->phase(), GreetingPhase::typing) << b.atMs;
        EXPECT_EQ(greeting->cursorShown(), b.shown) << b.atMs;
    }
    const QRectF ltrText = greeting->textRect();
    EXPECT_NEAR(greeting->cursorRect().left() - ltrText.right(), 6, 1e-9);
    shot(QStringLiteral("typing_greeting_ltr"));
    // Right to left the cursor still sits on the text's right, touching it,
    // and the 6 px of space move to the cursor's far side; the row stays put.
    greeting->setLayoutDirection(Qt::RightToLeft);
    EXPECT_EQ(greeting->textRect(), ltrText);
    EXPECT_NEAR(greeting->cursorRect().left(), ltrText.right(), 1e-9);
    EXPECT_NEAR(greeting->cursorRect().width(), 0.65 * 24, 1e-9);
}

}  // namespace
}  // namespace selvo::ui
