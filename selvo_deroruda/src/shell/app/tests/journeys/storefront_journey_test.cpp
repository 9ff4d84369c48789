// The storefront: the template edited (a title, a duplicate) and published,
// and a landing page made with the wizard, then edited.

#include "selvo_deroruda/src/shell/app/tests/journeys/journey.h"
#include "selvo_deroruda/src/storefront/code_editor/monaco_bridge.h"
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_screen.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_view.h"
#include "selvo_deroruda/src/shared/pickers/picker_list.h"
#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/canvas_items.h"
#include "selvo_deroruda/src/storefront/template_editor/editor_viewport.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"
#include "selvo_deroruda/src/kit/widgets/wizard_parts.h"

#include <nlohmann/json.hpp>

#include <QPlainTextEdit>

namespace selvo::ui::testing {
namespace {

using nlohmann::ordered_json;
using selvo::testing::waitUntil;
using Action = ComponentCard::Action;

// The shown editor of the store's template, once loaded.
TemplateEditorView* loadedEditor(QWidget* within = nullptr)
{
    TemplateEditorView* view = nullptr;
    waitUntil([&] {
        view = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            for (auto* candidate : top->findChildren<TemplateEditorView*>())
                if (candidate->isVisible() && (!within || within->isAncestorOf(candidate)))
                    view = candidate;
        return view && view->controller() && !view->isLoading();
    }, 15000);
    return view && view->controller() && !view->isLoading() ? view : nullptr;
}

std::vector<template_doc::TemplateComponent> headerOf(const TemplateEditorView* view)
{
    const auto& pages = view->controller()->data().pages;
    const auto* home = pages.find("home");
    const auto* header = home ? home->sections.find("header") : nullptr;
    return header ? header->components.vector() : std::vector<template_doc::TemplateComponent>{};
}

int componentCount(const TemplateEditorView* view)
{
    int count = 0;
    for (const auto& [name, page] : view->controller()->data().pages)
        for (const auto& [key, section] : page.sections)
            count += static_cast<int>(section.components.size());
    return count;
}

class StorefrontJourney : public Journey {
public:
    static void clickCanvas(TemplateEditorView* view, QPoint at)
    {
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }
};

TEST_P(StorefrontJourney, EditAndPublishTheTemplate)
{
    const QString title = QStringLiteral("Soldes d'hiver");

    step("sign in and open the template editor");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/template"));
    TemplateEditorView* view = loadedEditor();
    ASSERT_NE(view, nullptr) << "the editor did not load";
    ASSERT_EQ(headerOf(view).size(), 1u);

    step("select the hero on the canvas and type its title");
    const canvas::Item* hero = view->viewport()->node("hero_nour");
    ASSERT_TRUE(hero && hero->cardItem()) << "the hero is not on the canvas";
    clickCanvas(view, hero->cardItem()->rect.center());
    QLineEdit* input = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        auto* field = shown<PropertyField>(QStringLiteral("propertyField_title"));
        return field && (input = field->findChild<QLineEdit*>(QStringLiteral("propertyInput")));
    })) << "the hero's properties are not shown";
    input->setFocus();
    input->selectAll();
    QTest::keyClicks(input, title);
    EXPECT_TRUE(waitUntil([&] { return headerOf(view).front().props["title"] == Json(title.toStdString()); }));

    step("duplicate the hero");
    hero = view->viewport()->node("hero_nour");
    ASSERT_TRUE(hero && hero->cardItem());
    clickCanvas(view, canvas::actionRect(*hero->cardItem(), Action::duplicate).center());
    clickNamed(QStringLiteral("duplicateInPlace"));
    ASSERT_TRUE(waitUntil([&] { return headerOf(view).size() == 2; })) << "no copy in the header";

    step("publish");
    clickNamed(QStringLiteral("templateEditorSave"));
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/stores/s1").empty() && !view->isSaving(); }, 10000));
    const ordered_json saved = sent("PUT", "/stores/s1").back().json();
    const ordered_json components =
        saved["metadata"]["templateData"]["pages"]["home"]["sections"]["header"]["components"];
    ASSERT_EQ(components.size(), 2u) << saved.dump().substr(0, 2000);
    EXPECT_EQ(components[0]["props"]["title"], title.toStdString());
    EXPECT_EQ(components[1]["props"]["title"], title.toStdString());

    step("leave and come back: the published template is read again");
    openStorePage(QStringLiteral("/stores/s1/orders"));
    openStorePage(QStringLiteral("/stores/s1/template"));
    view = loadedEditor();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(headerOf(view).size(), 2u);
    EXPECT_EQ(headerOf(view)[0].props["title"], Json(title.toStdString()));
}

