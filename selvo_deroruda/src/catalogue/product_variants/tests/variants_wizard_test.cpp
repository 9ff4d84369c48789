// The wizard, attribute panel and tree editor in a root view, driven as the
// merchant would; a host records every reported tree. Screenshots with
// SCREENSHOT_DIR.
#include "selvo_deroruda/src/catalogue/product_variants/attribute_panel.h"
#include "selvo_deroruda/src/catalogue/product_variants/product_variants_wizard.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_parts.h"
#include "selvo_deroruda/src/catalogue/product_variants/variant_tree.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/platform/network_image.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/widgets/reorder/color_picker.h"
#include "selvo_deroruda/src/kit/widgets/reorder/reorderable_column.h"

#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTextLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace selvo::ui::variants {
namespace {

using selvo::testing::waitUntil;
using selvo::ui::testing::KitFixture;

// Records what the wizard reports.
struct Host {
    std::vector<std::optional<ProductVariant>> reports;
    std::function<void(std::optional<ProductVariant>)> callback()
    {
        return [this](std::optional<ProductVariant> tree) { reports.push_back(std::move(tree)); };
    }
};

ProductVariant twoLevelTree()
{
    const std::vector<VariantAttribute> attributes = {
        {QStringLiteral("Couleur"), VariantOptionType::color, {QStringLiteral("Vert|#00FF00"), QStringLiteral("Noir")}, false},
        {QStringLiteral("Taille"), VariantOptionType::text, {QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}, true},
    };
    auto n = std::make_shared<int>(0);
    return *buildVariantFromAttributes(attributes, [n] { return QStringLiteral("P-%1").arg(++*n, 8, 10, QLatin1Char('0')); });
}

class VariantsWizardTest : public KitFixture {
public:
    ProductVariantsWizard* openWizard(std::optional<ProductVariant> initial, QStringList images = {})
    {
        auto* scroll = new QScrollArea(window.get());
        scroll->setWidgetResizable(true);
        scroll->setGeometry(window->rect());
        ProductVariantsWizard::Options options;
        options.initialVariant = std::move(initial);
        options.productImages = std::move(images);
        options.onChanged = host.callback();
        wizard = new ProductVariantsWizard(std::move(options), scroll);
        scroll->setWidget(wizard);
        scroll->show();
        settle();
        return wizard;
    }
    AttributePanel* panel() const { return find<AttributePanel>(QStringLiteral("attributePanel")); }
    QWidget* valueCard(int i) const { return find<QWidget>(QStringLiteral("val-%1").arg(i)); }
    QStringList valueTexts() const
    {
        QStringList texts;
        for (const auto& v : panel()->values())
            texts.append(v.text);
        return texts;
    }
    void clickIn(QWidget* parent, const QString& name)
    {
        ASSERT_NE(parent, nullptr);
        click(parent->findChild<QWidget*>(name));
    }

    Host host;
    ProductVariantsWizard* wizard = nullptr;
};

TEST_F(VariantsWizardTest, NewAttributeSavedUnchangedAndRemovedAgain)
{
    openWizard(std::nullopt);
    ASSERT_TRUE(find<QWidget>(QStringLiteral("attributesEmptyState"))->isVisible());
    EXPECT_EQ(wizard->tree(), nullptr);
    click(find<QPushButton>(QStringLiteral("attributesEmptyAdd")));
    advance(400);
    ASSERT_NE(panel(), nullptr);
    shot(QStringLiteral("variants_attribute_panel_new"));
    click(find<QPushButton>(QStringLiteral("attributeSave")));
    advance(400);
    EXPECT_EQ(panel(), nullptr) << "the wizard closes the panel after saving";
    ASSERT_EQ(host.reports.size(), 1u);
    ASSERT_TRUE(host.reports[0]);
    EXPECT_EQ(host.reports[0]->name, "Option");
    ASSERT_EQ(host.reports[0]->options.size(), 1u);
    EXPECT_EQ(host.reports[0]->options[0].name, "Item 1");
    EXPECT_EQ(host.reports[0]->options[0].type, VariantOptionType::text);
    EXPECT_FALSE(host.reports[0]->required);
    EXPECT_NE(wizard->tree(), nullptr);

    // Dismissing the question keeps it; Delete removes the last one and reports none.
    click(find<QToolButton>(QStringLiteral("attributeDelete")));
    advance(200);
    ASSERT_NE(find<QWidget>(QStringLiteral("variantsDeleteDialog")), nullptr);
    topRoute()->dismiss();
    advance(400);
    EXPECT_EQ(wizard->attributes().size(), 1u);
    click(find<QToolButton>(QStringLiteral("attributeDelete")));
    advance(200);
    click(find<QPushButton>(QStringLiteral("variantsDeleteConfirm")));
    advance(400);
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_FALSE(host.reports[1]);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("attributesEmptyState"))->isVisible());
}

