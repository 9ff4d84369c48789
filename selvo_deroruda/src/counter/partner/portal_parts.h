#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace selvo::ui {
class GlyphView;
}

namespace selvo::ui::partner {

class GlyphButton;

// The WhatsApp mark.
[[nodiscard]] Glyph whatsappGlyph();

// A card of one portal action: icon and bold title, a muted description and
// a full-width button. Without an action everything is drawn dimmed and the
// button is disabled.
class ActionCard final : public QFrame {
    Q_OBJECT
public:
    ActionCard(const QString& name, const Glyph& icon, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& description, const QString& button);
    void setAction(std::function<void()> action);
    [[nodiscard]] bool isActionable() const { return bool(m_action); }
    [[nodiscard]] QPushButton* button() const { return m_button; }

private:
    void restyle();
    Glyph m_glyph;
    GlyphView* m_icon;
    QWidget* m_tile;
    QLabel* m_title;
    QLabel* m_description;
    QPushButton* m_button;
    std::function<void()> m_action;
};

// The notice while the partner account awaits approval, with the WhatsApp contact.
class PendingBanner final : public QFrame {
    Q_OBJECT
public:
    PendingBanner(std::function<void()> contact, QWidget* parent = nullptr);
    void setTexts(const QString& message, const QString& button);

private:
    QLabel* m_message;
    GlyphButton* m_button;
};

// The legal notice with the support contact.
class LegalCard final : public QFrame {
    Q_OBJECT
public:
    LegalCard(std::function<void()> contact, QWidget* parent = nullptr);
    void setTexts(const QString& title, const QString& text, const QString& button);

private:
    QLabel* m_title;
    QLabel* m_text;
    GlyphButton* m_button;
};

}  // namespace selvo::ui::partner
