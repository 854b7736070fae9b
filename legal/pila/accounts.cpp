// The PILA posting's account resolution for a contribution entry that names a concept:
// every rule of the concept that serves the self-assessment posting gives its own line,
// with its side, third party, structure and the account its substitution rules give.
#include <string>

#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ccu.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/mua.h"
#include "legal/pila/context.h"
#include "legal/tosk.h"
#include "lookup/toska.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace DEMLA {
using pila::up;

void WicContMua::load_employee_structure() {
    est.AREA = EMP.AREA.clip();
    est.CCOSTO = EMP.CCOSTO.clip();
    est.DPTO = EMP.DPTO.clip();
    est.GRUPO = EMP.GRUPO.clip();
    est.SUBGRUPO = EMP.SUBGRUPO.clip();
    est.SECCION = EMP.SECCION.clip();
    est.UBICACION = EMP.UBICACION.clip();
    est.SUCURSAL = EMP.SUC_CIA.clip();
    est.NIVEL = EMP.NIVEL.clip();
    est.SUBDIVISION = EMP.SUBDIVISION.clip();
    est.PROYECTO = EMP.PROYECTO.clip();
}

void WicContMua::VERSTRUCADM() {
    if (!rt::clip(CnsDNOM).empty()) return;
    load_employee_structure();
}

void WicContMua::BUSCA_CCU_AMA() {
    std::string sql = " SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(CONCEPTO);
    if (FILTACBT_CCU == 1) sql += " AND  CCU.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE));
    sql += " ORDER BY CCU.CUENTA";
    dbg("");
    dbg(" BUSCA_CCU_AMA FILTRO DEL CCU " + rt::clip(sql));
    // The rules are read first: the line entry reads other tables for each of them.
    std::vector<rt::RecordSnapshot> rules;
    {
        rt::OpenedHere c(CCU);
        CCU.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (CCU.next()) {
            if (CCU.TP_FTE.str() != "L" || CCU.IDF_PRV.str() != "A") continue;
            rules.push_back(CCU.snapshot());
            // The rule rows kept count towards the run's pass of the event loop.
            every_hundred(event_rows);
        }
        rt::clear_error();
    }
    // What the payroll took over the employer's declared contribution is the employee's
    // when the concept has a rule of kind "Devolucion": that rule's account (a payable, on
    // its own side) takes the place of the employer rule's expense, which the reversal
    // would credit.
    const std::string type_of_entry = up(TP_CTA);
    std::string refund_side;
    if (CONTCONT == 1 && type_of_entry == "EMPRESA") {
        rt::OpenedHere c(CCU);
        for (const rt::RecordSnapshot& rule : rules) {
            CCU.restore(rule);
            if (up(CCU.TIPOCTAAMA.str()) == "DEVOLUCION") refund_side = CCU.TIPO.clip();
        }
    }
    static const std::pair<const char*, std::string Structure::*> kNamed[] = {
        {"AREA", &Structure::AREA},           {"CCOSTO", &Structure::CCOSTO},
        {"DEPTO", &Structure::DPTO},          {"GRUPO", &Structure::GRUPO},
        {"SUBGRUPO", &Structure::SUBGRUPO},   {"SECCION", &Structure::SECCION},
        {"UBICACION", &Structure::UBICACION}, {"SUCURSAL", &Structure::SUCURSAL},
        {"PROYECTO", &Structure::PROYECTO}};
    for (const rt::RecordSnapshot& rule : rules) {
        CCU.restore(rule);
        if (!QDNOX.empty()) {
            load_employee_structure();
        } else {
            est.AREA = MUA.AREA.clip();
            est.CCOSTO = MUA.CCOSTO.clip();
            est.DPTO = MUA.DPTO.clip();
            est.GRUPO = MUA.GRUPO.clip();
            est.SUBGRUPO = MUA.SUBGRUPO.clip();
            est.SECCION = MUA.SECCION.clip();
            est.UBICACION = MUA.UBICACION.clip();
            est.SUCURSAL = MUA.SUC_CIA.clip();
            est.NIVEL = MUA.NIVEL.clip();
            est.SUBDIVISION = MUA.SUBDIVISION.clip();
            est.PROYECTO = MUA.PROYECTO.clip();
            est.OFICIO = EMP.OFICIO.clip();
        }
        // A template's share lays its structure over the employee's.
        if (!rt::clip(CnsDNOM).empty() && !QDNOX.empty() && !qdnox.CODIGODIST.empty())
            CARGAR_EST_AMA();
        CUENTA = CCU.CUENTA.clip();
        VERSTRUCADM();
        const std::string level = up(CCU.ESTRUCTURA.str());
        const std::string mode = up(CCU.IND_CCO.str());
        for (const auto& [name, member] : kNamed) {
            if (level != name) continue;
            if (mode == "NO") {
                est.*member = "";
            } else if (mode == "PARTICULAR") {
                est.*member = CCU.CCOSTO.clip();
            } else if (mode == "EMPLEADO") {
                const Structure saved = est;
                load_employee_structure();
                const std::string v = est.*member;
                est = saved;
                est.*member = v;
            }
        }
        std::string third;
        if (CCU.IND_TERCERO.str() == "N") {
            third.clear();
        } else if (CCU.IND_TERCERO.str() == "E") {
            third = EMP.DOCTO_IDENT.str();
        } else {
            third = O_BUSCARTERCERO(CCU.NIT.str(), opt("Demla:CntMLQNit"));
        }
        TERCERO = rt::clip(third);
        const std::string kind = up(CCU.TIPOCTAAMA.str()), type = type_of_entry;
        if (kind == "DEVOLUCION" && refund_side.empty()) continue;
        // The expense side of the employer's rule is the one the reversal puts on the
        // refund's side.
        if (!refund_side.empty() && kind == "EMPRESA" && CCU.TIPO.clip() != refund_side) continue;
        const bool applies = kind == "DEVOLUCION"    ? true
                             : kind == "EMPRESA"     ? type == "EMPRESA"
                             : kind == "TRABAJADOR"  ? type == "TRABAJA"
                             : kind == "FONDO"       ? type == "FONDO"
                             : kind == "AJUSTEFONDO" ? type == "FONDO"
                             : kind == "UPC"         ? type == "UPC"
                                                     : true;
        if (!applies) continue;
        TIPO_CRDB = CCU.TIPO.clip();
        // The reversal turns every side: the refund's is turned first so that it posts on
        // its own.
        if (kind == "DEVOLUCION") TIPO_CRDB = TIPO_CRDB == "D" ? "C" : "D";
        VALRCTAANT = TOSK::MOD.VlrCta;
        PAR_SUST_ama();
        dbg("---- Antes de Grabar Cbte empleado " + EMP.EMPLEADO.clip() + " " + CONCEPTO + " " +
            CUENTA + " " + rt::num_text(TOSK::MOD.VlrCta) + " " + rt::num_text(VALRCTAANT) + " " +
            TP_CTA);
        LINE_ENTRY();
        TOSK::MOD.VlrCta = VALRCTAANT;
    }
}

