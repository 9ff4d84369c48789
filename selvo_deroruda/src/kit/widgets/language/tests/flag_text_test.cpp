#include "selvo_deroruda/src/kit/widgets/language/flag_text.h"

#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/language/language_chooser_parts.h"
#include "selvo_deroruda/src/kit/widgets/language/language_menu_button.h"
#include "selvo_deroruda/src/kit/widgets/language/tests/fake_locale_controller.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace selvo::ui {
namespace {

bool near(QColor got, QColor want)
{
    return std::abs(got.red() - want.red()) < 48 && std::abs(got.green() - want.green()) < 48 &&
           std::abs(got.blue() - want.blue()) < 48;
}

// Pixels of `image` of each kind: blue, red and green, each well above the other two.
struct Hues {
    int blue = 0;
    int red = 0;
    int green = 0;
};

Hues huesOf(const QImage& image)
{
    Hues hues;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            hues.blue += c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
            hues.red += c.red() > c.green() + 80 && c.red() > c.blue() + 60;
            hues.green += c.green() > c.red() + 60 && c.green() > c.blue() + 20;
        }
    }
    return hues;
}

TEST(FlagTextTest, PaintsEachLanguagesFlagInItsColours)
{
    const QColor black(0, 0, 0), white(255, 255, 255), green(0x00, 0x7a, 0x3d), red(0xce, 0x11, 0x26),
        usRed(0xb2, 0x22, 0x34), usBlue(0x3c, 0x3b, 0x6e), frBlue(0x00, 0x55, 0xa4), frRed(0xef, 0x41, 0x35);
    const struct {
        const char* flag;
        std::vector<std::pair<QPointF, QColor>> samples;  // at fractions of the flag
    } cases[] = {
        {kArabicFlag, {{{0.7, 0.15}, black}, {{0.7, 0.5}, white}, {{0.7, 0.85}, green}, {{0.1, 0.5}, red}}},
        {kEnglishFlag, {{{0.14, 0.18}, usBlue}, {{0.7, 0.04}, usRed}, {{0.7, 0.115}, white}, {{0.7, 0.96}, usRed}}},
        {kFrenchFlag, {{{0.15, 0.5}, frBlue}, {{0.5, 0.5}, white}, {{0.85, 0.5}, frRed}}},
    };
    for (const auto& c : cases) {
        QImage image(80, 60, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        ASSERT_TRUE(paintFlagPicture(p, QRectF(0, 0, 80, 60), QString::fromUtf8(c.flag), 80));
        p.end();
        for (const auto& [at, want] : c.samples) {
            const QColor got = image.pixelColor(int(at.x() * 80), int(at.y() * 60));
            EXPECT_TRUE(near(got, want)) << c.flag << " at " << at.x() << "," << at.y() << ": " << got.name().toStdString();
        }
    }
    QImage image(80, 60, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    EXPECT_FALSE(paintFlagPicture(p, QRectF(0, 0, 80, 60), QStringLiteral("DZ"), 80));
    p.end();
    EXPECT_EQ(image.pixelColor(40, 30).alpha(), 0);
    // Painted even beside an installed colour emoji face.
    for (const char* flag : {kArabicFlag, kEnglishFlag, kFrenchFlag})
        EXPECT_FALSE(flagIcon(QString::fromUtf8(flag), 22).isNull()) << flag;
}

// With or without a colour emoji face (Windows has none with flags), the
// first-run chooser and the app bar's language button show the flags'
// colours, not a box or two letters.
class FlagWidgetsTest : public testing::KitFixture {};

TEST_F(FlagWidgetsTest, TheChooserAndTheLanguageButtonShowTheFlagsColours)
{
    open(480, 320, Language::ar);
    new testing::FakeLocaleController(scope.get(), QStringLiteral("ar"));
    auto* card = new LanguageOptionCard(QString::fromUtf8(kFrenchFlag), QStringLiteral("Français"),
                                        QStringLiteral("French"), [] {}, window.get());
    card->setGeometry(20, 20, 352, card->sizeHint().height());
    card->show();
    auto* button = new LangugeMenuButton(window.get());
    button->move(20, 200);
    button->show();
    settle();
    const Hues french = huesOf(card->grab().toImage());
    EXPECT_GT(french.blue, 20);
    EXPECT_GT(french.red, 20);
    const Hues arabic = huesOf(button->grab().toImage());
    EXPECT_GT(arabic.green, 10);
    EXPECT_GT(arabic.red, 10);
}

}  // namespace
}  // namespace selvo::ui
