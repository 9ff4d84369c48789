#pragma once

// The landing page editor screen: the page (handed over by the route, or
// fetched by id), the template editor prepared on its document, and saving
// the edited document back into the page.

#include "selvo/product_landing_pages/product_landing_page.h"
#include "selvo_deroruda/src/catalogue/landing_editor/landing_editor_calls.h"
#include "selvo_deroruda/src/kit/core/change_follow.h"
#include "selvo_deroruda/src/kit/core/request_scope.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/storefront/template_doc/template_editor_controller.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>

#include <any>
#include <optional>

class QVBoxLayout;

namespace selvo::ui {

class ProductLandingPageEditorScreen final : public QWidget {
    Q_OBJECT
public:
    // `templateHost` is the template service's address (a build setting).
    ProductLandingPageEditorScreen(QString pageId, std::optional<ProductLandingPage> page, bool prefill,
                                   QString templateHost, LandingEditorCallsRef calls, QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<ProductLandingPage>& page() const { return m_page; }
    [[nodiscard]] template_doc::TemplateEditorController* controller() const { return m_controller; }
    // The error screen's text, in the language shown.
    [[nodiscard]] std::optional<QString> errorText() const;
    // The document differs from the page as this editor last took it.
    [[nodiscard]] bool hasUnsavedEdits() const;
    [[nodiscard]] bool isLoading() const { return m_loading; }

    // The template editor's save callback: PUT of the page with only its
    // document, then "Saved" or "Failed to save: …".
    QCoro::Task<> save(template_doc::TemplateData document);

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QCoro::Task<> fetchPage();
    QCoro::Task<> loadEditor();
    // The page written elsewhere (a teammate through the hub, another screen)
    // while nothing was changed here: the editor shows its document.
    QCoro::Task<> takeWrittenPage();
    void takeSavedPage(const template_doc::TemplateData& sent, const ProductLandingPage& answer);
    void render();
    void setContent(QWidget* content);
    QWidget* buildAppBar(const QString& title, bool withBack);
    QWidget* buildLoading();
    QWidget* buildError();
    QWidget* buildEditor();
    void goBack();
    void retranslate();

    QString m_pageId;
    bool m_prefill;
    QString m_templateHost;
    LandingEditorCallsRef m_calls;
    std::optional<ProductLandingPage> m_page;
    // The page's document as this editor last took it (opened or saved).
    std::optional<template_doc::TemplateData> m_stored;
    // The document a save has on its way.
    std::optional<template_doc::TemplateData> m_sending;
    QPointer<template_doc::TemplateEditorController> m_controller;
    std::optional<Wording> m_error;
    bool m_loading = true;

    enum class Shown { none, loading, error, editor };
    Shown m_shown = Shown::none;
    QVBoxLayout* m_column;
    QWidget* m_content = nullptr;
    RequestScope m_pageRead;
    ChangeFollow m_changes;  // last: its handler reads the members above
};

// Builds the screen from the route's page id and extra data.
[[nodiscard]] QWidget* createProductLandingPageEditorScreen(const QString& pageId, const std::any& extra,
                                                            const QString& templateHost, LandingEditorCallsRef calls,
                                                            QWidget* parent);

}  // namespace selvo::ui
