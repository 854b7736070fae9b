// The provision posting's loads: the parameters and their vouchers, the concept groupings
// of the bases, the occupation groups, the employees of the periods with the leavers'
// window, and the concepts of the hours for distribution by concepts.
#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cad.h"
#include "data/tables/cpc.h"
#include "data/tables/emp.h"
#include "data/tables/lqe.h"
#include "data/tables/ogr.h"
#include "data/tables/ppr.h"
#include "data/tables/wdum.h"
#include "data/weplo.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {
using prv::commercial;
using prv::up;
// Rebuilds QCCAD from the concepts of the AGRUPHRSDIST grouping. The list is emptied before the
// option is tested, so with the option off it ends empty instead of keeping an earlier load. Rows
// with a blank concept are left out by the query.
void PrvCcoSm::CARGA_QCCAD() {
    QCCAD.clear();
    if (up(opt("Tosk:MLQDistrbCPT")) != "S") return;
    const std::string sql =
        " SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(AGRUPHRSDIST) + " AND " +
        " CAD.CONCEPTO <> " + FNSQLFMT(" ");
    rt::OpenedHere c(CAD);
    CAD.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (CAD.next()) {
        GLO.DESCRIP = " Cargando CAD " + CAD.CONCEPTO.clip();
        CadEntry e{CAD.AGRUPACION.clip(), CAD.CONCEPTO.clip(), CAD.SIGNO.clip(), CAD.PORCENT};
        // The query has no ORDER BY; the order by CONCEPTO comes from this insertion. An equal
        // concept goes after those already held: with 010 and 020 in the list, a second 010 lands
        // between them.
        auto at = std::upper_bound(QCCAD.begin(), QCCAD.end(), e, [](const auto& a, const auto& b) {
            return a.CONCEPTO < b.CONCEPTO;
        });
        QCCAD.insert(at, e);
    }
    rt::clear_error();
}

