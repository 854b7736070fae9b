// The contribution adjustment's lines: for each parameter row of the employee's fund and a
// changed contribution, the employee's provision line of the month deleted and the lines of
// the recomputed total written, on the row's fixed account with its cross entry or on the
// contribution rules of its code.
#include <algorithm>
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/contributor_type.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/tables/puc.h"
#include "data/tables/vsy.h"
#include "data/weplo.h"
#include "legal/posting/kernel.h"
#include "legal/provision_adjustment/context.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace TOSK {
namespace {

// Clips and uppercases a code, so that the comparisons below ignore case and padding.
std::string up(const std::string& v) {
    return rt::upper(rt::clip(v));
}

// True for the markers that stand in place of an account, where the account comes from the CCU
// rules instead. The match is exact, so callers pass the text through up() first.
bool is_placeholder(const std::string& account) {
    return account == "%CCO%" || account == "%CPT%" || account == "%DPT%" || account == "%CCOUB%" ||
           account == "%PINI%";
}

// Writes a field chosen by name at run time; a name the table does not have is passed over
// silently.
void set_text(rt::Table& t, const char* field, const std::string& value) {
    const rt::Field* f = t.field(field);
    if (f) t.set_field_text(*f, value);
}

}  // namespace

// Works on the employee held in the EMP and MUA buffers and on the VALOR and IBC totals already
// recomputed for him. Each parameter row goes through BORRA_PROVISION and then the chain
// ELECCION_OGR, SALARIO_INTEGRAL, BUSCA_CUENTAS, REGLA_LINEA and CREA_CPBTE, which hand values on
// through members and table buffers, not arguments.
void AjusPrvCco::PASE_PPR() {
    for (const rt::RecordSnapshot& entry : QPPR) {
        PPR.restore(entry);
        // The key is saved before the clear wipes it. The row is then read again from the table,
        // so the values used are the stored ones and not those of the snapshot; a row no longer
        // found is traced and skipped.
        const std::int32_t id = PPR.CNSPPR;
        {
            rt::OpenedHere p(PPR);
            PPR.clear();
            PPR.CNSPPR = id;
            if (!PPR.get(PPR.PPRLLAVE0)) {
                dbg(" ERROR " + rt::error_text() + "  " + std::to_string(rt::error_code()));
                rt::clear_error();
                continue;
            }
        }
        // The reference BORRA_PROVISION looks for in the provision line: type "P", code "E010" and
        // a blank group give "PE010".
        DOCTO_REF2 = PPR.TIPO.clip() + PPR.CODIGO.clip() + PPR.GRUPO.clip();
        // Only the rows of the employee's own fund go on; this runs before anything is deleted.
        if (up(MUA.COD_CCF.str()) != up(PPR.CDG_CCF.str())) continue;
        TOSK::MOD.NMBTRB = "AJUDOBLEL " + PPR.DESCRIPCION.clip();
        const std::string kind = std::to_string(PPR.TIPO_CCF);
        if (kind == "1") {
            vlr_cta = VALORSENA;
            vlrbase = IBCSENA;
        } else if (kind == "2") {
            vlr_cta = VALORICBF;
            vlrbase = IBCICBF;
        } else if (kind == "3") {
            vlr_cta = VALORCCF;
            vlrbase = IBCCCF;
        } else {
            continue;
        }
        // A zero total means there is nothing to replace, and leaving here keeps the existing
        // provision line.
        if (vlr_cta == 0) continue;
        // The employee's replacement stands or falls alone: his provision line stays when a
        // line of his cannot be written.
        rt::Transaction employee;
        // Both counters move while the transaction is still open, so their values are kept to be
        // put back if the row is undone.
        const long written_before = out->written, deleted_before = out->deleted;
        // write_failed serves as this row's own flag for a while. It has to start false because
        // CREA_CPBTE writes nothing while it is set, and the earlier value returns at the end of
        // the pass, so one row's failure neither blocks the next row nor marks the run.
        bool failed_before = write_failed;
        write_failed = false;
        if (!BORRA_PROVISION()) {
            write_failed = true;
        } else {
            ELECCION_OGR();
        }
        if (write_failed) {
            employee.rollback();
            out->written = written_before;
            out->deleted = deleted_before;
            trace_line(" AJUDOBLEL EMPLEADO " + EMP.EMPLEADO.clip() + " CODIGO " +
                       PPR.CODIGO.clip() + " no se reemplazo: su linea de provision queda");
        } else if (!employee.commit()) {
            trace_line(" AJUDOBLEL no se pudo confirmar " + rt::error_text() + " " +
                       rt::driver_message());
            // A commit that fails comes after every statement has succeeded, so nothing has
            // counted it yet.
            out->failures++;
            rt::count_failure();
            out->written = written_before;
            out->deleted = deleted_before;
        }
        write_failed = failed_before;
    }
}

