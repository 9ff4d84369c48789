#include "selvo_deroruda/src/kit/core/theme_recolour.h"

#include "selvo_deroruda/src/kit/core/root_scope.h"
#include "selvo_deroruda/src/kit/core/theme.h"

#include <QPalette>
#include <QRegularExpression>
#include <QWidget>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

namespace selvo::ui {

namespace {

std::vector<QColor> roleColours(const Theme& theme)
{
    const ColorScheme& c = theme.colors;
    return {c.primary, c.onPrimary, c.primaryContainer, c.onPrimaryContainer,
            c.secondary, c.onSecondary, c.secondaryContainer, c.onSecondaryContainer,
            c.tertiary, c.onTertiary, c.tertiaryContainer, c.onTertiaryContainer,
            c.error, c.onError, c.errorContainer, c.onErrorContainer,
            c.surface, c.onSurface, c.surfaceVariant, c.onSurfaceVariant,
            c.surfaceBright, c.surfaceDim, c.surfaceTint,
            c.surfaceContainerLowest, c.surfaceContainerLow, c.surfaceContainer, c.surfaceContainerHigh,
            c.surfaceContainerHighest, c.outline, c.outlineVariant,
            c.inverseSurface, c.onInverseSurface, c.inversePrimary,
            theme.cardColor, theme.scaffoldBackground, theme.dividerColor, theme.snackBar.background};
}

QRgb opaque(const QColor& c)
{
    return c.rgb() | 0xFF000000u;
}

// Old opaque colour to new colour (its alpha ignored). A colour two roles share
// in `from` but not in `to` says nothing of the role it stands for: left out.
std::map<QRgb, QColor> roleMap(const Theme& from, const Theme& to)
{
    const std::vector<QColor> before = roleColours(from);
    const std::vector<QColor> after = roleColours(to);
    std::map<QRgb, QColor> map;
    std::set<QRgb> ambiguous;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const QRgb old = opaque(before[i]);
        if (old == 0xFF000000u || old == 0xFFFFFFFFu)
            continue;
        if (const auto it = map.find(old); it != map.end() && opaque(it->second) != opaque(after[i]))
            ambiguous.insert(old);
        map.emplace(old, after[i]);
    }
    for (const QRgb rgb : ambiguous)
        map.erase(rgb);
    for (auto it = map.begin(); it != map.end();)
        it = opaque(it->second) == it->first ? map.erase(it) : std::next(it);
    return map;
}

QColor mapped(const QColor& c, const std::map<QRgb, QColor>& map)
{
    const auto it = map.find(opaque(c));
    return it == map.end() ? c : withAlpha(it->second, c.alpha());
}

// What a widget's colours were in the theme it wrote them for, and what this
// step gave it since: a switch back gives the widget its own colours again
// (pure white, which the map leaves alone, too), and a colour the widget set
// anew is no longer this step's to change.
class WrittenColours final : public QObject {
public:
    static constexpr const char* kName = "kitThemeColours";

    struct Role {
        QPalette::ColorGroup group;
        QPalette::ColorRole role;
        QColor built;
        bool builtDark;
        QColor written;
    };

    explicit WrittenColours(QWidget* widget) : QObject(widget) { setObjectName(QString::fromLatin1(kName)); }

    static WrittenColours* of(QWidget* widget, bool make)
    {
        auto* found = dynamic_cast<WrittenColours*>(
            widget->findChild<QObject*>(QString::fromLatin1(kName), Qt::FindDirectChildrenOnly));
        return found || !make ? found : new WrittenColours(widget);
    }

    // A palette colour set by its role's name, and the colour it was given.
    struct Named {
        QPalette::ColorRole target;
        ColourRole role;
        double opacity;
        QColor written;
    };

    [[nodiscard]] bool isNamed(QPalette::ColorRole target) const
    {
        return std::any_of(named.begin(), named.end(), [target](const Named& n) { return n.target == target; });
    }

    QString builtSheet;  // empty: none noted
    QString writtenSheet;
    bool sheetBuiltDark = false;
    std::vector<Role> roles;
    std::vector<Named> named;
};

// The colours a sheet writes: #rrggbb, #aarrggbb, rgb(r,g,b) and rgba(r,g,b,a).
QString recolourSheet(const QString& sheet, const std::map<QRgb, QColor>& map)
{
    static const QRegularExpression colour(
        QStringLiteral(R"(#([0-9a-fA-F]{8}|[0-9a-fA-F]{6})(?![0-9a-fA-F])|rgba?\(\s*(\d+)\s*,\s*(\d+)\s*,\s*(\d+)\s*(,\s*[\d.]+\s*)?\))"));
    QString out;
    qsizetype last = 0;
    auto it = colour.globalMatch(sheet);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        QRgb rgb = 0;
        if (!m.captured(1).isEmpty()) {
            const QString hex = m.captured(1);
            rgb = QRgb(hex.right(6).toUInt(nullptr, 16)) | 0xFF000000u;
        } else {
            rgb = qRgb(m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
        }
        const auto found = map.find(rgb);
        if (found == map.end())
            continue;
        const QColor to = found->second;
        QString replacement;
        if (!m.captured(1).isEmpty())
            replacement = m.captured(1).size() == 8 ? QLatin1Char('#') + m.captured(1).left(2) + to.name().mid(1)
                                                    : to.name();
        else
            replacement = (m.captured(5).isEmpty() ? QStringLiteral("rgb(%1,%2,%3)") : QStringLiteral("rgba(%1,%2,%3%4)"))
                              .arg(to.red())
                              .arg(to.green())
                              .arg(to.blue())
                              .arg(m.captured(5));
        out += sheet.mid(last, m.capturedStart() - last) + replacement;
        last = m.capturedEnd();
    }
    if (last == 0)
        return sheet;
    return out + sheet.mid(last);
}

// The role's colour in `theme`, its own alpha taken `opacity` times.
QColor roleColour(const Theme& theme, ColourRole role, double opacity)
{
    return timesOpacity(theme.colors.*role, opacity);
}

}  // namespace

