#pragma once

#include <QColor>
#include <QPalette>
#include <QPointer>
#include <QString>

#include <vector>

class QWidget;

namespace selvo::ui {

struct Theme;
struct ColorScheme;
enum class Brightness;

// A colour role of the theme, named: `&ColorScheme::onPrimary`.
using ColourRole = QColor ColorScheme::*;

// Gives `widget`'s palette `target` the colour of `role` in the theme in
// force (its alpha `opacity` times), and that role's colour again after each
// switch of brightness. For colours a switch cannot tell by their value: pure
// white is the light theme's text on primary, the dark theme's text, and a
// text fixed on a photo.
void setRoleColour(QWidget* widget, QPalette::ColorRole target, ColourRole role, double opacity = 1.0);

// `colour`, taken from a role of the theme of `from` (of `to`'s seed), in
// `to`: that role's colour there, with its own alpha. A colour of no role,
// pure black and pure white stay as they are.
[[nodiscard]] QColor colourInTheme(const QColor& colour, Brightness from, const Theme& to);

// A switch of theme for what widgets coloured themselves: noted before the
// new theme is applied, then `recolour` turns a colour that a widget under the
// root set on itself (in its own palette or its own style sheet) from one of
// `from`'s roles into that role's colour in `to`, keeping its own alpha; a
// switch back gives the widget the colours it set. A widget that set its
// colours anew meanwhile (on the style change) keeps them. Pure black and
// white, set in the theme they were written for, stay as they are: widgets
// use them on purpose (text on a photo, a code's quiet zone). A colour set
// through `setRoleColour` takes its role's colour in `to`.
class ThemeColours {
public:
    explicit ThemeColours(QWidget* root);
    void recolour(const Theme& from, const Theme& to) const;

private:
    struct Noted {
        QPointer<QWidget> widget;
        QString sheet;
        QPalette palette;
        bool ownPalette = false;
    };
    std::vector<Noted> m_noted;
};

}  // namespace selvo::ui
