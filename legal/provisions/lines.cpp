// The provision posting's voucher lines: the provision code's stored rules for a pattern
// parameter's bases, the parameter's own account, the per-period maximum base, the line's
// structure, voucher, document, description and third party, the integral salary's factor,
// and the two builders (a row written at once, or a line queued for the post phase).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <type_traits>
#include <variant>

#include "common/average.h"
#include "common/conceptvars.h"
#include "common/sql_literals.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cco.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpt.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/puc.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "data/weplo.h"
#include "legal/posting/kernel.h"
#include "legal/provisions/context.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using prv::up;
namespace {

// The cut counts bytes, not characters; a value of n bytes or fewer comes back whole.
std::string first(const std::string& v, std::size_t n) {
    return v.size() > n ? v.substr(0, n) : v;
}

// The rounding step of a type: "D" cents, `big` for its own letter, units otherwise.
double step_of(const std::string& type, const char* big_letter, double big) {
    const std::string t = up(type);
    if (t == "D") return 0.01;
    if (t == big_letter) return big;
    return 1;
}

}  // namespace

// Posts the stored rules of the concept whose code is the parameter's CODIGO. A concept that is
// not found is no failure: its error is cleared and nothing is posted. The rule in turn is loaded
// into the shared CCU record, which SIGE_SUST and the line builders read, so CCU must hold that
// rule until its line is built.
void PrvCcoSm::SUST_CTA() {
    CPT.clear();
    CPT.CONCEPTO = PPR.CODIGO.str();
    {
        rt::OpenedHere c(CPT);
        if (!CPT.get(CPT.CPTLLAVE)) {
            rt::clear_error();
            return;
        }
    }
    for (const rt::RecordSnapshot& r : stored_rules(CPT.CONCEPTO.clip())) {
        CCU.restore(r);
        // Taken afresh from the rule in each turn, because SIGE_SUST appends the parameter's
        // suffix to Cuenta and leaves it there.
        Cuenta = CCU.CUENTA.clip();
        if (rule_posts()) SIGE_SUST();
    }
}

// Turns the rule in CCU into one line: it picks the cost centre, drops the rule when the centre's
// group does not match, works out the base and hands over to the builder of the mode, the queue
// for "M" or the immediate write for "P". Another mode builds nothing. The builders take their
// input from the members set here (CCosto, UBICACION, Cuenta, Tipo, vlrbase), not from arguments.
void PrvCcoSm::SIGE_SUST() {
    CCosto = EMP.CCOSTO.clip();
    Codigo = CPT.CONCEPTO.clip();
    const std::string where = up(CCU.IND_CCO.str());
    const std::string account = up(PPR.CUENTA.str());
    // The order decides. The rule's "NO" and "PARTICULAR" win over the parameter's account marker,
    // and the markers that read the distribution entry need current_base; without it the
    // employee's own cost centre, set above, stays.
    if (where == "NO") {
        CCosto.clear();
    } else if (where == "PARTICULAR") {
        CCosto = CCU.CCOSTO.clip();
    } else if ((account == "%CCO%" || account == "%CCOUB%") && current_base) {
        CCosto = current_base->CCOSTO;
        UBICACION = current_base->UBICACION;
    } else if (account == "%CPT%") {
        if (where == "MOVIMIENTO") CCosto = CAMPOMLQ;
        if (where == "EMPLEADO") CCosto = CAMPOEMP;
    } else if (account == "%DPT%" && current_base) {
        CCosto = current_base->DPTO;
    } else if (account == "%PINI%" && current_base) {
        CCosto = rt::clip(current_base->CCOSTO);
        UBICACION = rt::clip(current_base->UBICACION);
        // Replaces the centre just taken with the entry's value for the rule's own structure, when
        // that structure has one; otherwise the entry's CCOSTO stays.
        BUSCAREST_INI();
    }
    // A parameter with a group posts a cost centre rule only for centres of that group. A centre
    // missing from CCO is skipped as well, with its error cleared so that it does not count
    // against the next operation.
    if (up(CCU.ESTRUCTURA.str()) == "CCOSTO" && !PPR.GRUPO.clip().empty()) {
        rt::OpenedHere c(CCO);
        CCO.clear();
        CCO.CCOSTO = CCosto;
        if (!CCO.get(CCO.CCOLLAVE)) {
            CCO.clear();
            rt::clear_error();
            return;
        }
        if (CCO.GRUPO.clip() != PPR.GRUPO.clip()) return;
    }
    const double kept = Valor_T;
    // VlrCta is loaded before PAR_SUST and read back after it, so an amount left there by PAR_SUST
    // becomes the line's base.
    TOSK::MOD.VlrCta = Valor_T;
    PAR_SUST();
    if (rt::clip(Cuenta).empty()) return;
    Valor_T = TOSK::MOD.VlrCta;
    // For provision type "V", a concept with a Prv:Agrupa value gets the O_SALPRO amount between
    // the CPC dates added on top of its base.
    if (GLO.TIPPRV.str() == "V") {
        const std::string g = rt::clip(VARCPTGEN(CPT.CONCEPTO.clip(), "No", "No", "Prv:Agrupa"));
        if (!g.empty())
            Valor_T += O_SALPRO(g, EMP.EMPLEADO.clip(), EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip(),
                                CPC.FECHAINI, CPC.FECHAFIN, 0);
    }
    vlrbase = Valor_T;
    // The percentage is applied to the base and rounded to units: 1,234,567 at 8.33 gives
    // 102,839.43 and so 102,839. The two builders do not use this figure; they work from vlrbase.
    Vlr_Cta = rt::round_to(vlrbase * PPR.PORC_SU / 100, 1);
    Cuenta = rt::clip(Cuenta) + PPR.SUFIJO.clip();
    Tipo = CCU.TIPO.clip();
    const std::string mode = up(TIPPROC);
    if (mode == "M") {
        CREA_CPBTE_QMCNN_sm();
    } else if (mode == "P") {
        CREA_CPBTE();
    }
    // Puts back the base the rule started with, so the next rule of the loop does not inherit this
    // one's additions: after 1,000,000 grew to 1,200,000 here, the next rule starts from 1,000,000
    // again.
    Valor_T = kept;
}

// Builds a rule in CCU from the parameter itself, in place of a stored one, and runs it through
// MvtliqPRV. The third party kind becomes "P" or empty, neither of which third_party treats as "N"
// or "E", so it looks up the NIT copied here from TERCERO.
void PrvCcoSm::CuentaPPR(const CadEntry& cad) {
    CCU.clear();
    Cuenta = PPR.CUENTA.clip();
    CCU.CONCEPTO = cad.CONCEPTO;
    CCU.TIPO = PPR.TIPO_TR.str();
    CCU.NIT = first(PPR.TERCERO.str(), 15);
    CCU.IND_TERCERO = PPR.TERCERO.clip().empty() ? "" : "P";
    // Difer is 1 only around this call. A line queued meanwhile carries its account in the base
    // group's key, so its base is totalled apart from those of other accounts.
    Difer = 1;
    MvtliqPRV(cad);
    Difer = 0;
}

// Lowers Valor_T to the maximum base for the period, when the option is on and the parameter has
// the %CPT% account and a maximum. The monthly maximum is turned into an hourly one and multiplied
// by the period's hours: 2,400,000 over 240 hours is 10,000 an hour, and 15 days of 8 hours with
// Fact 1 give a cap of 1,200,000. A smaller Valor_T is left as it is, and so is any value when the
// cap comes out zero or negative.
void PrvCcoSm::TOPE_PRDPRV() {
    if (up(opt("Demla:TopePrdPrv")) != "S" || !(PPR.BSE_MXM > 0) || up(PPR.CUENTA.str()) != "%CPT%")
        return;
    // A payroll type without hours a month gives no cap.
    if (!(TNM.HORS_POR_MES > 0)) return;
    const double cap = Fact * TNM.DIAS_P * TNM.HRS_DIA * (PPR.BSE_MXM / TNM.HORS_POR_MES);
    if (cap > 0 && cap < Valor_T) Valor_T = cap;
}

