// The search of a concept's variable for the current employee: the rule rows of the
// concept and variable are tried in relation-then-argument order, from the cache when it
// is loaded and from the table otherwise, and the first row that applies to the employee
// decides.
#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "common/bram.h"
#include "common/conceptvars.h"
#include "common/conceptvars/cache_index.h"
#include "common/conceptvars/relations.h"
#include "common/conceptvars/search.h"
#include "common/params_kept.h"
#include "data/globals.h"
#include "data/tables/cvr.h"
#include "data/tables/cvrv.h"
#include "data/tables/emp.h"
#include "data/tables/ogr.h"
#include "runtime/text.h"

using conceptvars::KeptMatch;
using conceptvars::Relations;
using conceptvars::warn_missing;

namespace {

// The entries of the cache for one concept and variable that can apply to the employee
// in EMP's buffer, in the cache's order: the first one found by the lookup key, then every
// following entry while `same` holds, less the rows of relation "EM" that name another
// employee (their row test could not match). Returns how many were left out that way.
// `per_employee` is set when the rows of relation "EM" of the employee were among them.
template <class Same, class Visit>
long walk_cache(std::string_view lookup_concept, std::string_view variable_key, Same same,
                Visit visit, bool* per_employee = nullptr) {
    const auto& entries = GLO.QCVR.entries();
    QcvrEntry probe;
    probe.CONCEPTO = lookup_concept;
    probe.VARIABLE_ = variable_key;
    // The index knows where each pair begins; without it, a search in the cache's order.
    std::size_t first = 0;
    auto it =
        conceptvars::indexed_first(probe.CONCEPTO.str(), probe.VARIABLE_.str(), first)
            ? entries.begin() + static_cast<std::ptrdiff_t>(first)
            : std::lower_bound(entries.begin(), entries.end(), probe, qcvr_concept_variable_less);
    if (it == entries.end() || !(it->CONCEPTO == probe.CONCEPTO) ||
        !(it->VARIABLE_ == probe.VARIABLE_) || !same(*it)) {
        return 0;
    }
    const conceptvars::PairRows* rows =
        conceptvars::indexed_pair(static_cast<std::size_t>(it - entries.begin()));
    if (per_employee) *per_employee = !rows || !rows->by_employee.empty();
    if (!rows) {
        for (; it != entries.end() && same(*it); ++it) {
            if (!visit(*it)) break;
        }
        return 0;
    }
    static const std::vector<std::size_t> none;
    auto mine_it = rows->by_employee.find(conceptvars::employee_key(EMP.EMPLEADO.str()));
    const std::vector<std::size_t>& mine =
        mine_it == rows->by_employee.end() ? none : mine_it->second;
    // The two lists are each in the cache's order: merged, they visit the rows in it.
    auto a = rows->others.begin();
    auto b = mine.begin();
    while (a != rows->others.end() || b != mine.end()) {
        bool from_others = b == mine.end() || (a != rows->others.end() && *a < *b);
        std::size_t pos = from_others ? *a++ : *b++;
        if (!visit(entries[pos])) break;
    }
    return static_cast<long>(rows->count - rows->others.size() - mine.size());
}

// The warning about a variable the concept should have and has not.
void trace_missing(std::string_view concept_code, std::string_view variable) {
    trace_line(" Para el Concepto " + std::string(concept_code) + " La Variable " +
               std::string(variable) + " No esta Definida " + " !! DEBE DEFINIRLA !! ");
}

struct VarCptGen {
    std::string_view CONCEPTO, VARIABLE;
    std::uint8_t WARN = 0;
    std::string RESULTADO;
    long FILAS = 0;  // rows of the concept and variable looked at (only whether any were counts)
    // What the rows looked at read of the employee, and whether the search can be kept (a
    // grouping row reads the database and may trace).
    KeptMatch* reading = nullptr;
    bool keepable = true;

