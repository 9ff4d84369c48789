// A module loaded by lazy_library_test, built as the program's own modules are.
#include <QtGlobal>

extern "C" Q_DECL_EXPORT int selvo_lazy_library_fixture()
{
    return 42;
}
