#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/kit_style.h"
#include "selvo_deroruda/src/kit/core/material_color.h"
#include "selvo_deroruda/src/kit/core/theme.h"
#include "testing/dialog_checks.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QScopeGuard>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace selvo::ui {
namespace {

TEST(Theme, readableTextColourSwitchesAboveHalfLuminance)
{
    EXPECT_EQ(textColorForLuminance(0.5), QColor(Qt::white));
    EXPECT_EQ(textColorForLuminance(0.5000001), QColor(Qt::black));
    struct Case {
        QRgb colour;
        QColor expected;
    };
    const Case cases[] = {{0xFFFFFFFF, Qt::black}, {0xFF000000, Qt::white}, {kAppSeed, Qt::white}};
    for (const Case& c : cases) {
        EXPECT_EQ(textColor(QColor::fromRgba(c.colour)), c.expected) << std::hex << c.colour;
    }
    // The two greys around luminance 0.5.
    EXPECT_LT(color::relativeLuminance(0xFFBBBBBB), 0.5);
    EXPECT_EQ(textColor(QColor(0xBBBBBB)), QColor(Qt::white));
    EXPECT_GT(color::relativeLuminance(0xFFBCBCBC), 0.5);
    EXPECT_EQ(textColor(QColor(0xBCBCBC)), QColor(Qt::black));
}

TEST(Theme, appSeedIsPrimaryAndSecondaryInBothThemes)
{
    EXPECT_NEAR(color::relativeLuminance(kAppSeed), 0.30, 0.01);
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        const Theme t = getTheme(b, QColor::fromRgba(kAppSeed));
        EXPECT_EQ(t.colors.primary, QColor::fromRgba(kAppSeed));
        EXPECT_EQ(t.colors.secondary, QColor::fromRgba(kAppSeed));
        EXPECT_EQ(t.colors.onSecondary, QColor(Qt::black));
        EXPECT_EQ(t.colors.secondaryContainer, withAlpha(QColor::fromRgba(kAppSeed), 51));
    }
}

TEST(Theme, aDarkSeedTurnsOnlyTheDarkThemeToWhiteAccents)
{
    const QColor navy(0x0D1B4C);
    const Theme dark = getTheme(Brightness::dark, navy);
    EXPECT_EQ(dark.colors.primary, QColor(Qt::white));
    EXPECT_EQ(dark.colors.onPrimary, QColor(Qt::black));
    EXPECT_EQ(dark.colors.tertiaryContainer, withAlpha(QColor(Qt::white), 38));
    const Theme light = getTheme(Brightness::light, navy);
    EXPECT_EQ(light.colors.primary, navy);
    // The focused input border keeps the seed itself even where primary is white.
    EXPECT_TRUE(dark.styleSheet().contains(QStringLiteral("rgba(13,27,76,255)")));
}

TEST(Theme, surfacesComeFromTheFixedGreyPalettes)
{
    const Theme light = getTheme(Brightness::light);
    EXPECT_EQ(light.colors.surface, QColor(0xEBEBEB));
    EXPECT_EQ(light.colors.surfaceContainerHighest, QColor(0xC8C8C8));
    EXPECT_NEAR(light.colors.surfaceContainerLow.redF() * 255, 241.25, 0.6);
    EXPECT_EQ(light.colors.outline, withAlpha(QColor(0xC8C8C8), 150));
    EXPECT_EQ(light.colors.outlineVariant, withAlpha(QColor(0xC8C8C8), 200));
    EXPECT_EQ(light.cardColor, QColor(0xFFFFFF));
    EXPECT_EQ(light.scaffoldBackground, QColor(0xF5F5F5));
    const Theme dark = getTheme(Brightness::dark);
    EXPECT_EQ(dark.colors.surface, QColor(0x1C1C1C));
    EXPECT_EQ(dark.colors.onSurface, QColor(0xFFFFFF));
    EXPECT_NEAR(dark.colors.surfaceContainer.redF() * 255, 38, 0.6);
    EXPECT_EQ(dark.snackBar.background, dark.colors.surface);
}

// The generated roles sit at their standard tones of the seed's hue.
TEST(Theme, generatedRolesHaveTheirTonesAndTheSeedsHue)
{
    const QColor seed = QColor::fromRgba(kAppSeed);
    const double hue = color::hctFromArgb(seed.rgba()).hue;
    const Theme light = getTheme(Brightness::light, seed);
    const Theme dark = getTheme(Brightness::dark, seed);
    struct Case {
        QColor role;
        double tone;
    };
    const Case cases[] = {{light.colors.primaryContainer, 90}, {light.colors.onPrimaryContainer, 10},
                          {dark.colors.primaryContainer, 30},  {dark.colors.onPrimary, 20},
                          {light.colors.inversePrimary, 80},   {light.colors.surfaceVariant, 90}};
    for (const Case& c : cases) {
        const color::Hct hct = color::hctFromArgb(c.role.rgba());
        EXPECT_NEAR(hct.tone, c.tone, 0.8);
        EXPECT_NEAR(hct.hue, hue, 6.0);
    }
    EXPECT_EQ(light.colors.onPrimary, QColor(Qt::white));
    EXPECT_NEAR(color::hctFromArgb(light.colors.error.rgba()).tone, 40, 0.8);
}

