#pragma once

// The small bars of the template editor: the breakpoint switcher of the app
// bar, the tab bar over the panes and the floating bar under the canvas.

#include "selvo_deroruda/src/kit/core/cached_painting.h"

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QMenu;
class QPushButton;
class QToolButton;

namespace selvo::template_doc {
class TemplateEditorController;
}

namespace selvo::ui {

class EditorTabController;

// Three small buttons "sm", "md" and "lg" (their tooltips) on a pill card,
// the current breakpoint in the primary colour; empty when the schema has
// no page.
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
    QWidget* m_card = nullptr;
    std::vector<QToolButton*> m_buttons;
    std::optional<std::string> m_drawn;  // the breakpoint drawn ("" without pages)
};

// One tab of the inspector's tab bar: its icon (16) above its label (one
// line, elided), 40 px high, the indicator across the whole tab.
class InspectorTab final : public QWidget {
    Q_OBJECT
public:
    InspectorTab(QString glyph, bool labelled, QWidget* parent = nullptr);
    void setLabel(const QString& label);
    [[nodiscard]] const QString& label() const { return m_label; }
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] QSize sizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_glyph;
    bool m_labelled;
    QString m_label;
    bool m_selected = false;
};

// The tabs Components, Properties and Theme over the panes. A tap makes the
// tab current, then `tapped` runs (also on the current tab).
class EditorTabBar final : public QWidget {
    Q_OBJECT
public:
    EditorTabBar(EditorTabController* tabs, bool compact, bool labelled = true, QWidget* parent = nullptr);
    [[nodiscard]] InspectorTab* tab(int index) const;

signals:
    void tapped(int index);

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void retranslate();
    void render();
    EditorTabController* m_tabs;
    std::vector<InspectorTab*> m_buttons;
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
    CachedPainting m_painted;
};

}  // namespace selvo::ui