namespace {

// A field name the table does not have is passed over without an error.
void set_text(rt::Table& t, const char* field, const std::string& value) {
    const rt::Field* f = t.field(field);
    if (f) t.set_field_text(*f, value);
}

}  // namespace

// Writes CCosto into the line field that belongs to the rule's structure. A structure without a
// level, or whose level names no line field, leaves MCN as it is. It works on the shared MCN, so
// whatever sets the same field later wins.
void PrvCcoSm::REEMPLAZAEST() {
    const posting::StructureLevel* level = posting::structure_level(CCU.ESTRUCTURA.str());
    if (level && *level->line_field) set_text(MCN, level->line_field, CCosto);
}

// The same replacement for a queued line, made on the gathered structure instead of on MCN. It has
// to follow ESTRUCTURA, which fills every field it may replace; a structure name not listed here
// changes nothing.
void PrvCcoSm::REEMPLAZAEST_P(Locc& l) {
    const std::string name = up(CCU.ESTRUCTURA.str());
    std::string* target = nullptr;
    if (name == "AREA") target = &l.AREA;
    if (name == "CCOSTO") target = &l.CCOSTO;
    if (name == "DEPTO") target = &l.DEPTO;
    if (name == "GRUPO") target = &l.GRUPO;
    if (name == "SUBGRUPO") target = &l.SUBGRUPO;
    if (name == "SECCION") target = &l.SECCION;
    if (name == "UBICACION") target = &l.UBICACION;
    if (name == "DIVISION") target = &l.DIVISION;
    if (name == "SUBDIVISION") target = &l.SUBDIVISION;
    if (name == "PROYECTO") target = &l.PROYECTO;
    if (name == "OFICIO") target = &l.OFICIO;
    if (name == "SUCURSAL") target = &l.SUCURSAL;
    if (name == "TIPONOMINA") target = &l.TIPO_NOM;
    if (name == "CLASENOMINA") target = &l.CLASE_NOM;
    if (name == "RELACIONSINDICAL") target = &l.REL_SINDICAL;
    if (name == "RELACIONLABORAL") target = &l.REL_LABORAL;
    if (name == "CLASEEMPLEADO") target = &l.CLASE_EMP;
    if (target) *target = CCosto;
}

// Takes CCosto from the distribution entry's stored movement, from the field that matches the
// rule's structure. Without an entry or a known level, CCosto keeps the value the caller gave it.
void PrvCcoSm::BUSCAREST_INI() {
    if (!current_base) return;
    const posting::StructureLevel* level = posting::structure_level(CCU.ESTRUCTURA.str());
    // The distribution entry keeps no occupation, payroll type or class.
    if (!level || std::string(level->level) == "OFICIO" ||
        std::string(level->level) == "TIPONOMINA" || std::string(level->level) == "CLASENOMINA")
        return;
    // The entry can be read by field name only through the shared MLQ record, so the row held
    // there is saved first and put back afterwards; otherwise the caller would go on with the
    // entry's movement in place of its own.
    const rt::RecordSnapshot kept = MLQ.snapshot();
    MLQ.restore(current_base->MLQ);
    CCosto = rt::clip(MLQ.field_text(level->movement_field));
    MLQ.restore(kept);
}

// Gathers the structure for a line, starting from the employee and taking payroll type and class
// from GLO, then replacing the fields the parameter's account marker governs. The key receives the
// upper-cased values that tell queued lines apart: for %CCOUB%, centre "a10" with UBICACION "n2"
// gives "A10N2". An account without one of these markers leaves the key empty, so its lines are
// not separated by structure.
PrvCcoSm::Locc PrvCcoSm::ESTRUCTURA(std::string& key) {
    Locc l;
    l.UBICACION = EMP.UBICACION.clip();
    l.AREA = EMP.AREA.clip();
    l.GRUPO = EMP.GRUPO.clip();
    l.SUBGRUPO = EMP.SUBGRUPO.clip();
    l.DIVISION = EMP.DIVISION.clip();
    l.SUBDIVISION = EMP.SUBDIVISION.clip();
    l.CLASE_EMP = EMP.CLASE_EMP.clip();
    l.REL_LABORAL = EMP.REL_LABORAL.clip();
    l.REL_SINDICAL = EMP.REL_SINDICAL.clip();
    l.PROYECTO = EMP.PROYECTO.clip();
    l.SECCION = EMP.SECCION.clip();
    l.CDG_CCF = EMP.CDG_CCF.clip();
    l.CCOSTO = EMP.CCOSTO.clip();
    l.NIVEL = EMP.NIVEL.clip();
    l.OFICIO = EMP.OFICIO.clip();
    l.PRODUCTO = EMP.PRODUCTO.clip();
    l.DEPTO = EMP.DPTO.clip();
    l.SUCURSAL = EMP.SUC_CIA.clip();
    l.TIPO_NOM = GLO.TIPO_NOM.clip();
    l.CLASE_NOM = GLO.CLASE_NOM.clip();
    key.clear();
    const std::string account = up(PPR.CUENTA.str());
    if (account == "%CCO%" || account == "%CPT%") {
        l.CCOSTO = rt::clip(CCosto);
        key = up(l.CCOSTO);
    } else if (account == "%DPT%") {
        l.DEPTO = rt::clip(CCosto);
        key = up(l.DEPTO);
    } else if (account == "%CCOUB%") {
        l.CCOSTO = rt::clip(CCosto);
        l.UBICACION = rt::clip(UBICACION);
        key = up(l.CCOSTO) + up(l.UBICACION);
    } else if (account == "%PINI%" && current_base) {
        // The fields come from the entry's movement, loaded into MLQ for the moment and then
        // undone. OFICIO, TIPO_NOM and CLASE_NOM are not replaced and keep the values set above.
        // The entry's own KEY separates the lines, since no single field would do it.
        const rt::RecordSnapshot kept = MLQ.snapshot();
        MLQ.restore(current_base->MLQ);
        l.CCOSTO = MLQ.CCOSTO.clip();
        l.DEPTO = MLQ.DPTO.clip();
        l.AREA = MLQ.AREA.clip();
        l.GRUPO = MLQ.GRUPO.clip();
        l.SUBGRUPO = MLQ.SUBGRUPO.clip();
        l.UBICACION = MLQ.UBICACION.clip();
        l.NIVEL = MLQ.NIVEL.clip();
        l.SECCION = MLQ.SECCION.clip();
        l.SUCURSAL = MLQ.SUC_CIA.clip();
        l.DIVISION = MLQ.DIVISION.clip();
        l.SUBDIVISION = MLQ.SUBDIVISION.clip();
        l.CLASE_EMP = MLQ.CLASE_EMP.clip();
        l.REL_LABORAL = MLQ.REL_LABORAL.clip();
        l.REL_SINDICAL = MLQ.REL_SINDICAL.clip();
        l.PROYECTO = MLQ.PROYECTO.clip();
        l.PRODUCTO = MLQ.PRODUCTO.clip();
        l.CDG_CCF = MLQ.CDG_CCF.clip();
        MLQ.restore(kept);
        key = up(current_base->KEY);
    }
    return l;
}

