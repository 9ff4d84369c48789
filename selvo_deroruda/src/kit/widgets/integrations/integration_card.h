#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QBoxLayout;
class QPushButton;

namespace selvo::ui {

// The frame of every integrations hub card: inside a standard card (20 of
// padding, at least 180 high) a top row with the logo in a 48 x 48 rounded box
// at the start and, at the end, the filled primary button when both its action
// and label are given (on a row of its own under the logo when its one-line
// label needs more room), else `trailing`; 16 below, the content. A tap
// elsewhere runs onTap.
class IntegrationCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QWidget* logo = nullptr;
        QWidget* trailing = nullptr;
        QWidget* content = nullptr;
        std::function<void()> onAction;
        QString actionLabel;
        std::optional<Glyph> actionIcon;
        std::function<void()> onTap;
        // What the card stands for in every language (an integration's name):
        // the focus given back after a rebuild stays on this card's controls.
        QString key;
    };
    explicit IntegrationCard(Options options, QWidget* parent = nullptr);

    // The primary button, or none when the card shows `trailing` instead.
    [[nodiscard]] QWidget* actionButton() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitActionLabel();

    QPushButton* m_action = nullptr;
    QString m_actionLabel;
    QBoxLayout* m_beside = nullptr;  // the logo's row
    QBoxLayout* m_under = nullptr;   // the row under it
};

// One tappable row of an integration panel: the icon, the title in the primary
// colour with an optional two-line subtitle, and a chevron that follows the
// reading direction, on a rounded tint of the surface.
class IntegrationActionTile final : public QWidget {
    Q_OBJECT
public:
    IntegrationActionTile(QWidget* icon, const QString& title, const QString& subtitle, std::function<void()> onTap,
                          QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

// The title and description of a hub card, as the cards lay them out.
[[nodiscard]] QWidget* integrationCardContent(QWidget* parent, const QString& title, const QString& description);

// The small icon button of a card's trailing row; `tonal` for the disconnect.
[[nodiscard]] QWidget* integrationIconButton(QWidget* parent, const Glyph& glyph, const QString& tooltip, bool tonal,
                                             const QString& objectName, std::function<void()> onPressed);

// A row of the given buttons 8 apart, for `trailing`.
[[nodiscard]] QWidget* integrationTrailingRow(QWidget* parent, QList<QWidget*> buttons);

}  // namespace selvo::ui