TEST_F(VariantsWizardTest, PanelValuesNumberOnAndBlankNameSavesNothing)
{
    openWizard(std::nullopt);
    wizard->showAttributeDialog();
    advance(400);
    click(find<QPushButton>(QStringLiteral("attributeAddValue")));
    click(find<QPushButton>(QStringLiteral("attributeAddValue")));
    EXPECT_EQ(valueTexts(), (QStringList{QStringLiteral("Item 1"), QStringLiteral("Item 2"), QStringLiteral("Item 3")}));
    clickIn(valueCard(0), QStringLiteral("valueDelete"));
    click(find<QPushButton>(QStringLiteral("attributeAddValue")));
    EXPECT_EQ(valueTexts(), (QStringList{QStringLiteral("Item 2"), QStringLiteral("Item 3"), QStringLiteral("Item 3")}));
    // Down to one value: no delete control.
    clickIn(valueCard(0), QStringLiteral("valueDelete"));
    clickIn(valueCard(0), QStringLiteral("valueDelete"));
    EXPECT_EQ(panel()->values().size(), 1u);
    EXPECT_EQ(valueCard(0)->findChild<QWidget*>(QStringLiteral("valueDelete")), nullptr);

    auto* name = find<QLineEdit>(QStringLiteral("attributeName"));
    name->setText(QStringLiteral("   "));
    click(find<QPushButton>(QStringLiteral("attributeSave")));
    advance(400);
    EXPECT_TRUE(host.reports.empty());
    EXPECT_NE(panel(), nullptr) << "stays open";
}

// Typing values from the keyboard: Enter in a value adds the next one and puts
// the cursor in it, its default text selected; the panel stays open.
TEST_F(VariantsWizardTest, EnterInAValueAddsTheNext)
{
    openWizard(std::nullopt);
    wizard->showAttributeDialog();
    advance(400);
    auto* first = valueCard(0)->findChild<QLineEdit*>(QStringLiteral("valueText"));
    ASSERT_NE(first, nullptr);
    first->setFocus();
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("Red"));
    QTest::keyClick(first, Qt::Key_Return);
    advance(100);
    ASSERT_EQ(panel()->values().size(), 2u);
    auto* second = valueCard(1)->findChild<QLineEdit*>(QStringLiteral("valueText"));
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(second->hasFocus());
    QTest::keyClicks(second, QStringLiteral("Blue"));  // types over the selected default
    EXPECT_EQ(valueTexts(), (QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}));
    EXPECT_NE(panel(), nullptr);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(VariantsWizardTest, ColourPickerClosedWithoutConfirmingStoresTheStandardBlue)
{
    openWizard(std::nullopt);
    wizard->showAttributeDialog();
    advance(400);
    click(find<QPushButton>(QStringLiteral("attributeType%1").arg(static_cast<int>(VariantOptionType::color))));
    clickIn(valueCard(0), QStringLiteral("valuePreview"));
    QColorDialog* picker = openColorPicker(window.get());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->currentColor().rgba(), kStandardBlue);
    picker->reject();
    settle();
    EXPECT_EQ(panel()->values()[0].color, QStringLiteral("4280391411"));
    click(find<QPushButton>(QStringLiteral("attributeSave")));
    advance(400);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0]->options[0].value, Json(4280391411LL));
    EXPECT_EQ(host.reports[0]->options[0].type, VariantOptionType::color);
}

TEST_F(VariantsWizardTest, ImageChooserNamesAnUnnamedValueAfterTheTile)
{
    const QStringList images = {QStringLiteral("https://cdn.example/1.png"), QStringLiteral("https://cdn.example/2.png")};
    for (const QString& url : images) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(url.endsWith(QLatin1String("1.png")) ? Qt::darkCyan : Qt::darkMagenta);
        NetworkImageCache::instance().insert(url, image);
    }
    openWizard(std::nullopt, images);
    wizard->showAttributeDialog();
    advance(400);
    click(find<QPushButton>(QStringLiteral("attributeType%1").arg(static_cast<int>(VariantOptionType::image))));
    auto* text = valueCard(0)->findChild<QLineEdit*>(QStringLiteral("valueText"));
    text->selectAll();
    QTest::keyClick(text, Qt::Key_Backspace);
    clickIn(valueCard(0), QStringLiteral("valuePreview"));
    advance(400);
    shot(QStringLiteral("variants_image_chooser"));
    click(find<QPushButton>(QStringLiteral("chooserImage1")));
    advance(400);
    EXPECT_EQ(panel()->values()[0].image, images[1]);
    EXPECT_EQ(panel()->values()[0].text, QStringLiteral("Image 2"));
    // An image kept while the type goes back to text is still written.
    click(find<QPushButton>(QStringLiteral("attributeType%1").arg(static_cast<int>(VariantOptionType::text))));
    click(find<QPushButton>(QStringLiteral("attributeSave")));
    advance(400);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0]->options[0].value, Json(images[1].toStdString()));
}