// The rule's own voucher counts only under TpCbte "S", "F" or "P" and when it is filled in; in the
// other cases the parameter's voucher is used, even if that is empty.
std::string PrvCcoSm::voucher() const {
    if ((TpCbte == "S" || TpCbte == "F" || TpCbte == "P") && !CCU.COMPROBANTE.clip().empty())
        return CCU.COMPROBANTE.clip();
    return PPR.COMPROBANTE.clip();
}

// With type "Q" and class "1", option "A" gives "PPRQ1"; otherwise a parameter of type "CES" gives
// "PPR-CES-Q1". The type and class are arguments because the immediate line passes those of GLO
// and the queued line those of the employee.
std::string PrvCcoSm::document(const std::string& type, const std::string& klass) const {
    if (up(opt("Demla:TipDocumPrv")) == "A") return "PPR" + rt::clip(type) + rt::clip(klass);
    return "PPR-" + PPR.TIPO.clip() + "-" + rt::clip(type) + rt::clip(klass);
}

// PUC is cleared before the lookup because both builders read PUC.CNSPUC_GP right after this call,
// and the number of an earlier account must not remain there.
std::string PrvCcoSm::account_description() {
    rt::OpenedHere p(PUC);
    PUC.clear();
    return posting::account_name(opt("Mcn:DescripCta"), rt::clip(Cuenta), "");
}

// Sets IDTERCERO and NIT from the rule's kind: "N" blanks both, "E" uses the employee, and
// anything else, an empty kind included, looks up the rule's NIT and puts the result in both
// fields. `direct` is true for the line written at once and false for the queued one.
void PrvCcoSm::third_party(bool direct) {
    const std::string kind = CCU.IND_TERCERO.str();
    if (kind == "N") {
        MCN.IDTERCERO = "";
        MCN.NIT = "";
        return;
    }
    if (kind == "E") {
        MCN.IDTERCERO = EMP.EMPLEADO.clip();
        MCN.NIT = EMP.DOCTO_IDENT.clip();
        // An employee with an IDEMPLEADOOR takes both values from employee_third_party instead,
        // unless the option is set to "S".
        if (!EMP.IDEMPLEADOOR.clip().empty() && up(opt("Autol:SinAlias")) != "S") {
            std::string id, nit;
            posting::employee_third_party(id, nit);
            MCN.IDTERCERO = id;
            MCN.NIT = nit;
        }
        // Comes after that replacement so that the NIT copied into IDTERCERO is the final one.
        if (direct && rt::to_number(opt("Tosk:NativaMCH")) == 1) MCN.IDTERCERO = MCN.NIT.str();
        return;
    }
    const std::string t = rt::clip(O_BUSCARTERCERO(CCU.NIT.str(), opt("Demla:CntMLQNit")));
    MCN.IDTERCERO = t;
    MCN.NIT = t;
}

// Tells whether the factor is used for this run's provision type. The letters of Demla:AplicFact
// are not those of TIPPRV: "P" selects runs of type "V", while "V" selects the runs that are not.
// Empty or "A" takes both, and an unknown letter takes none.
bool PrvCcoSm::factor_applies() const {
    if (up(opt("Demla:PrvFact_Pres")) != "S") return false;
    const std::string runs = up(opt("Demla:AplicFact"));
    const bool v = GLO.TIPPRV.str() == "V";
    if (runs.empty() || runs == "A") return true;
    if (runs == "P") return v;
    if (runs == "V") return !v;
    return false;
}

// Reduces value and base in place by the same factor: at 30, a value of 1,000 becomes 700 and a
// base of 10,000 becomes 7,000. Both stay untouched when the employee's labour relation is not the
// one in VSY.REL_SALIN, or when the concept's PrvCCo:AplFactPrest is "N". Tosk:AplFactCpt chooses
// which code is looked up for that answer.
void PrvCcoSm::aplicafact(double& value, double& base) {
    if (VSY.REL_SALIN.clip() != EMP.REL_LABORAL.clip()) return;
    const std::string by = rt::clip(opt("Tosk:AplFactCpt"));
    const std::string concept_code =
        by == "S" ? Codigo : (by == "C" ? CPT.CONCEPTO.clip() : PPR.CODIGO.clip());
    const std::string v = VARCPTGEN(concept_code, "No", "No", "PrvCCo:AplFactPrest");
    if (up(v) == "N") return;
    // An employee without a factor of his own has the year's.
    const double factor = EMP.FACT_PREST > 0 ? EMP.FACT_PREST : VSY.PORC_SAL_INT;
    value = value * (1 - factor / 100);
    base = base * (1 - factor / 100);
}

// Applies the factor to a base that has no value beside it yet; no rounding takes place here. The
// zero value exists because aplicafact changes a pair, and it is thrown away.
void PrvCcoSm::ROUNDBASE(double& base) {
    if (!factor_applies()) return;
    double value = 0;
    aplicafact(value, base);
}

// Looks up the equivalent of the centre now in MCN.CCOSTO, so it must run after that field is set
// and again whenever it changes. An answer of 1 means the code is in DTS and another non-zero
// answer means DTX.
void PrvCcoSm::equivalent_cost_centre() {
    const std::uint8_t x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
    std::string code = x == 1 ? DTS.CODIGO_EQV.clip() : DTX.CODIGO_EQV.clip();
    if (rt::clip(opt("Tosk:UsaOtroCCEqu")) == "S")
        code = x == 1 ? DTS.SUBGRUPO_CONTABLE.clip() : DTX.SUBGRUPO_CONTABLE.clip();
    // Nothing was found, so what DTX holds is not this centre's and is dropped. The assignment
    // below can still write the empty code, which then blanks CCO_EQV.
    if (x == 0) code.clear();
    const std::string how = up(opt("Demla:PrvMnjCCO_EQV"));
    if (how == "CCO" || (how == "CCU" && CCU.CCO_EQ != 0)) MCN.CCO_EQV = code;
}

// The special recording: the line described by its parameter and referred to the payroll
// type and class, its third party by the rule's kind (the employee's document in twelve
// digits), the employee's code and name on accounts 13 and 7, and the cost centre of the
// distribution in the purchase-order field and the line itself.
void PrvCcoSm::OTRAGRAB_() {
    if (up(opt("TOSK:PrvOTRAGRAB")) != "S") return;
    MCN.DESCRIPCION = PPR.DESCRIPCION.clip();
    MCN.DOCTO_REF = GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
    MCN.IDTERCERO = "";
    MCN.COD_FISCAL = "";
    const std::string kind = CCU.IND_TERCERO.str();
    // Kind "N" has no branch here, so its NIT stays blank as third_party left it.
    if (kind == "E") {
        std::string document = EMP.DOCTO_IDENT.clip();
        if (!EMP.IDEMPLEADOOR.clip().empty() && up(opt("Autol:SinAlias")) != "S") {
            std::string id;
            posting::employee_third_party(id, document);
        }
        char digits[32];
        // The fraction is cut off and the number padded with zeros to twelve places: 79123456
        // becomes "000079123456". A longer number is not shortened.
        std::snprintf(digits, sizeof digits, "%012.0f", rt::truncate(rt::to_number(document)));
        MCN.NIT = digits;
    } else if (kind != "N") {
        MCN.NIT = CCU.NIT.clip();
    }
    const std::string account = rt::clip(Cuenta);
    // Comes after the kinds because it replaces the NIT they gave, whatever the kind. The employee
    // code goes through a number, so "00123" is written as "123". The description built from the
    // cut pieces has at most 49 bytes.
    if (account.rfind("13", 0) == 0 || account.rfind("7", 0) == 0) {
        MCN.NIT = std::to_string(rt::to_whole(rt::to_number(EMP.EMPLEADO.clip())));
        MCN.DESCRIPCION = first(EMP.DPTO.str(), 2) + "PRESTA " + first(EMP.EMPLEADO.str(), 10) +
                          " " + first(EMP.APELLIDO.str(), 15) + first(EMP.NOMBRE.str(), 14);
    }
    MCN.O_COMPRA = first(rt::clip(CCosto), 16);
    MCN.CCOSTO = rt::clip(CCosto);
    // The centre has just been replaced, so its equivalent is looked up again; the one found by
    // the builder was for the earlier centre.
    equivalent_cost_centre();
    // When the line stays on the employee's own centre, these three fields carry his GRUPO,
    // SUBGRUPO and NIVEL instead, which also replaces the IDTERCERO blanked above.
    if (EMP.CCOSTO.clip() == rt::clip(CCosto)) {
        MCN.IDTERCERO = EMP.GRUPO.clip();
        MCN.N_FACTURA = first(EMP.SUBGRUPO.clip(), 16);
        MCN.COD_FISCAL = first(EMP.NIVEL.clip(), 16);
    }
}

