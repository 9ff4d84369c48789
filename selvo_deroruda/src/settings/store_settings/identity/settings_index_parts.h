#pragma once

// The column of the settings index: built once, its values filled from the
// store on every render.

#include "selvo/stores/store.h"
#include "selvo_deroruda/src/settings/store_settings/identity/settings_index_edits.h"
#include "selvo_deroruda/src/settings/store_settings/identity/identity_screens.h"

#include <QString>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;
class QWidget;

namespace selvo::ui::store_settings {

class StoreImage;

struct IndexActions {
    std::function<void(const QString& path)> push;  // /stores/<id>/settings/<path>
    std::function<void()> changeImages;
    std::function<void(StoreTextField)> editText;
    std::function<void()> editTagline;
    std::function<void()> editLocation;
    std::function<void()> removeDomain;
    std::function<void()> openDomain;
    std::function<void()> showQrCode;
    std::function<void()> restartSetup;
    std::function<void(LocaleEditor)> localeEditor;
};

// What a render changes.
struct IndexParts {
    StoreImage* image = nullptr;
    QLabel* name = nullptr;
    QWidget* verified = nullptr;
    // The main lines of the general card, in row order (name, title,
    // description, tagline, domain): holders whose one child is replaced.
    QWidget* values[5] = {};
    QLabel* location = nullptr;
    QWidget* domainVerified = nullptr;
    QToolButton* domainDelete = nullptr;
};

IndexParts buildIndexParts(QVBoxLayout* column, QWidget* parent, const IndexActions& actions);
void renderIndexParts(IndexParts& parts, const Store& store, QWidget* view);

}  // namespace selvo::ui::store_settings
