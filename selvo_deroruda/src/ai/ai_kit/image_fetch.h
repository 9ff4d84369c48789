#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <chrono>
#include <optional>

namespace selvo::ui {

// Reads a generated image with a plain GET outside the API client: no API
// headers and no Authorization. Only https addresses (and http to this
// machine) are read, redirects included; it stops after `timeout` or once
// the body passes `maxBytes`. None for a refused address, a status other than
// 200, a time-out or an oversized body; transport failures throw HttpException
// (Transport, Qt's words).
struct ImageFetchLimits {
    std::chrono::milliseconds timeout{30000};
    qint64 maxBytes = 25LL * 1024 * 1024;
    int maxRedirects = 5;
};

QCoro::Task<std::optional<QByteArray>> fetchGeneratedImage(QString url, ImageFetchLimits limits = {});

}  // namespace selvo::ui
