// The provision posting's special provisions: under the weekly control, a parameter posted
// from a base of its own (the month's movement of its base grouping, the basic salary of
// the days, or the salary in force with an association fee) over the period's days, with
// the seniority table's percentage for the bonus; every special line written at once.
#include <string>
#include <vector>

#include "common/conceptvars.h"
#include "common/salary.h"
#include "common/seniority.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/ccu.h"
#include "data/tables/cpc.h"
#include "data/tables/cpr.h"
#include "data/tables/cpt.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mlq.h"
#include "data/tables/ppr.h"
#include "data/tables/tag.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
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

// A concept variable of the provision code, clipped.
std::string code_variable(const char* name) {
    // Looks the variable up under the code in PPR's buffer, so the parameter being posted must be
    // loaded there first.
    return rt::clip(VARCPTGEN(PPR.CODIGO.clip(), "No", "No", name));
}

// The provision code as a concept into CPT's buffer; false when it is none.
bool provision_concept() {
    rt::OpenedHere c(CPT);
    CPT.clear();
    CPT.CONCEPTO = PPR.CODIGO.clip();
    if (CPT.get(CPT.CPTLLAVE)) return true;
    rt::clear_error();
    return false;
}

}  // namespace

// SEGUIR tells the caller whether the ordinary calculation goes on. It stays 1 without the weekly
// control, for kind "N", and for kind "S" when ProvEsp is not 1. In the other cases the parameter
// ends here, posted or not.
void PrvCcoSm::PROVISION_ESPECIAL() {
    SEGUIR = 1;
    if (up(ControlSem) != "S") return;
    const std::string kind = up(code_variable("Prf:TipProvSem"));
    if (kind == "S") {
        if (rt::to_number(ProvEsp) != 1) return;
        const std::string npag = code_variable("Prf:Npag").substr(0, 4);
        if (up(npag) == "S") {
            SEGUIR = 0;
            dbg(" NO GENERADO PROVISION ESPECIAL SEMANAL POR NPAG " + npag);
            return;
        }
        if (up(code_variable("Prf:TipSal")) == "H") {
            QMLQE_HSL();
        } else {
            CARGAR_MVTO();
        }
        // Must follow the loading of QMLQE by either branch, since the base is the sum of that
        // list.
        CUENTAS_ESP();
        SEGUIR = 0;
    } else if (kind == "HSL") {
        BUSCAR_SALARIO();
        SEGUIR = 0;
    } else if (kind != "N") {
        // Under the weekly control a parameter without its kind is not computed at all.
        SEGUIR = 0;
    }
}

// The bonus version of the "HSL" kind. SEGUIR becomes 0 even when "Prf:Npag" holds the posting
// back, so the ordinary calculation does not pick the parameter up instead.
void PrvCcoSm::PRIMA_ESP() {
    if (up(code_variable("Prf:TipProvSem")) != "HSL") return;
    const std::string npag = code_variable("Prf:Npag").substr(0, 4);
    trace_line(" POR PRIMA_ESP ppr:codigo " + PPR.CODIGO.clip() + " Prf:Npag " + npag +
               " EMP:PROYECTO " + EMP.PROYECTO.clip());
    if (up(npag) != "S") {
        // Comes before BUSCAR_SALARIO because the lines written there apply the PORC_SU that this
        // call sets.
        TABLA_ANT();
        BUSCAR_SALARIO();
    } else {
        trace_line(" NO GENERADO PROVISION ESPECIAL SEMANAL POR NPAG " + npag);
    }
    SEGUIR = 0;
}

