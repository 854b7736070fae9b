// Withholding bases: other concepts of the employee computed the transitional withholding
// (by procedure 1 or 2) and the minimum one; these base types take the kind that applies
// for the month, less what the month's earlier periods withheld, posting refund lines
// where the kind or the procedure changed within the month or too much was withheld.
#include <string>

#include "common/average.h"
#include "common/bram.h"
#include "common/movement.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/wdum.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

namespace {

// Sends the statement through the work table; a failure stops the run.
void send_or_stop(const std::string& statement) {
    if (!WDUM.send_sql(statement)) {
        short_stop();
        throw EndOfProcedure{};
    }
}

// A read loop ends the same way on the last row as on a failed read, so this check follows the
// loops; without it a sum cut short would pass for a complete total.
void stop_when_read_failed() {
    if (read_failed()) {
        short_stop();
        throw EndOfProcedure{};
    }
}

// The work table hands its columns over as text, amounts included, so they are converted here
// before any arithmetic.
double column(const rt::String<60>& c) {
    return rt::to_number(c.clip());
}

}  // namespace

// Totals one grouping, which the caller names in AGRUPACION beforehand. The period's lines go into
// BASE, PORC and VALOR, the month's accumulations into VALORACU. These fields are shared and
// zeroed on the next call, so kind_totals copies them out at once.
void Lq090::BASE_RETENCION() {
    BASE = 0;
    PORC = 0;
    VALOR = 0;
    VALORACU = 0;
    rt::OpenedHere wdum(WDUM);
    // The period's lines of the grouping.
    FILTRADO =
        "SELECT MLQ.BASE,MLQ.POR_BASE,MLQ.VALOR,MLQ.CONCEPTO,CAD.SIGNO FROM MLQ,CAD  WHERE  "
        "MLQ.CONCEPTO = CAD.CONCEPTO  AND  MLQ.TIPO_NOM = " +
        FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
        " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
        " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
        " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
        " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
        " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION.str());
    if (debugging()) debug(" FILTRADO RETENCION MLQ " + FILTRADO);
    send_or_stop(FILTRADO);
    while (WDUM.next()) {
        BASE += column(WDUM.C1);
        PORC += column(WDUM.C2);
        // The sign comes from CAD, and anything but "+" subtracts, a blank included. A "+" line of
        // 300000 and a "-" line of 50000 leave VALOR at 250000, while BASE and PORC add up both
        // lines whatever their sign.
        if (WDUM.C5.clip() == "+")
            VALOR += column(WDUM.C3);
        else
            VALOR -= column(WDUM.C3);
        if (debugging())
            debug(" Concepto " + WDUM.C4.clip() + " Base " + WDUM.C1.clip() + " Valor " +
                  WDUM.C3.clip() + " Signo " + WDUM.C5.clip());
    }
    stop_when_read_failed();
    // The month's accumulations of the grouping.
    FILTRADO =
        "SELECT ACU.VALOR,ACU.CONCEPTO,CAD.SIGNO FROM ACU,CAD  WHERE  ACU.CONCEPTO = "
        "CAD.CONCEPTO AND  ACU.ANO = " +
        FNSQLFMT(GLO.ANO.str()) + " AND " + " ACU.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
        " ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION.str());
    if (debugging()) debug("FILTRADO RETENCION ACU " + FILTRADO);
    send_or_stop(FILTRADO);
    // Columns go by their position in the SELECT: here C1 is the value, C2 the concept and C3 the
    // sign, while in the read above C3 was the value. Reordering a SELECT list means changing its
    // loop too.
    while (WDUM.next()) {
        if (WDUM.C3.clip() == "+") {
            VALORACU += column(WDUM.C1);
            // The statement has no ORDER BY, so with several "+" concepts the one kept is
            // whichever row comes last.
            CPTOACU = WDUM.C2.clip();
        } else {
            VALORACU -= column(WDUM.C1);
        }
        if (debugging())
            debug(" Concepto " + WDUM.C2.clip() + " Valor " + WDUM.C1.clip() + " Signo " +
                  WDUM.C3.clip());
    }
    stop_when_read_failed();
}

