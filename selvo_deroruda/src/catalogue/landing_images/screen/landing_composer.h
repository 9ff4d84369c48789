#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QPushButton;
class QToolButton;
class QHBoxLayout;
class QVBoxLayout;

namespace selvo::ui {
class AttachmentStrip;
class ComposerFieldCard;
class UploadZone;
}  // namespace selvo::ui

namespace selvo::ui::landing_images {

class LandingGenState;

// The generator's composer inside its drop zone: attachment strip, brief,
// template button, model picker, settings button and the priced generate
// button. `maxHeight` caps the brief (none: it fills the space given).
class LandingComposer final : public QWidget {
    Q_OBJECT
public:
    LandingComposer(LandingGenState* state, std::optional<int> maxHeight, QWidget* parent = nullptr);

    [[nodiscard]] UploadZone* zone() const { return m_zone; }
    [[nodiscard]] ComposerFieldCard* card() const { return m_card; }
    [[nodiscard]] QPushButton* generateButton() const { return m_generate; }
    // A paste into the brief: a PNG of the clipboard is uploaded as a
    // reference, else its text goes in at the selection.
    void handlePaste();

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    void renderModels();
    void renderGenerate();

    LandingGenState* m_state;
    UploadZone* m_zone = nullptr;
    ComposerFieldCard* m_card = nullptr;
    AttachmentStrip* m_strip = nullptr;
    QWidget* m_modelsHolder = nullptr;
    QWidget* m_models = nullptr;
    QString m_modelsShown;
    QToolButton* m_template = nullptr;
    QToolButton* m_options = nullptr;
    QPushButton* m_generate = nullptr;
    QWidget* m_generateLabel = nullptr;
    QString m_generateShown;
};

// Opens the template panel: a two-column grid of the built-in templates;
// a tap chooses one and closes the panel.
void showLandingTemplatePanel(QWidget* context, LandingGenState* state);
// Opens the generation settings panel over the state (a side drawer from a
// 500 wide window, else a sheet).
void showLandingOptionsPanel(QWidget* context, LandingGenState* state);

}  // namespace selvo::ui::landing_images
