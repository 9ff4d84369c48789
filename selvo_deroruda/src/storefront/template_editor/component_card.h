#pragma once

// The card every node of the canvas is drawn as: its picture, a row with the
// leading element, the name and the actions (AI edit, duplicate menu,
// delete), and optionally the children area of a layout node under it.

#include "selvo_deroruda/src/kit/core/platform/image_cache.h"

#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

class QBoxLayout;
class QHBoxLayout;
class QToolButton;
class QLabel;

namespace selvo::template_doc {
class TemplateEditorController;
struct TemplateComponent;
}

namespace selvo::ui {

class Menu;
class MenuController;

struct ComponentCardFields final {
    template_doc::TemplateEditorController* controller = nullptr;  // for the copy targets
    QString name;  // the definition's name, else the type
    std::optional<QString> title;  // the node's own title
    std::optional<QString> imageUrl;
    bool isSelected = false;
    bool compact = false;
    QWidget* leading = nullptr;  // instead of the default drag handle or thumbnail
    QWidget* prefix = nullptr;  // before the leading element (a slot toggle)
    QWidget* child = nullptr;  // under the row (a layout node's children)
    std::function<void()> onTap;
    std::function<void()> onDuplicate;
    std::function<void(const std::string& pageId, const std::string& sectionKey)> onCopyToPage;
    std::function<void()> onAiEdit;
    std::function<void()> onDelete;
};

// The title without surrounding blanks when it holds something, else the name.
[[nodiscard]] QString cardDisplayName(const std::optional<QString>& title, const QString& name);
// The card's name and picture for a node: the definition's "name" or the
// type; the prop "src" for an "image", else the definition's "imageUrl".
[[nodiscard]] QString cardName(const template_doc::TemplateEditorController& controller,
                               const template_doc::TemplateComponent& node);
[[nodiscard]] std::optional<QString> cardImageUrl(const template_doc::TemplateEditorController& controller,
                                                  const template_doc::TemplateComponent& node);

// A picture by address through the scope's image cache, asked for once it is
// painted; a quiet box while it loads or after it failed. A width of 0 stretches.
class CardPicture final : public QWidget {
    Q_OBJECT
public:
    CardPicture(QString url, QSize size, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_url;
    ImageCacheLink m_images;
};

// The rounded card of a library component in the catalogue and the add
// panel's built-in tab: one look for both, a left-button release inside taps
// it. Its name and id labels come from addCatalogueNames.
class CatalogueCardFrame : public QWidget {
    Q_OBJECT
public:
    CatalogueCardFrame(QString objectName, std::function<void()> onTap, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::function<void()> m_onTap;
};

// The component's name (semi-bold) over its id (small, muted) at the reading side.
void addCatalogueNames(QBoxLayout* column, const QString& name, const QString& id, QWidget* card);

class DuplicateMenuAnchor;
class ImageCache;
struct Theme;

// What decides the boxes of a painted card, whoever paints it: the card
// widget and the canvas share the rules below.
struct CardShape final {
    bool compact = false;
    bool hasImage = false;
    std::optional<QSize> prefix;  // a slot toggle before the leading element
    std::optional<QSize> leading;  // instead of the thumbnail or the handle
    bool actions[3] = {false, false, false};  // AI edit, duplicate, delete
    int nameAdvance = 0;  // the whole name's width
    int nameHeight = 0;  // the name font's line height
    std::function<int(int innerWidth)> childHeight;  // a layout node's children under the row
};

// Where everything goes at one width, in the card's coordinates: laid out
// left to right, then mirrored once for right to left.
struct CardParts {
    int width = -1;
    int height = 0;
    QRect preview;
    QRect prefix;
    QRect leading;  // the given view, the thumbnail or the handle
    QRect name;  // the name's box; the text sits inside its side margins
    QRect actions[3];
    QRect child;
    bool wrapped = false;
};
[[nodiscard]] CardParts layOutCard(const CardShape& shape, int width, Qt::LayoutDirection direction);
[[nodiscard]] QFont cardNameFont(const Theme& theme, bool compact);
[[nodiscard]] int cardNameMargin(bool compact);
// The name cut with an ellipsis to its box; what the row was laid out to hold is shown whole.
[[nodiscard]] QString cardShownName(const QFontMetrics& metrics, const QString& name, int advance, const CardParts& parts,
                                    bool compact);

// Where the Left or Right arrow takes the keyboard among `count` stops in reading
// order (the card, then its actions), wrapping; `index` for any other key.
[[nodiscard]] int arrowStop(int index, int count, int key, Qt::LayoutDirection direction);

// How a card looks now, apart from its boxes.
struct CardLook final {
    bool selected = false;
    bool compact = false;
    std::optional<QString> imageUrl;
    ImageCache* images = nullptr;
    bool paintLeading = true;  // the thumbnail or handle (not a view of its own)
    QString shownName;
    QFont nameFont;
    QColor nameColor;
    int hovered = -1;  // action index under the pointer, -1 none
    int pressed = -1;
    bool focused = false;  // the keyboard is on the card
    int focusedAction = -1;
    Qt::LayoutDirection direction = Qt::LeftToRight;
};
// A card's ground: `inner` (1 px inside `outer`) filled with `fill`, the ring
// between them with `line` laid over `fill` (a 1 px outline without stroking a
// path); `shape` cuts the corners of a box at a radius. The sides are straight
// more than `band` px from the top and bottom: there it is plain rectangles,
// and only the two bands are filled as (short) shapes.
using CornerShape = QPainterPath (*)(const QRectF& box, double radius);
void paintOutlined(QPainter& painter, CornerShape shape, const QRectF& outer, double outerRadius, const QRectF& inner,
                   double innerRadius, int band, const QColor& fill, const QColor& line);

// Draws one line of text in `rect` as drawText with Qt::TextSingleLine does, from
// a layout kept per text, font and direction (the canvas draws hundreds a frame).
void drawCachedLine(QPainter& painter, const QRectF& rect, Qt::Alignment alignment, const QString& text, const QFont& font);

// Paints an icon glyph centred in `rect` from a picture made once per glyph,
// colour, size, direction and pixel ratio (the canvas paints hundreds of them).
struct Glyph;
void paintCachedGlyph(QPainter& painter, const QRectF& rect, const Glyph& glyph, const QColor& color, int pixelSize);

// Paints the card into `box` (its parts are relative to the box).
void paintCard(QPainter& painter, const Theme& theme, const QRect& box, const CardParts& parts, const CardLook& look);

// The card is painted: its preview, thumbnail or handle, name and action
// buttons are drawn, hit-tested and named for screen readers by the card
// itself; only the prefix, leading and child views it is given are widgets.
// The duplicate menu is made when it first opens and dropped once closed.
// Where the row leaves the name too little room, the actions move to a
// second line at the end side.
class ComponentCard final : public QWidget {
    Q_OBJECT
public:
    enum class Action { aiEdit, duplicate, remove };

