#pragma once

// One section of the canvas: a header (title, description, the AI and add
// buttons; a tap elsewhere selects the section) over its root entries,
// framed by the drop zones: the top gap, a 3 px spacer and the end box, or
// the one box of an empty section. The canvas keeps the entries (keyed by
// instance id) in `entries()`; the card keeps the zones around them.

#include "selvo_deroruda/src/template_editor/canvas_children.h"

#include <QWidget>

#include <optional>
#include <string>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace selvo::ui {

class EmptySectionDropTarget;
class SectionDropTarget;
class SectionEndDropTarget;

class SectionCardWidget final : public QWidget {
    Q_OBJECT
public:
    SectionCardWidget(CanvasContext context, int layoutIndex, std::string sectionKey, QString title,
                      std::optional<QString> subtitle, QWidget* parent = nullptr);

    [[nodiscard]] int layoutIndex() const { return m_layoutIndex; }
    [[nodiscard]] const std::string& sectionKey() const { return m_sectionKey; }
    // Where the canvas keeps the root entries, in document order.
    [[nodiscard]] QVBoxLayout* entries() const { return m_entries; }
    // The zones for `count` components; without data in the document the header alone.
    void setComponentCount(int count, bool hasData = true);
    // The AI button's action (none: the button does nothing yet).
    void setAiAction(std::function<void()> action) { m_aiAction = std::move(action); }

    [[nodiscard]] QToolButton* addButton() const { return m_add; }
    [[nodiscard]] QToolButton* aiButton() const { return m_ai; }
    [[nodiscard]] SectionDropTarget* topZone() const { return m_top; }
    [[nodiscard]] SectionEndDropTarget* endZone() const { return m_end; }
    [[nodiscard]] EmptySectionDropTarget* emptyZone() const { return m_empty; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void openAdd(std::optional<int> insertIndex);

    CanvasContext m_context;
    int m_layoutIndex;
    std::string m_sectionKey;
    std::function<void()> m_aiAction;
    QWidget* m_header;
    QToolButton* m_ai;
    QToolButton* m_add;
    QWidget* m_body;
    SectionDropTarget* m_top;
    QVBoxLayout* m_entries;
    QWidget* m_spacer;
    SectionEndDropTarget* m_end;
    EmptySectionDropTarget* m_empty;
};

}  // namespace selvo::ui
