#pragma once

#include "selvo_deroruda/src/kit/core/places/algeria_places.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QCheckBox;
class QMenu;
class QToolButton;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class SelvoAnimatedLogo;

// A field check: the message when the text fails it, read in the language shown.
using YalidineRule = std::function<std::optional<Wording>(const QString&)>;

// The standard checks with the messages of the interface language. Each fails an
// empty or blank text with its own message.
struct YalidineRules final {
    explicit YalidineRules(const i18n::Translations& texts);
    [[nodiscard]] YalidineRule required() const;
    [[nodiscard]] YalidineRule maxLength(int limit) const;
    [[nodiscard]] YalidineRule minLength(int limit) const;
    [[nodiscard]] YalidineRule numeric() const;
    // A whole number: "1500.5" is refused, never stored as 0.
    [[nodiscard]] YalidineRule wholeNumber() const;
    [[nodiscard]] YalidineRule atLeast(double limit, std::optional<QString> message = {}) const;
    [[nodiscard]] YalidineRule atMost(double limit, QString message) const;
    [[nodiscard]] YalidineRule pattern(QString expression, QString message) const;

    QString requiredText, numericText, wholeText;
    std::function<QString(int)> atLeastText, maxLengthText, minLengthText;
};

// What a field shows in one language: its label, hint and checks.
struct YalidineFieldWords final {
    QString label;
    QString hint;
    std::vector<YalidineRule> rules;
};
using YalidineWording = std::function<YalidineFieldWords(const i18n::Translations&)>;
// A text in one language.
using YalidineText = std::function<QString(const i18n::Translations&)>;

// The wilaya names of a menu in `view`: Arabic in Arabic, Latin otherwise.
[[nodiscard]] QList<StateRecord> menuStatesOf(const QWidget* view);

// The text of a whole-number field as its value; nothing when it is not one.
[[nodiscard]] std::optional<std::int64_t> yalidineWholeValue(const QString& text);

// A labelled input with its rules, the first failing rule's message under it (once
// edited when `live`, else from the first check) or the server's message for its key
// with a red outline.
class YalidineTextField final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString name;
        QString label;
        QString hint;
        QString text;
        int lines = 1;
        bool live = true;
        bool leftToRight = false;
        std::vector<YalidineRule> rules;
        std::optional<QString> serverMessage;  // stays for the field's life
        // Set: the label, hint and rules read again whenever the language changes
        // (the ones above are its first language's).
        YalidineWording wording;
    };
    explicit YalidineTextField(Options options, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    // Runs the rules and shows the result; true when they pass.
    bool check();
    [[nodiscard]] QString shownMessage() const;
    void setServerMessage(std::optional<QString> message);

signals:
    void edited(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void takeWords(const i18n::Translations& texts);
    void refresh();
    [[nodiscard]] std::optional<QString> firstFailure() const;

    Options m_options;
    QLabel* m_label;
    QLineEdit* m_line = nullptr;
    QPlainTextEdit* m_area = nullptr;
    QLabel* m_message;
    bool m_checked = false;
};

// A field-like button that opens a menu of rows (wilaya and commune pickers): a
// code badge, the shown text or a hint, a caret while it can open.
class YalidinePickerField final : public QWidget {
    Q_OBJECT
public:
    struct Row {
        QString value;
        QString label;
        QString badge;  // empty: none
        bool enabled = true;
        bool checked = false;
    };
    YalidinePickerField(QString name, QString label, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    void setShown(const QString& badge, const QString& text, bool isHint);
    void setRows(std::vector<Row> rows);
    void setServerMessage(std::optional<QString> message);
    void setLoading(bool loading);
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] bool isOpenable() const { return !m_rows.empty() && !m_loading; }
    [[nodiscard]] const std::vector<Row>& rows() const { return m_rows; }
    // Opens the menu (tests choose rows with choose()).
    void open();
    void choose(const QString& value);

signals:
    void chosen(const QString& value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_label;
    QWidget* m_box;
    QLabel* m_badge;
    QLabel* m_text;
    QLabel* m_caret;
    SelvoAnimatedLogo* m_logo;
    QLabel* m_message;
    std::vector<Row> m_rows;
    bool m_loading = false;
    bool m_error = false;
};

// A switch row: title, subtitle (red when it carries an error), the check box.
class YalidineSwitchRow final : public QWidget {
    Q_OBJECT
public:
    YalidineSwitchRow(QString name, QWidget* parent = nullptr);
    void set(const QString& title, const QString& subtitle, bool on, bool enabled, bool subtitleIsError = false);
    [[nodiscard]] bool isOn() const;
    [[nodiscard]] QCheckBox* box() const { return m_box; }

signals:
    void toggled(bool on);

private:
    QLabel* m_title;
    QLabel* m_subtitle;
    QCheckBox* m_box;
};

// A titled card around a column of fields.
[[nodiscard]] QWidget* yalidineSection(const QString& title, const std::vector<QWidget*>& children,
                                       QWidget* parent = nullptr);
// The same with a title that follows the language.
[[nodiscard]] QWidget* yalidineSection(YalidineText title, const std::vector<QWidget*>& children, QWidget* parent);
// The 56-pixel box with the small loading logo.
[[nodiscard]] QWidget* yalidineLoadingBox(QWidget* parent = nullptr);

}  // namespace selvo::ui
