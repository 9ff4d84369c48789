#pragma once

class QObject;

namespace selvo::ui::testing {

// An object of a class compiled without run-time type information, as the
// web engine's are: the sanitizer cannot check a member call through a
// QObject pointer to it, and reports every one.
[[nodiscard]] QObject* newObjectWithoutTypeInfo(QObject* parent);

}  // namespace selvo::ui::testing