// Sends the line in MCN to the table, or holds it for a group write. True for a held line means
// accepted, not yet written: its totals are added by line_added when the group goes and the
// outcome is known. False tells the caller that a line was refused.
bool PrvCcoSm::insert_line(bool may_hold) {
    // Every write of the run is checked: a refused row undoes the run.
    rt::OpenedHere m(MCN);
    if (may_hold && held_lines.holds()) {
        held_lines.hold(MCN.snapshot(), [this](bool ok) {
            // The lines held after a refused one are not added: the run stops at it.
            if (!line_added(ok)) held_refused = true;
            return !held_refused;
        });
        // A full group goes at once: a line refused in it stops the run there.
        return !held_refused;
    }
    // The lines held before it go first, and stop it when one was refused.
    held_lines.send();
    if (held_refused) return false;
    return line_added(MCN.add());
}

// Books the outcome of one write. An accepted line is added to its voucher's total and to the
// total of its voucher, parameter code, account and side. A debit and a credit of 500 in one
// voucher give that voucher 500 on both sides and two lines, but make two account totals. A
// refused line goes to write_failure with the table's error text.
bool PrvCcoSm::line_added(bool ok) {
    if (ok) {
        const bool debit = MCN.TIPO.str() == "DB";
        const std::string v = MCN.COMPROBANTE.clip();
        auto t = std::find_if(out->vouchers.begin(), out->vouchers.end(),
                              [&](const ProvisionRun::VoucherTotal& x) { return x.voucher == v; });
        if (t == out->vouchers.end()) {
            out->vouchers.push_back({v});
            // push_back may move the vector's elements, so the iterator is taken anew instead of
            // reusing the old one.
            t = out->vouchers.end() - 1;
        }
        (debit ? t->debits : t->credits) += MCN.VALOR;
        t->lines++;
        const std::string code = MCN.CODIGO_PPR.clip(), account = MCN.COD_CONTABLE.clip(),
                          side = MCN.TIPO.clip();
        auto a = std::find_if(
            out->accounts.begin(), out->accounts.end(), [&](const ProvisionRun::AccountTotal& x) {
                return x.voucher == v && x.code == code && x.account == account && x.side == side;
            });
        if (a == out->accounts.end()) {
            out->accounts.push_back({v, code, account, side});
            a = out->accounts.end() - 1;
        }
        a->lines++;
        a->value += MCN.VALOR;
        out->written++;
        AGREGAR_QCBTE();
        return true;
    }
    const std::string why = rt::error_text() + " " + rt::driver_message();
    return write_failure(" Error al grabar MCN " + MCN.EMPLEADO.clip() + " " +
                         MCN.COD_CONTABLE.clip() + " " + why);
}

void PrvCcoSm::direct_amounts(double& base, double& value) const {
    // The base by its rounding type less the offset, the value its percentage to the peso,
    // then by its own rounding type.
    base = rt::round_to(vlrbase - REDONDEO, step_of(opt("Tosk:PRVMCNRoundB"), "M", 1000));
    value = rt::round_to(base * PPR.PORC_SU / 100, 1);
    value = rt::round_to(value - REDONDEO, step_of(opt("Tosk:PRVMCNRound"), "C", 100));
}

