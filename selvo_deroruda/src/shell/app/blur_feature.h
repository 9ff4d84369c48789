#pragma once

#include <QPointer>
#include <QWidget>

namespace selvo::ui {

// Shows its child, or the child blurred under a half-transparent tint of the
// surface colour with `overlay` centred on it.
class BlurFeature final : public QWidget {
    Q_OBJECT
public:
    BlurFeature(QWidget* child, QWidget* overlay, QWidget* parent = nullptr);

    void setBlurred(bool blurred);
    [[nodiscard]] bool isBlurred() const { return m_blurred; }
    [[nodiscard]] QWidget* child() const { return m_child; }
    // Puts another child in place (none shows an empty box).
    void setChild(QWidget* child);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    QPointer<QWidget> m_child;
    QWidget* m_layer;
    QPointer<QWidget> m_overlay;
    bool m_blurred = false;
};

}  // namespace selvo::ui
