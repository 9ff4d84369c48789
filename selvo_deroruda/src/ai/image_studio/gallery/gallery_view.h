#pragma once

class QWidget;

namespace selvo::ui {

// The public gallery of /tools/imageGen/gallery: published generations of
// every user, 24 a page, as a grid or a feed, with stories, a search over the
// loaded posts, likes kept for this screen, the post sheet and remix.
QWidget* createImageGenerationsGalleryView(QWidget* parent = nullptr);

}  // namespace selvo::ui
