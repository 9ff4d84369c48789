#pragma once

#include "selvo_deroruda/src/ai/image_studio/image_generation.h"
#include "selvo_deroruda/src/catalogue/landing_images/screen/landing_gen_rules.h"

#include <QDateTime>
#include <QPointer>
#include <QStackedLayout>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

class QScrollArea;

namespace selvo::ui::landing_images {

class LandingGenState;

// One painted row of the history: a run record, a generation or the
// "loading more" row at the end.
struct LandingHistoryRow final {
    struct More {};
    std::variant<LandingRunRecord, ImageGeneration, More> item;
};

// The rows: run records newest first, then the shown generations, then the
// loading row while the server holds more.
[[nodiscard]] std::vector<LandingHistoryRow> landingHistoryRows(const std::vector<LandingRunRecord>& tasks,
                                                                const std::vector<ImageGeneration>& loaded, bool hasMore);

// The history rows painted as cards, one widget for the whole list. From the
// keys it is one Tab stop: Up and Down walk the cards, Enter or Space opens a
// generation as a click does, the menu key (Shift+F10) opens its menu, Delete
// removes a failed run. A key acts only on a card shown as current: focused
// by a click or the code, or its card gone or scrolled away, the first key
// shows the current card.
class LandingHistoryCanvas final : public QWidget {
    Q_OBJECT
public:
    explicit LandingHistoryCanvas(QWidget* parent = nullptr);

    struct Data {
        std::vector<LandingHistoryRow> rows;
        std::optional<QString> selectedKey;
        std::chrono::milliseconds elapsed{0};
        QDateTime now;
    };
    void setData(Data data);
    [[nodiscard]] const Data& data() const { return m_data; }

    // Geometry, for the list and for tests.
    [[nodiscard]] QRect rowRect(std::size_t index) const;
    [[nodiscard]] QRect menuButtonRect(std::size_t index) const;    // generation rows with a menu
    [[nodiscard]] QRect removeButtonRect(std::size_t index) const;  // failed run rows
    [[nodiscard]] std::optional<std::size_t> rowAt(QPoint point) const;

    std::function<void(const ImageGeneration&)> onTap;
    std::function<void(const ImageGeneration&, QPoint globalPos)> onMenu;
    std::function<void(const QString& runId)> onRemove;
    std::function<void(const QString& key)> onCurrentChanged;  // kept by the section across rebuilds

    // The row the keys act on; none while the list is empty.
    [[nodiscard]] std::optional<std::size_t> current() const;
    void setCurrent(std::size_t index);
    // The keys' row, kept from a list this one replaces: its card, else its place.
    void setCurrentKey(std::optional<QString> key, std::size_t index = 0)
    {
        m_currentKey = std::move(key);
        m_currentIndex = index;
    }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    [[nodiscard]] int rowHeight(const LandingHistoryRow& row) const;
    [[nodiscard]] std::optional<QString> rowKeyAt(QPoint point) const;
    [[nodiscard]] std::optional<QString> rowKey(std::size_t index) const;
    [[nodiscard]] QString rowName(std::size_t index) const;
    void setCurrentInPlace(std::size_t index);  // no scroll: a card clicked
    void paintRun(QPainter& p, const QRect& card, const LandingRunRecord& run) const;
    void paintGeneration(QPainter& p, const QRect& card, const ImageGeneration& generation, bool selected);
    [[nodiscard]] QRectF side(const QRectF& rect, const QRectF& outer) const;

    Data m_data;
    std::optional<QString> m_pressedKey;  // the row a click began on
    std::optional<QString> m_currentKey;  // the keys' row
    std::optional<QString> m_removedByKeys;  // the row a Delete asked away
    std::size_t m_currentIndex = 0;       // its place, for when it goes
    bool m_markGone = false;  // its card went before this list held the focus
};

// The history section: the resource view over the state's tagged list with
// the painted cards, the empty state and paging within 400 px of the end.
class LandingHistorySection final : public QWidget {
    Q_OBJECT
public:
    LandingHistorySection(LandingGenState* state, QWidget* parent = nullptr);
    [[nodiscard]] LandingHistoryCanvas* canvas() const { return m_canvas.data(); }

    std::function<void(const ImageGeneration&)> onTap;
    std::function<void(const ImageGeneration&, QPoint globalPos)> onMenu;

private:
    QWidget* buildList(QWidget* parent);
    void render();

    LandingGenState* m_state;
    std::optional<QString> m_currentKey;  // the keys' row, for the next canvas
    std::size_t m_currentIndex = 0;       // and its place
    // The list is the resource view's content: it goes whenever the view shows
    // its loading, empty or error state (a refresh after a start), and comes
    // back built anew.
    QPointer<LandingHistoryCanvas> m_canvas;
    QPointer<QStackedLayout> m_stack;
};

// The empty state of the history: the template icon, the title, the line
// under it and the tip with its fixed English example.
[[nodiscard]] QWidget* createLandingEmptyState(QWidget* parent = nullptr);

}  // namespace selvo::ui::landing_images