TEST(Theme, isPureAndHasTheTextStylesOfTheKit)
{
    const Theme a = getTheme(Brightness::light), b = getTheme(Brightness::light);
    EXPECT_EQ(a.colors.primaryContainer, b.colors.primaryContainer);
    EXPECT_EQ(a.styleSheet(), b.styleSheet());
    EXPECT_EQ(a.text.titleLarge.weight, 600);
    EXPECT_EQ(a.text.titleLarge.size, 18);
    EXPECT_EQ(a.text.bodySmall.size, 12);
    EXPECT_EQ(a.text.bodySmall.weight, 300);
}

// Behind the bundled faces the kit names the system's own: Windows ships no
// Noto face (its digits and marks fell to a serif face, its emoji to none).
TEST(Theme, fallsBackToFacesTheSystemShips)
{
#ifdef Q_OS_WIN
    const QString latin = QStringLiteral("Segoe UI"), arabic = QStringLiteral("Tahoma"),
                  emoji = QStringLiteral("Segoe UI Emoji");
#else
    const QString latin = QStringLiteral("Noto Sans"), arabic = QStringLiteral("Noto Sans Arabic"),
                  emoji = QStringLiteral("Noto Color Emoji");
#endif
    const Theme theme = getTheme(Brightness::light);
    EXPECT_EQ(theme.baseFamily, arabic);
    EXPECT_EQ(emojiFamily(), emoji);
    for (const TextStyle& style : {theme.text.bodySmall, theme.text.titleLarge, theme.text.headlineLarge}) {
        const QStringList families = style.font().families();
        SCOPED_TRACE(families.join(QLatin1Char(',')).toStdString());
        EXPECT_TRUE(families.contains(latin));
        EXPECT_EQ(families.last(), arabic);
#ifdef Q_OS_WIN
        EXPECT_FALSE(families.join(QLatin1Char(',')).contains(QLatin1String("Noto")));
#endif
    }
}

// The fonts come from a resource file mounted at run time: once it is found,
// the text and icon families must be registered from it.
TEST(Theme, bundledFontsAreMountedFromTheResourceFile)
{
    ensureFontsLoaded();
    const QString file = registerFontResource();
    if (file.isEmpty())
        GTEST_SKIP() << "the bundled fonts were not fetched; the kit uses the system's";
    // Stored inflated, so no process pays the WOFF2 decoding.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/fonts/material-symbols-rounded.ttf")));
    EXPECT_TRUE(iconFontsAvailable());
    EXPECT_EQ(textFamily(), QStringLiteral("IBM Plex Sans Arabic"));
}

// The style sheet's images are PNG files the kit encodes itself: what a
// decoder reads back is the image painted, alpha included.
TEST(Theme, kitImagesDecodeToWhatWasPainted)
{
    const auto roundTrip = [](const QImage& painted) {
        const QImage read = QImage::fromData(pngBytes(painted), "PNG");
        return !read.isNull() && read.convertToFormat(QImage::Format_RGBA8888) ==
                                     painted.convertToFormat(QImage::Format_RGBA8888);
    };
    QImage opaque(3, 2, QImage::Format_ARGB32);
    opaque.fill(QColor(10, 200, 30));
    opaque.setPixelColor(2, 1, QColor(255, 0, 128));
    QImage translucent(5, 4, QImage::Format_ARGB32);
    translucent.fill(QColor(0, 0, 255, 97));
    translucent.setPixelColor(0, 3, Qt::transparent);
    EXPECT_TRUE(roundTrip(opaque));
    EXPECT_TRUE(roundTrip(translucent));

    const QColor colour(33, 66, 99, 160);
    const QString path = dropDownArrowImage(colour);
    EXPECT_TRUE(path.startsWith(QStandardPaths::writableLocation(QStandardPaths::CacheLocation))) << path.toStdString();
    const QImage arrow(path);
    ASSERT_EQ(arrow.size(), QSize(32, 32));
    const QColor point = arrow.pixelColor(16, 17);  // on the chevron's point (premultiplied: ±1)
    EXPECT_NEAR(point.red(), colour.red(), 1);
    EXPECT_NEAR(point.green(), colour.green(), 1);
    EXPECT_NEAR(point.blue(), colour.blue(), 1);
    EXPECT_GT(point.alpha(), 100);
    EXPECT_EQ(arrow.pixelColor(2, 2).alpha(), 0);
    EXPECT_EQ(dropDownArrowImage(colour), path);
}

