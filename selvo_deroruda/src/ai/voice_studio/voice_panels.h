#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

class QWidget;

namespace selvo::ui::voice {

class VoiceStudioState;

// The style-profile picker: "Default" and the profiles matching the search;
// a tap stores the choice in the state and closes the panel.
QCoro::Task<> openProfilePickerPanel(QWidget* context, VoiceStudioState* state);
// The extra delivery instructions: the typed text on Save, none otherwise.
QCoro::Task<std::optional<QString>> openExtraInstructionsPanel(QWidget* context, QString current);
// The voice picker with demos: the chosen catalogue name, none when closed.
QCoro::Task<std::optional<QString>> openVoicePickerPanel(QWidget* context, std::optional<QString> current);

}  // namespace selvo::ui::voice
