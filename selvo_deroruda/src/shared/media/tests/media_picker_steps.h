#pragma once

// The merchant's steps in an open media picker, for the screens that open one.

#include "selvo_deroruda/src/shared/media/media_browser_controller.h"
#include "selvo_deroruda/src/shared/media/media_browser_view.h"
#include "selvo_deroruda/src/shared/media/media_entries_view.h"
#include "selvo_deroruda/src/shared/media/media_picker.h"
#include "testing/run_task.h"

#include <QTabBar>
#include <QTest>

#include <string>
#include <vector>

namespace selvo::ui::testing {

// Clicks the "Browse" tab, waits for the listing and clicks the tiles of
// `paths` in that order; false when one is not listed.
inline bool pickStoredFiles(MediaPickerDialog* picker, const std::vector<std::string>& paths)
{
    auto* tabs = picker->findChild<QTabBar*>(QStringLiteral("mediaPickerTabs"));
    if (!tabs)
        return false;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    if (!selvo::testing::waitUntil([&] { return picker->browser() && !picker->browser()->controller()->isLoading(); }))
        return false;
    MediaEntriesView* entries = picker->browser()->entries();
    for (const std::string& path : paths) {
        bool found = false;
        for (int row = 0; row < entries->model()->rowCount() && !found; ++row) {
            const FileObject* entry = entries->entries()->entryAt(row);
            if (!entry || entry->path != path)
                continue;
            const QPoint at = entries->visualRect(entries->model()->index(row, 0)).center();
            QTest::mouseClick(entries->viewport(), Qt::LeftButton, {}, at);
            found = true;
        }
        if (!found)
            return false;
        selvo::testing::spinEventLoop(50);
    }
    return true;
}

}  // namespace selvo::ui::testing
