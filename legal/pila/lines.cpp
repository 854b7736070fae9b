// The PILA posting's accounting lines: the line entry with the Law 2381 split of the
// employer's pension, the social-security line and the parafiscal line with every field
// they carry. The lines are kept in order and written at the end of the run, with the
// deletion of the earlier posting, in one transaction.
#include <algorithm>
#include <string>

#include "common/conceptvars.h"
#include "common/structure.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpt.h"
#include "data/tables/dts.h"
#include "data/tables/dtx.h"
#include "data/tables/emp.h"
#include "data/tables/ese.h"
#include "data/tables/esv.h"
#include "data/tables/mcn.h"
#include "data/tables/mua.h"
#include "data/tables/ppr.h"
#include "data/tables/puc.h"
#include "data/weplo.h"
#include "legal/pila/context.h"
#include "legal/posting/kernel.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using pila::up;
namespace {

// A posting key turned to the side of a reversed line: debit keys 01, 21, 40, credit keys
// 11, 31, 50.
std::string key_for_side(const std::string& key, const std::string& side) {
    struct Pair {
        const char* debit;
        const char* credit;
    };
    // Each row pairs a debit key with its credit counterpart, so 40 turned to side C becomes 50.
    constexpr Pair pairs[] = {{"01", "11"}, {"21", "31"}, {"40", "50"}};
    for (const Pair& p : pairs) {
        if (side == "D" && key == p.credit) return p.debit;
        if (side == "C" && key == p.debit) return p.credit;
    }
    // Keys outside the table, and keys already on the wanted side, are returned unchanged.
    return key;
}

}  // namespace

// Posts the current account as one line, or as two when the Law 2381 split applies. Value, base
// and NIT are saved first and put back afterwards, because the split overwrites them and
// direct_and_contra posts the contra line from the same value.
void WicContMua::LINE_ENTRY() {
    dbg(" VER SI CREA_CPBTE_ama EMPLEADO " + EMP.EMPLEADO.clip() + " CUENTA " + CUENTA + " VALOR " +
        rt::num_text(TOSK::MOD.VlrCta) + " LOC:CONTCONT " + std::to_string(CONTCONT) +
        " LOC:TIPO_CRDB " + TIPO_CRDB + " " + rt::clip(COMPROBANTE) + " " +
        rt::clip(COMPROBANTEPRF) + " " + est.PROYECTO);
    if (rt::clip(CUENTA).empty()) return;
    const double value = TOSK::MOD.VlrCta, base = BASEMCN;
    const std::string nit = CCU.NIT.clip();
    const std::string third = TERCERO;
    // A true result means the part up to the cap is already kept and the members now describe the
    // remainder, which the next call posts.
    if (TABLA_LEY2381()) {
        // The part above the cap, on the law's third party.
        CREA_CPBTE_ama();
        TERCERO = third;
    } else {
        CREA_CPBTE_ama();
    }
    TOSK::MOD.VlrCta = value;
    BASEMCN = base;
    CCU.NIT = nit;
}

