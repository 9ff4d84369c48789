#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>

#include <memory>

namespace selvo::ui {

class Animation;

// The small shape of a ratio drawn against a reference ratio, within a
// 36 × 64 frame; size and colour changes run for 180 ms.
class AspectRatioPreviewThumbnail final : public QWidget {
    Q_OBJECT
public:
    AspectRatioPreviewThumbnail(double ratio, double referenceRatio, bool selected, QWidget* parent = nullptr,
                                QSizeF largest = {36, 64});
    ~AspectRatioPreviewThumbnail() override;

    void setRatio(double ratio, double referenceRatio);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    // The rectangle's size once any change has run.
    [[nodiscard]] QSizeF shapeSize() const { return m_to; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startChange();

    double m_ratio;
    double m_reference;
    bool m_selected;
    QSizeF m_largest;
    QSizeF m_from;
    QSizeF m_to;
    double m_selectionFrom = 0;
    double m_selectionTo = 0;
    std::unique_ptr<Animation> m_change;
};

// A section heading of the wizard: upper case, small, bold, spaced.
class WizardSectionLabel final : public QWidget {
    Q_OBJECT
public:
    explicit WizardSectionLabel(QString text, QWidget* parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    [[nodiscard]] QFont labelFont() const;
    QString m_text;
};

}  // namespace selvo::ui
