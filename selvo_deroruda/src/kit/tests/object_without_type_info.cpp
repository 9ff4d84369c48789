// Compiled with -fno-rtti (CMakeLists.txt).
#include "selvo_deroruda/src/kit/tests/object_without_type_info.h"

#include <QEvent>
#include <QObject>

namespace selvo::ui::testing {
namespace {

class ObjectWithoutTypeInfo final : public QObject {
public:
    using QObject::QObject;

    bool event(QEvent* event) override { return QObject::event(event); }
};

}  // namespace

QObject* newObjectWithoutTypeInfo(QObject* parent) { return new ObjectWithoutTypeInfo(parent); }

}  // namespace selvo::ui::testing
