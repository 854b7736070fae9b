// The provision posting's split of a queued line over the employee's structure template:
// the line's own rule, the template (branch templates valid in the run's dates, or the
// employee's multiple-structure template), its shares completed to 100 %, and one movement
// row per share with its part of the value and the base and its structure (and account).
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/params.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/weplo.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::up;
namespace {

// The comparison is exact and expects capitals, so callers pass the option through up() first. Of
// the two modes, only MULTIPLEESTCTA also looks up an account for each share.
bool multiple_structure_mode(const std::string& mode) {
    return mode == "MULTIPLEESTEMP" || mode == "MULTIPLEESTCTA";
}

}  // namespace

// The queued line is expected in the MCN buffer. CnsDNOM carries the answer to the caller: not
// empty means DISTRIBUIR_ has taken the line over and written its shares, empty means the line is
// still to be written whole. A mode that is neither SUCURSAL nor a multiple-structure one returns
// at once with it empty.
void PrvCcoSm::BUSCA_CCU_distribuir() {
    CnsDNOM.clear();
    const std::string mode = up(opt("Ferto:DistriZDV"));
    // The line is split once, by the rule that made it.
    std::string sql;
    // Branch mode asks for the concept and an IND_CCO of Movimiento besides the rule number; the
    // multiple-structure modes find the rule by its number, TP_FTE and IDF_PRV alone.
    if (mode == "SUCURSAL") {
        sql = " SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(MCN.CONCEPTO.clip()) +
              " AND " + " CCU.TP_FTE   = " + FNSQLFMT("L") + " AND " +
              " CCU.IDF_PRV  = " + FNSQLFMT("S") + " AND " +
              " CCU.IND_CCO  = " + FNSQLFMT("Movimiento") + " AND " +
              " CCU.CNSCCU   = " + std::to_string(MCN.CNSCCU);
    } else if (multiple_structure_mode(mode)) {
        sql = " SELECT * FROM CCU  WHERE  CCU.CNSCCU   = " + std::to_string(MCN.CNSCCU) + " AND " +
              " CCU.TP_FTE   = " + FNSQLFMT("L") + " AND " + " CCU.IDF_PRV  = " + FNSQLFMT("S");
    } else {
        return;
    }
    // Only F or P narrows the rules to the voucher in COMPROBANTE_FILTRO. With another value, or
    // none, the rule is taken whatever its voucher.
    const std::string voucher_switch = up(opt("Demla:CbteCCUPRV"));
    if (voucher_switch == "F" || voucher_switch == "P")
        sql += " AND  CCU.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    sql += "  ORDER BY CCU.CUENTA";
    // All rules are copied and CCU is closed before one is applied, so the reads and inserts of
    // the split do not run inside this cursor.
    std::vector<rt::RecordSnapshot> rules;
    {
        rt::OpenedHere c(CCU);
        CCU.send_sql(sql);
        // A failed read leaves CnsDNOM empty and MCN untouched, the same answer as finding no
        // rule.
        if (ERROR_SQL(sql)) return;
        while (CCU.next()) rules.push_back(CCU.snapshot());
        if (ERROR_SQL(sql)) return;
        rt::clear_error();
    }
    // DISTRIBUIR_ overwrites value, base, structure and account in MCN, so each rule has to start
    // again from this copy.
    const rt::RecordSnapshot line = MCN.snapshot();
    for (const rt::RecordSnapshot& r : rules) {
        CCU.restore(r);
        MCN.restore(line);
        DISTRIBUIR_();
        // The first rule that splits the line ends the search; going on would write the same value
        // a second time. A failed write ends it too.
        if (write_failed || !CnsDNOM.empty()) break;
    }
    // Nothing was split: the line goes on to be written whole, as it came.
    if (CnsDNOM.empty()) MCN.restore(line);
}

