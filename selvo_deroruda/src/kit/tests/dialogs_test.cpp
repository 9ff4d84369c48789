#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/i18n/translation_provider.h"
#include "selvo_deroruda/src/kit/core/kit_texts.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"
#include "selvo_deroruda/src/kit/widgets/leave_question.h"

#include <QLabel>
#include <QPushButton>
#include <QImage>

#include <algorithm>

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

// The widths of the lines a label shows, read from its painting: the ink's
// extent in each line's band.
QList<int> lineWidths(QLabel* label)
{
    QImage image(label->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    const int band = label->fontMetrics().lineSpacing();
    QList<int> widths;
    for (int top = 0; top + band / 2 < image.height(); top += band) {
        int first = image.width(), last = -1;
        for (int y = top; y < std::min(top + band, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > 0) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        if (last >= first)
            widths << last - first + 1;
    }
    return widths;
}

// The leave question and a long confirm, in each language, in a wide and in
// the narrowest window: a short line stands on one line where the window
// holds it, a long one wraps in even lines, the dialog stays inside the
// window, and Cancel comes before the answer in reading order.
TEST_F(Dialogs, aQuestionIsAsWideAsItsLinesNeedWithinTheWindow)
{
    struct Case {
        Language language;
        QString longLine;
    };
    const Case cases[] = {
        {Language::en, QStringLiteral("The product, its variants, its pictures and the prices of its delivery "
                                      "offers will be deleted from the store, and the orders that hold it keep a copy.")},
        {Language::fr, QStringLiteral("Le produit, ses variantes, ses images et les prix de ses offres de livraison "
                                      "seront supprimés de la boutique, et les commandes qui le contiennent en gardent une copie.")},
        {Language::ar, QStringLiteral("سيتم حذف المنتج ومتغيراته وصوره وأسعار عروض التوصيل الخاصة به من المتجر، "
                                      "وتحتفظ الطلبات التي تحتويه بنسخة منه.")},
    };
    for (const Case& c : cases) {
        for (const int windowWidth : {1000, 360}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(int(c.language)).arg(windowWidth).toStdString());
            open(windowWidth, 640, c.language);
            const int room = std::min(windowWidth - kDialogInsets.left() - kDialogInsets.right(), 560);
            for (const bool longLine : {false, true}) {
                SCOPED_TRACE(longLine ? "long line" : "leave question");
                auto asking = longLine ? askToConfirm(window.get(), QStringLiteral("?"), c.longLine, QStringLiteral("Cancel"),
                                                      QStringLiteral("Delete"), true)
                                       : askToLeaveEdits(window.get());
                advance(300);
                auto* frame = find<QWidget>("iconDialog");
                auto* line = find<QLabel>("confirmMessage");
                ASSERT_TRUE(frame && line);
                EXPECT_LE(frame->width(), room);
                EXPECT_TRUE(window->rect().contains(frame->geometry()));
                EXPECT_GE(line->height(), line->heightForWidth(line->width())) << "the line is cut";
                const QList<int> widths = lineWidths(line);
                const int alone = line->fontMetrics().horizontalAdvance(line->text());
                if (alone <= room - 48) {
                    EXPECT_EQ(widths.size(), 1) << "a line the window holds wraps";
                } else {
                    ASSERT_GE(widths.size(), 2);
                    EXPECT_GE(widths.constLast(), 0.5 * *std::max_element(widths.begin(), widths.end()))
                        << "uneven lines, the last one short";
                }
                auto* cancel = find<QPushButton>("confirmCancel");
                auto* answer = find<QPushButton>("confirmAccept");
                const bool rtl = c.language == Language::ar;
                EXPECT_EQ(cancel->mapTo(frame, QPoint()).x() < answer->mapTo(frame, QPoint()).x(), !rtl)
                    << "Cancel does not come first";
                topRoute()->dismiss();
                advance(300);
            }
        }
    }
}

// A text switched while the question is open refits it: a longer one widens
// it and stays on one line, the shorter one brings it back.
TEST_F(Dialogs, aQuestionRefitsItsWidthOnALanguageSwitch)
{
    open(1000, 640, Language::en);
    auto asking = askToLeaveEdits(window.get());
    advance(300);
    auto* frame = find<QWidget>("iconDialog");
    auto* line = find<QLabel>("confirmMessage");
    const int english = frame->width();
    selvo::testing::runTask(scope->setLanguage(Language::fr));
    advance(300);
    EXPECT_GT(frame->width(), english);
    EXPECT_EQ(lineWidths(line).size(), 1);
    selvo::testing::runTask(scope->setLanguage(Language::en));
    advance(300);
    EXPECT_EQ(frame->width(), english);
    topRoute()->dismiss();
    advance(300);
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
