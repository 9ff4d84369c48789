#pragma once

#include "selvo_deroruda/src/core/icons.h"

#include <QFrame>
#include <QPushButton>
#include <QString>

#include <optional>

class QLabel;
class QToolButton;

namespace selvo::ui {
class GlyphView;
}

namespace selvo::ui::partner {

// A flat icon button of the wallet's screens.
[[nodiscard]] QToolButton* glyphButton(const QString& name, const Glyph& glyph, const QColor& colour, int size,
                                       QWidget* parent);

// A button with an icon before its label, laid out by the button's own
// direction (the style's icon placement goes astray right to left). Its label
// takes `colour` (dimmed while disabled); `busy` puts a spinner in the icon's place.
class GlyphButton final : public QPushButton {
    Q_OBJECT
public:
    GlyphButton(const QString& name, const char* variant, const Glyph& glyph, const QColor& colour, QWidget* parent);
    void setLabel(const QString& text);
    [[nodiscard]] QString label() const;
    void setBusy(bool busy);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    void restyle();
    QColor m_colour;
    GlyphView* m_icon;
    QWidget* m_spinner;
    QLabel* m_label;
};

// The bold title and small subtitle under an icon tile, atop each step.
class DialogHeader final : public QWidget {
    Q_OBJECT
public:
    DialogHeader(const Glyph& icon, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& subtitle);

private:
    QLabel* m_title;
    QLabel* m_subtitle;
};

// A recipient as the dialog shows it: an icon tile, a title (with a check when
// confirmed), an optional second line with its icon, and an optional
// "Change recipient" button at the end.
class RecipientCard final : public QFrame {
    Q_OBJECT
public:
    struct Content {
        Glyph icon;
        QString title;
        std::optional<Glyph> lineIcon;
        QString line;  // empty: no second line
        bool confirmed = false;
    };
    RecipientCard(const QString& name, bool changeable, QWidget* parent = nullptr);
    void setContent(const Content& content);
    void setChangeTooltip(const QString& text);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString line() const;
    [[nodiscard]] QToolButton* changeButton() const { return m_change; }

private:
    GlyphView* m_icon;
    QLabel* m_title;
    GlyphView* m_check;
    QWidget* m_lineRow;
    GlyphView* m_lineIcon;
    QLabel* m_line;
    QToolButton* m_change = nullptr;
};

// A tinted line with an icon or a spinner: the searching notice and the error banner.
class NoticeBanner final : public QFrame {
    Q_OBJECT
public:
    enum class Kind { searching, error };
    NoticeBanner(Kind kind, const QString& name, QWidget* parent = nullptr);
    void setText(const QString& text);
    [[nodiscard]] QString text() const;

private:
    QLabel* m_text;
};

}  // namespace selvo::ui::partner