// The code of a custom component, typed inline and in the "Code Editor"
// panel, is the code published: every key of it.
TEST_P(StorefrontJourney, CustomComponentCodeTypedAndAppliedIsPublished)
{
    const QStringList lines = {QStringLiteral("export default function Offer({ title }) {"),
                               QStringLiteral("  return <section className=\"offer\"><p>Inline walk {title}</p></section>;"),
                               QStringLiteral("}")};
    const QString inlineTyped = QStringLiteral("// Winter offer");
    // The editors as plain text boxes: the web page's own typing is the code editor's test.
    code_editor::NativeMonacoBridge::setPageFactory({});

    step("sign in and open the template editor");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/template"));
    TemplateEditorView* view = loadedEditor();
    ASSERT_NE(view, nullptr) << "the editor did not load";

    step("add a custom component to the header");
    const auto& sections = view->viewport()->model().sections();
    ASSERT_FALSE(sections.empty()) << "the canvas is blank";
    clickCanvas(view, sections.front()->addButton.center());
    clickNamed(QStringLiteral("builtInCard-custom"));
    std::string id;
    ASSERT_TRUE(waitUntil([&] {
        for (const auto& node : headerOf(view))
            if (node.type == "custom" && node.instanceId)
                id = *node.instanceId;
        return !id.empty();
    })) << "no custom component in the header";
    settle();
    const canvas::Item* custom = view->viewport()->node(id);
    ASSERT_TRUE(custom && custom->cardItem()) << "the custom component is not on the canvas";
    clickCanvas(view, custom->cardItem()->rect.center());
    const auto codeOf = [&] {
        for (const auto& node : headerOf(view))
            if (node.instanceId == id)
                return QString::fromStdString(node.code.value_or(""));
        return QString();
    };

    step("type a line into the inline Code field");
    auto* inlineField = waitShown<PropertyField>(QStringLiteral("propertyField_code"));
    ASSERT_NE(inlineField, nullptr) << "the custom component's Code field is not shown";
    auto* inlineBox = inlineField->findChild<QPlainTextEdit*>(QStringLiteral("propertyCode"));
    ASSERT_NE(inlineBox, nullptr);
    inlineBox->setFocus();
    inlineBox->selectAll();
    QTest::keyClick(inlineBox, Qt::Key_Backspace);
    QTest::keyClicks(inlineBox, inlineTyped);
    ASSERT_TRUE(waitUntil([&] { return codeOf() == inlineTyped; })) << codeOf().toStdString();

    step("type the component into the Code Editor and apply");
    clickNamed(QStringLiteral("customCodeEditor"));
    auto* code = waitShown<QPlainTextEdit>(QStringLiteral("componentCodeEditor"));
    ASSERT_NE(code, nullptr) << "the Code Editor did not open";
    EXPECT_EQ(code->toPlainText(), inlineTyped) << "the panel opened on an older code";
    code->setFocus();
    code->moveCursor(QTextCursor::End);
    for (const QString& line : lines) {
        QTest::keyClick(code, Qt::Key_Return);
        QTest::keyClicks(code, line);
    }
    const QString typed = inlineTyped + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    ASSERT_EQ(code->toPlainText(), typed);
    clickNamed(QStringLiteral("componentCodeApply"));
    ASSERT_TRUE(waitUntil([&] { return codeOf() == typed; })) << codeOf().toStdString();

    step("save: the code published is the code typed");
    clickNamed(QStringLiteral("templateEditorSave"));
    ASSERT_TRUE(waitUntil([&] { return !sent("PUT", "/stores/s1").empty() && !view->isSaving(); }, 10000));
    const ordered_json components =
        sent("PUT", "/stores/s1").back().json()["metadata"]["templateData"]["pages"]["home"]["sections"]["header"]["components"];
    std::string stored;
    for (const ordered_json& node : components)
        if (node.value("instanceId", std::string()) == id)
            stored = node.value("code", std::string());
    EXPECT_EQ(QString::fromStdString(stored), typed);
}