// Finds only which "+" concept the month accumulated under, without touching the totals. CPTOACU
// is cleared first because BASE_RETENCION also writes it: a blank afterwards means this grouping
// has no such accumulation.
void Lq090::PAGOSACU_() {
    CPTOACU = "";
    rt::OpenedHere wdum(WDUM);
    FILTRADO =
        "SELECT ACU.VALOR,ACU.CONCEPTO,CAD.SIGNO FROM ACU,CAD  WHERE  ACU.CONCEPTO = "
        "CAD.CONCEPTO AND  ACU.ANO = " +
        FNSQLFMT(GLO.ANO.str()) + " AND " + " ACU.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
        " ACU.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
        " CAD.AGRUPACION = " + FNSQLFMT(AGRUPACION.str());
    if (debugging()) debug("FILTRADO RETENCION ACU " + FILTRADO);
    send_or_stop(FILTRADO);
    while (WDUM.next()) {
        if (WDUM.C3.clip() == "+") CPTOACU = WDUM.C2.clip();
    }
    stop_when_read_failed();
}

void Lq090::RETENCION_MLQ() {
    rt::OpenedHere wdum(WDUM);
    // Unlike BASE_RETENCION, this reads the raw VALOR without a sign and takes one line instead of
    // a sum; the descending order is what makes the first row the highest.
    FILTRADO = "SELECT BASE,POR_BASE,VALOR,CONCEPTO FROM MLQ  WHERE  MLQ.TIPO_NOM = " +
               FNSQLFMT(GLO.TIPO_NOM.str()) + " AND " +
               " MLQ.CLASE_NOM = " + FNSQLFMT(GLO.CLASE_NOM.str()) + " AND " +
               " MLQ.ANO = " + FNSQLFMT(GLO.ANO.str()) + " AND " +
               " MLQ.MES = " + FNSQLFMT(GLO.MES.str()) + " AND " +
               " MLQ.PERIODO = " + FNSQLFMT(GLO.PRD.str()) + " AND " +
               " MLQ.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) + " AND " +
               " MLQ.CONCEPTO IN (SELECT CONCEPTO FROM CAD WHERE AGRUPACION = " +
               FNSQLFMT(TBC.AGRUP_CPT_AC.str()) + " ) " + " ORDER BY MLQ.VALOR DESC";
    if (debugging()) debug(" FILTRADO RETENCION_MLQ  " + FILTRADO);
    send_or_stop(FILTRADO);
    // The highest line only.
    if (WDUM.next()) {
        GLO.MLQBASE = column(WDUM.C1);
        GLO.MLQPRO_BASE = column(WDUM.C2);
        VALOR = column(WDUM.C3);
        if (debugging())
            debug(" Concepto " + WDUM.C4.clip() + " Base " + WDUM.C1.clip() + " Valor " +
                  WDUM.C3.clip());
    } else {
        // Finding no row is accepted and leaves VALOR and the two globals as they were; only a
        // failed read stops the run.
        stop_when_read_failed();
    }
}

void Lq090::BUSCARPAGOS() {
    PAGOSACU = accumulated(AGRUPACION.str(), GLO.F_I, GLO.F_F, 0);
}

