#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QWidget>

#include <functional>

namespace selvo::ui {

// One painted row of the account and language menus: a glyph in a tinted
// circle (or a flag), the title in medium weight and an optional trailing mark;
// hover and press tint it within 14-unit rounded corners.
class MenuRow final : public QWidget {
    Q_OBJECT
public:
    enum class Trailing { none, check, expand, collapse };

    MenuRow(Glyph icon, QString title, std::function<void()> onTap, QWidget* parent = nullptr);

    void setIcon(Glyph icon);
    void setFlag(QString flag, double size);  // shown instead of the glyph
    void setTitle(QString title);
    void setTrailing(Trailing trailing);
    void setTinted(bool tinted) { m_tinted = tinted; update(); }  // the circle behind the glyph
    [[nodiscard]] const QString& title() const { return m_title; }
    [[nodiscard]] Trailing trailing() const { return m_trailing; }
    void trigger();

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Glyph m_icon;
    QString m_flag;
    double m_flagSize = 20;
    QString m_title;
    std::function<void()> m_onTap;
    Trailing m_trailing = Trailing::none;
    bool m_tinted = true;
    bool m_hover = false;
};

}  // namespace selvo::ui