    explicit ComponentCard(ComponentCardFields fields, QWidget* parent = nullptr);
    ~ComponentCard() override;
    [[nodiscard]] const ComponentCardFields& fields() const { return m_fields; }
    [[nodiscard]] QString displayName() const { return cardDisplayName(m_fields.title, m_fields.name); }
    // Brings the card to `fields` in place (name, picture, selection, which
    // actions it offers); the leading, prefix and child widgets it was made
    // with stay, as do its compact flag and controller.
    void setFields(ComponentCardFields fields);
    // Cards made in this process so far (the canvas benchmark checks that an edit makes none).
    [[nodiscard]] static long long madeCount();

    // The painted parts in the card's coordinates, empty when not shown.
    [[nodiscard]] bool hasAction(Action action) const;
    [[nodiscard]] QRect actionRect(Action action) const;
    [[nodiscard]] QRect nameRect() const;
    // The name as painted: cut with an ellipsis to the room it has.
    [[nodiscard]] QString shownName() const;
    [[nodiscard]] std::optional<Action> actionAt(QPoint point) const;
    // Runs an action as a click on its button does (the duplicate button opens or closes its menu).
    void trigger(Action action);
    // The action the keyboard is on (Tab reaches the card, the arrows its actions); none: the card.
    [[nodiscard]] std::optional<Action> focusedAction() const { return m_focused; }
    // The duplicate menu while it is made (open or closing); none otherwise.
    [[nodiscard]] DuplicateMenuAnchor* duplicateMenu() const;
    [[nodiscard]] QString actionName(Action action) const;

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Parts;
    [[nodiscard]] CardParts partsFor(int width) const;
    [[nodiscard]] const Parts& parts() const;
    void invalidateParts();
    [[nodiscard]] const QFontMetrics& nameMetrics() const;
    void placeWidgets();
    void followImage();
    void setHovered(std::optional<Action> action);
    void openOrCloseDuplicateMenu();

    ComponentCardFields m_fields;
    std::unique_ptr<Parts> m_parts;  // for the current width
    mutable std::pair<int, int> m_asked{-1, 0};  // the last height asked for a width
    mutable std::optional<QFont> m_nameFont;
    mutable std::optional<QFontMetrics> m_metrics;
    mutable int m_nameAdvance = -1;  // the whole name's width
    std::optional<Action> m_hovered;
    std::optional<Action> m_pressed;
    std::optional<Action> m_focused;  // the action the keyboard is on; none: the card itself
    ImageCacheLink m_images;
    DuplicateMenuAnchor* m_duplicate = nullptr;
};

// The duplicate menu: "In place", then "To page" with the other pages'
// sections (or "No other pages"), built each time it opens. Its anchor is
// this widget, laid over the card's painted button; clicks go through it.
class DuplicateMenuAnchor final : public QWidget {
    Q_OBJECT
public:
    DuplicateMenuAnchor(template_doc::TemplateEditorController* controller, std::function<void()> onDuplicateInPlace,
                        std::function<void(const std::string&, const std::string&)> onCopyToPage,
                        QWidget* parent = nullptr);
    [[nodiscard]] MenuController* menuController() const { return m_menu; }
    void setActions(std::function<void()> onDuplicateInPlace,
                    std::function<void(const std::string&, const std::string&)> onCopyToPage);

signals:
    // Closed and its panel gone.
    void finished();

private:
    QWidget* buildContent();

    template_doc::TemplateEditorController* m_controller;
    std::function<void()> m_inPlace;
    std::function<void(const std::string&, const std::string&)> m_copyToPage;
    MenuController* m_menu;
    Menu* m_menuView = nullptr;
    QObject* m_watchedEntry = nullptr;  // the panel whose end is followed
};

}  // namespace selvo::ui
