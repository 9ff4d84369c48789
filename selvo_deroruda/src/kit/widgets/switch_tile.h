#pragma once

#include <QWidget>

class QAbstractButton;
class QLabel;

namespace selvo::ui {

class ToggleSwitch;

// A row of a wrapping title, an optional subtitle under it and an on/off
// switch at the end edge. A press anywhere on the row flips the switch; the
// switch takes the keyboard focus (Space flips it).
class SwitchTile final : public QWidget {
    Q_OBJECT
public:
    explicit SwitchTile(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // An empty subtitle hides its line; `warning` shows it in the error colour.
    void setSubtitle(const QString& subtitle, bool warning = false);
    void setOn(bool on);  // without `toggled`
    [[nodiscard]] bool isOn() const;
    [[nodiscard]] QAbstractButton* toggle() const;
    [[nodiscard]] QLabel* titleLabel() const { return m_title; }
    [[nodiscard]] QLabel* subtitleLabel() const { return m_subtitle; }

signals:
    void toggled(bool on);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void restyle();

    QLabel* m_title;
    QLabel* m_subtitle;
    ToggleSwitch* m_switch;
    bool m_warning = false;
};

}  // namespace selvo::ui
