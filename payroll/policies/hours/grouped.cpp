// Grouped valuation of hour novelties: the concept's novelties that follow one another
// with the same cost centre, loan number and labour make one line, their hours priced at
// the hourly salary before or from the salary change; piece work and the trade's salary
// are variants of the same line.
#include <string>

#include "common/bram.h"
#include "common/generic.h"
#include "common/params.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/nvn.h"
#include "data/tables/ofi.h"
#include "data/tables/osa.h"
#include "data/tables/tnm.h"
#include "payroll/policies/basic/params.h"
#include "payroll/policies/hours/lq002.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace hour_novelty {

using basic_salary::read_param;

namespace {

// The novelty's date for the salary change: its own date or the date it is paid for.
rt::Date change_date_of(const Lq002Params& tbc, const TabNEntry& n) {
    return tbc.REVF_NOVEDAD.clip() == "S" ? n.F_NOVEDAD : n.F_P_LIQ;
}

}  // namespace

void Lq002::LIQUIDA_NVN() {
    LABOR_VALUE = 0;
    const std::string code = concept_code();
    long pos = POS;
    while (pos <= GLO.N_NVN) {
        VALORIZA();
        ++pos;
        const bool within = pos <= GLO.N_NVN;
        if (within) GLO.TAB_N.get(pos);
        const TabNEntry& n = GLO.TAB_N.buffer;
        const bool other = within && rt::clip(n.CONCEPTO.str()) != code;
        if (other || !within || rt::clip(n.CCOSTO.str()) != GLO.W_CCOSTO.clip() ||
            rt::clip(n.N_PRESTAMO.str()) != loan_of_line() ||
            rt::clip(n.LABOR.str()) != LABOR.clip()) {
            LIQ_CCOSTO();
            if (other) return;
        }
        if (!within) return;
    }
}

void Lq002::VALORIZA() {
    TabNEntry& n = GLO.TAB_N.buffer;
    if (rt::clip(n.CONCEPTO.str()) != concept_code()) return;
    if (rt::clip(n.OPERACION.str()) == "3") return;
    if (rt::clip(n.CCOSTO.str()) != GLO.W_CCOSTO.clip() ||
        rt::clip(n.N_PRESTAMO.str()) != loan_of_line() || rt::clip(n.LABOR.str()) != LABOR.clip())
        return;
    if (TBC.PROCNEG.clip() != "S" && n.HORAS <= 0 && n.VALOR <= 0) return;
    double hours = n.HORAS;
    double value = n.VALOR;
    CALCULABOR();
    if (TBC.PM1PS2.clip() == "R") BUSCARAUSPRD(hours, value);
    n.HORAS = hours;
    n.VALOR = value;
    // A novelty with a value is paid that value; the others by their hours, each
    // priced with its own shift surcharge.
    const double priced = hours * shift_factor(n.TURNO.str());
    if (value > 0) {
        W_HRS += hours;
        W_VLR += value;
    } else if (!XW_F_CAMBIO) {
        W_HRS2 += hours;
        // The law's hours at the salary and the week of their own day.
        const double day_price =
            TBC.RECARGOSLEY.blank() || !(W_SALHACT > 0)
                ? 1
                : hourly_on(n.F_NOVEDAD ? n.F_NOVEDAD : n.F_P_LIQ, W_SALHACT) / W_SALHACT;
        PRICED_HRS2 += priced * day_price;
    } else {
        TIPO_CAMBIO(hours, priced);
    }
}

void Lq002::TIPO_CAMBIO(double hours, double priced) {
    const rt::Date date = change_date_of(TBC, GLO.TAB_N.buffer);
    const std::string change = up(TBC.FCAMBIO.str());
    bool before = true;
    if (change == "I") {
        before = date <= XW_F_CAMBIO;
    } else if (change == "A") {
        before = date < XW_F_CAMBIO;
    }
    if (before) {
        GLO.W_HRS_BASA += hours;
        PRICED_BASA += priced;
    } else {
        GLO.W_HRS_BASD += hours;
        PRICED_BASD += priced;
    }
}

