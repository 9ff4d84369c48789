#pragma once

// The steps of the dialog sweep's tables of what opens inside a card, a panel
// or a bar (every_panel_test.cpp, every_editor_panel_test.cpp): the controls
// pressed on the way there, and a case with the records it needs.

#include "selvo_deroruda/src/shell/app/tests/dialog_sweep.h"
#include "selvo_deroruda/src/ai/ai_kit/ai_consent.h"
#include "selvo_deroruda/src/ai/ai_kit/composer.h"
#include "selvo_deroruda/src/ai/image_studio/image_studio_state.h"
#include "selvo_deroruda/src/shell/stores/reraviri_stores_bloc.h"
#include "testing/stand_in/stand_in_ai_images.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>

#include <string>
#include <vector>

namespace selvo::ui::testing {

// The control `name` once shown, the controls of `path` pressed in turn from
// the keyboard first, each opening what holds the next (a card's panel, a
// panel's button) — those open already left as they are.
inline std::function<QWidget*()> through(const QStringList& path, const QString& name)
{
    return [path, name]() -> QWidget* {
        const auto find = [](const QString& wanted) -> QWidget* {
            QWidget* found = visible<QWidget>(wanted);
            // A card that hands its keys to a child (the shipping card's inner one).
            if (found && found->focusPolicy() == Qt::NoFocus)
                for (QWidget* inner : found->findChildren<QWidget*>())
                    if (inner->focusPolicy() & Qt::TabFocus)
                        return inner;
            return found;
        };
        for (qsizetype next = 0; next < path.size(); ++next) {
            bool further = visible<QWidget>(name) != nullptr;
            for (qsizetype later = next + 1; later < path.size(); ++later)
                further = further || visible<QWidget>(path[later]) != nullptr;
            if (further)
                continue;
            QWidget* control = nullptr;
            if (!waitUntil([&] { return (control = find(path[next])) != nullptr; }, 5000)) {
                std::printf("  no %s shown on the way to %s\n", qPrintable(path[next]), qPrintable(name));
                return nullptr;
            }
            scrolledTo(control, control->rect());
            // A control enabled once what it needs arrived (a wizard's Next once a card is chosen).
            if (!waitUntil([&] { return control->isEnabled(); }, 5000)) {
                std::printf("  %s stays disabled on the way to %s\n", qPrintable(path[next]), qPrintable(name));
                return nullptr;
            }
            AppFixture::window->activateWindow();
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
            const QString after = next + 1 < path.size() ? path[next + 1] : name;
            if (!waitUntil([&] { return visible<QWidget>(after) != nullptr; }, 5000)) {
                std::printf("  %s pressed, no %s shown\n", qPrintable(path[next]), qPrintable(after));
                return nullptr;
            }
            settle(200);
        }
        QWidget* control = nullptr;
        waitUntil([&] { return (control = find(name)) != nullptr; }, 5000);
        if (control)
            scrolledTo(control, control->rect());
        return control;
    };
}

// The control `name` inside what `way` opens (a bulk send's rows, a dialog's
// picker), `way` pressed first unless it shows already, then the controls of
// `path` inside it pressed in turn as `through` presses them.
inline std::function<QWidget*()> flowInside(PaintedCase way, QString name, QStringList path = {})
{
    return [way = std::move(way), name = std::move(name), path = std::move(path)]() -> QWidget* {
        if (QWidget* shown = visible<QWidget>(name))
            return shown;
        const QString first = path.isEmpty() ? name : path.front();
        if (!visible<QWidget>(first)) {
            QPointer<QWidget> opener;
            if (!pressPainted(way, opener).route)
                return nullptr;
        }
        if (!path.isEmpty())
            return through(path, name)();
        QWidget* control = nullptr;
        waitUntil([&] { return (control = visible<QWidget>(name)) != nullptr; }, 5000);
        return control;
    };
}

// The control `find` gives, in the logo studio's wizard walked on from the
// keyboard until it shows (a logo name typed first when there is none).
inline std::function<QWidget*()> inLogoWizard(std::function<QWidget*()> find)
{
    return [find]() -> QWidget* {
        if (QWidget* shown = find())
            return shown;
        auto* name = visible<QLineEdit>(QStringLiteral("logoNameField"));
        if (!name)
            return nullptr;
        if (name->text().trimmed().isEmpty()) {
            name->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(name, QStringLiteral("Boutique Nour"));
        }
        for (int step = 0; step < 4 && !find(); ++step) {
            QWidget* next = nullptr;
            if (!waitUntil([&] { return (next = visible<QWidget>(QStringLiteral("wizardNext"))) && next->isEnabled(); }, 5000))
                return nullptr;
            AppFixture::window->activateWindow();
            next->setFocus(Qt::TabFocusReason);
            QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
            settle(200);
        }
        waitUntil([&] { return find() != nullptr; }, 3000);
        return find();
    };
}

// The control `name` of the product editor's AI image wizard once a template
// is chosen and Next pressed from the keyboard (its Next shows from the start,
// disabled until then).
inline std::function<QWidget*()> inImageWizardPastItsTemplate(const QString& name)
{
    return [name]() -> QWidget* {
        if (QWidget* shown = visible<QWidget>(name))
            return shown;
        const auto pressKey = [](QWidget* control) {
            AppFixture::window->activateWindow();
            control->setFocus(Qt::TabFocusReason);
            QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
        };
        QWidget* tile = through({QStringLiteral("mediaGenerateWithAi")}, QStringLiteral("template_ipt4600"))();
        if (!tile)
            return nullptr;
        pressKey(tile);
        QWidget* next = nullptr;
        if (!waitUntil([&] { return (next = visible<QWidget>(QStringLiteral("wizardNext"))) && next->isEnabled(); }, 5000))
            return nullptr;
        pressKey(next);
        waitUntil([&] { return visible<QWidget>(name) != nullptr; }, 5000);
        return visible<QWidget>(name);
    };
}

// The product editor's grid of pictures; the first picture's menu button, at its start corner.
inline QWidget* mediaTiles()
{
    QWidget* section = visible<QWidget>(QStringLiteral("mediaSection"));
    auto* grid = section ? section->findChild<QListView*>() : nullptr;
    return grid && grid->isVisible() && grid->model()->rowCount() > 1 ? grid : nullptr;
}

inline std::optional<QRect> firstTileMenu(QWidget* view)
{
    auto* grid = qobject_cast<QListView*>(view);
    const QRect tile = grid->visualRect(grid->model()->index(1, 0)).adjusted(5, 5, -5, -5);
    if (tile.isEmpty())
        return std::nullopt;
    const QRect button = grid->layoutDirection() == Qt::RightToLeft ? QRect(tile.right() - 36, tile.top() + 4, 32, 32)
                                                                     : QRect(tile.left() + 4, tile.top() + 4, 32, 32);
    return scrolledTo(view, button);
}

struct PanelCase {
    PaintedCase painted;
    // The records the case needs, put on the server while it runs.
    std::vector<StagedRecord> staged;
};

inline void PrintTo(const PanelCase& c, std::ostream* out)
{
    PrintTo(c.painted, out);
}

inline std::string panelCaseName(const ::testing::TestParamInfo<PanelCase>& info)
{
    return "in" + nameOf(info.param.painted.location) + "_" + info.param.painted.name.toStdString();
}

// The stores among a case's staged records read again by the app's stores
// holder, at `now()` and once they are put back (its copy, not the server's,
// is what a store's screens open on).
class StoresReadAgain final {
public:
    explicit StoresReadAgain(const std::vector<StagedRecord>& records)
    {
        for (const StagedRecord& record : records)
            if (record.resource == "stores" && record.from.empty())
                m_ids << QString::fromStdString(record.id);
    }
    StoresReadAgain(const StoresReadAgain&) = delete;
    StoresReadAgain& operator=(const StoresReadAgain&) = delete;
    ~StoresReadAgain() { now(); }
    void now() const
    {
        auto* stores = AppFixture::application->scope()->holder<ReraviriStoresBloc>();
        for (const QString& id : m_ids)
            stores->add(reraviri_stores_event::Refresh{id});
        if (!m_ids.isEmpty())
            settle(300);
    }

private:
    QStringList m_ids;
};

// The case's records staged, its control pressed where the merchant presses
// it, and what it opens audited: no findings inside it.
inline void auditPanelCase(const PanelCase& panel)
{
    const PaintedCase& c = panel.painted;
    setAiThirdPartyConsent(AppFixture::window.get());
    DialogSweep::signInAsDemo();
    const StoresReadAgain stores(panel.staged);
    const StagedRecords staged(c.location, panel.staged);
    stores.now();
    ASSERT_TRUE(DialogSweep::onRoute({c.location, {}, c.widths}, c.widths.front())) << "not on " << c.location.toStdString();
    const std::optional<QStringList> faults = auditPaintedCase(c);
    ASSERT_TRUE(faults) << c.name.toStdString() << " opens nothing on " << c.location.toStdString();
    EXPECT_EQ(faults->join(QLatin1Char('\n')).toStdString(), "") << "what " << c.name.toStdString() << " of "
                                                                 << c.location.toStdString() << " opens";
}

// The landing page wizard's picture grid: the picture path chosen, a product
// chosen in its picker, a built-in design, each step left by Next from the
// keys; its current picture's Space renames it.
inline QWidget* wizardPictures()
{
    const QString name = QStringLiteral("curatedImageGrid");
    if (QWidget* grid = visible<QWidget>(name))
        return grid;
    const auto press = [](QWidget* control) {
        AppFixture::window->activateWindow();
        control->setFocus(Qt::TabFocusReason);
        QTest::keyClick(AppFixture::window->windowHandle(), Qt::Key_Space);
    };
    const auto next = [&press](const QString& after) {
        QWidget* button = nullptr;
        if (!waitUntil([&] { return (button = visible<QWidget>(QStringLiteral("wizardNext"))) && button->isEnabled(); }, 5000)) {
            std::printf("  no wizardNext enabled on the way to %s\n", qPrintable(after));
            return false;
        }
        press(button);
        if (waitUntil([&] { return visible<QWidget>(after) != nullptr; }, 5000))
            return true;
        std::printf("  wizardNext pressed, no %s shown\n", qPrintable(after));
        return false;
    };
    QWidget* card = visible<QWidget>(QStringLiteral("productSelectionCard"));
    if (!card) {
        // The type cards enter one after another: the picture path's, once shown, chosen.
        QWidget* type = through({}, QStringLiteral("wizardTypeCard_1"))();
        if (!type)
            return nullptr;
        press(type);
        if (!next(QStringLiteral("productSelectionCard")))
            return nullptr;
        card = visible<QWidget>(QStringLiteral("productSelectionCard"));
    }
    if (!visible<QWidget>(QStringLiteral("productSelectionClear"))) {
        press(card);
        QListView* products = nullptr;
        if (!waitUntil([&] {
                QWidget* picker = visible<QWidget>(QStringLiteral("productPickerView"));
                products = picker ? picker->findChild<QListView*>() : nullptr;
                return products && products->isVisible() && products->model() && products->model()->rowCount() > 0;
            }, 8000)) {
            std::printf("  no product listed in the picker\n");
            return nullptr;
        }
        const QRect first = products->visualRect(products->model()->index(0, 0));
        selvo::testing::clickAt(products->viewport(), first.center());
        if (!waitUntil([] { return visible<QWidget>(QStringLiteral("productSelectionClear")) != nullptr; }, 5000)) {
            std::printf("  a product clicked in the picker, none chosen\n");
            return nullptr;
        }
    }
    if (!next(QStringLiteral("builtInTemplate_1")))
        return nullptr;
    press(visible<QWidget>(QStringLiteral("builtInTemplate_1")));
    if (!next(name))
        return nullptr;
    settle(300);
    return visible<QWidget>(name);
}

// The image studio's Export, once a prompt ran to its picture (the stand-in's run ended at once).
inline QWidget* exportAfterAPicture()
{
    if (QWidget* shownExport = visible<QWidget>(QStringLiteral("studioExport")))
        return shownExport;
    auto* composer = visible<ComposerFieldCard>(QStringLiteral("studioComposer"));
    auto* generate = visible<QPushButton>(QStringLiteral("studioGenerate"));
    if (!composer || !generate || !generate->isEnabled())
        return nullptr;
    auto* state = AppFixture::window->findChild<ImageStudioState*>();
    if (!state)
        return nullptr;
    const std::optional<QString> runBefore = state->currentRunId();
    QTest::keyClicks(composer->editor(), QStringLiteral("A ceramic mug on a wooden table"));
    generate->click();
    // The run is the server's only once its answer is sent (the request is
    // logged as it arrives), and followed once the studio holds that answer:
    // the run's clock moved before then ends a run nobody sees end.
    if (!waitUntil([&] { return !state->isSubmitting() && state->currentRunId() && state->currentRunId() != runBefore; }, 15000))
        return nullptr;
    selvo::testing::advanceAiImageRuns(*AppFixture::server, selvo::testing::kAiImageRunTime);
    // The picture comes through the hub, then its download: on a loaded machine
    // (or one reconnecting to the hub meanwhile) that takes a while.
    waitUntil([] { return visible<QWidget>(QStringLiteral("studioExport")) != nullptr; }, 30000);
    clearSnackBars();  // the run's own bar, not what Export opens
    return visible<QWidget>(QStringLiteral("studioExport"));
}

}  // namespace selvo::ui::testing