// Fills QMLQE with one entry per concept of the parameter's base grouping, for the whole month and
// not for a single period.
void PrvCcoSm::CARGAR_MVTO() {
    QMLQE.clear();
    long year = static_cast<long>(rt::to_number(GLO.ANO.clip()));
    long month = static_cast<long>(rt::to_number(GLO.MES.clip()));
    // The base month is the one before unless the control says the period's own.
    if (rt::clip(TPMES) != "1") {
        // January falls back to December of the year before: 2024 and 01 become 2023 and 12.
        --month;
        if (month == 0) {
            month = 12;
            --year;
        }
    }
    const std::string sql =
        "SELECT * FROM MLQ  WHERE  MLQ.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.clip()) + " AND " +
        " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.clip()) + " AND " +
        " MLQ.ANO = " + FNSQLFMT(rt::format_number(static_cast<double>(year), "@N04")) + " AND " +
        " MLQ.MES = " + FNSQLFMT(rt::format_number(static_cast<double>(month), "@N02")) + " AND " +
        " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.clip()) + " AND " +
        " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
        FNSQLFMT(PPR.AGRUPA_SU.clip()) + ")";
    {
        rt::OpenedHere m(MLQ);
        MLQ.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (MLQ.next()) {
            if (!accepted_row()) continue;
            TOSK::MOD.NMBTRB = " Cargando MLQ " + MLQ.EMPLEADO.clip();
            const std::string code = MLQ.CONCEPTO.clip();
            bool added = false;
            // Rows of the same concept are merged: 40 hours in one period and 8 in another become
            // a single entry of 48, with the amounts added likewise.
            for (SpecialBase& b : QMLQE) {
                if (b.CONCEPTO != code) continue;
                b.HORAS += MLQ.HORAS;
                b.VALOR += MLQ.VALOR;
                added = true;
                break;
            }
            if (!added) QMLQE.push_back({MLQ.EMPLEADO.clip(), code, MLQ.HORAS, MLQ.VALOR, "MLQ"});
        }
        ERROR_SQL(sql);
        rt::clear_error();
    }
    // Tried only after the movement query has run: an employee without accepted rows gets the
    // salary as base if the parameter allows it.
    if (QMLQE.empty() && up(code_variable("Prf:AjusBas")) == "S") QMLQE_HSL();
}

// Replaces the list with a single entry at the basic salary. TNM is not loaded here, so its buffer
// must already hold the payroll type. If O_CNSHSL fails the list stays empty, the base comes out
// as 0 and CUENTAS_ESP posts nothing.
void PrvCcoSm::QMLQE_HSL() {
    QMLQE.clear();
    const double days = static_cast<double>(rt::clip(TPMES) == "1" ? DIAS_MES : DIAS_MESA);
    rt::OpenedHere h(HSL);
    HSL.clear();
    if (O_CNSHSL() != 0) return;
    Fact = O_FACTOR(EMP.JORNADA.clip());
    const double factor = O_FCTHSL(HSL.EMPLEADO.clip(), HSL.CNSEMD.clip(), HSL.TPSALARIO.clip());
    const double daily = divided("QMLQE_HSL", HSL.SALARIO, TNM.DIAS_P) * Fact * factor;
    QMLQE.push_back({EMP.EMPLEADO.clip(), VSY.CPTO_BAS.clip(), days * TNM.HRS_DIA * Fact * factor,
                     daily * days, "HSL"});
}

// Turns the month's base into that of the period's days. A total of 3,000,000 over 30 days with
// DIAS_PROV 7 and no factor gives 700,000. "Prf:Factor" is held in ten-thousandths, so 5000 halves
// the result. "Prf:DiasPrv" overrides the month's days, and the floor of 1 day keeps the divisor
// above zero.
void PrvCcoSm::CALCULA_BASE_ESP() {
    BASE_ESP = 0;
    double days = static_cast<double>(rt::clip(TPMES) == "1" ? DIAS_MES : DIAS_MESA);
    const double given = rt::to_number(code_variable("Prf:DiasPrv"));
    if (given > 0) days = given;
    if (days <= 0) days = 1;
    double factor = rt::to_number(code_variable("Prf:Factor")) / 10000;
    if (factor <= 0) factor = 1;
    double total = 0;
    for (const SpecialBase& b : QMLQE) total += b.VALOR;
    BASE_ESP = total * factor / days * static_cast<double>(DIAS_PROV);
}