// Works on the line in MCN and writes one row for each entry of QDNOX. Worked case: value 1000
// over 33.33, 33.33 and 33.34 % with whole units gives 333, 333 and, as the remainder, 334. On the
// paths that write nothing CnsDNOM is emptied again, which tells BUSCA_CCU_distribuir to leave the
// line whole.
void PrvCcoSm::DISTRIBUIR_() {
    CnsDNOM.clear();
    QDNOX.clear();
    // Leaves the chosen template in DNOM and its shares in QDNOX; everything below reads those
    // two.
    VERIFICA_DNOM();
    if (CnsDNOM.empty()) return;
    const std::string employee = MCN.EMPLEADO.clip();
    // Taken from DNOM and not from CnsDNOM, because CARGA_QDNOX may have put the employee's code
    // in CnsDNOM.
    const std::string template_id = DNOM.CNSDNOM.clip();
    if (up(DNOM.TPDISTRIBUYE.str()) == "IGUAL") {
        // A template that shares equally gives no percentages: the line stays whole.
        trace_line(" PLANTILLA DE DISTRIBUCION IGUAL " + template_id + " empleado " + employee +
                   ": se contabiliza sin distribuir");
        CnsDNOM.clear();
        return;
    }
    bool any_share = false;
    // Without a positive share the loop below would write no row while CnsDNOM still said the line
    // was split, and its value would be lost.
    for (const QdnoxEntry& e : QDNOX) any_share = any_share || e.PORCENTAJE > 0;
    if (!any_share) {
        trace_line(" PLANTILLA DE DISTRIBUCION SIN PORCENTAJES " + template_id + " empleado " +
                   employee + ": se contabiliza sin distribuir");
        CnsDNOM.clear();
        return;
    }
    const std::string mode = up(opt("Ferto:DistriZDV"));
    const double value = MCN.VALOR, base = MCN.BASE;
    const std::string own_account = MCN.COD_CONTABLE.clip();
    const rt::RecordSnapshot line = MCN.snapshot();
    // What is still unassigned of value and base; both go down with each row except the last.
    double rest = value, base_left = base;
    // The option affects the value only, rounded to whole units or to cents. The base is rounded
    // to whole units in either case.
    const bool units = up(opt("Tosk:roundDNOM")) == "S";
    for (std::size_t i = 0; i < QDNOX.size(); ++i) {
        const QdnoxEntry& e = QDNOX[i];
        // CARGA_QDNOX stores only positive parts, so the last entry is not skipped here and the
        // remainder always reaches a row.
        if (e.PORCENTAJE <= 0) continue;
        double share = 0, share_base = 0;
        if (i + 1 == QDNOX.size()) {
            // The last share takes what is left, so the rows add up to the line.
            share = rest;
            share_base = base_left;
        } else {
            share_base = rt::round_to(base * e.PORCENTAJE / 100, 1);
            share = rt::round_to(value * e.PORCENTAJE / 100, units ? 1 : 0.01);
            rest -= share;
            base_left -= share_base;
        }
        // In branch mode the share's code is itself the branch, and the rest of the line's
        // structure stays as it came.
        if (mode == "SUCURSAL") MCN.SUCURSAL = e.CODIGODIST;
        if (multiple_structure_mode(mode)) {
            // Must come before the account lookup, which takes the cost centre from MCN after the
            // share's structure has been put there.
            CARGAR_EST(e);
            if (mode == "MULTIPLEESTCTA") {
                // Each share's account from the one the share before it was given.
                fuente = "EMP";
                Cuenta = MCN.COD_CONTABLE.clip();
                Codigo = MCN.CONCEPTO.clip();
                CCosto = MCN.CCOSTO.clip();
                // A non-blank option changes the source from EMP to DNOX and passes the share's
                // own code as the cost centre.
                if (!rt::clip(opt("Tosk:ChgFtePrvcco")).empty()) {
                    fuente = "DNOX";
                    CCosto = e.CODIGODIST;
                }
                Cuenta =
                    O_VERCPSRT(Codigo, Cuenta, CCosto, 0, "", "", 0, 0, rt::clip(fuente), DEBUG);
                // No account for this share ends the split with a single row for all that is left.
                // With 1000 over 30, 30 and 40 %, a failure on the second share finds rest already
                // lowered to 400 and share at 300, so the row takes 700 beside the 300 written
                // before. On the last share rest has not been lowered, hence the added 0.
                if (rt::clip(Cuenta).empty()) {
                    trace_line("---Cuenta NO UBICADA despues de Par_Sust " +
                               MCN.COD_CONTABLE.clip() + " Fuente " + rt::clip(fuente));
                    // What the shares have not taken stays on the line's own account.
                    MCN.restore(line);
                    MCN.COD_CONTABLE = own_account;
                    share = rest + (i + 1 == QDNOX.size() ? 0 : share);
                    share_base = base_left + (i + 1 == QDNOX.size() ? 0 : share_base);
                    MCN.VALOR = share;
                    MCN.BASE = share_base;
                    IGUALA_MCN_IDTERCERO_nIT();
                    if (MCN.PRODUCTO.clip().empty()) MCN.PRODUCTO = EMP.PRODUCTO.clip();
                    MCN.CNSVORN = WEP.ID_WEB;
                    MCN.CNSMCN = 0;
                    insert_line();
                    return;
                }
                // Kept in the buffer on purpose: the next share starts its lookup from this
                // account.
                MCN.COD_CONTABLE = rt::clip(Cuenta);
            }
        }
        MCN.VALOR = share;
        MCN.BASE = share_base;
        IGUALA_MCN_IDTERCERO_nIT();
        // A product already on the line wins; the employee's fills a blank one only.
        if (MCN.PRODUCTO.clip().empty()) MCN.PRODUCTO = EMP.PRODUCTO.clip();
        MCN.CNSVORN = WEP.ID_WEB;
        // One buffer serves for every share, so the row number goes back to 0 before each insert.
        MCN.CNSMCN = 0;
        // Stops with CnsDNOM still set, so the caller tries no further rule and does not take the
        // line as unsplit.
        if (!insert_line()) return;
        dbg(" DISTRIBUIR_ " + template_id + " " + e.CODIGODIST + " " + rt::num_text(e.PORCENTAJE) +
            " " + rt::num_text(share) + " " + rt::num_text(share_base));
    }
}