// Decides whether the entry is split and, if so, posts the first part and prepares the second.
// Every false return comes before the value, base or third party is touched, so the caller can
// post the entry whole.
bool WicContMua::TABLA_LEY2381() {
    // Only an employer's entry valued by buscacta sets DISTRIBUIRCONT, so plain accounts and the
    // worker's, fund and UPC entries are not split.
    if (DISTRIBUIRCONT != 1 || !ser || rt::clip(ser->TIPO) != "P") return false;
    if (rt::clip(opt("Autol:AplicaLey2381")) != "S" || rt::clip(periodo2381).empty()) return false;
    // Year and month are compared as text, which follows the calendar only when both sides have
    // the same form: 202506 comes before 202507.
    if (TOSK::MOD.ANO_A.clip() + TOSK::MOD.MES_M.clip() < rt::clip(periodo2381)) return false;
    if (!(tope2381 > 0)) return false;
    const std::string concept_code = CPT.CONCEPTO.clip();
    if (rt::clip(VARCPTGEN(concept_code, "No", "No", "Tosk:AplicaLey2381")) != "S") return false;
    const std::string law_nit =
        rt::sub(rt::clip(VARCPTGEN(concept_code, "No", "No", "Tosk:NitLey2381")), 1, 20);
    {
        rt::OpenedHere e(ESE);
        ESE.clear();
        ESE.EMPLEADO = EMP.EMPLEADO.clip();
        ESE.SERVICIO = ser->SERVICIO;
        const bool found = ESE.get(ESE.ESELLAVE2);
        rt::clear_error();
        // The split also needs the employee's ESE row for this service with MNJACAI equal to 1.
        if (!found || ESE.MNJACAI.clip() != "1") return false;
    }
    // A base equal to the cap is not split. As the cap is above zero, a base that passes here is
    // too, so the division below cannot meet zero.
    if (!(BASEMCN > tope2381)) return false;
    const double value = TOSK::MOD.VlrCta, base = BASEMCN;
    // Shares the value in proportion to the base and rounds the first part to whole units. A value
    // of 1000 with cap 400 and base 600 gives 667; the rest is found by subtraction, 333, so both
    // parts add up to the original.
    const double first = rt::round_to(value * tope2381 / base, 1);
    TOSK::MOD.VlrCta = first;
    BASEMCN = tope2381;
    CREA_CPBTE_ama();
    // Done after the first part is posted, so that line keeps the rule's own NIT. Only a rule
    // whose NIT contains %ESS is turned to the law's, and LINE_ENTRY restores it.
    if (up(CCU.NIT.str()).find("%ESS") != std::string::npos && !law_nit.empty()) CCU.NIT = law_nit;
    TOSK::MOD.VlrCta = value - first;
    BASEMCN = base - tope2381;
    std::string third;
    // The remainder's third party follows the rule: none for N, the employee's document for E,
    // otherwise the one looked up from the NIT, which may just have been replaced.
    if (CCU.IND_TERCERO.str() == "N") {
        third.clear();
    } else if (CCU.IND_TERCERO.str() == "E") {
        third = EMP.DOCTO_IDENT.str();
    } else {
        third = O_BUSCARTERCERO(CCU.NIT.str(), opt("Demla:CntMLQNit"));
    }
    TERCERO = rt::clip(third);
    dbg(" LIQUIDA RESTANTE GLO:VlrCta " + rt::num_text(TOSK::MOD.VlrCta));
    dbg(" LIQUIDA RESTANTE LOC:BASEMCN " + rt::num_text(BASEMCN));
    return true;
}

// Overrides fields already set on the line, so it must run after they are filled. Under A the
// employee values saved by POR_AMA go in; under IG the project's accounting subgroup becomes the
// area, and an empty one leaves the area alone.
void WicContMua::DATOSMLQ_() {
    const std::string how = up(opt("Demla:GenPrvDatMLQ"));
    if (how == "A") {
        MCN.PRODUCTO = saved_PROYECTO;
        MCN.NIVEL = saved_NIVEL;
        MCN.GRUPO = saved_GRUPO;
    } else if (how == "IG") {
        const std::uint8_t x = O_TRAEDST_DTX("MCN", MCN.PROYECTO.clip(), "Proyecto");
        const std::string area =
            x == 1 ? DTS.SUBGRUPO_CONTABLE.clip() : DTX.SUBGRUPO_CONTABLE.clip();
        if (!area.empty()) {
            MCN.AREA = area;
            dbg(" NUEVA AREA " + area);
        }
    }
}

// Reads the line's own cost centre, so CCOSTO must be set before the call. The result of the
// lookup tells which buffer holds the code: 1 for DTS, 2 for DTX, and anything else leaves the
// equivalent blank.
void WicContMua::equivalent_cost_centre() {
    if (CCU.CCO_EQ == 0) return;
    const std::uint8_t x = O_TRAEDST_DTX("MCN", MCN.CCOSTO.clip(), "Ccosto");
    MCN.CCO_EQV = x == 1 ? DTS.CODIGO_EQV.clip() : x == 2 ? DTX.CODIGO_EQV.clip() : std::string();
}

// Keeps QCBTE sorted and free of duplicates; the binary search relies on that order, so vouchers
// must be added only in this way.
void WicContMua::add_voucher(const std::string& v) {
    const auto it = std::lower_bound(QCBTE.begin(), QCBTE.end(), v);
    if (it == QCBTE.end() || *it != v) QCBTE.insert(it, v);
}