// Deletes the provision lines of this employee and parameter row. Finding none is a success that
// adds 0; false means that one of the two statements failed, and the caller then rolls back.
bool AjusPrvCco::BORRA_PROVISION() {
    // The concatenation operator depends on the database and falls back to "||". Year and month
    // are joined to match PERIODO_CONTABLE, as "2026" and "12" give "202612".
    const std::string pegar = GLO.DRIVERPEGAR.clip().empty() ? "||" : GLO.DRIVERPEGAR.clip();
    // The DOCTO_REF test asks for DOCTO_REF2, while CREA_CPBTE stamps its lines with DOCTO_REF, so
    // the lines of the adjustment are not the ones selected here.
    const std::string where = "  WHERE  MCN.ANO " + pegar +
                              " MCN.MES = " + FNSQLFMT(PERIODO_CONTABLE) + " AND " +
                              " MCN.EMPLEADO     = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND " +
                              " MCN.O_COMPRA     = " + FNSQLFMT(PPR.COMPROBANTE.clip()) + " AND " +
                              " MCN.DOCTO_REF    = " + FNSQLFMT(DOCTO_REF2) + " AND " +
                              " MCN.TIPO_PPR     = " + FNSQLFMT(PPR.TIPO.clip()) + " AND " +
                              " MCN.CODIGO_PPR   = " + FNSQLFMT(PPR.CODIGO.clip()) + " AND " +
                              " MCN.GRUPO_PPR    = " + FNSQLFMT(PPR.GRUPO.clip()) + " AND " +
                              " MCN.AGRUPA_TRAPR = " + FNSQLFMT(PPR.AGRUPA_TRA.clip());
    rt::OpenedHere m(MCN);
    long found = 0;
    {
        // The rows are counted with the same condition just before the delete, since the total for
        // out->deleted is taken from this read.
        const std::string count = "SELECT MCN.CNSMCN FROM MCN" + where;
        MCN.send_sql(count);
        if (failed_statement("", count)) return false;
        while (MCN.next()) ++found;
        rt::clear_error();
    }
    const std::string sql = " DELETE FROM MCN" + where;
    dbg(" DELETE_CLA " + sql);
    MCN.send_sql(sql);
    if (failed_statement("", sql)) return false;
    rt::clear_error();
    out->deleted += found;
    return true;
}

// Decides by the groupings whether the row applies to the employee. A row with a grouping needs a
// match in QOGR; with EXCLUYE_OGR at 1 a match shuts the employee out instead; a row with neither
// applies to everyone.
void AjusPrvCco::ELECCION_OGR() {
    const std::string employee = up(EMP.EMPLEADO.str());
    const std::string grouping = up(PPR.AGRUPA_TRA.str()), datum = up(PPR.DATO.str());
    // The OFICIO of a queue entry is compared with the employee's code here. Entries are compared
    // as stored, so they must already be clipped and in upper case.
    const bool found = std::any_of(QOGR.begin(), QOGR.end(), [&](const OgrEntry& o) {
        return o.OFICIO == employee && o.AGRUPACION == grouping && o.DATO == datum;
    });
    const bool excludes = rt::to_number(PPR.EXCLUYE_OGR.clip()) == 1;
    if (!grouping.empty() && !excludes) {
        if (!found) {
            dbg(" BUSCANDO OGR, AGRUPACION " + grouping + " DATO " + datum + " EMPLEADO " +
                employee + " ERROR " + rt::error_text());
            return;
        }
    } else if (excludes && found) {
        dbg(" ENCONTRO OGR, AGRUPACION " + grouping + " DATO " + datum + " EMPLEADO " + employee);
        return;
    }
    SALARIO_INTEGRAL();
    if (rt::clip(DEBUGEMP) == EMP.EMPLEADO.clip()) DEBUG = 0;
}