// Decides whether the line's concept is to be distributed and, if so, loads the template. The
// general parameter rules first: S applies to all concepts, blank or N leaves it to the concept's
// own variable, and another word means no distribution.
void PrvCcoSm::VERIFICA_DNOM() {
    bool applies = false;
    std::string a = rt::clip(LEERVSV(
        "Liq:CnsDNOMPRV", 0, "Aplicar Distribucion a Todos los conceptos", "Alfanumerica", ""));
    const std::string word = up(a);
    if (word == "S") {
        applies = true;
    } else if (word.empty() || word == "N") {
        a = rt::clip(VARCPTGEN(MCN.CONCEPTO.clip(), "No", "No", "Liq:CnsDNOMPRV"));
        applies = up(a) == "S";
    }
    CnsDNOM.clear();
    if (!applies) return;
    // The S is only a mark that lets BUSCA_DNOM past its guard. That method empties it and puts
    // the template's identifier there if it finds one.
    CnsDNOM = "S";
    BUSCA_DNOM();
    REVISA_PORC();
}

// Searches by the employee in EMP, not the one on the line, so EMP must already hold the line's
// employee. QDNOX is emptied here once; CARGA_QDNOX only appends to it.
void PrvCcoSm::BUSCA_DNOM() {
    QDNOX.clear();
    DNOM.clear();
    if (CnsDNOM.empty()) return;
    CnsDNOM.clear();
    const std::string mode = up(opt("Ferto:DistriZDV"));
    const std::string employee = EMP.EMPLEADO.clip();
    std::string sql;
    if (mode == "SUCURSAL") {
        // The start date is asked of each row read: a date compared with 0 is not portable.
        sql = "SELECT * FROM DNOM  WHERE  DNOM.TIPO      = " + FNSQLFMT("Empleado") + " AND " +
              " DNOM.INDICETRC = " + FNSQLFMT(opt("Ferto:DistriZDV")) + " AND " +
              " DNOM.CODIGO    = " + FNSQLFMT(employee) + " ORDER BY DNOM.FCH_VINI ";
    } else {
        sql = "SELECT * FROM DNOM  WHERE  DNOM.TIPO      = " + FNSQLFMT("MultipleEstEmp") +
              " AND " + " DNOM.CODIGO    = " + FNSQLFMT(employee) + " ORDER BY DNOM.CNSDNOM ";
    }
    // The rows are copied first because the loop below restores each one into the DNOM buffer that
    // the cursor also fills.
    std::vector<rt::RecordSnapshot> templates;
    rt::OpenedHere d(DNOM);
    DNOM.send_sql(sql);
    if (ERROR_SQL(sql)) return;
    while (DNOM.next()) templates.push_back(DNOM.snapshot());
    if (ERROR_SQL(sql)) return;
    rt::clear_error();
    if (mode == "SUCURSAL") {
        const rt::RecordSnapshot* applied = nullptr;
        // More than one template can apply. For a run of 1 to 30 June, one ending 31 May is passed
        // over, one ending 15 June and one starting 16 June are both loaded, and one starting 1
        // July ends the scan.
        for (const rt::RecordSnapshot& t : templates) {
            DNOM.restore(t);
            if (!DNOM.FCH_VINI.date) continue;
            // An end date missing counts as ended.
            if (DNOM.FCH_VFIN.date < CPRF_INIT) continue;
            // The rows come ordered by start date, so after the first that begins past the run no
            // later one can apply.
            if (DNOM.FCH_VINI.date > CPRF_FINT) break;
            CnsDNOM = DNOM.CNSDNOM.clip();
            CARGA_QDNOX();
            applied = &t;
        }
        // The buffer keeps the last template that applied, not the one that ended the scan.
        if (applied) DNOM.restore(*applied);
        return;
    }
    if (templates.empty()) {
        DNOM.clear();
        return;
    }
    // Only the template with the lowest CNSDNOM is used; further ones of the same employee are
    // ignored.
    DNOM.restore(templates.front());
    CnsDNOM = DNOM.CNSDNOM.clip();
    CARGA_QDNOX();
}