    // Relation "OG": whether the row's value counts for the employee, by the employee's
    // membership of the grouping named in the row's argument.
    bool GRUPO(std::string_view argument, std::string_view value) {
        std::string var(VARIABLE);
        if (rt::clip(var).empty()) return false;
        bool excluye = rt::instring("%E%", var) > 0;
        bool con_dato = rt::instring("%D%", var) > 0;
        rt::OpenedHere ogr(OGR);
        std::string stmt = "SELECT * FROM OGR  WHERE  OGR.OFICIO      = " + FNSQLFMT(EMP.EMPLEADO) +
                           " AND " + " OGR.AGRUPACION  = " + FNSQLFMT(argument);
        if (con_dato) stmt += " AND " + std::string(" OGR.DATO  = ") + FNSQLFMT(value);
        bool existe = false;
        if (!OGR.send_sql(stmt)) {
            full_sql_stop(stmt, " OGR ");
        } else {
            existe = OGR.next();
        }
        bool cuenta = excluye ? !existe : existe;
        if (WARN) {
            trace_line(" loc:CvrArgumento " + rt::clip(argument) + " loc:tpdato " +
                       (con_dato ? "D" : "") + " Error# " + (existe ? "0" : "1") + " CvrVariable " +
                       var);
            if (cuenta) trace_line(" Loc:DatCVR S");
        }
        return cuenta;
    }

    // One rule row: true when it ends the search (it applies and its value is not blank).
    bool FILA(std::string_view relation, std::string_view argument, std::string_view value) {
        ++FILAS;
        std::string code = rt::upper(rt::clip(relation));
        std::string dato(value);
        if (code == "OG") {
            keepable = false;
            if (!GRUPO(argument, value)) dato.clear();
        }
        std::string employee = conceptvars::related_value(Relations::Concept, code, argument);
        if (reading && conceptvars::reads_employee(Relations::Concept, code))
            reading->reads.emplace_back(code, employee);
        if (conceptvars::argument_matches(argument, employee)) RESULTADO = rt::clip(dato);
        return !RESULTADO.empty();
    }

    void CACHE(bool* per_employee = nullptr) {
        std::string concept_clip = rt::clip(CONCEPTO);
        std::string variable_key = rt::upper(rt::clip(VARIABLE));
        FILAS += walk_cache(
            rt::upper(concept_clip), variable_key,
            [&](const QcvrEntry& e) {
                return e.CONCEPTO == concept_clip && e.VARIABLE_ == variable_key;
            },
            [&](const QcvrEntry& e) {
                return !FILA(e.RELACION.str(), e.ARGUMENTO.str(), e.DATO.str());
            },
            per_employee);
    }

    void TABLA() {
        std::string stmt = " Select * from CVR  WHERE  CVR.CONCEPTO = " + FNSQLFMT(CONCEPTO) +
                           " AND " + " CVR.VARIABLE_ = " + FNSQLFMT(VARIABLE) +
                           " ORDER BY CVR.RELACION,CVR.ARGUMENTO";
        if (!CVR.send_sql(stmt)) {
            web_aware_sql_failure(stmt);
            return;
        }
        while (CVR.next()) {
            if (FILA(CVR.RELACION.str(), CVR.ARGUMENTO.str(), CVR.DATO.str())) break;
        }
    }

    // The search in the cache, its result kept in `list` (the matches kept for the concept
    // and variable, none of which holds for the employee as he stands).
    void KEPT_CACHE(std::vector<KeptMatch>& list) {
        KeptMatch fresh;
        reading = &fresh;
        CACHE(&fresh.per_employee);
        reading = nullptr;
        if (fresh.per_employee) fresh.employee = EMP.EMPLEADO.str();
        if (!keepable) return;
        fresh.result = RESULTADO;
        fresh.rows = FILAS;
        if (list.size() >= conceptvars::kMatchesPerPair) list.erase(list.begin());
        list.push_back(std::move(fresh));
    }

