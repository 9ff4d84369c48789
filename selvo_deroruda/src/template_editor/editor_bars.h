#pragma once

// The small bars of the template editor: the breakpoint switcher of the app
// bar, the tab bar over the panes and the floating bar under the canvas.

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <optional>
#include <vector>

class QMenu;
class QPushButton;
class QToolButton;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class EditorTabController;

// Three small buttons "sm", "md" and "lg" (their tooltips), the current
// breakpoint highlighted; empty when the schema has no page.
class TemplateEditorNav final : public QWidget {
    Q_OBJECT
public:
    explicit TemplateEditorNav(template_doc::TemplateEditorController* controller, QWidget* parent = nullptr);
    [[nodiscard]] QToolButton* button(const QString& breakpoint) const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void render();
    QPointer<template_doc::TemplateEditorController> m_controller;
    std::vector<QToolButton*> m_buttons;
};

// The tabs Components, Properties and Theme over the panes. `tapped` runs on
// every tap, also on the current tab.
class EditorTabBar final : public QWidget {
    Q_OBJECT
public:
    EditorTabBar(EditorTabController* tabs, bool compact, QWidget* parent = nullptr);
    [[nodiscard]] QPushButton* tab(int index) const;

signals:
    void tapped(int index);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void retranslate();
    void render();
    EditorTabController* m_tabs;
    bool m_compact;
    std::vector<QPushButton*> m_buttons;
};

// The rounded bar over the bottom of the canvas: Preview (with an address)
// and the page menu of the document's pages.
class EditorFloatingBar final : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 48;

    EditorFloatingBar(template_doc::TemplateEditorController* controller, std::optional<QUrl> previewUrl,
                      QWidget* parent = nullptr);
    [[nodiscard]] QPushButton* previewButton() const { return m_preview; }
    [[nodiscard]] QPushButton* pageButton() const { return m_pages; }
    // The entries the page menu offers (Pascal case), in the document's order.
    [[nodiscard]] QStringList pageEntries() const;
    // Opens the page menu (a tap on an open menu closes it).
    void togglePageMenu();
    [[nodiscard]] QMenu* pageMenu() const { return m_menu; }

signals:
    // Its size hint changed (the page name): the frame places it again.
    void hintChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void retranslate();
    void render();
    QPointer<template_doc::TemplateEditorController> m_controller;
    std::optional<QUrl> m_previewUrl;
    QPushButton* m_preview = nullptr;
    QPushButton* m_pages = nullptr;
    QMenu* m_menu = nullptr;
};

}  // namespace selvo::ui