// Appends the shares of the template in DNOM to QDNOX. The total belongs to this call, so the
// limit of 100 % holds for each template by itself and not for several loaded in turn.
void PrvCcoSm::CARGA_QDNOX() {
    const std::string mode = up(opt("Ferto:DistriZDV"));
    if (DNOM.TIPO.clip() == "MultipleEstEmp") {
        // Anything but N switches to the employee's code, a blank parameter included.
        const std::string change =
            LEERVSV("Demla:ChgDnomPRVCCO", 0, "Cambiar CnsDnom en PRV CCO por empleado",
                    "Alfanumerica", "");
        // The lines of a multiple-structure template are kept under the employee's code.
        if (up(change) != "N") CnsDNOM = EMP.EMPLEADO.clip();
    }
    double total = 0;
    const std::string sql = " Select * FROM DNOX  WHERE  DNOX.CNSDNOM = " + FNSQLFMT(CnsDNOM) +
                            " ORDER BY DNOX.CODIGODIST ";
    std::vector<rt::RecordSnapshot> rows;
    {
        rt::OpenedHere x(DNOX);
        DNOX.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (DNOX.next()) rows.push_back(DNOX.snapshot());
        if (ERROR_SQL(sql)) return;
        rt::clear_error();
    }
    QdnoxEntry last;
    bool handled = false;
    for (const rt::RecordSnapshot& r : rows) {
        DNOX.restore(r);
        if (DNOX.PORCENTAJE <= 0) continue;
        total += DNOX.PORCENTAJE;
        double part = DNOX.PORCENTAJE;
        // A template never passes 100 %: the line that crosses it is cut.
        if (total > 100) part = DNOX.PORCENTAJE - (total - 100);
        // Lines of 60, 30 and 20 bring the total to 110, so the third is cut to 10. A further line
        // of 15 brings it to 125, its part comes out at -10 and it is dropped here.
        if (part <= 0) continue;
        const std::string code = DNOX.CODIGODIST.clip();
        // Branch mode keeps one entry for each code: a repeated code adds its percentage and
        // raises NRO, which REVISA_PORC divides by later. The other modes keep one entry for each
        // row, since rows with the same code may differ in structure.
        if (mode == "SUCURSAL") {
            bool merged = false;
            for (QdnoxEntry& e : QDNOX) {
                if (e.CODIGODIST != code) continue;
                e.PORCENTAJE += part;
                e.NRO += 1;
                last = e;
                merged = true;
                break;
            }
            if (merged) {
                handled = true;
                continue;
            }
        }
        QdnoxEntry e;
        e.CODIGODIST = code;
        e.PORCENTAJE = part;
        e.TIPO_NOM = DNOX.TIPO_NOM.clip();
        e.CLASE_NOM = DNOX.CLASE_NOM.clip();
        e.REL_LABORAL = DNOX.REL_LABORAL.clip();
        e.REL_SINDICAL = DNOX.REL_SINDICAL.clip();
        e.GRUPO = DNOX.GRUPO.clip();
        e.SUBGRUPO = DNOX.SUBGRUPO.clip();
        e.AREA = DNOX.AREA.clip();
        e.OFICIO = DNOX.OFICIO.clip();
        e.DPTO = DNOX.DPTO.clip();
        e.CCOSTO = DNOX.CCOSTO.clip();
        e.CDG_CCF = DNOX.CDG_CCF.clip();
        e.UBICACION = DNOX.UBICACION.clip();
        e.NIVEL = DNOX.NIVEL.clip();
        e.SECCION = DNOX.SECCION.clip();
        e.SUC_CIA = DNOX.SUC_CIA.clip();
        e.CLASE_EMP = DNOX.CLASE_EMP.clip();
        e.DIVISION = DNOX.DIVISION.clip();
        e.SUBDIVISION = DNOX.SUBDIVISION.clip();
        e.PROYECTO = DNOX.PROYECTO.clip();
        e.PRODUCTO = DNOX.PRODUCTO.clip();
        e.TP_CONTR = DNOX.TP_CONTR.clip();
        e.NRO = 1;
        QDNOX.push_back(e);
        last = e;
        handled = true;
    }
    // A template short of 100 % is completed by a share like its last line.
    if (handled && total != 0 && total < 100) {
        // Lines of 50 and 30 get a third entry of 20 with the structure of the 30 line. It is
        // added as an entry of its own, so it also gets its own row. The handled flag ensures that
        // last holds a real line.
        last.PORCENTAJE = 100 - total;
        last.NRO = 1;
        QDNOX.push_back(last);
    }
}