TEST_P(StorefrontJourney, LandingPageFromTheWizardThenEdited)
{
    step("sign in and open the landing pages");
    signInDemo();
    openStorePage(QStringLiteral("/stores/s1/productLandingPages"));

    step("start the wizard with an empty page");
    clickNamed(QStringLiteral("landingPagesCreate"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/productLandingPages/create/wizard")));
    auto* wizard = waitShown<landing_wizard::ProductLandingPageWizardView>(QStringLiteral("productLandingPageWizard"));
    ASSERT_NE(wizard, nullptr);
    clickNamed(QStringLiteral("wizardTypeCard_%1").arg(int(landing_wizard::ProductLandingPageWizardType::empty)));
    ASSERT_TRUE(waitUntil([&] { return wizard->bottomBar()->nextButton()->isEnabled(); }));
    click(wizard->bottomBar()->nextButton());
    ASSERT_TRUE(waitUntil([&] { return wizard->currentStepId() == landing_wizard::ProductLandingPageWizardStepId::config; }));

    step("choose its product and create it");
    clickNamed(QStringLiteral("productSelectionCard"));
    PickerList* products = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (products = shown<PickerList>(QStringLiteral("pickerList"))) && products->count() > 0; }))
        << "the product picker shows no products";
    QTest::mouseClick(products->viewport(), Qt::LeftButton, {}, products->entryRect(0).center());
    ASSERT_TRUE(waitUntil([&] { return wizard->state().selectedProduct.has_value(); }));
    ASSERT_TRUE(waitUntil([&] { return wizard->bottomBar()->nextButton()->isEnabled(); }));
    click(wizard->bottomBar()->nextButton());
    ASSERT_TRUE(waitSent("POST", "/product_landing_pages"));
    std::string id;
    ASSERT_TRUE(waitUntil([&] {
        const QString at = router().location();
        if (!at.startsWith(QLatin1String("/stores/s1/productLandingPages/")) || at.endsWith(QLatin1String("/wizard")))
            return false;
        id = at.section(QLatin1Char('/'), -1).toStdString();
        return true;
    }, 10000)) << "shown: " << router().location().toStdString();

    step("the editor shows the new page on its canvas");
    auto* screen = waitShown<ProductLandingPageEditorScreen>(QStringLiteral("productLandingPageEditorScreen"));
    ASSERT_NE(screen, nullptr);
    TemplateEditorView* view = loadedEditor(screen);
    ASSERT_NE(view, nullptr) << "the landing editor did not load";
    const auto& sections = view->viewport()->model().sections();
    ASSERT_FALSE(sections.empty()) << "the canvas is blank";
    EXPECT_GT(view->viewport()->height(), 0);

    step("add a component to its first section and save");
    const int before = componentCount(view);
    clickCanvas(view, sections.front()->addButton.center());
    ASSERT_NE(waitShown(QStringLiteral("componentLibraryPanel")), nullptr);
    QWidget* card = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* widget : window->findChildren<QWidget*>())
            if (widget->isVisible() && widget->objectName().startsWith(QLatin1String("builtInCard-")))
                return (card = widget) != nullptr;
        return false;
    })) << "the library shows no built-in component";
    click(card);
    ASSERT_TRUE(waitUntil([&] { return componentCount(view) == before + 1; })) << "nothing was inserted";
    clickNamed(QStringLiteral("templateEditorSave"));
    ASSERT_TRUE(waitSent("PUT", "/product_landing_pages/" + id, 1, 10000));

    step("leave and come back: the page keeps its component");
    openStorePage(QStringLiteral("/stores/s1/productLandingPages"));
    open(QStringLiteral("/stores/s1/productLandingPages/") + QString::fromStdString(id));
    screen = waitShown<ProductLandingPageEditorScreen>(QStringLiteral("productLandingPageEditorScreen"));
    ASSERT_NE(screen, nullptr);
    view = loadedEditor(screen);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(componentCount(view), before + 1);
    EXPECT_FALSE(view->viewport()->model().sections().empty()) << "the canvas is blank";
}

INSTANTIATE_TEST_SUITE_P(Journeys, StorefrontJourney, ::testing::ValuesIn(kEnglishAndArabic), variantName);

}  // namespace
}  // namespace selvo::ui::testing