TEST_F(VariantsWizardTest, StoredTreeIsShownAsStoredAndReorderReportsNothing)
{
    const ProductVariant stored = twoLevelTree();
    openWizard(stored);
    EXPECT_TRUE(host.reports.empty());
    ASSERT_EQ(wizard->attributes().size(), 2u);
    EXPECT_EQ(wizard->previewVariant(), stored);
    shot(QStringLiteral("variants_wizard_tree"));
    wizard->reorderAttributes(0, 2);
    settle();
    EXPECT_TRUE(host.reports.empty());
    EXPECT_EQ(wizard->attributes()[0].name, QStringLiteral("Taille"));
    EXPECT_EQ(wizard->previewVariant(), stored);
    // Regenerating drops what the tree held and draws new SKUs.
    click(find<QPushButton>(QStringLiteral("wizardRegenerate")));
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_EQ(host.reports[0]->name, "Taille");
    EXPECT_NE(host.reports[0]->options[0].sku, stored.options[0].sku);
}

TEST_F(VariantsWizardTest, ARowsEditAndItsCardOpenThatAttributeAndSaveItInItsPlace)
{
    openWizard(twoLevelTree());
    ASSERT_EQ(wizard->attributes().size(), 2u);
    EXPECT_FALSE(wizard->attributes()[0].required);
    const QStringList colours = wizard->attributes()[0].values;
    QWidget* colour = find<QWidget>(QStringLiteral("attribute-0-Couleur"));
    ASSERT_NE(colour, nullptr);
    auto* edit = colour->findChild<QWidget*>(QStringLiteral("attributeEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setFocus(Qt::TabFocusReason);  // from the keys
    QTest::keyClick(edit, Qt::Key_Space);
    advance(400);
    ASSERT_NE(panel(), nullptr);
    auto* name = find<QLineEdit>(QStringLiteral("attributeName"));
    EXPECT_EQ(name->text(), QStringLiteral("Couleur"));
    EXPECT_EQ(valueTexts(), (QStringList{QStringLiteral("Vert"), QStringLiteral("Noir")}));
    name->selectAll();
    QTest::keyClicks(name, QStringLiteral("Teinte"));
    click(find<QPushButton>(QStringLiteral("attributeRequired")));
    click(find<QPushButton>(QStringLiteral("attributeSave")));
    advance(400);
    EXPECT_EQ(panel(), nullptr);
    ASSERT_EQ(wizard->attributes().size(), 2u);  // replaced, not added
    EXPECT_EQ(wizard->attributes()[0].name, QStringLiteral("Teinte"));
    EXPECT_TRUE(wizard->attributes()[0].required);
    EXPECT_EQ(wizard->attributes()[0].values, colours);  // the values as they were
    EXPECT_EQ(wizard->attributes()[1].name, QStringLiteral("Taille"));
    ASSERT_EQ(host.reports.size(), 1u);
    ASSERT_TRUE(host.reports[0]);
    EXPECT_EQ(host.reports[0]->name, "Teinte");
    EXPECT_TRUE(host.reports[0]->required);
    QWidget* renamed = find<QWidget>(QStringLiteral("attribute-0-Teinte"));
    ASSERT_NE(renamed, nullptr);
    EXPECT_TRUE(renamed->findChild<QLabel*>(QStringLiteral("attributeSummary"))->text().contains(QStringLiteral("Required")));
    // The focus is back on the Edit of the row it opened, made anew.
    auto* renamedEdit = renamed->findChild<QWidget*>(QStringLiteral("attributeEdit"));
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == renamedEdit; }));

    // A tap on the card opens its attribute too; Cancel keeps everything.
    click(find<QWidget>(QStringLiteral("attribute-1-Taille")));
    advance(400);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("attributeName"))->text(), QStringLiteral("Taille"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("attributeRequired"))->isChecked());
    click(find<QPushButton>(QStringLiteral("attributeRequired")));
    click(find<QPushButton>(QStringLiteral("attributeCancel")));
    advance(400);
    EXPECT_EQ(panel(), nullptr);
    EXPECT_TRUE(wizard->attributes()[1].required);
    EXPECT_EQ(host.reports.size(), 1u);
}

