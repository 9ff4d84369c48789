#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>

#include <optional>

namespace selvo::ui::testing {
namespace {

using Dialogs = KitFixture;

TEST_F(Dialogs, confirmShowsTheCustomLabelAndKeepsTheConfirmTitle)
{
    struct Case {
        Language language;
        QString title;
        QString cancel;
    };
    const Case cases[] = {{Language::en, "Confirm", "Cancel"},
                          {Language::ar, QStringLiteral("تأكيد"), QStringLiteral("إلغاء")},
                          {Language::fr, "Confirmer", "Annuler"}};
    for (const Case& c : cases) {
        open(800, 600, c.language);
        showConfirmDialog(window.get(), QStringLiteral("Delete the order?"), [] {}, QStringLiteral("Delete"));
        advance(200);
        EXPECT_EQ(find<QLabel>("dialogTitle")->text(), c.title);
        EXPECT_EQ(find<QPushButton>("confirmDialogConfirm")->text(), QStringLiteral("Delete"));
        EXPECT_EQ(find<QPushButton>("confirmDialogCancel")->text(), c.cancel);
    }
    shot(QStringLiteral("confirm_dialog_fr_light"));
    open(800, 600, Language::ar);
    showConfirmDialog(window.get(), QStringLiteral("هل تريد حذف الطلب؟"), [] {});
    advance(200);
    EXPECT_EQ(find<QPushButton>("confirmDialogConfirm")->text(), QStringLiteral("تأكيد"));
    shot(QStringLiteral("confirm_dialog_ar_light"));
}

// Open while the merchant switches the language: the kit's title, Cancel and
// Confirm and a message given as a text read again, a label given as a fixed
// text stays. In a narrow window a long title takes a second line, uncut.
TEST_F(Dialogs, confirmFollowsALanguageSwitchWhileOpenAndWrapsItsTitle)
{
    open(800, 600, Language::en);
    const Wording question = [](const i18n::Translations& t) { return kitTexts(t).somethingWentWrong; };
    showConfirmDialog(window.get(), question, [] {});
    advance(200);
    EXPECT_EQ(find<QPushButton>("confirmDialogCancel")->text(), QStringLiteral("Cancel"));
    struct Case {
        Language language;
        QString title, cancel;
    };
    for (const Case& c : {Case{Language::fr, "Confirmer", "Annuler"}, Case{Language::ar, QStringLiteral("تأكيد"), QStringLiteral("إلغاء")}}) {
        SCOPED_TRACE(int(c.language));
        selvo::testing::runTask(scope->setLanguage(c.language));
        advance(50);
        EXPECT_EQ(find<QLabel>("dialogTitle")->text(), c.title);
        EXPECT_EQ(find<QPushButton>("confirmDialogConfirm")->text(), c.title);
        EXPECT_EQ(find<QPushButton>("confirmDialogCancel")->text(), c.cancel);
        EXPECT_EQ(find<QLabel>("dialogMessage")->text(), kitTexts(scope->translations()->current()).somethingWentWrong);
    }
    topRoute()->dismiss();
    advance(200);
    showConfirmDialog(window.get(), QStringLiteral("Delete?"), [] {}, QStringLiteral("Delete"));
    advance(200);
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    advance(50);
    EXPECT_EQ(find<QPushButton>("confirmDialogConfirm")->text(), QStringLiteral("Delete"));
    EXPECT_EQ(find<QLabel>("dialogMessage")->text(), QStringLiteral("Delete?"));
    topRoute()->dismiss();
    advance(200);

    open(360, 600, Language::fr);
    const QString longTitle = QStringLiteral("Supprimer le moyen de contact de la boutique");
    showIconDialog(window.get(), makeTitleRow(icons::warning(), longTitle, Qt::red, QStringLiteral("longTitle")),
                   makeDialogMessage(QStringLiteral("Sure?")));
    advance(200);
    auto* title = find<QLabel>("longTitle");
    EXPECT_EQ(title->text(), longTitle);
    EXPECT_GE(title->height(), title->heightForWidth(title->width())) << "the title is cut";
    EXPECT_LT(title->width(), title->fontMetrics().horizontalAdvance(longTitle)) << "the title takes one line";
}

// The leave question's short line stands on one line in every language (it
// wrapped after "will be"); in a narrow window it wraps, uncut, within the box.
TEST_F(Dialogs, theLeaveQuestionsShortLineStaysOnOneLine)
{
    for (const int width : {800, 360})
        for (const Language language : {Language::en, Language::fr, Language::ar}) {
            SCOPED_TRACE(::testing::Message() << width << " " << int(language));
            open(width, 600, language);
            auto asking = askToLeaveEdits(window.get());
            advance(200);
            auto* line = find<QLabel>("confirmMessage");
            ASSERT_TRUE(line);
            EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "the line is cut";
            if (width == 800)
                EXPECT_LT(line->height(), 2 * line->fontMetrics().lineSpacing()) << line->text().toStdString();
            else
                EXPECT_LT(line->width(), width - 80) << "the dialog keeps to the window";
            topRoute()->dismiss();
            advance(200);
        }
}

// Enter as a question opens confirms it, unless its answer destroys: a delete
// is answered only from the button the merchant reached with Tab.
TEST_F(Dialogs, aDestructiveQuestionTakesEnterOnlyOnItsButtons)
{
    struct Case {
        const char* name;
        bool destructive;
        int tabs;  // before the Enter that answers
        std::optional<bool> answer;
    };
    const Case cases[] = {
        {"a question, Enter as it opens", false, 0, true},
        {"a delete, Enter as it opens", true, 0, std::nullopt},
        {"a delete, Enter on Cancel", true, 1, false},
        {"a delete, Enter on Delete", true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto asking = askToConfirm(window.get(), QStringLiteral("Delete"), QStringLiteral("Delete the tab?"),
                                   QStringLiteral("Cancel"), QStringLiteral("Delete"), c.destructive);
        advance(200);
        const auto key = [](Qt::Key k) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow(), k);
        };
        for (int i = 0; i < c.tabs; ++i)
            key(Qt::Key_Tab);
        key(Qt::Key_Return);
        advance(200);
        EXPECT_EQ(asking.isReady(), c.answer.has_value());
        if (!c.answer) {
            QTest::keyClick(topRoute(), Qt::Key_Escape);
            advance(200);
            ASSERT_TRUE(asking.isReady());
            EXPECT_FALSE(selvo::testing::runTask(std::move(asking)));
            continue;
        }
        ASSERT_TRUE(asking.isReady());
        EXPECT_EQ(selvo::testing::runTask(std::move(asking)), *c.answer);
    }
}

// Only the filled button confirms; it closes the dialog before the callback.
TEST_F(Dialogs, onlyTheFilledButtonCallsTheConfirmCallbackOnce)
{
    struct Case {
        const char* name;
        std::function<void(Dialogs*)> act;
        int calls;
    };
    const Case cases[] = {
        {"confirm", [](Dialogs* t) { t->click(t->find<QPushButton>("confirmDialogConfirm")); }, 1},
        {"cancel", [](Dialogs* t) { t->click(t->find<QPushButton>("confirmDialogCancel")); }, 0},
        {"barrier", [](Dialogs* t) { QTest::mouseClick(t->topRoute(), Qt::LeftButton, {}, QPoint(2, 2)); }, 0},
        {"escape", [](Dialogs* t) { QTest::keyClick(t->topRoute(), Qt::Key_Escape); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        bool closedFirst = false;
        Route* route = showConfirmDialog(window.get(), QStringLiteral("Sure?"), [&] {
            ++calls;
            closedFirst = topRoute() == nullptr;
        });
        advance(200);
        c.act(this);
        EXPECT_TRUE(route->isCompleted());
        advance(200);
        EXPECT_EQ(calls, c.calls);
        if (c.calls) {
            EXPECT_TRUE(closedFirst);
        }
        EXPECT_EQ(topRoute(), nullptr);
    }
}

TEST_F(Dialogs, successAlertSaysDoneInTheWindowsLanguage)
{
    for (const auto& [language, done] : {std::pair{Language::ar, QStringLiteral("تم")}, {Language::fr, QStringLiteral("Terminé")},
                                         {Language::en, QStringLiteral("Done")}}) {
        open(800, 600, language, language == Language::fr ? Brightness::dark : Brightness::light);
        showSuccessAlertDialog(window.get(), QStringLiteral("OK"));
        advance(200);
        EXPECT_EQ(find<QLabel>("dialogTitle")->text(), done);
        EXPECT_EQ(find<QPushButton>("confirmDialogConfirm"), nullptr);
        if (language == Language::fr)
            shot(QStringLiteral("success_alert_fr_dark"));
        QTest::mouseClick(topRoute(), Qt::LeftButton, {}, QPoint(2, 2));
        advance(200);
        EXPECT_EQ(topRoute(), nullptr);
    }
}

}  // namespace
}  // namespace selvo::ui::testing
