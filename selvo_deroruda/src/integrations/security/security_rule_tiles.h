#pragma once

// The parts of the order security rules card: group headings, the
// expandable rule tile, the cooldown row with its unit menu, the treatment
// menu and the digits-only input with its message line.

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/integrations/security/security_form.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace selvo::ui {
class ToggleSwitch;
}

namespace selvo::ui::security {

[[nodiscard]] QWidget* sectionLabel(QWidget* parent, const Glyph& icon, const QString& label, const QString& description);

// One rule: a head (icon in a tinted square, title, subtitle, switch, arrow)
// over its contents, which show while expanded and security is on.
class RuleTile final : public QWidget {
    Q_OBJECT
public:
    RuleTile(QString key, const Glyph& icon, const QColor& color, const QString& title, const QString& subtitle,
             int subtitleLines, QWidget* parent);

    [[nodiscard]] QVBoxLayout* contents() const { return m_contentsLayout; }
    // The parent of what goes in `contents()`: made there, nothing is moved (each move restyles its subtree).
    [[nodiscard]] QWidget* contentsBox() const { return m_contents; }
    [[nodiscard]] ToggleSwitch* toggle() const { return m_toggle; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    // Security on: the contents may show; `ruleOn`: no "rule is off" line.
    void setStates(bool securityOn, bool ruleOn, bool enabled);
    std::function<void(bool expanded)> onExpandedChanged;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void place();

    QString m_key;
    QWidget* m_head;
    QLabel* m_arrow;
    ToggleSwitch* m_toggle;
    QWidget* m_contents;
    QVBoxLayout* m_contentsLayout;
    QWidget* m_offLine;
    bool m_expanded = false;
    bool m_securityOn = false;
};

// A digits-only input under its label, with its help text and message line.
struct DigitsField final {
    QWidget* box = nullptr;
    QLineEdit* edit = nullptr;
    QLabel* message = nullptr;
    void showMessage(const std::optional<QString>& text) const;
};
[[nodiscard]] DigitsField digitsField(QWidget* parent, const QString& name, const QString& label, const QString& help);

// A menu of the treatments (block, warning, fake) under its caption, optionally with the hint.
struct TreatmentBlock final {
    QWidget* box = nullptr;
    QComboBox* menu = nullptr;
};
[[nodiscard]] TreatmentBlock treatmentBlock(QWidget* parent, const QString& name, SecurityTreatment treatment, bool showHint);
[[nodiscard]] SecurityTreatment treatmentOf(const QComboBox* menu);
// The 150-wide unit menu ("Seconds" .. "Days").
[[nodiscard]] QComboBox* unitMenu(QWidget* parent, const QString& name, DurationUnit unit);
[[nodiscard]] DurationUnit unitOf(const QComboBox* menu);

}  // namespace selvo::ui::security
