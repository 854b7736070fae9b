// The global cap of deductions and exempt income (a share of income and an amount in tax
// value units, a month or a year), its total recorded or reversed, the room left for
// voluntary contributions; and the exempt labour income with its cap, recorded or reversed
// against what the month's earlier periods recorded.
#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/tnm.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/numbers.h"
#include "runtime/text.h"

namespace withholding {

namespace {

// Years up to 2022 keep the earlier rule unless "AplicaResAnt" asks for it later too; the
// year is compared as text.
bool earlier_rule(const Lq074Params& tbc) {
    return !(GLO.ANO.clip() > "2022") || tbc.APLICARESANT.clip() == "S";
}

}  // namespace

void Lq074::TOPE_DEDUCC() {
    APLICATOPE = 0;
    SUPERATOPE = 0;
    wDedTopAcumF = 0;
    wDedTopMesF = 0;
    TBC.PROCDED = policy::number("ProcDed");
    if (TBC.PROCDED <= 0) TBC.PROCDED = law().global_share;
    if (TBC.PROCDED == 100) return;
    TOPDED = w_Base_Vorg * TBC.PROCDED / 100;
    const std::string k = TBC.TIPDED.clip();
    const bool annual = k == "A" || k == "TA";
    TBC.TOPDEDF = policy::number("TopDedF");
    if (TBC.TOPDEDF <= 0) {
        const double year = earlier_rule(TBC) ? law().global_year_until_2022 : law().global_year;
        TBC.TOPDEDF = annual ? year : year / 12;
    }
    TBC.TOPDEDF *= TBC.VLRUVT;
    SUPERATOPE_n = 0;
    if (!annual) {
        LOC.TOPE = TBC.TOPDEDF;
        PROYECTA_TOPE();
        const std::string v = up(TBC.VARALMES.str());
        if (v != "MC" && v != "PM") PROYECTA_TOPE_DEP();
        prorated_by_period = false;
        TBC.TOPDEDF = LOC.TOPE;
    } else {
        ACUMULA_DEDUCF();
        if (TBC.TOPDEDF <= wDedTopAcumF + wDedTopMesF) SUPERATOPE_n = 1;
        if (wDedTopAcumF > 0) TBC.TOPDEDF = std::max(0.0, TBC.TOPDEDF - wDedTopAcumF);
    }
    if (TBC.TOPDEDF <= TOPDED) {
        TOPDED = TBC.TOPDEDF;
        APLICATOPE = 1;
    }
    LOC.TOPE_DEF = TOPDED;
    if (TOPDED <= 0) SUPERATOPE = 1;
    if (TOPDED < LOC.TOTALDEDUC) LOC.TOTALDEDUC = TOPDED;
    if (debugging())
        debug(" 2. TOPE_DEDUCC ProcDed " + rt::num_text(TBC.PROCDED) + " TopDedF " +
              rt::num_text(TBC.TOPDEDF) + " tope " + rt::num_text(TOPDED) + " total " +
              rt::num_text(LOC.TOTALDEDUC));
    MAXIMOAPORTE();
    GRABAR_DEDF();
}

void Lq074::ACUMULA_DEDUCF() {
    TBC.AGRUP_CPT_DEDF = policy::variable("Agrup_Cpt_DedF");
    year_and_month(TBC.AGRUP_CPT_DEDF.clip(), wDedTopAcumF, wDedTopMesF);
}

void Lq074::GRABAR_DEDF() {
    if (TBC.GRAB_DEDF.blank()) return;
    // Rounding of order 0: the total as it is.
    const double v = rt::round_to(LOC.TOTALDEDUC, 0) - wDedTopMesF;
    if (v > 0)
        record_as(TBC.GRAB_DEDF.clip(), "2", v);
    else
        DEVOLUCION_DEDF(v);
}

void Lq074::DEVOLUCION_DEDF(double value) {
    if (TBC.REVISARDEVTOP.clip() != "S") return;
    if (!TBC.GRAB_DEVDEDF.blank() && value < -1) record_as(TBC.GRAB_DEVDEDF.clip(), "1", -value);
    if (SUPERATOPE_n == 1) LOC.TOTALDEDUC = 0;
}

void Lq074::MAXIMOAPORTE() {
    TBC.CPTOMAXAPORTE = policy::variable("CptoMaxAporte");
    TBC.CPTDEVMAX = policy::variable("CptDevMax");
    if (TBC.CPTOMAXAPORTE.blank()) return;
    TBC.REVDEDUCF = policy::variable("RevDeducF");
    LOC.MAXIMOAPORT = std::max(0.0, TOPDED - LOC.TOTALDEDUC);
    // Grossed up when the share of income binds.
    if (APLICATOPE != 1)
        LOC.MAXIMOAPORT = ratio(LOC.MAXIMOAPORT, LOC.PORCMAXSAL, "porcentaje no exento");
    LOC.MAXIMOAPORT = rt::round_to(LOC.MAXIMOAPORT, 1);
    // What the month already recorded as the room.
    double already = 0;
    TBC.AGRUP_CPT_MAX = policy::variable("Agrup_Cpt_Max");
    if (!TBC.AGRUP_CPT_MAX.blank()) {
        LOC.FINI = GLO.F_I;
        LOC.FFIN = GLO.F_F;
        already = O_SALPRO(TBC.AGRUP_CPT_MAX.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                           EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    }
    double n = LOC.MAXIMOAPORT - already;
    // The period's contributions, when fewer than the room.
    TotalAportPrd = 0;
    TBC.AGRUP_CPT_APORT = policy::variable("Agrup_Cpt_Aport");
    if (!TBC.AGRUP_CPT_APORT.blank())
        TotalAportPrd = O_BASELQ(TBC.AGRUP_CPT_APORT.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (TotalAportPrd > 0 && n > 0 && TotalAportPrd < n) n = TotalAportPrd;
    if (debugging())
        debug(" 3. MAXIMOAPORTE maximo " + rt::num_text(LOC.MAXIMOAPORT) + " ya grabado " +
              rt::num_text(already) + " aportes del periodo " + rt::num_text(TotalAportPrd));
    if (n < 0) {
        n = -n;
        if (TBC.CPTDEVMAX.blank()) {
            if (debugging())
                debug(
                    "   No existe concepto para liquidar devolucion de Maximo aporte Valor a "
                    "devolver " +
                    rt::num_text(n));
            return;
        }
        record_as(TBC.CPTDEVMAX.clip(), "1", n);
    } else if (n > 0) {
        record_as(TBC.CPTOMAXAPORTE.clip(), "2", n);
    }
}

void Lq074::MANTOPEMAXEXC() {
    if (!up_is(TBC.MNJTOPEXC.str(), "S")) return;
    const std::string k = TBC.TIPDED.clip();
    // The second policy keeps no year-to-date exempt income: its caps are monthly.
    const bool annual = !second() && (k == "TA" || k == "E");
    TBC.TOPEEXC = policy::number("TopeExc");
    if (debugging())
        debug(" --ManTopeMaxExc INICIA CALCULO DEL EXCENTO GLO:ANO " + GLO.ANO.clip() +
              " TopeExc " + rt::num_text(TBC.TOPEEXC));
    if (TBC.TOPEEXC <= 0) {
        if (earlier_rule(TBC))
            TBC.TOPEEXC = law().exempt_until_2022;
        else
            TBC.TOPEEXC = annual ? law().exempt_year : law().exempt_year / 12;
    }
    TBC.PROYTOPSEXC = policy::variable("ProyTopSExc");
    TBC.EXCFIJO = policy::variable("ExcFijo");
    TBC.TOPEEXC *= TBC.VLRUVT;
    wDedTopExcMes = 0;
    wDedTopExcAcu = 0;
    if (annual) {
        ACUMULA_EXCENTO();
        if (wDedTopExcAcu > 0) TBC.TOPEEXC -= wDedTopExcAcu;
        if (TBC.TOPEEXC <= 0) TBC.TOPEEXC = 0;
    }
    if (TBC.EXCFIJO.clip() == "S")
        EXCENTO_FIJO();
    else
        SALARIOEXCENTO();
}

void Lq074::ACUMULA_EXCENTO() {
    wDedTopExcMes = 0;
    wDedTopExcAcu = 0;
    TBC.AGRUP_CPT_EXC = policy::variable("Agrup_Cpt_Exc");
    if (debugging()) debug(" --ACUMULA_EXCENTO Agrup_Cpt_Exc " + TBC.AGRUP_CPT_EXC.clip());
    year_and_month(TBC.AGRUP_CPT_EXC.clip(), wDedTopExcAcu, wDedTopExcMes);
    if (debugging())
        debug("   Excento aplicada acumulada " + rt::num_text(wDedTopExcAcu) + " del mes " +
              rt::num_text(wDedTopExcMes));
}

void Lq074::SALARIOEXCENTO() {
    xPorcExcento = 1 - LOC.PORCMAXSAL;
    LOC.BASE1 = w_Base_V;
    SlrExc = w_Base_V * xPorcExcento;
    LOC.EXENTOI = SlrExc;
    LOC.TOPE = TBC.TOPEEXC;
    if (up_is(TBC.PROYTOPSEXC.str(), "CD") && wHrsPgd == 0) wHrsPgd = TNM.DIAS_P * TNM.HRS_DIA;
    if (debugging())
        debug(" --Salarioexcento Antes de PROYECTATOPE_ salarioexcento SlrExc$ " +
              rt::num_text(SlrExc) + " tope " + rt::num_text(LOC.TOPE));
    // The cap prorated once: by the period when "ProyExento" asks for it, by the hours paid
    // otherwise; the second policy by both routines.
    const std::string v = up(TBC.VARALMES.str());
    const bool by_period = !second() && TBC.PROYEXENTO.clip() == "S";
    if (second() || (v != "MP" && v != "PM" && v != "P2") || by_period) PROYECTA_TOPE();
    if (!by_period) PROYECTA_TOPE_DEP();
    prorated_by_period = false;
    TBC.TOPEEXC = LOC.TOPE;
    LOC.TOPEEXEN = TBC.TOPEEXC;
    if (SlrExc > TBC.TOPEEXC) SlrExc = TBC.TOPEEXC;
    if (debugging())
        debug("  Nuevo Salario Excento despues de tope SlrExc$ " + rt::num_text(SlrExc));
    // The second policy's exempt income leaves the base here, unrecorded.
    if (second()) w_Base_V -= SlrExc;
    if (TBC.RESUMENCPT != 0) {
        QRRU.buffer.NOMBRE = EMP.EMPLEADO.clip() + "," + EMP.APELLIDO.clip() + " " +
                             EMP.NOMBRE.clip() + ", Salario Excento ,,," + rt::num_text(SlrExc);
        QRRU.add();
    }
    if (!second()) GRABAR_EXENTO();
}

void Lq074::EXCENTO_FIJO() {
    if (debugging())
        debug(" --EXCENTO_FIJO w_Base_V$ " + rt::num_text(w_Base_V) + " tope " +
              rt::num_text(TBC.TOPEEXC));
    if (TBC.TOPEEXC <= 0) return;
    w_Base_V -= TBC.TOPEEXC;
    if (w_Base_V <= 0) w_Base_V = 0;
}

void Lq074::GRABAR_EXENTO() {
    if (TBC.GRAB_EXENTO.blank()) return;
    if (debugging()) debug("   Grabar Exento aplicada Grab_Exento " + TBC.GRAB_EXENTO.clip());
    // The month's exempt income not yet recorded, or the whole with "SoloPrima".
    double value = SlrExc - wDedTopExcMes;
    if (up_is(TBC.SOLOPRIMA.str(), "S")) value = SlrExc;
    if (value <= 0)
        DEVOLUCION_EXENTO(value);
    else
        record_as(TBC.GRAB_EXENTO.clip(), "2", value);
}

void Lq074::DEVOLUCION_EXENTO(double value) {
    if (debugging()) debug(" DEVOLUCION_EXENTO RevisarDevTop " + TBC.REVISARDEVTOP.clip());
    if (TBC.REVISARDEVTOP.clip() == "S") {
        // A shortfall of one peso or less is not reversed.
        if (!TBC.GRAB_DEVEXEN.blank() && value < -1)
            record_as(TBC.GRAB_DEVEXEN.clip(), "1", -value);
        if (SUPERATOPE_n == 1) LOC.TOTALDEDUC = 0;
    }
    if (debugging())
        debug(" FIN DEVOLUCION_EXENTO TBC:Tipo " + TBC.GRAB_DEVEXEN.clip() + " " +
              rt::num_text(-value));
}

}  // namespace withholding