// The first attribute saved from the empty state's Add hides that state: the
// focus goes to the Add shown in its place, not to the first option's price
// field the new tree brings, which the merchant never reached.
TEST_F(VariantsWizardTest, TheFirstAttributeSavedLeavesTheFocusOnTheListsAdd)
{
    openWizard(std::nullopt);
    auto* emptyAdd = find<QPushButton>(QStringLiteral("attributesEmptyAdd"));
    emptyAdd->setFocus(Qt::TabFocusReason);  // from the keys
    QTest::keyClick(emptyAdd, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return panel() != nullptr; }));
    click(find<QPushButton>(QStringLiteral("attributeSave")));
    ASSERT_TRUE(waitUntil([this] { return panel() == nullptr && wizard->tree() != nullptr; }));
    auto* add = find<QPushButton>(QStringLiteral("wizardAddAttribute"));
    EXPECT_TRUE(waitUntil([add] { return QApplication::focusWidget() == add; }))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
}

// The attribute panel from the keys: opened from a row's Edit or the list's
// Add, the cursor is in the name; Enter there saves the attribute.
TEST_F(VariantsWizardTest, AttributePanelOpensInItsNameAndEnterThereSaves)
{
    openWizard(twoLevelTree());
    const struct {
        const char* opener;
        std::size_t attributes;
    } cases[] = {{"attributeEdit", 2}, {"wizardAddAttribute", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        auto* opener = find<QWidget>(QString::fromLatin1(c.opener));
        ASSERT_NE(opener, nullptr);
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        ASSERT_TRUE(waitUntil([this] { return panel() != nullptr; }));
        auto* name = find<QLineEdit>(QStringLiteral("attributeName"));
        EXPECT_TRUE(waitUntil([name] { return QApplication::focusWidget() == name; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none");
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("Tissu"));
        QTest::keyClick(name, Qt::Key_Return);
        ASSERT_TRUE(waitUntil([this] { return panel() == nullptr; })) << "Enter in the name saves nothing";
        ASSERT_EQ(wizard->attributes().size(), c.attributes);
        EXPECT_EQ(wizard->attributes()[c.attributes == 2 ? 0 : 2].name, QStringLiteral("Tissu"));
    }
}

// An attribute named in French reads, in an Arabic row, name first at the
// right, then its counts in their brackets right to left: the "(" opens them to
// the right of the count, not between the name and the count.
TEST_F(VariantsWizardTest, ALatinAttributeNameKeepsItsCountsInOrderInAnArabicRow)
{
    open(800, 600, Language::ar);
    openWizard(twoLevelTree());
    auto* summary = find<QWidget>(QStringLiteral("attribute-0-Couleur"))->findChild<QLabel*>(QStringLiteral("attributeSummary"));
    ASSERT_NE(summary, nullptr);
    ASSERT_EQ(summary->layoutDirection(), Qt::RightToLeft);
    // As the kit's style paints a label's text in a right-to-left paragraph.
    const QString text = shownInParagraph(summary->text(), Qt::RightToLeft);
    QTextLayout layout(text, summary->font());
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(2000);
    layout.endLayout();
    const auto xOf = [&](const QString& part) { return line.cursorToX(text.indexOf(part)); };
    const qsizetype count = text.indexOf(QLatin1Char('('));
    ASSERT_GE(count, 0);
    EXPECT_GT(xOf(QStringLiteral("Couleur")), xOf(QStringLiteral("(")));
    EXPECT_GT(line.cursorToX(count), line.cursorToX(count + 1)) << "the bracket stands left of the count";
}

TEST_F(VariantsWizardTest, AttributeRowsReorderByDragAtOnceOnWideWindows)
{
    for (const int width : {500, 499}) {
        open(width, 700);
        host.reports.clear();
        openWizard(twoLevelTree());
        auto* rows = find<ReorderableColumn>(QStringLiteral("attributeRows"));
        ASSERT_NE(rows, nullptr);
        QWidget* first = rows->items().at(0);
        const QPoint start = first->rect().center();
        const QPoint below = first->mapFrom(rows, QPoint(10, rows->height() - 2));
        auto send = [first](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, first->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                              buttons, Qt::NoModifier);
            QApplication::sendEvent(first, &event);
        };
        send(QEvent::MouseButtonPress, start, Qt::LeftButton);
        if (width >= 500) {
            send(QEvent::MouseMove, start + QPoint(0, 20), Qt::LeftButton);
            EXPECT_TRUE(rows->isDragging()) << "the first movement starts it";
        } else {
            advance(kLongPressMs - 1);
            EXPECT_FALSE(rows->isDragging());
            advance(1);
            EXPECT_TRUE(rows->isDragging()) << "a long press starts it";
        }
        send(QEvent::MouseMove, below, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, below, Qt::NoButton);
        settle();
        EXPECT_EQ(wizard->attributes()[0].name, QStringLiteral("Taille")) << width;
        EXPECT_TRUE(host.reports.empty());
    }
}

TEST_F(VariantsWizardTest, TreeEditsReplaceOnlyTheirBranch)
{
    openWizard(twoLevelTree());
    VariantNodeTile* root = wizard->tree()->rootTile();
    ASSERT_EQ(root->optionTiles().size(), 2u);
    VariantOptionTile* vert = root->optionTiles()[0];
    vert->setExpanded(true);
    settle();
    ASSERT_NE(vert->childTile(), nullptr);
    click(vert->childTile()->findChild<QPushButton*>(QStringLiteral("variantAddOption")));
    ASSERT_EQ(host.reports.size(), 1u);
    const ProductVariant& changed = *host.reports[0];
    EXPECT_EQ(changed.options[0].child->options.size(), 4u);
    EXPECT_EQ(changed.options[0].child->options[3].name, "New");
    EXPECT_EQ(changed.options[1].child->options.size(), 3u) << "Noir keeps the shared level";
    // The rebuilt editor shows the new option only under Vert, and Vert stays unfolded.
    EXPECT_TRUE(root->optionTiles()[0]->isExpanded());
    EXPECT_EQ(root->optionTiles()[0]->childTile()->optionTiles().size(), 4u);

    // The level settings: a name of spaces keeps the old one.
    root->openSettings();
    advance(300);
    shot(QStringLiteral("variants_level_settings"));
    find<QLineEdit>(QStringLiteral("variantSettingsName"))->setText(QStringLiteral("   "));
    find<QComboBox>(QStringLiteral("variantSettingsView"))->setCurrentIndex(2);
    click(find<QPushButton>(QStringLiteral("variantSettingsSave")));
    advance(300);
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[1]->name, "Couleur");
    EXPECT_EQ(host.reports[1]->view, ProductVariantView::dropdown);

    // Deleting the only option of a level leaves the level with its empty state.
    VariantOptionTile* noir = root->optionTiles()[1];
    noir->setExpanded(true);
    settle();
    click(noir->findChild<QPushButton*>(QStringLiteral("variantRemoveSubOptions")));
    advance(200);
    click(find<QPushButton>(QStringLiteral("variantsDeleteConfirm")));
    advance(300);
    ASSERT_EQ(host.reports.size(), 3u);
    EXPECT_FALSE(host.reports[2]->options[1].child);
    EXPECT_TRUE(host.reports[2]->options[0].child);
}

TEST_F(VariantsWizardTest, InlinePriceKeepsAnUnfinishedDecimal)
{
    openWizard(twoLevelTree());
    QLineEdit* price = wizard->tree()->rootTile()->optionTiles()[0]->priceField();
    price->setFocus();
    QTest::keyClicks(price, QStringLiteral("2."));
    settle();
    price = wizard->tree()->rootTile()->optionTiles()[0]->priceField();
    EXPECT_EQ(price->text(), QStringLiteral("2."));
    ASSERT_FALSE(host.reports.empty());
    EXPECT_EQ(host.reports.back()->options[0].price->toDouble(), 2.0);
    QTest::keyClicks(price, QStringLiteral("05"));
    EXPECT_EQ(price->text(), QStringLiteral("2.05"));
    EXPECT_DOUBLE_EQ(host.reports.back()->options[0].price->toDouble(), 2.05);
    // A key that makes no number is refused, the price kept.
    QTest::keyClicks(price, QStringLiteral("x"));
    EXPECT_EQ(price->text(), QStringLiteral("2.05"));
    EXPECT_DOUBLE_EQ(host.reports.back()->options[0].price->toDouble(), 2.05);
    // A comma is the point, as French and Arabic write it.
    price->selectAll();
    QTest::keyClicks(price, QStringLiteral("3,"));
    EXPECT_EQ(price->text(), QStringLiteral("3,"));
    QTest::keyClicks(price, QStringLiteral("5"));
    EXPECT_EQ(price->text(), QStringLiteral("3.5"));
    EXPECT_DOUBLE_EQ(host.reports.back()->options[0].price->toDouble(), 3.5);
    // Only an emptied field clears it.
    price->selectAll();
    QTest::keyClick(price, Qt::Key_Backspace);
    EXPECT_EQ(price->text(), QString());
    EXPECT_FALSE(host.reports.back()->options[0].price);
}

TEST_F(VariantsWizardTest, OptionSettingsDialogSavesTheValueByType)
{
    ProductVariant level;
    level.name = "Finish";
    level.options = {ProductVariantOption{.name = "Leaf", .type = VariantOptionType::text, .value = Json("#00FF00"), .sku = "P-KEEP0001"}};
    openWizard(level);
    VariantOptionTile* tile = wizard->tree()->rootTile()->optionTiles()[0];
    tile->edit();
    advance(300);
    click(find<QPushButton>(QStringLiteral("optionSettingsType%1").arg(static_cast<int>(VariantOptionType::color))));
    auto* swatch = find<ColorSwatch>(QStringLiteral("optionSettingsSwatch"));
    ASSERT_NE(swatch, nullptr);
    EXPECT_EQ(swatch->color(), 0xFF00FF00u);
    shot(QStringLiteral("variants_option_settings"));
    find<QLineEdit>(QStringLiteral("optionSettingsSku"))->clear();
    click(find<QPushButton>(QStringLiteral("optionSettingsSave")));
    advance(300);
    ASSERT_EQ(host.reports.size(), 1u);
    const ProductVariantOption& saved = host.reports[0]->options[0];
    EXPECT_EQ(saved.type, VariantOptionType::color);
    EXPECT_EQ(saved.value, Json("#00FF00"));
    EXPECT_EQ(saved.sku, "P-KEEP0001");

    // A decimal colour is saved as a number; one that reads as no colour draws grey.
    tile = wizard->tree()->rootTile()->optionTiles()[0];
    tile->edit();
    advance(300);
    auto* value = find<QLineEdit>(QStringLiteral("optionSettingsValue"));
    value->clear();
    QTest::keyClicks(value, QStringLiteral("red"));
    EXPECT_EQ(find<ColorSwatch>(QStringLiteral("optionSettingsSwatch"))->color(), std::nullopt);
    value->clear();
    QTest::keyClicks(value, QStringLiteral("4278190335"));
    click(find<QPushButton>(QStringLiteral("optionSettingsSave")));
    advance(300);
    ASSERT_EQ(host.reports.size(), 2u);
    EXPECT_EQ(host.reports[1]->options[0].value, Json(4278190335LL));

    // With no product images the image editor offers nothing to pick.
    tile = wizard->tree()->rootTile()->optionTiles()[0];
    tile->edit();
    advance(300);
    click(find<QPushButton>(QStringLiteral("optionSettingsType%1").arg(static_cast<int>(VariantOptionType::image))));
    auto* pick = find<QPushButton>(QStringLiteral("optionSettingsPickImage"));
    EXPECT_FALSE(pick->isEnabled());
    click(find<QPushButton>(QStringLiteral("optionSettingsCancel")));
    advance(300);
    EXPECT_EQ(host.reports.size(), 2u);
}

// The tree's two settings dialogs from the keyboard: Enter in a field saves,
// Escape cancels, and either way the focus goes back to the button that opened it.
TEST_F(VariantsWizardTest, SettingsDialogsAnswerEnterAndEscapeAndGiveTheFocusBack)
{
    openWizard(twoLevelTree());
    const struct {
        const char* opener;
        const char* field;
        Qt::Key key;
        std::size_t reports;
    } cases[] = {{"variantLevelSettings", "variantSettingsName", Qt::Key_Escape, 0},
                 {"variantLevelSettings", "variantSettingsName", Qt::Key_Return, 1},
                 {"variantOptionEdit", "optionSettingsName", Qt::Key_Escape, 1},
                 {"variantOptionEdit", "optionSettingsName", Qt::Key_Return, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.opener) + (c.key == Qt::Key_Escape ? " Escape" : " Enter"));
        auto* opener = find<QToolButton>(QString::fromLatin1(c.opener));
        ASSERT_NE(opener, nullptr);
        opener->setFocus(Qt::TabFocusReason);
        QTest::keyClick(opener, Qt::Key_Space);
        advance(300);
        auto* field = find<QLineEdit>(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        ASSERT_EQ(QApplication::focusWidget(), field);
        if (c.key == Qt::Key_Return)
            QTest::keyClicks(field, QStringLiteral("X"));
        QTest::keyClick(field, c.key);
        advance(400);
        EXPECT_EQ(find<QLineEdit>(QString::fromLatin1(c.field)), nullptr);
        EXPECT_EQ(host.reports.size(), c.reports);
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && focus->objectName() == QString::fromLatin1(c.opener))
            << (focus ? focus->objectName().toStdString() : "none");
    }
    // The field opened with its text selected: the typed letter replaced it.
    EXPECT_EQ(host.reports[0]->name, "X");
    EXPECT_EQ(host.reports.back()->options[0].name, "X");
}

