/*
 * Stages the files of an export run so that the earlier ones stay in place until the run ends
 * well. A name gets its temporary from empty() or, when the run has none for it yet, from open(),
 * which copies the existing file. add() writes through the slot's thread-wide text file and counts
 * the line under the final name, so open() must come first. commit() closes the slots, renames the
 * temporaries and then hands the files over, while discard() drops them. pending_ is keyed by
 * final name and open_name_ by slot, so one name can be reopened and still keep a single temporary
 * and count.
 */
#include "legal/export/files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/errors.h"
#include "runtime/system_errors.h"
#include "runtime/textfile.h"
#include "runtime/window.h"

namespace DEMLA {

namespace {

// The files of the export: each thread has its own instance of each.
const rt::TextFileDeclaration kDeclarations[ExportFiles::kSlots] = {
    {5000, rt::Clip::On}, {5000, rt::Clip::On}, {6000, rt::Clip::On}, {333, rt::Clip::On},
    {467, rt::Clip::On},  {848, rt::Clip::On},  {893, rt::Clip::On},  {1050, rt::Clip::On}};

// The text file belongs to the thread, not to the ExportFiles object, so two objects on one thread
// would share it.
rt::TextFile& file_of(ExportFiles::Slot s) {
    return rt::thread_text_file(kDeclarations[s]);
}

}  // namespace

std::size_t ExportFiles::width(Slot s) {
    return kDeclarations[s].record_width;
}

const char* ExportFiles::label(Slot s) {
    // Indexed by Slot like kDeclarations, so a new slot needs an entry at the same position in
    // both.
    static constexpr const char* labels[kSlots] = {"ARC",  "ARCT", "ARC1", "ARC2",
                                                   "ARC3", "ARC4", "ARC5", "ARC"};
    return labels[s];
}

ExportFiles::~ExportFiles() {
    discard();
}

// With err 0 the cause is the runtime's last error, so call this before another operation can
// replace it. It returns false so that callers can return its result directly.
bool ExportFiles::fail(const std::string& operation, const std::string& name, int err) {
    std::string reason = err != 0 ? rt::system_error_text(err) : rt::error_text();
    if (reason.empty()) reason = "el sistema no dio la causa";
    why_ = "No se pudo " + operation + " el archivo " + name + ": " + reason;
    return false;
}

namespace {
// The reason of a temporary's failure as this export's messages begin ("No se pudo ...").
std::string export_reason(const std::string& why) {
    // rfind from position 0 tests the prefix alone: "no se pudo abrir" becomes "No se pudo abrir".
    return why.rfind("no ", 0) == 0 ? "N" + why.substr(1) : why;
}
}  // namespace

bool ExportFiles::make_temp(const std::string& name, Pending& p) {
    p.temp = std::make_shared<rt::ReplacementFile>();
    if (!p.temp->open(rt::person_file(name))) {
        why_ = export_reason(p.temp->error());
        p.temp.reset();
        return false;
    }
    return true;
}

// Leaves the slot closed: open() is still needed before add(). A name the run already holds keeps
// its temporary and its place in the order, and just loses its lines.
bool ExportFiles::empty(Slot s, const std::string& name) {
    close(s);
    auto it = pending_.find(name);
    if (it != pending_.end()) {
        rt::TextFile& f = file_of(s);
        f.set_name(it->second.temp->temporary());
        if (!f.create()) return fail("vaciar", name, 0);
        it->second.lines = 0;
        return true;
    }
    Pending p;
    if (!make_temp(name, p)) return false;
    p.order = next_order_++;
    pending_[name] = p;
    return true;
}

bool ExportFiles::open(Slot s, const std::string& name) {
    close(s);
    auto it = pending_.find(name);
    if (it == pending_.end()) {
        // The earlier file is carried on: its copy takes the new lines.
        FILE* in = std::fopen(rt::person_file(name).c_str(), "rb");
        // A name with neither a temporary nor an earlier file is an error here; a new file starts
        // with empty().
        if (in == nullptr) return fail("abrir", name, errno);
        Pending p;
        if (!make_temp(name, p)) {
            std::fclose(in);
            return false;
        }
        FILE* out = std::fopen(p.temp->temporary().c_str(), "wb");
        bool ok = out != nullptr;
        char buf[65536];
        std::size_t n;
        while (ok && (n = std::fread(buf, 1, sizeof buf, in)) > 0) {
            ok = std::fwrite(buf, 1, n, out) == n;
        }
        // Saved before the closes below, which may change errno.
        const int err = errno;
        std::fclose(in);
        // Buffered bytes may reach the disk only at fclose, so its failure counts as a failed
        // copy.
        if (out != nullptr && std::fclose(out) != 0) ok = false;
        if (!ok) {
            p.temp->discard();
            return fail("abrir", name, err);
        }
        p.order = next_order_++;
        // Registered once the copy is complete, with lines at 0: written() reports lines added by
        // this run, not those copied.
        it = pending_.emplace(name, p).first;
    }
    rt::TextFile& f = file_of(s);
    f.set_name(it->second.temp->temporary());
    if (!f.open(rt::TextFile::Access::ReadWrite)) return fail("abrir", name, 0);
    open_name_[s] = name;
    return true;
}

bool ExportFiles::is_open(Slot s) const {
    return !open_name_[s].empty();
}

bool ExportFiles::add(Slot s, const std::string& line) {
    if (open_name_[s].empty()) {
        why_ = std::string("No se pudo agregar una línea al archivo ") + label(s) +
               ": el archivo no está abierto";
        return false;
    }
    if (!file_of(s).append(line)) return fail("agregar una línea en", open_name_[s], 0);
    ++pending_[open_name_[s]].lines;
    return true;
}

void ExportFiles::close(Slot s) {
    if (!open_name_[s].empty()) file_of(s).close();
    open_name_[s].clear();
}

bool ExportFiles::commit() {
    for (int s = 0; s < kSlots; ++s) close(static_cast<Slot>(s));
    std::vector<std::string> placed;
    for (auto& [name, p] : pending_) {
        if (!p.temp || !p.temp->is_open()) continue;
        // Synced, then renamed over the name: a link there is never followed.
        if (!p.temp->commit()) {
            why_ = export_reason(p.temp->error());
            return false;
        }
        // Paths are gathered first, so nothing is handed over unless every rename succeeded.
        placed.push_back(p.temp->target());
    }
    // Each file in place goes to whoever drives the window (in the desk: the session); one
    // it could not take is told and counted as it is handed.
    for (const std::string& path : placed) rt::hand_file(path, "Exportación");
    return true;
}

void ExportFiles::discard() {
    for (int s = 0; s < kSlots; ++s) close(static_cast<Slot>(s));
    for (auto& [name, p] : pending_)
        if (p.temp) p.temp->discard();
}

std::vector<ExportFiles::Written> ExportFiles::written() const {
    std::vector<std::pair<long, Written>> all;
    for (const auto& [name, p] : pending_) all.push_back({p.order, {name, p.lines}});
    // The map runs by name: with "b" started first and "a" second it gives a, b, and the sort
    // restores b, a.
    std::sort(all.begin(), all.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Written> out;
    for (auto& [order, w] : all) out.push_back(w);
    return out;
}

}  // namespace DEMLA