// Posts one extra movement for a refund in the middle of the calculation, then puts the entry back
// so that the withholding itself can still be posted under its own concept. The amount may come
// with either sign.
void Lq090::refund_line(double amount, const std::string& refund_concept, const char* variable) {
    if (amount < 0) amount = amount * -1;
    if (rt::clip(refund_concept).empty()) {
        // No refund concept to post under: nothing is posted, and the office is told.
        trace_line("LQ090 " + up(TBC.TPBASE.str()) + " devolucion no grabada: " + variable +
                   " en blanco Empleado " + EMP.EMPLEADO.clip() + " Concepto " + concept_code() +
                   " Valor " + num(amount));
        // Leaving here happens before the entry or the globals are touched, so the caller carries
        // on with its withholding as if the refund had been posted.
        return;
    }
    TabCEntry& entry = GLO.TAB_C.buffer;
    // The entry is the shared buffer that redirect_entry changes, so its concept and type are
    // saved first. Without the restore below, the withholding would go out under the refund
    // concept.
    CONCEPTO_ORG = entry.CONCEPTO.str();
    TIPO_ORG = entry.TIPO.str();
    GLO.W_HRS_LIQ = 0;
    GLO.W_VLR_LIQ = amount;
    redirect_entry(refund_concept);
    if (debugging()) debug(" Devolucion " + num(amount) + " Concepto " + entry.CONCEPTO.str());
    O_MVTLIQ();
    // The refund's amount must not stay in the global once it is posted.
    GLO.W_VLR_LIQ = 0;
    entry.CONCEPTO = CONCEPTO_ORG.str();
    entry.TIPO = TIPO_ORG.str();
}

// Runs BASE_RETENCION for one grouping and keeps the result under its kind. The total joins period
// and month: 80000 in the period and 200000 accumulated give 280000. Base and percentage come from
// the period's lines alone.
void Lq090::kind_totals(const std::string& grouping, bool transitional) {
    AGRUPACION = grouping;
    BASE_RETENCION();
    if (transitional) {
        RET_TRAN_MLQ = VALOR;
        RET_TRAN_ACU = VALORACU;
        RET_TRAN_TOT = VALOR + VALORACU;
        POR_TRAN = PORC;
        BAS_TRAN = BASE;
        if (debugging())
            debug(" VALOR TOTAL TRAN " + num(RET_TRAN_TOT) + " Periodo " + num(RET_TRAN_MLQ) +
                  " Mes " + num(RET_TRAN_ACU));
    } else {
        RET_MINI_MLQ = VALOR;
        RET_MINI_ACU = VALORACU;
        RET_MINI_TOT = VALOR + VALORACU;
        POR_MINI = PORC;
        BAS_MINI = BASE;
        if (debugging())
            debug(" VALOR TOTAL MIN " + num(RET_MINI_TOT) + " Periodo " + num(RET_MINI_MLQ) +
                  " Mes " + num(RET_MINI_ACU));
    }
}

bool Lq090::minimum_applies() const {
    // A tie goes to the minimum: with both totals at 120000 the minimum is the kind taken.
    return RET_TRAN_TOT <= RET_MINI_TOT;
}

// Sets the chosen kind's whole total, month included, as VALOR; the callers subtract what was
// already withheld. The base and percentage go to the globals so that they match the kind chosen.
void Lq090::take_kind(bool transitional) {
    VALOR = transitional ? RET_TRAN_TOT : RET_MINI_TOT;
    GLO.MLQBASE = transitional ? BAS_TRAN : BAS_MINI;
    GLO.MLQPRO_BASE = transitional ? POR_TRAN : POR_MINI;
}

// Common ending: moves VALOR into W_VLR and returns whether there is something to withhold. Zero,
// a negative value or, when required, a blank concept gives W_VLR 0 and false.
bool Lq090::withholding_ending(bool code_required) {
    W_VLR = VALOR;
    if (debugging()) debug("  CONCEPTO FINAL " + concept_code() + " Valor " + num(VALOR));
    if (VALOR <= 0 || (code_required && rt::clip(concept_code()).empty())) {
        W_VLR = 0;
        return false;
    }
    return true;
}

bool Lq090::TP_RET() {
    RETENCION_MLQ();
    return withholding_ending(false);
}

