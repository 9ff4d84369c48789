#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/route.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>

class QScrollArea;

#include <functional>
#include <optional>

namespace selvo::ui {

// How showPanel presents its content: `automatic` and `panel` give a side
// panel on wide windows and a bottom sheet on compact ones; `sheet` always a sheet.
enum class PanelMode { automatic, panel, sheet };

// A window narrower than 500 is compact.
inline constexpr int kCompactWidth = 500;
[[nodiscard]] bool isCompact(const QWidget* context);
// Whether `mode` gives the side-panel layout in this window.
[[nodiscard]] bool usesSidePanel(const QWidget* context, PanelMode mode);

struct PanelOptions {
    PanelMode mode = PanelMode::automatic;
    bool barrierDismissible = true;
    QColor barrierColor;               // side panel only; invalid: black at 54 %
    bool useDrawerSlideAnimation = true;  // side panel only
};

// Opens `content` as a side panel at the end edge or as a bottom sheet, on the
// root overlay; returns its route (an AdaptiveRoute). A window resized across
// the compact width while it is open turns it into the other one, and a
// StandardPanelContent changes its frame with it, its content kept.
Route* openPanel(QWidget* context, QWidget* content, PanelOptions options = {});

// Completes with the value the content closes its route with, or nothing
// (barrier, Escape, close chip, Cancel).
template <typename T>
QCoro::Task<std::optional<T>> showPanel(QWidget* context, QWidget* content, PanelOptions options = {})
{
    auto result = openPanel(context, content, options)->template result<T>();
    co_return co_await result;
}

// Lays `owner` out around `frame` as a side panel (`chip`, when given, in a
// column beside it; the frame `width` wide) or as a bottom sheet (`handle`
// above it), showing the one and hiding the other. The widgets stay children
// of `owner`, so a change while open keeps the focus and what was typed.
void layOutPanelFrame(QWidget* owner, QWidget* frame, bool side, int width, QWidget* chip, QWidget* handle);

// Whether `content` is shown as a side panel: as its route presents it (an
// AdaptiveRoute of openPanel), else by the window's width.
[[nodiscard]] bool shownAsSidePanel(const QWidget* content, PanelMode mode = PanelMode::automatic);

// The grey drag handle above every bottom sheet of the kit.
class ButtomSheetHandler final : public QWidget {
    Q_OBJECT
public:
    explicit ButtomSheetHandler(QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {50, 24}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The usual frame of a panel: close chip (side layout), frosted rounded card,
// optional row of actions.
class StandardPanelContent final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        PanelMode mode = PanelMode::automatic;
        std::optional<int> width;          // side panel; 400 when absent
        bool showCloseButton = true;
        std::function<void()> onClose;     // absent: closes the panel
        bool expandChild = true;
        QList<QWidget*> actions;
        bool frosted = true;
        bool solid = false;
        // A form of the merchant's work: its ways out ask before they drop what
        // was typed, ticked or chosen in it (askBeforeLeavingTypedEdits).
        bool askBeforeLeavingEdits = false;
    };

    StandardPanelContent(QWidget* child, Options options);

    [[nodiscard]] bool isSideLayout() const { return m_side; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return !m_side; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;

private:
    void build();
    void dress(bool side);
    [[nodiscard]] QWidget* makeCloseChip();
    void followPanelsAbove(QWidget* chip);

    QWidget* m_child;
    Options m_options;
    bool m_built = false;
    bool m_side = false;
    QWidget* m_frame = nullptr;
    QWidget* m_chip = nullptr;    // side layout, made when first needed
    QWidget* m_handle = nullptr;  // sheet layout, made when first needed
    QScrollArea* m_scroll = nullptr;  // around a child that does not scroll its own body
};

struct PanelAction {
    Wording label;
    Glyph icon;
    std::function<void()> onPressed;
    bool isDestructive = false;
};

// The information panel of an integration card.
class PanelContent final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QWidget* leading = nullptr;
        Wording title;  // the texts follow a language switch while the panel shows
        Wording subtitle;
        bool isActive = false;
        std::optional<Glyph> trailingIcon;
        QList<PanelAction> actions;
    };
    explicit PanelContent(Options options);

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void showBadge();

    Options m_options;
    QWidget* m_column;
};

}  // namespace selvo::ui
