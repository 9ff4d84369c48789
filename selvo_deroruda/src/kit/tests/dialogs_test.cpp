#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QLabel>
#include <QPushButton>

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
