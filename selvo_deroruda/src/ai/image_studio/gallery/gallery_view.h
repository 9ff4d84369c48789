#pragma once

#include "selvo_deroruda/src/ai/image_studio/image_studio_calls.h"

class QWidget;

namespace selvo::ui {

// The public gallery of /tools/imageGen/gallery: published generations of
// every user, 24 a page, as a grid or a feed, with stories, a search over the
// loaded posts, likes kept for this screen, the post sheet and remix.
QWidget* createImageGenerationsGalleryView(ImageStudioCallsRef calls, QWidget* parent = nullptr);

}  // namespace selvo::ui
