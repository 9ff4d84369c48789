// The store's template editor on the stand-in's demo template: the hero's
// Title typed, saved, and there after leaving and coming back, with the
// component's own name left alone.
#include "selvo_deroruda/src/storefront/template_doc/template_editor_calls.h"
#include "selvo_deroruda/src/storefront/schema_props/property_field.h"
#include "selvo_deroruda/src/shell/stores/tests/stores_fixture.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_view.h"

#include <nlohmann/json.hpp>

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace selvo::ui {
namespace {

using testing::StoresFixture;
using testing::StoresTestEnv;

class HeroTitleTest : public StoresFixture {
public:
    static selvo::testing::StandInServer& server() { return StoresTestEnv::server(); }

    TemplateEditorView* openStoreEditor()
    {
        EXPECT_TRUE(setCurrentStore("s1"));
        auto* view = show(new TemplateEditorView(
            TemplateEditorView::StoreRoute{QStringLiteral("s1"), QString::fromStdString(server().origin())},
            template_doc::sdkTemplateEditorCalls()));
        EXPECT_TRUE(waitFor([&] { return (view->controller() && !view->isLoading()) || view->errorText(); }, 10000));
        settle();
        return view;
    }
    QLineEdit* heroTitleInput() const
    {
        auto* field = find<PropertyField>(QStringLiteral("propertyField_title"));
        return field ? field->findChild<QLineEdit*>(QStringLiteral("propertyInput")) : nullptr;
    }
};

TEST_F(HeroTitleTest, TheHerosTitleIsTypedSavedAndKeptWithoutRenamingTheComponent)
{
    TemplateEditorView* view = openStoreEditor();
    ASSERT_NE(view->controller(), nullptr) << view->errorText().value_or(QString()).toStdString();
    const auto hero = view->controller()->findComponentByInstanceId("hero_nour");
    ASSERT_TRUE(hero.has_value());
    const std::optional<std::string> name = hero->title;
    view->controller()->selectComponent(0, "header", 0);
    ASSERT_TRUE(waitFor([&] { return heroTitleInput() != nullptr; }));

    QPointer<QLineEdit> title = heroTitleInput();
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, QStringLiteral("Soldes d'hiver"));
    settle();
    EXPECT_EQ(view->controller()->findComponentByInstanceId("hero_nour")->props["title"], Json("Soldes d'hiver"));
    EXPECT_EQ(view->controller()->findComponentByInstanceId("hero_nour")->title, name);
    ASSERT_NE(heroTitleInput(), nullptr);
    EXPECT_EQ(heroTitleInput()->text(), QStringLiteral("Soldes d'hiver"));
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("propertyTitleInput"))->text(), QString::fromStdString(name.value_or("")));

    server().clearLog();
    click(find<QPushButton>(QStringLiteral("templateEditorSave")));
    ASSERT_TRUE(waitFor([&] { return !server().requests("PUT", "/stores/s1").empty() && !view->isSaving(); }));

    // Leave and come back: the saved document is read again.
    show(new QWidget);
    view = openStoreEditor();
    ASSERT_NE(view->controller(), nullptr) << view->errorText().value_or(QString()).toStdString();
    const auto saved = view->controller()->findComponentByInstanceId("hero_nour");
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->props["title"], Json("Soldes d'hiver"));
    EXPECT_EQ(saved->title, name);
    view->controller()->selectComponent(0, "header", 0);
    ASSERT_TRUE(waitFor([&] { return heroTitleInput() != nullptr; }));
    EXPECT_EQ(heroTitleInput()->text(), QStringLiteral("Soldes d'hiver"));
}

}  // namespace
}  // namespace selvo::ui
