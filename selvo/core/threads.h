#pragma once

// Threads that hold per-thread state. With MinGW a thread that ends frees its
// thread-local storage before the C++ runtime runs its thread_local objects'
// destructors, which then work on freed memory (a fault there, inside the
// thread's detach, may leave the runtime's key lock taken). So the program's
// worker threads never end before the process does, and per-thread objects
// are PerThread, not thread_local with a destructor.

#include <QThreadStorage>

class QThreadPool;

namespace selvo {

// The pool for work off the GUI thread (pass it to QtConcurrent::run): its
// threads stay for the whole process; the work in it is waited for when the
// application ends.
[[nodiscard]] QThreadPool* workerPool();

// One T per thread, made at its first use there. Qt destroys it as the thread
// ends: a QThread's at the end of its run, while its storage is whole.
template <typename T>
class PerThread final {
public:
    [[nodiscard]] T& local()
    {
        if (!m_storage.hasLocalData())
            m_storage.setLocalData(new T());
        return *m_storage.localData();
    }

private:
    QThreadStorage<T*> m_storage;
};

}  // namespace selvo
