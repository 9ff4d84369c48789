#include "selvo_deroruda/src/catalogue/product_modifiers/modifier_rules.h"

#include "selvo_deroruda/src/kit/widgets/filters/saved_filter.h"
#include "selvo_deroruda/src/catalogue/product_editor/product_editor_rules.h"

#include <QRegularExpression>

namespace selvo::ui::modifiers {

namespace {

bool blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

// The price rules shared by both forms.
std::optional<QString> priceMessage(const QString& text, const QString& requiredText, const FormTexts& texts)
{
    if (blank(text))
        return requiredText;
    const auto price = product_editor::parseFormNumber(text);
    if (!price)
        return texts.wholeNumber;
    if (price->toDouble() < 0)
        return texts.priceAtLeastZero;
    return std::nullopt;
}

std::optional<QString> maximumMessage(const QString& maximum, const QString& minimum, const FormTexts& texts)
{
    if (blank(maximum))
        return std::nullopt;
    const qint64 floor = parseWholeNumber(minimum).value_or(0);
    const auto value = parseWholeNumber(maximum);
    if (value && *value < floor)
        return texts.aboveMinimum;
    return std::nullopt;
}

std::optional<std::string> trimmedOrNone(const QString& text)
{
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? std::nullopt : std::optional(trimmed.toStdString());
}

}  // namespace

QString priceText(const std::optional<Number>& price, const QString& currencySymbol)
{
    return QString::fromStdString(price.value_or(Number(0)).toString()) + u' ' + currencySymbol;
}

QString newOfferCode()
{
    return QString::fromStdString(createCuid2().substr(0, 6)).toUpper();
}

QString priceInputFilter(const QString& text)
{
    static const QRegularExpression leading(QStringLiteral("^\\d*\\.?\\d*"));
    return leading.match(text).captured(0);
}

std::optional<qint64> parseWholeNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = trimmed.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

QString numberFieldText(const std::optional<Number>& value)
{
    return value ? QString::fromStdString(value->toString()) : QString();
}

OfferFormMessages validateOffer(const OfferFormInput& in, const FormTexts& texts)
{
    OfferFormMessages out;
    if (blank(in.code))
        out.code = texts.enterOfferCode;
    if (blank(in.title))
        out.title = texts.enterOfferTitle;
    else if (in.title.size() > 100)
        out.title = texts.mustNotExceed100;
    if (in.description.size() > 200)
        out.description = texts.mustNotExceed200;
    out.price = priceMessage(in.price, texts.enterOfferPrice, texts);
    if (!blank(in.minimum)) {
        const auto minimum = parseWholeNumber(in.minimum);
        if (!minimum)
            out.minimum = texts.wholeNumber;
        else if (*minimum < 1)
            out.minimum = texts.atLeastOne;
    }
    out.maximum = maximumMessage(in.maximum, in.minimum, texts);
    return out;
}

AddonFormMessages validateAddon(const AddonFormInput& in, const FormTexts& texts)
{
    AddonFormMessages out;
    if (blank(in.title))
        out.title = texts.enterAddonTitle;
    else if (in.title.size() > 100)
        out.title = texts.mustNotExceed100;
    if (in.description.size() > 200)
        out.description = texts.mustNotExceed200;
    out.price = priceMessage(in.price, texts.enterAddonPrice, texts);
    out.maximum = maximumMessage(in.maximum, in.minimum, texts);
    return out;
}

ProductOffer offerOf(const OfferFormInput& in, bool freeShipping)
{
    return ProductOffer{.code = in.code.trimmed().toStdString(),
                        .title = in.title.trimmed().toStdString(),
                        .subtitle = trimmedOrNone(in.description),
                        .price = product_editor::parseFormNumber(in.price),
                        .minQuantity = product_editor::parseFormNumber(in.minimum),
                        .maxQuantity = product_editor::parseFormNumber(in.maximum),
                        .freeShipping = freeShipping};
}

ProductAddon addonOf(const AddonFormInput& in, const std::optional<QString>& photoUrl)
{
    return ProductAddon{.photoUrl = photoUrl ? std::optional(photoUrl->toStdString()) : std::nullopt,
                        .title = in.title.trimmed().toStdString(),
                        .subtitle = trimmedOrNone(in.description),
                        .stock = product_editor::parseFormNumber(in.stock),
                        .price = product_editor::parseFormNumber(in.price),
                        .min = product_editor::parseFormNumber(in.minimum),
                        .max = product_editor::parseFormNumber(in.maximum)};
}

QString addonImageFolder(const std::optional<QString>& productId)
{
    const QString id = productId && !productId->isEmpty() ? *productId : QStringLiteral("draft");
    return product_editor::productUploadFolder(id).value_or(QStringLiteral("products/draft")) + QStringLiteral("/addons");
}

bool isConfigured(const std::optional<IntegrationsData>& record, IntegrationRow row)
{
    if (!record)
        return false;
    switch (row) {
    case IntegrationRow::metaPixel: return record->metaPixelData.has_value();
    case IntegrationRow::tiktokPixel: return record->tiktokPixelData.has_value();
    case IntegrationRow::googleSheets: return record->googleSheetsData.has_value();
    case IntegrationRow::paymentMethod: return record->paymentMethodData.has_value();
    }
    return false;
}

std::optional<IntegrationsData> withoutMember(const std::optional<IntegrationsData>& record, IntegrationRow row)
{
    if (!record)
        return std::nullopt;
    IntegrationsData next = *record;
    switch (row) {
    case IntegrationRow::metaPixel: next.metaPixelData.reset(); break;
    case IntegrationRow::tiktokPixel: next.tiktokPixelData.reset(); break;
    case IntegrationRow::googleSheets: next.googleSheetsData.reset(); break;
    case IntegrationRow::paymentMethod: next.paymentMethodData.reset(); break;
    }
    return next;
}

std::optional<QString> rowSubtitle(const std::optional<IntegrationsData>& record, IntegrationRow row,
                                   const IntegrationTexts& texts)
{
    const auto pixelIds = [&texts](const std::optional<List<std::string>>& ids) {
        if (!ids || ids->empty())
            return texts.noPixelEnabled;
        QStringList parts;
        for (const std::string& id : *ids)
            parts << QString::fromStdString(id);
        return parts.join(QStringLiteral(" | "));
    };
    switch (row) {
    case IntegrationRow::metaPixel:
        if (!record || !record->metaPixelData)
            return std::nullopt;
        return pixelIds(record->metaPixelData->ids);
    case IntegrationRow::tiktokPixel:
        if (!record || !record->tiktokPixelData)
            return std::nullopt;
        return pixelIds(record->tiktokPixelData->ids);
    case IntegrationRow::googleSheets: {
        const GoogleSheetsData* sheets = record && record->googleSheetsData ? &*record->googleSheetsData : nullptr;
        QString text = sheets && sheets->spreadsheetId
                           ? texts.sheet + u' ' + QString::fromStdString(*sheets->spreadsheetId).left(6) + QStringLiteral("...")
                           : texts.notSpecified;
        if (sheets && sheets->sheetName)
            text += u'\n' + texts.sheetName + u' ' + QString::fromStdString(*sheets->sheetName);
        return text;
    }
    case IntegrationRow::paymentMethod: {
        const PaymentMethodData* payment = record && record->paymentMethodData ? &*record->paymentMethodData : nullptr;
        if (!payment || !payment->enabled)
            return texts.disabled;
        if (payment->methodIds.empty())
            return texts.enabledDefault;
        QStringList ids;
        for (const std::string& id : payment->methodIds)
            ids << QString::fromStdString(id);
        return texts.enabledWith(ids.join(QStringLiteral(", ")));
    }
    }
    return std::nullopt;
}

QString integrationsSummary(const std::optional<IntegrationsData>& record, const IntegrationTexts& texts)
{
    QStringList names;
    const QString titles[] = {texts.metaPixel, texts.tiktokPixel, texts.googleSheets, texts.paymentMethod};
    for (int i = 0; i < 4; ++i)
        if (isConfigured(record, kIntegrationRows[i]))
            names << titles[i];
    return names.isEmpty() ? texts.noPixelEnabled : names.join(QStringLiteral(" \u00B7 "));
}

}  // namespace selvo::ui::modifiers