void WicContMua::PAR_SUST_ama() {
    substitute(TIPO_CRDB, TP_CTA);
}

// The account the substitution rules give, with the employee, GLO:STRING and the cost
// centre as they were.
void WicContMua::substitute(const std::string& side, const std::string& kind) {
    const std::string original_ccosto = est.CCOSTO;
    const std::string kept = GLO.STRING.clip();
    const std::string source = up(opt("TOSK:MUAFUENTE"));
    if (source == "M") {
        FUENTE = "mlq";
        GLO.STRING = est.CCOSTO;
    }
    // A template's share substitutes on its own code, or a payroll line's on its cost centre.
    if (source == "S" && !qdnox.CODIGODIST.empty()) {
        if (up(FUENTE) == "DNOX") {
            GLO.STRING = est.CCOSTO;
            est.CCOSTO = qdnox.CODIGODIST;
        } else if (up(FUENTE) == "MLQ") {
            est.CCOSTO = qdnox.CCOSTO;
            MLQ.CNSMLQ = qdnox.CNSMLQ;
        }
    }
    if (up(FUENTE) == "DNOXM") {
        GLO.STRING = est.CCOSTO;
        est.CCOSTO = rt::sub(CNSDNOX, 1, 20);
    }
    const std::string employee = EMP.EMPLEADO.clip();
    if (up(opt("Demla:ChgDnomMUA")) == "N") {
        EMP.EMPLEADO = rt::clip(CnsDNOM);
        dbg("   Cambia LOC:EMPLEADO_ORIGINAL  EMP:EMPLEADO " + employee + " " +
            EMP.EMPLEADO.clip());
    }
    CUENTA = O_VERCPSRT(CONCEPTO, CUENTA, est.CCOSTO, 0, side, kind, 0, 0, rt::clip(FUENTE), Debug);
    est.CCOSTO = original_ccosto;
    GLO.STRING = kept;
    EMP.EMPLEADO = employee;
}

}  // namespace DEMLA
