#pragma once

// The frame of the carriers' connection wizards: the header (step badge, title,
// subtitle, "n/3" pill, a progress line of three segments), the step body in a
// scroll area that slides and fades over 280 ms when it changes, and the footer
// bar with a leading text button and the step's main button. Enter presses the
// main button while it is enabled. Escape, the panel's barrier or Close ask
// before they drop what the merchant typed on any step so far.

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QColor>
#include <QLoggingCategory>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <exception>
#include <functional>

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

Q_DECLARE_LOGGING_CATEGORY(lcCarrierSetup)

namespace selvo::ui {
class Animation;
class BusyButton;
class TypedFieldEdits;
}  // namespace selvo::ui

namespace selvo::ui::integrations {

struct WizardStepHead final {
    Glyph icon;
    QColor color;
    QString title;
    QString subtitle;
};

struct WizardButton final {
    QString label;
    Glyph icon;
    bool visible = true;
    bool enabled = true;
    bool busy = false;  // the icon turns into a progress sign, the button is disabled
};

// A carrier's connection wizard panel: made in its constructor, drawn at its
// first step once it sits in the window (so texts and colours are the window's),
// and drawn again in the new language on a switch.
class CarrierConnectionPanel : public QWidget {
protected:
    CarrierConnectionPanel() = default;
    // Draws the current step; `direction` is the way the step changed (0: none).
    virtual void render(int direction) = 0;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    bool m_started = false;
};

class CarrierWizardFrame final : public QWidget {
    Q_OBJECT
public:
    // `name` prefixes the children's object names: <name>Title, <name>Step,
    // <name>Back, <name>Main.
    explicit CarrierWizardFrame(const QString& name, QWidget* parent = nullptr);

    void setHead(const WizardStepHead& head, int index, int count = 3);
    // Puts `body` in place of the current one; `direction` 1 forward, -1 back,
    // 0 without the slide. Widgets marked with keep() go back to the frame
    // (hidden) instead of dying with the old body. On a new step (setHead with
    // another index) the body's first field, else its first control, takes the
    // focus while the focus is in the wizard.
    void setBody(QWidget* body, int direction);
    void setLeading(const WizardButton& button);
    void setMain(const WizardButton& button);

    // Keeps `field` across body changes (its text, focus and state survive).
    static void keep(QWidget* field);
    // Enter in `field` moves the focus on instead of pressing the main button.
    static void moveOnEnter(QWidget* field);

    [[nodiscard]] QPushButton* leadingButton() const { return m_leading; }
    [[nodiscard]] BusyButton* mainButton() const { return m_main; }
    [[nodiscard]] QWidget* body() const { return m_body; }
    // A field of any step so far that the merchant changed.
    [[nodiscard]] bool hasEdits() const;

signals:
    void leadingPressed();
    void mainPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    class Progress;
    class Slide;

    void focusBody();

    QString m_name;
    QWidget* m_badge;
    QLabel* m_title;
    QLabel* m_subtitle;
    QLabel* m_pill;
    Progress* m_progress;
    QScrollArea* m_scroll;
    QWidget* m_holder;
    QVBoxLayout* m_holderLayout;
    QWidget* m_body = nullptr;
    int m_index = -1;
    bool m_newStep = false;
    QPointer<Slide> m_slide;
    Animation* m_slideAnimation;
    QPushButton* m_leading;
    BusyButton* m_main;
    TypedFieldEdits* m_edits;
};

// A choice tile of the wizards: the icon in its accent on a tint, title,
// subtitle, and the selection mark.
[[nodiscard]] QWidget* carrierChoiceTile(const QString& name, const Glyph& icon, const QColor& accent,
                                         const QString& title, const QString& subtitle, bool selected,
                                         std::function<void()> onTap);

// Opens a wizard's frame (or any content) in the automatic panel, 520 wide.
void openCarrierWizard(QWidget* context, QWidget* content, const QString& name);

// What a wizard's carrier sign-in tells of its failure: the server's own words
// when its answer gives them, `refused` for any other HTTP failure, else the
// kit's wording of the failure; read in the language of the moment it shows.
[[nodiscard]] Wording signInFailureWording(const std::exception_ptr& failure, Wording refused);

// The wall clock of a first connection's member id (epoch milliseconds); tests replace it.
std::function<std::int64_t()>& carrierConnectionClock();

}  // namespace selvo::ui::integrations
