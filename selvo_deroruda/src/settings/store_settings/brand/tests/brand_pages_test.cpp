#include "selvo_deroruda/src/shared/media/image_picker_and_uploader.h"
#include "selvo_deroruda/src/settings/store_settings/brand/brand_screens.h"
#include "selvo_deroruda/src/settings/store_settings/settings_page.h"
#include "selvo_deroruda/src/settings/store_settings/tests/store_settings_fixture.h"
#include "selvo_deroruda/src/kit/widgets/form_dialog.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::store_settings {
namespace {

using nlohmann::ordered_json;
using selvo::testing::Answer;
using ui::testing::StoresTestEnv;

const char* kDecoration = R"({"primary":4283215696,"onPrimary":4294967295,"primaryDark":4285132974,)"
                          R"("onPrimaryDark":4278190080,"secondary":4294940672,"onSecondary":4294967295,)"
                          R"("secondaryDark":4294945600,"onSecondaryDark":4278190080,"useLogoDarkFilter":false,)"
                          R"("showStoreLogoInHeader":true,"logoFullHeight":null,"showStoreNameInHeader":false,)"
                          R"("metadata":{"k":1},"theme":null})";

class BrandPagesTest : public ui::testing::StoreSettingsFixture {
protected:
    void withDecoration(bool present)
    {
        ordered_json s1 = seedStore("s1");
        s1["decoration"] = present ? ordered_json::parse(kDecoration) : ordered_json(nullptr);
        StoresTestEnv::server().put("stores", s1);
        StoresTestEnv::server().clearLog();
    }
    void openColors()
    {
        openStore(QStringLiteral("s1"));
        view = show(createColorsSettingsView(QStringLiteral("s1"), nullptr));
        advance(400);
    }
    void type(QLineEdit* input, const QString& text)
    {
        ASSERT_NE(input, nullptr);
        input->setFocus();
        input->selectAll();
        if (text.isEmpty())
            QTest::keyClick(input, Qt::Key_Backspace);
        else
            QTest::keyClicks(input, text);
    }
    void save() { window->findChild<FormDialog*>()->submit(); }
    QWidget* view = nullptr;
};

TEST_F(BrandPagesTest, APrimaryColourSendsTheWholeDecorationWithItsPartner)
{
    withDecoration(true);
    openColors();
    shot(QStringLiteral("brand_colors_en"));
    click(find<QToolButton>(QStringLiteral("colorEdit_primary")));
    auto* field = find<QLineEdit>(QStringLiteral("colorField_primary"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), QStringLiteral("ff4caf50"));
    type(field, QStringLiteral("ff3f51b5"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    ordered_json expected = ordered_json::parse(kDecoration);
    expected["primary"] = 4282339765;
    expected["onPrimary"] = 4294967295;
    EXPECT_EQ(storeWrites()[0].dump(), ordered_json({{"decoration", expected}}).dump());
    ASSERT_TRUE(waitFor([&] {
        advance(100);
        return window->findChildren<FormDialog*>().empty();  // closed once the holder took the save
    }));
    EXPECT_EQ(find<ColorDot>(QStringLiteral("colorDot_primary"))->color(), 0xFF3F51B5);

    click(find<QToolButton>(QStringLiteral("colorEdit_secondaryDark")));
    type(find<QLineEdit>(QStringLiteral("colorField_secondaryDark")), QStringLiteral("ffffeb3b"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 2; }));
    EXPECT_EQ(storeWrites()[1]["decoration"]["onSecondaryDark"], 4278190080);
    EXPECT_EQ(storeWrites()[1]["decoration"]["primary"], 4282339765);  // the first save as merged
}

// The dialog saved on the colour it opened with, as shown or confirmed again in
// the picker, writes nothing: a teammate's newer colour stays.
TEST_F(BrandPagesTest, AnUnchangedColourSendsNothing)
{
    for (const bool throughPicker : {false, true}) {
        SCOPED_TRACE(throughPicker ? "confirmed in the picker" : "saved as shown");
        withDecoration(true);
        openColors();
        click(find<QToolButton>(QStringLiteral("colorEdit_primary")));
        auto* field = find<QLineEdit>(QStringLiteral("colorField_primary"));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->text(), QStringLiteral("ff4caf50"));
        ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
        s1["decoration"]["primary"] = 4282339765;
        StoresTestEnv::server().put("stores", s1);
        StoresTestEnv::server().clearLog();
        if (throughPicker) {
            QTest::mouseClick(field, Qt::LeftButton);
            settle();
            QColorDialog* picker = openColorPicker(window.get());
            ASSERT_NE(picker, nullptr);
            picker->accept();
            settle();
        }
        save();
        ASSERT_TRUE(waitFor([&] {
            advance(100);
            return window->findChildren<FormDialog*>().empty();
        }));
        EXPECT_TRUE(storeWrites().empty());
        EXPECT_EQ(StoresTestEnv::server().item("stores", "s1")["decoration"]["primary"], 4282339765);
    }
}

// A colour typed while a teammate set that colour to another: the save tells
// it and sends nothing, the page shows the teammate's colour and the dialog the
// typed one; saving again sends it. Another colour of theirs stays either way.
TEST_F(BrandPagesTest, AColourChangedHereAndByATeammateIsToldBeforeItGoes)
{
    withDecoration(true);
    openColors();
    click(find<QToolButton>(QStringLiteral("colorEdit_primary")));
    auto* field = find<QLineEdit>(QStringLiteral("colorField_primary"));
    ASSERT_NE(field, nullptr);
    type(field, QStringLiteral("ff3f51b5"));
    ordered_json s1 = StoresTestEnv::server().item("stores", "s1");
    s1["decoration"]["primary"] = 4294198070;  // fff44336
    s1["decoration"]["secondary"] = 4278190335;
    StoresTestEnv::server().put("stores", s1);
    StoresTestEnv::server().clearLog();
    save();
    ASSERT_TRUE(dialogRefuses());
    EXPECT_TRUE(storeWrites().empty());
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("colorField_primary"))->text(), QStringLiteral("ff3f51b5"));
    EXPECT_TRUE(waitFor([&] { return find<ColorDot>(QStringLiteral("colorDot_primary"))->color() == 0xFFF44336; }));

    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0]["decoration"]["primary"], 4282339765);
    EXPECT_EQ(storeWrites()[0]["decoration"]["secondary"], 4278190335);
}

