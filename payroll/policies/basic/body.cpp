// The basic-salary policy: the ordinary pay of the period for the current concept of the
// current employee. The body checks whether the concept is paid at all (vacation, period
// condition, payment flag, the grouping table's inhibition, an agreement's contract dates),
// then values the period's hours less the subtractions, or the reported novelties, and
// posts the result itself, without the restriction step.
#include <memory>
#include <string>

#include "common/bram.h"
#include "common/commercial_dates.h"
#include "common/employee_reads.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/salary.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/dtrv.h"
#include "data/tables/emp.h"
#include "data/tables/empv.h"
#include "data/tables/nom.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/basic/lq001.h"
#include "payroll/policies/basic/params.h"
#include "payroll/ruvak.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace basic_salary {

std::string up(std::string_view text) {
    return rt::upper(rt::clip(text));
}

std::int32_t days_before(const Lq001& p, rt::Date from, rt::Date to) {
    if (up(p.CALENDARIO.str()) == "C") return commercial_days_between(to, from, false);
    return to - from;
}

double commercial_dates(rt::Date from, rt::Date to) {
    return commercial_dates_in(from, to);
}

double Lq001::divide(double n, double d, std::string_view what) const {
    if (d != 0) return n / d;
    trace_line("LQ001 " + std::string(what) + " 0 EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
               " Concepto " + concept_code() + ": cociente 0");
    return 0;
}

void Lq001::end() {
    throw EndOfProcedure{};
}

bool Lq001::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq001::debug(const std::string& line) const {
    if (debugging()) trace_line(line);
}

std::string Lq001::concept_code() const {
    return GLO.TAB_C.buffer.CONCEPTO.str();
}

