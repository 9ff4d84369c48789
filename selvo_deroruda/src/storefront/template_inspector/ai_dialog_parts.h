#pragma once

// Pieces both AI dialogs of the template editor are built from: the create /
// edit pill and the width of a button whose contents are laid inside it.

#include "selvo/actions/action_results.h"

#include <QString>
#include <QWidget>

#include <functional>

class QPushButton;

namespace selvo::ui {

// One tab of the pill: a 16 px icon before its label; Space or Enter taps it.
class ModeTab final : public QWidget {
    Q_OBJECT
public:
    ModeTab(QString label, QString glyph, bool selected, std::function<void()> onTap, QWidget* parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const QString& label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;
    // Never narrower than its label: a narrow dialog scrolls its toolbar instead.
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_label;
    QString m_glyph;
    bool m_selected;
    std::function<void()> m_onTap;
};

// Create and Edit on their pill, in the language shown when it is built (its
// dialog builds it again on a switch). Named `name`, its tabs `<tabName>Create`
// and `<tabName>Edit`; a tap on a tab reports its mode after the tap.
class AiModeSwitch final : public QWidget {
    Q_OBJECT
public:
    AiModeSwitch(const QString& name, const QString& tabName, AICodeGenerationMode mode, std::function<void(AICodeGenerationMode)> onSelect,
                 QWidget* parent = nullptr);
    [[nodiscard]] AICodeGenerationMode mode() const { return m_mode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    AICodeGenerationMode m_mode;
};

// A button's own size hint knows nothing of the widgets laid inside it
// (an icon, a label with its price badge, a spinner with its text): fixes its
// width to theirs.
void fitButtonToContents(QPushButton* button);

}  // namespace selvo::ui
