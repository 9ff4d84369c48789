#pragma once

#include "selvo_deroruda/src/kit/core/wording.h"

#include <QColor>
#include <QGraphicsEffect>
#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace selvo::ui {

// A tiny outlined text badge; a text read from the texts follows the language.
class FeBadge final : public QWidget {
    Q_OBJECT
public:
    FeBadge(Wording text, QColor color, QWidget* parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Wording m_wording;
    QString m_text;
    QColor m_color;
};

// The banner shown while the signed-in state runs on saved data. Its texts are
// fixed Arabic in every language.
class OfflineIndicator final : public QWidget {
    Q_OBJECT
public:
    explicit OfflineIndicator(QWidget* parent = nullptr);
    void setOffline(bool offline, std::function<void()> onRetry = {});
    [[nodiscard]] bool isOffline() const { return m_offline; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void applyColors();
    bool m_offline = false;
    std::function<void()> m_onRetry;
    QLabel* m_text;
    QPushButton* m_retry;
};

// Makes dark artwork readable on dark themes: R' = R − G − B + 255 and the like.
[[nodiscard]] QImage darkModeFiltered(const QImage& image);

// The filter as a graphics effect: passes the picture unchanged in a light
// theme and through the matrix in a dark one.
class EasyDarkModeFilter final : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit EasyDarkModeFilter(QWidget* owner);

protected:
    void draw(QPainter* painter) override;

private:
    QWidget* m_owner;
};

// Wraps `widget` in the filter and returns it.
QWidget* withDarkModeFilter(QWidget* widget);

}  // namespace selvo::ui