// The sheet names the arrow's file in the user's cache folder, which holds the
// user's name (C:\Users\Hélène\, C:\Users\أحمد\): a drop-down looks the same
// whatever the name, and the sheet is taken whole.
TEST(Theme, tonalButtonsReadAsPressableOnTheirTint)
{
    // Seeds whose own colour on its 20 % tint or on white reads faint; the navy reads already.
    const QRgb seeds[] = {kAppSeed, 0xFFFFC107, 0xFF03A9F4, 0xFFE91E63, 0xFF0D1B4C};
    for (const QRgb seed : seeds)
        for (const Brightness b : {Brightness::light, Brightness::dark}) {
            const Theme theme = getTheme(b, QColor::fromRgba(seed));
            const ColorScheme& c = theme.colors;
            const QColor tint = lerp(c.surface, withAlpha(c.secondaryContainer, 255), c.secondaryContainer.alphaF());
            // Text and outlined buttons draw the seed itself on the surface (the app's green read 3:1 on white).
            const struct {
                const char* variant;
                QColor shown;
                QColor own;
            } cases[] = {{"tonal", tint, c.onSecondaryContainer}, {"", tint, c.onSecondaryContainer},
                         {"text", c.surface, c.primary}, {"outlined", c.surface, c.primary}};
            for (const auto& [variant, shown, own] : cases) {
                QPushButton button(QStringLiteral("Send"));
                if (*variant)
                    button.setProperty("variant", QString::fromLatin1(variant));
                button.setStyleSheet(theme.styleSheet());
                button.ensurePolished();
                const QColor text = button.palette().color(QPalette::ButtonText);
                EXPECT_GE(contrastRatio(text, shown), 4.5)
                    << std::hex << seed << (b == Brightness::dark ? " dark " : " light ") << variant << " "
                    << text.name().toStdString();
                // Still the seed's colour (white where the scheme made it white), not a grey read as disabled.
                EXPECT_EQ(text.hslHue() == -1, own.hslHue() == -1) << std::hex << seed << " " << variant;
            }
        }
    // A colour that reads already stays as it is.
    EXPECT_EQ(readableOn(Qt::black, withAlpha(QColor(Qt::yellow), 51), Qt::white), QColor(Qt::black));
}

// Rich-text links and the palette's link colour read on every ground a text
// sits on, in either scheme, and keep the seed's hue.
TEST(Theme, linksReadOnTheirGround)
{
    const QRgb seeds[] = {kAppSeed, 0xFFFFC107, 0xFF03A9F4, 0xFFE91E63, 0xFF0D1B4C};
    for (const QRgb seed : seeds)
        for (const Brightness b : {Brightness::light, Brightness::dark}) {
            const Theme theme = getTheme(b, QColor::fromRgba(seed));
            const QPalette palette = theme.palette();
            const QColor link = palette.color(QPalette::Active, QPalette::Link);
            EXPECT_EQ(link, theme.linkColor());
            EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::LinkVisited), link);
            for (const QColor& ground : {theme.scaffoldBackground, theme.cardColor, theme.colors.surface})
                EXPECT_GE(contrastRatio(link, ground), 4.5)
                    << std::hex << seed << (b == Brightness::dark ? " dark on " : " light on ")
                    << ground.name().toStdString() << " " << link.name().toStdString();
            EXPECT_EQ(link.hslHue() == -1, theme.colors.primary.hslHue() == -1) << std::hex << seed;
        }
}

TEST(Theme, theSheetHoldsWhateverTheUsersFolderIsNamed)
{
    const QString organisation = QCoreApplication::organizationName();
    const auto restore = qScopeGuard([&] { QCoreApplication::setOrganizationName(organisation); });
    const Theme theme = getTheme(Brightness::light);
    const auto drawnUnder = [&](const QString& folderName) {
        QCoreApplication::setOrganizationName(folderName);
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        const auto removed = qScopeGuard([&] {
            QDir(cache).removeRecursively();
            QDir().rmpath(QFileInfo(cache).absolutePath());
        });
        QComboBox box;
        box.addItems({QStringLiteral("Alger"), QStringLiteral("Oran")});
        box.setStyleSheet(theme.styleSheet());
        box.resize(160, 40);
        QComboBox disabled;
        disabled.addItem(QStringLiteral("Alger"));
        disabled.setEnabled(false);
        disabled.setStyleSheet(theme.styleSheet());
        disabled.resize(160, 40);
        return std::pair{box.grab().toImage(), disabled.grab().toImage()};
    };
    const auto plain = drawnUnder(QStringLiteral("selvo-sheet-plain"));
    for (const QString& name : {QStringLiteral("Hélène"), QStringLiteral("أحمد"), QStringLiteral("O'Brien (bureau)")}) {
        const selvo::testing::WarningLines warnings;
        EXPECT_TRUE(drawnUnder(name) == plain) << name.toStdString();
        EXPECT_TRUE(warnings.lines().filter(QStringLiteral("stylesheet"), Qt::CaseInsensitive).isEmpty())
            << name.toStdString() << ": " << warnings.lines().join(u'\n').toStdString();
    }
}

}  // namespace
}  // namespace selvo::ui
