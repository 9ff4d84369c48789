// The body editor and page on a root view: the document shown and read back,
// the toolbar's enabling, image insertion, delete and edit of image blocks,
// typing shortcuts, the page's close guard, "Update" and AI content.
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_merchant_store_products_create_view.h"
#include "selvo_deroruda/src/catalogue/product_body/body_editor.h"
#include "selvo_deroruda/src/catalogue/product_body/body_image_object.h"
#include "selvo_deroruda/src/catalogue/product_body/body_page.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_reader.h"
#include "selvo_deroruda/src/catalogue/product_body/markdown_writer.h"
#include "selvo_deroruda/src/catalogue/product_body/text_document_mapping.h"
#include "selvo_deroruda/src/catalogue/product_editor/markdown_preview.h"
#include "selvo_deroruda/src/kit/core/focus_ring.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/animated_snack_bar.h"
#include "selvo_deroruda/src/kit/widgets/snack_bar.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

// Failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace selvo::ui::testing {
namespace {

using namespace selvo::body;

class BodyEditorTest : public KitFixture {
protected:
    SelvoProductBodyEditor* makeEditor(const QString& markdown) { return makeEditor(readMarkdown(markdown)); }
    SelvoProductBodyEditor* makeEditor(const BodyDocument& document)
    {
        changes.clear();
        auto* e = new SelvoProductBodyEditor(document, [this](const BodyDocument& d) {
            changes.push_back(bodyMarkdownOf(d));
        }, window.get());
        e->setGeometry(0, 0, 800, 600);
        e->show();
        settle();
        return e;
    }
    QToolButton* button(SelvoProductBodyEditor* e, const char* name) const
    {
        return e->toolbar()->findChild<QToolButton*>(QString::fromLatin1(name));
    }
    QString snackText() const
    {
        AnimatedSnackBar* bar = scope->snackBars()->current();
        if (!bar)
            return {};
        QStringList parts;
        for (auto* label : bar->findChildren<QLabel*>())
            parts << label->text();
        return parts.join(QLatin1Char(' '));
    }

