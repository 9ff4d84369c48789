#pragma once

#include "selvo/core/json.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QToolButton;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class ImageStudioState;

// The versions of a generation record: the object items of its
// "generations" list, in order; none when it has no such list.
[[nodiscard]] std::vector<Json> generationVersions(const Json& record);
// A version's menu label: its trimmed prompt, else `blankLabel`.
[[nodiscard]] QString generationVersionLabel(const Json& version, const QString& blankLabel);

// A row of the studio's generations list: a 38 × 38 picture (the image
// address through the window's cache, a placeholder otherwise; a progress
// veil while running), the title, and `trailing` or, when selected without
// one, a small dot. The whole row is tappable.
class HistoryItemWidget final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        std::optional<QString> imageUrl;  // none: the default image glyph
        bool thumbnail = false;           // a 38 × 38 tile (placeholder when the address is empty)
        bool running = false;
        bool selected = false;
        std::function<void()> onTap;
        QWidget* trailing = nullptr;
    };
    explicit HistoryItemWidget(Options options, QWidget* parent = nullptr);

    // Shows new options in place; the trailing widget stays when none is given.
    void setOptions(Options options);
    [[nodiscard]] bool isSelected() const { return m_options.selected; }
    [[nodiscard]] bool isRunning() const { return m_options.running; }
    [[nodiscard]] const QString& title() const { return m_options.title; }

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void followImage();
    void placeTrailing();

    Options m_options;
    bool m_watching = false;
};

// The versions menu of one generation: "Loading…" while the record is read,
// then one entry per version (thumbnail and label), "No history" without any,
// "Failed to load" when the read fails. A chosen version with an id reaches
// `onSelected`. Texts come from `texts`.
class GenerationHistoryMenuContent final : public QWidget {
    Q_OBJECT
public:
    GenerationHistoryMenuContent(QString recordId, ImageStudioCallsRef calls, const i18n::Translations& texts,
                                 std::function<void(QString)> onSelected, QWidget* parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }

private:
    void showVersions(const std::optional<std::vector<Json>>& versions);

    const i18n::Translations* m_texts;
    std::function<void(QString)> m_onSelected;
    bool m_loading = true;
};

// The anchor of a row's versions menu; the content is made on each opening.
[[nodiscard]] QToolButton* makeGenerationHistoryButton(ImageStudioState* state, const QString& generationId,
                                                       QWidget* parent = nullptr);

// The generations list of the sidebar and the drawer, over the state's
// controller (read on its first showing): "Create new", the running rows, a
// 4 px gap, the rest, and "Load More" while fewer than the total are loaded.
// Rows are kept by generation id and change in place as the studio and the
// list change, and the rows last read stay while the list reads again, so an
// open versions menu stays open.
[[nodiscard]] QWidget* buildStudioGenerationsList(ImageStudioState* state, QWidget* parent = nullptr);

// The narrow layout's navigation drawer: a tile to "/" and the generations
// list, sliding in from the start edge.
void openStudioDrawer(ImageStudioState* state, QWidget* context);

}  // namespace selvo::ui