// A name typed in a settings dialog: Escape and Cancel ask first; the question's
// Cancel keeps the dialog and the text, its Confirm closes it and reports nothing.
TEST_F(VariantsWizardTest, SettingsDialogsAskBeforeDroppingATypedName)
{
    openWizard(twoLevelTree());
    const struct {
        const char* opener;
        const char* field;
        const char* cancel;
    } dialogs[] = {{"variantLevelSettings", "variantSettingsName", "variantSettingsCancel"},
                   {"variantOptionEdit", "optionSettingsName", "optionSettingsCancel"}};
    for (const auto& d : dialogs)
        for (const bool byEscape : {true, false}) {
            SCOPED_TRACE(std::string(d.opener) + (byEscape ? " Escape" : " Cancel"));
            auto* opener = find<QToolButton>(QString::fromLatin1(d.opener));
            ASSERT_NE(opener, nullptr);
            opener->setFocus(Qt::TabFocusReason);
            QTest::keyClick(opener, Qt::Key_Space);
            advance(300);
            QPointer<QLineEdit> field = find<QLineEdit>(QString::fromLatin1(d.field));
            ASSERT_NE(field, nullptr);
            QTest::keyClicks(field, QStringLiteral("Taille"));
            const auto leave = [&] {
                if (byEscape)
                    QTest::keyClick(field, Qt::Key_Escape);
                else
                    click(find<QPushButton>(QString::fromLatin1(d.cancel)));
                advance(300);
            };
            leave();
            ASSERT_NE(find<QPushButton>(QStringLiteral("confirmCancel")), nullptr) << "left unasked";
            click(find<QPushButton>(QStringLiteral("confirmCancel")));
            advance(300);
            ASSERT_TRUE(field && field->isVisible());
            EXPECT_EQ(field->text(), QStringLiteral("Taille"));
            leave();
            ASSERT_NE(find<QPushButton>(QStringLiteral("confirmAccept")), nullptr);
            click(find<QPushButton>(QStringLiteral("confirmAccept")));
            advance(400);
            EXPECT_EQ(find<QLineEdit>(QString::fromLatin1(d.field)), nullptr);
        }
    EXPECT_TRUE(host.reports.empty());
}

