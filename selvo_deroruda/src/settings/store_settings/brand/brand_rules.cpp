#include "selvo_deroruda/src/settings/store_settings/brand/brand_rules.h"

#include "selvo/core/model/enum_table.h"
#include "selvo_deroruda/i18n/strings.h"
#include "selvo_deroruda/i18n/strings_settings_view.h"
#include "selvo_deroruda/src/kit/core/bidi.h"
#include "selvo_deroruda/src/kit/core/places/algeria_places.h"

#include <QRegularExpression>

#include <cmath>

namespace selvo::ui::store_settings {

std::optional<ArgbColor> decorationColorFromText(const QString& text)
{
    static const QRegularExpression hex(QStringLiteral(R"(^[+-]?[0-9a-fA-F]+\z)"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 16);
    if (!ok)
        return std::nullopt;  // wider than 64 bits
    return ArgbColor(quint32(quint64(value) & 0xFFFFFFFFu));
}

ArgbColor partnerColor(ArgbColor color)
{
    const auto channel = [color](int shift) {
        const double c = double((quint32(color) >> shift) & 0xFF) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance = 0.2126 * channel(16) + 0.7152 * channel(8) + 0.0722 * channel(0);
    return luminance > 0.5 ? 0xFF000000 : 0xFFFFFFFF;
}

ArgbColor decorationColorOf(const StoreDecoration& decoration, DecorationColor which)
{
    switch (which) {
    case DecorationColor::primary: return decoration.primary;
    case DecorationColor::secondary: return decoration.secondary;
    case DecorationColor::primaryDark: return decoration.primaryDark;
    case DecorationColor::secondaryDark: return decoration.secondaryDark;
    }
    return decoration.primary;
}

StoreDecoration decorationWith(const Store& store, DecorationColor which, ArgbColor color)
{
    StoreDecoration decoration = store.decoration.value_or(StoreDecoration{});
    const ArgbColor partner = partnerColor(color);
    switch (which) {
    case DecorationColor::primary:
        decoration.primary = color;
        decoration.onPrimary = partner;
        break;
    case DecorationColor::secondary:
        decoration.secondary = color;
        decoration.onSecondary = partner;
        break;
    case DecorationColor::primaryDark:
        decoration.primaryDark = color;
        decoration.onPrimaryDark = partner;
        break;
    case DecorationColor::secondaryDark:
        decoration.secondaryDark = color;
        decoration.onSecondaryDark = partner;
        break;
    }
    return decoration;
}

QString branchSubtitle(const EmbaddedAddress& address, const QString& unspecified, Qt::LayoutDirection direction)
{
    if (!address.city || !address.state)
        return unspecified;
    const QString state = QString::fromStdString(*address.state);
    const QString city = QString::fromStdString(*address.city);
    const std::optional<StateRecord> wilaya = getStateByCode(state);
    // The commune lookup takes a non-number as 1: only whole numbers name one.
    bool number = false;
    city.toInt(&number);
    const std::optional<CityRecord> commune = wilaya && number ? getCityByCode(city, state) : std::nullopt;
    if (!commune)
        return unspecified;
    return joinedInOwnDirections({wilaya->name, commune->name}, QStringLiteral(", "), direction);
}

std::optional<QString> communeAfterWilayaChange(const QString& wilaya, const QString& commune)
{
    bool number = false;
    const int position = commune.toInt(&number);
    if (!number || position < 1 || position > getCitiesByStateCode(wilaya).size())
        return std::nullopt;
    return commune;
}

QString contactTypeText(EmbaddedContactType type)
{
    const std::string_view wire = wireString(type);
    return QString::fromUtf8(wire.data(), qsizetype(wire.size()));
}

std::vector<NamedValue> branchFieldNames(const EmbaddedAddress& stored, const i18n::Translations& t)
{
    const auto& b = t.settingsView().branches();
    const std::optional<StateRecord> state = getStateByCode(QString::fromStdString(stored.state.value_or("")));
    return {
        {"street", b.address(), QString::fromStdString(stored.street.value_or(""))},
        {"state", b.wilaya(), state ? state->name.trimmed() : QString()},
        {"city", b.commune(), QString::fromStdString(stored.city.value_or(""))},
    };
}

std::vector<NamedValue> contactFieldNames(const EmbaddedContact& stored, const i18n::Translations& t)
{
    const auto& c = t.settingsView().contacts();
    return {
        {"name", c.name(), QString::fromStdString(stored.name.value_or(""))},
        {"value", c.value(), QString::fromStdString(stored.value)},
        {"type", c.type(), contactTypeText(stored.type)},
    };
}

}  // namespace selvo::ui::store_settings
