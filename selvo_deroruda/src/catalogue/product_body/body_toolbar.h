#pragma once

// The body editor's floating toolbar: full width, 48 high, enabled by the
// selection (toolbarEnabling) and coloured by the platform's light or dark setting.

#include <QFrame>

namespace selvo::ui {

class SelvoProductBodyEditor;

class BodyToolbar : public QFrame {
public:
    using QFrame::QFrame;
    // Enabling and active states again, from the editor's selection.
    virtual void render() = 0;
};

[[nodiscard]] BodyToolbar* makeBodyToolbar(SelvoProductBodyEditor* editor);

}  // namespace selvo::ui
