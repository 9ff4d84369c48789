#include "selvo_deroruda/src/kit/core/theme.h"

#include "selvo_deroruda/src/kit/core/font_faces.h"
#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/material_color.h"

#include "selvo/core/threads.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QResource>
#include <QThread>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace selvo::ui {

namespace {

struct SurfacePalette {
    QColor card, scaffold, surface, onSurface, bright, dim, tint, from, to;
};

SurfacePalette lightSurfacePalette()
{
    return {QColor(0xFFFFFF), QColor(0xF5F5F5), QColor(0xEBEBEB), QColor(0x1B1B1B), QColor(0xFFFFFF),
            QColor(0xFFFFFF), QColor(0xFFFFFF), QColor(0xFFFFFF), QColor(0xC8C8C8)};
}

SurfacePalette darkSurfacePalette()
{
    return {QColor(0x222222), QColor(0x181818), QColor(0x1C1C1C), QColor(0xFFFFFF), QColor(0x373737),
            QColor(0x191919), QColor(0x2D2D2D), QColor(0x1A1A1A), QColor(0x323232)};
}

QColor rgb(QRgb v)
{
    return QColor::fromRgba(v | 0xFF000000u);
}

// The system faces behind the bundled ones, for what those lack (a direction
// mark, another script) or when they are missing: Windows ships no Noto face.
#ifdef Q_OS_WIN
constexpr char16_t kLatinSystemFamily[] = u"Segoe UI";
constexpr char16_t kArabicSystemFamily[] = u"Tahoma";
constexpr char16_t kEmojiSystemFamily[] = u"Segoe UI Emoji";
#else
constexpr char16_t kLatinSystemFamily[] = u"Noto Sans";
constexpr char16_t kArabicSystemFamily[] = u"Noto Sans Arabic";
constexpr char16_t kEmojiSystemFamily[] = u"Noto Color Emoji";
#endif

TextStyle style(int weight, double size)
{
    return {textFamily(), weight, size};
}

// Bundled fonts no first screen draws with (the product body's, the second
// icon set): registered the first time the event loop is idle, or at once
// when something asks for them first (ensureAllFontsLoaded).
bool keptForLater(const QString& fileName)
{
    return fileName.startsWith(QLatin1String("alexandria-")) || fileName.startsWith(QLatin1String("phosphor-"));
}

// The Latin parts registered, by their family names: written where the fonts
// register, read on the GUI thread once that registering is waited for.
QStringList g_latinParts;

void registerBundledFonts(bool later)
{
    // The faces are made ready first and registered after: making them needs
    // no font database, so it runs while the host may still be filling it.
    std::vector<QByteArray> faces;  // in memory
    QStringList files;              // read by the database itself
    QDirIterator it(QStringLiteral(":/fonts"), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // An uncompressed resource is read in place: by name the font
        // database copies the whole file first (the icon font is 15 MB).
        const QResource resource(it.next());
        if (keptForLater(QFileInfo(resource.fileName()).fileName()) != later)
            continue;
        const bool inPlace = resource.compressionAlgorithm() == QResource::NoCompression && resource.data();
        // The text family's weights join one family (the heavier ones its
        // body family too), and a Latin part ("<family>-latin-<weight>-normal")
        // takes a name of its own.
        const bool latinPart = resource.fileName().contains(QLatin1String("-latin-"));
        if (latinPart || QFileInfo(resource.fileName()).fileName().startsWith(QLatin1String("ibm-plex-sans-arabic-"))) {
            QByteArray data;
            if (inPlace) {
                data = QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
            } else if (QFile file(resource.fileName()); file.open(QIODevice::ReadOnly)) {
                data = file.readAll();
            }
            std::vector<QByteArray> made = latinPart ? std::vector<QByteArray>{asLatinPart(data)} : asStylesOfTextFamily(data);
            std::erase_if(made, [](const QByteArray& face) { return face.isEmpty(); });
            if (!made.empty()) {
                std::move(made.begin(), made.end(), std::back_inserter(faces));
                continue;
            }
        }
        if (inPlace)
            faces.push_back(
                QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size())));
        else
            files << resource.fileName();
    }
    for (const QByteArray& face : faces)
        for (const QString& family : QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(face)))
            if (family.endsWith(latinPartFamily(QString())) && !g_latinParts.contains(family))
                g_latinParts << family;
    for (const QString& file : files)
        QFontDatabase::addApplicationFont(file);
}

