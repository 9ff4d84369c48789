#include "selvo_deroruda/src/shared/media/media_screens.h"

#include "selvo_deroruda/src/shared/media/media_browser_view.h"

namespace selvo::ui {

QWidget* createMediaLibraryScreen(QWidget* parent)
{
    MediaBrowserOptions options;
    options.allowMultiSelect = true;
    return new MediaBrowserView(std::move(options), parent);
}

}  // namespace selvo::ui
