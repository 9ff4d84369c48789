#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QPushButton;
class QCheckBox;
class QVBoxLayout;

namespace selvo::ui {
class ReorderableColumn;
}

namespace selvo::ui::voice {

class VoiceStudioState;

// Opens the voice picker for a button and stores the pick (`apply`) while the
// studio is shown.
using VoicePickLauncher = std::function<void(QWidget* anchor, QString current, std::function<void(QString)> apply)>;

// The dialogue editor: "Script lines" with "Add turn", "Add line at top",
// the turn cards in a drag-reorderable column, "Insert line below" under each.
// It rebuilds its cards only when the turns or speakers change shape, never
// while a line is typed or a speaker chosen.
class DialogueEditor final : public QWidget {
    Q_OBJECT
public:
    explicit DialogueEditor(VoiceStudioState* state, QWidget* parent = nullptr);
    void render();

protected:
    void changeEvent(QEvent* event) override;

private:
    void rebuild();
    [[nodiscard]] QWidget* turnCard(int index);

    VoiceStudioState* m_state;
    QLabel* m_title = nullptr;
    QPushButton* m_addTurn = nullptr;
    QPushButton* m_addTop = nullptr;
    ReorderableColumn* m_turns = nullptr;
    QString m_shape;
};

// The speaker-mode menu's content: the dialogue switch, "Add speaker" and one
// row per speaker (voice button, alias, remove).
class SpeakerMenuContent final : public QWidget {
    Q_OBJECT
public:
    SpeakerMenuContent(VoiceStudioState* state, VoicePickLauncher pickVoice, std::function<void()> close,
                       QWidget* parent = nullptr);
    void render();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void rebuildRows();

    VoiceStudioState* m_state;
    VoicePickLauncher m_pickVoice;
    std::function<void()> m_close;
    QLabel* m_title = nullptr;
    QLabel* m_hint = nullptr;
    QCheckBox* m_switch = nullptr;
    QLabel* m_rowsTitle = nullptr;
    QPushButton* m_addSpeaker = nullptr;
    QVBoxLayout* m_rows = nullptr;
    int m_rowCount = -1;
    std::vector<quint64> m_rowKeys;
};

}  // namespace selvo::ui::voice
