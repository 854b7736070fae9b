// The employee filter of the run (payroll type and class, a re-run's employee, the
// classification range, a first-payroll period) and the selections that turn it into the
// employee queue WEP.QEMP.
#include <string>

#include "common/bram.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/wdum.h"
#include "payroll/run/run.h"
#include "payroll/ruvak.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/text.h"

namespace payroll_run {

namespace {

// Types, keywords and flags go through this before they are compared, so "Web" and "WEB" take the
// same branch.
std::string up_employee_filter(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// The classification keywords and the employee column each one ranges over; UBICACION and
// PROYECTO keep the two blanks their statements have always had.
struct Keyword {
    // Accepted spellings, in upper case because find_keyword raises only the text it is given.
    // Slots not filled are null.
    const char* names[3];
    // The bare column name, which is also the key by which ARMA_FILTROEMP finds the entry again
    // for a stored range, so no two entries may share one.
    const char* column;
    // The lower bound's text up to its operator; range_condition puts the quoted value straight
    // after it.
    const char* lower_form;
};
const Keyword kKeywords[] = {
    {{"AREA"}, "AREA", " EMP.AREA >= "},
    {{"DEPARTAMENTO", "DEPTO", "DPTO"}, "DPTO", " EMP.DPTO >= "},
    {{"OFICIO"}, "OFICIO", " EMP.OFICIO >= "},
    {{"CCOSTOS", "CCOSTO"}, "CCOSTO", " EMP.CCOSTO >= "},
    {{"RELACION SINDICAL"}, "REL_SINDICAL", " EMP.REL_SINDICAL >= "},
    {{"RELACION LABORAL"}, "REL_LABORAL", " EMP.REL_LABORAL >= "},
    {{"GRUPO"}, "GRUPO", " EMP.GRUPO >= "},
    {{"SUBGRUPO"}, "SUBGRUPO", " EMP.SUBGRUPO >= "},
    {{"UBICACION"}, "UBICACION", " EMP.UBICACION  >= "},
    {{"PROYECTO"}, "PROYECTO", " EMP.PROYECTO  >= "},
};

// Returns a pointer into the static table, valid for the whole run, or null for an unknown or
// empty keyword. Blanks around the keyword and its case do not matter.
const Keyword* find_keyword(std::string_view keyword) {
    std::string k = rt::upper(rt::trim(keyword));
    for (const Keyword& kw : kKeywords) {
        for (const char* n : kw.names) {
            // The null test comes first: comparing a std::string with a null pointer is undefined.
            if (n && k == n) return &kw;
        }
    }
    return nullptr;
}

// " EMP.AREA >= 'A' AND  EMP.AREA <= 'C'": both bounds through the literal helper.
std::string range_condition(const Keyword& kw, std::string_view desde, std::string_view hasta) {
    // Both ends belong to the range. The text carries no leading AND, so the caller joins it to
    // what stands before.
    return std::string(kw.lower_form) + FNSQLFMT(rt::clip(desde)) + " AND " + " EMP." + kw.column +
           " <= " + FNSQLFMT(rt::clip(hasta));
}

// The web host's classification: ranges "keyword|from|to" separated by ";". An empty text
// is no range.
bool parse_web_ranges(std::string_view text, std::vector<ClassificationRange>& out,
                      std::string& why) {
    std::string all = rt::trim(text);
    std::size_t p = 0;
    // p may equal the size: in "AREA|A|C;" the separator is at 8, p becomes 9, the last item is
    // empty and is skipped, and the loop ends with one range.
    while (p <= all.size() && !all.empty()) {
        std::size_t e = all.find(';', p);
        std::string item =
            rt::trim(all.substr(p, e == std::string::npos ? std::string::npos : e - p));
        if (!item.empty()) {
            std::size_t a = item.find('|');
            std::size_t b = a == std::string::npos ? a : item.find('|', a + 1);
            const Keyword* kw = a == std::string::npos ? nullptr : find_keyword(item.substr(0, a));
            // Exactly two bars are required. "AREA|A|C" has them at 4 and 6, which gives "A" and
            // "C"; a third bar is refused, so a bound cannot contain one.
            if (!kw || b == std::string::npos || item.find('|', b + 1) != std::string::npos) {
                why =
                    "LIQUIDACION NO REALIZADA: el filtro WEB debe ser una lista de rangos "
                    "\"clasificación|desde|hasta\" separados por \";\" con clasificaciones "
                    "conocidas; se recibió: " +
                    item;
                // Ranges accepted before the bad item stay in out; the false result is what tells
                // the caller to stop.
                return false;
            }
            // The table's column is stored, not the keyword received: "DEPTO|1|5" and "DPTO|1|5"
            // both give DPTO.
            out.push_back({kw->column, rt::trim(item.substr(a + 1, b - a - 1)),
                           rt::trim(item.substr(b + 1))});
        }
        if (e == std::string::npos) break;
        p = e + 1;
    }
    return true;
}

}  // namespace

}  // namespace payroll_run

namespace RUVAK {

// An unknown keyword gives an empty text; the overload with an output argument reports it as false
// instead.
std::string classification_condition(std::string_view keyword, std::string_view from,
                                     std::string_view to) {
    const payroll_run::Keyword* kw = payroll_run::find_keyword(keyword);
    return kw ? payroll_run::range_condition(*kw, from, to) : std::string();
}

}  // namespace RUVAK

namespace payroll_run {

// Fills ranges, which ARMA_FILTROEMP reads for WEB, so it has to run before the filter is built.
// On false, why holds the message for the user.
bool Run::check_classification(std::string& why) {
    ranges.clear();
    std::string k = up_employee_filter(GLO.CLASIFICA.str());
    // Running without a range has to be asked for by one of these words: an empty classification
    // matches no keyword and is refused below.
    if (k == "NO" || k == "CONVENIO") return true;
    if (k == "WEB") return parse_web_ranges(GLO.FILTRADO.str(), ranges, why);
    const Keyword* kw = find_keyword(k);
    if (!kw) {
        why = "LIQUIDACION NO REALIZADA: clasificación desconocida \"" +
              rt::clip(GLO.CLASIFICA.str()) +
              "\"; las conocidas son Area, Departamento, Depto, Dpto, Oficio, Ccostos, Ccosto, "
              "Relacion Sindical, Relacion Laboral, Grupo, Subgrupo, Ubicacion, Proyecto, WEB, "
              "CONVENIO y NO";
        return false;
    }
    ranges.push_back({kw->column, GLO.DESDE.clip(), GLO.HASTA.clip()});
    return true;
}

// Builds FILTRADO anew at each call, from GLO, ranges and the current CPR record, so it can be
// called again before each statement. The text has no WHERE and names its columns with EMP., so it
// fits both a selection from EMP and a subquery on it.
void Run::ARMA_FILTROEMP() {
    FILTRADO = " EMP.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + " AND " +
               " EMP.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM);
    // The re-run's employee is added to the other conditions, not put in their place: outside the
    // classification range he is not selected.
    if (up_employee_filter(GLO.TIPPRC.str()) == "R") {
        FILTRADO += " AND ";
        FILTRADO += " EMP.EMPLEADO = " + FNSQLFMT(GLO.E_D);
    }
    std::string k = up_employee_filter(GLO.CLASIFICA.str());
    if (k == "WEB") {
        // Only the ranges recognised when the run started; the raw text never reaches SQL.
        for (const ClassificationRange& r : ranges) {
            const Keyword* kw = nullptr;
            for (const Keyword& c : kKeywords) {
                if (r.column == c.column) kw = &c;
            }
            // Each range is joined with AND, so two on one column narrow each other: AREA A to C
            // with AREA B to D leaves B to C.
            if (kw)
                FILTRADO = rt::clip(FILTRADO) + " AND " + range_condition(*kw, r.desde, r.hasta);
        }
    } else if (k != "NO" && k != "CONVENIO") {
        FILTRADO = rt::clip(FILTRADO) + " AND ";
        const Keyword* kw = find_keyword(k);
        if (kw) {
            FILTRADO = rt::clip(FILTRADO) + range_condition(*kw, GLO.DESDE.str(), GLO.HASTA.str());
        }
    }
    // A first-payroll period takes only the employees whose first payroll is not yet done.
    if (rt::clip(CPR.TIPOPERIODO.str()) == "I") {
        FILTRADO += " AND ";
        FILTRADO += " EMP.IND_P_LIQ = " + FNSQLFMT("");
    }
}

// Queues the employee of the current EMP row, so it is called after a successful next(). The code
// is stored in upper case, the form in which PORVALORES_REPORTADOS searches the queue.
void Run::CREAR_EMP_COLA() {
    // A fresh entry, so that nothing of the employee queued before is carried into this one.
    WEP.QEMP.buffer = QempEntry{};
    WEP.QEMP.buffer.EMPLEADO = rt::upper(EMP.EMPLEADO.clip());
    WEP.QEMP.add();
}

// Adds to WEP.QEMP without emptying it: callers free it first. If the statement fails nothing is
// added, and the caller sees an empty queue.
void Run::read_employee_codes(const std::string& statement) {
    // The employee code is the second column: the declaration's surrogate id comes first.
    bool ok = EMP.send_sql(statement);
    if (ERROR_SQL(ok)) return;
    long count = 0;
    while (EMP.next()) {
        // On the desktop, events are let through after each 1000 rows so the window keeps
        // responding: 2500 rows yield twice.
        if (!is_web_host()) {
            if (++count >= 1000) {
                rt::yield_events();
                count = 0;
            }
        }
        CREAR_EMP_COLA();
    }
}

void Run::SELECT_EMP() {
    if (debugging()) debug(" Inicia SELECT_EMP Liq:CicloxEstado " + rt::clip(LIQ_CICLOXESTADO));
    SELECT = "SELECT CNSEMP, EMPLEADO FROM EMP ";
    ORDEN = " ORDER BY EMP.TIPO_NOM,EMP.CLASE_NOM,EMP.APELLIDO,EMP.EMPLEADO";
    ARMA_FILTROEMP();
    GLO.NMBEMP = "Creando Filtros ..... un momento ";
    total = 0;
    refresh_window();
    WEP.QEMP.free();
    // Kept apart from FILTRADO, which later steps rebuild: retired_pass and note_retired_left_out
    // use this copy after the employee loop.
    FILTROEMP = rt::clip(FILTRADO);
    std::string joining = " WHERE ";
    std::string c = up_employee_filter(LIQ_CICLOXESTADO);
    // With any other value no condition on ESTADO is added, and retired employees of the filter
    // are taken too.
    if (c == "S" || c == "D") {
        // The active employees, and those marked retired whose last day is in the period or
        // after it and whose settlement does not pay the days since his last payroll before
        // the period: the period pays them up to that day.
        if (leaver_rule()) {
            // The outer parentheses are needed: AND binds tighter than OR, so without them the
            // filter that follows would limit only the leavers, and active employees of every
            // payroll type would be taken.
            SELECT = rt::clip(SELECT) + " WHERE " + " (EMP.ESTADO = " + FNSQLFMT("") + " OR " +
                     paid_leaver_condition() + ")";
        } else {
            SELECT = rt::clip(SELECT) + " WHERE " + " EMP.ESTADO = " + FNSQLFMT("");
        }
        // The state condition has already opened the WHERE, so the filter continues it.
        joining = " AND ";
    }
    if (!rt::clip(FILTRADO).empty()) SELECT = rt::clip(SELECT) + joining;
    FILTRO_T = rt::clip(SELECT) + " " + rt::clip(FILTRADO) + " " + rt::clip(ORDEN);
    if (debugging())
        debug(" SELECT_EMP FILTRADO EMP  " + rt::clip(SELECT) + " " + rt::clip(FILTRADO) + " " +
              rt::clip(ORDEN));
    if (debugging()) debug(" SELECT_EMP FILTRADO EMP1 " + FILTRO_T);
    FILTRADOOTRO = FILTRO_T;
    read_employee_codes(FILTRO_T);
    if (debugging())
        debug(" RECORDS(WEP:QEMP) " + rt::num_text(WEP.QEMP.records()) + " RECORDS(QEMP) 0");
}

// Queues the filter's employees who have novelties in the period, reading EMP itself because it
// skips blank codes and repeated ones. The order is whatever the database returns, as no ORDER BY
// is given.
void Run::PORVALORES_REPORTADOS() {
    WEP.QEMP.free();
    FILTRADO.clear();
    ARMA_FILTROEMP();
    SELECT = "SELECT CNSEMP, EMPLEADO FROM EMP WHERE " + rt::clip(FILTRADO) + " AND " +
             " EMP.EMPLEADO IN (SELECT NVN.EMPLEADO FROM NVN " + " WHERE " +
             " NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM) + "  AND " +
             " NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM) + "  AND " +
             " NVN.ANO = " + FNSQLFMT(GLO.ANO) + "  AND " + " NVN.MES = " + FNSQLFMT(GLO.MES) +
             "  AND " + " NVN.PERIODO = " + FNSQLFMT(GLO.PRD) + "  AND " + " NVN.OPERACION <> " +
             FNSQLFMT("5") + ")";
    // With "S" the novelties are not asked for: this statement replaces the one above and takes
    // everyone in the filter.
    if (rt::clip(LIQ_PRDVRSINNVN) == "S") SELECT = "SELECT * FROM EMP WHERE " + rt::clip(FILTRADO);
    if (debugging()) debug("Por PorValores_Reportados FILTRADO " + rt::clip(SELECT));
    FILTRADOOTRO = SELECT;
    bool ok = EMP.send_sql(SELECT);
    if (ERROR_SQL(ok)) return;
    while (EMP.next()) {
        std::string code = EMP.EMPLEADO.clip();
        if (code.empty()) continue;
        GLO.NMBEMP = "Verificando nvn del empleado " + code + " WDUM:C1 " + WDUM.C1.clip();
        refresh_window();
        // Raised as CREAR_EMP_COLA stores it, so codes differing only in case, "a12" and "A12",
        // are queued once.
        std::string key = rt::upper(code);
        if (WEP.QEMP.get_first([&](const QempEntry& e) { return e.EMPLEADO.clip() == key; })) {
            continue;
        }
        CREAR_EMP_COLA();
        trace_line(" por valores reportados empleado WEPQEMP:EMPLEADO " +
                   WEP.QEMP.buffer.EMPLEADO.str() + " records(WEP:QEMP) " +
                   rt::num_text(WEP.QEMP.records()) + " LIQ:PrdVRSinNVN " + LIQ_PRDVRSINNVN);
    }
}

}  // namespace payroll_run

namespace RUVAK {

// condition is written only when the keyword is known; on false it keeps what the caller had in
// it.
bool classification_condition(std::string_view keyword, std::string_view from, std::string_view to,
                              std::string& condition) {
    const payroll_run::Keyword* kw = payroll_run::find_keyword(keyword);
    if (!kw) return false;
    condition = payroll_run::range_condition(*kw, from, to);
    return true;
}

}  // namespace RUVAK
