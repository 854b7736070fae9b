#include "data/writer_locks.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "data/globals.h"
#include "runtime/sql.h"
#include "runtime/text.h"

namespace data {

namespace {

// The scopes the calling thread's writer locks hold, one entry per holding.
thread_local std::vector<std::string> t_held_scopes;

bool thread_holds(const std::string& scope) {
    return std::find(t_held_scopes.begin(), t_held_scopes.end(), scope) != t_held_scopes.end();
}

std::string lower_ascii(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
}

}  // namespace

LockAsk company_units(const std::string& scope, const std::string& company) {
    return {scope, "SELECT " + rt::sql_text_literal(company) + " AS UNIDAD"};
}

LockAsk employee_units(const std::string& scope, const std::string& employees) {
    return {scope, "SELECT EMP.EMPLEADO AS UNIDAD FROM EMP WHERE " + employees};
}

LockAsk one_unit(const std::string& scope, const std::string& unit) {
    return {scope, "SELECT " + rt::sql_text_literal(unit) + " AS UNIDAD"};
}

WriterLocks::~WriterLocks() {
    release();
}

WriterLocks::Outcome WriterLocks::take(const std::string& process,
                                       const std::vector<LockAsk>& asks) {
    release();
    holder_ = RunLockHolder{};
    scope_.clear();
    why_.clear();
    held_ = false;
    for (const LockAsk& ask : asks) {
        if (thread_holds(ask.scope)) continue;
        auto lock = std::make_unique<RunLock>();
        const Outcome got = lock->take_units(rt::thread_connection(), process, ask.scope,
                                             WEP.USUARIO.clip(), ask.units);
        if (got != Outcome::Taken) {
            scope_ = ask.scope;
            holder_ = lock->holder();
            why_ = lock->why();
            held_ = got == Outcome::Held;
            release();
            return got;
        }
        locks_.push_back(std::move(lock));
        scopes_.push_back(ask.scope);
        t_held_scopes.push_back(ask.scope);
    }
    return Outcome::Taken;
}

std::string WriterLocks::refusal() const {
    if (scope_.empty()) return {};
    if (!held_) return "no se pudo tomar el bloqueo de " + scope_ + ": " + why_;
    const std::string words = process_words(holder_.process);
    return "otro proceso (" + rt::clip(holder_.process) + ") tiene " + scope_ + " (" +
           (words.empty() ? std::string() : words + "; ") + holder_text(holder_) +
           "); espere a que termine";
}

void WriterLocks::release() {
    for (auto& lock : locks_) lock->release();
    locks_.clear();
    for (const std::string& s : scopes_) {
        const auto it = std::find(t_held_scopes.begin(), t_held_scopes.end(), s);
        if (it != t_held_scopes.end()) t_held_scopes.erase(it);
    }
    scopes_.clear();
}

int hold_month_records(MonthRecordsLock& lock, const std::string& process, const std::string& what,
                       const std::string& year, const std::string& month, std::int32_t calendar,
                       std::string& why) {
    why.clear();
    const auto outcome = lock.take(rt::thread_connection(), MonthRecordsLock::Side::Reader, process,
                                   year, month, WEP.USUARIO.clip());
    if (outcome == RunLock::Outcome::Held) {
        const RunLockHolder& h = lock.holder();
        why = what + " no se hace mientras la autoliquidación de " + year + "/" + month +
              " está en curso" + (h.process.empty() ? std::string() : " (" + holder_text(h) + ")") +
              "; espere a que termine";
        return 4;
    }
    if (outcome == RunLock::Outcome::Failed) {
        why = "no se pudo tomar el bloqueo de los registros de autoliquidación de " + year + "/" +
              month + ": " + lock.why();
        return 5;
    }
    const long unfinished = lock.unfinished(calendar);
    if (unfinished < 0) {
        why = "no se pudo leer el estado de la autoliquidación de " + year + "/" + month + ": " +
              lock.why();
        lock.release();
        return 5;
    }
    if (unfinished > 0) {
        why = "la autoliquidación de " + year + "/" + month + " no terminó: ejecútela de nuevo (" +
              std::to_string(unfinished) +
              (unfinished == 1 ? " empleado quedó" : " empleados quedaron") + " a medias; " + what +
              " no se hace)";
        lock.release();
        return 1;
    }
    return 0;
}

std::string process_words(const std::string& process) {
    static const struct {
        const char* key;
        const char* words;
    } kKnown[] = {
        {"o_lqd", "liquidación de nómina"},
        {"ldfnw", "liquidación definitiva"},
        {"importar", "importación de datos"},
        {"demla:wiccontmlq", "contabilización de la nómina"},
        {"demla:wiccontlqe", "contabilización de liquidaciones definitivas"},
        {"demla:wiccontmua", "contabilización de la PILA"},
        {"demla:wiccontnvn", "contabilización de novedades"},
        {"demla:wiccontaje", "contabilización de ajustes"},
        {"demla:wiccontchq", "contabilización de cheques y transferencias"},
        {"demla:wiccontrev_dis_mlq", "reversión y distribución de la nómina"},
        {"tosk:autorizaciones", "autorización de pagos"},
        {"tosk:winrptautoriza", "informe de pagos autorizados"},
        {"demla:prvcco_sm", "contabilización de provisiones"},
        {"tosk:ajusprvcco", "ajuste de provisiones"},
        {"demla:winplanomcn", "exportación contable"},
        {"demla:winplano", "exportación contable especial"},
        {"tosk4:wingenmua_17", "generación de la planilla integrada"},
        {"tosk4:winexpmua_17", "archivo plano PILA"},
        {"beno2:liquidar", "autoliquidación"},
        {"tosk:wiccierreecse", "cierre del consolidado de vacaciones"},
        {"beno2:aut506", "cierre del período de autoliquidación"},
        {"cierreautoliquidacion", "cierre del período de autoliquidación"},
    };
    const std::string key = lower_ascii(rt::clip(process));
    for (const auto& k : kKnown) {
        if (key == k.key) return k.words;
    }
    return {};
}

}  // namespace data
