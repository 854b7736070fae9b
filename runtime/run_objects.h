// The process-wide objects the libraries name directly (the context GLO and WEP, a module's
// variables, the outcome a procedure keeps for its caller), each run's own while it lasts.
//
// The desk runs several windows at once, a thread each, taking turns on the UI lock. When a
// thread takes the lock after another run's objects were in place, those are put away as
// that run's and the thread's own brought back. The threads in no run (the command line, the
// desk's pages) share the process's own, as the host set them; a run starts from a copy of
// those and what it changes goes with it when it ends. The objects stay where the code names
// them, so a reference into one holds across a wait.
#pragma once

#include <memory>
#include <utility>

namespace rt {

// What a run needs to put an object away and bring it back, by the object's type.
struct RunObjectKind {
    // `slot` takes the object's value, moved (made when empty).
    void (*put_away)(void* object, std::shared_ptr<void>& slot);
    // The object takes the value kept in `slot`, moved, or a copy of it.
    void (*bring_back)(void* object, void* slot);
    void (*copy_from)(void* object, const void* slot);
};
void keep_object_per_run(void* object, const RunObjectKind& kind);

// Each run keeps its own `object` from now on (registered once: at load, or at the first
// use of a function's static).
template <class T>
void keep_per_run(T& object) {
    static const RunObjectKind kind{
        [](void* o, std::shared_ptr<void>& slot) {
            T& from = *static_cast<T*>(o);
            if (slot) {
                *static_cast<T*>(slot.get()) = std::move(from);
            } else {
                slot = std::make_shared<T>(std::move(from));
            }
        },
        [](void* o, void* slot) { *static_cast<T*>(o) = std::move(*static_cast<T*>(slot)); },
        [](void* o, const void* slot) { *static_cast<T*>(o) = *static_cast<const T*>(slot); }};
    keep_object_per_run(&object, kind);
}

// Registers at its making: `const rt::KeptPerRun kept(GLO);` beside the object's definition.
class KeptPerRun {
  public:
    template <class T>
    explicit KeptPerRun(T& object) {
        keep_per_run(object);
    }
};

// Puts the objects of the calling thread's run (the process's, outside a run) in place,
// unless they are there already. The UI lock calls it as a thread takes the lock, and a run
// that begins on a thread holding the lock.
void bring_run_objects();

}  // namespace rt
