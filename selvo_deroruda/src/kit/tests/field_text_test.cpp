// Typed text and placeholder of the kit's fields, measured on their pixels: one
// baseline, vertically centred, nothing cut, whatever the field, its height
// and the reading direction.

#include "kit_fixture.h"

#include "selvo_deroruda/src/kit/core/font_faces.h"
#include "selvo_deroruda/src/kit/core/font_resource.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QAction>
#include <QComboBox>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRawFont>
#include <QResource>
#include <QTest>
#include <QTextEdit>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QtEndian>

#include <functional>
#include <map>
#include <set>
#include <optional>

namespace selvo::ui::testing {
namespace {

struct InkRows {
    int top = -1;
    int bottom = -1;
    [[nodiscard]] int height() const { return bottom - top + 1; }
    [[nodiscard]] double centre() const { return (top + bottom) / 2.0; }
};

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The rows holding ink between columns `fromX` and `toX`: pixels at least half
// as far from the ground as the farthest one (a placeholder's ink is paler).
std::optional<InkRows> inkRows(const QImage& image, QRgb ground, int fromX, int toX, int fromY = 0, int toY = -1)
{
    if (toY < 0)
        toY = image.height();
    int farthest = 0;
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x)
            farthest = std::max(farthest, distance(image.pixel(x, y), ground));
    if (farthest < 60)
        return std::nullopt;
    InkRows rows;
    for (int y = fromY; y < toY; ++y)
        for (int x = fromX; x < toX; ++x)
            if (distance(image.pixel(x, y), ground) * 2 >= farthest) {
                if (rows.top < 0)
                    rows.top = y;
                rows.bottom = y;
                break;
            }
    return rows;
}

// The ink of `text` drawn freely in `font`, far from any edge.
InkRows freeInk(const QString& text, const QFont& font, Qt::LayoutDirection direction)
{
    QImage image(600, 120, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setLayoutDirection(direction);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QPointF(20, 60), text);
    }
    return *inkRows(image, qRgb(255, 255, 255), 0, image.width());
}

// A field kind: the widget made in `parent` and the line edit that holds its text.
struct FieldKind {
    const char* name;
    std::function<std::pair<QWidget*, QLineEdit*>(QWidget* parent)> make;
    bool masked = false;
};

const FieldKind kKinds[] = {
    {"text", [](QWidget* parent) {
         auto* edit = new QLineEdit(parent);
         return std::pair<QWidget*, QLineEdit*>(edit, edit);
     }},
    {"password", [](QWidget* parent) {
         auto* edit = new QLineEdit(parent);
         edit->setEchoMode(QLineEdit::Password);
         return std::pair<QWidget*, QLineEdit*>(edit, edit);
     }, true},
    {"password with eye", [](QWidget* parent) {
         auto* edit = new QLineEdit(parent);
         edit->setEchoMode(QLineEdit::Password);
         edit->addAction(glyphIcon(icons::rounded("visibility"), Qt::darkGray, 18), QLineEdit::TrailingPosition);
         return std::pair<QWidget*, QLineEdit*>(edit, edit);
     }, true},
    {"search", [](QWidget* parent) {
         auto* edit = new QLineEdit(parent);
         edit->addAction(glyphIcon(icons::rounded("search"), Qt::darkGray, 18), QLineEdit::LeadingPosition);
         return std::pair<QWidget*, QLineEdit*>(edit, edit);
     }},
    {"number", [](QWidget* parent) {
         auto* box = new QDoubleSpinBox(parent);
         box->setRange(0, 1e9);
         return std::pair<QWidget*, QLineEdit*>(box, box->findChild<QLineEdit*>());
     }},
    {"editable drop-down", [](QWidget* parent) {
         auto* box = new QComboBox(parent);
         box->setEditable(true);
         return std::pair<QWidget*, QLineEdit*>(box, box->lineEdit());
     }},
};

using FieldText = KitFixture;