void Lq001::run() {
    // The work values of the line start at zero.
    GLO.HORAS_BAS = 0;
    GLO.HORAS_DFS = 0;
    GLO.W_HRS = 0;
    GLO.W_VLR = 0;
    GLO.W_HRS_A = 0;
    GLO.W_HRS_D = 0;
    GLO.W_VLR_A = 0;
    GLO.W_VLR_D = 0;
    GLO.W_HRS_BAS = 0;
    GLO.W_HRS_BASA = 0;
    GLO.W_HRS_BASD = 0;
    GLO.MLQBASE = 0;
    GLO.W_VLR_P = 0;
    GLO.W_VLR_LIQ = 0;
    GLO.W_HRS_LIQ = 0;
    // The dates as found.
    GLO_F_INICIALOR = GLO.F_INICIAL;
    GLO_F_INICIALO = GLO.F_INICIAL;
    LOC_F_INICIAL = GLO.F_INICIAL;
    GLO_F_FINALO = GLO.F_FINAL;
    LOC_F_FINAL = GLO.F_FINAL;
    GLO_F_REG_R_O = GLO.F_REG_R;
    read_param(TBC.DEBUG, "Debug");
    W_REP = O_NOVREP(concept_code());
    read_param(TBC.RESPNOVREP, "RespNovRep");
    read_param(TBC.RESPNOVREPR, "RespNovRepR");
    read_param(TBC.ANTPERVAC, "AntPerVac");
    read_param(TBC.CALENDARIO, "Calendario");
    read_param(TBC.MNJPRIMLIQ, "MnjPrimLiq");
    read_param(TBC.VACPRIMLIQ, "VacPrimLiq");
    read_param(TBC.FECTIEMPO, "FecTiempo");
    read_param(TBC.LIQCAMSAL, "LiqCamSal");
    read_param(TBC.VACANTPADC, "VacAntPAdc");
    // The shift period, on an exact "S".
    if (TBC.FECTIEMPO.clip() == "S") {
        GLO.F_INICIAL = CPR.FCH_INI_TUR;
        GLO.F_FINAL = CPR.FCH_FIN_TUR;
    }
    read_param(TBC.PAGACOMPLETO, "PagaCompleto");
    RUVAK::MOD.W_VAC = GLO.W_VAC;
    // The calendar.
    CALENDARIO = "J";
    if (up(NOM.CALENDARIO.str()) == "C" || up(VSY.S_SYS_11.str()) == "C") CALENDARIO = "C";
    if (!TBC.CALENDARIO.blank()) CALENDARIO = up(TBC.CALENDARIO.str());
    if (debugging())
        debug(" ENTRO AL ORDINARIO GLO:W_VAC " + rt::num_text(GLO.W_VAC) + " W_REP# " +
              rt::num_text(W_REP) + " RECORDS(GLOQVAC) " + rt::num_text(GLO.GLOQVAC.records()) +
              " PagaCompleto " + TBC.PAGACOMPLETO.str() + " GLO:F_Inicial " +
              trace_date(GLO.F_INICIAL) + " GLO:F_Final " + trace_date(GLO.F_FINAL));
    // Whether a vacation keeps the concept from being paid.
    SALIRPORVAC = 0;
    if (GLO.W_VAC != 9) {
        VERVACACIONES();
        if (SALIRPORVAC == 1) end();
    } else {
        PASARPORVAC = 0;
        RUVAK::MOD.W_VAC = GLO.W_VAC;
        for (long i = 1; i <= GLO.GLOQVAC.records(); ++i) {
            GLO.GLOQVAC.get(i);
            GLO.F_SAL_R = GLO.GLOQVAC.buffer.F_SAL_R;
            GLO.F_REG_R = GLO.GLOQVAC.buffer.F_REG_R;
            GLO.W_VAC = GLO.GLOQVAC.buffer.W_VAC;
            SALIRPORVAC = 0;
            if (debugging())
                debug(" ANTES VERVACACIONES GLO:F_Sal_R " + trace_date(GLO.F_SAL_R) +
                      " GLO:F_Reg_R " + trace_date(GLO.F_REG_R) + " GLO:W_VAC " +
                      rt::num_text(GLO.W_VAC));
            VERVACACIONES();
            if (SALIRPORVAC != 1) ++PASARPORVAC;
        }
        GLO.W_VAC = RUVAK::MOD.W_VAC;
        if (PASARPORVAC == 0) end();
    }
    read_param(TBC.HRSDIA, "HrsDia");
    read_param(TBC.N_VAR_PER, "N_Var_Per");
    read_param(TBC.PM1PS1, "Pm1Ps1");
    read_param(TBC.PM1PS2, "Pm1Ps2");
    read_param(TBC.PM1PS3, "Pm1Ps3");
    read_param(TBC.PM1PS4, "Pm1Ps4");
    read_param(TBC.PM2PS1, "Pm2Ps1");
    read_param(TBC.PM2PS4, "Pm2Ps4");
    read_param(TBC.PM1PS5, "Pm1Ps5");
    read_param(TBC.AGRUP_RST, "Agrup_Rst");
    read_param(TBC.NPAG, "Npag");
    read_param(TBC.MNJNPAG, "MnjNpag");
    read_param(TBC.CTRFCAMBIO, "CtrFCambio");
    read_param(TBC.RESPNOVREP, "RespNovRep");
    read_param(TBC.N_CON_PER, "N_Con_Per");
    read_param(TBC.MANEJCONPER, "ManejConPer");
    read_param(TBC.VCMTOCTR, "VcmtoCtr");
    read_param(TBC.FCTLCONTR, "FctlContr");
    read_param(TBC.PAGPRDCOMP, "PagPrdComp");
    read_param(TBC.CALEXCEDENTE, "CalExcedente");
    read_param(TBC.AGRUP_EXCED, "Agrup_Exced");
    read_param(TBC.REVCNV, "RevCNV");
    read_param(TBC.ESTRUCCNV, "EstrucCNV");
    read_param(TBC.CNVPREST, "CnvPrest");
    read_param(TBC.PAGARSMIN, "PagarSMin");
    read_param(TBC.CPTORMIN, "CptoRMin");
    read_param(TBC.PROPDTRV, "PropDTRV");
    read_param(TBC.VERFEB_FANTG, "VerFeb_fantg");
    read_param(TBC.LIQVACPAR, "LiqVacPar");
    read_param(TBC.CPTOADIC, "CptoAdic");
    read_param(TBC.AFECVARING, "AfecVarIng");
    read_param(TBC.NPAGREP, "NpagRep");
    read_param(TBC.CTROLREG, "CtrolReg");
    read_param(TBC.DESCFACT_PREST, "DescFact_Prest");
    // Hours of one working day.
    FACT = O_FACTOR(EMP.JORNADA.str());
    HRSDIA = TNM.HRS_DIA;
    if (TBC.HRSDIA > 0) HRSDIA = TBC.HRSDIA;
    HRSDIA = HRSDIA * FACT * GLO.HSLFCT;
    if (debugging())
        debug(" HRSDIA$ " + rt::num_text(HRSDIA) + " FACT$ " + rt::num_text(FACT) + " GLO:HSLFCT " +
              rt::num_text(GLO.HSLFCT) + " TNM:HRS_DIA " + rt::num_text(TNM.HRS_DIA) + " HrsDia " +
              rt::num_text(TBC.HRSDIA));
    // The days a period variable gives.
    DIAS_N_VAR_PER = 0;
    if (TBC.N_VAR_PER != 0) {
        DIAS_N_VAR_PER = LEERVRBPRD(TBC.N_VAR_PER);
        if (DIAS_N_VAR_PER <= 0) {
            trace_line(" !!!! ATENCION !!!! EMP:EMPLEADO " + EMP.EMPLEADO.clip() +
                       " Indico Variable del Periodo N_Var_Per " + rt::num_text(TBC.N_VAR_PER) +
                       " PERO NO INDICO DATO " + rt::num_text(DIAS_N_VAR_PER));
        }
    }
    // An agreement: the contract version's dates bound the period.
    if (!up(GLO.CONVENIO.str()).empty()) {
        EMP.IND_P_LIQ = "1";
        if (up(TBC.CNVPREST.str()) == "S") end();
        if (EMPV.F_RETIRO > rt::Date{} && EMPV.F_RETIRO < GLO.F_INICIAL) end();
        if (EMPV.F_ANTIGUEDAD > GLO.F_FINAL) end();
        if (debugging())
            debug(" CONVENIO ANTES GLO:F_Inicial " + trace_date(GLO.F_INICIAL) + " GLO:F_Final " +
                  trace_date(GLO.F_FINAL) + " EMPV:F_Antiguedad " + trace_date(EMPV.F_ANTIGUEDAD) +
                  " EMPV:F_Retiro " + trace_date(EMPV.F_RETIRO));
        if (up(TBC.REVCNV.str()) != "S") BUSCAMB_DTRV();
        if (up(TBC.REVCNV.str()) == "S") {
            if (EMPV.F_ANTIGUEDAD >= GLO.F_INICIAL && EMPV.F_ANTIGUEDAD <= GLO.F_FINAL) {
                GLO.F_INICIAL = EMPV.F_ANTIGUEDAD;
                EMP.IND_P_LIQ = "";
                EMP.F_ANTIGUEDAD = EMPV.F_ANTIGUEDAD;
            }
            if (EMPV.F_RETIRO >= GLO.F_INICIAL && EMPV.F_RETIRO <= GLO.F_FINAL) {
                EMP.IND_P_LIQ = "";
                EMP.F_ANTIGUEDAD = GLO.F_INICIAL;
                GLO.F_FINAL = EMPV.F_RETIRO;
            }
        }
        if (debugging())
            debug(" CONVENIO DESPUES GLO:F_Inicial " + trace_date(GLO.F_INICIAL) + " GLO:F_Final " +
                  trace_date(GLO.F_FINAL));
    }
    // The period condition; a concept the loop gave another policy is not conditioned.
    if (up(TBC.MANEJCONPER.str()) == "S" && RUVAK::MOD.SINN_CON_PER != 0) {
        EXIT = 0;
        VERCONDICIONADOR();
        if (EXIT == 1) {
            if (debugging()) debug("No Liquidado por Condicionador " + rt::num_text(TBC.N_CON_PER));
            end();
        }
    }
    // The payment flag, for a concept without reported novelties.
    if (up(TBC.MNJNPAG.str()) == "S" && W_REP < 1) {
        if (TBC.NPAGREP.blank()) TBC.NPAGREP = TBC.NPAG.str();
        if (up(TBC.NPAGREP.str()) == "S") {
            if (debugging())
                debug(" Concepto " + concept_code() + " no Liquidado  por Tbc:Npag  MnjNpag ");
            end();
        }
    }
    // The grouping table's inhibition.
    INHIBIR = 0;
    INHIBIRPAGO();
    if (INHIBIR == 1) end();
    // Excess hours: the novelties are not the computation.
    const std::string excess = up(TBC.CALEXCEDENTE.str());
    if (excess == "S" || excess == "H") {
        W_REP = 0;
        GLO.W_HRS_BASA = 0;
        GLO.W_HRS_BASD = 0;
        if (excess == "H") GLO.W_HRS = 0;
    }
    if (debugging())
        debug(" GLO:W_VAC " + rt::num_text(GLO.W_VAC) + " GLO:W_F_Cambio " +
              trace_date(GLO.W_F_CAMBIO) + " GLO:W_SALH_ANT " + rt::num_text(GLO.W_SALH_ANT) +
              " GLO:W_SALH_ACT " + rt::num_text(GLO.W_SALH_ACT));
    // The value.
    if (W_REP < 1) {
        CALC_BAS();
        REVISA_EXCEDENTE();
        AJUSTE_BASICO();
    } else {
        VALORESREPORTADOS();
    }
    // Pending hours without value are valued at the hourly salary.
    if (GLO.W_HRS_P > 0 && GLO.W_VLR_P <= 0) GLO.W_VLR_P = GLO.W_HRS_P * GLO.W_SALH_ACT;
    FINCPTBAS();
    // The lost days are posted over the dates of the computation.
    GLO.F_FINAL = LOC_F_FINAL;
    GLO.F_INICIAL = LOC_F_INICIAL;
    GENERADIASPERDIDOS();
    GLO.F_INICIAL = GLO_F_INICIALO;
    GLO.F_FINAL = GLO_F_FINALO;
    if (debugging())
        debug(" AL FINAL mueve fechas GLO:F_Inicial " + trace_date(GLO.F_INICIAL) +
              " GLO:F_Final " + trace_date(GLO.F_FINAL));
}