void Lq002::CALCULABOR() {
    read_param(TBC.CALCULABOR, "CalcuLabor");
    read_param(TBC.LABPORSALHRS, "LabPorSalHrs");
    if (up(TBC.CALCULABOR.str()) != "S") return;
    // The group's labour value is the sum of its novelties' piece values (it starts again
    // with every group), as its hours are the sum of theirs.
    VALOR = 0;
    TBC.LABORTGE = LEERVSV("Tge:Labor");
    if (TBC.LABORTGE.blank()) return;
    const TabNEntry& n = GLO.TAB_N.buffer;
    const double unit = rt::to_number(VERTGE("Tge:Labor", n.LABOR.str(), "Tge:LabValor"));
    if (unit <= 0) return;
    VALOR = n.HORAS * unit;
    if (up(TBC.LABPORSALHRS.str()) == "S") VALOR *= SALH_ACT;
    LABOR_VALUE += VALOR;
}

void Lq002::LIQ_CCOSTO() {
    const double kept_act = W_SALHACT;
    const double kept_ant = w_SalH_Ant;
    DIVISION_FAILED = false;
    BUSCARSALOFI();
    const double fl = wFctPag * FACTOR;
    GLO.W_VLR_LIQ = PRICED_BASA * w_SalH_Ant * fl + PRICED_BASD * W_SALHACT * fl + W_VLR +
                    PRICED_HRS2 * W_SALHACT * fl;
    GLO.W_HRS_LIQ = GLO.W_HRS_BASA + GLO.W_HRS_BASD + W_HRS + W_HRS2;
    if (up(TBC.PROMEDIO.str()) == "BH") {
        GLO.W_VLR_LIQ = TBC.BASE;
        GLO.W_HRS_LIQ = W_BASE_H;
    }
    if (up(TBC.CALCULABOR.str()) == "S") {
        GLO.W_VLR_LIQ = LABOR_VALUE;
        GLO.W_HRS_LIQ = W_HRS + W_HRS2;
    }
    TOPE_();
    GLO.MLQBASE = 0;
    if (GLO.W_VLR_LIQ > 0) {
        if (DIVISION_FAILED || CALL_DIVISION_FAILED) {
            pass_over_line();
        } else {
            MVTLIQ();
        }
    }
    FLEXIBLE();
    // The next group.
    W_HRS = W_HRS2 = W_VLR = VALOR = 0;
    LABOR_VALUE = 0;
    PRICED_BASA = PRICED_BASD = PRICED_HRS2 = 0;
    GLO.W_HRS_BASA = 0;
    GLO.W_HRS_BASD = 0;
    GLO.W_CCOSTO = GLO.TAB_N.buffer.CCOSTO.str();
    set_loan(GLO.TAB_N.buffer.N_PRESTAMO.str());
    LABOR = GLO.TAB_N.buffer.LABOR.str();
    W_SALHACT = kept_act;
    w_SalH_Ant = kept_ant;
}

void Lq002::BUSCARSALOFI() {
    const std::string trade = up(TBC.SALOFICIO.str());
    if (trade.empty() || trade == "N") return;
    FILTRADO = "SELECT * FROM NVN  WHERE NVN.TIPO_NOM = " + FNSQLFMT(GLO.TIPO_NOM.str()) +
               "  AND " + "NVN.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + "  AND " +
               "NVN.ANO = " + FNSQLFMT(GLO.ANO.str()) + "  AND " +
               "NVN.MES = " + FNSQLFMT(GLO.MES.str()) + "  AND " +
               "NVN.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + "  AND " +
               "NVN.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + "  AND " +
               "NVN.CONCEPTO  = " + FNSQLFMT(concept_code()) + "  AND " +
               "NVN.CCOSTO  = " + FNSQLFMT(GLO.W_CCOSTO.str()) + "  AND " + "NVN.OPERACION <> " +
               FNSQLFMT("5") + " ORDER BY NVN.OFICIO";
    trace_line(" nvn  " + FILTRADO);
    rt::OpenedHere nvn(NVN);
    if (!NVN.send_sql(FILTRADO)) {
        full_sql_stop(FILTRADO);
        return;
    }
    if (!NVN.next()) return;
    const std::string oficio = NVN.OFICIO.str();
    rt::OpenedHere ofi(OFI);
    OFI.clear();
    OFI.OFICIO = oficio;
    if (!OFI.get(OFI.OFILLAVE)) OFI.clear();
    rt::OpenedHere osa(OSA);
    OSA.clear();
    OSA.OFICIO = oficio;
    if (rt::upper(OFI.INDICEOSA.clip()) == "REL_SINDICAL") OSA.DATOINDICE = EMP.REL_SINDICAL.str();
    if (!OSA.get(OSA.OSALLAVE)) return;
    if (OSA.SAL_MES > 0) W_SALHACT = divide(OSA.SAL_MES, TNM.HORS_POR_MES, "horas del mes");
}

}  // namespace hour_novelty