TEST_F(FieldText, typedTextAndPlaceholderShareOneCentredBaselineAndNothingIsCut)
{
    // Capitals and digits (ink from the baseline to the cap height), then
    // accents above and descents below, Latin and Arabic; the glyphs measured
    // stand mid-text, clear of the fields' icons.
    const QString capitals = QStringLiteral("HHHHH 1234 HHHHH");
    const QString tallAndDeep = QStringLiteral("HHHH Éجgy 150 HHHH");
    for (Language language : {Language::en, Language::ar}) {
        open(700, 500, language);
        const Qt::LayoutDirection direction = window->layoutDirection();
        for (const FieldKind& kind : kKinds) {
            auto [field, edit] = kind.make(window.get());
            for (QWidget* w : field->findChildren<QWidget*>())
                w->setFocusPolicy(Qt::NoFocus);  // no cursor among the ink
            field->setFocusPolicy(Qt::NoFocus);
            field->setGeometry(10, 10, 360, 40);
            field->show();
            for (int height : {36, 38, 40, 44, 48, 56}) {
                field->setFixedHeight(height);
                const QString where = QStringLiteral("%1, height %2, %3")
                                          .arg(QLatin1String(kind.name))
                                          .arg(height)
                                          .arg(direction == Qt::RightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"));
                const int fromX = 56, toX = field->width() - 56;
                auto ink = [&, field = field, edit = edit](const QString& typed, const QString& placeholder) {
                    edit->setPlaceholderText(placeholder);
                    edit->setText(typed);
                    settle();
                    const QImage image = field->grab().toImage().convertToFormat(QImage::Format_RGB32);
                    return inkRows(image, image.pixel(field->width() / 2, 4), fromX, toX, 3, height - 3);
                };
                for (const QString& text : {capitals, tallAndDeep}) {
                    // A masked field shows its dots: the placeholder shows the same dots.
                    const QString shown = kind.masked ? QString(text.size(), QChar(edit->style()->styleHint(
                                                                                 QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit)))
                                                      : text;
                    const auto typed = ink(text, QString());
                    const auto placeholder = ink(QString(), shown);
                    ASSERT_TRUE(typed && placeholder) << where.toStdString();
                    EXPECT_NEAR(typed->top, placeholder->top, 1) << where.toStdString() << ": " << text.toStdString();
                    EXPECT_NEAR(typed->bottom, placeholder->bottom, 1) << where.toStdString() << ": " << text.toStdString();
                    if (kind.masked)
                        continue;
                    if (text == capitals)
                        EXPECT_NEAR(typed->centre(), (height - 1) / 2.0, 1.5) << where.toStdString();
                    else
                        EXPECT_NEAR(typed->height(), freeInk(text, edit->font(), direction).height(), 1)
                            << where.toStdString() << ": ink cut";
                }
            }
            edit->clear();
            delete field;
        }
    }
}

// Latin letters and digits beside Arabic are drawn in the kit's family, with
// its line, not in a fallback's taller one.
TEST_F(FieldText, latinTextIsDrawnInTheBundledFamily)
{
    ensureFontsLoaded();
    const QFont font = RootScope::themeOf(window.get()).text.bodyMedium.font();
    if (!QFile::exists(QStringLiteral(":/fonts/ibm-plex-sans-arabic-400-normal.ttf")))
        GTEST_SKIP() << "bundled fonts missing";
    QTextLayout layout(QStringLiteral("HE 1234 demo@selvo.dz تعديل"), font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    for (const QGlyphRun& run : layout.glyphRuns())
        EXPECT_TRUE(run.rawFont().familyName().startsWith(font.family())) << run.rawFont().familyName().toStdString();
    EXPECT_NEAR(line.ascent(), QFontMetricsF(font).ascent(), 0.5);
    EXPECT_NEAR(line.descent(), QFontMetricsF(font).descent(), 0.5);
}

// The bundled text family's weight each run of `text` in `font` is drawn in,
// known by its outlines (a face emboldened from a lighter one has that one's):
// 0 for a face of another family.
std::set<int> drawnWeights(const QFont& font, const QString& text)
{
    static const std::map<QByteArray, int> weightOfOutlines = [] {
        std::map<QByteArray, int> weights;
        for (const int weight : {300, 400, 500, 600, 700}) {
            QFile file(QStringLiteral(":/fonts/ibm-plex-sans-arabic-%1-normal.ttf").arg(weight));
            if (file.open(QIODevice::ReadOnly))
                weights[QRawFont(file.readAll(), 14).fontTable("glyf")] = weight;
        }
        return weights;
    }();
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::set<int> weights;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const auto found = weightOfOutlines.find(run.rawFont().fontTable("glyf"));
        weights.insert(found == weightOfOutlines.end() ? 0 : found->second);
    }
    return weights;
}

const QString kArabicWord = QStringLiteral("\u062A\u0639\u062F\u064A\u0644");
const QString kLatinWord = QStringLiteral("Edit1234");

// The bundled family's weights above the regular one are its styles (by their
// legacy names they come as families of their own): a text style draws Arabic
// and Latin in the face of its weight, and a weight asked for on the family (a
// sheet's "font-weight: 600") takes that weight's face, not the nearest of
// Regular and Bold. The light weight keeps a family of its own.
TEST_F(FieldText, eachWeightIsDrawnInItsOwnFace)
{
    ensureFontsLoaded();
    const QString family = textFamily();
    if (!QFile::exists(QStringLiteral(":/fonts/ibm-plex-sans-arabic-400-normal.ttf")))
        GTEST_SKIP() << "bundled fonts missing";
    struct Case {
        int asked, byStyle, onFamily;
    };
    for (const Case& c : {Case{300, 300, 400}, Case{400, 400, 400}, Case{500, 500, 500}, Case{600, 600, 600}, Case{700, 700, 700}}) {
        SCOPED_TRACE(c.asked);
        for (const QString& text : {kArabicWord, kLatinWord}) {
            SCOPED_TRACE(text.toStdString());
            EXPECT_EQ(drawnWeights(TextStyle{family, c.asked, 14}.font(), text), std::set<int>{c.byStyle});
            QFont onFamily(family);
            onFamily.setPixelSize(14);
            onFamily.setWeight(QFont::Weight(c.asked));
            EXPECT_EQ(drawnWeights(onFamily, text), std::set<int>{c.onFamily});
        }
    }
}

// A text style's font made heavier where it is used (setBold, setWeight, a
// sheet's font-weight) is drawn in the bundled face of that weight, Arabic and
// Latin alike: the light styles (body, label) too, whose family held the light
// face alone and drew such text emboldened from it, or light at medium and
// semi-bold.
TEST_F(FieldText, aTextStyleMadeHeavierIsDrawnInTheFaceOfThatWeight)
{
    ensureFontsLoaded();
    if (!QFile::exists(QStringLiteral(":/fonts/ibm-plex-sans-arabic-400-normal.ttf")))
        GTEST_SKIP() << "bundled fonts missing";
    const TextTheme text = RootScope::themeOf(window.get()).text;
    const std::pair<const char*, const TextStyle*> styles[] = {
        {"displayLarge", &text.displayLarge},   {"headlineSmall", &text.headlineSmall}, {"titleLarge", &text.titleLarge},
        {"titleMedium", &text.titleMedium},     {"bodyLarge", &text.bodyLarge},         {"bodyMedium", &text.bodyMedium},
        {"bodySmall", &text.bodySmall},         {"labelMedium", &text.labelMedium},
    };
    struct Change {
        const char* what;
        std::function<void(QFont&)> apply;
        int drawn;  // 0: the style's own weight
    };
    const Change changes[] = {
        {"as it is", [](QFont&) {}, 0},
        {"medium", [](QFont& font) { font.setWeight(QFont::Medium); }, 500},
        {"semi-bold", [](QFont& font) { font.setWeight(QFont::DemiBold); }, 600},
        {"bold", [](QFont& font) { font.setBold(true); }, 700},
        {"extra bold", [](QFont& font) { font.setWeight(QFont::ExtraBold); }, 700},
    };
    for (const auto& [name, style] : styles) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(name) + ", " + change.what);
            QFont font = style->font();
            change.apply(font);
            const int drawn = change.drawn ? change.drawn : style->weight;
            for (const QString& word : {kArabicWord, kLatinWord})
                EXPECT_EQ(drawnWeights(font, word), std::set<int>{drawn}) << word.toStdString();
        }
    }
    // A sheet's weight on a label in the application's font (the body's).
    QLabel label(kArabicWord + QLatin1Char(' ') + kLatinWord, window.get());
    label.setFont(text.bodyMedium.font());
    label.setStyleSheet(QStringLiteral("font-weight: 600;"));
    label.ensurePolished();
    EXPECT_EQ(drawnWeights(label.font(), label.text()), std::set<int>{600});
}

