#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QFrame>
#include <QPushButton>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QToolButton;

namespace selvo::ui {
class GlyphView;
}

namespace selvo::ui::partner {

// Shows the picture at `url` in `target` (cover, corners of `radius`; a circle
// for half its side) once the image cache has it, and then runs `onShown`.
// An empty address or a failed fetch leaves `target` as it is. Only the last
// address asked for `target` is shown: a fetch that lands after another
// address (or an empty one, the photo removed) was asked for is dropped.
void showPhoto(QLabel* target, const QString& url, double radius, std::function<void()> onShown = {});

// The dialog's steps, one shown at a time, as tall as the step shown. Qt's
// stack answers a width with its tallest page's height (its layout asks
// every page, whatever their size policies): the recipient step kept the
// room of the amount step beside it, its error shown, under a scroll bar.
class StepStack final : public QWidget {
    Q_OBJECT
public:
    explicit StepStack(QWidget* parent = nullptr);
    void addWidget(QWidget* page);
    void setCurrentIndex(int index);
    [[nodiscard]] int currentIndex() const { return m_current; }
    [[nodiscard]] QWidget* currentWidget() const;

private:
    std::vector<QWidget*> m_pages;
    int m_current = -1;
};

// A flat icon button of the wallet's screens.
[[nodiscard]] QToolButton* glyphButton(const QString& name, const Glyph& glyph, const QColor& colour, int size,
                                       QWidget* parent);

// A button with an icon before its label. Its label takes `colour` (dimmed
// while disabled); `busy` puts a spinner in the icon's place.
class GlyphButton final : public QPushButton {
    Q_OBJECT
public:
    GlyphButton(const QString& name, const char* variant, const Glyph& glyph, const QColor& colour, QWidget* parent);
    void setLabel(const QString& text);
    [[nodiscard]] QString label() const;
    void setBusy(bool busy);
    void setColour(const QColor& colour);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restyle();
    void placeSpinner();
    Glyph m_glyph;
    QColor m_colour;
    QWidget* m_spinner;
    bool m_busy = false;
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
        QString photoUrl;  // shown in place of the icon once loaded
    };
    RecipientCard(const QString& name, bool changeable, QWidget* parent = nullptr);
    void setContent(const Content& content);
    void setChangeTooltip(const QString& text);
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString line() const;
    [[nodiscard]] QToolButton* changeButton() const { return m_change; }

private:
    GlyphView* m_icon;
    QLabel* m_photo;
    QString m_photoUrl;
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
