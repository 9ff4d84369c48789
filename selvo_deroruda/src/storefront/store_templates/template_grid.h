#pragma once

// The tiles of the store templates marketplace, painted: one row of
// skeletons while loading, else one tile per shown template (picture,
// badge, details button, title, subtitle, tags and the Install or
// Customize button). Only the tiles in view are painted. From the keys it is
// one Tab stop: the arrows walk the tiles in reading order, Enter or Space
// opens the current one's details as a click does, the menu key (Shift+F10)
// opens its buttons' actions as a menu. A key acts only on a tile shown as
// current: focused by a click or the code, or its tile gone or scrolled away,
// the first key shows the current tile.

#include "selvo/store_templates/store_template.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace selvo::ui::store_templates {

class TemplateGrid final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const StoreTemplate&)> openDetails;
        std::function<void(const StoreTemplate&)> install;
        std::function<void()> customize;
    };
    explicit TemplateGrid(Actions actions, QWidget* parent = nullptr);

    void setContent(std::vector<StoreTemplate> shown, std::optional<std::string> link,
                    std::optional<std::string> installingId, bool loading, int columns);
    [[nodiscard]] int columns() const { return m_columns; }
    [[nodiscard]] int skeletonCount() const;
    [[nodiscard]] const std::vector<StoreTemplate>& shown() const { return m_shown; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // The tile's rectangle and its action button, in this widget.
    [[nodiscard]] QRectF tileRect(int index) const;
    [[nodiscard]] QRectF actionRect(int index) const;
    [[nodiscard]] QRectF detailsRect(int index) const;
    // The tile the keys act on; -1 while loading or empty. It follows its
    // template across reloads.
    [[nodiscard]] int current() const;
    void setCurrent(int index);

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
    [[nodiscard]] double tileWidth(int width) const;
    [[nodiscard]] bool isActive(const StoreTemplate& t) const;
    [[nodiscard]] std::optional<std::string> templateAt(QPointF at) const;
    void paintTile(QPainter& p, int index) const;
    void paintSkeleton(QPainter& p, const QRectF& rect) const;
    void runAction(const StoreTemplate& item) const;
    void openActionsMenu(int index);
    void nameCurrent();
    void setCurrentInPlace(int index);  // no scroll: a tile clicked

    Actions m_actions;
    std::vector<StoreTemplate> m_shown;
    std::optional<std::string> m_link;
    std::optional<std::string> m_installingId;
    bool m_loading = true;
    int m_columns = 2;
    std::optional<std::string> m_pressedId;  // the tile a click began on
    std::optional<std::string> m_currentId;  // the keys' tile
    int m_currentIndex = 0;                   // its place, for when it goes
};

}  // namespace selvo::ui::store_templates