// A family that comes split by script (the product body's) draws Latin text
// in its Latin part, bold in its bold, not in a system face.
TEST_F(FieldText, aFamilySplitByScriptDrawsLatinInItsLatinPart)
{
    ensureAllFontsLoaded();
    if (!QFile::exists(QStringLiteral(":/fonts/alexandria-latin-400-normal.ttf")))
        GTEST_SKIP() << "bundled fonts missing";
    const QString family = QStringLiteral("Alexandria");
    for (const bool bold : {false, true}) {
        SCOPED_TRACE(bold);
        QFont font(family);
        font.setPixelSize(16);
        font.setBold(bold);
        QTextLayout layout(QStringLiteral("Robe kabyle 1234 ") + kArabicWord, font);
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        std::set<std::string> faces;
        for (const QGlyphRun& run : layout.glyphRuns())
            faces.insert((run.rawFont().familyName() + QLatin1Char('/') + run.rawFont().styleName()).toStdString());
        const QString style = bold ? QStringLiteral("/Bold") : QStringLiteral("/Regular");
        EXPECT_EQ(faces, (std::set<std::string>{(family + style).toStdString(), (latinPartFamily(family) + style).toStdString()}));
    }
}

// An empty text area's cursor stands where the first letter goes: on the
// right in Arabic, on the left in English. Typed text takes the side of its own
// direction (Arabic on the right, plain text areas too), and the cursor goes
// back to the right once the area is emptied.
TEST_F(FieldText, anEmptyTextAreasCursorStandsWhereTheFirstLetterGoes)
{
    struct Case {
        const char* what;
        Language language;
        QString typed;
        bool emptyOnRight, typedOnRight;
    };
    for (const Case& c : {Case{"Arabic, Latin typed", Language::ar, QStringLiteral("abc"), true, false},
                          Case{"Arabic, Arabic typed", Language::ar, QStringLiteral("متجر"), true, true},
                          Case{"English", Language::en, QStringLiteral("abc"), false, false},
                          Case{"French, Arabic typed", Language::fr, QStringLiteral("متجر"), false, true}}) {
        SCOPED_TRACE(c.what);
        open(500, 300, c.language);
        auto* column = new QVBoxLayout(window.get());
        auto* plain = new QPlainTextEdit(window.get());
        auto* rich = new QTextEdit(window.get());
        column->addWidget(plain);
        column->addWidget(rich);
        settle();
        for (QAbstractScrollArea* area : {static_cast<QAbstractScrollArea*>(plain), static_cast<QAbstractScrollArea*>(rich)}) {
            SCOPED_TRACE(area->metaObject()->className());
            const auto cursorOnRight = [area] {
                const QRect at = qobject_cast<QPlainTextEdit*>(area) ? qobject_cast<QPlainTextEdit*>(area)->cursorRect()
                                                                     : qobject_cast<QTextEdit*>(area)->cursorRect();
                return at.center().x() > area->viewport()->width() / 2;
            };
            area->setFocus();
            EXPECT_EQ(cursorOnRight(), c.emptyOnRight);
            for (const QChar letter : c.typed) {  // typed as a keyboard sends it (no key code for Arabic)
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
                QApplication::sendEvent(area->viewport()->focusProxy() ? area->viewport()->focusProxy() : area, &press);
            }
            settle();
            EXPECT_EQ(cursorOnRight(), c.typedOnRight);
            for (qsizetype i = 0; i < c.typed.size(); ++i)
                QTest::keyClick(area, Qt::Key_Backspace);
            settle();
            EXPECT_EQ(cursorOnRight(), c.emptyOnRight);
        }
    }
}

