/*
 * Keeps, for each thread, its latest error with Spanish words, and counts failures for the process
 * and for each run. A thread's run is a chain of tallies, innermost first: a RunFailures object
 * puts one in place and its destructor takes it off, while a started thread joins by adopting the
 * pointer. Counting a failure moves the process total and each tally of the chain, then flushes
 * the trace, then tells the listener the failure's name, if it has one. The scope objects keep the
 * value before them and put it back, so they must end in reverse order of their making.
 */
#include "runtime/errors.h"

#include <atomic>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/failure_names.h"
#include "runtime/run_objects.h"
#include "runtime/system_errors.h"
#include "runtime/trace_buffer.h"
#include "runtime/uilock.h"

namespace rt {

namespace {
thread_local ErrorState t_error;
thread_local std::uint64_t t_error_writes = 0;
std::atomic<long> g_failures{0};
}  // namespace

const ErrorState& error_state() {
    return t_error;
}
int error_code() {
    return t_error.code;
}
const std::string& error_text() {
    return t_error.text;
}
const std::string& driver_message() {
    return t_error.driver_message;
}

namespace {
// The runtime's own text of a code it names; empty for any other (and for no error).
std::string_view known_error_text(int code) {
    switch (code) {
        case kFileNotFound:
            return "no se encontró el archivo";
        case kAccessDenied:
            return "acceso denegado";
        case kNoRecordAvailable:
            return "no hay más registros";
        case kRecordNotFound:
            return "no se encontró el registro";
        case kFileNotOpen:
            return "la tabla no está abierta";
        case kDuplicateKey:
            return "la llave quedaría repetida";
        case kInvalidFileName:
            return "nombre de archivo no válido";
        case kBadStatement:
            return "error de la base de datos";
        case kFileSystemError:
            return "error del sistema de archivos";
        default:
            return {};
    }
}
}  // namespace

void set_error(int code, std::string_view driver_message) {
    // A named code's text is copied into the kept state without a temporary: a lookup that
    // finds nothing sets this once per row it tries.
    const std::string_view known = known_error_text(code);
    // kNoError has no words either, but it is let through here and stores an empty text. An
    // unnamed code such as 7 goes to the longer overload with "error número 7"; that overload
    // counts the write, so returning at once keeps it counted once.
    if (known.empty() && code != kNoError) {
        set_error(code, error_text_for(code), driver_message);
        return;
    }
    ++t_error_writes;
    t_error.code = code;
    t_error.text.assign(known);
    t_error.driver_message.assign(driver_message);
}

void set_error(int code, std::string_view text, std::string_view driver_message) {
    ++t_error_writes;
    t_error.code = code;
    // An empty text is filled in from the code, so a non-zero code is never kept without words.
    t_error.text = text.empty() && code != 0 ? error_text_for(code) : std::string(text);
    t_error.driver_message = std::string(driver_message);
}

void clear_error() {
    ++t_error_writes;
    t_error.code = 0;
    t_error.text.clear();
    t_error.driver_message.clear();
}

// Counts writes, not changes: setting the same error again, or clearing a clear state, moves it
// too. Only values taken on one thread can be compared.
std::uint64_t error_state_writes() {
    return t_error_writes;
}

std::string error_text_for(int code) {
    if (code == kNoError) return {};
    const std::string_view known = known_error_text(code);
    if (!known.empty()) return std::string(known);
    return "error número " + std::to_string(code);
}

std::string system_error_text(int err) {
    switch (err) {
        case 0:
            return "error desconocido del sistema";
        case ENOENT:
            return "no existe el archivo o la carpeta";
        case EACCES:
        case EPERM:
            return "permiso denegado";
        case EROFS:
            return "el sistema de archivos es de solo lectura";
        case ENOSPC:
            return "no queda espacio en el disco";
        case EDQUOT:
            return "se agotó la cuota de disco del usuario";
        case EFBIG:
            return "el archivo pasa del tamaño que se permite";
        case EIO:
            return "falló la lectura o la escritura del disco";
        case EEXIST:
            return "ya existe un archivo con ese nombre";
        case ENOTDIR:
            return "una parte de la ruta no es una carpeta";
        case EISDIR:
            return "es una carpeta, no un archivo";
        // open() with O_NOFOLLOW answers ELOOP when the path ends in a symbolic link, which is the
        // case these words describe.
        case ELOOP:
            return "la ruta es un enlace simbólico, que no se sigue";
        case ENAMETOOLONG:
            return "el nombre del archivo es demasiado largo";
        case EMFILE:
        case ENFILE:
            return "hay demasiados archivos abiertos";
        case EBUSY:
        case ETXTBSY:
            return "el archivo está en uso";
        case EXDEV:
            return "el archivo y su destino están en discos distintos";
        case ENOTEMPTY:
            return "la carpeta no está vacía";
        case EINVAL:
            return "argumento no válido";
        case ENOMEM:
            return "no hay memoria suficiente";
        case EAGAIN:
            return "el recurso no está disponible por ahora; vuelva a intentarlo";
        case EINTR:
            return "la operación se interrumpió";
        case EPIPE:
            return "se cerró el destino de la salida";
        case ECONNREFUSED:
            return "se rechazó la conexión";
        case ETIMEDOUT:
            return "se agotó el tiempo de espera";
        default:
            return "error del sistema número " + std::to_string(err);
    }
}

// Shared by the threads that count in the run, and alive until the last of them lets go. `outer`
// is set before the tally is put in place and not written again, so the chain is walked without a
// lock; `count` is atomic because several threads may move it.
struct RunFailures::Tally {
    std::atomic<long> count{0};
    std::shared_ptr<Tally> outer;
    std::mutex values_mutex;
    std::map<std::type_index, std::shared_ptr<void>> values;  // the run's own, by type
};

namespace {
thread_local std::shared_ptr<RunFailures::Tally> t_run;

// Moves the count of the calling thread's runs and of the process by `by`.
void add_failures(long by) {
    // One failure in a run nested in another adds 1 to three counters: the process's, the inner
    // run's and the outer run's. A negative `by` takes back from the same ones.
    g_failures += by;
    for (RunFailures::Tally* r = t_run.get(); r; r = r->outer.get()) r->count += by;
}
}  // namespace

// Only an outermost run switches objects; a nested one goes on with those already in place.
RunFailures::RunFailures() : outer_(t_run) {
    auto run = std::make_shared<Tally>();
    run->outer = outer_;
    t_run = std::move(run);
    // A run that begins holding the UI lock works on its own objects from here on.
    if (!outer_ && ui_lock_held()) bring_run_objects();
}
RunFailures::~RunFailures() {
    // The tally may outlive this object, held by a thread that adopted it. The move empties
    // `outer_`, so the test below must look at `t_run`.
    t_run = std::move(outer_);
    // What the run changed goes with it: the thread goes on with the process's objects.
    if (!t_run && ui_lock_held()) bring_run_objects();
}

std::shared_ptr<RunFailures::Tally> current_run_failures() {
    return t_run;
}
// The run in place before is not kept: a caller that wants it back takes current_run_failures()
// first. Null takes the thread out of its run.
void adopt_run_failures(std::shared_ptr<RunFailures::Tally> run) {
    t_run = std::move(run);
    if (ui_lock_held()) bring_run_objects();
}

std::shared_ptr<void> run_value(std::type_index type, std::shared_ptr<void> (*make)()) {
    RunFailures::Tally* run = t_run.get();
    if (!run) return nullptr;
    while (run->outer) run = run->outer.get();
    // Held while `make` runs, so two threads asking at once get the same value. `make` must not
    // ask for a value of the same run: this mutex is not recursive.
    std::lock_guard lock(run->values_mutex);
    std::shared_ptr<void>& v = run->values[type];
    if (!v) v = make();
    return v;
}

long failure_count() {
    return t_run ? t_run->count.load() : g_failures.load();
}
namespace {
// Who hears each failure's name: the run's own.
FailureListener g_failure_listener = nullptr;
const KeptPerRun kept_failure_listener(g_failure_listener);
thread_local const FailureNamed* t_failure_name = nullptr;

// Without a name the failure is still counted and flushed, but no listener is told. The count
// moves first, so a listener that reads it finds this failure included.
void counted(const std::string* why) {
    add_failures(1);
    // The failure's line is never held.
    flush_trace();
    if (why && g_failure_listener) g_failure_listener(*why);
}
}  // namespace

void count_failure() {
    counted(failure_name());
}
// The name given here is used even when a FailureNamed is in place.
void count_failure(std::string_view why) {
    const std::string words(why);
    counted(&words);
}

namespace {
// The database's words without the name of the statement the runtime adds after them
// ("... (ADD MLQ)"): the screen names no table.
std::string engine_words(const std::string& message) {
    // For "disk full (ADD MLQ)" `open` is 9 and the length 19, so `inside` is the 7 characters
    // "ADD MLQ" and "disk full" is returned. A parenthesis without a blank, or with a lowercase
    // letter, stays in the message.
    const std::size_t open = message.rfind(" (");
    if (open == std::string::npos || message.back() != ')') return message;
    const std::string inside = message.substr(open + 2, message.size() - open - 3);
    const bool statement_name =
        inside.find(' ') != std::string::npos &&
        inside.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_ ") == std::string::npos;
    return statement_name ? message.substr(0, open) : message;
}
}  // namespace

std::string failure_cause() {
    const ErrorState& e = error_state();
    std::string words = e.text;
    const std::string engine = engine_words(e.driver_message);
    // Code 90 with the driver message "disk full (ADD MLQ)" ends as ": error de la base de datos
    // (disk full)". Without a text the engine's words stand alone, with no parentheses; words
    // equal to the text are not repeated.
    if (!engine.empty() && engine != e.text)
        words += (words.empty() ? "" : " (") + engine + (words.empty() ? "" : ")");
    return words.empty() ? std::string() : ": " + words;
}

ListeningToFailures::ListeningToFailures(FailureListener listener) : outer_(g_failure_listener) {
    g_failure_listener = listener;
}
ListeningToFailures::~ListeningToFailures() {
    g_failure_listener = outer_;
}

// The thread keeps a pointer to this object, not a copy of the words, so failure_name() is good
// only while the object lasts.
FailureNamed::FailureNamed(std::string why) : why_(std::move(why)), outer_(t_failure_name) {
    t_failure_name = this;
}
FailureNamed::~FailureNamed() {
    t_failure_name = outer_;
}
const std::string* failure_name() {
    return t_failure_name ? &t_failure_name->why_ : nullptr;
}
void reset_failure_count() {
    add_failures(-failure_count());
}

// With a count of 5, restoring 3 adds -2 to this run, to the runs around it and to the process, so
// their other failures stay counted.
void restore_failure_count(long count) {
    add_failures(count - failure_count());
}

}  // namespace rt
