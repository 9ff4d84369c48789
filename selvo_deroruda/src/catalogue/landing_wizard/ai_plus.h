#pragma once

// The rules of the AI Plus structure: section labels, row changes and the
// seed prompt of the page's AI placeholder.

#include "selvo/core/model/json_map.h"
#include "selvo_deroruda/src/catalogue/landing_wizard/wizard_state.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QScrollArea;

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {
class ReorderableColumn;
}

namespace selvo::ui::landing_wizard {

// (title, hint) of a section in the language of `texts`; an unknown id is its
// own title with no hint.
[[nodiscard]] std::pair<QString, QString> aiPlusLandingSectionLabelsForId(const QString& id,
                                                                          const i18n::Translations& texts);

// Out-of-range indices change nothing. `newIndex` counts the list without the
// moved row.
void toggleAiPlusLandingRow(std::vector<AiPlusLandingSectionRow>& rows, int index, bool enabled);
void reorderAiPlusLandingRows(std::vector<AiPlusLandingSectionRow>& rows, int oldIndex, int newIndex);

// The seed, the numbered lines of the enabled rows, the omission line, the
// structure contract and the closing line.
[[nodiscard]] QString buildAiPlusComposedSeedPrompt(const std::vector<AiPlusLandingSectionRow>& rows,
                                                    const i18n::Translations& texts);

// The new page's document: the empty page with the prompt in its AI placeholder.
[[nodiscard]] JsonMap aiPlusPageDocument(const QString& prompt);

// The body of the structure step: the rows, each with a drag handle, up/down
// buttons and a switch. Reorders report (old index, index in the list without
// the moved row).
class AiPlusLandingStructurePanel final : public QWidget {
public:
    struct Options {
        std::vector<AiPlusLandingSectionRow> rows;
        std::function<void(int oldIndex, int newIndex)> onReorder;
        std::function<void(int index, bool enabled)> onToggle;
    };
    explicit AiPlusLandingStructurePanel(Options options, QWidget* parent = nullptr);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitListHeight();
    void moveRow(int from, int to);
    void renderTiles();

    // The row a move from the keys was made on, and its way.
    struct Followed final {
        QString id;
        bool down = false;
    };

    Options m_options;
    std::optional<Followed> m_followed;
    QScrollArea* m_list = nullptr;
    ReorderableColumn* m_rowsColumn = nullptr;
};

}  // namespace selvo::ui::landing_wizard
