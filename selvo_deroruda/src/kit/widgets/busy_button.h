#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QPushButton>

namespace selvo::ui {

class SelvoAnimatedLogo;

// A push button whose icon turns into the animated logo while busy.
class BusyButton final : public QPushButton {
    Q_OBJECT
public:
    BusyButton(const QString& text, Glyph icon, QWidget* parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    // The icon shown while not busy.
    void setGlyph(Glyph icon);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refreshIcon();
    Glyph m_glyph;
    bool m_busy = false;
    SelvoAnimatedLogo* m_logo = nullptr;
};

}  // namespace selvo::ui
