#pragma once

#include "selvo_deroruda/src/ai/image_studio/gallery/gallery_rules.h"

#include <functional>

class QWidget;

namespace selvo::ui {

class GalleryThumbnails;

struct GalleryPostSheetActions {
    std::function<bool()> isLiked;
    std::function<void()> toggleLike;
    std::function<void()> remix;
};

// The post as a bottom sheet (at most 92 % of the window): author, picture,
// Like, Copy prompt ("Copied" after it), Remix, and the prompt.
void showGalleryPostSheet(QWidget* context, const GalleryItem& item, GalleryThumbnails* thumbnails,
                          GalleryPostSheetActions actions);

}  // namespace selvo::ui