void Lq001::VERCONDICIONADOR() {
    if (!O_CONPER(TBC.N_CON_PER)) EXIT = 1;
}

void Lq001::INHIBIRPAGO() {
    INHIBEPORAGR();
    if (INHIBIR != 1) INHIBEPORTURNO();
}

void Lq001::INHIBEPORAGR() {
    if (rt::clip(GLO.TAB_C.buffer.AGRUP_TRAB.str()).empty() || TBC.PM1PS5.str() == "O") return;
    if (BUSCAROGR()) INHIBIR = 1;
}

// The inhibition by shift has no rule of its own.
void Lq001::INHIBEPORTURNO() {}

bool Lq001::BUSCAROGR() {
    rt::OpenedHere ogr(OGR);
    const employee_reads::OccupationGroup row = employee_reads::occupation_group(
        EMP.EMPLEADO.str(), GLO.TAB_C.buffer.AGRUP_TRAB.str(), GLO.TAB_C.buffer.DATO.str());
    if (row == employee_reads::OccupationGroup::Failed) {
        short_stop();
        return false;
    }
    return row == employee_reads::OccupationGroup::Found;
}

void Lq001::BUSCAMB_DTRV() {
    if (up(TBC.ESTRUCCNV.str()).empty()) return;
    FILTRADO = "SELECT * FROM DTRV WHERE DTRV.ENTIDAD = " + FNSQLFMT("EMP") + " AND " +
               "DTRV.CODIGOENTIDAD = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
               "DTRV.INDICE = " + FNSQLFMT(TBC.ESTRUCCNV.str()) + " " + "ORDER BY DTRV.FCAMBIO";
    if (debugging()) debug(" FILTRADO DTRV " + FILTRADO);
    rt::OpenedHere dtrv(DTRV);
    if (!DTRV.send_sql(FILTRADO)) {
        coded_stop(" ");
        return;
    }
    const std::string agreement = up(GLO.CONVENIO.str());
    while (DTRV.next()) {
        if (DTRV.FVIGENCIA < GLO.F_INICIAL) continue;
        if (DTRV.FCAMBIO > GLO.F_FINAL) break;
        if (up(DTRV.DATOINDICEA.str()) != agreement && up(DTRV.DATOINDICE.str()) != agreement)
            continue;
        if (EMPV.F_ANTIGUEDAD >= GLO.F_INICIAL && EMPV.F_ANTIGUEDAD <= GLO.F_FINAL) {
            GLO.F_INICIAL = EMPV.F_ANTIGUEDAD;
            EMP.IND_P_LIQ = "";
            EMP.F_ANTIGUEDAD = EMPV.F_ANTIGUEDAD;
            TBC.ESTRUCCNV = "";
            TBC.REVCNV = "S";
        }
        if (EMPV.F_RETIRO >= GLO.F_INICIAL && EMPV.F_RETIRO <= GLO.F_FINAL) {
            EMP.IND_P_LIQ = "";
            EMP.F_ANTIGUEDAD = GLO.F_INICIAL;
            GLO.F_FINAL = EMPV.F_RETIRO;
            TBC.ESTRUCCNV = "";
            TBC.REVCNV = "S";
        }
    }
}

