#pragma once

#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace selvo::ui {

// A compact badge filled with the primary colour: the text, or "Empty" (the
// same in every language) without one, in 11 px on-primary type.
class Flag final : public QWidget {
    Q_OBJECT
public:
    explicit Flag(std::optional<QString> text = std::nullopt, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont badgeFont() const;
    QString m_text;
};

// The value as plain text when it is present and not empty (spaces count as a
// value); otherwise a Flag with the placeholder, at the start edge.
class TextOrFlag final : public QWidget {
    Q_OBJECT
public:
    TextOrFlag(const std::optional<QString>& text, const std::optional<QString>& placeholder, QWidget* parent = nullptr);
    [[nodiscard]] bool showsFlag() const { return m_flag != nullptr; }
    // The text shown: the value, or the badge's text.
    [[nodiscard]] QString shownText() const;
    [[nodiscard]] QLabel* label() const { return m_label; }

private:
    Flag* m_flag = nullptr;
    QLabel* m_label = nullptr;
};

}  // namespace selvo::ui
