// The shared precompiled header of the non-widget targets: what nearly every
// unit uses. Keep it small: each addition is mapped by every unit of the build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QCoroTask>