namespace {

// Whatever way the procedure ends (its normal end, a routine that ends it, a stop that
// halts), the employee's later concepts find the period and the vacation state as the
// concept found them: the shift period, an agreement's contract dates and the first
// payroll's seniority start are this concept's alone.
class EntryStateGuard {
  public:
    EntryStateGuard() : F_INICIAL_(GLO.F_INICIAL), F_FINAL_(GLO.F_FINAL), W_VAC_(GLO.W_VAC) {}
    ~EntryStateGuard() {
        GLO.F_INICIAL = F_INICIAL_;
        GLO.F_FINAL = F_FINAL_;
        GLO.W_VAC = W_VAC_;
    }
    EntryStateGuard(const EntryStateGuard&) = delete;
    EntryStateGuard& operator=(const EntryStateGuard&) = delete;

  private:
    rt::Date F_INICIAL_, F_FINAL_;
    std::uint8_t W_VAC_;
};

}  // namespace

}  // namespace basic_salary

void LQ001() {
    basic_salary::EntryStateGuard guard;
    // Default-initialised: every member has its own initialiser, and make_unique would
    // zero-fill the whole object before constructing it.
    std::unique_ptr<basic_salary::Lq001> procedure(new basic_salary::Lq001);
    try {
        procedure->run();
    } catch (const basic_salary::EndOfProcedure&) {
        // A routine ended the procedure: nothing more is recorded for the concept.
    }
}
