#pragma once

// The template editor screen on a controller prepared by its caller. Until the
// full editor exists it shows the document's pages, sections and components
// as an outline, the theme props as a form, and a bar with Save (handed to
// the caller's callback), Reset (back to the baseline, when asked for) and
// Preview (when given an address).

#include "selvo_deroruda/src/template_doc/template_editor_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeView;

namespace selvo::ui {

class TemplateOutlineModel;

class TemplateEditorView final : public QWidget {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(template_doc::TemplateData)>;

    // The controller stays its caller's. `previewUrl` is offered only when it
    // is https, or http on a loopback host.
    TemplateEditorView(template_doc::TemplateEditorController* controller, OnSave onSave, bool showReset,
                       std::optional<QString> previewUrl, QWidget* parent = nullptr);

    // Save as the bar's button runs it: refused while an AI placeholder is
    // generating, else the document goes to the callback.
    QCoro::Task<> save();
    // Asks first, then puts the baseline back into the editor.
    void reset();
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] const std::optional<QUrl>& previewUrl() const { return m_previewUrl; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void renderBar();
    void rebuildThemeForm();
    void resetToBaseline();

    QPointer<template_doc::TemplateEditorController> m_controller;
    OnSave m_onSave;
    std::optional<QUrl> m_previewUrl;
    bool m_saving = false;

    QLabel* m_title = nullptr;
    QComboBox* m_breakpoints = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_preview = nullptr;
    QLabel* m_outlineTitle = nullptr;
    QTreeView* m_outline = nullptr;
    TemplateOutlineModel* m_model = nullptr;
    QLabel* m_themeTitle = nullptr;
    QScrollArea* m_themeArea = nullptr;
};

}  // namespace selvo::ui
