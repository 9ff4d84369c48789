// The wheel over the application's drop-downs after the user has chosen a
// value with them: the panel around scrolls, the saved value stays.

#include "selvo_deroruda/src/shell/app/root_view.h"
#include "selvo_deroruda/src/shell/app/tests/app_fixture.h"
#include "selvo_deroruda/src/shell/auth/auth_bloc.h"
#include "selvo_deroruda/src/kit/core/preferences/preferences_store.h"
#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/integrations/panels/pixel_status_rules_panel.h"
#include "selvo_deroruda/src/integrations/widgets/pixel_status_rules_editor.h"
#include "selvo_deroruda/src/settings/store_settings/team/member_dialogs.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

namespace selvo::ui::testing {
namespace {

using selvo::testing::waitUntil;
using integrations::PixelStatusRulesEditor;

class WheelAppTest : public AppFixture {
protected:
    void SetUp() override
    {
        signInAsDemo();
    }
    void TearDown() override
    {
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                route->dismiss();
        waitUntil([] { return window->findChildren<Route*>().isEmpty(); });
    }

    // Picks `index` as a user does: a click opens the list (and focuses the
    // drop-down), the row is chosen in the list.
    // A form may build its fields again after a choice: the drop-down
    // answered is the one of that name shown then.
    static QComboBox* chooseWithTheMouse(QComboBox* box, int index)
    {
        const QString name = box->objectName();
        QWidget* form = box->window();
        QTest::mouseClick(box, Qt::LeftButton);
        QPointer<QAbstractItemView> list = box->view();
        EXPECT_TRUE(waitUntil([&] { return list && list->isVisible(); }));
        if (!list)
            return nullptr;
        list->setCurrentIndex(box->model()->index(index, box->modelColumn()));
        QTest::keyClick(list, Qt::Key_Return);
        QComboBox* shown = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            shown = shownChild<QComboBox>(form, name);
            return (!list || !list->isVisible()) && shown && shown->currentIndex() == index;
        }));
        return shown;
    }

    // Wheel notches over the middle of `control`, handed by its window to the
    // widget under the pointer.
    static void wheelOver(QWidget* control, int notches)
    {
        QWidget* top = control->window();
        const QPoint centre = control->rect().center();
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent wheel(control->mapTo(top, centre), control->mapToGlobal(centre), QPoint(),
                              QPoint(0, notches > 0 ? 120 : -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(top->windowHandle(), &wheel);
        }
    }

    // The value of a drop-down, spin box or slider.
    static QString valueOf(QWidget* control)
    {
        if (auto* box = qobject_cast<QComboBox*>(control))
            return box->currentText();
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
            return spin->text();
        return QString::number(qobject_cast<QAbstractSlider*>(control)->value());
    }

    template <typename T>
    static T* shownChild(QWidget* in, const QString& name = {})
    {
        for (T* candidate : in->findChildren<T*>(name))
            if (candidate->isVisible() && candidate->isEnabled())
                return candidate;
        return nullptr;
    }
};

TEST_F(WheelAppTest, PixelRuleValueKeepsItsChoiceUnderTheWheel)
{
    auto& stores = *application->scope()->holder<ReraviriStoresBloc>();
    application->router()->go(QStringLiteral("/stores/s1/integrations"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/integrations"), 8000));
    // A stores reload an earlier test started can land late: ask again until s1 holds.
    bool current = false;
    for (int attempt = 0; attempt < 4 && !current; ++attempt) {
        stores.add(reraviri_stores_event::Find{QStringLiteral("s1")});
        current = waitUntil([&] { return stores.state().store && stores.state().store->id == "s1"; }, 4000);
    }
    ASSERT_TRUE(current);
    integrations::showMetaPixelStatusRulesPanel(window.get(), *stores.state().store);
    PixelStatusRulesEditor* editor = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (editor = shownChild<PixelStatusRulesEditor>(window.get())) != nullptr; }));
    auto* value = shownChild<QComboBox>(editor, QStringLiteral("pixelRuleTarget"));
    ASSERT_NE(value, nullptr);
    ASSERT_GT(value->count(), 2);
    value = chooseWithTheMouse(value, 1);
    ASSERT_NE(value, nullptr);
    const auto chosen = editor->rules().front().equals;
    wheelOver(value, -3);
    wheelOver(value, 2);
    EXPECT_EQ(value->currentIndex(), 1);
    EXPECT_EQ(editor->rules().front().equals, chosen);
}

// A settings form: the landing-page image generator's generation settings.
TEST_F(WheelAppTest, SettingsFormValueKeepsItsChoiceUnderTheWheel)
{
    application->scope()->holder<PreferencesStore>()->setBool(QStringLiteral("ai_third_party_consent_v1"), true);
    application->router()->go(QStringLiteral("/tools/imageLandingPageGen"));
    ASSERT_TRUE(landsOn(QStringLiteral("/tools/imageLandingPageGen"), 8000));
    QAbstractButton* open = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (open = shownChild<QAbstractButton>(window.get(), QStringLiteral("landingOptionsButton"))); }, 8000));
    QTest::mouseClick(open, Qt::LeftButton);
    QComboBox* box = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        for (Route* route : window->findChildren<Route*>())
            if (!route->isCompleted())
                for (QComboBox* candidate : route->findChildren<QComboBox*>())
                    if (candidate->isVisible() && candidate->isEnabled() && candidate->count() > 1
                        && !candidate->objectName().isEmpty())
                        return (box = candidate) != nullptr;
        return false;
    }, 8000));
    const int other = box->currentIndex() == 0 ? 1 : 0;
    box = chooseWithTheMouse(box, other);
    ASSERT_NE(box, nullptr);
    wheelOver(box, -3);
    wheelOver(box, 3);
    EXPECT_EQ(box->currentIndex(), other) << valueOf(box).toStdString();
}

TEST_F(WheelAppTest, DialogValueKeepsItsChoiceUnderTheWheel)
{
    application->router()->go(QStringLiteral("/stores/s1/settings/members"));
    ASSERT_TRUE(landsOn(QStringLiteral("/stores/s1/settings/members")));
    store_settings::showAddMemberDialog(application->router()->currentScreen(), store_settings::sdkStoreSettingsCalls(),
                                        QStringLiteral("s1"), {});
    QComboBox* role = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (role = shownChild<QComboBox>(window.get(), QStringLiteral("memberRoleField"))); }));
    ASSERT_GT(role->count(), 2);
    const int other = role->currentIndex() == 1 ? 2 : 1;
    role = chooseWithTheMouse(role, other);
    ASSERT_NE(role, nullptr);
    wheelOver(role, -2);
    wheelOver(role, 4);
    EXPECT_EQ(role->currentIndex(), other);
}

}  // namespace
}  // namespace selvo::ui::testing