void setRoleColour(QWidget* widget, QPalette::ColorRole target, ColourRole role, double opacity)
{
    const QColor colour = roleColour(RootScope::themeOf(widget), role, opacity);
    QPalette palette = widget->palette();
    palette.setColor(target, colour);
    widget->setPalette(palette);
    WrittenColours* memory = WrittenColours::of(widget, true);
    std::erase_if(memory->roles, [target](const WrittenColours::Role& r) { return r.role == target; });
    std::erase_if(memory->named, [target](const WrittenColours::Named& n) { return n.target == target; });
    memory->named.push_back({target, role, opacity, colour});
}

QColor colourInTheme(const QColor& colour, Brightness from, const Theme& to)
{
    if (from == to.colors.brightness)
        return colour;
    // Worked out once per seed and brightness: solving a theme's tones takes a while.
    static std::map<std::pair<QRgb, int>, Theme> themes;
    const auto key = std::make_pair(to.seed.rgba(), int(from));
    auto it = themes.find(key);
    if (it == themes.end())
        it = themes.emplace(key, getTheme(from, to.seed)).first;
    return mapped(colour, roleMap(it->second, to));
}

ThemeColours::ThemeColours(QWidget* root)
{
    if (!root)
        return;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        const bool ownPalette = w->testAttribute(Qt::WA_SetPalette);
        QString sheet = w->styleSheet();
        if (ownPalette || !sheet.isEmpty())
            m_noted.push_back({w, std::move(sheet), ownPalette ? w->palette() : QPalette(), ownPalette});
    }
}

void ThemeColours::recolour(const Theme& from, const Theme& to) const
{
    const std::map<QRgb, QColor> map = roleMap(from, to);
    const bool toDark = to.isDark();
    // Sheets first: a sheet's colours make part of its widget's palette.
    for (const Noted& n : m_noted) {
        if (!n.widget || n.sheet.isEmpty() || n.widget->styleSheet() != n.sheet)
            continue;  // none, or set anew on the switch
        WrittenColours* memory = WrittenColours::of(n.widget, false);
        QString base = n.sheet;
        bool baseDark = from.isDark();
        if (memory && !memory->builtSheet.isEmpty() && memory->writtenSheet == n.sheet) {
            base = memory->builtSheet;
            baseDark = memory->sheetBuiltDark;
        }
        const QString next = baseDark == toDark ? base : recolourSheet(base, map);
        if (next == n.sheet && !memory)
            continue;
        memory = WrittenColours::of(n.widget, true);
        memory->builtSheet = base;
        memory->sheetBuiltDark = baseDark;
        memory->writtenSheet = next;
        if (next != n.sheet)
            n.widget->setStyleSheet(next);
    }
    for (const Noted& n : m_noted) {
        if (!n.widget || !n.ownPalette || !n.widget->testAttribute(Qt::WA_SetPalette))
            continue;
        WrittenColours* memory = WrittenColours::of(n.widget, false);
        QPalette palette = n.widget->palette();
        bool changed = false;
        if (memory) {
            // By name: the role's colour in `to`, unless the widget gave it another colour since.
            std::erase_if(memory->named, [&](const WrittenColours::Named& named) {
                return n.palette.color(named.target) != named.written;
            });
            for (WrittenColours::Named& named : memory->named) {
                named.written = roleColour(to, named.role, named.opacity);
                palette.setColor(named.target, named.written);
                changed = true;
            }
        }
        for (int g = 0; g < QPalette::NColorGroups; ++g)
            for (int r = 0; r < QPalette::NColorRoles; ++r) {
                const auto group = QPalette::ColorGroup(g);
                const auto role = QPalette::ColorRole(r);
                const QColor noted = n.palette.color(group, role);
                const QColor shown = palette.color(group, role);
                if (!n.palette.isBrushSet(group, role) || (memory && memory->isNamed(role)))
                    continue;  // inherited, or by name
                // The new sheet gave the widget back the palette it had when the old sheet was
                // applied: a colour of the old theme there is that one, not one set anew.
                if (shown != noted && !map.count(opaque(shown)))
                    continue;  // set anew on the switch
                const QColor current = noted;
                WrittenColours::Role* known = nullptr;
                if (memory)
                    for (WrittenColours::Role& entry : memory->roles)
                        if (entry.group == group && entry.role == role)
                            known = &entry;
                const bool fromMemory = known && known->written == current;
                const QColor base = fromMemory ? known->built : current;
                const bool baseDark = fromMemory ? known->builtDark : from.isDark();
                const QColor next = baseDark == toDark ? base : mapped(base, map);
                if (next == shown && !fromMemory)
                    continue;
                if (!known) {
                    memory = WrittenColours::of(n.widget, true);
                    memory->roles.push_back({group, role, base, baseDark, next});
                } else {
                    *known = {group, role, base, baseDark, next};
                }
                if (next != shown) {
                    palette.setColor(group, role, next);
                    changed = true;
                }
            }
        if (changed)
            n.widget->setPalette(palette);
    }
}

}  // namespace selvo::ui