// "Add sub-options" and "Remove sub-options" pressed from the keys: the button
// goes, and the focus moves to what stands in its place (the new level's
// "Add option", the option's "Add sub-options") rather than being lost.
TEST_F(VariantsWizardTest, SubOptionButtonsFromTheKeysHandTheFocusOn)
{
    openWizard(twoLevelTree());
    VariantOptionTile* noir = wizard->tree()->rootTile()->optionTiles()[1];
    noir->setExpanded(true);
    settle();
    auto* remove = noir->findChild<QPushButton*>(QStringLiteral("variantRemoveSubOptions"));
    ASSERT_NE(remove, nullptr);
    remove->setFocus(Qt::TabFocusReason);
    QTest::keyClick(remove, Qt::Key_Space);
    advance(300);
    auto* confirm = find<QPushButton>(QStringLiteral("variantsDeleteConfirm"));
    ASSERT_NE(confirm, nullptr);
    confirm->setFocus(Qt::TabFocusReason);
    QTest::keyClick(confirm, Qt::Key_Space);
    advance(400);
    ASSERT_EQ(host.reports.size(), 1u);
    EXPECT_FALSE(host.reports[0]->options[1].child);
    noir = wizard->tree()->rootTile()->optionTiles()[1];
    const auto focusName = [] {
        QWidget* focus = QApplication::focusWidget();
        return focus ? focus->objectName().toStdString() : std::string("none");
    };
    QWidget* add = noir->findChild<QPushButton*>(QStringLiteral("variantAddSubOptions"));
    ASSERT_NE(add, nullptr);
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == add; })) << focusName();

    add->setFocus(Qt::TabFocusReason);
    QTest::keyClick(add, Qt::Key_Space);
    settle();
    ASSERT_EQ(host.reports.size(), 2u);
    ASSERT_TRUE(host.reports[1]->options[1].child);
    ASSERT_NE(noir->childTile(), nullptr);
    QWidget* addOption = noir->childTile()->findChild<QPushButton*>(QStringLiteral("variantAddOption"));
    ASSERT_NE(addOption, nullptr);
    EXPECT_TRUE(waitUntil([&] { return QApplication::focusWidget() == addOption; })) << focusName();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    ASSERT_EQ(host.reports.size(), 3u);
    EXPECT_EQ(host.reports[2]->options[1].child->options.size(), 1u);
}

