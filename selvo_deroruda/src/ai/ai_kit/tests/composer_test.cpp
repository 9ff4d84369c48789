// The attachment kinds, the strip and the composer card.

#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_image_landing_page_gen.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_kit_texts.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/kit/core/animation.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/platform/image_cache.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "testing/direction_marks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QToolButton>

namespace selvo::ui {
namespace {

Attachment attachment(AttachmentKind kind, const char* value, std::optional<std::string> label = std::nullopt)
{
    return Attachment{.kind = kind, .value = value, .label = std::move(label)};
}

// A kind whose picker answers at once with `picked`.
AttachmentKindOption instantKind(QString id, std::vector<Attachment> picked)
{
    return {.id = id,
            .label = id,
            .icon = QStringLiteral("link"),
            .onPick = [picked](QWidget*) -> QCoro::Task<std::vector<Attachment>> { co_return picked; }};
}

class ComposerTest : public testing::KitFixture {
public:
    // A strip in the window whose owner keeps the list and rebuilds it, as the tools do.
    AttachmentStrip* openStrip(std::vector<Attachment> attachments, std::vector<Attachment> suggestions = {},
                               std::vector<AttachmentKindOption> types = {})
    {
        list = std::move(attachments);
        reports.clear();
        auto* strip = new AttachmentStrip({.types = std::move(types),
                                           .attachments = list,
                                           .suggestions = std::move(suggestions),
                                           .onChanged =
                                               [this](std::vector<Attachment> next) {
                                                   reports.push_back(next);
                                                   list = next;
                                                   if (current)
                                                       current->setAttachments(list);
                                               }},
                                          window.get());
        strip->setGeometry(0, 0, 780, 36);
        strip->show();
        current = strip;
        settle();
        return strip;
    }

    [[nodiscard]] QList<QWidget*> chips(const QString& name) const { return current->findChildren<QWidget*>(name); }

