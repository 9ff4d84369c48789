#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/qr_code_dialog.h"

#include "testing/qr_decode.h"
#include "testing/direction_marks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

class QrDialog : public KitFixture {
public:
    void openQr(QrCodeDialogOptions o = {})
    {
        if (o.data.isEmpty())
            o.data = QStringLiteral(R"({"type":"transfer","userId":"u_42","amount":1500})");
        if (o.title.isEmpty())
            o.title = QStringLiteral("Receive money");
        o.subtitle = QStringLiteral("Scan to send to this account");
        o.valueText = QStringLiteral("u_42");
        o.valueIcon = icons::rounded("person");
        openQRCodeDialog(window.get(), o);
        advance(300);
    }
};

TEST_F(QrDialog, theCodeDecodesToItsDataInBothThemes)
{
    for (Brightness b : {Brightness::light, Brightness::dark}) {
        open(900, 800, Language::en, b);
        openQr();
        auto* code = find<QrCodeView>("qrCode");
        ASSERT_NE(code, nullptr);
        QImage image(code->size(), QImage::Format_ARGB32);
        // The code is drawn on a transparent ground: put it on the dialog's own
        // surface, as a camera would see it.
        image.fill(scope->theme().colors.surfaceContainerHigh);
        code->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        if (b == Brightness::dark)
            image.invertPixels();  // scanners read light-on-dark codes inverted
        EXPECT_EQ(selvo::testing::decodeQr(image), R"({"type":"transfer","userId":"u_42","amount":1500})");
    }
    shot(QStringLiteral("qr_dialog_en_dark"));
}

TEST_F(QrDialog, copyPutsTheDataNotTheShownValueOnTheClipboardAndStaysOpen)
{
    for (const char* button : {"qrCopyButton", "qrCopyIcon"}) {
        QGuiApplication::clipboard()->setText(QString());
        openQr();
        click(find<QAbstractButton>(QString::fromLatin1(button)));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral(R"({"type":"transfer","userId":"u_42","amount":1500})"));
        EXPECT_NE(topRoute(), nullptr);
        auto* toast = find<QLabel>("floatingSnackBarText");
        ASSERT_NE(toast, nullptr);
        EXPECT_EQ(toast->text(), QStringLiteral("Copied successfully"));
        click(find<QPushButton>("qrCloseButton"));
        advance(300);
        EXPECT_EQ(topRoute(), nullptr);
    }
}

// Enter presses the filled Close, the dialog's main action, unless the focus
// stands on Copy; Escape closes it too.
TEST_F(QrDialog, enterAndEscapeCloseIt)
{
    struct Case {
        const char* name;
        const char* focus;  // none: where the dialog put it
        Qt::Key key;
        bool copied;
    };
    const Case cases[] = {
        {"Enter as it opens", nullptr, Qt::Key_Return, false},
        {"keypad Enter as it opens", nullptr, Qt::Key_Enter, false},
        {"Escape", nullptr, Qt::Key_Escape, false},
        {"Enter on Copy", "qrCopyButton", Qt::Key_Return, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QString());
        openQr();
        ASSERT_NE(topRoute(), nullptr);
        EXPECT_TRUE(isMainAction(find<QPushButton>("qrCloseButton")));
        if (c.focus) {
            auto* w = find<QWidget>(QString::fromLatin1(c.focus));
            ASSERT_NE(w, nullptr);
            w->setFocus(Qt::TabFocusReason);
        }
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window.get();
        QTest::keyClick(target, c.key);
        advance(300);
        EXPECT_EQ(QGuiApplication::clipboard()->text().isEmpty(), !c.copied);
        if (c.copied) {
            EXPECT_NE(topRoute(), nullptr) << "Copy closed the dialog";
            click(find<QPushButton>("qrCloseButton"));
            advance(300);
        }
        EXPECT_EQ(topRoute(), nullptr);
    }
}

TEST_F(QrDialog, defaultTextsFollowTheLanguageAndThePreInfoLineNeedsAValue)
{
    open(900, 800, Language::fr);
    QrCodeDialogOptions o;
    o.preInfoIcon = icons::rounded("store");
    openQr(o);
    EXPECT_EQ(find<QPushButton>("qrCopyButton")->text(), QStringLiteral("copié"));
    EXPECT_EQ(find<QPushButton>("qrCloseButton")->text(), QStringLiteral("Fermer"));
    EXPECT_EQ(find<QWidget>("qrPreInfo"), nullptr);
    click(find<QPushButton>("qrCloseButton"));
    advance(300);

    open(900, 800, Language::ar);
    o.preInfoValue = QStringLiteral("متجر الأمل");
    o.title = QStringLiteral("استلام الأموال عبر رمز الاستجابة السريعة الخاص بحسابك في المنصة");
    openQr(o);
    EXPECT_NE(find<QWidget>("qrPreInfo"), nullptr);
    auto* title = find<QLabel>("qrTitle");
    EXPECT_TRUE(selvo::testing::withoutDirectionMarks(title->text()).endsWith(QChar(0x2026)));
    shot(QStringLiteral("qr_dialog_ar_light"));
}

TEST_F(QrDialog, dataTooLongToEncodeShowsNoCode)
{
    EXPECT_GT(encodeQr(QStringLiteral("https://example.test/stores/1")).size, 0);
    EXPECT_EQ(encodeQr(QString(8000, QLatin1Char('x'))).size, 0);
}

}  // namespace
}  // namespace selvo::ui::testing