// Reads the parameters of the type in GLO.TIPPRV, narrowed to one voucher when TpCbte is P, then
// deals with an earlier posting. It returns false when BUSCA_MCN_ANTERIOR does or when the user
// declines the deletion; only the second case also sets refused and adds a load failure.
bool PrvCcoSm::CARGARPPR() {
    // Starting values chosen so that the first kept code replaces both ends. Codes 010, 025 and
    // 007 leave PPRINI at 007 and PPRFIN at 025. With no row kept, PPRINI stays ZZZZ and PPRFIN
    // empty.
    PPRINI = "ZZZZ";
    PPRFIN.clear();
    NPPRINI = NPPROTRO = 0;
    QPPR.clear();
    QLCBT.clear();
    std::string sql = " SELECT * FROM PPR   WHERE  PPR.TIPO = " + FNSQLFMT(GLO.TIPPRV.str());
    if (TpCbte == "P") sql += " AND  PPR.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    sql += " ORDER BY PPR.CODIGO ";
    trace_line(" FILTRADO PPR " + sql);
    {
        rt::OpenedHere p(PPR);
        PPR.send_sql(sql);
        if (ERROR_SQL(sql)) return true;
        while (PPR.next()) {
            GLO.DESCRIP = PPR.CODIGO.clip() + " " + PPR.DESCRIPCION.clip();
            const bool by_ini = up(PPR.CUENTA.str()) == "%PINI%";
            // When distributing by %PINI%, parameters with another account are traced and dropped
            // before the counters below, so NPPROTRO stays 0 in that mode.
            if (DISTINI && !by_ini) {
                trace_line(" Va Distribuir Por Ini y para TIPO " + PPR.TIPO.str() + " CODIGO " +
                           PPR.CODIGO.str() + " GRUPO " + PPR.GRUPO.str() + " AGRUP_TRAB " +
                           PPR.AGRUPA_TRA.str() + " La Cuenta No esta Definida como %PINI%");
                continue;
            }
            if (by_ini) {
                NPPRINI++;
            } else {
                NPPROTRO++;
            }
            // This test comes after the counting, so a row without a grouping is in NPPRINI or
            // NPPROTRO but not in QPPR. Three rows with one of them lacking it give a counter sum
            // of 3 and two entries in QPPR.
            if (PPR.AGRUPA_SU.clip().empty()) {
                // Said in the office's words; the row's table to the trace alone.
                const std::string words = "El parámetro de provisión " + PPR.CODIGO.clip() + " (" +
                                          PPR.DESCRIPCION.clip() +
                                          ") no tiene la agrupación de conceptos de su base: "
                                          "revise su agrupación de conceptos";
                show_notice(words, "Revise", rt::Icon::Exclamation,
                            words + " (PPR " + PPR.TIPO.clip() + ")");
                continue;
            }
            // The range is compared as upper-case text, character by character, so code 10 sorts
            // before code 9.
            const std::string code = up(PPR.CODIGO.str());
            if (code < PPRINI) PPRINI = code;
            if (code > PPRFIN) PPRFIN = code;
            const std::string voucher = PPR.COMPROBANTE.clip();
            trace_line("      PPR:COMPROBANTE " + voucher);
            // Keeps each voucher once, in the order of the parameter codes that first name it.
            if (std::find(QLCBT.begin(), QLCBT.end(), voucher) == QLCBT.end()) {
                QLCBT.push_back(voucher);
                trace_line("      ADD QLCBT:COMPROBANTE " + voucher + " PPR:COMPROBANTE " +
                           voucher);
            }
            // PPR holds only the current row, which the next read replaces, so the row is kept as
            // a snapshot.
            QPPR.push_back(PPR.snapshot());
            out->parameters.push_back(PPR.CODIGO.clip());
        }
        rt::clear_error();
    }
    trace_line(" RECORDS(QLCBT) ," + std::to_string(QLCBT.size()));
    // The earlier posting of these periods is found and, when the user agrees, deleted.
    CBTEFILTRO.clear();
    // CBTEFILTRO was just cleared, so with no voucher collected it stays empty when the search for
    // the earlier posting runs.
    if (!QLCBT.empty()) ARMA_CBTEFILTRO();
    GLO.DESCRIP = " Inicio BORRAR MCN ";
    if (!BUSCA_MCN_ANTERIOR()) return false;
    if (earlier_found) {
        // On a web host nobody is asked: the fact is traced and the run goes on to Procese_queue,
        // as it does after a yes on the desktop. A no leaves before Procese_queue is reached.
        if (!is_web_host()) {
            if (!rt::go_on("Borra Contabilización - Continua?", "Contabilización Existe",
                           rt::Icon::Question, rt::Buttons::OkNo)) {
                show_notice("La contabilización ya existe y no se borró", "Proceso No Realizado",
                            rt::Icon::Hand);
                refused = true;
                out->load_failures.push_back("La contabilización ya existe y no se borró");
                return false;
            }
        } else {
            trace_line(" verifique Borrado Contabilizacion");
        }
    }
    Procese_queue();
    GLO.DESCRIP = " Fin BORRAR MCN ";
    return true;
}

// Loads into QCADL the concepts of every distinct base grouping of the selected parameters. The
// names are read in full first, so WDUM is finished with before CAD is opened. QCADL is not
// emptied here: a second call on a filled list would double its entries.
void PrvCcoSm::CARGA_AGRUPA_SU() {
    std::string sql =
        " SELECT DISTINCT PPR.AGRUPA_SU FROM PPR   WHERE  PPR.TIPO = " + FNSQLFMT(GLO.TIPPRV.str());
    if (TpCbte == "P") sql += " AND  PPR.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    sql += " ORDER BY PPR.AGRUPA_SU ";
    std::vector<std::string> groupings;
    {
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (WDUM.next()) groupings.push_back(WDUM.C1.clip());
        rt::clear_error();
    }
    for (const std::string& g : groupings) {
        const std::size_t before = QCADL.size();
        CARGA_QCADL(g);
        // Only a grouping that brought in at least one concept is reported. If QCADL holds 5
        // entries before the call and still 5 after it, the grouping is left out.
        if (QCADL.size() > before) out->groupings.push_back(g);
    }
}

void PrvCcoSm::CARGA_QCADL(const std::string& grouping) {
    const std::string sql = "SELECT * FROM CAD  WHERE  CAD.AGRUPACION = " + FNSQLFMT(grouping) +
                            " AND " + " CAD.CONCEPTO <> " + FNSQLFMT(" ");
    rt::OpenedHere c(CAD);
    CAD.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (CAD.next()) {
        GLO.DESCRIP = " Cargando CAD " + CAD.CONCEPTO.clip();
        CadEntry e{CAD.AGRUPACION.clip(), CAD.CONCEPTO.clip(), CAD.SIGNO.clip(), CAD.PORCENT};
        // Sorted by concept alone, across groupings. A concept found in two groupings gives two
        // neighbouring entries, the one loaded first standing first, so a reader must check
        // AGRUPACION as well.
        auto at = std::upper_bound(QCADL.begin(), QCADL.end(), e, [](const auto& a, const auto& b) {
            return a.CONCEPTO < b.CONCEPTO;
        });
        QCADL.insert(at, e);
    }
    rt::clear_error();
}