// Builds one social-security line from the current members and hands it to keep_line. It relies on
// CUENTA, TERCERO, TIPO_CRDB, CONTCONT, est and the CCU rule being set, and an amount that is not
// positive leaves no line.
void WicContMua::CREA_CPBTE_ama() {
    MCN.clear();
    MCN.COMPANIA = GLO.CIAUSR.clip();
    // A correction posts on the vouchers entered, as an initial return does.
    MCN.COMPROBANTE = rt::clip(COMPROBANTE);
    if (up(opt("Demla:CbteCCUAMA")) == "S" && !CCU.COMPROBANTE.clip().empty())
        MCN.COMPROBANTE = CCU.COMPROBANTE.clip();
    // Must be read before COMPROBANTE is reset below, since it records the voucher in force for
    // this line even when the rule's voucher replaced it above.
    MCN.O_COMPRA = rt::sub(rt::clip(COMPROBANTE), 1, 16);
    MCN.COD_CONTABLE = rt::clip(CUENTA);
    MCN.DOCUMENTO = "Autoliq";
    MCN.DOCTO_REF = "PILA";
    MCN.F_TRANS = CAT.F_FIN;
    MCN.DESCRIPCION = "PILA";
    MCN.CCOSTO = est.CCOSTO;
    // Both vouchers return to the run's original ones, so a change made for this line does not
    // carry over to the next. This comes before the zero test, so a dropped line resets them too.
    COMPROBANTE = comprobanteORG;
    COMPROBANTEPRF = comprobantePrfORG;
    const std::string description = line_description();
    if (!description.empty()) MCN.DESCRIPCION = description;
    MCN.IDTERCERO = TERCERO;
    if (up(opt("Demla:GenEmpss")) == "S") MCN.IDTERCERO = IDTERCERO;
    MCN.NIT = TERCERO;
    // Whole units or cents: 1234.567 becomes 1235 or 1234.57.
    MCN.VALOR = up(opt("Tosk:roundDNOM")) == "S" ? rt::round_to(TOSK::MOD.VlrCta, 1)
                                                 : rt::round_to(TOSK::MOD.VlrCta, 0.01);
    // Tested after rounding, so an amount such as 0.4 in whole units is dropped and does not
    // become a zero line.
    if (MCN.VALOR <= 0) return;
    MCN.TIPOTERCERO = rt::sub(CCU.TIPOTERCERO.clip(), 1, 4);
    std::string side = TIPO_CRDB;
    // A reversal turns the side and keeps the amount positive. With the SAP option the posting key
    // must turn with it: a debit with key 40 becomes a credit with key 50.
    if (CONTCONT == 1) {
        side = side == "D" ? "C" : "D";
        if (up(opt("Tosk:CLAVESAP")) == "S") {
            const std::string was = up(MCN.TIPOTERCERO.str());
            MCN.TIPOTERCERO = key_for_side(was, side);
            dbg("EN CREA_CPBTE_ama CAMBIA TIPO TERCERO CUENTA " + rt::clip(CUENTA) + " " +
                EMP.EMPLEADO.clip() + " " + was + " " + MCN.TIPOTERCERO.clip() + " " + side);
        }
    }
    MCN.TIPO = side == "D" ? "DB" : "CR";
    if (rt::clip(opt("Tosk:MLQDistrbDNOM")) == "S") MCN.TASA = share_rate;
    MCN.ANO = TOSK::MOD.ANO_A.clip();
    MCN.MES = TOSK::MOD.MES_M.clip();
    MCN.DIA = rt::format_number(static_cast<double>(rt::day_of(CAT.F_FIN)), "@N02");
    MCN.ANO_N = GLO.ANO.clip();
    MCN.MES_N = GLO.MES.clip();
    MCN.PERIODO_N = GLO.PRD.clip();
    MCN.COD_FISCAL = rt::sub(CCU.COD_FISCAL.clip(), 1, 16);
    MCN.UBICACION = est.UBICACION;
    MCN.EMPLEADO = EMP.EMPLEADO.clip();
    MCN.CONCEPTO = CONCEPTO;
    MCN.BANCO_G = ESV.BANCO_G.clip();
    MCN.SUCURSAL_G = ESV.SUCURSAL_G.clip();
    MCN.CTA_BCO_G = ESV.CTA_BCO_G.clip();
    MCN.TIPO_PPR = "L";
    MCN.DPTO = est.DPTO;
    MCN.AREA = est.AREA;
    MCN.GRUPO = est.GRUPO;
    MCN.SUBGRUPO = est.SUBGRUPO;
    MCN.PRODUCTO = MUA.PRODUCTO.clip();
    MCN.PROYECTO = est.PROYECTO;
    MCN.SECCION = est.SECCION;
    MCN.SUCURSAL = est.SUCURSAL;
    MCN.TIPO_NOM = MUA.TIPO_NOM.clip();
    MCN.CLASE_NOM = MUA.CLASE_NOM.clip();
    MCN.OFICIO = EMP.OFICIO.clip();
    MCN.DIVISION = MUA.DIVISION.clip();
    MCN.SUBDIVISION = est.SUBDIVISION;
    MCN.CLASE_EMP = EMP.CLASE_EMP.clip();
    MCN.REL_LABORAL = EMP.REL_LABORAL.clip();
    MCN.REL_SINDICAL = EMP.REL_SINDICAL.clip();
    MCN.CDG_CCF = MUA.CDG_CCF.clip();
    MCN.NIVEL = est.NIVEL;
    MCN.IDSEDE = GLO.IDSEDE.clip();
    // line_description has read the PUC row of this account, so it has to run before this line.
    MCN.CNSPUC = PUC.CNSPUC_GP.clip();
    MCN.IND_APLICA = CCU.IND_APLICA.clip().empty() ? std::string("1") : CCU.IND_APLICA.clip();
    // Both calls change or read fields assigned above; moved earlier, their results would be
    // overwritten or based on a blank cost centre.
    DATOSMLQ_();
    equivalent_cost_centre();
    MCN.NROCONTRATO = EMP.NROCONTRATO.clip();
    MCN.CNSVORN = WEP.ID_WEB;
    MCN.FCH_MDF = rt::DateTime{rt::today(), rt::clock_now()};
    MCN.USUARIO = GLO.USUARIO.clip();
    MCN.CNSCAT = CAT.CNSCAT;
    MCN.TIPO_PLANILLA = CAT.TIPO_PLANILLA.clip();
    // The administrator of the entry, so that a run narrowed to it replaces exactly its lines.
    MCN.ORIGEN = IDTERCERO;
    keep_line();
    lines_written++;
    dbg(" --GRABANDO MCN AMA, CUENTA " + MCN.COD_CONTABLE.clip() + " " + MCN.TIPO.clip() + " " +
        rt::num_text(MCN.VALOR) + " " + MCN.CCOSTO.clip() + " " + MCN.NIT.clip() + " CNSCAT " +
        std::to_string(MCN.CNSCAT));
}