bool Lq090::TP_RETA() {
    // The field names differ from the variables read: CPTOPAGO holds the minimum's grouping and
    // CPTOPAGOANT the grouping of what was already withheld.
    read_param(TBC.CPTOPAGO, "Agrup_Cpt_Min");
    read_param(TBC.CPTOPAGOANT, "Agrup_Cpt_Pag");
    if (TBC.CPTOPAGO.blank() || TBC.CPTOPAGOANT.blank() || TBC.AGRUP_CPT_AC.blank()) return false;
    kind_totals(TBC.AGRUP_CPT_AC.str(), true);
    kind_totals(TBC.CPTOPAGO.clip(), false);
    read_param(TBC.CPTOMIN, "Cpt_Min");
    read_param(TBC.CPTOTRA, "Cpt_Tra");
    // Read before the entry takes the posting concept, whose variables are not this one's.
    read_param(TBC.CPTDEV, "CptDev");
    if (debugging())
        debug(" Valor Total Transitoria " + num(RET_TRAN_TOT) + " Valor Total Minima " +
              num(RET_MINI_TOT));
    const bool minimum = minimum_applies();
    take_kind(!minimum);
    const rt::String<4>& posted_under = minimum ? TBC.CPTOMIN : TBC.CPTOTRA;
    if (!posted_under.blank()) GLO.TAB_C.buffer.CONCEPTO = posted_under.clip();
    // This tests the whole total, before earlier withholdings come off. A total of zero or less
    // therefore returns here and never reaches the refund below.
    if (!withholding_ending(true)) return false;
    // What the month already withheld.
    const double withheld = accumulated(TBC.CPTOPAGOANT.str(), GLO.F_I, GLO.F_F, 0);
    W_VLR -= withheld;
    if (debugging()) debug(" Pagos Anteriores " + num(withheld) + " Base " + num(W_VLR));
    // A total of 500000 against 620000 already withheld gives -120000: with a refund concept,
    // 120000 is returned under it; without one, the result is 0. Here the entry stays redirected,
    // since the refund replaces the withholding instead of adding a line.
    if (W_VLR < 0) {
        if (TBC.CPTDEV.blank()) {
            W_VLR = 0;
        } else {
            redirect_entry(TBC.CPTDEV.str());
            W_VLR = W_VLR * -1;
        }
    }
    return true;
}