void PrvCcoSm::CUENTAS_ESP() {
    CALCULA_BASE_ESP();
    if (BASE_ESP == 0) return;
    if (!provision_concept()) return;
    std::string sql = " SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(CPT.CONCEPTO.clip());
    const std::string voucher_switch = up(TpCbte);
    if (voucher_switch == "F" || voucher_switch == "P")
        sql += " AND  CCU.COMPROBANTE = " + FNSQLFMT(rt::clip(COMPROBANTE_FILTRO));
    sql += "  ORDER BY CCU.CUENTA";
    special_rules(sql);
}

// Shared by CUENTAS_ESP and BUSCAR_SALARIO, which must leave BASE_ESP and CPT ready. The rules are
// read to the end before the first one is posted.
void PrvCcoSm::special_rules(const std::string& sql) {
    std::vector<rt::RecordSnapshot> rules;
    {
        rt::OpenedHere c(CCU);
        CCU.send_sql(sql);
        if (ERROR_SQL(sql)) return;
        while (CCU.next()) rules.push_back(CCU.snapshot());
        if (ERROR_SQL(sql)) return;
        rt::clear_error();
    }
    for (const rt::RecordSnapshot& r : rules) {
        CCU.restore(r);
        // Set again for each rule, because sige_sust_ESP overwrites Cuenta with the resolved
        // account and its suffix.
        Cuenta = CCU.CUENTA.clip();
        if (CCU.TP_FTE.clip() == "L" && GLO.TIPPRV.clip() == "V" && CCU.IDF_PRV.clip() == "S")
            sige_sust_ESP();
        if (write_failed) return;
    }
}

// Builds the base from the salary in force. Fact, hslfactor and TipHSL are members because
// ASOCIACION reads them, so they must be set before that call.
void PrvCcoSm::BUSCAR_SALARIO() {
    DIAS_TRAB();
    if (DIAS_LAB_ESP <= 0) return;
    rt::OpenedHere h(HSL);
    HSL.clear();
    if (O_CNSHSL() != 0) return;
    Fact = O_FACTOR(EMP.JORNADA.clip());
    hslfactor = O_FCTHSL(HSL.EMPLEADO.clip(), HSL.CNSEMD.clip(), HSL.TPSALARIO.clip());
    TipHSL = code_variable("Prf:TipHsl");
    double salary = HSL.SALARIO;
    // Type "M" restates the salary on the month's hours: 3,000,000 over 30 days of 8 hours is
    // 12,500 an hour, and 220 monthly hours give 2,750,000.
    if (up(TipHSL) == "M")
        salary =
            divided("BUSCAR_SALARIO", HSL.SALARIO, TNM.DIAS_P * TNM.HRS_DIA) * TNM.HORS_POR_MES;
    salary = salary * Fact * hslfactor;
    ASOCIACION_ = code_variable("Prf:Asociacion");
    CPTASOCIACION = code_variable("Prf:CptAsociacion");
    VLRASOCIACION = 0;
    ASOCIACION();
    salary += VLRASOCIACION;
    salary = divided("BUSCAR_SALARIO", salary, TNM.DIAS_P) * DIAS_LAB_ESP;
    BASE_ESP = salary;
    if (BASE_ESP <= 0) return;
    // Keeps sige_sust_ESP on the rule's own side, whatever an earlier parameter left in TPPROV.
    TPPROV = "1";
    if (!provision_concept()) return;
    special_rules(" SELECT * FROM CCU  WHERE  CCU.CONCEPTO = " + FNSQLFMT(CPT.CONCEPTO.clip()) +
                  " ORDER BY CCU.CUENTA");
}

