// The libraries outside this system that the module chains: their start-up and shut-down
// are theirs; here each call is recorded with its arguments.
#include "legal/frame/outside.h"

#include <mutex>
#include <string>
#include <vector>

#include "data/globals.h"
#include "legal/frame/menu.h"
#include "legal/frame/record.h"
#include "legal/provisions/prvcco.h"
#include "legal/settlements/contlqe.h"

namespace tosk_frame {

// The suffix tells a library's two moments apart in the one record: "X:INIT" here, "X:KILL" from
// outside_kill, which has no error manager or settings file to pass and gives nulls.
void outside_init(std::string_view library, rt::ErrorManager* errors, rt::IniFile* ini) {
    record_call(std::string(library) + ":INIT", errors, ini);
}

void outside_kill(std::string_view library) {
    record_call(std::string(library) + ":KILL", nullptr, nullptr);
}

namespace {
// Guards both lists below; each access to them in this namespace takes it.
std::mutex g_outside_mutex;
std::vector<std::string> g_outside_starts, g_genayuda_calls;
}  // namespace

// Name "P" with arguments "a" and "b" is kept as "P|a|b", and a name without arguments stays bare.
// The text is joined before the lock is taken, so the lock covers just the append.
void outside_start(std::string_view procedure, const std::vector<std::string>& arguments) {
    std::string call(procedure);
    for (const std::string& a : arguments) call += "|" + a;
    std::lock_guard<std::mutex> held(g_outside_mutex);
    g_outside_starts.push_back(call);
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on adding.
std::vector<std::string> outside_starts() {
    std::lock_guard<std::mutex> held(g_outside_mutex);
    return g_outside_starts;
}

std::vector<std::string> genayuda_calls() {
    std::lock_guard<std::mutex> held(g_outside_mutex);
    return g_genayuda_calls;
}

void record_genayuda(std::string call) {
    std::lock_guard<std::mutex> held(g_outside_mutex);
    g_genayuda_calls.push_back(std::move(call));
}

}  // namespace tosk_frame

namespace PEKA {
namespace {
// The answer stays true until set_classification_answer changes it, and then holds for later calls
// too.
bool g_classification_completed = true;
}
bool WINCLA() {
    return g_classification_completed;
}
void set_classification_answer(bool completed) {
    g_classification_completed = completed;
}
}  // namespace PEKA

namespace TOSKR {
namespace {
std::vector<std::string> g_report_calls;
}
void WININFPPMCN() {
    g_report_calls.push_back(GLO.TIPO_NOM.clip() + " " + GLO.CLASE_NOM.clip() + " " +
                             GLO.ANO.clip() + " " + GLO.MES.clip() + " " + GLO.PRD.clip());
}
// This is the live list, not a copy: a later WININFPPMCN call may move its elements.
const std::vector<std::string>& report_calls() {
    return g_report_calls;
}
}  // namespace TOSKR

namespace HEXO {
namespace {
std::vector<std::string> g_winimpexp_calls;
}
void WINIMPEXP(std::string_view policy, std::string_view condition, std::string_view order) {
    g_winimpexp_calls.push_back(std::string(policy) + "|" + std::string(condition) + "|" +
                                std::string(order));
}
const std::vector<std::string>& winimpexp_calls() {
    return g_winimpexp_calls;
}
void clear_winimpexp_calls() {
    g_winimpexp_calls.clear();
}
}  // namespace HEXO

// Of the tree just the row count is kept: 12 rows end the entry in "|12".
void KEVU_GENAYUDA(std::string_view process, std::string_view title,
                   const std::vector<TOSKM::QprcEntry>& tree) {
    tosk_frame::record_genayuda(std::string(process) + "|" + std::string(title) + "|" +
                                std::to_string(tree.size()));
}

std::vector<std::string> kevu_genayuda_calls() {
    return tosk_frame::genayuda_calls();
}