TEST_F(BrandPagesTest, WithoutADecorationTheDefaultsAreSentAndBadTextsAreRefused)
{
    withDecoration(false);
    openColors();
    auto* dot = find<ColorDot>(QStringLiteral("colorDot_primary"));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(QColor::fromRgba(QRgb(quint32(dot->color().value_or(-1)))).alpha(), 0);  // transparent
    click(find<QToolButton>(QStringLiteral("colorEdit_primary")));
    shot(QStringLiteral("brand_color_dialog_en"));
    auto* field = find<QLineEdit>(QStringLiteral("colorField_primary"));
    EXPECT_EQ(field->text(), QStringLiteral("0"));
    struct Case {
        QString text;
        QString message;
    };
    const Case refused[] = {{QStringLiteral("#fff"), QStringLiteral("Invalid value")},
                            {QStringLiteral("0xfff"), QStringLiteral("Invalid value")},
                            {QString(), QStringLiteral("This field cannot be empty.")},
                            {QStringLiteral("ffffffffffffffffffff"), QStringLiteral("Invalid value")}};
    for (const Case& c : refused) {
        type(field, c.text);
        save();
        settle();
        EXPECT_EQ(find<QLabel>(QStringLiteral("colorField_primaryMessage"))->text(), c.message) << c.text.toStdString();
    }
    EXPECT_TRUE(storeWrites().empty());

    // Upper case is accepted; the picker opens on it and, cancelled, leaves the field as typed.
    type(field, QStringLiteral("FFFFEB3B"));
    QTest::mouseClick(field, Qt::LeftButton);
    settle();
    QColorDialog* picker = openColorPicker(window.get());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentColor().rgba(), 0xFFFFEB3Bu);
    shot(QStringLiteral("brand_color_picker_en"));
    picker->reject();
    settle();
    EXPECT_EQ(field->text(), QStringLiteral("FFFFEB3B"));
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    StoreDecoration defaults;
    defaults.primary = 0xFFFFEB3B;
    defaults.onPrimary = 0xFF000000;
    EXPECT_EQ(storeWrites()[0]["decoration"].dump(), defaults.toJson().dump());
}

TEST_F(BrandPagesTest, ImagesStackBelow500AndAlwaysSendBothKeys)
{
    ordered_json s1 = seedStore("s1");
    s1["iconUrl"] = nullptr;
    s1["logoUrl"] = nullptr;
    StoresTestEnv::server().put("stores", s1);
    for (const int width : {499, 500}) {
        openScreen(width, 800);
        openStore(QStringLiteral("s1"));
        view = show(createImagesSettingsView(QStringLiteral("s1"), nullptr));
        advance(400);
        click(find<QPushButton>(QStringLiteral("imagesOpenDialog")));
        advance(400);
        shot(QStringLiteral("brand_images_dialog_") + QString::number(width));
        auto* icon = find<QWidget>(QStringLiteral("imagesIconField"));
        auto* logo = find<QWidget>(QStringLiteral("imagesLogoField"));
        ASSERT_TRUE(icon && logo);
        const QPoint iconAt = icon->mapTo(window.get(), QPoint());
        const QPoint logoAt = logo->mapTo(window.get(), QPoint());
        EXPECT_EQ(iconAt.y() == logoAt.y(), width >= 500);
        EXPECT_EQ(find<QLabel>(QStringLiteral("imagesLogoLine"))->text(),
                  width >= 500 ? QStringLiteral("Wide image used as the store logo (300×100)")
                               : QStringLiteral("Wide image used as the store logo (21:9)"));
        // An upload, then Cancel: nothing is sent.
        emit find<ImagePickerAndUploader>(QStringLiteral("imagesIconField"))->uploaded(QStringLiteral("https://cdn/i.png"));
        topRoute()->dismiss();
        advance(400);
        EXPECT_TRUE(storeWrites().empty());
    }
    click(find<QPushButton>(QStringLiteral("imagesOpenDialog")));
    advance(400);
    save();
    ASSERT_TRUE(waitFor([&] { return storeWrites().size() == 1; }));
    EXPECT_EQ(storeWrites()[0].dump(), R"({"logoUrl":null,"iconUrl":null})");
}

TEST_F(BrandPagesTest, GalleryScreenshots)
{
    withDecoration(true);
    for (Language language : {Language::ar, Language::fr}) {
        openScreen(1000, 800, language);
        openColors();
        const QString suffix = suffixOf(language);
        shot(QStringLiteral("brand_colors_") + suffix);
        click(find<QToolButton>(QStringLiteral("colorEdit_primary")));
        shot(QStringLiteral("brand_color_dialog_") + suffix);
        topRoute()->dismiss();
        advance(400);
        delete view;
        view = show(createImagesSettingsView(QStringLiteral("s1"), nullptr));
        advance(400);
        shot(QStringLiteral("brand_images_") + suffix);
        click(find<QPushButton>(QStringLiteral("imagesOpenDialog")));
        shot(QStringLiteral("brand_images_dialog_") + suffix);
        topRoute()->dismiss();
        advance(400);
        delete view;
    }
}

}  // namespace
}  // namespace selvo::ui::store_settings