// Builds and writes a line at once. The order of the assignments matters: employee structure
// first, then the rule's structure, then the account marker's fields, then the options that
// override them. GRABA_ECSE runs only after insert_line has accepted the line.
void PrvCcoSm::CREA_CPBTE() {
    if (!begin_writes()) return;
    LINEASPER++;
    GLO.DESCRIP = " Creando CNS " + std::to_string(LINEASPER);
    double base = 0, value = 0;
    direct_amounts(base, value);
    const std::string description = account_description();
    // Read while PUC still holds the account just looked up; it goes into the line much further
    // down.
    const std::string cnspuc = PUC.CNSPUC_GP.clip();
    MCN.clear();
    MCN.COMPANIA = GLO.CIAUSR.clip();
    MCN.COMPROBANTE = voucher();
    MCN.O_COMPRA = first(PPR.COMPROBANTE.clip(), 16);
    MCN.COD_CONTABLE = rt::clip(Cuenta);
    MCN.DOCUMENTO = document(GLO.TIPO_NOM.clip(), GLO.CLASE_NOM.clip());
    MCN.F_TRANS = CPC.FECHAFIN;
    if (!rt::clip(description).empty()) {
        MCN.DESCRIPCION = description;
    } else if (GLO.TIPPRV.str() == "V") {
        MCN.DESCRIPCION =
            "Provisiones" + TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() + GLO.PERIODO.clip();
    }
    MCN.DOCTO_REF = PPR.TIPO.clip() + PPR.CODIGO.clip() + PPR.GRUPO.clip();
    third_party(true);
    // The factor comes after the rounding, so the reduced amounts are written as they come out:
    // 105,000 at a factor of 30 becomes 73,500.
    if (factor_applies()) aplicafact(value, base);
    MCN.VALOR = value;
    MCN.TIPO = rt::clip(Tipo) == "D" ? "DB" : "CR";
    MCN.ANO = TOSK::MOD.ANO_A.clip();
    MCN.MES = TOSK::MOD.MES_M.clip();
    MCN.DIA = std::to_string(rt::day_of(CPC.FECHAFIN));
    MCN.ANO_N = GLO.ANO.clip();
    MCN.MES_N = GLO.MES.clip();
    MCN.PERIODO_N = up(TIPPROC) == "M" ? GLO.MES.clip() : GLO.PRD.clip();
    MCN.COD_FISCAL = first(CCU.COD_FISCAL.clip(), 16);
    MCN.EMPLEADO = EMP.EMPLEADO.clip();
    MCN.CONCEPTO = CCU.CONCEPTO.clip();
    MCN.BANCO_G = EMP.BANCO.clip();
    MCN.SUCURSAL_G = EMP.SUCURSAL.clip();
    MCN.CTA_BCO_G = EMP.CTA_BCO.clip();
    MCN.TIPO_PPR = PPR.TIPO.clip();
    MCN.CODIGO_PPR = PPR.CODIGO.clip();
    MCN.GRUPO_PPR = PPR.GRUPO.clip();
    MCN.AGRUPA_TRAPR = PPR.AGRUPA_TRA.clip();
    MCN.CNSPPR = PPR.CNSPPR;
    MCN.TIPO_NOM = GLO.TIPO_NOM.clip();
    MCN.CLASE_NOM = GLO.CLASE_NOM.clip();
    MCN.BASE = base;
    MCN.TIPOTERCERO = first(CCU.TIPOTERCERO.clip(), 4);
    MCN.CDG_CCF = EMP.CDG_CCF.clip();
    MCN.IDSEDE = GLO.IDSEDE.clip();
    MCN.CNSPUC = cnspuc;
    MCN.IND_APLICA = CCU.IND_APLICA.clip().empty() ? "1" : CCU.IND_APLICA.clip();
    MCN.CCOSTO = EMP.CCOSTO.clip();
    MCN.DPTO = EMP.DPTO.clip();
    MCN.AREA = EMP.AREA.clip();
    MCN.GRUPO = EMP.GRUPO.clip();
    MCN.SUBGRUPO = EMP.SUBGRUPO.clip();
    MCN.UBICACION = EMP.UBICACION.clip();
    MCN.NIVEL = EMP.NIVEL.clip();
    MCN.SECCION = EMP.SECCION.clip();
    MCN.SUCURSAL = EMP.SUC_CIA.clip();
    MCN.DIVISION = EMP.DIVISION.clip();
    MCN.SUBDIVISION = EMP.SUBDIVISION.clip();
    MCN.PROYECTO = EMP.PROYECTO.clip();
    MCN.PRODUCTO = EMP.PRODUCTO.clip();
    MCN.CLASE_EMP = EMP.CLASE_EMP.clip();
    MCN.REL_LABORAL = EMP.REL_LABORAL.clip();
    MCN.REL_SINDICAL = EMP.REL_SINDICAL.clip();
    REEMPLAZAEST();
    const std::string account = up(PPR.CUENTA.str());
    if (account == "%CCO%" || account == "%CPT%") MCN.CCOSTO = CCosto;
    if (account == "%DPT%") MCN.DPTO = CCosto;
    if (account == "%CCOUB%") {
        MCN.CCOSTO = CCosto;
        MCN.UBICACION = UBICACION;
    }
    // ESTRUCTURA gives the entry's fields here; its key is of use only to queued lines and is
    // dropped.
    if (account == "%PINI%" && current_base) {
        // Every structure field from the distribution entry; the fund stays the employee's.
        std::string key;
        const Locc l = ESTRUCTURA(key);
        MCN.CCOSTO = l.CCOSTO;
        MCN.DPTO = l.DEPTO;
        MCN.AREA = l.AREA;
        MCN.GRUPO = l.GRUPO;
        MCN.SUBGRUPO = l.SUBGRUPO;
        MCN.UBICACION = l.UBICACION;
        MCN.NIVEL = l.NIVEL;
        MCN.SECCION = l.SECCION;
        MCN.SUCURSAL = l.SUCURSAL;
        MCN.DIVISION = l.DIVISION;
        MCN.SUBDIVISION = l.SUBDIVISION;
        MCN.CLASE_EMP = l.CLASE_EMP;
        MCN.REL_LABORAL = l.REL_LABORAL;
        MCN.REL_SINDICAL = l.REL_SINDICAL;
        MCN.PROYECTO = l.PROYECTO;
        MCN.PRODUCTO = l.PRODUCTO;
    }
    // Done a second time because the account markers above may have overwritten the field of the
    // rule's structure, and that rule has the last word over them.
    REEMPLAZAEST();
    // Must follow the last change of MCN.CCOSTO above, since the lookup starts from that field.
    equivalent_cost_centre();
    if (rt::clip(TPPROV) == "2") MCN.TIPOTERCERO = first(CCU.CUENTA_DIF.clip(), 4);
    OTRAGRAB_();
    // Option "A" puts these three back to the employee's values, over anything the distribution
    // entry or the rule's structure set before.
    if (up(opt("Demla:GenPrvDatMLQ")) == "A") {
        MCN.PRODUCTO = EMP.PRODUCTO.clip();
        MCN.NIVEL = EMP.NIVEL.clip();
        MCN.GRUPO = EMP.GRUPO.clip();
    }
    MCN.OFICIO = EMP.OFICIO.clip();
    IGUALA_MCN_IDTERCERO_nIT();
    // A product left empty by the distribution entry falls back to the employee's.
    if (MCN.PRODUCTO.clip().empty()) MCN.PRODUCTO = EMP.PRODUCTO.clip();
    MCN.CNSVORN = WEP.ID_WEB;
    if (!insert_line()) return;
    GRABA_ECSE();
}

// Fills MCN only to pack it: the row goes to the temporary file through keep_line and nothing is
// added to the table here. VALOR stays zero, while the base travels in the queued line, where
// later bases are added to it. The structure comes from `l`, already adjusted by REEMPLAZAEST_P,
// and not from the employee directly.
void PrvCcoSm::CREAR_QMCNN(QueuedLine& q, double base, const Locc& l) {
    const std::string description = account_description();
    const std::string cnspuc = PUC.CNSPUC_GP.clip();
    MCN.clear();
    // Must be taken right after the clear, before any field is set. Queued rows are packed as
    // differences from this row and rebuilt on top of it, so it is taken once and kept for all of
    // them.
    if (cleared_line.empty()) cleared_line = MCN.snapshot();
    MCN.COMPANIA = GLO.CIAUSR.clip();
    MCN.COMPROBANTE = voucher();
    MCN.O_COMPRA = first(PPR.COMPROBANTE.clip(), 16);
    MCN.COD_CONTABLE = rt::clip(Cuenta);
    MCN.DOCUMENTO = document(EMP.TIPO_NOM.clip(), EMP.CLASE_NOM.clip());
    MCN.F_TRANS = CPC.FECHAFIN;
    MCN.DESCRIPCION =
        !rt::clip(description).empty() ? description : PPR.DESCRIPCION.clip() + " prf";
    MCN.DOCTO_REF = PPR.TIPO.clip() + PPR.CODIGO.clip() + PPR.GRUPO.clip();
    third_party(false);
    MCN.TIPO = rt::clip(Tipo) == "D" ? "DB" : "CR";
    MCN.VALOR = 0;
    MCN.ANO = TOSK::MOD.ANO_A.clip();
    MCN.MES = TOSK::MOD.MES_M.clip();
    MCN.DIA = std::to_string(rt::day_of(CPC.FECHAFIN));
    MCN.ANO_N = TOSK::MOD.ANO_A.clip();
    MCN.MES_N = TOSK::MOD.MES_M.clip();
    MCN.PERIODO_N = TOSK::MOD.MES_M.clip();
    MCN.COD_FISCAL = first(CCU.COD_FISCAL.clip(), 16);
    MCN.EMPLEADO = EMP.EMPLEADO.clip();
    MCN.CONCEPTO = CCU.CONCEPTO.clip();
    MCN.BANCO_G = EMP.BANCO.clip();
    MCN.SUCURSAL_G = EMP.SUCURSAL.clip();
    MCN.CTA_BCO_G = EMP.CTA_BCO.clip();
    MCN.TIPO_PPR = PPR.TIPO.clip();
    MCN.CODIGO_PPR = PPR.CODIGO.clip();
    MCN.GRUPO_PPR = PPR.GRUPO.clip();
    MCN.AGRUPA_TRAPR = PPR.AGRUPA_TRA.clip();
    MCN.BASE = base;
    MCN.TIPOTERCERO = first(CCU.TIPOTERCERO.clip(), 4);
    MCN.IDSEDE = GLO.IDSEDE.clip();
    MCN.CNSPUC = cnspuc;
    MCN.IND_APLICA = CCU.IND_APLICA.clip().empty() ? "1" : CCU.IND_APLICA.clip();
    MCN.UBICACION = l.UBICACION;
    MCN.AREA = l.AREA;
    MCN.GRUPO = l.GRUPO;
    MCN.SUBGRUPO = l.SUBGRUPO;
    MCN.TIPO_NOM = l.TIPO_NOM;
    MCN.CLASE_NOM = l.CLASE_NOM;
    MCN.DIVISION = l.DIVISION;
    MCN.SUBDIVISION = l.SUBDIVISION;
    MCN.CLASE_EMP = l.CLASE_EMP;
    MCN.REL_LABORAL = l.REL_LABORAL;
    MCN.REL_SINDICAL = l.REL_SINDICAL;
    MCN.PROYECTO = l.PROYECTO;
    MCN.PRODUCTO = l.PRODUCTO;
    MCN.SECCION = l.SECCION;
    MCN.SUCURSAL = l.SUCURSAL;
    MCN.CDG_CCF = l.CDG_CCF;
    MCN.CCOSTO = l.CCOSTO;
    MCN.DPTO = l.DEPTO;
    MCN.NIVEL = l.NIVEL;
    MCN.OFICIO = l.OFICIO;
    MCN.IND_CCO = CCU.IND_CCO.clip();
    MCN.CNSCCU = CCU.CNSCCU;
    // The rule's own centre is stored beside the row, because the line's CCOSTO may be a different
    // one; restore_queued gives it back separately.
    const std::string branch = CCU.CCOSTO.clip();
    equivalent_cost_centre();
    OTRAGRAB_();
    // Swaps the centre itself for its equivalent. It runs after equivalent_cost_centre, so that
    // CCO_EQV was looked up from the centre before the swap; without an equivalent the centre
    // stays.
    if (up(opt("Demla:CCOSTOEQV")) == "S") {
        const std::uint8_t x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
        const std::string eqv =
            x == 1 ? DTS.CODIGO_EQV.clip() : (x == 2 ? DTX.CODIGO_EQV.clip() : "");
        if (!eqv.empty()) MCN.CCOSTO = eqv;
    }
    if (up(opt("Demla:GenPrvDatMLQ")) == "S" && current_base)
        MCN.UBICACION = current_base->UBICACION;
    q.BASE = base;
    // Has to come last: the packed row is what MCN holds at this moment, and a field set
    // afterwards would not reach the queue.
    keep_line(q, line_cells(MCN.snapshot()), branch);
}