// Returns the account's name cut to 60 characters and, for sources other than PUC, also loads the
// account's PUC row, which both kinds of line use for CNSPUC.
std::string WicContMua::line_description() {
    const std::string source = up(opt("Mcn:DescripCta"));
    const std::string description = posting::account_name(source, rt::clip(CUENTA), std::string());
    if (source != "PUC") {
        // The ledger's consecutive of the account is read whatever the description's source.
        rt::OpenedHere puc(PUC);
        PUC.clear();
        PUC.CUENTA = rt::clip(CUENTA);
        // A failed read clears the buffer, so the line does not take the number of the account
        // read before.
        if (!PUC.get(PUC.PUCLLAVE)) PUC.clear();
        rt::clear_error();
    }
    return rt::clip(rt::sub(description, 1, 60));
}

// Stores the finished MCN row and adds it to the totals by voucher and by entry. SERVICIO and
// IDTERCERO must still be those of the line, because the entry is labelled from them.
void WicContMua::keep_line() {
    // Written at the end with the deletion of the earlier posting; counted for the summary.
    // A line the run's file refused leaves the posting undone at its writing (the file
    // keeps refusing after it).
    lines.keep(MCN);
    add_voucher(MCN.COMPROBANTE.clip());
    const bool debit = MCN.TIPO.str() == "DB";
    // Searched from the start, which keeps the vouchers in order of first use.
    auto v = std::find_if(
        out->vouchers.begin(), out->vouchers.end(),
        [&](const PilaPosting::VoucherTotal& t) { return t.voucher == MCN.COMPROBANTE.clip(); });
    if (v == out->vouchers.end()) {
        out->vouchers.push_back({MCN.COMPROBANTE.clip()});
        // Adding to the vector may move its elements, so the iterator is taken again.
        v = out->vouchers.end() - 1;
    }
    v->lines++;
    (debit ? v->debits : v->credits) += MCN.VALOR;
    // Only the last entry is compared, so lines must arrive together by employee and service; a
    // return to an earlier pair opens a new entry. The administrator is not compared, so an entry
    // keeps that of its first line.
    if (out->entries.empty() || out->entries.back().employee != MCN.EMPLEADO.clip() ||
        out->entries.back().service != SERVICIO) {
        out->entries.push_back({MCN.EMPLEADO.clip(), SERVICIO, IDTERCERO});
    }
    PilaPosting::EntryTotal& e = out->entries.back();
    e.lines++;
    (debit ? e.debits : e.credits) += MCN.VALOR;
}

