#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <QWidget>
#include <QWidgetAction>

#include <functional>

class QLabel;
class QMenu;

namespace selvo::ui {

struct ColorScheme;
struct FilterConfigProvider;
struct Theme;

namespace filter_icons {
[[nodiscard]] Glyph funnel();
[[nodiscard]] Glyph funnelFilled();
[[nodiscard]] Glyph filters();
[[nodiscard]] Glyph plus();
[[nodiscard]] Glyph info();
[[nodiscard]] Glyph pin();
[[nodiscard]] Glyph pinFilled();
[[nodiscard]] Glyph checkCircle();
[[nodiscard]] Glyph trash();
[[nodiscard]] Glyph close();
}  // namespace filter_icons

// A round, painted icon button of the filter bar and its menu.
class FilterIconButton : public QAbstractButton {
    Q_OBJECT
public:
    // The colour is read from the theme above the button when it paints.
    using ColorOf = std::function<QColor(const ColorScheme&)>;
    FilterIconButton(Glyph glyph, ColorOf color, int glyphSize, int size, QWidget* parent = nullptr);
    void setGlyph(Glyph glyph, ColorOf color);
    [[nodiscard]] const Glyph& glyph() const { return m_glyph; }
    [[nodiscard]] QColor color() const;
    [[nodiscard]] int glyphSize() const { return m_glyphSize; }
    void setMetrics(int glyphSize, int size);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
    ColorOf m_color;
    int m_glyphSize;
    int m_size;
};

// Pin state of a key or saved filter: a filled pin in the primary colour when
// pinned, an outlined one at 60 % of the text colour otherwise. Compact in the
// narrow layout.
class PinButton final : public FilterIconButton {
    Q_OBJECT
public:
    PinButton(bool pinned, bool narrow, QWidget* parent = nullptr);
    [[nodiscard]] bool isPinned() const { return m_pinned; }
    void setPinned(bool pinned);

private:
    bool m_pinned = false;
};

// The 16 px check-circle marking an active filter.
class ActiveIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit ActiveIndicator(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// One row of the filter menu: a leading glyph, a text and trailing widgets.
// An inert row (a section header) takes no hover and swallows clicks, so
// choosing it does nothing; the widgets at its end still work.
class FilterMenuRow final : public QWidget {
    Q_OBJECT
public:
    FilterMenuRow(QWidget* leading, const QString& text, QList<QWidget*> trailing, bool inert = false);
    [[nodiscard]] QLabel* label() const { return m_label; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* m_label;
    bool m_inert;
};

// A menu entry showing a FilterMenuRow; the menu places and sizes the row.
class FilterMenuRowAction : public QWidgetAction {
    Q_OBJECT
public:
    FilterMenuRowAction(FilterMenuRow* row, QObject* parent);
    [[nodiscard]] FilterMenuRow* row() const { return m_row; }

private:
    FilterMenuRow* m_row;
};

// A section title in bold behind a 16 px icon, with an optional button at its end.
class MenuSectionHeader final : public FilterMenuRowAction {
    Q_OBJECT
public:
    MenuSectionHeader(const Theme& theme, const Glyph& glyph, const QString& title, QAbstractButton* trailing,
                      QObject* parent);
};

// One filter key of the menu: icon, display name, the active mark and the pin
// button. With submenu entries it opens them; without, choosing it runs onTap.
class FilterMenuItem final : public FilterMenuRowAction {
    Q_OBJECT
public:
    struct Options {
        QString key;
        bool pinned = false;
        bool active = false;
        bool narrow = false;
        QList<QAction*> submenuItems;  // taken over by the item's submenu
        std::function<void()> onTap;
        std::function<void()> onPin;
    };
    FilterMenuItem(const Theme& theme, const FilterConfigProvider& provider, Options options, QObject* parent);
    [[nodiscard]] const QString& key() const { return m_key; }
    [[nodiscard]] PinButton* pinButton() const { return m_pin; }

private:
    QString m_key;
    PinButton* m_pin;
};

}  // namespace selvo::ui
