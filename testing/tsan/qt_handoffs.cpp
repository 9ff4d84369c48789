// ThreadSanitizer builds only (SELVO_TSAN): the hand-overs of a QFuture's
// work that Qt makes inside its uninstrumented library, told to the checker.
//
// A task's state reaches its worker through the pool's queue, and its end
// reaches the waiting thread through the future's own lock, both taken in
// Qt's compiled code where the checker sees no lock at all: every task's
// captures and result then read as a race between the GUI thread and the
// worker. Each of these calls is linked to the wrapper below (--wrap, see
// testing/CMakeLists.txt): whatever a thread did before it reports on a
// future happens before whatever another thread does after it looks at the
// same future. The result itself needs nothing: the inline templates that
// store and read it take the future's lock where the checker sees it.

#include <QFutureInterfaceBase>
#include <QtConcurrent/qtconcurrentthreadengine.h>

extern "C" {
void __tsan_acquire(void* address);
void __tsan_release(void* address);
}

namespace {

// A spot of the future's shared state of its own: the lock's own address is
// the checker's record of that lock, which each unlock overwrites.
void* token(const QFutureInterfaceBase* future)
{
    return reinterpret_cast<char*>(&future->mutex()) + 1;
}

void reported(const QFutureInterfaceBase* future)
{
    __tsan_release(token(future));
}

void lookedAt(const QFutureInterfaceBase* future)
{
    __tsan_acquire(token(future));
}

// What was made before a task went to the pool, for the worker that starts
// it: one spot for every pool (one library for the whole process), as the
// task's own future is not known there. QtConcurrent's map engine is a task
// too: made on the thread that starts it, read and deleted on its workers.
char g_queued;

}  // namespace

// The wrapped calls, by their linker names (this, then the arguments).
#define SELVO_REAL(name) __real_##name
#define SELVO_WRAP(name) __wrap_##name

extern "C" {

void SELVO_REAL(_ZN11QThreadPool5startEP9QRunnablei)(QThreadPool*, QRunnable*, int);
bool SELVO_REAL(_ZN11QThreadPool8tryStartEP9QRunnable)(QThreadPool*, QRunnable*);
// The continuation is a std::function passed by value: by the address of the caller's copy.
void SELVO_REAL(_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_EE)(QFutureInterfaceBase*, void*);
void SELVO_REAL(_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_EEP27QFutureInterfaceBasePrivate)(
    QFutureInterfaceBase*, void*, void*);
void SELVO_REAL(_ZNK20QFutureInterfaceBase15runContinuationEv)(const QFutureInterfaceBase*);
void SELVO_REAL(_ZN20QFutureInterfaceBase13reportStartedEv)(QFutureInterfaceBase*);
void SELVO_REAL(_ZN20QFutureInterfaceBase14reportFinishedEv)(QFutureInterfaceBase*);
void SELVO_REAL(_ZN20QFutureInterfaceBase14reportCanceledEv)(QFutureInterfaceBase*);
void SELVO_REAL(_ZN20QFutureInterfaceBase18reportResultsReadyEii)(QFutureInterfaceBase*, int, int);
void SELVO_REAL(_ZN20QFutureInterfaceBase6cancelEv)(QFutureInterfaceBase*);
void SELVO_REAL(_ZN20QFutureInterfaceBase6cancelENS_10CancelModeE)(QFutureInterfaceBase*, int);
bool SELVO_REAL(_ZNK20QFutureInterfaceBase10isCanceledEv)(const QFutureInterfaceBase*);
bool SELVO_REAL(_ZNK20QFutureInterfaceBase10isFinishedEv)(const QFutureInterfaceBase*);
bool SELVO_REAL(_ZNK20QFutureInterfaceBase15isChainCanceledEv)(const QFutureInterfaceBase*);
bool SELVO_REAL(_ZNK20QFutureInterfaceBase10queryStateENS_5StateE)(const QFutureInterfaceBase*, int);
int SELVO_REAL(_ZNK20QFutureInterfaceBase9loadStateEv)(const QFutureInterfaceBase*);
void SELVO_REAL(_ZN20QFutureInterfaceBase15waitForFinishedEv)(QFutureInterfaceBase*);
void SELVO_REAL(_ZN20QFutureInterfaceBase13waitForResultEi)(QFutureInterfaceBase*, int);
bool SELVO_REAL(_ZNK20QFutureInterfaceBase6derefTEv)(const QFutureInterfaceBase*);

void SELVO_WRAP(_ZN11QThreadPool5startEP9QRunnablei)(QThreadPool* pool, QRunnable* task, int priority)
{
    __tsan_release(&g_queued);
    SELVO_REAL(_ZN11QThreadPool5startEP9QRunnablei)(pool, task, priority);
}

bool SELVO_WRAP(_ZN11QThreadPool8tryStartEP9QRunnable)(QThreadPool* pool, QRunnable* task)
{
    __tsan_release(&g_queued);
    return SELVO_REAL(_ZN11QThreadPool8tryStartEP9QRunnable)(pool, task);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_EE)(QFutureInterfaceBase* self, void* then)
{
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_EE)(self, then);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_EEP27QFutureInterfaceBasePrivate)(
    QFutureInterfaceBase* self, void* then, void* next)
{
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase15setContinuationESt8functionIFvRKS_EEP27QFutureInterfaceBasePrivate)(
        self, then, next);
}

