#pragma once

#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <optional>

class QGridLayout;

namespace selvo::ui {

// A grid of equal-width columns; a short last row keeps its cells aligned.
class FlexGrid final : public QWidget {
    Q_OBJECT
public:
    FlexGrid(int columns, int spacing, QList<QWidget*> children, std::optional<int> rowSpacing = {},
             std::optional<int> columnSpacing = {}, QWidget* parent = nullptr);
    [[nodiscard]] int rowCount() const { return m_rows; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    int m_rows = 0;
};

// A selectable option row with a selection dot and an optional badge.
class WizardChoiceCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString title;
        QString description;
        bool selected = false;
        std::function<void()> onTap;
        QWidget* leading = nullptr;
        QString meta;
        QString badge;
    };
    explicit WizardChoiceCard(Options options, QWidget* parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_options.selected; }
    [[nodiscard]] bool hasMeta() const { return !m_options.meta.isEmpty(); }
    [[nodiscard]] bool hasBadge() const { return !m_options.badge.isEmpty(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options m_options;
};

// A selectable template preview tile (9:16 by default).
class LandingPageTemplateCard final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString name;
        QString previewImageUrl;
        bool selected = false;
        std::function<void()> onTap;
        double aspectRatio = 0.5625;
    };
    explicit LandingPageTemplateCard(Options options, QWidget* parent = nullptr);
    // The loaded preview; a null pixmap (not loaded, failed) shows the placeholder.
    void setPreview(const QPixmap& preview);
    [[nodiscard]] bool showsPlaceholder() const { return m_preview.isNull(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return int(width / m_options.aspectRatio); }
    [[nodiscard]] QSize sizeHint() const override { return {180, heightForWidth(180)}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    Options m_options;
    QPixmap m_preview;
};

enum class AiPriceBadgeTone { onFilled, onSurface };

// The price pill: the price rounded to a whole number and a coin glyph.
class AiPriceBadge final : public QWidget {
    Q_OBJECT
public:
    AiPriceBadge(double price, QString currencyLabel, AiPriceBadgeTone tone = AiPriceBadgeTone::onFilled,
                 QWidget* parent = nullptr);
    [[nodiscard]] QString priceText() const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_price;
    QString m_currency;
    AiPriceBadgeTone m_tone;
};

// The floating back/next bar of wizards; the next button can carry a price.
class SelvoWizardBottomBar final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        QString backLabel;
        bool canGoBack = true;
        std::function<void()> onBack;
        QString nextLabel;
        bool canGoNext = true;
        std::function<void()> onNext;
        std::optional<double> price;
        QString currencyLabel;
        bool busy = false;
        // What the merchant still has to do while Next cannot go on: its tip then.
        QString whyNotNext;
    };
    explicit SelvoWizardBottomBar(Options options, QWidget* parent = nullptr);
    void setOptions(Options options);
    [[nodiscard]] bool showsPriceChip() const;
    [[nodiscard]] QPushButton* backButton() const { return m_back; }
    [[nodiscard]] QPushButton* nextButton() const { return m_next; }

protected:
    // The chevrons turn with the direction it takes from its window.
    void changeEvent(QEvent* event) override;

private:
    void render();
    Options m_options;
    QPushButton* m_back;
    QPushButton* m_next;
    AiPriceBadge* m_badge = nullptr;
};

}  // namespace selvo::ui
