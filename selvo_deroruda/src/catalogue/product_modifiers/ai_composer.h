#pragma once

// Small AI kit pieces the product editor's AI controls are built from: the
// framed prompt field with its attachment chips, the model choice, the
// Generate button with its price badge and an icon button with a busy face.

#include "selvo/ai/ai_model.h"
#include "selvo/attachments/attachment.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"
#include "selvo_deroruda/src/catalogue/product_modifiers/product_tools_seams.h"

#include <QCoroTask>
#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QPainter;
class QBoxLayout;
class QHBoxLayout;
class QPlainTextEdit;

namespace selvo::ui {

class FlowLayout;

// The busy arc of the AI buttons (a quarter left open).
void paintBusyArc(QPainter& painter, const QRectF& rect, const QColor& color, int startDegrees = 0);

// The prompt field: attachment chips (one-tap suggestions not yet attached,
// the attached ones with a remove button) above the text, action rows below.
class AiComposer final : public QWidget {
    Q_OBJECT
public:
    struct Options {
        Wording hint;
        std::vector<Attachment> suggestions;
        std::shared_ptr<const ProductToolsSeams> seams;
        bool ownRecordButton = false;  // false: the record button sits in the leading actions
    };
    AiComposer(Options options, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const;
    void setText(const QString& text);
    [[nodiscard]] const std::vector<Attachment>& attachments() const { return m_attachments; }
    void setAttachments(std::vector<Attachment> attachments);
    [[nodiscard]] QHBoxLayout* leading() const { return m_leading; }
    [[nodiscard]] QHBoxLayout* trailing() const { return m_trailing; }

signals:
    void textChanged();
    void attachmentsChanged();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void arrangeActions();
    void renderChips();
    void record();
    static QCoro::Task<> recordInto(QPointer<AiComposer> self, QPointer<QWidget> anchor,
                                    std::function<QCoro::Task<std::vector<Attachment>>(QWidget*)> recorder);

    Options m_options;
    std::vector<Attachment> m_attachments;
    QWidget* m_chips;
    QPlainTextEdit* m_text;
    QWidget* m_record;
    QBoxLayout* m_actions;
    QHBoxLayout* m_leading;
    QHBoxLayout* m_trailing;
};

// The model selector: nothing for no models; the first when none is chosen.
class ModelChoice final : public QWidget {
    Q_OBJECT
public:
    explicit ModelChoice(QWidget* parent = nullptr);
    void setModels(const std::vector<AIModel>& models, const std::optional<QString>& selected);

signals:
    void chosen(const QString& id);

private:
    QComboBox* m_box;
    std::vector<std::string> m_ids;
    bool m_setting = false;
};

// "Generate" with the estimate's badge ("3 DA", read as set), hidden when not above 0.
class PriceLabelButton final : public QPushButton {
    Q_OBJECT
public:
    explicit PriceLabelButton(QWidget* parent = nullptr);
    void setLabel(const QString& label, std::optional<double> priceDzd);
    void setBusy(bool busy);
    [[nodiscard]] QString badgeText() const { return m_badge; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_label;
    QString m_badge;
    bool m_busy = false;
};

// A round icon button that shows a spinner and ignores presses while busy.
class BusyIconButton final : public QPushButton {
    Q_OBJECT
public:
    BusyIconButton(Glyph glyph, QWidget* parent = nullptr);
    void setBusy(bool busy);
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] QSize sizeHint() const override { return {32, 32}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Glyph m_glyph;
    bool m_busy = false;
};

}  // namespace selvo::ui
