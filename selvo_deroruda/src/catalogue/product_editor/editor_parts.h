#pragma once

// Small parts shared by the editor's sections: the ruled text field, the
// field rules in the interface language, a titled card and a yes/no question.

#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"
#include "selvo_deroruda/src/kit/widgets/icon_dialog.h"

#include <QCoroTask>
#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QHBoxLayout;
class QVBoxLayout;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class SelvoCard;

[[nodiscard]] const i18n::Translations& editorTexts(const QObject* view);
// Puts a label's text on the reading side of its layout, whatever script the text is in.
void alignToLayout(QLabel* label);
[[nodiscard]] product_editor::FieldRules editorFieldRules(const QObject* view);

// A labelled input with its help text under it, replaced by the first failing
// rule's message once the field has been edited (or after validate()).
class EditorTextField final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString name;  // object name of the input
        QString label;
        QString help;
        int lines = 1;               // > 1: a plain-text box of that many lines
        std::optional<int> maxInput; // input stops at this many characters
        bool counter = false;        // shows "n/max" under the input
        bool numeric = false;        // numeric keyboard hint
    };
    EditorTextField(Options options, std::vector<product_editor::FieldRule> rules, QWidget* parent = nullptr);

    void setLabel(const QString& label, const QString& help);
    void setRules(std::vector<product_editor::FieldRule> rules);
    [[nodiscard]] QString text() const;
    [[nodiscard]] const QString& label() const { return m_options.label; }
    // Rewrites the text without reporting an edit; keeps the caret when equal.
    // With `undoable`, text already there (loaded or typed) is replaced as one
    // edit of the input, which its own undo (Ctrl+Z) takes back: true then.
    bool setText(const QString& text, bool undoable = true);
    // Takes back the last replacement made by setText while the input still
    // shows it, as Ctrl+Z would (reported as an edit); false otherwise.
    bool undoReplacement();
    bool validate();
    [[nodiscard]] QString shownMessage() const;
    [[nodiscard]] QWidget* input() const;
    // Puts the field's own buttons after its input, in the Tab walk too (they
    // may come long after the fields made after this one).
    void addTrailing(QWidget* part);

signals:
    void edited(const QString& text);

private:
    void refreshMessage();

    Options m_options;
    std::vector<product_editor::FieldRule> m_rules;
    QLabel* m_label;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_box = nullptr;
    QHBoxLayout* m_trailing;
    QLabel* m_message;
    QLabel* m_counter = nullptr;
    bool m_touched = false;
    bool m_settingText = false;
    std::optional<QString> m_replacement;  // what the last replacing setText put, while shown
};

// A card with an icon and a title row above its content.
[[nodiscard]] SelvoCard* titledCard(const QString& name, const QString& icon, const QString& title, QWidget* parent);
// The card's title label (for retranslation), found by the name given to titledCard.
[[nodiscard]] QLabel* cardTitle(SelvoCard* card);

}  // namespace selvo::ui
