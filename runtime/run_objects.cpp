#include "runtime/run_objects.h"

#include <memory>
#include <mutex>
#include <typeinfo>
#include <vector>

#include "runtime/errors.h"

namespace rt {

namespace {

struct Registered {
    void* object;
    const RunObjectKind* kind;
};

// What a run (or the process, for the threads in no run) keeps of the registered objects
// while another's are in place.
struct RunObjects {
    std::vector<std::shared_ptr<void>> kept;  // by the order the objects were registered
    bool away = false;                        // its own are in `kept`
};

struct RunRegistry {
    std::mutex mutex;
    std::vector<Registered> objects;
    // The threads in no run: the objects as the host set them, which every run starts from.
    const std::shared_ptr<RunObjects> process = std::make_shared<RunObjects>();
    std::weak_ptr<RunObjects> in_place = process;  // whose objects are in place
};

RunRegistry& run_registry() {
    // Never destroyed: a thread still running at exit may take the UI lock.
    static auto* r = new RunRegistry;
    return *r;
}

// The value of object `i` that `from` keeps while away; null when it keeps none.
void* kept_by(const RunObjects* from, std::size_t i) {
    return from && from->away && i < from->kept.size() ? from->kept[i].get() : nullptr;
}

}  // namespace

void keep_object_per_run(void* object, const RunObjectKind& kind) {
    RunRegistry& r = run_registry();
    std::lock_guard lock(r.mutex);
    for (const Registered& o : r.objects)
        if (o.object == object) return;
    r.objects.push_back({object, &kind});
}

void bring_run_objects() {
    const std::shared_ptr<void> own = run_value(
        typeid(RunObjects), [] { return std::shared_ptr<void>(std::make_shared<RunObjects>()); });
    RunRegistry& r = run_registry();
    const std::shared_ptr<RunObjects> mine =
        own ? std::static_pointer_cast<RunObjects>(own) : r.process;
    std::lock_guard lock(r.mutex);
    const std::shared_ptr<RunObjects> placed = r.in_place.lock();
    if (placed == mine) return;
    const std::size_t n = r.objects.size();
    if (placed) {
        placed->kept.resize(n);
        for (std::size_t i = 0; i < n; ++i)
            r.objects[i].kind->put_away(r.objects[i].object, placed->kept[i]);
        placed->away = true;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Registered& o = r.objects[i];
        if (void* kept = kept_by(mine.get(), i)) {
            o.kind->bring_back(o.object, kept);
        } else if (const void* base = kept_by(r.process.get(), i)) {
            // A run's first turn starts from what the host set, never from another run's.
            o.kind->copy_from(o.object, base);
        } else if (const void* other = kept_by(placed.get(), i)) {
            // An object first used while the process's were away: what was in place.
            o.kind->copy_from(o.object, other);
        }
        // Else what is in place was left by a run that ended.
    }
    mine->away = false;
    r.in_place = mine;
}

}  // namespace rt