void startLaterFonts();

bool g_laterHeld = false;
bool g_laterDue = false;  // asked for while held

// A zero timer times out once the events queued so far are handled.
void registerLaterWhenIdle()
{
    if (g_laterHeld) {
        g_laterDue = true;
        return;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->thread() != QThread::currentThread())
        return;
    auto* idle = new QTimer(application);
    idle->setSingleShot(true);
    QObject::connect(idle, &QTimer::timeout, idle, [idle] {
        startLaterFonts();
        idle->deleteLater();
    });
    idle->start(0);
}

// The first screens' fonts and the font database filled with the system's:
// fontconfig's start, the faces and the family list, the dearest part of a start.
void registerFirstFonts()
{
    registerFontResource();
    registerBundledFonts(false);
    (void)QFontDatabase::hasFamily(QStringLiteral("IBM Plex Sans Arabic"));
}

// A text style's font: the bundled family at the nearest of its weights (the
// light one a family of its own, the body family, whose heavier weights are the
// family's, for a font made bold from it), its faces holding Arabic and Latin both (one face
// per size, whatever the script), then the faces for what it lacks; another
// family's Latin part first.
QFont styleFont(const QString& family, int weight, double size)
{
    QFont f;
    QString fam = family;
    QFont::Weight w = QFont::Weight(weight);
    const bool bundled = family == QStringLiteral("IBM Plex Sans Arabic");
    if (bundled) {
        if (weight <= 350) {
            fam = bodyFamily(family);
            w = QFont::Normal;
        } else {
            w = weight <= 450 ? QFont::Normal : weight <= 550 ? QFont::Medium : weight <= 650 ? QFont::DemiBold : QFont::Bold;
        }
    }
    // What the face lacks (a direction mark) falls to a Latin face whose line
    // is no taller than the kit's before the Arabic fallback's tall one.
    QStringList families{fam, QString::fromUtf16(kLatinSystemFamily), baseFamily()};
    if (!bundled)
        families.insert(1, latinPartFamily(fam));
    f.setFamilies(families);
    f.setWeight(w);
    f.setPixelSize(std::max(1, int(std::lround(size))));
    return f;
}

// Qt works out a family's system fallbacks once per family and script for the
// whole process, sorting every installed font (the dearest step of a font's
// first use), and forgets them whenever a font registers: the text family's
// are worked out on the worker once the first fonts are registered, while the
// GUI thread waits for the server, and again once the fonts no first screen
// uses are registered there.
void workOutTextFallbacks()
{
    const QString family = QStringLiteral("IBM Plex Sans Arabic");
    if (!QFontDatabase::hasFamily(family))
        return;
    for (const int weight : {300, 400}) {
        const QFontMetrics text(styleFont(family, weight, 14));
        (void)text.horizontalAdvance(QStringLiteral(" "));  // the common script's
        (void)text.horizontalAdvance(QStringLiteral("\u0627"));
    }
}

QFuture<void> g_firstFonts;      // running on a worker since startLoadingFonts
QFuture<void> g_firstFallbacks;  // on the worker after them
QFuture<void> g_laterFonts;      // on the worker after those, when the fonts load there
bool g_firstFontsLoaded = false;
bool g_laterStarted = false;

// Registering a font drops the fallbacks worked out and the font database's
// family list, and the GUI thread's font engines when it registers there: on
// the worker, the screens already drawn keep theirs.
void registerLaterFonts()
{
    registerBundledFonts(true);
    workOutTextFallbacks();  // fills the font database again first
}

void startLaterFonts()
{
    if (std::exchange(g_laterStarted, true))
        return;
    if (g_firstFallbacks.isValid())
        g_laterFonts = g_firstFallbacks.then(workerPool(), &registerLaterFonts);
    else
        registerBundledFonts(true);
}

}  // namespace

void startLoadingFonts()
{
#ifdef Q_OS_WIN
    // The Windows font database is not filled off the GUI thread: fonts load at first use there.
    return;
#else
    if (g_firstFontsLoaded || g_firstFonts.isValid() || !QCoreApplication::instance())
        return;
    g_firstFonts = QtConcurrent::run(workerPool(), &registerFirstFonts);
    // Not waited for: a first use meanwhile waits for the family being worked out only.
    g_firstFallbacks = g_firstFonts.then(workerPool(), &workOutTextFallbacks);
#endif
}

