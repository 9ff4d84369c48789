// Dialogs opened from a page close when the router leaves the page; those of
// the shell around it stay, and one whose save runs waits for the save.
#include "selvo_deroruda/src/kit/core/page_routes.h"
#include "selvo_deroruda/src/kit/tests/kit_fixture.h"
#include "selvo_deroruda/src/kit/tests/recording_navigation.h"
#include "selvo_deroruda/src/kit/widgets/busy_button.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace selvo::ui::testing {
namespace {

class PageRoutes : public KitFixture {
public:
    void SetUp() override
    {
        KitFixture::SetUp();
        navigation = new RecordingNavigation;
        scope->addHolder<Navigation>(navigation);
        auto* column = new QVBoxLayout(window.get());
        shell = new QPushButton(QStringLiteral("Shell"), window.get());
        page = new QWidget(window.get());
        pageButton = new QPushButton(QStringLiteral("Edit"), page);
        column->addWidget(shell);
        column->addWidget(page);
        navigation->page = page;
        settle();
    }

    // A dialog with a busy button, opened the way screens open theirs.
    Route* openFrom(QWidget* opener, Route::Options options = {})
    {
        auto* content = new QWidget;
        content->resize(300, 200);
        auto* save = new BusyButton(QStringLiteral("Save"), {}, content);
        save->setObjectName(QStringLiteral("save"));
        auto* nested = new QPushButton(QStringLiteral("More"), content);
        nested->setObjectName(QStringLiteral("more"));
        auto* route = new DialogRoute(options, content);
        route->open(OverlayHost::rootOf(opener));
        advance(200);
        return route;
    }

    RecordingNavigation* navigation = nullptr;
    QPushButton* shell = nullptr;
    QWidget* page = nullptr;
    QPushButton* pageButton = nullptr;
};

TEST_F(PageRoutes, aPageDialogClosesAsCancelWhenTheRouterLeavesItsPageAndAShellDialogStays)
{
    enum class From { page, shell, pageDialog };
    enum class Leave { navigate, pageDeleted, samePageAgain };
    enum class Save { none, ends, buttonGoes };  // a save running when the page goes, and how it ends
    struct Case {
        const char* name;
        From from;
        Leave leave;
        Save save;
        bool closes;
    } cases[] = {
        {"page dialog, another page", From::page, Leave::navigate, Save::none, true},
        {"page dialog, page deleted", From::page, Leave::pageDeleted, Save::none, true},
        {"page dialog, same page shown again", From::page, Leave::samePageAgain, Save::none, false},
        {"shell dialog", From::shell, Leave::navigate, Save::none, false},
        {"dialog opened from a page dialog", From::pageDialog, Leave::navigate, Save::none, true},
        {"page dialog mid-save", From::page, Leave::navigate, Save::ends, true},
        {"page dialog whose busy button goes", From::page, Leave::navigate, Save::buttonGoes, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QPointer<Route> outer = c.from == From::pageDialog ? openFrom(pageButton) : nullptr;
        QPointer<Route> route = openFrom(c.from == From::shell ? static_cast<QWidget*>(shell)
                                : outer             ? outer->findChild<QPushButton*>(QStringLiteral("more"))
                                                    : pageButton);
        auto hadValue = std::make_shared<std::optional<bool>>();  // the route may end after this case
        route->onCompleted([hadValue](bool value) { *hadValue = value; });
        auto* save = route->findChild<BusyButton*>(QStringLiteral("save"));
        if (c.save != Save::none)
            save->setBusy(true);
        switch (c.leave) {
        case Leave::navigate:
            navigation->page = new QWidget(window.get());
            emit navigation->locationChanged(QStringLiteral("/elsewhere"));
            break;
        case Leave::pageDeleted: delete page; break;
        case Leave::samePageAgain: emit navigation->locationChanged(QStringLiteral("/here?tab=2")); break;
        }
        advance(300);
        if (c.save != Save::none) {
            ASSERT_TRUE(route && !route->isCompleted()) << "a running save is waited for";
            if (c.save == Save::ends)
                save->setBusy(false);
            else
                delete save;
            advance(300);
        }
        EXPECT_EQ(hadValue->has_value(), c.closes);
        if (*hadValue) {
            EXPECT_FALSE(**hadValue) << "closed with nothing, as Cancel";
        }
        if (c.from == From::pageDialog) {
            EXPECT_TRUE(!outer || outer->isCompleted());
        }
        EXPECT_EQ(!route || route->isCompleted(), c.closes);
    }
}

// A dialog that stays while its work runs: neither Escape nor a press on the
// barrier ends it meanwhile (the outcome would go untold); once the work has
// ended, or its button gone, either closes it. Other dialogs close at once.
TEST_F(PageRoutes, escapeAndTheBarrierWaitForTheWorkOfADialogThatStays)
{
    enum class Close { escape, barrier };
    enum class End { saveEnds, buttonGoes };
    const struct {
        const char* name;
        Close close;
        End end;
        bool stays;
    } cases[] = {{"Escape, save ends", Close::escape, End::saveEnds, true},
                 {"barrier, save ends", Close::barrier, End::saveEnds, true},
                 {"Escape, button goes", Close::escape, End::buttonGoes, true},
                 {"barrier, button goes", Close::barrier, End::buttonGoes, true},
                 {"Escape, a dialog that does not stay", Close::escape, End::saveEnds, false},
                 {"barrier, a dialog that does not stay", Close::barrier, End::saveEnds, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        QPointer<Route> route = openFrom(pageButton, Route::Options{.staysWhileWorking = c.stays});
        auto* save = route->findChild<BusyButton*>(QStringLiteral("save"));
        const auto tryToClose = [&] {
            if (c.close == Close::escape)
                QTest::keyClick(route.data(), Qt::Key_Escape);
            else
                QTest::mouseClick(route.data(), Qt::LeftButton, {}, QPoint(2, 2));
            advance(300);
        };
        save->setBusy(true);
        tryToClose();
        if (!c.stays) {
            EXPECT_TRUE(!route || route->isCompleted());
            continue;
        }
        ASSERT_TRUE(route && !route->isCompleted());
        EXPECT_TRUE(route->isWorking());
        if (c.end == End::saveEnds)
            save->setBusy(false);
        else
            delete save;
        advance(50);
        EXPECT_FALSE(route->isWorking());
        EXPECT_TRUE(route && !route->isCompleted()) << "the end of the work alone closes nothing";
        tryToClose();
        EXPECT_TRUE(!route || route->isCompleted());
    }
}

// Content that asks for the overlay as it shows (a panel's close chip does, and
// so does a focus change) leaves the route tied to the page it was opened from.
TEST_F(PageRoutes, aRouteWhoseContentAsksForTheOverlayAsItShowsGoesWithItsPage)
{
    class Asking final : public QWidget {
    protected:
        bool event(QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                (void)OverlayHost::of(this);
            return QWidget::event(event);
        }
    };
    auto* content = new Asking;
    content->resize(300, 200);
    QPointer<Route> route = new DialogRoute(Route::Options{}, content);
    route->open(OverlayHost::rootOf(pageButton));
    advance(200);
    EXPECT_EQ(pageOf(route), page);
    navigation->page = new QWidget(window.get());
    emit navigation->locationChanged(QStringLiteral("/elsewhere"));
    advance(300);
    EXPECT_TRUE(!route || route->isCompleted());
}

}  // namespace
}  // namespace selvo::ui::testing
