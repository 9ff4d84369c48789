#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/shell/dashboard/dashboard_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace selvo::ui {

// The glyph of a section's entry.
[[nodiscard]] Glyph sectionIcon(DashboardSection section);

// One painted entry of the sidebar or the bottom bar: an icon (a glyph, or a
// painter for pictures and marks), a title, an optional trailing widget (full
// mode of the sidebar only) and an optional selection marker.
class NavigationSidebarItem final : public QWidget {
    Q_OBJECT
public:
    using IconPainter = std::function<void(QPainter& painter, const QRectF& box, const QColor& color)>;
    struct Options {
        Glyph icon;
        IconPainter paintIcon;  // used instead of the glyph when set
        QString title;
        IconPainter paintTitle;  // the wordmark of the header
        QWidget* trailing = nullptr;
        std::optional<bool> selected;  // none: no marker
        NavigationSidebarItemMode mode = NavigationSidebarItemMode::full;
        Qt::Orientation axis = Qt::Vertical;
        std::function<void()> onTap;
        int height = 0;  // 0: from the mode
    };
    explicit NavigationSidebarItem(Options options, QWidget* parent = nullptr);

    [[nodiscard]] const QString& title() const { return m_options.title; }
    [[nodiscard]] std::optional<bool> selected() const { return m_options.selected; }
    [[nodiscard]] NavigationSidebarItemMode mode() const { return m_options.mode; }
    void setTitle(QString title);
    void setSelected(std::optional<bool> selected);
    void trigger();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void placeTrailing();
    // Where the trailing widget goes, left to right.
    [[nodiscard]] QRectF trailingBox() const;
    Options m_options;
    bool m_hover = false;
};

}  // namespace selvo::ui