// Applies the remaining filters of the row. GEN_RSI "I" keeps only employees whose labour relation
// is the integral salary one, "E" only the others, and any other mark lets both through.
void AjusPrvCco::SALARIO_INTEGRAL() {
    const std::string mark = PPR.GEN_RSI.clip();
    const bool integral = VSY.REL_SALIN.clip() == EMP.REL_LABORAL.clip();
    if (mark == "I" && !integral) return;
    if (mark == "E" && integral) return;
    if (!contributions::contributor_type_owed(EMP.TIPO_COTIZANTE.str(), PPR.GEN_TCOT.str())) {
        dbg(" Concepto no Liquidado  por el tipo de cotizante " + EMP.TIPO_COTIZANTE.clip());
        return;
    }
    // A value of this concept variable that begins with a capital "S" stops the line; the empty
    // test must come first because the first character is read directly.
    const std::string npag = rt::clip(VARCPTGEN(PPR.CODIGO.clip(), "No", "No", "PrvCCo:Npag"));
    if (!npag.empty() && npag[0] == 'S') {
        dbg(" Concepto no Liquidado  por EMP" + npag.substr(0, 1));
        return;
    }
    fuente = "EMP";
    vlr_cta = rt::round_to(vlr_cta, 1);
    BUSCA_CUENTAS();
}

// Finds the accounts of the row. A placeholder runs REGLA_LINEA once for each suitable rule; a
// fixed account runs it once over a CCU buffer filled by hand, so that both ways share the same
// line code. A blank account writes nothing.
void AjusPrvCco::BUSCA_CUENTAS() {
    const std::string account = up(PPR.CUENTA.str());
    dbg(" BUCAR CUENTAS PPR:Cuenta " + account);
    if (account.empty()) return;
    if (is_placeholder(account)) {
        Difer = 0;
        const std::string sql =
            " SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(PPR.CODIGO.clip()) +
            " ORDER BY CCU.CUENTA";
        dbg(" FILTRADO CCU " + sql);
        // The rules are read in full before any line is written, because REGLA_LINEA works from
        // the CCU buffer; each one is restored into it in turn, in account order.
        std::vector<rt::RecordSnapshot> rules;
        {
            rt::OpenedHere c(CCU);
            CCU.send_sql(sql);
            if (failed_statement("", sql)) {
                // Without its rules the row cannot be replaced, so the flag makes PASE_PPR roll
                // back the deletion already done.
                write_failed = true;
                return;
            }
            while (CCU.next()) rules.push_back(CCU.snapshot());
            rt::clear_error();
        }
        for (const rt::RecordSnapshot& r : rules) {
            CCU.restore(r);
            // The contribution rules of the code.
            if (CCU.TP_FTE.str() == "L" && CCU.IDF_PRV.str() == "P") REGLA_LINEA();
        }
        return;
    }
    // Clearing also blanks IND_CCO and COMPROBANTE, so a fixed account keeps the employee's cost
    // centre and the parameter row's voucher.
    CCU.clear();
    // A fixed account's line bears the row's code as its concept, as a rule's line does.
    CCU.CONCEPTO = PPR.CODIGO.clip();
    CCU.TIPO = PPR.TIPO_TR.clip();
    CCU.NIT = rt::first_chars(PPR.TERCERO.clip(), 16);
    CCU.IND_TERCERO = PPR.TERCERO.clip().empty() ? "" : "P";
    // Tells REGLA_LINEA that a cross entry may follow; it is reset after the call because rule
    // lines must not get one.
    Difer = 1;
    REGLA_LINEA();
    Difer = 0;
}