// Averages a branch met more than once. With templates of A 60, B 40 and then A 40, B 60, both add
// up to 100 with NRO 2 and end at 50 each. It must run after all templates are loaded.
void PrvCcoSm::REVISA_PORC() {
    if (up(opt("Ferto:DistriZDV")) != "SUCURSAL") return;
    for (QdnoxEntry& e : QDNOX) {
        if (e.NRO > 1) e.PORCENTAJE /= static_cast<double>(e.NRO);
    }
}

// Puts one share's structure on the line and, in the account mode, on the employee. The order
// counts: EMP takes its branch from MCN, and the item the rule leaves out is blanked last, on MCN
// alone.
void PrvCcoSm::CARGAR_EST(const QdnoxEntry& e) {
    if (CnsDNOM.empty()) return;
    if (up(DNOM.TIPO.str()) == "MULTIPLEESTEMP") {
        MCN.AREA = e.AREA;
        MCN.DPTO = e.DPTO;
        MCN.CCOSTO = e.CCOSTO;
        MCN.OFICIO = e.OFICIO;
        MCN.GRUPO = e.GRUPO;
        MCN.SUBGRUPO = e.SUBGRUPO;
        MCN.UBICACION = e.UBICACION;
        MCN.NIVEL = e.NIVEL;
        MCN.SUCURSAL = e.SUC_CIA;
        MCN.SECCION = e.SECCION;
    }
    if (up(opt("Ferto:DistriZDV")) == "MULTIPLEESTCTA") {
        // The substitution rules see the share's structure on the employee.
        EMP.AREA = e.AREA;
        EMP.DPTO = e.DPTO;
        EMP.CCOSTO = e.CCOSTO;
        EMP.OFICIO = e.OFICIO;
        EMP.GRUPO = e.GRUPO;
        EMP.SUBGRUPO = e.SUBGRUPO;
        EMP.UBICACION = e.UBICACION;
        EMP.NIVEL = e.NIVEL;
        EMP.SECCION = e.SECCION;
        EMP.SUC_CIA = MCN.SUCURSAL.clip();
    }
    // Reads the rule BUSCA_CCU_distribuir restored into CCU. With IND_CCO at NO the row goes
    // without the one structure item named in ESTRUCTURA. For CCOSTO, the account lookup that
    // follows with source EMP therefore gets a blank cost centre too.
    if (up(CCU.IND_CCO.str()) != "NO") return;
    const std::string item = up(CCU.ESTRUCTURA.str());
    if (item == "AREA") MCN.AREA = "";
    if (item == "CCOSTO") MCN.CCOSTO = "";
    if (item == "SECCION") MCN.SECCION = "";
    if (item == "GRUPO") MCN.GRUPO = "";
    if (item == "SUBGRUPO") MCN.SUBGRUPO = "";
    if (item == "SUCURSAL") MCN.SUCURSAL = "";
    if (item == "DPTO" || item == "DEPTO") MCN.DPTO = "";
    if (item == "NIVEL") MCN.NIVEL = "";
    if (item == "UBICACION") MCN.UBICACION = "";
}

}  // namespace DEMLA
