#pragma once

#include "selvo_deroruda/src/kit/core/icons.h"

#include <QAbstractButton>
#include <QColor>

#include <optional>

namespace selvo::i18n {
class Translations;
}

namespace selvo::ui {

class CircularProgress;

// A sign-in provider's mark: its logo glyph in the brand colour, plain white
// in the dark theme.
struct SocialProvider {
    QString name;  // "Google", "GitHub", "Apple", "Facebook"
    Glyph logo;
    QColor color;
};
[[nodiscard]] SocialProvider googleProvider();
[[nodiscard]] SocialProvider githubProvider();
[[nodiscard]] SocialProvider appleProvider();
[[nodiscard]] SocialProvider facebookProvider();

// A round outlined button showing one glyph; while busy it is disabled and
// shows a small progress ring instead.
class CircleIconButton : public QAbstractButton {
    Q_OBJECT
public:
    CircleIconButton(Glyph glyph, std::optional<QColor> color, int diameter, int glyphSize, QWidget* parent = nullptr);

    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override { return {m_diameter, m_diameter}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    [[nodiscard]] bool hitButton(const QPoint& pos) const override;
    bool m_outlined = true;
    bool m_filledSurface = false;

private:
    Glyph m_glyph;
    std::optional<QColor> m_color;
    int m_diameter;
    int m_glyphSize;
    bool m_busy = false;
    bool m_hovered = false;
    CircularProgress* m_progress = nullptr;
};

// The provider's sign-in button; the tooltip is the provider's name.
class SocialIconButton final : public CircleIconButton {
    Q_OBJECT
public:
    explicit SocialIconButton(const SocialProvider& provider, QWidget* parent = nullptr);
};

// The profile screen's link / unlink button of one provider, with a green dot
// while linked.
class SocialAccountIconButton final : public CircleIconButton {
    Q_OBJECT
public:
    SocialAccountIconButton(const SocialProvider& provider, bool linked, std::optional<QString> email,
                            QWidget* parent = nullptr);
    [[nodiscard]] bool isLinked() const { return m_linked; }

    // The tooltip for the provider's link state.
    [[nodiscard]] static QString tooltipFor(const i18n::Translations& texts, const QString& provider, bool linked,
                                           const std::optional<QString>& email);

signals:
    void linkRequested();
    void unlinkRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_linked;
};

// The sign-in form's passkey button.
class PasskeyIconButton final : public CircleIconButton {
    Q_OBJECT
public:
    explicit PasskeyIconButton(QWidget* parent = nullptr);
};

}  // namespace selvo::ui
