#include "selvo_deroruda/src/storefront/schema_props/property_values.h"

#include "selvo_deroruda/src/kit/core/whole_text.h"
#include "selvo_deroruda/src/storefront/template_doc/prop_tool.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace selvo::ui {

namespace {

constexpr long long kMaxDivisions = 1000;

// A bound as a floating-point text: "100.0", "12.5".
QString doubleText(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && std::isfinite(value))
        text += QStringLiteral(".0");
    return text;
}

}  // namespace

QString propValueText(const Json& value)
{
    if (value.isNull())
        return {};
    if (value.isString())
        return QString::fromStdString(value.value().get<std::string>());
    return QString::fromStdString(value.dump());
}

quint32 propColorValue(const Json& value)
{
    if (value.isNumber()) {
        const auto& raw = value.value();
        if (raw.is_number_integer())
            return quint32(raw.get<long long>() & 0xFFFFFFFF);
        const double real = raw.get<double>();
        return std::isfinite(real) && std::fabs(real) < 9.2e18 ? quint32(std::llround(real) & 0xFFFFFFFF) : 0xFFFFFFFF;
    }
    if (value.isString()) {
        const QString text = propValueText(value).trimmed();
        // "#RRGGBB" (opaque) and "#AARRGGBB", as theme values are often written.
        if (text.startsWith(QLatin1Char('#')) && (text.size() == 7 || text.size() == 9)) {
            bool hex = false;
            const uint digits = text.mid(1).toUInt(&hex, 16);
            if (hex)
                return text.size() == 7 ? (0xFF000000u | digits) : digits;
        }
        bool ok = false;
        const qulonglong parsed = text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
                                      ? text.mid(2).toULongLong(&ok, 16)
                                      : text.toULongLong(&ok, 10);
        if (ok)
            return quint32(parsed & 0xFFFFFFFF);
    }
    return 0xFFFFFFFF;
}

QString propColorLabel(quint32 argb)
{
    return QLatin1Char('#') + QStringLiteral("%1").arg(argb, 8, 16, QLatin1Char('0')).toUpper();
}

std::optional<double> parsePropNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional(value) : std::nullopt;
}

long long propSliderDivisions(double min, double max, double step)
{
    return std::llround((max - min) / step);  // llround rounds halves away from zero
}

PropSliderSetup propSliderSetup(const template_doc::PropToolSlider& tool)
{
    PropSliderSetup setup{.min = tool.min.value_or(0), .max = tool.max.value_or(100), .step = tool.step.value_or(1)};
    setup.enabled = setup.max > setup.min;
    if (setup.enabled && setup.step > 0) {
        const double raw = (setup.max - setup.min) / setup.step;
        if (std::isfinite(raw) && raw <= double(kMaxDivisions) + 0.5) {
            const long long divisions = propSliderDivisions(setup.min, setup.max, setup.step);
            if (divisions >= 1)
                setup.divisions = int(divisions);
        }
    }
    return setup;
}

double propSliderPosition(const PropSliderSetup& setup, const std::optional<Json>& value)
{
    if (!value || !value->isNumber())
        return setup.min;
    const double stored = value->value().get<double>();
    if (!setup.enabled)
        return setup.min;
    return std::clamp(stored, setup.min, setup.max);
}

QString propSliderBoxText(const PropSliderSetup& setup, double value)
{
    const double clamped = setup.enabled ? std::clamp(value, setup.min, setup.max) : value;
    return wholeText(std::trunc(clamped));
}

std::optional<QString> propSliderBoxError(const PropSliderSetup& setup, const QString& text)
{
    const std::optional<double> number = parsePropNumber(text);
    if (!number)
        return QString::fromUtf8("يجب أن يكون هذا الحقل موجود");
    if (*number < setup.min)
        return QString::fromUtf8("يجب أن يكون هذا الحقل أكبر من ") + doubleText(setup.min);
    if (*number > setup.max)
        return QString::fromUtf8("يجب أن يكون هذا الحقل أصغر من ") + doubleText(setup.max);
    return std::nullopt;
}

QString propDateText(const QDate& date)
{
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

QString propTimeText(int hour, int minute)
{
    return QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

QString propDateTimeText(const QDate& date, int hour, int minute)
{
    return propDateText(date) + QLatin1Char('T') + propTimeText(hour, minute) + QStringLiteral(":00.000");
}

std::pair<QDate, QDate> propDatePickerRange(const QDate& today)
{
    return {QDate(today.year() - 10, 1, 1), QDate(today.year() + 10, 1, 1)};
}

std::optional<std::size_t> propSelectedOption(const std::vector<template_doc::SelectOptionEntry>& options,
                                              const std::optional<Json>& value)
{
    if (!value)
        return std::nullopt;
    const std::string text = propValueText(*value).toStdString();
    for (std::size_t i = 0; i < options.size(); ++i)
        if (options[i].value == text)
            return i;
    return std::nullopt;
}

GenerateSimpleCodeLanguage propCodeLanguage(const std::string& lang)
{
    const QString name = QString::fromStdString(lang);
    for (GenerateSimpleCodeLanguage language :
         {GenerateSimpleCodeLanguage::html, GenerateSimpleCodeLanguage::css, GenerateSimpleCodeLanguage::javascript,
          GenerateSimpleCodeLanguage::markdown})
        if (name.compare(QString::fromUtf8(wireString(language).data(), qsizetype(wireString(language).size())),
                         Qt::CaseInsensitive) == 0)
            return language;
    return GenerateSimpleCodeLanguage::html;
}

}  // namespace selvo::ui