// Every table's checksum in a rewritten font's directory is its own, the
// rewritten tables' too ('head' sums with its checksum adjustment as 0).
void expectOwnChecksums(const QByteArray& font)
{
    const auto be32 = [](const QByteArray& bytes, qsizetype at) { return qFromBigEndian<quint32>(bytes.constData() + at); };
    const int tables = qFromBigEndian<quint16>(font.constData() + 4);
    ASSERT_GT(tables, 0);
    for (int i = 0; i < tables; ++i) {
        const qsizetype entry = 12 + qsizetype(i) * 16;
        const quint32 offset = be32(font, entry + 8), length = be32(font, entry + 12);
        ASSERT_LE(qsizetype(offset + length), font.size());
        const bool head = QByteArray(font.constData() + entry, 4) == "head";
        quint32 sum = 0;
        for (quint32 at = 0; at < length; at += 4) {
            char word[4] = {0, 0, 0, 0};
            std::copy_n(font.constData() + offset + at, std::min<quint32>(4, length - at), word);
            if (!(head && at == 8))
                sum += qFromBigEndian<quint32>(word);
        }
        EXPECT_EQ(be32(font, entry + 4), sum) << QByteArray(font.constData() + entry, 4).toStdString();
    }
}

TEST(FontFaces, aLatinPartIsRenamedAndWhatIsNoFontIsRefused)
{
    ensureFontsLoaded();
    QDirIterator it(QStringLiteral(":/fonts"), QDir::Files);
    QByteArray latin;
    while (it.hasNext() && latin.isEmpty()) {
        const QString path = it.next();
        if (path.contains(QLatin1String("-latin-"))) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            latin = file.readAll();
        }
    }
    if (latin.isEmpty())
        GTEST_SKIP() << "bundled fonts missing";
    const QByteArray renamed = asLatinPart(latin);
    const int id = QFontDatabase::addApplicationFontFromData(renamed);
    ASSERT_GE(id, 0);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    ASSERT_FALSE(families.isEmpty());
    EXPECT_TRUE(families.first().endsWith(latinPartFamily(QString()))) << families.first().toStdString();
    // Read again, the renamed font keeps its name once (no second suffix from a stale offset).
    EXPECT_EQ(QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFontFromData(asLatinPart(renamed))).first(),
              latinPartFamily(families.first()));
    for (const QByteArray& broken : {QByteArray(), QByteArray("not a font"), latin.left(60), renamed.left(200)}) {
        EXPECT_TRUE(asLatinPart(broken).isEmpty()) << broken.size();
        EXPECT_TRUE(asStylesOfTextFamily(broken).empty()) << broken.size();
    }

    expectOwnChecksums(renamed);
}