// Loads the occupations of each distinct pair of worker grouping and value. It must run before
// CARGA_QEMP, which builds its query according to whether QOGR is empty.
void PrvCcoSm::CARGA_AGRUPA_TRA() {
    std::string sql = "SELECT DISTINCT PPR.AGRUPA_TRA,PPR.DATO FROM PPR   WHERE  PPR.TIPO = " +
                      FNSQLFMT(GLO.TIPPRV.str());
    if (TpCbte == "P") sql += " AND  PPR.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    sql += " ORDER BY PPR.AGRUPA_TRA,PPR.DATO";
    std::vector<std::pair<std::string, std::string>> rows;
    {
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (WDUM.next()) rows.emplace_back(WDUM.C1.clip(), WDUM.C2.clip());
        rt::clear_error();
    }
    for (const auto& [g, v] : rows) {
        // A parameter without a worker grouping adds no occupations. If none has one, QOGR gains
        // nothing here.
        if (!g.empty()) CARGA_QOGR(g, v);
    }
}

// Appends the occupations of one grouping and value to QOGR and re-sorts the whole list, so it is
// in order after each successful call.
void PrvCcoSm::CARGA_QOGR(const std::string& grouping, const std::string& value) {
    const std::string sql = "SELECT * FROM OGR  WHERE  OGR.AGRUPACION = " + FNSQLFMT(grouping) +
                            " AND " + " OGR.DATO = " + FNSQLFMT(value) +
                            " ORDER BY OGR.OFICIO,OGR.AGRUPACION,OGR.DATO";
    rt::OpenedHere o(OGR);
    OGR.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (OGR.next()) {
        // The three parts are stored in upper case, so the sort does not depend on how the table
        // writes them.
        OgrEntry e{up(OGR.OFICIO.str()), up(OGR.AGRUPACION.str()), up(OGR.DATO.str())};
        QOGR.push_back(e);
        out->occupation_groups.push_back(e.AGRUPACION + " " + e.DATO + " " + e.OFICIO);
        dbg(" CARGANDO OGR, AGRUPACION " + grouping + " DATO " + value + " EMPLEADO " + e.OFICIO +
            " ERROR " + rt::error_text());
    }
    // In key order once all are in, each equal key in its arrival order.
    std::stable_sort(QOGR.begin(), QOGR.end(), ogr_order);
    rt::clear_error();
}