// The image picker over the option settings: Escape closes it alone and gives
// the focus back to its button; a tile chosen with Space becomes the value.
TEST_F(VariantsWizardTest, ImagePickerClosesAloneOnEscapeAndTakesATileFromTheKeys)
{
    ProductVariant level;
    level.name = "Finish";
    level.options = {ProductVariantOption{.name = "Leaf", .type = VariantOptionType::image}};
    const QStringList images{QStringLiteral("https://cdn.example/a.png"), QStringLiteral("https://cdn.example/b.png")};
    openWizard(level, images);
    wizard->tree()->rootTile()->optionTiles()[0]->edit();
    advance(300);
    auto* pick = find<QPushButton>(QStringLiteral("optionSettingsPickImage"));
    ASSERT_TRUE(pick && pick->isVisible() && pick->isEnabled());
    pick->setFocus(Qt::TabFocusReason);
    QTest::keyClick(pick, Qt::Key_Space);
    advance(300);
    ASSERT_NE(find<QWidget>(QStringLiteral("imagePickerDialog")), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    advance(400);
    EXPECT_EQ(find<QWidget>(QStringLiteral("imagePickerDialog")), nullptr);
    ASSERT_NE(find<QWidget>(QStringLiteral("optionSettingsDialog")), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), pick);

    QTest::keyClick(pick, Qt::Key_Space);
    advance(300);
    auto* tile = find<QPushButton>(QStringLiteral("imagePickerCell1"));
    ASSERT_NE(tile, nullptr);
    tile->setFocus(Qt::TabFocusReason);
    QTest::keyClick(tile, Qt::Key_Space);
    advance(400);
    EXPECT_EQ(find<QWidget>(QStringLiteral("imagePickerDialog")), nullptr);
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("optionSettingsValue"))->text(), images[1]);
    EXPECT_EQ(QApplication::focusWidget(), pick);
    click(find<QPushButton>(QStringLiteral("optionSettingsCancel")));
    advance(300);
}