namespace {
// The same value, a real to the bit (a -0 stays one).
bool same_cell(const rt::FieldValue& a, const rt::FieldValue& b) {
    // Cells of different kinds differ even when their numbers agree, such as a whole 1 and a real
    // 1.0.
    if (a.index() != b.index()) return false;
    if (const double* x = std::get_if<double>(&a)) {
        const double y = std::get<double>(b);
        return std::memcmp(x, &y, sizeof y) == 0;
    }
    return a == b;
}

// DateTime cells are packed by copying their bytes, which the language allows only for such types.
static_assert(std::is_trivially_copyable_v<rt::DateTime>);
// The kinds as the packed cells number them.
static_assert(std::is_same_v<std::variant_alternative_t<0, rt::FieldValue>, std::string>);
static_assert(std::is_same_v<std::variant_alternative_t<1, rt::FieldValue>, std::int64_t>);
static_assert(std::is_same_v<std::variant_alternative_t<2, rt::FieldValue>, double>);
static_assert(std::is_same_v<std::variant_alternative_t<3, rt::FieldValue>, rt::DateTime>);

// Writes the value in this machine's own byte order and size. That is enough because the bytes are
// read back by the same process; they are no format for exchange.
template <typename T>
void put_raw(std::string& out, const T& v) {
    char b[sizeof(T)];
    std::memcpy(b, &v, sizeof(T));
    out.append(b, sizeof(T));
}

// Moves `at` past the value it read. It does not check that enough bytes are left, so a caller
// reading from a file has to test the length first, as restore_queued and take_queue do. The copy
// avoids reading a number from an unaligned address.
template <typename T>
T get_raw(const std::string& in, std::size_t& at) {
    T v;
    std::memcpy(&v, in.data() + at, sizeof(T));
    at += sizeof(T);
    return v;
}
}  // namespace

// Packs a row as the cells that differ from the cleared row, so blank fields take no room. A cell
// is its two-byte position, one byte for its kind and its value, with a four-byte length before a
// text: "DB" takes 2 + 1 + 4 + 2 = 9 bytes and a whole number 2 + 1 + 8 = 11. row_of reads exactly
// this layout, so the two must change together.
PrvCcoSm::LineCells PrvCcoSm::cells_of(rt::RecordSnapshot row, const rt::RecordSnapshot& cleared) {
    LineCells cells;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i < cleared.size() && same_cell(row[i], cleared[i])) continue;
        put_raw(cells.bytes, static_cast<std::uint16_t>(i));
        cells.bytes.push_back(static_cast<char>(row[i].index()));
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::string>) {
                    put_raw(cells.bytes, static_cast<std::uint32_t>(v.size()));
                    cells.bytes += v;
                } else {
                    put_raw(cells.bytes, v);
                }
            },
            row[i]);
        ++cells.count;
    }
    cells.bytes.shrink_to_fit();
    return cells;
}

// Rebuilds a row by laying the packed cells over a copy of the cleared row. It must be given the
// same cleared row that cells_of compared with, because the cells left out are taken from it. It
// goes by the bytes alone and does not look at the cell count.
rt::RecordSnapshot PrvCcoSm::row_of(const LineCells& cells, const rt::RecordSnapshot& cleared) {
    rt::RecordSnapshot row = cleared;
    const std::string& in = cells.bytes;
    std::size_t at = 0;
    while (at < in.size()) {
        const auto i = get_raw<std::uint16_t>(in, at);
        const auto kind = static_cast<unsigned char>(in[at++]);
        // A packed position past the cleared row's end lengthens the row; cells_of packs such
        // cells whatever they hold.
        if (i >= row.size()) row.resize(i + 1);
        switch (kind) {
            case 0: {
                const auto n = get_raw<std::uint32_t>(in, at);
                row[i] = in.substr(at, n);
                at += n;
                break;
            }
            case 1:
                row[i] = get_raw<std::int64_t>(in, at);
                break;
            case 2:
                row[i] = get_raw<double>(in, at);
                break;
            default:
                row[i] = get_raw<rt::DateTime>(in, at);
                break;
        }
    }
    return row;
}

// The length before the part keeps neighbours from running together: "AB" with "C" and "A" with
// "BC" would otherwise make the same key.
void PrvCcoSm::add_key_part(std::string& key, std::string_view part) {
    put_raw(key, static_cast<std::uint32_t>(part.size()));
    key += part;
}

// Steps over the lengths until part `p`, counted from zero, and gives an empty view when there are
// fewer parts. The view points into `key`, so it lasts only while that string lives unchanged.
std::string_view PrvCcoSm::key_part(const std::string& key, int p) {
    std::size_t at = 0;
    for (int i = 0; at + sizeof(std::uint32_t) <= key.size(); ++i) {
        const auto n = get_raw<std::uint32_t>(key, at);
        if (i == p) return std::string_view(key).substr(at, n);
        at += n;
    }
    return {};
}

// The order of the parts is part of the key: key_part finds them by position, so a part added or
// moved here shifts the numbers its readers use. Lines equal in all eight parts are one queued
// line.
PrvCcoSm::QueuedLine::QueuedLine(const LineKey& k) {
    for (const std::string* p : {&k.EMPLEADO_MCN, &k.ANO_MCN, &k.MES_MCN, &k.CONCEPTO_MCN,
                                 &k.CODIGOCONTABLE, &k.CBTE_MCN, &k.ESTRUCTURA, &k.TIPO_MCN})
        add_key_part(key, *p);
}