// Builds QEMP from the employees selected, skipping leavers outside the window or without a
// settlement in the periods. TEMP is the number of rows read and NEMP the number reached so far,
// skipped ones included, so neither tells how many were kept.
void PrvCcoSm::CARGA_QEMP() {
    NEMP = 0;
    rt::OpenedHere em(EMP);
    TEMP = 0;
    std::string order = " ORDER BY EMP.APELLIDO,EMP.EMPLEADO";
    if (!GLO.ORDEN.clip().empty()) order = " ORDER BY " + GLO.ORDEN.clip() + ",EMP.APELLIDO";
    // Only the filter this run built from a structured range reaches the statement.
    const std::string filter = rt::clip(built_filter);
    std::string sql = "SELECT * FROM EMP";
    // The range of payroll type and class applies only when no occupations were loaded. Otherwise
    // employees of all classes are read, limited by the built filter if there is one.
    if (QOGR.empty()) {
        // DRIVERPEGAR supplies the database's concatenation operator, with || when it is blank.
        // Type 1 and class 02 are compared as the text 102 against CLASEMIN and CLASEMAX.
        const std::string cat = GLO.DRIVERPEGAR.clip().empty() ? "||" : GLO.DRIVERPEGAR.clip();
        sql += " WHERE  EMP.TIPO_NOM " + cat + " EMP.CLASE_NOM  >= " + FNSQLFMT(CLASEMIN) +
               " AND  EMP.TIPO_NOM " + cat + " EMP.CLASE_NOM <= " + FNSQLFMT(CLASEMAX);
        if (!filter.empty()) sql += " AND " + filter;
    } else if (!filter.empty()) {
        sql += " WHERE " + filter;
    }
    sql += " " + rt::clip(order);
    dbg(" FILTRADO EMP " + sql + " LOC:DEBUGEMP " + DEBUGEMP);
    // Every row is read before any is worked on, as it comes from the database, each kept
    // as its cells only.
    EMP.send_sql_streaming(sql);
    if (ERROR_SQL(sql)) return;
    std::vector<LineCells> rows;
    while (EMP.next()) rows.push_back(employee_cells());
    rt::clear_error();
    TEMP = static_cast<long>(rows.size());
    for (LineCells& row : rows) {
        // Puts the kept cells back into EMP, because the checks and the methods called below read
        // the employee from there. The copy is then emptied, so the rows already handled do not
        // stay in memory through the loop.
        restore_employee(row);
        row = LineCells{};
        if (!rt::clip(DEBUGEMP).empty()) DEBUG = rt::clip(DEBUGEMP) == EMP.EMPLEADO.clip() ? 1 : 0;
        TOSK::MOD.NMBTRB = EMP.APELLIDO.clip() + " " + EMP.NOMBRE.clip() + " " + EMP.EMPLEADO.str();
        GLO.DESCRIP = " Cargando emp " + EMP.EMPLEADO.str();
        ++NEMP;
        limiteRetiro = static_cast<long>(rt::to_number(opt("DEMLA:limiteRetiro")));
        if (limiteRetiro < 1) limiteRetiro = 60;
        // The earliest retirement date still accepted. With a period starting on 31 March of a
        // common year and a limit of 60, it is 30 January: a leaver of 29 January is skipped, one
        // of 30 January goes on to the next checks.
        FCTROLRET = CPC.FECHAINI ? CPC.FECHAINI - limiteRetiro : rt::Date{};
        if (EMP.F_RETIRO) {
            if (FCTROLRET) {
                if (EMP.F_RETIRO < FCTROLRET) continue;
            } else if (!EMP.ESTADO.clip().empty() && EMP.F_RETIRO < CPC.FECHAINI) {
                continue;
            }
        }
        // Any non-blank state calls for proof of a settlement in the periods. With PRVCtrolSem at
        // S or M the employee stays even without it. The window test above comes first and spares
        // these queries for old leavers.
        if (!EMP.ESTADO.clip().empty()) {
            VERIFICA_RETIRADO();
            const std::string sem = up(opt("Tosk:PRVCtrolSem"));
            if (sem != "S" && sem != "M" && VERFILQE == 0) {
                if (DEBUG || rt::clip(DEBUGEMP) == EMP.EMPLEADO.clip())
                    trace_line("Error EMPLEADO " + EMP.EMPLEADO.str() +
                               " No Liquidado Por Retiro " + " Fechas del " +
                               rt::format_date(CPRFINI, "@D6.") + " al " +
                               rt::format_date(CPRFFIN, "@D6."));
                continue;
            }
        }
        EmpEntry e;
        // A false here ends the whole load, unlike the continue of the earlier checks. Employees
        // already added stay in the lists.
        if (!keep_employee(e)) return;
        // Must run just before DEVENGADOS is copied: it resets the amount to 0 for each employee,
        // so nothing carries over from the previous one.
        BUSCA_DEV();
        e.DEVENGADO = e.BASICO = DEVENGADOS;
        if (e.REGISTROSMLQ < 1) {
            e.REGISTROSMLQ = 0;
            // Called before the push, since QEMP receives a copy of the entry and later changes to
            // e would not reach it.
            CTROL_ING(e);
        }
        // QEMP, qemp_codes and out->employees grow together, so the same position means the same
        // employee. An addition to one needs the others.
        QEMP.push_back(e);
        qemp_codes.push_back(EMP.EMPLEADO.clip());
        out->employees.push_back(EMP.EMPLEADO.clip());
        dbg(" ADD QEMP QEMP:EMPLEADO " + EMP.EMPLEADO.str());
        CARGAR_QEMPB();
    }
}

