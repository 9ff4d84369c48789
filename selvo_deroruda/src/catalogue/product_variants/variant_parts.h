#pragma once

// Pieces shared by the wizard, the attribute panel and the tree editor: texts,
// image and colour previews, the dialog frame and its field layout, the delete
// question and the image picker.

#include "selvo/products/product_enums.h"
#include "selvo_deroruda/src/kit/core/icons.h"
#include "selvo_deroruda/src/kit/core/wording.h"

#include <QCoroTask>
#include <QStringList>
#include <QWidget>

#include <cstdint>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace selvo::i18n {
class TranslationsAppGeneralAr;
class TranslationsMerchantStoreProductsCreateViewVariantsWizardAr;
class Translations;
}  // namespace selvo::i18n

namespace selvo::ui {

class Route;

namespace variants {

using WizardTexts = i18n::TranslationsMerchantStoreProductsCreateViewVariantsWizardAr;
using GeneralTexts = i18n::TranslationsAppGeneralAr;
[[nodiscard]] const WizardTexts& wizardTexts(const QObject* view);
[[nodiscard]] const i18n::Translations& variantTranslations(const QObject* view);
[[nodiscard]] QString typeLabel(const QObject* view, VariantOptionType type);
// The type's name, read again on a language change.
[[nodiscard]] Wording typeWording(VariantOptionType type);
[[nodiscard]] Glyph typeGlyph(VariantOptionType type);

// A rounded picture loaded from an image value (web address or storage path),
// scaled to cover; the image icon while there is none or it failed.
class VariantImage final : public QWidget {
    Q_OBJECT
public:
    VariantImage(int size, double radius, QWidget* parent = nullptr);
    void setValue(const QString& value);
    [[nodiscard]] const QString& value() const { return m_value; }
    // The address it loads, none when the value may not be loaded.
    [[nodiscard]] const std::optional<QString>& address() const { return m_address; }
    void setSelected(bool selected);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    QString m_value;
    std::optional<QString> m_address;
    bool m_selected = false;
};

// A rounded square filled with an ARGB colour, or light grey (and an icon) without one.
class ColorSwatch final : public QWidget {
    Q_OBJECT
public:
    ColorSwatch(int size, double radius, QWidget* parent = nullptr);
    void setColor(std::optional<std::uint32_t> argb);
    [[nodiscard]] const std::optional<std::uint32_t>& color() const { return m_color; }
    void setShowIconWhenEmpty(bool show) { m_icon = show; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_radius;
    std::optional<std::uint32_t> m_color;
    bool m_icon = false;
};

// A modal dialog's surface: the title, `body` and the action buttons at the end.
// Its texts, and those of the parts below, are read again on a language change.
[[nodiscard]] QWidget* dialogFrame(QWidget* context, Wording title, QWidget* body, const QList<QWidget*>& actions,
                                   int width);
// Opens `frame` centred over the root overlay.
Route* openVariantDialog(QWidget* context, QWidget* frame);
// A start-aligned section heading (medium label, weight 600, muted), 6 px below.
[[nodiscard]] QLabel* dialogSectionTitle(QWidget* parent, Wording text);
// A dense labelled field: the label with its icon above `field`.
[[nodiscard]] QWidget* dialogField(QWidget* parent, Wording label, const char* icon, QWidget* field);
// A button of a dialog or panel in `variant`; its texts read from `textsFrom` until it is placed.
[[nodiscard]] QPushButton* dialogButton(const QWidget* textsFrom, Wording text, const QString& variant, const QString& name,
                                        QWidget* parent = nullptr);
// A text button in `color`; its text read again on a language change.
[[nodiscard]] QWidget* textButton(QWidget* parent, Wording text, const char* icon, const QColor& color,
                                  const QString& objectName);
// One of the wizard's texts, read again on a language change.
[[nodiscard]] Wording wizardWording(const QString& (WizardTexts::*text)() const);
// One of the general texts (Cancel, Save, Delete), read again on a language change.
[[nodiscard]] Wording generalWording(const QString& (GeneralTexts::*text)() const);

// A checkable choice that shows its checked state in the primary container colour.
void styleChoice(QWidget* button);

// "Cancel" / "Delete" question; true only for Delete.
QCoro::Task<bool> confirmVariantsWizardDelete(QWidget* context, Wording message, Wording title);

// The product images in a 3-column grid (520 × 400); the tapped URL, none on Cancel.
QCoro::Task<std::optional<QString>> showImagePickerDialog(QWidget* context, QStringList productImages);

}  // namespace variants
}  // namespace selvo::ui
