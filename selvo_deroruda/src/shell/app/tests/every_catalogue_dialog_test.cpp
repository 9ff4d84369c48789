// The dialog sweep's table of what the catalogue's editors open deep inside
// themselves: the variants wizard's attribute panel, its questions and
// choosers, the product's own integrations and their removal, the landing page
// tabs' delete, the detailed description's sheet, its leave question and its AI
// writer, the product template editor, and the landing image composer's panels. Each is
// reached as the merchant reaches it, on records staged for it, and audited as
// every_panel_test.cpp audits what a card opens.

#include "selvo_deroruda/src/shell/app/tests/panel_sweep.h"

#include "selvo/products/product_enums.h"

#include <QAbstractButton>
#include <QTest>
#include <QToolButton>

namespace selvo::ui::testing {
namespace {

const QString kCatalogueProduct = QStringLiteral("/stores/s1/products/p61");

// The product's Meta pixel set: the integrations panel offers to remove it.
const nlohmann::ordered_json kProductMetaPixel = {
    {"integrationsData", {{"metaPixelData", {{"enabled", true}, {"ids", {"px4501"}}}}}}};

// Presses `control` from the keyboard, as Tab then Space would.
void pressFromKeys(QWidget* control)
{
    AppFixture::window->activateWindow();
    control->setFocus(Qt::TabFocusReason);
    QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
}

// The attribute panel's choice of a type of pictures.
const QString kPictureType = QStringLiteral("attributeType%1").arg(int(VariantOptionType::image));

// The first value's picture button of the first attribute, the attribute made
// one of pictures first in its panel (opened from its row's Edit).
QWidget* attributePictureValue()
{
    const auto pictureButton = []() -> QWidget* {
        QWidget* panel = visible<QWidget>(QStringLiteral("attributePanel"));
        auto* type = panel ? panel->findChild<QAbstractButton*>(kPictureType) : nullptr;
        if (!type || !type->isChecked())
            return nullptr;
        auto* preview = panel->findChild<QToolButton*>(QStringLiteral("valuePreview"));
        return preview && preview->isVisible() ? preview : nullptr;
    };
    if (QWidget* shownButton = pictureButton())
        return shownButton;
    QWidget* type = through({QStringLiteral("modifiersCard"), QStringLiteral("attributeEdit")}, kPictureType)();
    if (!type)
        return nullptr;
    pressFromKeys(type);
    waitUntil([&] { return pictureButton() != nullptr; }, 5000);
    return pictureButton();
}

// The control `name` of the landing page wizard's confirm step: the picture
// path walked to its pictures, then on by Next from the keys.
std::function<QWidget*()> onWizardConfirm(const QString& name)
{
    return [name]() -> QWidget* {
        if (QWidget* shownControl = visible<QWidget>(name))
            return shownControl;
        if (!wizardPictures())
            return nullptr;
        for (int step = 0; step < 3 && !visible<QWidget>(name); ++step) {
            QWidget* next = nullptr;
            if (!waitUntil([&] { return (next = visible<QWidget>(QStringLiteral("wizardNext"))) && next->isEnabled(); }, 5000)) {
                std::printf("  no wizardNext enabled on the way to %s\n", qPrintable(name));
                return nullptr;
            }
            pressFromKeys(next);
            waitUntil([&] { return visible<QWidget>(name) != nullptr; }, 3000);
            settle(200);
        }
        return visible<QWidget>(name);
    };
}

// The detailed description's close, once the merchant typed into its sheet (opened from the keys).
QWidget* bodyCloseAfterAnEdit()
{
    auto* text = visible<QWidget>(QStringLiteral("bodyTextEdit"));
    if (!text) {
        QWidget* edit = through({}, QStringLiteral("bodyEdit"))();
        if (!edit)
            return nullptr;
        pressFromKeys(edit);
        if (!waitUntil([&] { return (text = visible<QWidget>(QStringLiteral("bodyTextEdit"))) != nullptr; }, 5000))
            return nullptr;
        settle(200);
        text->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(text, QStringLiteral(" Nouveau"));
    }
    return visible<QWidget>(QStringLiteral("bodyClose"));
}

// The image editor's stickers, the editor opened from the image studio's
// picture once a prompt ran to it.
QWidget* editorStickers()
{
    const QString name = QStringLiteral("whatsapp-open-sticker-editor-btn");
    if (QWidget* stickers = visible<QWidget>(name))
        return stickers;
    if (!exportAfterAPicture())
        return nullptr;
    QWidget* edit = through({}, QStringLiteral("studioEditImage"))();
    if (!edit)
        return nullptr;
    pressFromKeys(edit);
    waitUntil([&] { return visible<QWidget>(name) != nullptr; }, 10000);
    settle(300);
    return visible<QWidget>(name);
}

const std::vector<PanelCase>& catalogueCases()
{
    const QString landingImages = QStringLiteral("/tools/imageLandingPageGen");
    const QString wizardRoute = QStringLiteral("/stores/s1/productLandingPages/create/wizard");
    const QString landingProduct = QStringLiteral("/stores/s11/products/p4900");
    const QStringList wizard{QStringLiteral("modifiersCard")};
    const QStringList integrations{QStringLiteral("advancedSettingsCard"), QStringLiteral("integrationsRow")};
    static const std::vector<PanelCase> cases = {
        {{kCatalogueProduct, QStringLiteral("variants_attributeEdit"), through(wizard, QStringLiteral("attributeEdit")), {}, {},
          {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("variants_attributeAdd"), through(wizard, QStringLiteral("wizardAddAttribute")), {},
          {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("variants_attributeDelete"), through(wizard, QStringLiteral("attributeDelete")), {},
          {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("variants_levelSettings"), through(wizard, QStringLiteral("variantLevelSettings")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("variants_optionEdit"), through(wizard, QStringLiteral("variantOptionEdit")), {}, {},
          {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("variants_optionDelete"), through(wizard, QStringLiteral("variantOptionDelete")), {},
          {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("variants_valuePicture"), attributePictureValue, {}, {}, {}, {}, Qt::Key_Space}, {}},
        {{kCatalogueProduct, QStringLiteral("integrations_metaPixel"), through(integrations, QStringLiteral("metaPixelRow")), {},
          {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("integrations_tiktokPixel"), through(integrations, QStringLiteral("tiktokPixelRow")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("integrations_payment"), through(integrations, QStringLiteral("paymentMethodRow")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("integrations_sheets"), through(integrations, QStringLiteral("googleSheetsRow")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("integrations_metaPixelRemove"),
          through(integrations, QStringLiteral("metaPixelDelete")), {}, {}, {}, {}, Qt::Key_Space},
         {{"products", "p61", {}, kProductMetaPixel}}},
        {{wizardRoute, QStringLiteral("wizard_confirmTemplate"), onWizardConfirm(QStringLiteral("confirmTemplateButton")), {},
          {}, {}, {}, Qt::Key_Space},
         {}},
        {{wizardRoute, QStringLiteral("wizard_confirmSettings"), onWizardConfirm(QStringLiteral("confirmSettingsButton")), {},
          {}, {}, {}, Qt::Key_Space},
         {}},
        // Wide only, as the rename beside it: at 460 the tab strip scrolls the page's menu out of its view.
        {{.location = landingProduct, .name = QStringLiteral("landing_delete"),
          .view = shown(QStringLiteral("landingPageMenu_lp4901")), .part = wholeButton,
          .entry = QStringLiteral("landingPageDelete"), .widths = {1280}},
         {{"product_landing_pages", "lp4901"}}},
        {{QStringLiteral("/stores/s11/products/p120"), QStringLiteral("body_sheet"), shown(QStringLiteral("bodyEdit")), {}, {}, {},
          {}, Qt::Key_Space},
         {}},
        {{QStringLiteral("/stores/s11/products/p120"), QStringLiteral("body_discard"), bodyCloseAfterAnEdit, {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        // An empty description offers to write it with AI.
        {{kCatalogueProduct, QStringLiteral("body_ai"), shown(QStringLiteral("bodyCreateWithAi")), {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{kCatalogueProduct, QStringLiteral("template_editor"),
          through({QStringLiteral("advancedSettingsCard"), QStringLiteral("customTemplateCardToggle")},
                  QStringLiteral("templateEdit")),
          {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{QStringLiteral("/tools/imageGen"), QStringLiteral("editor_stickers"), editorStickers, {}, {}, {}, {}, Qt::Key_Space},
         {}},
        {{landingImages, QStringLiteral("composer_templates"), shown(QStringLiteral("landingTemplateButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
        {{landingImages, QStringLiteral("composer_options"), shown(QStringLiteral("landingOptionsButton")), {}, {}, {}, {},
          Qt::Key_Space},
         {}},
    };
    return cases;
}

class EveryCatalogueDialog : public DialogSweep, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(EveryCatalogueDialog, OpensAndAnswersKeys)
{
    auditPanelCase(GetParam());
}

INSTANTIATE_TEST_SUITE_P(CatalogueDialogs, EveryCatalogueDialog, ::testing::ValuesIn(catalogueCases()), panelCaseName);

}  // namespace
}  // namespace selvo::ui::testing
