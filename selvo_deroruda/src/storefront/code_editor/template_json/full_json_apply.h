#pragma once

// Applying the full template JSON editor's two texts: the checks in their
// order and the controller that replaces the screen's.

#include <QString>

#include <memory>
#include <optional>
#include <string>

namespace selvo::i18n {
class TranslationsTemplateEditorAr;
}

namespace selvo::template_doc {
class TemplateEditorController;
struct TemplateSchema;
}

namespace selvo::template_json {

// The editors' first texts: the raw schema (an empty object when there is
// none) and the document, each indented by two spaces.
[[nodiscard]] QString schemaEditorText(const template_doc::TemplateEditorController& controller);
[[nodiscard]] QString documentEditorText(const template_doc::TemplateEditorController& controller);

enum class FullJsonApplyFailure { invalidJson, schemaNotObject, dataNotObject, unreadable };

struct FullJsonApplyResult final {
    // The new controller (no parent); none when the apply failed.
    std::unique_ptr<template_doc::TemplateEditorController> controller;
    std::optional<FullJsonApplyFailure> failure;
    QString error;  // the reader's or decoder's text

    [[nodiscard]] bool ok() const { return bool(controller); }
    // The snack bar's text.
    [[nodiscard]] QString message(const i18n::TranslationsTemplateEditorAr& t) const;
};

// Reads both texts against `current`. A read-only schema keeps the current
// schema and raw schema; the new controller keeps the current options and
// baseline, the current page when the document still has it (else its first
// page) and the breakpoint unless the page's layout lacks it (then its first).
// Pending AI placeholders come back as drafts: their runs belong to `current`.
[[nodiscard]] FullJsonApplyResult applyFullTemplateJson(const template_doc::TemplateEditorController& current,
                                                        const QString& schemaText, const QString& documentText);

// The breakpoint kept on `pageId` of `schema`.
[[nodiscard]] std::string keptBreakpoint(const template_doc::TemplateSchema& schema, const std::string& pageId,
                                         const std::string& breakpoint);

}  // namespace selvo::template_json