    std::vector<Attachment> list;
    std::vector<std::vector<Attachment>> reports;
    QPointer<AttachmentStrip> current;
};

TEST(ComposerHintTest, WordsFadeInOneAfterAnotherAndOutTogether)
{
    const double in = Curve::easeOut(0.5);
    const double out = 1 - Curve::easeIn(0.5);
    const struct {
        int index;
        int count;
        double t;
        double opacity;
    } cases[] = {
        {0, 0, 0.3, 0},
        // One word: fades in until 2100 ms of the 4200 ms cycle, stays until 3150 ms, gone by 4200 ms.
        {0, 1, 0.0, 0},       {0, 1, 0.25, in},  {0, 1, 0.5, 1},   {0, 1, 0.74, 1},
        {0, 1, 0.875, out},   {0, 1, 1.0, 0},
        // Five words: 420 ms each, one after the other; all visible from 2100 ms to 3150 ms.
        {2, 5, 0.19, 0},      {2, 5, 0.25, in},  {4, 5, 0.45, in}, {4, 5, 0.5, 1},
        {0, 5, 0.5, 1},       {3, 5, 0.875, out},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(composerHintWordOpacity(c.index, c.count, c.t), c.opacity, 1e-9)
            << c.index << "/" << c.count << " at " << c.t;
}

TEST_F(ComposerTest, HintRunsOnTheClockWhileTheTextIsEmpty)
{
    QTextDocument document;
    ComposerField field({.document = &document, .hintText = QStringLiteral("Describe the style you want")},
                        window.get());
    field.show();
    settle();
    EXPECT_TRUE(field.hintShown());
    EXPECT_TRUE(field.hintRunning());
    EXPECT_TRUE(field.editor()->placeholderText().isEmpty());
    advance(2100);
    EXPECT_NEAR(field.hintValue(), 0.5, 0.01);
    advance(4200);  // one more cycle
    EXPECT_NEAR(field.hintValue(), 0.5, 0.01);

    QTest::keyClicks(field.editor(), QStringLiteral("a"));
    EXPECT_FALSE(field.hintRunning());
    EXPECT_FALSE(field.hintShown());
    EXPECT_EQ(field.hintValue(), 0);
    EXPECT_EQ(field.editor()->placeholderText(), QStringLiteral("Describe the style you want"));
    QTest::keyClick(field.editor(), Qt::Key_Backspace);
    EXPECT_TRUE(field.hintRunning());
    EXPECT_NEAR(field.hintValue(), 0, 0.01);  // from the first word again

    // A hint of blanks shows nothing at all.
    ComposerField blank({.document = nullptr, .hintText = QStringLiteral("   ")}, window.get());
    EXPECT_FALSE(blank.hintShown());
    EXPECT_TRUE(blank.editor()->placeholderText().trimmed().isEmpty());
}

TEST(ComposerHintTest, LinesWrapAtTheWidthAndACutHintEndsInAnEllipsis)
{
    const QFontMetricsF metrics(QFont(QStringLiteral("Noto Sans"), 14));
    const QStringList words = QStringLiteral("Describe the component you want to create").split(QLatin1Char(' '));
    const double whole = metrics.horizontalAdvance(words.join(QLatin1Char(' ')));
    const double two = metrics.horizontalAdvance(QStringLiteral("Describe the …"));
    struct Case {
        const char* what;
        double width;
        int maxLines;
        QStringList shown;  // the lines, words joined by single spaces
    };
    const auto lines = [&](double width, int maxLines) {
        QStringList shown;
        for (const ComposerHintLine& line : composerHintLines(words, metrics, metrics.horizontalAdvance(' '), width, maxLines))
            shown << composerHintLineShown(line, words, metrics, width).join(QLatin1Char(' '));
        return shown;
    };
    const Case cases[] = {
        {"room for all", whole + 2, 1, {words.join(QLatin1Char(' '))}},
        {"no bound: every word on some line", two + 2, 0, {}},
        {"one line: the words that fit and the ellipsis", two + 2, 1, {QStringLiteral("Describe the…")}},
    };
    for (const Case& c : cases) {
        const QStringList shown = lines(c.width, c.maxLines);
        if (!c.shown.isEmpty())
            EXPECT_EQ(shown, c.shown) << c.what;
        else
            EXPECT_EQ(shown.join(QLatin1Char(' ')), words.join(QLatin1Char(' '))) << c.what;
        for (const QString& line : shown)
            EXPECT_LE(metrics.horizontalAdvance(line), c.width + 1) << c.what;
    }
    // A cut hint keeps every word that fits before the ellipsis (never the first word alone
    // where two fit), and a word wider than the line is cut.
    for (double width : {two + 2, two * 1.5, whole / 2.5}) {
        const QStringList shown = lines(width, 2);
        ASSERT_EQ(shown.size(), 2) << width;
        EXPECT_TRUE(shown.back().endsWith(QStringLiteral("…"))) << width;
        EXPECT_TRUE(shown.join(QLatin1Char(' ')).startsWith(QStringLiteral("Describe the"))) << width;
    }
    const QStringList narrow = lines(metrics.horizontalAdvance(QStringLiteral("Desc")), 1);
    ASSERT_EQ(narrow.size(), 1);
    EXPECT_TRUE(narrow[0].endsWith(QStringLiteral("…")));
    EXPECT_LE(metrics.horizontalAdvance(narrow[0]), metrics.horizontalAdvance(QStringLiteral("Desc")) + 1);
}

// The prompt box of a dialog grows to hold its whole hint; a box that cannot
// grow ends its hint in an ellipsis, never on a lone first word.
TEST_F(ComposerTest, TheBoxHoldsItsWholeHintOrEndsItInAnEllipsis)
{
    const QString hint = QStringLiteral("صف كيف تريد تعديل المكون الحالي وما الذي تريد تغييره فيه");
    for (Language language : {Language::ar, Language::fr}) {
        open(800, 600, language);
        QTextDocument document;
        ComposerFieldCard card({.document = &document, .hintText = hint, .maxHeight = 140}, window.get());
        card.resize(260, 200);
        card.show();
        settle();
        ComposerField* field = card.field();
        const QStringList grown = field->hintLinesShown();
        EXPECT_GT(grown.size(), 1);
        EXPECT_EQ(grown.join(QLatin1Char(' ')), hint) << "every word shows";

        QTextDocument other;
        ComposerField fixed({.document = &other, .hintText = hint}, window.get());
        fixed.setGeometry(0, 300, 260, 50);
        fixed.show();
        settle();
        const QStringList cut = fixed.hintLinesShown();
        ASSERT_EQ(cut.size(), 1);
        EXPECT_TRUE(cut[0].endsWith(QStringLiteral("…")));
        EXPECT_GT(cut[0].count(QLatin1Char(' ')), 0) << "more than the first word: " << cut[0].toStdString();
    }
}

TEST_F(ComposerTest, PasteShortcutCallsTheToolInsteadOfPasting)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    const struct {
        bool shortcuts;
        bool withHandler;
        Qt::KeyboardModifiers modifiers;
        int pastes;
        const char* text;
    } cases[] = {
        {true, true, Qt::ControlModifier, 1, ""},
        {true, true, Qt::MetaModifier, 1, ""},
        {true, false, Qt::ControlModifier, 0, ""},  // on without a handler: nothing
        {false, true, Qt::ControlModifier, 0, "clip"},
    };
    for (const auto& c : cases) {
        int pastes = 0;
        QTextDocument document;
        ComposerFieldCard card({.document = &document,
                                .pasteShortcuts = c.shortcuts,
                                .onPaste = c.withHandler ? std::function<void()>([&] { ++pastes; })
                                                         : std::function<void()>()},
                               window.get());
        card.resize(400, 160);
        card.show();
        card.editor()->setFocus();
        settle();
        QTest::keyClick(card.editor(), Qt::Key_V, c.modifiers);
        EXPECT_EQ(pastes, c.pastes) << c.shortcuts << c.withHandler;
        EXPECT_EQ(document.toPlainText(), QString::fromLatin1(c.text)) << c.shortcuts << c.withHandler;
        // Typing stays the field's own.
        QTest::keyClicks(card.editor(), QStringLiteral("v"));
        EXPECT_TRUE(document.toPlainText().endsWith(QLatin1Char('v')));
    }
}

TEST_F(ComposerTest, CardPlacesTheActionBarAndKeepsTheFieldWithinItsHeight)
{
    QTextDocument document;
    ComposerFieldCard bare({.document = &document}, window.get());
    bare.resize(400, 200);
    bare.show();
    EXPECT_EQ(bare.actionBar(), nullptr);
    EXPECT_NE(bare.findChild<QWidget*>(QStringLiteral("composerFade")), nullptr);

    auto* leading = new QPushButton(QStringLiteral("Template"));
    auto* trailing = new QToolButton;
    int outside = 0;
    ComposerFieldCard card({.document = &document,
                            .minHeight = 80,
                            .maxHeight = 140,
                            .onTapOutside = [&] { ++outside; },
                            .leadingActions = {leading},
                            .trailingActions = {trailing}},
                           window.get());
    card.resize(400, 260);
    card.show();
    settle();
    ASSERT_NE(card.actionBar(), nullptr);
    EXPECT_EQ(card.actionBar()->geometry(), QRect(8, 260 - 8 - 40, 384, 40));
    EXPECT_TRUE(card.actionBar()->isAncestorOf(leading));
    EXPECT_TRUE(card.actionBar()->isAncestorOf(trailing));
    // The text box grows with its text up to its largest height, then scrolls;
    // the action bar's band comes below it. Two lines show whole: none scrolled away.
    const int empty = card.field()->height();
    card.editor()->setPlainText(QStringLiteral("a red leather bag"));
    QTest::keyClick(card.editor(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(card.editor(), Qt::Key_Return);
    QTest::keyClicks(card.editor(), QStringLiteral("on sand"));
    settle();
    EXPECT_GT(card.field()->height(), empty);
    EXPECT_EQ(card.editor()->verticalScrollBar()->value(), 0);
    EXPECT_EQ(card.editor()->verticalScrollBar()->maximum(), 0);
    for (int i = 0; i < 30; ++i)
        card.editor()->appendPlainText(QStringLiteral("line"));
    settle();
    EXPECT_LE(card.field()->height(), 140 + 40 + 8);
    EXPECT_GT(card.editor()->verticalScrollBar()->maximum(), 0);

    // Pressing outside the field tells the tool; pressing inside does not.
    QTest::mouseClick(card.editor()->viewport(), Qt::LeftButton);
    EXPECT_EQ(outside, 0);
    QTest::mouseClick(leading, Qt::LeftButton);
    EXPECT_EQ(outside, 1);
}

// Trailing actions that do not fit beside the leading ones take a line of
// their own at the bar's end, the text keeping clear of both lines; they come
// back beside them once there is room, and also when they grow in place.
TEST_F(ComposerTest, TrailingActionsThatDoNotFitTakeALineOfTheirOwn)
{
    for (const Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::RightToLeft}) {
        SCOPED_TRACE(direction == Qt::RightToLeft ? "right to left" : "left to right");
        window->setLayoutDirection(direction);
        QTextDocument document;
        auto* leading = new QWidget;
        leading->setFixedSize(200, 36);
        auto* trailing = new QPushButton;
        trailing->setFixedSize(150, 32);
        ComposerFieldCard card({.document = &document, .maxHeight = 140, .leadingActions = {leading},
                                .trailingActions = {trailing}},
                               window.get());
        card.resize(400, 260);
        card.show();
        settle();
        const auto in = [&card](QWidget* w) { return w->rect().translated(w->mapTo(&card, QPoint())); };
        const auto check = [&](bool wrapped) {
            settle();
            EXPECT_EQ(card.actionsWrapped(), wrapped);
            const QRect bar = card.actionBar()->geometry();
            EXPECT_EQ(bar.height(), wrapped ? 84 : 40);
            EXPECT_EQ(bar.bottom(), card.height() - 9);
            for (QWidget* action : {leading, static_cast<QWidget*>(trailing)})
                EXPECT_TRUE(bar.contains(in(action)));
            EXPECT_FALSE(in(leading).intersects(in(trailing)));
            EXPECT_EQ(in(trailing).top() > in(leading).bottom(), wrapped);
            const QRect end = direction == Qt::LeftToRight ? QRect(bar.right(), bar.top(), 1, bar.height())
                                                           : QRect(bar.left(), bar.top(), 1, bar.height());
            EXPECT_TRUE(in(trailing).intersects(end));
            EXPECT_LE(in(card.editor()).bottom(), bar.top());
        };
        check(false);
        card.resize(340, 260);
        check(true);
        card.resize(400, 260);
        check(false);
        trailing->setFixedWidth(250);
        check(true);
    }
}

TEST_F(ComposerTest, LandingPagePresetOffersItsFourKinds)
{
    const std::vector<AttachmentKindOption> kinds = AttachmentPresets::landingPage();
    QStringList rows;
    for (const AttachmentKindOption& kind : kinds) {
        rows << kind.id + QLatin1Char('|') + kind.label + QLatin1Char('|') + kind.icon;
        EXPECT_TRUE(bool(kind.onPick)) << kind.id.toStdString();
    }
    EXPECT_EQ(rows, (QStringList{QStringLiteral("image|Image|add_photo_alternate"),
                                 QStringLiteral("Website|Website|language"), QStringLiteral("store|Store|store"),
                                 QStringLiteral("product|Product|shopping_bag")}));

    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"HTTPS://SHOP.EXAMPLE", ""},
        {"https://shop.example/a b", ""},  // only the start is checked
        {"  http://x  ", ""},
        {"ftp://shop.example", "Enter a valid URL (e.g. https://...)"},
        {"shop.example", "Enter a valid URL (e.g. https://...)"},
        {"https://", "Enter a valid URL (e.g. https://...)"},
        {"https:// x", "Enter a valid URL (e.g. https://...)"},
        {"   ", "Enter a URL"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(attachmentUrlError(QString::fromLatin1(c.text), window.get()), QString::fromLatin1(c.error)) << c.text;
}

// A menu entry is reached by its name: the audio file, the audio address and
// the recording share their kind, not their entry's name.
TEST_F(ComposerTest, EachPresetNamesItsMenuEntriesApart)
{
    const std::pair<const char*, std::vector<AttachmentKindOption>> presets[] = {
        {"productAssistant", AttachmentPresets::productAssistant()},
        {"imageGen", AttachmentPresets::imageGen()},
        {"voiceGen", AttachmentPresets::voiceGen()},
        {"landingPage", AttachmentPresets::landingPage()},
    };
    for (const auto& [preset, kinds] : presets) {
        AttachmentStrip* strip = openStrip({}, {}, kinds);
        QStringList names;
        for (QAction* action : strip->addMenu()->actions())
            names << action->objectName();
        EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size())
            << preset << ": " << names.join(QLatin1String(", ")).toStdString();
        if (QString::fromLatin1(preset) == QLatin1String("productAssistant")) {
            EXPECT_EQ(names, (QStringList{QStringLiteral("attachmentKind_image"), QStringLiteral("attachmentKind_audioFile"),
                                          QStringLiteral("attachmentKind_audioUrl"), QStringLiteral("attachmentKind_record"),
                                          QStringLiteral("attachmentKind_url"), QStringLiteral("attachmentKind_store"),
                                          QStringLiteral("attachmentKind_product")}));
        }
    }
}

TEST_F(ComposerTest, WebsiteKindAsksForAnAddressAndAddsItAsAUrl)
{
    const AttachmentKindOption website = AttachmentPresets::landingPage()[1];
    std::optional<std::vector<Attachment>> picked;
    auto run = [&]() -> QCoro::Task<> {
        auto picking = website.onPick(window.get());
        picked = co_await std::move(picking);
    };
    auto task = run();
    advance(400);
    auto* field = find<QLineEdit>(QStringLiteral("attachmentUrlField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), QStringLiteral("https://..."));
    field->setText(QStringLiteral("shop.example"));
    QTest::keyClick(field, Qt::Key_Return);
    advance(400);
    EXPECT_FALSE(picked);  // the check keeps the dialog open
    EXPECT_EQ(find<QLabel>(QStringLiteral("attachmentUrlError"))->text(),
              QStringLiteral("Enter a valid URL (e.g. https://...)"));
    field->setText(QStringLiteral("  https://shop.example/page  "));
    QTest::keyClick(field, Qt::Key_Return);
    advance(400);
    ASSERT_TRUE(picked);
    ASSERT_EQ(picked->size(), 1u);
    EXPECT_EQ((*picked)[0], (Attachment{.kind = AttachmentKind::url, .value = "https://shop.example/page", .label = ""}));
}

TEST_F(ComposerTest, ImageKindAddsThePickedFilesInOrder)
{
    const AttachmentKindOption image = AttachmentPresets::landingPage()[0];
    std::optional<std::vector<Attachment>> picked;
    auto run = [&]() -> QCoro::Task<> {
        auto picking = image.onPick(window.get());
        picked = co_await std::move(picking);
    };
    auto task = run();
    advance(400);
    auto* picker = find<MediaPickerDialog>(QStringLiteral("mediaPicker"));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->session()->folder(), QStringLiteral("/ai/refs"));
    EXPECT_TRUE(picker->session()->options().allowMultiSelect);
    const FileSelection selection = picker->session()->selection();
    for (const char* name : {"c.png", "a.jpg", "notes.pdf", "b.webp"})
        selection->push_back(FileObject{.name = name, .path = std::string("ai/refs/") + name});
    emit picker->session()->changed();
    click(find<QPushButton>(QStringLiteral("mediaPickerSave")));
    advance(400);
    ASSERT_TRUE(picked);
    std::vector<std::string> values;
    for (const Attachment& a : *picked) {
        EXPECT_EQ(a.kind, AttachmentKind::image);
        EXPECT_EQ(a.label, std::optional<std::string>(""));
        values.push_back(a.value);
    }
    const auto url = [](const char* name) { return FileObject{.name = name, .path = std::string("ai/refs/") + name}.url(); };
    EXPECT_EQ(values, (std::vector<std::string>{url("c.png"), url("a.jpg"), url("b.webp")}));
}

TEST_F(ComposerTest, StripReportsWholeListsForAddSuggestionAndRemove)
{
    const Attachment logo = attachment(AttachmentKind::image, "https://cdn.example/logo.png", "Logo");
    const Attachment product = attachment(AttachmentKind::product, "p1", "Shoe");
    const Attachment sameAsLogo = attachment(AttachmentKind::image, "https://cdn.example/logo.png", "Other label");
    const Attachment store = attachment(AttachmentKind::store, "s1", "Main store");
    const Attachment a = attachment(AttachmentKind::url, "https://a.example");
    const Attachment b = attachment(AttachmentKind::url, "https://b.example");
    AttachmentStrip* strip = openStrip({logo, product}, {sameAsLogo, store},
                                       {instantKind(QStringLiteral("url"), {a, b}),
                                        instantKind(QStringLiteral("Record"), {})});

    // Without a record button the menu offers recording; the suggestion matching an attachment is not offered.
    QStringList entries;
    for (QAction* action : strip->addMenu()->actions())
        entries << action->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("url"), QStringLiteral("Record")}));
    EXPECT_EQ(chips(QStringLiteral("suggestionChip")).size(), 1);
    EXPECT_EQ(chips(QStringLiteral("attachmentChip")).size(), 2);

