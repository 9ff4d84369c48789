#pragma once

// The shared parts of the store settings pages: the page frame and a text
// field with its rules and server message (the list controls are in
// widgets/shared_settings_widgets.h).

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/kit/core/utilities/validators.h"
#include "selvo_deroruda/src/settings/store_settings/widgets/shared_settings_widgets.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace selvo::ui::store_settings {

// A page: an app bar (title, then actions at the end), and below it either the
// centred loading logo or a scrolling column at most 600 wide.
class SettingsPage : public QWidget {
    Q_OBJECT
public:
    explicit SettingsPage(QWidget* parent = nullptr);

    void setTitle(const QString& title);
    // A text button with an icon at the end of the app bar.
    QPushButton* addAction(const QString& objectName, const Glyph& icon);
    // The column's layout (16 px margins and gaps).
    [[nodiscard]] QVBoxLayout* content() const { return m_content; }
    void setLoading(bool loading);
    [[nodiscard]] bool isLoading() const;
    [[nodiscard]] QScrollArea* scrollArea() const { return m_scroll; }

protected:
    // Once, the first time the page is shown under a root scope.
    virtual void build() {}
    // On a language change, once built.
    virtual void retranslate() {}
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_built = false;
    QLabel* m_title;
    QWidget* m_actions;
    QStackedWidget* m_stack;
    QScrollArea* m_scroll;
    QVBoxLayout* m_content;
};

// A labelled one-line input whose rules run once the user has typed (or on
// validate()), with the server's message for its field under it.
class SettingsTextField final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString name;   // object name of the input
        Wording label;  // read again on a language change when given as a function of the texts
        Wording hint;
        Glyph icon;     // leading icon; empty: none
        std::vector<FieldRule> rules;
        bool checkWhileTyping = true;  // false: the rules run on validate() only
    };
    explicit SettingsTextField(Options options, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    void setLabel(const QString& label, const QString& hint = {});
    // Runs the rules and shows the first failure; true when there is none.
    bool validate();
    void setServerMessage(std::optional<QString> message);
    [[nodiscard]] QString shownMessage() const;
    [[nodiscard]] QLineEdit* input() const { return m_input; }
    // Room after the input for a field's own parts.
    [[nodiscard]] QWidget* trailingBox() const { return m_trailing; }

signals:
    void edited(const QString& text);
    void submitted();

private:
    void refreshMessage();

    Options m_options;
    QLabel* m_label;
    QLineEdit* m_input;
    QWidget* m_trailing;
    QLabel* m_message;
    bool m_touched = false;
    std::optional<QString> m_server;
};

// A click on the field's input opens the colour picker at the colour its text
// reads as (nothing opens for a text that reads as none); the picked colour,
// or the start when dismissed, is written back as `format` gives it.
void pickColorOnClick(SettingsTextField* field, std::function<std::optional<qint64>(const QString&)> read,
                      std::function<QString(qint64)> format, std::function<void(qint64)> picked = {});

// A filled circle in a stored ARGB colour; the outline colour when there is none.
class ColorDot final : public QWidget {
    Q_OBJECT
public:
    explicit ColorDot(int size, QWidget* parent = nullptr);
    void setColor(std::optional<qint64> argb);
    [[nodiscard]] std::optional<qint64> color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<qint64> m_color;
};

// The loading logo (page 0) and a frameless, see-through scroll area (page 1)
// in a stack, page 0 shown.
[[nodiscard]] std::pair<QStackedWidget*, QScrollArea*> settingsLoadingStack(QWidget* parent, const QString& scrollName);

// A label in the given size and weight, aligned to the reading side.
[[nodiscard]] QLabel* settingsLabel(const QString& text, double size, int weight, QWidget* parent);
// The same showing `text` in the language shown, read again on a language
// change (a dialog's or panel's line); its texts are those of `textsFrom`
// until it is placed.
[[nodiscard]] QLabel* settingsCaption(const Wording& text, double size, int weight, QWidget* parent,
                                      const QWidget* textsFrom = nullptr);
// A one-pixel divider, its start indented by `indent`.
[[nodiscard]] QWidget* settingsDivider(int indent, QWidget* parent);

}  // namespace selvo::ui::store_settings
