#pragma once

#include "selvo_deroruda/src/kit/core/clock.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QAbstractButton>
#include <QString>

#include <exception>

namespace selvo::ui {

// The round play/pause button of a recording's preview.
class RoundPlayButton final : public QAbstractButton {
    Q_OBJECT
public:
    explicit RoundPlayButton(QWidget* parent);
    void setPlaying(bool playing);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_playing = false;
};

// mm:ss, each part at least two digits, minutes not capped.
[[nodiscard]] QString recordingClockText(milliseconds elapsed);
// What the merchant reads of a recording's failure, in the language it shows in:
// what stopped the microphone, else the kit's failureWording.
[[nodiscard]] Wording recordingFailureWording(const std::exception_ptr& error);
// Milliseconds since the epoch, as text: the stamp of a recording's name.
[[nodiscard]] QString recordingStamp();

}  // namespace selvo::ui
