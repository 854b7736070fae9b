#include "runtime/callbyname.h"

#include <cxxabi.h>
#include <dlfcn.h>

#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <system_error>

#include "runtime/errors.h"
#include "runtime/ui.h"

namespace rt {

namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// Names often come from fixed-width text padded with blanks; no procedure name holds one.
std::string_view trimmed(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

struct Registry {
    std::mutex mutex;
    std::map<std::string, Procedure> procedures;  // by upper-cased name
};

Registry& registry() {
    // Never destroyed: procedures may be looked up while the process winds down.
    static auto* r = new Registry;
    return *r;
}

// Libraries stay loaded for the life of the process: a procedure of one may have left
// callbacks or data behind that others still use.
struct Libraries {
    std::mutex mutex;
    std::map<std::string, void*> handles;  // by absolute path
};

Libraries& libraries() {
    static auto* l = new Libraries;
    return *l;
}

std::string dl_error_text() {
    const char* e = ::dlerror();
    return e ? std::string(e) : std::string("unknown loader error");
}

void* open_library(const std::string& path, std::string& error) {
    if (path.empty()) {
        // dlopen would hand back the program itself for an empty name.
        error = "no library file named";
        return nullptr;
    }
    // The path names a file: a relative one is in the current folder (not a library to look
    // for along the system's search path), and it is cached as the file it names now.
    std::error_code ec;
    const std::string file = std::filesystem::absolute(path, ec).lexically_normal().string();
    if (ec) {
        error = path + ": " + ec.message();
        return nullptr;
    }
    auto& libs = libraries();
    std::lock_guard lock(libs.mutex);
    if (auto it = libs.handles.find(file); it != libs.handles.end()) return it->second;
    ::dlerror();
    void* handle = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        error = dl_error_text();
        return nullptr;
    }
    libs.handles.emplace(file, handle);
    return handle;
}

// A symbol's address; a symbol may legitimately be null, so the loader's error tells.
bool find_symbol(void* handle, const std::string& name, void*& address, std::string& error) {
    auto& libs = libraries();
    std::lock_guard lock(libs.mutex);  // the loader's error text is not thread-safe everywhere
    ::dlerror();
    address = ::dlsym(handle, name.c_str());
    if (const char* e = ::dlerror()) {
        error = e;
        return false;
    }
    if (!address) {
        error = name + ": symbol has no address";
        return false;
    }
    return true;
}

// Runs the procedure. A Halt (the person chose to end at a stop) goes on to the host's top
// level; any other exception is the procedure's own failure and is shown as a stop, which
// counts it.
void run(Procedure p, std::string_view name) {
    try {
        p();
    } catch (const Halt&) {
        throw;
    } catch (const abi::__forced_unwind&) {
        throw;  // thread cancellation must unwind
    } catch (const std::exception& e) {
        rt::stop(std::string(name) + ": " + e.what());
    } catch (...) {
        rt::stop(std::string(name) + ": the procedure failed with an unknown exception");
    }
}

}  // namespace

void register_procedure(std::string_view name, Procedure p) {
    auto key = upper(trimmed(name));
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    if (p) {
        r.procedures.insert_or_assign(std::move(key), p);
    } else {
        r.procedures.erase(key);
    }
}

Procedure find_procedure(std::string_view name) {
    try {
        const auto key = upper(trimmed(name));
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        const auto it = r.procedures.find(key);
        return it == r.procedures.end() ? nullptr : it->second;
    } catch (const std::exception&) {
        return nullptr;
    }
}

int call_library_procedure(std::string_view path, std::string_view name) {
    Procedure p = nullptr;
    const std::string_view proc = trimmed(name);
    try {
        std::string error;
        void* handle = open_library(std::string(path), error);
        if (!handle) {
            set_error(kFileNotFound, error);
            return kFileNotFound;
        }
        // The name as given first; procedures exported under upper-case names are found
        // whatever case the caller wrote.
        const std::string given(proc);
        void* address = nullptr;
        if (!find_symbol(handle, given, address, error)) {
            const std::string upper_name = upper(given);
            std::string ignored;
            if (upper_name == given || !find_symbol(handle, upper_name, address, ignored)) {
                set_error(kFileNotFound, error);
                return kFileNotFound;
            }
        }
        p = reinterpret_cast<Procedure>(address);
        clear_error();
    } catch (const std::exception& e) {
        set_error(kFileNotFound, e.what());
        return kFileNotFound;
    }
    run(p, proc);
    return kNoError;
}

int call_registered(std::string_view name) {
    const std::string_view proc = trimmed(name);
    Procedure p = find_procedure(proc);
    if (!p) {
        try {
            set_error(kFileNotFound, "no procedure is registered as " + std::string(proc));
        } catch (const std::exception&) {
        }
        return kFileNotFound;
    }
    clear_error();
    run(p, proc);
    return kNoError;
}

}  // namespace rt
