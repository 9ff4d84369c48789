#pragma once

#include <QColor>
#include <QFont>
#include <QMargins>
#include <QString>

class QPalette;

namespace selvo::ui {

enum class Brightness { light, dark };

// The standard corner radius (28), the card radius (19).
inline constexpr double kBorderRadius = 28;
inline constexpr double kCardBorderRadius = 19;
inline constexpr QRgb kDefaultSeed = 0xFF69F0AE;
inline constexpr QRgb kAppSeed = 0xFF18AC18;

// Every colour role the kit's views name.
struct ColorScheme {
    Brightness brightness = Brightness::light;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceBright, surfaceDim, surfaceTint;
    QColor surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh,
        surfaceContainerHighest;
    QColor outline, outlineVariant;
    QColor inverseSurface, onInverseSurface, inversePrimary, shadow, scrim;

    [[nodiscard]] bool isDark() const { return brightness == Brightness::dark; }
};

struct TextStyle {
    QString family;
    int weight = 400;    // 100..900
    double size = 14;    // logical pixels
    [[nodiscard]] QFont font() const;
    [[nodiscard]] TextStyle withWeight(int w) const { return {family, w, size}; }
    [[nodiscard]] TextStyle withSize(double s) const { return {family, weight, s}; }
};

// `font` at `factor` times the size of `from`, in `from`'s unit (the theme's
// fonts have pixel sizes, whose point size reads -1).
[[nodiscard]] QFont withScaledSize(QFont font, const QFont& from, double factor);
// `font` at `factor` times its own size.
[[nodiscard]] inline QFont withScaledSize(const QFont& font, double factor) { return withScaledSize(font, font, factor); }

struct TextTheme {
    TextStyle displayLarge, displayMedium, displaySmall;
    TextStyle headlineLarge, headlineMedium, headlineSmall;
    TextStyle titleLarge, titleMedium, titleSmall;
    TextStyle bodyLarge, bodyMedium, bodySmall;
    TextStyle labelLarge, labelMedium, labelSmall;
};

struct SnackBarTheme {
    QColor background;
    TextStyle content;
    double radius = 8;
    QColor outline;  // drawn 1 wide
    double width = 350;
    QMargins inset{16, 16, 16, 16};
    bool showCloseIcon = true;
    QColor closeIconColor;
    double elevation = 6;
};

// The light or dark theme of the application: scheme, text styles and the few
// component colours the kit reads. Stock widgets get it through palette() and
// styleSheet(); custom painting reads the fields.
struct Theme {
    QColor seed;
    ColorScheme colors;
    TextTheme text;
    QString baseFamily;
    QColor cardColor;
    QColor scaffoldBackground;
    QColor dividerColor;
    SnackBarTheme snackBar;

    [[nodiscard]] bool isDark() const { return colors.isDark(); }
    // A text link's colour: the primary taken toward black or white until it
    // reads at 4.5:1 on the page, a card and the surface alike.
    [[nodiscard]] QColor linkColor() const;
    [[nodiscard]] QPalette palette() const;
    [[nodiscard]] QString styleSheet() const;
};

// The complete theme for a brightness, seeded by `seed`. Pure: equal arguments
// give equal themes.
[[nodiscard]] Theme getTheme(Brightness brightness, QColor seed = QColor::fromRgba(kDefaultSeed));

// Black or white, whichever reads better on `background` (luminance above 0.5
// gives black).
[[nodiscard]] QColor textColor(const QColor& background);
[[nodiscard]] QColor textColorForLuminance(double luminance);
// The contrast ratio of two colours, 1..21 (alpha ignored).
[[nodiscard]] double contrastRatio(const QColor& a, const QColor& b);
// `text` where it reads on `background` (laid over `under` when translucent) at 4.5:1,
// else `text` taken toward black or white, whichever reads, until it does.
[[nodiscard]] QColor readableOn(const QColor& text, const QColor& background, const QColor& under);

// The colour with its alpha replaced: opacity 0..1, or alpha 0..255.
[[nodiscard]] QColor withOpacity(QColor color, double opacity);
[[nodiscard]] QColor withAlpha(QColor color, int alpha);
// The colour with its own alpha taken `factor` (0..1) times: a theme tint that
// is already translucent stays as light as the theme made it.
[[nodiscard]] QColor timesOpacity(QColor color, double factor);
// Channel-wise mix from a toward b by t.
[[nodiscard]] QColor lerp(const QColor& a, const QColor& b, double t);

// The families of the bundled fonts, registered on first use; fall back to the
// system's Arabic face (Noto Sans Arabic; Tahoma on Windows) when the bundled
// files are missing.
[[nodiscard]] QString textFamily();
[[nodiscard]] QString baseFamily();
void ensureFontsLoaded();

}  // namespace selvo::ui