// Settles the cost centre and the account of one line and has it written, followed by the cross
// entry when the account is fixed.
void AjusPrvCco::REGLA_LINEA() {
    const std::string account = up(PPR.CUENTA.str());
    CCOSTO = EMP.CCOSTO.clip();
    if (account == "%CPT%" || account == "%CCO%" || account == "%CCOUB%") {
        // Both members get the same value here, so "EMPLEADO" and "MOVIMIENTO" below lead to the
        // same cost centre.
        CAMPOEMP = CAMPOMLQ = EMP.CCOSTO.clip();
    } else if (account == "%DPT%") {
        // For this marker the department travels in CCOSTO, and CREA_CPBTE later stores it in the
        // line's DPTO.
        CCOSTO = CAMPOEMP = CAMPOMLQ = EMP.DPTO.clip();
    }
    // The rule may override the cost centre; a blank or unlisted indicator leaves the one chosen
    // above.
    const std::string where = up(CCU.IND_CCO.str());
    if (where == "NO") {
        CCOSTO.clear();
    } else if (where == "EMPLEADO") {
        CCOSTO = CAMPOEMP;
    } else if (where == "MOVIMIENTO") {
        CCOSTO = CAMPOMLQ;
    } else if (where == "PARTICULAR") {
        CCOSTO = CCU.CCOSTO.clip();
    }
    // A parameter row with a group writes only for cost centres of that group. An unknown cost
    // centre is an expected result here, so its error is cleared and no line is written.
    if (!PPR.GRUPO.clip().empty()) {
        rt::OpenedHere c(CCO);
        CCO.clear();
        CCO.CCOSTO = rt::clip(CCOSTO);
        const bool known = CCO.get(CCO.CCOLLAVE);
        rt::clear_error();
        if (!known || CCO.GRUPO.clip() != PPR.GRUPO.clip()) return;
    }
    CONCEPTO = PPR.CODIGO.clip();
    Cuenta = is_placeholder(account) ? CCU.CUENTA.clip() : PPR.CUENTA.clip();
    dbg("---ANTES de Sustitucion Cuenta " + Cuenta);
    // The substitution may change the account according to concept and cost centre; an empty
    // result means no line.
    Cuenta = rt::clip(O_VERCPSRT(CONCEPTO, Cuenta, CCOSTO, 0, "", "", 0, 0, fuente, DEBUG, 0));
    dbg("---Cuenta despues de Sustitucion " + Cuenta);
    if (Cuenta.empty()) return;
    Tipo = CCU.TIPO.clip();
    CREA_CPBTE();
    // The cross entry takes the side opposite to TIPO_TR: 49300 on "D" in CUENTA is matched by
    // 49300 on "C" in CTA_CRZ. That account is used as it stands, without the substitution.
    if (Difer == 1 && !PPR.CTA_CRZ.clip().empty()) {
        Cuenta = PPR.CTA_CRZ.clip();
        CCU.NIT = PPR.TERCERO.clip();
        CCU.IND_TERCERO = PPR.TERCERO.clip().empty() ? "" : "P";
        Tipo = PPR.TIPO_TR.clip() == "D" ? "C" : "D";
        CREA_CPBTE();
    }
}