bool Lq090::TP_RETP() {
    read_param(TBC.AGRUP_CPT_MIN, "Agrup_Cpt_Min");
    read_param(TBC.AGRUP_CPT_TRA, "Agrup_Cpt_Tra");
    read_param(TBC.AGRUP_CPT_PAG, "Agrup_Cpt_Pag");
    if (TBC.AGRUP_CPT_MIN.blank() || TBC.AGRUP_CPT_TRA.blank()) return false;
    PAGOTRA = 0;
    PAGOPR1 = 0;
    PAGOPR2 = 0;
    PAGOMIN = 0;
    const bool procedure_two = EMP.PROCEDIMTO.clip() == "2";
    kind_totals(TBC.AGRUP_CPT_TRA.str(), true);
    (procedure_two ? PAGOPR2 : PAGOPR1) = VALORACU;
    kind_totals(TBC.AGRUP_CPT_MIN.str(), false);
    PAGOMIN = VALORACU;
    AGRUPACION = TBC.AGRUP_CPT_PAG.str();
    // Must come after both kind_totals calls, because each of them can overwrite CPTOACU while
    // reading its own grouping.
    PAGOSACU_();
    read_param(TBC.CPT_MIN, "Cpt_Min");
    read_param(TBC.CPT_PRO1, "Cpt_Pro1");
    read_param(TBC.CPT_PRO2, "Cpt_Pro2");
    PAGOTRA = PAGOPR1 + PAGOPR2;
    // The refund concepts, read before the entry takes a posting concept.
    const std::string refund_min = policy::variable("CptDevMin");
    const std::string refund_pr1 = policy::variable("CptDevPr1");
    const std::string refund_pr2 = policy::variable("CptDevPr2");
    const auto refund_of = [&](const char* name) {
        const std::string n = name;
        TBC.CPTDEV = n == "CptDevMin" ? refund_min : n == "CptDevPr1" ? refund_pr1 : refund_pr2;
    };
    if (debugging())
        debug(" Valor Total Transitoria " + num(RET_TRAN_TOT) + " Valor Total Minima " +
              num(RET_MINI_TOT) + " Pagos Procedimiento 1 " + num(PAGOPR1) +
              " Pagos Procedimiento 2 " + num(PAGOPR2) + " Pagos Minima " + num(PAGOMIN) +
              " Concepto Acumulado " + CPTOACU.str());
    TabCEntry& entry = GLO.TAB_C.buffer;
    const char* transitional_refund = PAGOPR1 <= 0 ? "CptDevPr2" : "CptDevPr1";
    const auto by_procedure = [&] {
        const rt::String<4>& code = procedure_two ? TBC.CPT_PRO2 : TBC.CPT_PRO1;
        if (!code.blank()) entry.CONCEPTO = code.clip();
    };
    if (minimum_applies()) {
        take_kind(false);
        if (PAGOTRA <= PAGOMIN) {
            // The total already contains PAGOMIN, so the difference is the period's own part:
            // 280000 less 200000 leaves 80000. It turns negative only when the period's lines net
            // below zero, and that excess is refunded.
            VALOR = RET_MINI_TOT - PAGOMIN;
            if (VALOR < 0) {
                refund_of("CptDevMin");
                refund_line(-VALOR, TBC.CPTDEV.str(), "CptDevMin");
                // Zero makes the ending return false, so the refund is the only line posted.
                VALOR = 0;
            } else if (!TBC.CPT_MIN.blank()) {
                entry.CONCEPTO = TBC.CPT_MIN.clip();
            }
        } else {
            // The month's transitional withholding goes back; the whole minimum is taken.
            refund_of(transitional_refund);
            // With 300000 withheld as transitional and a minimum total of 350000, 300000 goes back
            // and 350000 is taken, a net 50000 more for the month.
            refund_line(PAGOTRA, TBC.CPTDEV.str(), transitional_refund);
            if (!TBC.CPT_MIN.blank()) entry.CONCEPTO = TBC.CPT_MIN.clip();
            VALOR = RET_MINI_TOT;
        }
    } else {
        take_kind(true);
        if (PAGOMIN <= PAGOTRA) {
            VALOR = RET_TRAN_TOT - PAGOTRA;
            if (VALOR < 0) {
                refund_of(transitional_refund);
                refund_line(-VALOR, TBC.CPTDEV.str(), transitional_refund);
                VALOR = 0;
            } else {
                by_procedure();
                CPTOACUO = CPTOACU.str();
                // Taken as a copy after by_procedure has set the entry, so it names the concept of
                // the current procedure, or the entry's own one when none is configured.
                const std::string current = entry.CONCEPTO.clip();
                if (!CPTOACUO.blank() && CPTOACUO.clip() != current) {
                    // The month withheld under the other procedure: that goes back and the
                    // whole transitional total is taken under this one.
                    const char* refund = nullptr;
                    if (CPTOACUO.clip() == TBC.CPT_PRO1.clip() && current == TBC.CPT_PRO2.clip())
                        refund = "CptDevPr1";
                    if (CPTOACUO.clip() == TBC.CPT_PRO2.clip() && current == TBC.CPT_PRO1.clip())
                        refund = "CptDevPr2";
                    // Only a switch between the two configured procedure concepts counts. Any
                    // other difference leaves refund null and VALOR at the period's difference.
                    if (refund != nullptr) {
                        refund_of(refund);
                        VALORDEV = PAGOTRA;
                        refund_line(VALORDEV, TBC.CPTDEV.str(), refund);
                        // If procedure 1 withheld 200000 and the total under procedure 2 is
                        // 260000, 200000 is refunded through CptDevPr1 and 260000 is taken under
                        // CPT_PRO2.
                        VALOR = RET_TRAN_TOT;
                    }
                }
            }
        } else {
            // The month's minimum withholding goes back; the whole transitional is taken.
            refund_of("CptDevMin");
            refund_line(PAGOMIN, TBC.CPTDEV.str(), "CptDevMin");
            VALOR = RET_TRAN_TOT;
            by_procedure();
        }
    }
    return withholding_ending(true);
}