void ensureFontsLoaded()
{
    static const bool loaded = [] {
        if (g_firstFonts.isValid())
            g_firstFonts.waitForFinished();
        else
            registerFirstFonts();
        g_firstFontsLoaded = true;
        registerLaterWhenIdle();
        return true;
    }();
    (void)loaded;
}

void holdLaterFonts(bool hold)
{
    g_laterHeld = hold;
    if (!hold && std::exchange(g_laterDue, false))
        registerLaterWhenIdle();
}

void ensureAllFontsLoaded()
{
    ensureFontsLoaded();
    startLaterFonts();
    if (g_laterFonts.isValid())
        g_laterFonts.waitForFinished();
    // A font of a family split by script ("Alexandria") draws what its own
    // part lacks (Latin) in its Latin part, not a system face.
    for (const QString& part : std::as_const(g_latinParts)) {
        const QString family = part.chopped(latinPartFamily(QString()).size());
        if (!QFont::substitutes(family).contains(part, Qt::CaseInsensitive))
            QFont::insertSubstitution(family, part);
    }
}

QString textFamily()
{
    static const QString family = [] {
        const QString bundled = QStringLiteral("IBM Plex Sans Arabic");
        // While the fonts register on a worker, the bundled face names the family.
        if (g_firstFonts.isValid() && !registerFontResource().isEmpty() &&
            QFile::exists(QStringLiteral(":/fonts/ibm-plex-sans-arabic-400-normal.ttf")))
            return bundled;
        ensureFontsLoaded();
        return QFontDatabase::hasFamily(bundled) ? bundled : baseFamily();
    }();
    return family;
}

QString baseFamily()
{
    return QString::fromUtf16(kArabicSystemFamily);
}

QString emojiFamily()
{
    return QString::fromUtf16(kEmojiSystemFamily);
}

bool hasFontFamily(const QString& family)
{
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont withScaledSize(QFont font, const QFont& from, double factor)
{
    if (from.pixelSize() > 0)
        font.setPixelSize(std::max(1, int(std::lround(from.pixelSize() * factor))));
    else if (from.pointSizeF() > 0)
        font.setPointSizeF(from.pointSizeF() * factor);
    return font;
}

QFont TextStyle::font() const
{
    ensureFontsLoaded();
    return styleFont(family, weight, size);
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(opacity, 0.0, 1.0)));
    return color;
}

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(std::clamp(alpha, 0, 255));
    return color;
}

QColor timesOpacity(QColor color, double factor)
{
    color.setAlphaF(float(color.alphaF() * std::clamp(factor, 0.0, 1.0)));
    return color;
}

QColor lerp(const QColor& a, const QColor& b, double t)
{
    auto mix = [t](double x, double y) { return x + (y - x) * t; };
    QColor c;
    c.setRgbF(float(mix(a.redF(), b.redF())), float(mix(a.greenF(), b.greenF())), float(mix(a.blueF(), b.blueF())),
              float(mix(a.alphaF(), b.alphaF())));
    return c;
}

QColor textColorForLuminance(double luminance)
{
    return luminance > 0.5 ? QColor(0, 0, 0) : QColor(255, 255, 255);
}

QColor textColor(const QColor& background)
{
    return textColorForLuminance(color::relativeLuminance(background.rgba()));
}

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = color::relativeLuminance(a.rgba()), lb = color::relativeLuminance(b.rgba());
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& text, const QColor& background, const QColor& under)
{
    QColor shown = lerp(withAlpha(under, 255), withAlpha(background, 255), background.alphaF());
    const QColor toward = textColor(shown);
    QColor readable = text;
    for (int step = 1; step <= 20 && contrastRatio(readable, shown) < 4.5; ++step)
        readable = lerp(text, withAlpha(toward, text.alpha()), step / 20.0);
    return readable;
}

