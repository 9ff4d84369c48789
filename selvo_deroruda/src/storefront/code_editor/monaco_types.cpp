#include "selvo_deroruda/src/storefront/code_editor/monaco_types.h"

#include <nlohmann/json.hpp>

#include <QStringList>

#include <cmath>
#include <functional>
#include <stdexcept>

namespace selvo::code_editor {

namespace {

double requiredNumber(const Json& payload, const char* key)
{
    const Json value = payload[key];
    if (!value.isNumber())
        throw std::runtime_error(std::string("editor event: \"") + key + "\" is not a number");
    return value->get<double>();
}

int requiredInt(const Json& payload, const char* key) { return int(std::trunc(requiredNumber(payload, key))); }

bool optionalBool(const Json& payload, const char* key)
{
    const Json value = payload[key];
    if (value.isNull())
        return false;
    if (!value.isBool())
        throw std::runtime_error(std::string("editor event: \"") + key + "\" is not a boolean");
    return value->get<bool>();
}

std::optional<bool> maybeBool(const Json& payload, const char* key)
{
    if (payload[key].isNull())
        return std::nullopt;
    return optionalBool(payload, key);
}

std::string text(const QString& value) { return value.toStdString(); }

}  // namespace

QString wireName(MonacoWordWrap value)
{
    switch (value) {
    case MonacoWordWrap::off: return QStringLiteral("off");
    case MonacoWordWrap::on: return QStringLiteral("on");
    case MonacoWordWrap::wordWrapColumn: return QStringLiteral("wordWrapColumn");
    case MonacoWordWrap::bounded: return QStringLiteral("bounded");
    }
    return {};
}

QString wireName(MonacoLineNumbersStyle value)
{
    switch (value) {
    case MonacoLineNumbersStyle::off: return QStringLiteral("off");
    case MonacoLineNumbersStyle::on: return QStringLiteral("on");
    case MonacoLineNumbersStyle::relative: return QStringLiteral("relative");
    case MonacoLineNumbersStyle::interval: return QStringLiteral("interval");
    }
    return {};
}

QString toString(MonacoWordWrap value) { return QStringLiteral("MonacoWordWrap.") + wireName(value); }
QString toString(MonacoLineNumbersStyle value) { return QStringLiteral("MonacoLineNumbersStyle.") + wireName(value); }

MonacoModelOptions typescriptJsxModel()
{
    return {.fileName = QStringLiteral("component.tsx"), .typescriptCompilerOptions = Json::object({{"jsx", "preserve"}})};
}

Json MonacoEditorOptions::toJson() const
{
    OrderedJson out = OrderedJson::object();
    out["wordWrap"] = text(wireName(wordWrap));
    out["lineNumbers"] = text(wireName(lineNumbers));
    out["glyphMargin"] = glyphMargin;
    out["folding"] = folding;
    if (fontFamily)
        out["fontFamily"] = text(*fontFamily);
    if (fontSize == std::trunc(fontSize))
        out["fontSize"] = std::int64_t(fontSize);
    else
        out["fontSize"] = fontSize;
    out["tabSize"] = tabSize;
    out["insertSpaces"] = insertSpaces;
    out["detectIndentation"] = detectIndentation;
    out["bracketPairColorization"] = {{"enabled", bracketPairColorization}};
    if (linkedEditing)
        out["linkedEditing"] = *linkedEditing;
    if (quickSuggestions)
        out["quickSuggestions"] = *quickSuggestions;
    if (suggestOnTriggerCharacters)
        out["suggestOnTriggerCharacters"] = *suggestOnTriggerCharacters;
    if (wordBasedSuggestions)
        out["wordBasedSuggestions"] = *wordBasedSuggestions;
    if (parameterHints)
        out["parameterHints"] = {{"enabled", *parameterHints}};
    out["minimap"] = {{"enabled", minimap.enabled}};
    if (extraOptions && extraOptions->isObject())
        for (const auto& [key, value] : extraOptions->value().items())
            out[key] = value;
    return Json(std::move(out));
}

MonacoPosition MonacoPosition::fromJson(const Json& payload)
{
    return {.line = requiredInt(payload, "line"), .column = requiredInt(payload, "column")};
}

Json MonacoPosition::toJson() const { return Json::object({{"line", line}, {"column", column}}); }

QString MonacoPosition::toString() const { return QStringLiteral("MonacoPosition(%1:%2)").arg(line).arg(column); }

Json MonacoRange::toJson() const
{
    return Json::object({{"startLine", startLine}, {"startColumn", startColumn}, {"endLine", endLine}, {"endColumn", endColumn}});
}

MonacoSelection MonacoSelection::fromJson(const Json& payload)
{
    return {.startLine = requiredInt(payload, "startLine"),
            .startColumn = requiredInt(payload, "startColumn"),
            .endLine = requiredInt(payload, "endLine"),
            .endColumn = requiredInt(payload, "endColumn"),
            .selectionStartLine = requiredInt(payload, "selectionStartLine"),
            .selectionStartColumn = requiredInt(payload, "selectionStartColumn"),
            .positionLine = requiredInt(payload, "positionLine"),
            .positionColumn = requiredInt(payload, "positionColumn")};
}

Json MonacoSelection::toJson() const
{
    return Json::object({{"startLine", startLine},
                         {"startColumn", startColumn},
                         {"endLine", endLine},
                         {"endColumn", endColumn},
                         {"selectionStartLine", selectionStartLine},
                         {"selectionStartColumn", selectionStartColumn},
                         {"positionLine", positionLine},
                         {"positionColumn", positionColumn}});
}

QString MonacoSelection::toString() const
{
    return QStringLiteral("MonacoSelection(%1:%2-%3:%4, anchor=%5:%6, pos=%7:%8)")
        .arg(startLine).arg(startColumn).arg(endLine).arg(endColumn)
        .arg(selectionStartLine).arg(selectionStartColumn).arg(positionLine).arg(positionColumn);
}

std::size_t MonacoSelection::hash() const
{
    std::size_t seed = 0;
    for (int v : {startLine, startColumn, endLine, endColumn, selectionStartLine, selectionStartColumn, positionLine,
                  positionColumn})
        seed ^= std::hash<int>{}(v) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    return seed;
}

MonacoScrollEvent MonacoScrollEvent::fromJson(const Json& payload)
{
    return {.scrollTop = requiredNumber(payload, "scrollTop"),
            .scrollLeft = requiredNumber(payload, "scrollLeft"),
            .scrollHeight = requiredNumber(payload, "scrollHeight"),
            .scrollWidth = requiredNumber(payload, "scrollWidth"),
            .scrollTopChanged = maybeBool(payload, "scrollTopChanged"),
            .scrollLeftChanged = maybeBool(payload, "scrollLeftChanged"),
            .scrollHeightChanged = maybeBool(payload, "scrollHeightChanged"),
            .scrollWidthChanged = maybeBool(payload, "scrollWidthChanged")};
}

QString MonacoScrollEvent::toString() const
{
    return QStringLiteral("MonacoScrollEvent(top=%1, left=%2, h=%3, w=%4)")
        .arg(scrollTop).arg(scrollLeft).arg(scrollHeight).arg(scrollWidth);
}

MonacoKeyEvent MonacoKeyEvent::fromJson(const Json& payload)
{
    const Json code = payload["code"];
    if (!code.isNull() && !code.isString())
        throw std::runtime_error("editor event: \"code\" is not text");
    if (!payload["key"].isNull() && !payload["key"].isString())
        throw std::runtime_error("editor event: \"key\" is not text");
    if (!payload["keyCode"].isNull() && !payload["keyCode"].isNumber())
        throw std::runtime_error("editor event: \"keyCode\" is not a number");
    return {.code = code.isString() ? QString::fromStdString(code->get<std::string>()) : QString(),
            .ctrl = optionalBool(payload, "ctrl"),
            .shift = optionalBool(payload, "shift"),
            .alt = optionalBool(payload, "alt"),
            .meta = optionalBool(payload, "meta")};
}

QString MonacoKeyEvent::toString() const
{
    QStringList parts;
    if (ctrl)
        parts << QStringLiteral("Ctrl");
    if (shift)
        parts << QStringLiteral("Shift");
    if (alt)
        parts << QStringLiteral("Alt");
    if (meta)
        parts << QStringLiteral("Meta");
    parts << code;
    return QStringLiteral("MonacoKeyEvent(") + parts.join(QLatin1Char('+')) + QLatin1Char(')');
}

}  // namespace selvo::code_editor