// Fills and adds one MCN line from the current EMP, PPR, CCU and CPC buffers and from Cuenta,
// Tipo, CCOSTO, vlr_cta and vlrbase, all of which must be set beforehand.
void AjusPrvCco::CREA_CPBTE() {
    // Once a line has failed the row will be rolled back, so the lines after it are not tried.
    if (write_failed) return;
    vlr_cta = rt::round_to(vlr_cta, 1);
    dbg(" CREA_CPBTE EMPLEADO " + EMP.EMPLEADO.clip() + " CONCEPTO " + CONCEPTO + " vlr_cta$ " +
        rt::num_text(vlr_cta) + " vlrbase$ " + rt::num_text(vlrbase));
    const std::string description = [&] {
        rt::OpenedHere p(PUC);
        // Cleared before the name lookup, so that the CNSPUC_GP read afterwards cannot be left
        // over from another line's account.
        PUC.clear();
        return posting::account_name(opt("Mcn:DescripCta"), Cuenta, "");
    }();
    const std::string cnspuc = PUC.CNSPUC_GP.clip();
    MCN.clear();
    MCN.COMPANIA = GLO.CIAUSR.clip();
    MCN.COMPROBANTE = PPR.COMPROBANTE.clip();
    const char* by_rule = provisions() ? "Demla:CbteCCUPRV" : "Demla:CbteCCUPRF";
    if (up(opt(by_rule)) == "S" && !CCU.COMPROBANTE.clip().empty())
        MCN.COMPROBANTE = CCU.COMPROBANTE.clip();
    // Keeps the parameter row's voucher even when the rule's voucher has replaced COMPROBANTE.
    MCN.O_COMPRA = rt::first_chars(PPR.COMPROBANTE.clip(), 16);
    MCN.COD_CONTABLE = Cuenta;
    // The payroll type and class of an adjustment line are the employee's.
    const std::string type = EMP.TIPO_NOM.clip(), klass = EMP.CLASE_NOM.clip();
    // With payroll type "01", class "01" and parameter type "P", the document is "PPR0101" under
    // option "A" and "PPR-P-0101" otherwise.
    MCN.DOCUMENTO = up(opt("Demla:TipDocumPrv")) == "A"
                        ? "PPR" + type + klass
                        : "PPR-" + PPR.TIPO.clip() + "-" + type + klass;
    MCN.F_TRANS = CPC.FECHAFIN;
    // Without an account name the text is built from year, month and period, the period being the
    // month again: "Parafiscales20261212".
    MCN.DESCRIPCION = !rt::clip(description).empty()
                          ? description
                          : std::string(provisions() ? "Provisiones" : "Parafiscales") +
                                TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() +
                                TOSK::MOD.MES_M.clip();
    MCN.DOCTO_REF = rt::clip(DOCTO_REF);
    // "E" takes the employee's own third party and "N" leaves it blank; any other value, blank
    // included, is resolved from the rule's NIT.
    const std::string kind = CCU.IND_TERCERO.str();
    if (kind == "E") {
        std::string id, nit;
        posting::employee_third_party(id, nit);
        MCN.IDTERCERO = id;
        MCN.NIT = nit;
    } else if (kind != "N") {
        const std::string t = rt::clip(O_BUSCARTERCERO(CCU.NIT.str(), opt("Demla:CntMLQNit")));
        MCN.IDTERCERO = t;
        MCN.NIT = t;
    }
    MCN.VALOR = vlr_cta;
    // Any Tipo other than "D" counts as a credit. A value of -1200 on "D" is stored as 1200 on
    // "CR", so VALOR is never negative.
    std::string side = Tipo == "D" ? "DB" : "CR";
    if (vlr_cta < 0) {
        // A negative value posts its amount on the other side.
        side = side == "DB" ? "CR" : "DB";
        MCN.VALOR = -vlr_cta;
    }
    MCN.TIPO = side;
    MCN.ANO = CPC.ANO.clip();
    MCN.MES = CPC.MES.clip();
    MCN.DIA = std::to_string(rt::day_of(CPC.FECHAFIN));
    MCN.ANO_N = TOSK::MOD.ANO_A.clip();
    MCN.MES_N = TOSK::MOD.MES_M.clip();
    MCN.PERIODO_N = TOSK::MOD.MES_M.clip();
    MCN.COD_FISCAL = CCU.COD_FISCAL.clip();
    MCN.CONCEPTO = CCU.CONCEPTO.clip();
    MCN.TIPOTERCERO = CCU.TIPOTERCERO.clip();
    MCN.IND_APLICA = CCU.IND_APLICA.clip().empty() ? "1" : CCU.IND_APLICA.clip();
    MCN.EMPLEADO = EMP.EMPLEADO.clip();
    MCN.UBICACION = EMP.UBICACION.clip();
    MCN.BANCO_G = EMP.BANCO.clip();
    MCN.SUCURSAL_G = EMP.SUCURSAL.clip();
    MCN.CTA_BCO_G = EMP.CTA_BCO.clip();
    MCN.AREA = EMP.AREA.clip();
    MCN.GRUPO = EMP.GRUPO.clip();
    MCN.SUBGRUPO = EMP.SUBGRUPO.clip();
    MCN.DIVISION = EMP.DIVISION.clip();
    MCN.SUBDIVISION = EMP.SUBDIVISION.clip();
    MCN.CLASE_EMP = EMP.CLASE_EMP.clip();
    MCN.REL_LABORAL = EMP.REL_LABORAL.clip();
    MCN.REL_SINDICAL = EMP.REL_SINDICAL.clip();
    MCN.PROYECTO = EMP.PROYECTO.clip();
    MCN.SECCION = EMP.SECCION.clip();
    MCN.CDG_CCF = EMP.CDG_CCF.clip();
    MCN.CCOSTO = EMP.CCOSTO.clip();
    MCN.DPTO = EMP.DPTO.clip();
    MCN.NIVEL = EMP.NIVEL.clip();
    MCN.OFICIO = EMP.OFICIO.clip();
    MCN.NROCONTRATO = EMP.NROCONTRATO.clip();
    MCN.SUCURSAL = EMP.SUC_CIA.clip();
    MCN.TIPO_PPR = PPR.TIPO.clip();
    MCN.CODIGO_PPR = PPR.CODIGO.clip();
    MCN.GRUPO_PPR = PPR.GRUPO.clip();
    MCN.AGRUPA_TRAPR = PPR.AGRUPA_TRA.clip();
    MCN.CNSPPR = PPR.CNSPPR;
    MCN.TIPO_NOM = type;
    MCN.CLASE_NOM = klass;
    MCN.BASE = vlrbase;
    MCN.IDSEDE = GLO.IDSEDE.clip();
    MCN.CNSPUC = cnspuc;
    MCN.CNSVORN = WEP.ID_WEB;
    const std::string account = up(PPR.CUENTA.str());
    // "%PINI%" and "%CCOUB%" keep the employee's structure and location.
    if (account == "%CCO%" || account == "%CPT%" || account == "%CCOUB%") MCN.CCOSTO = CCOSTO;
    if (account == "%DPT%") MCN.DPTO = CCOSTO;
    // The rule's structure names the field that receives the cost centre, after the
    // employee's fields.
    if (const posting::StructureLevel* level = posting::structure_level(CCU.ESTRUCTURA.str());
        level && *level->line_field) {
        set_text(MCN, level->line_field, CCOSTO);
    }
    const std::uint8_t x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
    const std::string eqv = x == 1 ? DTS.CODIGO_EQV.clip() : (x == 2 ? DTX.CODIGO_EQV.clip() : "");
    // "CCO" stores the equivalent code on every line, "CCU" only where the rule's CCO_EQ is set; a
    // fixed account has a cleared rule, so under "CCU" it gets none.
    const std::string how = up(opt("Demla:PrvMnjCCO_EQV"));
    if (how == "CCO" || (how == "CCU" && CCU.CCO_EQ != 0))
        MCN.CCO_EQV = x == 1 ? DTS.CODIGO_EQV.clip() : DTX.CODIGO_EQV.clip();
    // Comes after the lookup, which needs the original cost centre; without an equivalent the
    // original stays.
    if (up(opt("Demla:CCOSTOEQV")) == "S" && !eqv.empty()) MCN.CCOSTO = eqv;
    rt::OpenedHere m(MCN);
    if (!MCN.add()) {
        trace_line(" Error al grabar MCN AJUDOBLEL " + MCN.EMPLEADO.clip() + " " +
                   MCN.COD_CONTABLE.clip() + " " + rt::error_text() + " " + rt::driver_message());
        out->failures++;
        rt::count_failure();
        // PASE_PPR sees this flag and undoes the deletion together with any line already added for
        // the row; the failure count stays.
        write_failed = true;
        return;
    }
    out->written++;
    dbg(" ROUTINE CREA_CPBTE, EMPLEADO " + MCN.EMPLEADO.clip() + " CONCEPTO " +
        MCN.CONCEPTO.clip() + " CODIGO_PPR  " + MCN.CODIGO_PPR.clip() + " VALOR " +
        rt::num_text(MCN.VALOR) + " COD_CONTA " + MCN.COD_CONTABLE.clip() + " MCN:CCOSTO " +
        MCN.CCOSTO.clip() + " MCN:Ubicacion " + MCN.UBICACION.clip());
}

}  // namespace TOSK