    std::vector<QString> changes;
};

TEST_F(BodyEditorTest, ShowsAndReadsBackTheDocument)
{
    const char* bodies[] = {
        "# Title\n\nSome **bold**, *it*, ~s~, \u00acu\u00ac and `code` with [a **link**](https://x.test).",
        "  * a\n    * b\n\n  1. c\n\nafter",
        "> quote\n\n```\nint x;\nint y;\n```\n\n---\n\nend",
        "a\nb",
        "text\n\n![alt](https://x.test/a.png =300x200)\n\n## Two",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const BodyDocument in = readMarkdown(QString::fromUtf8(body));
        auto* e = makeEditor(in);
        const BodyDocument out = e->document();
        EXPECT_TRUE(sameContent(in, out)) << bodyMarkdownOf(out).toStdString();
        EXPECT_EQ(out.blocks.front().id.toStdString(), in.blocks.front().id.toStdString());
        EXPECT_TRUE(changes.empty());
        delete e;
    }
}

TEST_F(BodyEditorTest, ToolbarFollowsTheSelection)
{
    auto* e = makeEditor(QStringLiteral("abc\n\ndef"));
    EXPECT_FALSE(e->selection());
    EXPECT_FALSE(e->toolbar()->isVisible());

    // A range over two blocks: insert image and the four styles only.
    const BodyDocument d = e->document();
    QTextCursor c(e->textEdit()->document());
    c.setPosition(1);
    c.setPosition(6, QTextCursor::KeepAnchor);
    e->textEdit()->setTextCursor(c);
    e->placeCaret(d.blocks[0].id, 1);
    c.setPosition(1);
    c.setPosition(6, QTextCursor::KeepAnchor);
    e->textEdit()->setTextCursor(c);
    settle();
    EXPECT_TRUE(e->toolbar()->isVisible());
    for (const char* on : {"toolbarInsertImage", "toolbarBold", "toolbarItalics", "toolbarUnderline", "toolbarStrikethrough"})
        EXPECT_TRUE(button(e, on)->isEnabled()) << on;
    for (const char* off : {"toolbarHeading1", "toolbarHeading2", "toolbarParagraph", "toolbarOrderedList",
                            "toolbarUnorderedList", "toolbarBlockquote", "toolbarHorizontalRule"})
        EXPECT_FALSE(button(e, off)->isEnabled()) << off;

    // The hide button clears the selection and the toolbar with it.
    click(button(e, "toolbarHideKeyboard"));
    EXPECT_FALSE(e->selection());
    EXPECT_FALSE(e->toolbar()->isVisible());
}

TEST_F(BodyEditorTest, RuleButtonOnlyInAnEmptyParagraph)
{
    auto* e = makeEditor(QStringLiteral("abc\n\n# H"));
    // Make an empty paragraph at the end of "abc".
    e->placeCaret(e->document().blocks[0].id, 3);
    QTest::keyClick(e->textEdit(), Qt::Key_Return);
    settle();
    EXPECT_TRUE(button(e, "toolbarHorizontalRule")->isEnabled());
    QTest::keyClicks(e->textEdit(), QStringLiteral("x"));
    settle();
    EXPECT_FALSE(button(e, "toolbarHorizontalRule")->isEnabled());

    e->placeCaret(e->document().blocks.back().id, 0);
    settle();
    EXPECT_FALSE(button(e, "toolbarHeading1")->isEnabled());
    EXPECT_TRUE(button(e, "toolbarHeading2")->isEnabled());
    EXPECT_TRUE(button(e, "toolbarParagraph")->isEnabled());
}

TEST_F(BodyEditorTest, StylesAndBlockConversions)
{
    auto* e = makeEditor(QStringLiteral("abc"));
    const QString id = e->document().blocks[0].id;
    e->placeCaret(id, 0);
    QTextCursor c = e->textEdit()->textCursor();
    c.setPosition(3, QTextCursor::KeepAnchor);
    e->textEdit()->setTextCursor(c);
    click(button(e, "toolbarBold"));
    click(button(e, "toolbarItalics"));
    EXPECT_EQ(changes.back(), QStringLiteral("***abc***"));
    EXPECT_TRUE(button(e, "toolbarBold")->property("active").toBool());
    click(button(e, "toolbarBold"));
    EXPECT_EQ(changes.back(), QStringLiteral("*abc*"));

    struct Step final {
        const char* button;
        const char* markdown;
    };
    const Step steps[] = {
        {"toolbarHeading1", "# *abc*"},
        {"toolbarUnorderedList", "  * *abc*"},
        {"toolbarOrderedList", "  1. *abc*"},
        {"toolbarBlockquote", "> *abc*"},
        {"toolbarHeading2", "## *abc*"},
        {"toolbarParagraph", "*abc*"},
    };
    for (const Step& s : steps) {
        click(button(e, s.button));
        EXPECT_EQ(changes.back(), QString::fromUtf8(s.markdown)) << s.button;
    }
    EXPECT_EQ(e->document().blocks[0].id, id);
}

TEST_F(BodyEditorTest, TypingShortcutsAndLineBreaks)
{
    struct Case final {
        const char* typed;
        const char* markdown;
    };
    const Case cases[] = {
        {"# Big", "# Big"},
        {"### Small", "### Small"},
        {"- item", "  * item"},
        {"1. first", "  1. first"},
        {"> said", "> said"},
        {"--- ", "---\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        auto* e = makeEditor(QString());
        e->placeCaret(e->document().blocks[0].id, 0);
        QTest::keyClicks(e->textEdit(), QString::fromUtf8(k.typed));
        settle();
        EXPECT_EQ(changes.empty() ? QString() : changes.back(), QString::fromUtf8(k.markdown));
        delete e;
    }

    // Shift+Enter is a line break; it is written as a hard break and read back as a line feed.
    auto* e = makeEditor(QStringLiteral("a"));
    e->placeCaret(e->document().blocks[0].id, 1);
    QTest::keyClick(e->textEdit(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(e->textEdit(), QStringLiteral("b"));
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), QStringLiteral("a  \nb"));
    EXPECT_EQ(readMarkdown(changes.back()).blocks[0].paragraph()->text.text, QStringLiteral("a\nb"));
}

TEST_F(BodyEditorTest, InsertingImages)
{
    // Caret in the only list item: an empty paragraph after it, then another and the image.
    auto* e = makeEditor(QStringLiteral("- item"));
    e->placeCaret(e->document().blocks[0].id, 2);
    e->setImagePicker([](QWidget*) -> QCoro::Task<std::optional<QStringList>> {
        co_return QStringList{QStringLiteral("https://x.test/u.png")};
    });
    selvo::testing::runTask(e->showInsertImageDialog());
    settle();
    BodyDocument d = e->document();
    ASSERT_EQ(d.blocks.size(), 4u);
    EXPECT_TRUE(d.blocks[0].listItem());
    EXPECT_EQ(d.blocks[1].paragraph()->text.text, QString());
    EXPECT_EQ(d.blocks[2].paragraph()->text.text, QString());
    EXPECT_EQ(d.blocks[3].image()->url, QStringLiteral("https://x.test/u.png"));
    EXPECT_EQ(changes.back(), QStringLiteral("  * item\n\n\n\n\n\n\n![](https://x.test/u.png)\n"));

    // Caret inside a paragraph: the image splits it there.
    e = makeEditor(QStringLiteral("abcd"));
    e->placeCaret(e->document().blocks[0].id, 2);
    e->insertImages({QStringLiteral("https://x.test/v.png")});
    d = e->document();
    ASSERT_EQ(d.blocks.size(), 3u);
    EXPECT_EQ(d.blocks[0].paragraph()->text.text, QStringLiteral("ab"));
    EXPECT_TRUE(d.blocks[1].image());
    EXPECT_EQ(d.blocks[2].paragraph()->text.text, QStringLiteral("cd"));

    // Several chosen at once go in the order chosen, each after the one
    // before; a bad address among them is reported and skipped.
    struct Case {
        const char* markdown;
        int caretOffset;
        QStringList urls;
        QStringList order;  // image urls as the document holds them
    };
    const Case cases[] = {
        {"abcd", 2, {"https://x.test/1.png", "https://x.test/2.png", "https://x.test/3.png"},
         {"https://x.test/1.png", "https://x.test/2.png", "https://x.test/3.png"}},
        {"abcd", 4, {"https://x.test/1.png", "", "https://x.test/3.png"}, {"https://x.test/1.png", "https://x.test/3.png"}},
        {"- item", 2, {"https://x.test/1.png", "https://x.test/2.png"}, {"https://x.test/1.png", "https://x.test/2.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markdown);
        e = makeEditor(QString::fromUtf8(c.markdown));
        e->placeCaret(e->document().blocks[0].id, c.caretOffset);
        const QStringList urls = c.urls;
        e->setImagePicker([urls](QWidget*) -> QCoro::Task<std::optional<QStringList>> { co_return urls; });
        selvo::testing::runTask(e->showInsertImageDialog());
        settle();
        QStringList order;
        for (const Block& block : e->document().blocks)
            if (block.image())
                order << block.image()->url;
        EXPECT_EQ(order, c.order);
        if (c.caretOffset == 2 && c.markdown[0] == 'a') {
            EXPECT_EQ(e->document().blocks.back().paragraph()->text.text, QStringLiteral("cd"));
        }
    }

    // An empty address: the red message and no change.
    const std::size_t before = changes.size();
    e->insertImages({QString()});
    settle();
    EXPECT_EQ(changes.size(), before);
    EXPECT_TRUE(snackText().contains(QStringLiteral("Invalid image URL"))) << snackText().toStdString();
}

TEST_F(BodyEditorTest, ImageDeleteAndEditAreUndoableChanges)
{
    auto* e = makeEditor(QStringLiteral("abc\n\n![a](https://x.test/a.png)\n\nend"));
    const QString imageId = e->document().blocks[1].id;
    e->deleteImage(imageId);
    settle();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), QStringLiteral("abc\n\nend"));
    e->textEdit()->undo();
    settle();
    EXPECT_EQ(changes.back(), QStringLiteral("abc\n\n\n![a](https://x.test/a.png)\n\nend"));
    EXPECT_EQ(e->document().blocks[1].id, imageId);

    // Edit: the dialog uploads under products/<block id>; the block keeps its place and id.
    QString askedFolder;
    e->setImageUpdater([&askedFolder](QWidget*, QString, QString folder) -> QCoro::Task<std::optional<std::optional<QString>>> {
        askedFolder = folder;
        co_return std::optional<QString>(QStringLiteral("https://x.test/new.png"));
    });
    selvo::testing::runTask(e->editImage(imageId));
    settle();
    EXPECT_EQ(askedFolder, QStringLiteral("products/") + imageId);
    static const QRegularExpression v4(QStringLiteral("^products/[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    EXPECT_TRUE(v4.match(askedFolder).hasMatch()) << askedFolder.toStdString();
    BodyDocument d = e->document();
    ASSERT_EQ(d.blocks.size(), 3u);
    EXPECT_EQ(d.blocks[1].id, imageId);
    EXPECT_EQ(d.blocks[1].image()->url, QStringLiteral("https://x.test/new.png"));
    EXPECT_EQ(d.blocks[1].image()->alt, QString());
    EXPECT_EQ(changes.back(), QStringLiteral("abc\n\n\n![](https://x.test/new.png)\n\nend"));

    // Submitting with the image removed deletes the block.
    e->setImageUpdater([](QWidget*, QString, QString) -> QCoro::Task<std::optional<std::optional<QString>>> {
        co_return std::optional<QString>();
    });
    selvo::testing::runTask(e->editImage(imageId));
    settle();
    EXPECT_EQ(changes.back(), QStringLiteral("abc\n\nend"));
}

TEST_F(BodyEditorTest, ImageButtonsAreClickable)
{
    auto* e = makeEditor(QStringLiteral("![a](https://x.test/a.png)\n\nend"));
    QTextEdit* edit = e->textEdit();
    QImage frame(edit->viewport()->size(), QImage::Format_ARGB32);
    edit->viewport()->render(&frame);  // painting places the buttons
    const QString id = e->document().blocks[0].id;
    auto* images = edit->findChild<BodyImageObject*>();
    ASSERT_NE(images, nullptr);
    const QRectF remove = images->removeButtonRect(id);
    ASSERT_FALSE(remove.isEmpty());
    EXPECT_GT(remove.left(), images->editButtonRect(id).left());  // the end side, left to right
    QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, remove.center().toPoint());
    settle();
    ASSERT_FALSE(changes.empty());
    EXPECT_EQ(changes.back(), QStringLiteral("end"));
    EXPECT_EQ(e->document().find(id), nullptr);
}

class BodyPageTest : public BodyEditorTest {
protected:
    ProductBodyEditor* openPage(const QString& body)
    {
        result.reset();
        done = false;
        [](QWidget* context, QString body, BodyPageTest* self) -> QCoro::Task<> {
            self->result = co_await openProductBodyEditor(context, body, &self->page);
            self->done = true;
        }(window.get(), body, this);
        advance(400);
        return page;
    }
    Route* dialog() const
    {
        for (auto* route : window->findChildren<Route*>())
            if (!route->isCompleted() && route->inherits("selvo::ui::DialogRoute"))
                return route;
        return nullptr;
    }
    QPushButton* dialogButton(const QString& text) const
    {
        Route* r = dialog();
        if (!r)
            return nullptr;
        for (auto* b : r->findChildren<QPushButton*>())
            if (b->text() == text)
                return b;
        return nullptr;
    }

    ProductBodyEditor* page = nullptr;
    std::optional<QString> result;
    bool done = false;
};

// The starter is a heading and a line in the merchant's language (it was
// Arabic in every language).
TEST_F(BodyPageTest, EmptyBodyOpensOnTheStarterAndUpdateReturnsItUnchanged)
{
    const struct {
        Language language;
        const char* heading;
        const char* line;
    } cases[] = {{Language::fr, "Titre du produit", "Saisissez les détails du produit ici..."},
                 {Language::en, "Product title", "Enter the product details here..."},
                 {Language::ar, "عنوان المنتج", "أدخل تفاصيل المنتج هنا..."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        openPage(QString());
        const BodyDocument d = page->editor()->document();
        ASSERT_EQ(d.blocks.size(), 2u);
        EXPECT_EQ(d.blocks[0].paragraph()->type, ParagraphType::heading1);
        EXPECT_EQ(d.blocks[0].paragraph()->text.text, QString::fromUtf8(c.heading));
        EXPECT_EQ(d.blocks[1].paragraph()->text.text, QString::fromUtf8(c.line));
        EXPECT_FALSE(page->hasUnsavedChanges());
        click(page->findChild<QPushButton*>(QStringLiteral("bodyUpdate")));
        advance(400);
        ASSERT_TRUE(done);
        EXPECT_EQ(result, QString());
    }

    // Byte for byte, without an edit.
    openPage(QStringLiteral("x\r\ny  "));
    click(page->findChild<QPushButton*>(QStringLiteral("bodyUpdate")));
    advance(400);
    EXPECT_EQ(result, QStringLiteral("x\r\ny  "));
}

// The page stands over the whole window, also a tall one and after a resize
// (it took its editor's height, the window's lower third).
TEST_F(BodyPageTest, PageFillsTheWindowHeight)
{
    open(900, 1400);
    openPage(QStringLiteral("body"));
    ASSERT_NE(page, nullptr);
    const auto covers = [this] {
        const QRect placed(page->mapTo(window.get(), QPoint(0, 0)), page->size());
        return placed == window->rect();
    };
    EXPECT_TRUE(covers()) << page->height() << " of " << window->height();
    window->resize(700, 1800);
    advance(400);
    EXPECT_TRUE(covers()) << page->height() << " of " << window->height();
}

TEST_F(BodyPageTest, EscapeAfterAnEditAsksFirst)
{
    openPage(QStringLiteral("body"));
    // Without a change, the close button closes at once.
    click(page->findChild<QToolButton*>(QStringLiteral("bodyClose")));
    advance(400);
    EXPECT_TRUE(done);
    EXPECT_FALSE(result);

    openPage(QStringLiteral("body"));
    page->editor()->placeCaret(page->editor()->document().blocks[0].id, 4);
    QTest::keyClicks(page->editor()->textEdit(), QStringLiteral("!"));
    EXPECT_TRUE(page->hasUnsavedChanges());
    QTest::keyClick(page->editor()->textEdit(), Qt::Key_Escape);
    advance(400);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_NE(dialog()->findChild<QLabel*>(), nullptr);
    bool titled = false;
    for (auto* label : dialog()->findChildren<QLabel*>())
        titled = titled || label->text() == QStringLiteral("Discard changes?");
    EXPECT_TRUE(titled);
    click(dialogButton(QStringLiteral("Cancel")));
    advance(400);
    EXPECT_FALSE(done);
    EXPECT_EQ(page->currentBody(), QStringLiteral("body!"));

    QTest::keyClick(page->editor()->textEdit(), Qt::Key_Escape);
    advance(400);
    click(dialogButton(QStringLiteral("Discard")));
    advance(400);
    EXPECT_TRUE(done);
    EXPECT_FALSE(result);
}

TEST_F(BodyPageTest, AppliedAiContentIsShownAndKeptByTheNextEdit)
{
    openPage(QStringLiteral("old"));
    std::optional<QString> given;
    page->setAiDialog([&given](QWidget*, std::optional<QString> initial, std::function<void(const QString&)> apply) {
        given = initial;
        apply(QStringLiteral("# New\n\nGenerated"));
    });
    click(page->findChild<QToolButton*>(QStringLiteral("bodyAi")));
    settle();
    EXPECT_EQ(given, QStringLiteral("old"));
    EXPECT_EQ(page->currentBody(), QStringLiteral("# New\n\nGenerated"));
    const BodyDocument shown = page->editor()->document();
    ASSERT_EQ(shown.blocks.size(), 2u);
    EXPECT_EQ(shown.blocks[0].paragraph()->text.text, QStringLiteral("New"));

    page->editor()->placeCaret(shown.blocks[1].id, 9);
    QTest::keyClicks(page->editor()->textEdit(), QStringLiteral("!"));
    EXPECT_EQ(page->currentBody(), QStringLiteral("# New\n\nGenerated!"));
    click(page->findChild<QPushButton*>(QStringLiteral("bodyUpdate")));
    advance(400);
    EXPECT_EQ(result, QStringLiteral("# New\n\nGenerated!"));
}

TEST_F(BodyPageTest, PageStoresImagesOnLinesOfTheirOwn)
{
    openPage(QStringLiteral("abc"));
    page->editor()->placeCaret(page->editor()->document().blocks[0].id, 3);
    page->editor()->insertImages({QStringLiteral("u")});
    // The image's paragraph had the caret at its end: the image follows it.
    EXPECT_EQ(page->currentBody(), QStringLiteral("abc\n\n\n![](u)\n"));
}

// The toolbar's buttons are Tab stops between the page's bar and the text, in
// reading order (right to left in Arabic), each showing the focus mark; Space
// and Enter press them and the focus stays; hiding it by the keys gives the
// focus back to the text.
TEST_F(BodyPageTest, KeysWalkAndPressTheToolbar)
{
    for (const Language language : {Language::en, Language::ar}) {
        SCOPED_TRACE(int(language));
        open(1100, 720, language);
        openPage(QStringLiteral("abc"));
        SelvoProductBodyEditor* e = page->editor();
        QTextEdit* text = e->textEdit();
        text->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(e->toolbar()->isVisible());
        const auto focus = [] { return QApplication::focusWidget(); };
        const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QTest::keyClick(focus(), key, modifiers);
            settle();
        };

        // Back from the text: the toolbar from its end, then the bar's Update.
        QList<QWidget*> back;
        for (press(Qt::Key_Backtab, Qt::ShiftModifier); e->toolbar()->isAncestorOf(focus()) && back.size() < 20;
             press(Qt::Key_Backtab, Qt::ShiftModifier))
            back.prepend(focus());
        EXPECT_EQ(focus(), page->findChild<QPushButton*>(QStringLiteral("bodyUpdate")));
        QList<QWidget*> enabled;
        for (QToolButton* b : e->toolbar()->findChildren<QToolButton*>())
            if (b->isEnabled())
                enabled << b;
        ASSERT_EQ(back.size(), enabled.size());
        EXPECT_EQ(back.front()->objectName(), QStringLiteral("toolbarInsertImage"));
        EXPECT_EQ(back.back()->objectName(), QStringLiteral("toolbarHideKeyboard"));
        const bool rtl = language == Language::ar;
        for (qsizetype i = 1; i < back.size(); ++i) {
            const int before = back[i - 1]->mapTo(window.get(), QPoint()).x();
            const int after = back[i]->mapTo(window.get(), QPoint()).x();
            EXPECT_TRUE(rtl ? after < before : after > before) << back[i]->objectName().toStdString();
        }

        // On from the bar, in the same order, into the text.
        QList<QWidget*> onward;
        for (press(Qt::Key_Tab); e->toolbar()->isAncestorOf(focus()) && onward.size() < 20; press(Qt::Key_Tab)) {
            EXPECT_EQ(focusRingTarget(), focus());
            onward << focus();
        }
        EXPECT_EQ(onward, back);
        EXPECT_EQ(focus(), text);

        // Space and Enter press the button reached; the focus stays on it.
        const auto reach = [&](QWidget* target) {
            for (int i = 0; i < 20 && focus() != target; ++i)
                press(Qt::Key_Tab);
            return focus() == target;
        };
        for (const auto& [name, key] : {std::pair{"toolbarBold", Qt::Key_Space}, {"toolbarItalics", Qt::Key_Return}}) {
            QToolButton* target = button(e, name);
            ASSERT_TRUE(reach(target)) << name;
            press(key);
            EXPECT_TRUE(target->property("active").toBool()) << name;
            EXPECT_EQ(focus(), target) << name;
        }

        // A button its own press disables (the paragraph now a list) gives the focus back to the text.
        ASSERT_TRUE(reach(button(e, "toolbarUnorderedList")));
        press(Qt::Key_Space);
        EXPECT_FALSE(button(e, "toolbarUnorderedList")->isEnabled());
        EXPECT_EQ(focus(), text);

        // Hidden by the keys: the text has the focus, the toolbar back at the next key there.
        ASSERT_TRUE(reach(button(e, "toolbarHideKeyboard")));
        press(Qt::Key_Return);
        EXPECT_FALSE(e->toolbar()->isVisible());
        EXPECT_EQ(focus(), text);
        press(Qt::Key_Right);
        EXPECT_TRUE(e->toolbar()->isVisible());
    }
}

TEST(MarkdownPreview, LinesByTheirPrefix)
{
    using K = PreviewLine::Kind;
    const std::vector<PreviewLine> lines = previewLines(
        QStringLiteral("# A\n## B\n### C\n#### D\n - x\n  * item\n* star\n- dash\n  ---  \n***\n\n1. n"));
    const std::vector<PreviewLine> expected{
        {K::heading1, QStringLiteral("A")}, {K::heading2, QStringLiteral("B")}, {K::heading3, QStringLiteral("C")},
        {K::text, QStringLiteral("#### D")}, {K::text, QStringLiteral(" - x")}, {K::text, QStringLiteral("  * item")},
        {K::bullet, QStringLiteral("star")}, {K::bullet, QStringLiteral("dash")}, {K::rule, {}},
        {K::text, QStringLiteral("***")}, {K::gap, {}}, {K::text, QStringLiteral("1. n")},
    };
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(previewLines(QStringLiteral("\n\n")).size(), 3u);
}

// Pictures of the page with its toolbar, the discard question and the preview.
TEST_F(BodyPageTest, GalleryScreenshots)
{
    const char* body = "# حذاء رياضي أحمر\n\nحذاء **خفيف** ومريح للجري اليومي، بنعل *مرن*.\n\n- مقاسات من 38 إلى 45\n- "
                       "ألوان: أحمر، أسود\n\n> ضمان لمدة سنة\n\n---\n\nLight **running shoe** with a soft sole.";
    const std::pair<Language, const char*> languages[] = {{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}};
    for (const auto& [language, code] : languages) {
        open(1100, 720, language);
        openPage(QString::fromUtf8(body));
        page->editor()->placeCaret(page->editor()->document().blocks[1].id, 5);
        QTextCursor c = page->editor()->textEdit()->textCursor();
        c.setPosition(c.position() + 4, QTextCursor::KeepAnchor);
        page->editor()->textEdit()->setTextCursor(c);
        advance(300);
        shot(QStringLiteral("product_body_page_%1").arg(QLatin1String(code)));
        QTest::keyClicks(page->editor()->textEdit(), QStringLiteral("x"));
        QTest::keyClick(page->editor()->textEdit(), Qt::Key_Escape);
        advance(400);
        shot(QStringLiteral("product_body_discard_%1").arg(QLatin1String(code)));
        click(dialogButton(scope->translations()->current().merchantStoreProductsCreateView().productBody().discard()));
        advance(400);

        auto* frame = new QWidget(window.get());
        frame->setGeometry(40, 40, 480, 220);
        frame->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(frame);
        auto* preview = new ProductMarkdownPreview(frame);
        preview->setMarkdown(QString::fromUtf8(body));
        column->addWidget(preview);
        frame->show();
        advance(100);
        shot(QStringLiteral("product_body_preview_%1").arg(QLatin1String(code)));
        delete frame;
    }
}

}  // namespace
}  // namespace selvo::ui::testing
