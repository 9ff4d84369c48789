#pragma once

// The code editor's options and the values its page reports: positions,
// selections, scrolling and keys, read from the page's event payloads.

#include "selvo/core/json.h"

#include <QString>

#include <cstddef>
#include <optional>

namespace selvo::code_editor {

enum class MonacoWordWrap { off, on, wordWrapColumn, bounded };
enum class MonacoLineNumbersStyle { off, on, relative, interval };
[[nodiscard]] QString wireName(MonacoWordWrap value);
[[nodiscard]] QString wireName(MonacoLineNumbersStyle value);
// "MonacoWordWrap.on", "MonacoLineNumbersStyle.on".
[[nodiscard]] QString toString(MonacoWordWrap value);
[[nodiscard]] QString toString(MonacoLineNumbersStyle value);

struct MonacoMinimapOptions final {
    bool enabled = false;
};

struct MonacoEditorOptions final {
    MonacoWordWrap wordWrap = MonacoWordWrap::on;
    MonacoLineNumbersStyle lineNumbers = MonacoLineNumbersStyle::on;
    bool glyphMargin = true;
    bool folding = true;
    std::optional<QString> fontFamily;
    double fontSize = 13;
    int tabSize = 2;
    bool insertSpaces = true;
    bool detectIndentation = true;
    bool bracketPairColorization = true;
    std::optional<bool> linkedEditing;
    std::optional<bool> quickSuggestions;
    std::optional<bool> suggestOnTriggerCharacters;
    std::optional<bool> wordBasedSuggestions;
    std::optional<bool> parameterHints;
    MonacoMinimapOptions minimap;
    std::optional<Json> extraOptions;  // an object, copied in last

    [[nodiscard]] Json toJson() const;
};

// The text model an editor opens. The file name of its address decides how
// the language service reads the text (".tsx": TypeScript with JSX); the
// TypeScript compiler options given are laid over the page's own before the
// model is made.
struct MonacoModelOptions final {
    QString fileName;
    std::optional<Json> typescriptCompilerOptions;  // an object; "jsx" by its tsconfig name
    bool operator==(const MonacoModelOptions&) const = default;
};
// TypeScript with JSX kept as written: a custom component's code.
[[nodiscard]] MonacoModelOptions typescriptJsxModel();

// Reading a payload: a missing required number, or a value of the wrong
// kind, throws std::runtime_error.
struct MonacoPosition final {
    int line = 0;
    int column = 0;
    static MonacoPosition fromJson(const Json& payload);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
    bool operator==(const MonacoPosition&) const = default;
};

struct MonacoRange final {
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
    [[nodiscard]] Json toJson() const;
};

struct MonacoSelection final {
    int startLine = 0;
    int startColumn = 0;
    int endLine = 0;
    int endColumn = 0;
    int selectionStartLine = 0;
    int selectionStartColumn = 0;
    int positionLine = 0;
    int positionColumn = 0;
    static MonacoSelection fromJson(const Json& payload);
    [[nodiscard]] Json toJson() const;
    [[nodiscard]] QString toString() const;
    [[nodiscard]] std::size_t hash() const;
    bool operator==(const MonacoSelection&) const = default;
};

struct MonacoScrollEvent final {
    double scrollTop = 0;
    double scrollLeft = 0;
    double scrollHeight = 0;
    double scrollWidth = 0;
    std::optional<bool> scrollTopChanged;
    std::optional<bool> scrollLeftChanged;
    std::optional<bool> scrollHeightChanged;
    std::optional<bool> scrollWidthChanged;
    static MonacoScrollEvent fromJson(const Json& payload);
    [[nodiscard]] QString toString() const;
};

struct MonacoKeyEvent final {
    QString code;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
    bool meta = false;
    static MonacoKeyEvent fromJson(const Json& payload);
    [[nodiscard]] QString toString() const;
    bool operator==(const MonacoKeyEvent&) const = default;
};

}  // namespace selvo::code_editor