// Each weight of the text family registers under the family's name and the
// body family's, by these names alone (a font database reading the legacy
// "... Medm" or a weight word in a family's name would give a face to the wrong
// family or weight), at its own weight: the light face at 400 in the body family.
TEST(FontFaces, theTextFamilysWeightsRegisterInTheFamilyAndTheBodyFamily)
{
    ensureFontsLoaded();
    if (!QFile::exists(QStringLiteral(":/fonts/ibm-plex-sans-arabic-400-normal.ttf")))
        GTEST_SKIP() << "bundled fonts missing";
    const QString family = textFamily(), body = bodyFamily(textFamily());
    // DirectWrite reads a weight word in a family's name as its faces' weight
    // (under Wine, the body family's Medium was read as Light).
    for (const char* word : {"Thin", "Light", "Book", "Medium", "Bold", "Black", "Heavy"})
        EXPECT_FALSE(body.mid(family.size()).contains(QLatin1String(word))) << body.toStdString();
    struct Case {
        int file;
        QStringList families;  // as registered, one face each
        int weight;            // as the database reads it
    };
    const Case cases[] = {
        {300, {body}, 400},
        {400, {family}, 400},
        {500, {family, body}, 500},
        {600, {family, body}, 600},
        {700, {family, body}, 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile file(QStringLiteral(":/fonts/ibm-plex-sans-arabic-%1-normal.ttf").arg(c.file));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const std::vector<QByteArray> faces = asStylesOfTextFamily(file.readAll());
        QStringList registered;
        for (const QByteArray& face : faces) {
            expectOwnChecksums(face);
            const int id = QFontDatabase::addApplicationFontFromData(face);
            const QStringList names = QFontDatabase::applicationFontFamilies(id);
            EXPECT_EQ(names.size(), 1) << names.join(u',').toStdString();
            registered += names;
            QFontDatabase::removeApplicationFont(id);
        }
        EXPECT_EQ(registered, c.families);
        const QByteArray os2 = QRawFont(faces.back(), 14).fontTable("OS/2");
        ASSERT_GE(os2.size(), 6);
        EXPECT_EQ(qFromBigEndian<quint16>(os2.constData() + 4), c.weight);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
