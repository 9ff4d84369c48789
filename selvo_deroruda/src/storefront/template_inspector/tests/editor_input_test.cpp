// The inspector's text box: a parent echoing each keystroke keeps text and
// cursor, a new value replaces the text, and a multi-line box grows from
// three to six lines.
#include "selvo_deroruda/src/kit/widgets/compact_field_widgets/editor_input.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_template_editor.h"
#include "testing/run_task.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace selvo::ui {
namespace {

class EditorInputTest : public testing::KitFixture {};

TEST_F(EditorInputTest, AnEchoingParentKeepsTheCursorAndANewValueReplacesTheText)
{
    EditorInput* input = nullptr;
    std::vector<QString> reported;
    input = new EditorInput({.hint = QStringLiteral("Enter Title"), .value = QStringLiteral("ab"),
                             .onChanged = [&](const QString& text) {
                                 reported.push_back(text);
                                 input->setValue(text);  // the parent rebuilds with what it received
                             }},
                            window.get());
    input->show();
    settle();
    QLineEdit* line = input->lineEdit();
    line->setFocus();
    line->setCursorPosition(1);
    QTest::keyClicks(line, QStringLiteral("x"));
    EXPECT_EQ(line->text(), QStringLiteral("axb"));
    EXPECT_EQ(line->cursorPosition(), 2);
    // Rebuilt with its old value, or with one equal to its text: nothing moves.
    input->setValue(QStringLiteral("axb"));
    EXPECT_EQ(line->cursorPosition(), 2);
    EXPECT_EQ(reported, std::vector<QString>{QStringLiteral("axb")});
    // Another node selected.
    input->setValue(QStringLiteral("other"));
    EXPECT_EQ(line->text(), QStringLiteral("other"));
    EXPECT_EQ(reported.size(), 1u);  // a value from outside is not reported back
    EXPECT_EQ(line->placeholderText(), QStringLiteral("Enter Title"));
}

TEST_F(EditorInputTest, AMultiLineBoxGrowsFromThreeToSixLines)
{
    auto* input = new EditorInput({.multiline = true}, window.get());
    input->resize(300, 200);
    input->show();
    settle();
    EXPECT_EQ(input->shownLines(), 3);
    const int three = input->textEdit()->height();
    input->textEdit()->setPlainText(QStringLiteral("1\n2\n3\n4"));
    EXPECT_EQ(input->shownLines(), 4);
    input->textEdit()->setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9"));
    EXPECT_EQ(input->shownLines(), 6);
    EXPECT_GT(input->textEdit()->height(), three);
    auto* single = new EditorInput({.value = QStringLiteral("x")}, window.get());
    EXPECT_NE(single->lineEdit(), nullptr);
    EXPECT_EQ(single->textEdit(), nullptr);
}

// A hint read from the texts is read again when the language changes, in a
// line and in a multi-line box; a fixed one (a component's name) stays.
TEST_F(EditorInputTest, ItsHintFollowsTheLanguage)
{
    const Wording enterItem = [](const i18n::Translations& t) { return t.templateEditor().enter(QStringLiteral("Item")); };
    auto* line = new EditorInput({.hint = enterItem}, window.get());
    auto* box = new EditorInput({.hint = enterItem, .multiline = true}, window.get());
    auto* fixed = new EditorInput({.hint = QStringLiteral("Boutique Nour")}, window.get());
    EXPECT_EQ(line->lineEdit()->placeholderText(), QStringLiteral("Enter Item"));
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    EXPECT_TRUE(selvo::testing::waitUntil([&] { return line->lineEdit()->placeholderText() == QStringLiteral("Entrer Item"); }))
        << line->lineEdit()->placeholderText().toStdString();
    EXPECT_EQ(box->textEdit()->placeholderText(), QStringLiteral("Entrer Item"));
    EXPECT_EQ(fixed->lineEdit()->placeholderText(), QStringLiteral("Boutique Nour"));
}

}  // namespace
}  // namespace selvo::ui