// Earlier withholdings come from two groupings of their own, one per kind, instead of the
// accumulations inside the totals. Any positive amount under the kind not chosen is refunded in
// full, without comparing the two as TP_RETP does.
bool Lq090::TP_RETF() {
    read_param(TBC.AGRUP_CPT_MIN, "Agrup_Cpt_Min");
    read_param(TBC.AGRUP_CPT_PAGM, "Agrup_Cpt_PagM");
    read_param(TBC.AGRUP_CPT_PAGT, "Agrup_Cpt_PagT");
    if (TBC.AGRUP_CPT_MIN.blank() || TBC.AGRUP_CPT_PAGM.blank() || TBC.AGRUP_CPT_PAGT.blank() ||
        TBC.AGRUP_CPT_AC.blank())
        return false;
    kind_totals(TBC.AGRUP_CPT_AC.str(), true);
    kind_totals(TBC.AGRUP_CPT_MIN.str(), false);
    AGRUPACION = TBC.AGRUP_CPT_PAGT.str();
    BUSCARPAGOS();
    // BUSCARPAGOS reads AGRUPACION and writes PAGOSACU, both shared, so this result has to be
    // copied before the second search replaces it.
    PAGOTRA = PAGOSACU;
    AGRUPACION = TBC.AGRUP_CPT_PAGM.str();
    BUSCARPAGOS();
    PAGOMIN = PAGOSACU;
    read_param(TBC.CPTOMIN, "Cpt_Min");
    read_param(TBC.CPTOTRA, "Cpt_Tra");
    read_param(TBC.CPTDEVMIN, "CptDevMin");
    read_param(TBC.CPTDEVTRA, "CptDevTra");
    if (debugging())
        debug(" Valor Total Transitoria " + num(RET_TRAN_TOT) + " Valor Total Minima " +
              num(RET_MINI_TOT) + " Pagos Transitoria " + num(PAGOTRA) + " Pagos Minima " +
              num(PAGOMIN));
    TabCEntry& entry = GLO.TAB_C.buffer;
    const bool minimum = minimum_applies();
    // What the month withheld under the other kind goes back.
    if (minimum && PAGOTRA > 0) refund_line(PAGOTRA, TBC.CPTDEVTRA.str(), "CptDevTra");
    if (!minimum && PAGOMIN > 0) refund_line(PAGOMIN, TBC.CPTDEVMIN.str(), "CptDevMin");
    take_kind(!minimum);
    const rt::String<4>& posted_under = minimum ? TBC.CPTOMIN : TBC.CPTOTRA;
    if (!posted_under.blank()) entry.CONCEPTO = posted_under.clip();
    // Less what the month withheld under this kind; an excess goes back.
    VALOR -= minimum ? PAGOMIN : PAGOTRA;
    // If the minimum applies at 400000, with 150000 withheld as transitional and 450000 as
    // minimum, the 150000 has already gone back above; the remaining -50000 is refunded through
    // CptDevMin and no withholding is posted.
    if (VALOR < 0) {
        if (minimum)
            refund_line(-VALOR, TBC.CPTDEVMIN.str(), "CptDevMin");
        else
            refund_line(-VALOR, TBC.CPTDEVTRA.str(), "CptDevTra");
        VALOR = 0;
    }
    return withholding_ending(true);
}

}  // namespace base_type