Theme getTheme(Brightness brightness, QColor seed)
{
    const bool dark = brightness == Brightness::dark;
    const SurfacePalette pal = dark ? darkSurfacePalette() : lightSurfacePalette();
    const color::Hct source = color::hctFromArgb(seed.rgba());
    const double h = source.hue;
    const double tertiaryHue = std::fmod(h + 60.0, 360.0);
    auto p = [&](double t) { return rgb(color::tone(h, 36, t)); };
    auto s = [&](double t) { return rgb(color::tone(h, 16, t)); };
    auto t3 = [&](double t) { return rgb(color::tone(tertiaryHue, 24, t)); };
    auto n = [&](double t) { return rgb(color::tone(h, 6, t)); };
    auto nv = [&](double t) { return rgb(color::tone(h, 8, t)); };
    auto e = [&](double t) { return rgb(color::tone(25, 84, t)); };
    // Standard tones of the roles: accent, on-accent, container, on-container.
    const double a = dark ? 80 : 40, on = dark ? 20 : 100, c = dark ? 30 : 90, onC = dark ? 90 : 10;

    ColorScheme cs;
    cs.brightness = brightness;
    cs.primary = p(a), cs.onPrimary = p(on), cs.primaryContainer = p(c), cs.onPrimaryContainer = p(onC);
    cs.secondary = s(a), cs.onSecondary = s(on), cs.secondaryContainer = s(c), cs.onSecondaryContainer = s(onC);
    cs.tertiary = t3(a), cs.onTertiary = t3(on), cs.tertiaryContainer = t3(c), cs.onTertiaryContainer = t3(onC);
    cs.error = e(a), cs.onError = e(on), cs.errorContainer = e(c), cs.onErrorContainer = e(onC);
    cs.surfaceVariant = nv(dark ? 30 : 90), cs.onSurfaceVariant = nv(dark ? 80 : 30);
    cs.inverseSurface = n(dark ? 90 : 20), cs.onInverseSurface = n(dark ? 20 : 95);
    cs.inversePrimary = p(dark ? 40 : 80);
    cs.shadow = QColor(0, 0, 0), cs.scrim = QColor(0, 0, 0);

    const double luminance = color::relativeLuminance(seed.rgba());
    if (dark && luminance < 0.2) {
        const QColor white(255, 255, 255), black(0, 0, 0);
        cs.primary = cs.secondary = cs.tertiary = white;
        cs.onPrimary = cs.onSecondary = cs.onTertiary = black;
        cs.primaryContainer = cs.secondaryContainer = withAlpha(white, 51);
        cs.tertiaryContainer = withAlpha(white, 38);
        cs.onPrimaryContainer = cs.onSecondaryContainer = cs.onTertiaryContainer = white;
    } else {
        const QColor opaqueSeed = rgb(seed.rgba());
        cs.primary = opaqueSeed;
        cs.secondary = opaqueSeed;
        cs.onSecondary = QColor(0, 0, 0);
        cs.secondaryContainer = withAlpha(opaqueSeed, 51);
        cs.onSecondaryContainer = opaqueSeed;
    }

    cs.surface = pal.surface, cs.onSurface = pal.onSurface, cs.surfaceBright = pal.bright, cs.surfaceDim = pal.dim;
    cs.surfaceTint = pal.tint;
    cs.surfaceContainerLowest = lerp(pal.from, pal.to, 0);
    cs.surfaceContainerLow = lerp(pal.from, pal.to, 0.25);
    cs.surfaceContainer = lerp(pal.from, pal.to, 0.5);
    cs.surfaceContainerHigh = lerp(pal.from, pal.to, 0.75);
    cs.surfaceContainerHighest = lerp(pal.from, pal.to, 1);
    cs.outline = withAlpha(cs.surfaceContainerHighest, 150);
    cs.outlineVariant = withAlpha(cs.surfaceContainerHighest, 200);

    Theme theme;
    theme.seed = seed;
    theme.colors = cs;
    theme.baseFamily = baseFamily();
    theme.text = TextTheme{
        style(300, 16), style(300, 14), style(300, 12),  // display
        style(400, 32), style(400, 28), style(400, 24),  // headline: family only, sizes as standard
        style(600, 18), style(500, 16), style(500, 14),  // title
        style(300, 16), style(300, 14), style(300, 12),  // body
        style(300, 16), style(300, 14), style(300, 12),  // label
    };
    theme.cardColor = pal.card;
    theme.scaffoldBackground = pal.scaffold;
    theme.dividerColor = withOpacity(cs.outline, 0.25);
    theme.snackBar.background = cs.surface;
    theme.snackBar.content = style(300, 14);
    theme.snackBar.outline = withOpacity(cs.outline, 0.3);
    theme.snackBar.closeIconColor = cs.outlineVariant;
    return theme;
}

}  // namespace selvo::ui
