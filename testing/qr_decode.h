#pragma once

// The text a picture's QR code holds, read back with ZXing (empty when none
// reads). For the tests of the programs that link ZXing::ZXing.
#include <ZXing/ReadBarcode.h>
#include <ZXing/ZXVersion.h>
#if ZXING_VERSION_MAJOR < 2
#include <ZXing/TextUtfEncoding.h>
#endif

#include <QImage>

#include <string>

namespace selvo::testing {

inline std::string decodeQr(const QImage& source)
{
    const QImage gray = source.convertToFormat(QImage::Format_Grayscale8);
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const auto result = ZXing::ReadBarcode(
        ZXing::ImageView(gray.constBits(), gray.width(), gray.height(), ZXing::ImageFormat::Lum, int(gray.bytesPerLine())),
        hints);
    if (!result.isValid())
        return {};
#if ZXING_VERSION_MAJOR < 2
    return ZXing::TextUtfEncoding::ToUtf8(result.text());
#else
    return result.text();  // UTF-8 from 2.0 on
#endif
}

}  // namespace selvo::testing