// This key has neither the year and month nor the structure, so queued lines that differ only in
// those share one group and its total base.
PrvCcoSm::BaseGroup::BaseGroup(std::string_view employee, std::string_view voucher,
                               std::string_view side, std::string_view concept_code,
                               std::string_view account) {
    for (std::string_view p : {employee, voucher, side, concept_code, account})
        add_key_part(key, p);
}

// Stores the branch's length, the branch and the packed cells as one piece, and notes its place
// and size in the queued line: a branch of 3 bytes with 40 bytes of cells takes 4 + 3 + 40 = 47.
// The queue in memory then needs only the key, the amounts and that place.
bool PrvCcoSm::keep_line(QueuedLine& q, const LineCells& row, const std::string& branch) {
    std::string bytes;
    put_raw(bytes, static_cast<std::uint32_t>(branch.size()));
    bytes += branch;
    bytes += row.bytes;
    q.size = static_cast<std::uint32_t>(bytes.size());
    // The file's first failure is said once: the run is undone at its end.
    if (!line_file.error().empty()) return false;
    if (line_file.put(bytes, q.at)) return true;
    return write_failure(" Error al guardar la línea de " + std::string(q.employee()) + " " +
                         std::string(q.account()) +
                         " en el archivo temporal: " + line_file.error());
}

// Brings a queued row back into the shared MCN, replacing what it held, and gives the stored
// branch when the caller passes a string for it. On a failure MCN is left as it was.
bool PrvCcoSm::restore_queued(const QueuedLine& q, std::string* branch) {
    std::string bytes;
    std::size_t at = 0, n = 0;
    const bool read = line_file.get(q.at, q.size, bytes) && bytes.size() >= sizeof(std::uint32_t);
    if (read) n = get_raw<std::uint32_t>(bytes, at);
    // Compares the length with what is left after it, so a branch said to be longer than the piece
    // is reported instead of being cut out past the end.
    if (!read || n > bytes.size() - at) {
        return write_failure(" Error al leer la línea de " + std::string(q.employee()) + " " +
                             std::string(q.account()) +
                             " del archivo temporal: " + line_file.error());
    }
    if (branch) *branch = bytes.substr(at, n);
    LineCells cells;
    // The cell count stays zero here; row_of does not need it.
    cells.bytes = bytes.substr(at + n);
    restore_line(cells);
    return true;
}

// The indexes hold positions in QMCNN and QBAS, and the queued places point into the two files, so
// all of them are emptied together. Resetting the files also forgets their errors, which lets a
// new run store again. The employee file and the cleared rows are not touched.
void PrvCcoSm::clear_queue() {
    qmcnn_index.clear();
    QMCNN.clear();
    QMCNN.shrink_to_fit();
    qbas_index.clear();
    QBAS.clear();
    line_file.reset();
    queue_file.reset();
    employee_queues.clear();
    queue_employee.clear();
    queue_held = false;
    queued_lines = queued_groups = 0;
}

namespace {
void queue_put_text(std::string& out, std::string_view text) {
    put_raw(out, static_cast<std::uint32_t>(text.size()));
    out += text;
}

// A text packed by put_text; false when the bytes end before it does.
bool queue_get_text(const std::string& in, std::size_t& at, std::string& text) {
    if (at + sizeof(std::uint32_t) > in.size()) return false;
    const auto n = get_raw<std::uint32_t>(in, at);
    // Subtracting from the size, instead of adding n to `at`, keeps a very large length from
    // wrapping round; `at` is already known to be within the bytes.
    if (n > in.size() - at) return false;
    text.assign(in, at, n);
    at += n;
    return true;
}
}  // namespace

// The common way out for a failed write or read: it traces the message, counts the failure in the
// run's result and the runtime, and marks the run as failed. It returns false so that callers can
// return it directly.
bool PrvCcoSm::write_failure(const std::string& message) {
    trace_line(message);
    out->failures++;
    rt::count_failure();
    write_failed = true;
    return false;
}

// Moves the queue of the employee in memory to queue_file as one piece, so that one employee's
// lines and groups are held at a time. The fields go out in the order take_queue reads them, and a
// change on one side needs the same change on the other. Putting the employee away again writes a
// new piece and points employee_queues to it; the older piece is no longer used.
bool PrvCcoSm::put_away_queue() {
    if (!queue_held) return true;
    queue_held = false;
    std::string bytes;
    put_raw(bytes, static_cast<std::uint64_t>(QMCNN.size()));
    for (const QueuedLine& q : QMCNN) {
        queue_put_text(bytes, q.key);
        for (double v : {q.PORCENTAJE, q.BASE, q.VALOR, q.NDIAS, q.VALOR_CREE}) put_raw(bytes, v);
        put_raw(bytes, q.at);
        put_raw(bytes, q.size);
    }
    put_raw(bytes, static_cast<std::uint64_t>(QBAS.size()));
    for (const BaseGroup& g : QBAS) {
        queue_put_text(bytes, g.key);
        queue_put_text(bytes, g.PERIODO);
        put_raw(bytes, g.TIPO_CCF);
        for (double v : {g.BASE_TOT, g.PORCENTAJE, g.DEVENGADO, g.BASICO, g.VALVACA, g.HRSVACA})
            put_raw(bytes, v);
        // A long does not have the same size on every platform, so the count is packed as 64 bits.
        put_raw(bytes, static_cast<std::int64_t>(g.NRO_REG));
        put_raw(bytes, g.VERVACA);
    }
    qmcnn_index.clear();
    qbas_index.clear();
    QMCNN.clear();
    QBAS.clear();
    // put writes the new place straight into the map's entry through this reference.
    QueueAt& kept = employee_queues[queue_employee];
    kept.size = static_cast<std::uint32_t>(bytes.size());
    // The file's first failure is said once: the run is undone at its end.
    if (!queue_file.error().empty()) return false;
    if (queue_file.put(bytes, kept.at)) return true;
    return write_failure(" Error al guardar las líneas de " + queue_employee +
                         " en el archivo temporal: " + queue_file.error());
}