    // Picking adds after the current list.
    strip->addMenu()->actions()[0]->trigger();
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), (std::vector<Attachment>{logo, product, a, b}));

    // Tapping a suggestion adds it at the end; it is offered no more.
    QWidget* suggestion = chips(QStringLiteral("suggestionChip")).value(0);
    ASSERT_NE(suggestion, nullptr);
    click(suggestion);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back(), (std::vector<Attachment>{logo, product, a, b, store}));
    EXPECT_TRUE(chips(QStringLiteral("suggestionChip")).isEmpty());
    strip->addSuggestion(store);
    EXPECT_EQ(reports.size(), 2u);

    // Removing drops one entry.
    QWidget* second = chips(QStringLiteral("attachmentChip")).value(1);
    ASSERT_NE(second, nullptr);
    click(second->findChild<QToolButton*>(QStringLiteral("chipRemove")));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports.back(), (std::vector<Attachment>{logo, a, b, store}));
    strip->remove(9);  // outside the list: nothing
    EXPECT_EQ(reports.size(), 3u);
}

// The chips answer the keys as the mouse: Enter or Space on a suggestion adds
// it, on an attachment opens its label dialog.
TEST_F(ComposerTest, ChipsAreTabStopsThatTheKeysTap)
{
    const Attachment logo = attachment(AttachmentKind::image, "https://cdn.example/logo.png", "Logo");
    const Attachment store = attachment(AttachmentKind::store, "s1", "Main store");
    openStrip({logo}, {store});
    QWidget* suggestion = chips(QStringLiteral("suggestionChip")).value(0);
    ASSERT_NE(suggestion, nullptr);
    EXPECT_TRUE(suggestion->focusPolicy() & Qt::TabFocus);
    suggestion->setFocus(Qt::TabFocusReason);
    QTest::keyClick(suggestion, Qt::Key_Space);
    settle();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back(), (std::vector<Attachment>{logo, store}));

    QWidget* chip = chips(QStringLiteral("attachmentChip")).value(0);
    ASSERT_NE(chip, nullptr);
    chip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(chip, Qt::Key_Return);
    advance(400);
    auto* field = find<QLineEdit>(QStringLiteral("attachmentLabelField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Logo"));
    QTest::keyClick(field, Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(ComposerTest, StripRelabelsThroughTheLabelDialog)
{
    const Attachment logo = attachment(AttachmentKind::image, "https://cdn.example/logo.png", "Logo");
    const Attachment site = Attachment{.kind = AttachmentKind::url, .value = "https://a.example", .prompt = "tone"};
    openStrip({logo, site});

    click(chips(QStringLiteral("attachmentChip")).value(1));
    advance(400);
    auto* field = find<QLineEdit>(QStringLiteral("attachmentLabelField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QString());
    field->setText(QStringLiteral("  Our site "));
    QTest::keyClick(field, Qt::Key_Return);
    advance(400);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.back()[1], (Attachment{.kind = AttachmentKind::url, .value = "https://a.example",
                                             .label = "Our site", .prompt = "tone"}));
    EXPECT_EQ(reports.back()[0], logo);

    // An empty label is kept as empty, and the chip shows the word of its type.
    click(chips(QStringLiteral("attachmentChip")).value(0));
    advance(400);
    field = find<QLineEdit>(QStringLiteral("attachmentLabelField"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("Logo"));
    field->clear();
    QTest::keyClick(field, Qt::Key_Return);
    advance(400);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports.back()[0].label, std::optional<std::string>(""));
    EXPECT_EQ(selvo::testing::withoutDirectionMarks(
                  chips(QStringLiteral("attachmentChip")).value(0)->findChild<QLabel*>(QStringLiteral("chipLabel"))->text()),
              QStringLiteral("Image"));

    // A list that shrank while the dialog was open is not written past its end.
    auto editing = current->editLabel(1);
    advance(400);
    current->setAttachments({logo});
    field = find<QLineEdit>(QStringLiteral("attachmentLabelField"));
    ASSERT_NE(field, nullptr);
    QTest::keyClick(field, Qt::Key_Return);
    advance(400);
    EXPECT_EQ(reports.size(), 2u);
}

// The list may change while the label dialog is open (an upload answered, a
// chip removed): the label goes to the chip it was typed for, where it is
// now, and never over another chip.
TEST_F(ComposerTest, ALabelGoesToItsOwnChipWhereverTheListMovedIt)
{
    const Attachment logo = attachment(AttachmentKind::image, "https://cdn.example/logo.png", "Logo");
    const Attachment site = Attachment{.kind = AttachmentKind::url, .value = "https://a.example", .prompt = "tone"};
    const Attachment other = attachment(AttachmentKind::product, "p1", "Shoe");
    Attachment named = site;
    named.label = "Our site";
    const struct {
        const char* how;
        std::vector<Attachment> meanwhile;
        std::optional<std::vector<Attachment>> reported;  // none: nothing written
    } cases[] = {
        {"moved", {site, logo}, std::vector<Attachment>{named, logo}},
        {"replaced", {logo, other}, std::nullopt},
        {"shrunk", {logo}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        openStrip({logo, site});
        reports.clear();
        auto editing = current->editLabel(1);
        advance(400);
        current->setAttachments(c.meanwhile);
        auto* field = find<QLineEdit>(QStringLiteral("attachmentLabelField"));
        ASSERT_NE(field, nullptr);
        field->setText(QStringLiteral("Our site"));
        QTest::keyClick(field, Qt::Key_Return);
        advance(400);
        if (c.reported) {
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_EQ(reports.back(), *c.reported);
        } else {
            EXPECT_TRUE(reports.empty());
        }
        delete current;
        settle();
    }
}

// A blank label shows the word of the type in the window's language, and
// follows a switch of it.
TEST_F(ComposerTest, BlankLabelsShowTheWordOfTheTypeInTheWindowsLanguage)
{
    const struct {
        AttachmentKind kind;
        std::optional<std::string> label;
        const char* fr;
        const char* en;
    } cases[] = {
        {AttachmentKind::audio, std::nullopt, "Audio", "Audio"}, {AttachmentKind::image, "  ", "Image", "Image"},
        {AttachmentKind::product, "", "Produit", "Product"},     {AttachmentKind::store, std::nullopt, "Boutique", "Store"},
        {AttachmentKind::url, std::nullopt, "URL", "URL"},       {AttachmentKind::url, " Site ", " Site ", " Site "},
    };
    open(800, 600, Language::fr);
    std::vector<Attachment> shown;
    for (const auto& c : cases)
        shown.push_back(Attachment{.kind = c.kind, .value = "v" + std::to_string(shown.size()), .label = c.label});
    openStrip(shown);
    const auto labels = [&] {
        QStringList texts;
        for (QLabel* label : current->findChildren<QLabel*>(QStringLiteral("chipLabel")))
            texts << selvo::testing::withoutDirectionMarks(label->text());
        return texts;
    };
    QStringList fr, en;
    for (const auto& c : cases)
        fr << QString::fromUtf8(c.fr), en << QString::fromUtf8(c.en);
    EXPECT_EQ(labels(), fr);
    selvo::testing::runTask(scope->setLanguage(Language::en));
    ASSERT_TRUE(selvo::testing::waitUntil([&] { return labels() == en; })) << labels().join(QLatin1Char('|')).toStdString();
}

// A small page: a composer card with its strip and action bar, as the tools use it.
TEST_F(ComposerTest, GalleryScreenshotsOfACardWithAStrip)
{
    for (const auto& [language, code] : {std::pair{Language::ar, "ar"}, std::pair{Language::fr, "fr"},
                                         std::pair{Language::en, "en"}}) {
        open(720, 400, language);
        auto* images = scope->addHolder<ImageCache>(new FakeImageCache);
        QImage picture(72, 72, QImage::Format_RGB32);
        picture.fill(QColor(0xD9, 0xA4, 0x41));
        static_cast<FakeImageCache*>(images)->insertImage(QStringLiteral("https://cdn.example/shoe.png"), picture);
        const auto& landing = aiKitTranslations(window.get()).imageLandingPageGen();
        QTextDocument document;
        auto* backdrop = new QWidget(window.get());
        backdrop->setGeometry(window->rect());
        backdrop->setAutoFillBackground(true);
        QPalette shade = backdrop->palette();
        shade.setColor(QPalette::Window, scope->theme().colors.surfaceContainerHigh);
        backdrop->setPalette(shade);
        backdrop->show();
        auto* page = new QWidget(window.get());
        page->setGeometry(24, 24, 672, 352);
        auto* strip = new AttachmentStrip(
            {.types = AttachmentPresets::landingPage(),
             .attachments = {attachment(AttachmentKind::image, "https://cdn.example/shoe.png", "Shoe photo"),
                             attachment(AttachmentKind::product, "p1", "Running shoe"),
                             attachment(AttachmentKind::url, "https://shop.example/about")},
             .suggestions = {attachment(AttachmentKind::store, "s1", "Main store")},
             .insets = QMargins(12, 12, 12, 0)},
            page);
        auto* templateButton = new QPushButton(glyphIcon(icons::rounded("dashboard"), scope->theme().colors.onSecondaryContainer, 18),
                                              landing.templates().chooseTemplate(), page);
        templateButton->setProperty("variant", QStringLiteral("tonal"));
        templateButton->setFixedHeight(40);
        auto* settingsButton = new QPushButton(page);
        settingsButton->setProperty("variant", QStringLiteral("tonal"));
        settingsButton->setFixedSize(40, 40);
        settingsButton->setToolTip(landing.options().generationSettings());
        settingsButton->setIcon(glyphIcon(icons::rounded("tune"), scope->theme().colors.onSecondaryContainer, 20));
        auto* card = new ComposerFieldCard({.document = &document,
                                            .hintText = landing.input().enterProductBrandStoreInformation(),
                                            .attachmentStrip = strip,
                                            .minHeight = 80,
                                            .maxHeight = 180,
                                            .borderRadius = 28,
                                            .pasteShortcuts = true,
                                            .onPaste = [] {},
                                            .leadingActions = {templateButton},
                                            .trailingActions = {settingsButton}},
                                           page);
        card->setGeometry(page->rect());
        page->show();
        settle();
        advance(2300);  // every word of the hint in view
        shot(QStringLiteral("ai_kit_composer_card_") + code);
        document.setPlainText(QStringLiteral("A bold page for our new running shoe.\nShow the sole and the colours."));
        shot(QStringLiteral("ai_kit_composer_card_text_") + code);

        // The two dialogs the strip opens.
        auto labelling = strip->editLabel(0);
        advance(400);
        shot(QStringLiteral("ai_kit_attachment_label_dialog_") + code);
        QTest::keyClick(find<QLineEdit>(QStringLiteral("attachmentLabelField")), Qt::Key_Escape);
        advance(400);
        auto asking = showAttachmentUrlDialog(window.get(), QStringLiteral("Add Website"), QStringLiteral("https://..."));
        advance(400);
        auto* address = find<QLineEdit>(QStringLiteral("attachmentUrlField"));
        address->setText(QStringLiteral("shop.example"));
        QTest::keyClick(address, Qt::Key_Return);
        advance(400);
        shot(QStringLiteral("ai_kit_attachment_url_dialog_") + code);
        QTest::keyClick(address, Qt::Key_Escape);
        advance(400);
        window.reset();  // while the document its editor shows is still there
    }
}

}  // namespace
}  // namespace selvo::ui