TEST_F(VariantsWizardTest, GalleryScreenshots)
{
    const struct {
        Language language;
        const char* suffix;
    } languages[] = {{Language::ar, "ar"}, {Language::fr, "fr"}, {Language::en, "en"}};
    for (const auto& l : languages) {
        const QString s = QString::fromLatin1(l.suffix);
        open(900, 760, l.language);
        openWizard(std::nullopt);
        shot(QStringLiteral("variants_wizard_empty_") + s);
        window.reset();
        open(900, 900, l.language);
        openWizard(twoLevelTree());
        VariantOptionTile* vert = wizard->tree()->rootTile()->optionTiles()[0];
        vert->setExpanded(true);
        settle();
        shot(QStringLiteral("variants_wizard_tree_") + s);
        wizard->showAttributeDialog(wizard->attributes()[0], 0);
        advance(400);
        shot(QStringLiteral("variants_attribute_panel_") + s);
        topRoute()->dismiss();
        advance(400);
        wizard->tree()->rootTile()->openSettings();
        advance(300);
        shot(QStringLiteral("variants_level_settings_") + s);
        topRoute()->dismiss();
        advance(400);
        vert->edit();
        advance(300);
        click(find<QPushButton>(QStringLiteral("optionSettingsType%1").arg(static_cast<int>(VariantOptionType::color))));
        shot(QStringLiteral("variants_option_settings_") + s);
        topRoute()->dismiss();
        advance(400);
        wizard->showAttributeDialog();
        advance(400);
        click(find<QPushButton>(QStringLiteral("attributeType%1").arg(static_cast<int>(VariantOptionType::image))));
        clickIn(valueCard(0), QStringLiteral("valuePreview"));
        advance(400);
        shot(QStringLiteral("variants_image_chooser_empty_") + s);
    }
}


}  // namespace
}  // namespace selvo::ui::variants