// Makes `employee` the one whose queue is in memory. If he is there already nothing moves;
// otherwise the present queue is put away first, and his own is read back, or started empty when
// he has none yet. False means that a queue could not be stored or read, and the caller must not
// add lines to it.
bool PrvCcoSm::take_queue(const std::string& employee) {
    if (queue_held && queue_employee == employee) return true;
    if (!put_away_queue()) return false;
    queue_employee = employee;
    queue_held = true;
    const auto kept = employee_queues.find(employee);
    if (kept == employee_queues.end()) return true;
    std::string bytes;
    std::size_t at = 0;
    // The pieces of different employees lie apart and are asked for in the caller's order, so the
    // piece is read alone, without replacing the cached block.
    bool read = queue_file.get_alone(kept->second.at, kept->second.size, bytes);
    const auto count = [&](std::uint64_t& n) {
        if (at + sizeof n > bytes.size()) return false;
        n = get_raw<std::uint64_t>(bytes, at);
        return true;
    };
    // Each line and group of the bytes, checked against their end.
    const auto values = [&](std::size_t n) { return at + n <= bytes.size(); };
    std::uint64_t n = 0;
    read = read && count(n);
    for (std::uint64_t i = 0; read && i < n; ++i) {
        QueuedLine& q = QMCNN.emplace_back();
        // After the key, five reals, the place and the size must still be there, 40 + 8 + 4 = 52
        // bytes, before any of them is read.
        read = queue_get_text(bytes, at, q.key) &&
               values(5 * sizeof(double) + sizeof q.at + sizeof q.size);
        if (!read) break;
        for (double* v : {&q.PORCENTAJE, &q.BASE, &q.VALOR, &q.NDIAS, &q.VALOR_CREE})
            *v = get_raw<double>(bytes, at);
        q.at = get_raw<std::uint64_t>(bytes, at);
        q.size = get_raw<std::uint32_t>(bytes, at);
        // The index is not stored; it is rebuilt from the position each line takes in the vector.
        qmcnn_index.emplace(q.key, QMCNN.size() - 1);
    }
    read = read && count(n);
    for (std::uint64_t i = 0; read && i < n; ++i) {
        BaseGroup& g = QBAS.emplace_back();
        read = queue_get_text(bytes, at, g.key) && queue_get_text(bytes, at, g.PERIODO) &&
               values(sizeof g.TIPO_CCF + 6 * sizeof(double) + sizeof(std::int64_t) +
                      sizeof g.VERVACA);
        if (!read) break;
        g.TIPO_CCF = get_raw<std::int16_t>(bytes, at);
        for (double* v :
             {&g.BASE_TOT, &g.PORCENTAJE, &g.DEVENGADO, &g.BASICO, &g.VALVACA, &g.HRSVACA})
            *v = get_raw<double>(bytes, at);
        g.NRO_REG = static_cast<long>(get_raw<std::int64_t>(bytes, at));
        g.VERVACA = get_raw<std::uint8_t>(bytes, at);
        qbas_index.emplace(g.key, QBAS.size() - 1);
    }
    if (read) return true;
    return write_failure(" Error al leer las líneas de " + employee +
                         " del archivo temporal: " + queue_file.error());
}

// Needs the cleared row that CREAR_QMCNN takes at the first queued line; restore_line lays the
// cells over that same row.
PrvCcoSm::LineCells PrvCcoSm::line_cells(rt::RecordSnapshot row) const {
    return cells_of(std::move(row), cleared_line);
}

void PrvCcoSm::restore_line(const LineCells& cells) const {
    MCN.restore(row_of(cells, cleared_line));
}

// The first call needs a blank employee row to compare with, so it clears EMP, takes the row and
// puts the employee back from the snapshot made before. Callers find EMP as they left it.
PrvCcoSm::LineCells PrvCcoSm::employee_cells() {
    rt::RecordSnapshot row = EMP.snapshot();
    if (cleared_employee.empty()) {
        EMP.clear();
        cleared_employee = EMP.snapshot();
        EMP.restore(row);
    }
    return cells_of(std::move(row), cleared_employee);
}

void PrvCcoSm::restore_employee(const LineCells& cells) const {
    EMP.restore(row_of(cells, cleared_employee));
}

// Packs the employee now in EMP into employee_file and notes the place, size and cell count in the
// entry, from which restore_entry loads him again. Once that file has failed it returns false
// without a second message.
bool PrvCcoSm::keep_employee(EmpEntry& e) {
    const LineCells cells = employee_cells();
    e.emp_size = static_cast<std::uint32_t>(cells.bytes.size());
    e.emp_count = cells.count;
    if (!employee_file.error().empty()) return false;
    if (employee_file.put(cells.bytes, e.emp_at)) return true;
    return write_failure(" Error al guardar el empleado " + EMP.EMPLEADO.clip() +
                         " en el archivo temporal: " + employee_file.error());
}

// On a failed read EMP keeps the employee it had, so the caller has to look at the result before
// using it.
bool PrvCcoSm::restore_entry(const EmpEntry& e) {
    LineCells cells;
    cells.count = e.emp_count;
    if (employee_file.get(e.emp_at, e.emp_size, cells.bytes)) {
        restore_employee(cells);
        return true;
    }
    return write_failure(" Error al leer un empleado del archivo temporal: " +
                         employee_file.error());
}

// Queues a line, or adds its base to an equal one already queued, and keeps the group totals
// beside it. Two bases of 1,000,000 and 250,000 with the same key become one line of 1,250,000.
// The factor is applied to each base before it is added, and no percentage is taken here.
void PrvCcoSm::CREA_CPBTE_QMCNN_sm() {
    LINEASPER++;
    std::string structure_key;
    Locc l = ESTRUCTURA(structure_key);
    REEMPLAZAEST_P(l);
    const std::string cbte = voucher();
    const std::string side = rt::clip(Tipo) == "D" ? "DB" : "CR";
    // The parameter's code is part of the account in the key, so two parameters posting to the
    // same account keep separate lines.
    const std::string account_code = rt::clip(Cuenta) + PPR.CODIGO.clip();
    const std::string concept_code = CCU.CONCEPTO.clip();
    double base = vlrbase;
    ROUNDBASE(base);
    // The employee's earlier lines and groups come back to be added to.
    if (!take_queue(EMP.EMPLEADO.clip())) return;
    QueuedLine q({EMP.EMPLEADO.clip(), TOSK::MOD.ANO_A.clip(), TOSK::MOD.MES_M.clip(), concept_code,
                  account_code, cbte, structure_key, side});
    long created = 0;
    auto found = qmcnn_index.find(q.key);
    if (found == qmcnn_index.end()) {
        q.PORCENTAJE = PPR.PORC_SU;
        CREAR_QMCNN(q, base, l);
        QMCNN.push_back(std::move(q));
        // The key is taken from the stored line because q has just been moved from. The index
        // gives a position, which stays right when the vector grows.
        qmcnn_index.emplace(QMCNN.back().key, QMCNN.size() - 1);
        created = 1;
        ++queued_lines;
    } else {
        // Only the base in memory grows. The row packed in the file keeps the base and the other
        // fields of the first line that made this key.
        QMCNN[found->second].BASE += base;
    }
    const std::string bas_account = Difer == 1 ? account_code : std::string();
    BaseGroup g(EMP.EMPLEADO.clip(), cbte, side, concept_code, bas_account);
    auto b = qbas_index.find(g.key);
    EmpEntry* e = current_emp;
    if (b == qbas_index.end()) {
        // BASE_TOT gathers the bases of all the group's lines, and NRO_REG counts the lines
        // created, not the additions: two lines of different structure, one of them added to
        // twice, give a count of 2.
        g.BASE_TOT = base;
        g.NRO_REG = created;
        g.PORCENTAJE = PPR.PORC_SU;
        g.TIPO_CCF = PPR.TIPO_CCF;
        // Without a current employee entry the group keeps its default amounts and no vacation
        // values.
        if (e) {
            g.DEVENGADO = e->DEVENGADO;
            g.BASICO = e->BASICO;
            if (e->VERVACA == 1) {
                g.VERVACA = 1;
                g.VALVACA = e->VALVACA;
                g.HRSVACA = e->HRSVACA;
                g.PERIODO = e->PERIODO;
            }
        }
        QBAS.push_back(std::move(g));
        qbas_index.emplace(QBAS.back().key, QBAS.size() - 1);
        ++queued_groups;
    } else {
        BaseGroup& k = QBAS[b->second];
        k.BASE_TOT += base;
        k.NRO_REG += created;
        // The vacation values belong to the entry's period, not to a line, so they are added only
        // when the period differs from the last one taken. Three lines in periods 1, 1 and 2 with
        // 100, 100 and 80 give 180, not 280.
        if (e && e->VERVACA == 1 && k.PERIODO != e->PERIODO && e->VALVACA > 0) {
            k.VALVACA += e->VALVACA;
            k.HRSVACA += e->HRSVACA;
            k.PERIODO = e->PERIODO;
        }
    }
}

}  // namespace DEMLA
