#pragma once

// The template editor screen. Opened by the store's template route it loads
// the baseline (the template host's, or the store's linked store template),
// lays the store's saved document over it, and saves into the store's
// metadata; opened by another editor it edits that editor's controller and
// hands the document to its callback. While loading it shows the logo, after
// a failure the error with Retry, then the editor frame.

#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"
#include "selvo_deroruda/src/storefront/template_editor/template_editor_frame.h"
#include "selvo_deroruda/src/storefront/template_inspector/ai_code_generation_dialog.h"

#include <QCoroTask>
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace selvo {
struct Store;
}

namespace selvo::ui {

class EditorTabController;
class EditorViewport;

class TemplateEditorView final : public QWidget, public AiCodeDialogHost {
    Q_OBJECT
public:
    using OnSave = std::function<QCoro::Task<>(template_doc::TemplateData)>;

    // The store route's screen: loads and saves the store `storeId` (found
    // through the stores holder when it is not the current store).
    // `templateHost`: the template service's address. `calls` go to the
    // controller it makes.
    struct StoreRoute final {
        QString storeId;
        QString templateHost;
    };
    TemplateEditorView(StoreRoute route, template_doc::TemplateEditorCallsRef calls, QWidget* parent = nullptr);

    // A controller prepared by its caller, which keeps it; the editor sends
    // through the controller's calls. `previewUrl` is offered only when it is
    // https, or http on a loopback host.
    TemplateEditorView(template_doc::TemplateEditorController* controller, OnSave onSave, bool showReset,
                       std::optional<QString> previewUrl, QWidget* parent = nullptr);

    // Loads (the store route) or adopts the handed-in controller; Retry runs it.
    QCoro::Task<> load();
    // Refused while an AI placeholder is generating; else the store update or
    // the callback.
    QCoro::Task<> save();
    // Asks first, then resetToDefaults().
    void reset();
    // The baseline back into the editor: the linked store template fetched
    // again (the baseline in memory when that fails), or, for a handed-in
    // controller, its own baseline.
    QCoro::Task<> resetToDefaults();
    // Publishing runs beside the editing (Save is off meanwhile).
    void setPublishing(bool publishing);
    // A code field's "Generate with AI": the dialog with the documentation
    // examples while this screen and `context` are shown; nothing otherwise.
    QCoro::Task<> showAICodeDialog(QWidget* context, std::optional<QString> existingCode,
                                   GenerateSimpleCodeLanguage language,
                                   std::function<void(const QString&)> onChanged) override;

    // Replaces the controller (the full JSON editor's apply): the screen
    // rebuilds on the new one and owns it.
    void adoptController(std::unique_ptr<template_doc::TemplateEditorController> controller);

    [[nodiscard]] template_doc::TemplateEditorController* controller() const { return m_controller; }
    // The route's calls, or the handed-in controller's.
    [[nodiscard]] const template_doc::TemplateEditorCallsRef& calls() const { return m_calls; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    // A failed load's text as its card shows it, in the current language.
    [[nodiscard]] std::optional<QString> errorText() const;
    [[nodiscard]] bool isSaving() const { return m_busy.saving; }
    [[nodiscard]] bool isResetting() const { return m_busy.resetting; }
    // The store route's document differs from the store's as last loaded or
    // saved: leaving the screen asks first.
    [[nodiscard]] bool hasUnsavedEdits() const;
    [[nodiscard]] const std::optional<QUrl>& previewUrl() const { return m_previewUrl; }
    // The editor frame and its parts; none before a load succeeded.
    [[nodiscard]] TemplateEditorFrame* frame() const { return m_frame; }
    [[nodiscard]] EditorTabController* tabs() const { return m_tabs; }
    [[nodiscard]] EditorViewport* viewport() const { return m_viewport; }

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QCoro::Task<std::optional<Store>> routeStore();
    // The store's document written elsewhere (a teammate through the hub,
    // another screen) while nothing was changed here: the editor shows it.
    QCoro::Task<> takeWrittenStore();
    void takeSavedStore(const template_doc::TemplateData& sent, const std::optional<Store>& answer);
    void setPreviewUrl(const std::optional<QString>& url);
    void render();
    void setContent(QWidget* content);
    QWidget* buildLoading();
    QWidget* buildError();
    QWidget* buildEditor();
    void goBack();

    std::optional<StoreRoute> m_route;
    template_doc::TemplateEditorCallsRef m_calls;
    QPointer<template_doc::TemplateEditorController> m_controller;
    bool m_ownsController = false;
    OnSave m_onSave;
    // The store's document as this editor last took it (loaded or saved) and
    // the host's defaults it lies over: a save sends what changed since.
    template_doc::TemplateData m_stored;
    Json m_defaults;
    bool m_showReset;
    std::optional<QUrl> m_previewUrl;
    bool m_loading = true;
    std::exception_ptr m_loadFailure;
    EditorBusy m_busy;
    EditorTabController* m_tabs = nullptr;

    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    TemplateEditorFrame* m_frame = nullptr;
    EditorViewport* m_viewport = nullptr;
    RequestScope m_storeRead;
    ChangeFollow m_storeChanges;  // last: its handler reads the members above
};

}  // namespace selvo::ui