// Builds one parafiscal line from the PPR contribution type, the CCU rule and the cpc period. The
// amount is VALORAPOR as it stands, without rounding here, and the side depends on qpar_reversed
// and not on CONTCONT.
void WicContMua::GRABARMCN_QPAR() {
    MCN.clear();
    MCN.COMPANIA = GLO.CIAUSR.clip();
    // The contribution type's voucher; the parafiscal voucher entered under the rules'
    // voucher filter, else the rule's own when asked.
    MCN.COMPROBANTE = PPR.COMPROBANTE.clip();
    if (FILTACBT_CCU == 1) {
        MCN.COMPROBANTE = rt::clip(COMPROBANTEPRF);
    } else if (up(opt("Demla:CbteCCUAMA")) == "S" && !CCU.COMPROBANTE.clip().empty()) {
        MCN.COMPROBANTE = CCU.COMPROBANTE.clip();
    }
    MCN.O_COMPRA = rt::sub(rt::clip(COMPROBANTE), 1, 16);
    MCN.COD_CONTABLE = rt::clip(CUENTA);
    // Type 3 with payroll type Q and class 1 gives PPR-3-Q1.
    MCN.DOCUMENTO = "PPR-" + PPR.TIPO.clip() + "-" + GLO.TIPO_NOM.clip() + GLO.CLASE_NOM.clip();
    MCN.F_TRANS = cpc_fin;
    // Reset only after the voucher and O_COMPRA have been taken from them, and before the zero
    // test, so a dropped line leaves no changed voucher behind.
    COMPROBANTE = comprobanteORG;
    COMPROBANTEPRF = comprobantePrfORG;
    const std::string description = line_description();
    MCN.DESCRIPCION = !description.empty() ? description : PPR.DESCRIPCION.clip() + " prf";
    MCN.DOCTO_REF = "PILA";
    // N leaves both fields blank. E puts the employee's code in one and the document in the other,
    // or the document in both when the option is 1. Any other value uses the third party found
    // from the rule's NIT for both.
    const std::string how = CCU.IND_TERCERO.str();
    if (how == "N") {
        MCN.IDTERCERO = "";
        MCN.NIT = "";
    } else if (how == "E") {
        MCN.IDTERCERO = EMP.EMPLEADO.clip();
        MCN.NIT = EMP.DOCTO_IDENT.clip();
        if (rt::to_number(opt("Tosk:NativaMCH")) == 1) MCN.IDTERCERO = MCN.NIT.clip();
    } else {
        const std::string third = rt::clip(O_BUSCARTERCERO(CCU.NIT.str(), opt("Demla:CntMLQNit")));
        MCN.IDTERCERO = third;
        MCN.NIT = third;
    }
    MCN.VALOR = VALORAPOR;
    if (MCN.VALOR <= 0) return;
    // The inequality works as an exclusive or: side D gives DB, or CR when reversed, and any other
    // side gives CR, or DB when reversed.
    MCN.TIPO = (rt::clip(TIPO_QPAR) == "D") != qpar_reversed ? "DB" : "CR";
    MCN.ANO = cpc_ano;
    MCN.ANO_N = cpc_ano;
    MCN.MES = cpc_mes;
    MCN.MES_N = cpc_mes;
    MCN.PERIODO_N = cpc_mes;
    MCN.DIA = rt::format_number(static_cast<double>(rt::day_of(cpc_fin)), "@N02");
    // A rule that posts without a structure value leaves it blank on its line.
    Structure s = est;
    // Blanks the one level the rule names, so ESTRUCTURA "AREA" clears only the area. The change
    // is made on the copy, leaving est whole for the lines that follow; DPTO and DEPTO both lead
    // to the same member.
    if (up(CCU.IND_CCO.str()) == "NO") {
        static const std::pair<const char*, std::string Structure::*> kNamed[] = {
            {"AREA", &Structure::AREA},
            {"CCOSTO", &Structure::CCOSTO},
            {"SECCION", &Structure::SECCION},
            {"GRUPO", &Structure::GRUPO},
            {"SUBGRUPO", &Structure::SUBGRUPO},
            {"SUCURSAL", &Structure::SUCURSAL},
            {"DPTO", &Structure::DPTO},
            {"DEPTO", &Structure::DPTO},
            {"NIVEL", &Structure::NIVEL},
            {"UBICACION", &Structure::UBICACION},
            {"SUBDIVISION", &Structure::SUBDIVISION},
            {"PROYECTO", &Structure::PROYECTO}};
        const std::string level = up(CCU.ESTRUCTURA.str());
        for (const auto& [name, member] : kNamed) {
            if (level == name) s.*member = "";
        }
    }
    MCN.CCOSTO = s.CCOSTO;
    MCN.COD_FISCAL = rt::sub(CCU.COD_FISCAL.clip(), 1, 16);
    MCN.UBICACION = s.UBICACION;
    MCN.EMPLEADO = EMP.EMPLEADO.clip();
    MCN.CONCEPTO = CCU.CONCEPTO.clip();
    MCN.BANCO_G = EMP.BANCO_G.clip();
    MCN.SUCURSAL_G = EMP.SUCURSAL_G.clip();
    MCN.CTA_BCO_G = EMP.CTA_BCO_G.clip();
    MCN.TIPO_PPR = PPR.TIPO.clip();
    MCN.CODIGO_PPR = PPR.CODIGO.clip();
    MCN.GRUPO_PPR = PPR.GRUPO.clip();
    MCN.AGRUPA_TRAPR = PPR.AGRUPA_TRA.clip();
    MCN.DPTO = s.DPTO;
    MCN.AREA = s.AREA;
    MCN.GRUPO = s.GRUPO;
    MCN.SUBGRUPO = s.SUBGRUPO;
    MCN.PRODUCTO = MUA.PRODUCTO.clip();
    MCN.PROYECTO = s.PROYECTO;
    MCN.SECCION = s.SECCION;
    MCN.SUCURSAL = s.SUCURSAL;
    MCN.TIPO_NOM = MUA.TIPO_NOM.clip();
    MCN.CLASE_NOM = MUA.CLASE_NOM.clip();
    MCN.BASE = BASEMCN;
    MCN.VLROTRAMND = MUA.VLR_NO_RETENIDO;
    MCN.OFICIO = s.OFICIO;
    MCN.DIVISION = MUA.DIVISION.clip();
    MCN.SUBDIVISION = s.SUBDIVISION;
    MCN.CLASE_EMP = EMP.CLASE_EMP.clip();
    MCN.REL_LABORAL = EMP.REL_LABORAL.clip();
    MCN.REL_SINDICAL = EMP.REL_SINDICAL.clip();
    MCN.TIPOTERCERO = rt::sub(CCU.TIPOTERCERO.clip(), 1, 4);
    MCN.CDG_CCF = MUA.CDG_CCF.clip();
    MCN.NIVEL = s.NIVEL;
    MCN.IDSEDE = GLO.IDSEDE.clip();
    // Depends on the PUC row loaded by line_description above.
    MCN.CNSPUC = PUC.CNSPUC_GP.clip();
    MCN.IND_APLICA = CCU.IND_APLICA.clip().empty() ? std::string("1") : CCU.IND_APLICA.clip();
    MCN.NDIAS = MUA.DIAS_CCF;
    MCN.VALOR_CREE = MUA.VLR_NO_RETENIDO;
    equivalent_cost_centre();
    MCN.CNSVORN = WEP.ID_WEB;
    MCN.FCH_MDF = rt::DateTime{rt::today(), rt::clock_now()};
    MCN.USUARIO = GLO.USUARIO.clip();
    MCN.CNSCAT = CAT.CNSCAT;
    MCN.TIPO_PLANILLA = CAT.TIPO_PLANILLA.clip();
    MCN.ORIGEN = IDTERCERO;
    // Kept and written like the contribution lines, but not counted among them.
    keep_line();
    // Parafiscal lines have their own counter, apart from lines_written, although keep_line adds
    // both kinds to the voucher and entry totals.
    parafiscal_lines++;
    dbg(" ROUTINE GRABARMCN_QPAR EMPLEADO " + EMP.EMPLEADO.clip() + " " + MCN.COMPROBANTE.clip() +
        " " + rt::num_text(MCN.VALOR) + " " + MCN.TIPO.clip());
    dbg("-------------- Cuenta en GRABARMCN_QPAR " + MCN.COD_CONTABLE.clip() + " " +
        MCN.CCOSTO.clip() + " " + MCN.NIT.clip());
}

}  // namespace DEMLA
