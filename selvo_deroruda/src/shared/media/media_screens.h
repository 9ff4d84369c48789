#pragma once

class QWidget;

namespace selvo::ui {

// The store's media library (route /stores/<id>/media): multiple selection,
// the storage root, no selection callback.
[[nodiscard]] QWidget* createMediaLibraryScreen(QWidget* parent);

}  // namespace selvo::ui