// Leaves in VERFILQE whether the current EMP employee was settled in the periods. It looks in MLQ,
// then LQE, then AJE if the option asks for it, and stops at the first proof. A query that fails
// counts as no proof and the next source is tried.
void PrvCcoSm::VERIFICA_RETIRADO() {
    VERFILQE = 0;
    const std::string cat = GLO.DRIVERPEGAR.clip().empty() ? "||" : GLO.DRIVERPEGAR.clip();
    const std::string employee = FNSQLFMT(EMP.EMPLEADO.clip());
    {
        // Year, month and period are joined and compared as text. That follows the calendar only
        // while each part has a fixed width: 2023 with month 9 would sort after 2023 with month
        // 10.
        const std::string sql = "SELECT COUNT(*) FROM MLQ  WHERE  MLQ.ANO " + cat + " MLQ.MES " +
                                cat + " MLQ.PERIODO  >= " + FNSQLFMT(PRDINI) + " AND  MLQ.ANO " +
                                cat + " MLQ.MES " + cat + " MLQ.PERIODO <= " + FNSQLFMT(PRDFIN) +
                                " AND  MLQ.EMPLEADO = " + employee;
        rt::OpenedHere w(WQBS);
        WQBS.send_sql(sql);
        if (!ERROR_SQL(sql)) {
            while (WQBS.next()) {
                if (rt::to_number(WQBS.C1.str()) > 0) VERFILQE = 1;
            }
        }
        rt::clear_error();
        if (VERFILQE) return;
    }
    {
        const bool by_settlement_date = up(PrvDefLiq) == "S";
        const std::string sql = "SELECT * FROM LQE  WHERE  LQE.EMPLEADO = " + employee +
                                " AND  LQE.ESTADO   = " + FNSQLFMT("2") +
                                (by_settlement_date ? " ORDER BY LQE.EMPLEADO,LQE.F_LIQ"
                                                    : " ORDER BY LQE.EMPLEADO,LQE.F_RETIRO");
        rt::OpenedHere l(LQE);
        LQE.send_sql(sql);
        if (!ERROR_SQL(sql)) {
            while (LQE.next()) {
                const rt::Date d = commercial(by_settlement_date ? LQE.F_LIQ : LQE.F_RETIRO);
                // Both ends of the range count, and a row without a date is passed over. One
                // matching row is enough, so the reading stops there.
                if (d && !(d < CPRFINI) && !(CPRFFIN < d)) {
                    VERFILQE = 1;
                    break;
                }
            }
        }
        rt::clear_error();
        if (VERFILQE) return;
    }
    if (up(opt("TOSK:PrvProcAJE")) == "S") {
        const std::string sql = "SELECT COUNT(*) FROM AJE  WHERE  AJE.ANO_ACT " + cat +
                                " AJE.MES_ACT " + cat + " AJE.PERIODO_ACT  >= " + FNSQLFMT(PRDINI) +
                                " AND  AJE.ANO_ACT " + cat + " AJE.MES_ACT " + cat +
                                " AJE.PERIODO_ACT <= " + FNSQLFMT(PRDFIN) +
                                " AND  AJE.EMPLEADO = " + employee;
        rt::OpenedHere w(WDUM);
        WDUM.send_sql(sql);
        if (!ERROR_SQL(sql)) {
            while (WDUM.next()) {
                if (rt::to_number(WDUM.C1.str()) > 0) VERFILQE = 1;
            }
        }
        rt::clear_error();
    }
}

// Sets DEVENGADOS for the current employee from AMA, for the year and month held in TOSK::MOD. It
// stays 0 when APLIC_CREE is off, AGRUPACREE is blank, the query fails or no row matches.
void PrvCcoSm::BUSCA_DEV() {
    DEVENGADOS = 0;
    if (!APLIC_CREE || rt::clip(AGRUPACREE).empty()) return;
    // The match is by identity document, not employee code, so two employee records with the same
    // document find the same rows. VALOR_NRET must stay the first column, as the amount is taken
    // from C1.
    const std::string sql =
        " SELECT AMA.VALOR_NRET,AMA.SALARIO  FROM AMA WHERE  AMA.ANO = " +
        FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND  AMA.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip()) +
        " AND  AMA.DOCTO_IDENT = " + FNSQLFMT(EMP.DOCTO_IDENT.clip()) +
        " AND  AMA.SERVICIO IN (SELECT SERVICIO FROM SER WHERE TIPO = " + FNSQLFMT("S") + ")";
    dbg(" FILTRADO AMA PARA EL SALARIO " + sql);
    rt::OpenedHere w(WQBS);
    WQBS.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (WQBS.next()) DEVENGADOS = rt::to_number(WQBS.C1.str());
    rt::clear_error();
}

}  // namespace DEMLA