    // `kept`: the kept matches of the concept and variable, when they are kept.
    std::string run(std::vector<KeptMatch>* kept) {
        if (GLO.QCVR.records() > 0) {
            // The cache's route leaves CVR as it is.
            if (kept) {
                KEPT_CACHE(*kept);
            } else {
                CACHE();
            }
            if (FILAS == 0 && WARN) warn_missing(CONCEPTO, VARIABLE);
        } else {
            rt::OpenedHere cvr(CVR);
            TABLA();
            if (FILAS == 0 && WARN) warn_missing(CONCEPTO, VARIABLE);
        }
        return std::move(RESULTADO);
    }
};

struct VarCptvGen {
    std::string_view CONVENIO, CONCEPTO, VARIABLE;
    std::uint8_t WARN = 0;
    std::string RESULTADO;
    long FILAS = 0;

    // One rule row: the first that applies ends the search, whatever its value.
    bool FILA(std::string_view relation, std::string_view argument, std::string_view value) {
        ++FILAS;
        std::string code = rt::upper(rt::clip(relation));
        std::string employee = conceptvars::related_value(Relations::Agreement, code, argument);
        if (!conceptvars::argument_matches(argument, employee)) return false;
        RESULTADO = rt::clip(value);
        return true;
    }

    void CACHE() {
        std::string concept_clip = rt::clip(CONCEPTO);
        std::string variable_key = rt::upper(rt::clip(VARIABLE));
        FILAS += walk_cache(
            concept_clip, variable_key,
            [&](const QcvrEntry& e) {
                return e.CONCEPTO == concept_clip && e.VARIABLE_ == variable_key;
            },
            [&](const QcvrEntry& e) {
                return !FILA(e.RELACION.str(), e.ARGUMENTO.str(), e.DATO.str());
            });
    }

    void TABLA() {
        std::string stmt = "Select * from CVRV  WHERE CVRV.CONVENIO = " + FNSQLFMT(CONVENIO) +
                           " AND " + "CVRV.CONCEPTO = " + FNSQLFMT(CONCEPTO) + " AND " +
                           "CVRV.VARIABLE_ = " + FNSQLFMT(VARIABLE);
        if (!CVRV.send_sql(stmt)) {
            coded_stop();
            return;
        }
        while (CVRV.next()) {
            if (FILA(CVRV.RELACION.str(), CVRV.ARGUMENTO.str(), CVRV.DATO.str())) break;
        }
    }

    std::string run() {
        bool cache = GLO.QCVR.records() > 0;
        rt::OpenedHere cvrv(CVRV, !cache);
        if (cache) {
            CACHE();
        } else {
            TABLA();
        }
        if (FILAS == 0 && WARN) trace_missing(CONCEPTO, VARIABLE);
        return RESULTADO;
    }
};

}  // namespace

namespace conceptvars {

// With no row of the concept and variable looked at, asked to warn: the warning when the
// parameter activates it. No caller reads VSV's buffer after a search (nothing outside the
// named parameters' own reads does): the parameter is read as a site parameter.
void warn_missing(std::string_view concept_code, std::string_view variable) {
    thread_local params::SiteParameter activar(
        "ActivarCVROBL", "Activar CVR Variables Obligatorias", "Alfanumerica", "N");
    std::string obligatorias = activar.value();
    if (rt::upper(rt::clip(obligatorias)) == "S") trace_missing(concept_code, variable);
}

const KeptMatch* find_kept(const std::vector<KeptMatch>& list) {
    for (const KeptMatch& m : list) {
        if (m.per_employee && m.employee != EMP.EMPLEADO.str()) continue;
        bool same = true;
        for (const auto& [code, value] : m.reads) {
            if (related_value(Relations::Concept, code, {}) != value) {
                same = false;
                break;
            }
        }
        if (same) return &m;
    }
    return nullptr;
}

std::string search(std::string_view concept_code, std::string_view variable, std::uint8_t warn,
                   std::vector<KeptMatch>* kept) {
    VarCptGen p;
    p.CONCEPTO = concept_code;
    p.VARIABLE = variable;
    p.WARN = warn;
    return p.run(kept);
}

}  // namespace conceptvars

std::string VARCPTVGEN(std::string_view agreement, std::string_view concept_code,
                       std::string_view variable, std::uint8_t warn) {
    VarCptvGen p;
    p.CONVENIO = agreement;
    p.CONCEPTO = concept_code;
    p.VARIABLE = variable;
    p.WARN = warn;
    return p.run();
}