// Counts the days of the period between joining and leaving, both included. Joining on the 11th of
// a period from the 1st to the 30th gives 20; a full month of 31 is held at 30. A leaving date
// before the period gives zero or less, which BUSCAR_SALARIO takes as nothing to do.
void PrvCcoSm::DIAS_TRAB() {
    rt::Date from = CPR.F_INI, to = CPR.F_FIN;
    DIAS_LAB_ESP = 0;
    if (from < EMP.F_ANTIGUEDAD) from = EMP.F_ANTIGUEDAD;
    if (EMP.F_RETIRO && EMP.F_RETIRO < to) to = EMP.F_RETIRO;
    DIAS_LAB_ESP = static_cast<double>(to - from + 1);
    if (DIAS_LAB_ESP > 30) DIAS_LAB_ESP = 30;
    const std::string kind = up(CPR.TIPOPERIODO.str());
    if (code_variable("Prf:SoloCPRNormal") == "S" && kind != "N" && !kind.empty()) DIAS_LAB_ESP = 0;
}

// The fee stays 0 without both variables, without the employee's row in ASE or without a positive
// fixed value. For type "M" it goes through the same conversion and factors as the salary, so the
// two can be added; otherwise it is taken as stored.
void PrvCcoSm::ASOCIACION() {
    VLRASOCIACION = 0;
    if (rt::clip(ASOCIACION_).empty() || rt::clip(CPTASOCIACION).empty()) return;
    rt::OpenedHere a(ASE);
    ASE.clear();
    ASE.EMPLEADO = EMP.EMPLEADO.clip();
    ASE.ASOCIACION = rt::clip(ASOCIACION_);
    ASE.CONCEPTO = rt::clip(CPTASOCIACION);
    if (!ASE.get(ASE.ASELLAVE)) {
        rt::clear_error();
        return;
    }
    if (!(ASE.VR_FIJO > 0)) return;
    VLRASOCIACION = up(TipHSL) == "M"
                        ? divided("ASOCIACION", ASE.VR_FIJO, TNM.DIAS_P * TNM.HRS_DIA) *
                              TNM.HORS_POR_MES * Fact * hslfactor
                        : ASE.VR_FIJO;
}

// The percentage starts at 0, so a bonus without a table, or with no match in it, does not inherit
// the one of the parameter before.
void PrvCcoSm::TABLA_ANT() {
    PPR.PORC_SU = 0;
    const std::string table = code_variable("Tbl_antg");
    if (table.empty()) return;
    GLO.CLASE_ANTG = table;
    double days = rt::to_number(code_variable("Dias_antg"));
    if (days <= 0) days = 365;
    if (O_TBANTG(CPC.FECHAINI, EMP.F_ANTIGUEDAD, static_cast<std::int32_t>(days)) == 1)
        PPR.PORC_SU = TAG.VAR_ANTG_01 / 12 / 30;
}

void PrvCcoSm::sige_sust_ESP() {
    CCosto = EMP.CCOSTO.clip();
    Codigo = CPT.CONCEPTO.clip();
    const std::string where = up(CCU.IND_CCO.str());
    if (where == "NO") CCosto.clear();
    if (where == "PARTICULAR") CCosto = CCU.CCOSTO.clip();
    // The base travels through TOSK::MOD: it is set before O_VERCPSRT and read back afterwards, so
    // a change made during that call reaches the line.
    TOSK::MOD.VlrCta = BASE_ESP;
    fuente = "EMP";
    Cuenta = O_VERCPSRT(Codigo, Cuenta, CCosto, 0, "", "", 0, 0, "EMP", DEBUG);
    if (rt::clip(Cuenta).empty()) return;
    Valor_T = TOSK::MOD.VlrCta;
    vlrbase = Valor_T;
    // Rounded to the whole unit: a base of 700,000 at 8.33 percent gives 58,310.
    Vlr_Cta = rt::round_to(vlrbase * PPR.PORC_SU / 100, 1);
    Cuenta = rt::clip(Cuenta) + PPR.SUFIJO.clip();
    Tipo = CCU.TIPO.clip();
    // A period that crosses into the next month posts its special lines on the other side.
    if (rt::clip(TPPROV) == "2") Tipo = CCU.TIPO.clip() == "D" ? "C" : "D";
    CREA_CPBTE();
}

}  // namespace DEMLA