// Runs the continuation set on another thread.
void SELVO_WRAP(_ZNK20QFutureInterfaceBase15runContinuationEv)(const QFutureInterfaceBase* self)
{
    lookedAt(self);
    SELVO_REAL(_ZNK20QFutureInterfaceBase15runContinuationEv)(self);
}

// A task's first call on its worker: a continuation's start, a run's look at
// whether it was cancelled meanwhile.
void SELVO_WRAP(_ZN20QFutureInterfaceBase13reportStartedEv)(QFutureInterfaceBase* self)
{
    __tsan_acquire(&g_queued);
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase13reportStartedEv)(self);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase14reportFinishedEv)(QFutureInterfaceBase* self)
{
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase14reportFinishedEv)(self);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase14reportCanceledEv)(QFutureInterfaceBase* self)
{
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase14reportCanceledEv)(self);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase18reportResultsReadyEii)(QFutureInterfaceBase* self, int begin, int end)
{
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase18reportResultsReadyEii)(self, begin, end);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase6cancelEv)(QFutureInterfaceBase* self)
{
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase6cancelEv)(self);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase6cancelENS_10CancelModeE)(QFutureInterfaceBase* self, int mode)
{
    reported(self);
    SELVO_REAL(_ZN20QFutureInterfaceBase6cancelENS_10CancelModeE)(self, mode);
}

bool SELVO_WRAP(_ZNK20QFutureInterfaceBase10isCanceledEv)(const QFutureInterfaceBase* self)
{
    const bool canceled = SELVO_REAL(_ZNK20QFutureInterfaceBase10isCanceledEv)(self);
    __tsan_acquire(&g_queued);
    lookedAt(self);
    return canceled;
}

bool SELVO_WRAP(_ZNK20QFutureInterfaceBase10isFinishedEv)(const QFutureInterfaceBase* self)
{
    const bool finished = SELVO_REAL(_ZNK20QFutureInterfaceBase10isFinishedEv)(self);
    lookedAt(self);
    return finished;
}

bool SELVO_WRAP(_ZNK20QFutureInterfaceBase15isChainCanceledEv)(const QFutureInterfaceBase* self)
{
    const bool canceled = SELVO_REAL(_ZNK20QFutureInterfaceBase15isChainCanceledEv)(self);
    lookedAt(self);
    return canceled;
}

bool SELVO_WRAP(_ZNK20QFutureInterfaceBase10queryStateENS_5StateE)(const QFutureInterfaceBase* self, int state)
{
    const bool holds = SELVO_REAL(_ZNK20QFutureInterfaceBase10queryStateENS_5StateE)(self, state);
    lookedAt(self);
    return holds;
}

int SELVO_WRAP(_ZNK20QFutureInterfaceBase9loadStateEv)(const QFutureInterfaceBase* self)
{
    const int state = SELVO_REAL(_ZNK20QFutureInterfaceBase9loadStateEv)(self);
    lookedAt(self);
    return state;
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase15waitForFinishedEv)(QFutureInterfaceBase* self)
{
    SELVO_REAL(_ZN20QFutureInterfaceBase15waitForFinishedEv)(self);
    lookedAt(self);
}

void SELVO_WRAP(_ZN20QFutureInterfaceBase13waitForResultEi)(QFutureInterfaceBase* self, int index)
{
    SELVO_REAL(_ZN20QFutureInterfaceBase13waitForResultEi)(self, index);
    lookedAt(self);
}

// The last holder of a result clears it: after the others are done with it.
bool SELVO_WRAP(_ZNK20QFutureInterfaceBase6derefTEv)(const QFutureInterfaceBase* self)
{
    void* const shared = token(self);
    __tsan_release(shared);
    const bool others = SELVO_REAL(_ZNK20QFutureInterfaceBase6derefTEv)(self);
    __tsan_acquire(shared);
    return others;
}

void SELVO_REAL(_ZN12QtConcurrent16ThreadEngineBase11startThreadEv)(QtConcurrent::ThreadEngineBase*);
bool SELVO_REAL(_ZN12QtConcurrent16ThreadEngineBase10isCanceledEv)(QtConcurrent::ThreadEngineBase*);

// A map engine's worker starting another.
void SELVO_WRAP(_ZN12QtConcurrent16ThreadEngineBase11startThreadEv)(QtConcurrent::ThreadEngineBase* self)
{
    __tsan_release(&g_queued);
    SELVO_REAL(_ZN12QtConcurrent16ThreadEngineBase11startThreadEv)(self);
}

// Each worker's look before each share and before it ends: after what the
// threads before it did, before what the last one to end does (it deletes the engine).
bool SELVO_WRAP(_ZN12QtConcurrent16ThreadEngineBase10isCanceledEv)(QtConcurrent::ThreadEngineBase* self)
{
    __tsan_acquire(&g_queued);
    const bool canceled = SELVO_REAL(_ZN12QtConcurrent16ThreadEngineBase10isCanceledEv)(self);
    __tsan_release(&g_queued);
    return canceled;
}

}  // extern "C"
