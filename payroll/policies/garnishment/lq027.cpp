// The garnishment policy: each reported garnishment of the concept (its order in EBE named
// by the novelty's loan number) becomes one line: the reported instalment or a percentage of
// the garnishable base (earnings less a non-garnishable amount), plus a variable part, capped
// over all garnishments, by the order's maximum and balance, and reduced by what the month
// already deducted, which can turn it into a refund. Alias employees add to every base.
#include "payroll/policies/garnishment/lq027.h"

#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/caches.h"
#include "common/conceptvars.h"
#include "common/movement.h"
#include "common/periods.h"
#include "common/variables.h"
#include "data/globals.h"
#include "data/tables/ebe.h"
#include "data/tables/emp.h"
#include "data/tables/mlq.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/alias_bases.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/reported/lq003.h"
#include "payroll/run_findings.h"
#include "payroll/ruvak.h"
#include "payroll/unpaid_records.h"
#include "runtime/errors.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace garnishment {

using policy::num;
using policy::upper_clip;

std::string Lq027::variable(std::string_view key) {
    return policy::variable(key);
}

// Reads the key for the concept now in TAB_C, not for CONCEPTO_ORG. DEVOLUCION can change that
// concept, so the original must be back in place before the next order's parameters are read.
std::string Lq027::aggregate(std::string_view key) {
    return rt::clip(VARCPTGEN(GLO.TAB_C.buffer.CONCEPTO.str(), "Ag", "Ag", key));
}

bool Lq027::debugging() const {
    return TBC.DEBUG != 0;
}

void Lq027::debug(std::string_view line) const {
    if (debugging()) trace_line(line);
}

// With hours at 0 the callers use the result as money; VERPROPOR passes 1 and uses it as time.
double Lq027::base(std::string_view grouping, std::uint8_t hours) const {
    return O_BASELQ(grouping, EMP.EMPLEADO.str(), hours, GLO.WSUMAJU);
}

// Same hours switch as base(), but accumulated over the range F_I to F_F instead of taken from the
// current calculation.
double Lq027::earlier(std::string_view grouping, std::uint8_t hours) const {
    return O_SALPRO(grouping, EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(), GLO.F_I,
                    GLO.F_F, hours);
}

void Lq027::body() {
    TBC = Lq027Params{};
    policy::read_param(TBC.DEBUG, "Debug");
    // Kept because DEVOLUCION overwrites the concept and its kind in TAB_C when a line turns into
    // a refund; the queue search also matches on this copy.
    CONCEPTO_ORG = GLO.TAB_C.buffer.CONCEPTO.str();
    TIPO_ORG = GLO.TAB_C.buffer.TIPO.str();
    w_Rep = O_NOVREP(CONCEPTO_ORG);
    GLO.MLQBASE = 0;
    // A value already given in W_VLR_P is the starting result. BUSCARAGRCPT runs afterwards and
    // replaces it when it finds a novelty to calculate.
    if (GLO.W_VLR_P > 0) {
        GLO.W_VLR_LIQ = GLO.W_VLR_P;
        GLO.W_HRS_LIQ = GLO.W_HRS_P;
    }
    if (GLO.W_VLR > 0) BUSCARAGRCPT();
    if (debugging()) debug(" Valor Liquidado al Final " + num(GLO.W_VLR_LIQ));
    // Posts the single-garnishment result or the preset value. With several garnishments
    // BUSCARAGRCPT posts each line itself and leaves W_VLR_LIQ at 0, so nothing is posted twice
    // here.
    if (GLO.W_VLR_LIQ > 0) MVTLIQ();
}

// Finds the concept's novelties in the queue and calculates each garnishment. One reported
// garnishment is left in GLO for body() to post; several are grouped by loan number and posted
// from the loop.
void Lq027::BUSCARAGRCPT() {
    policy::read_param(TBC.N_CON_PER, "N_Con_Per");
    policy::read_param(TBC.RESTVAC, "RestVac");
    NOLIQUIDAR = policy::condition_lets_compute(TBC.N_CON_PER, TBC.RESTVAC.str()) ? 0 : 1;
    if (NOLIQUIDAR == 1) {
        if (debugging()) debug("No Liquidado por Condicionador " + num(TBC.N_CON_PER));
        return;
    }
    w_Base_V = 0;
    TOTVALOR = 0;
    TOTHORAS = 0;
    TabNQueue& q = GLO.TAB_N;
    const std::string code = rt::clip(CONCEPTO_ORG);
    auto of_concept = [&](const TabNEntry& n) { return n.CONCEPTO.clip() == code; };
    // Without a novelty of the concept the preset result in GLO stays as it was.
    if (!q.get_first(of_concept)) return;
    if (debugging()) debug(" w_Rep# " + num(w_Rep));
    if (w_Rep <= 1) {
        const TabNEntry& n = q.buffer;
        if (debugging())
            debug(" *--Un Solo Embargo definido TBN:Horas " + num(n.HORAS) + " TBN:Valor " +
                  num(n.VALOR));
        TOTHORAS = n.HORAS;
        TOTVALOR += n.VALOR;
        // Must run before LIQUIDAREBE: it loads the order into EBE and sets the base, the maximum
        // and REFUSED, all of which the calculation relies on.
        TOMAREBE();
        GLO.W_VLR_LIQ = TOTVALOR;
        GLO.W_HRS_LIQ = TOTHORAS;
        if (REFUSED == 1) {
            GLO.W_VLR_LIQ = 0;
            GLO.W_HRS_LIQ = 0;
        } else if (GLO.W_VLR_LIQ > 0 || GLO.W_HRS_LIQ > 0) {
            LIQUIDAREBE();
        }
        return;
    }
    // Rows of one garnishment must stand together in the queue, since a change of loan number
    // closes the group. Rows A 100, A 50, B 80 make one line for A from 150 and one for B from 80.
    std::string current = q.buffer.N_PRESTAMO.clip();
    if (debugging()) debug(" --Mas de Un Embargo definido " + current);
    POSSIG = q.pointer();
    POSACT = POSSIG;
    std::int32_t refused = 0;
    // POSACT is the row in hand and POSSIG the one after it. The loop runs to the end of the
    // queue, past rows of other concepts, which add nothing to the totals.
    while (POSACT <= GLO.N_NVN) {
        const TabNEntry& n = q.buffer;
        if (of_concept(n) && n.OPERACION.blank()) {
            if (n.N_PRESTAMO.clip() == current && (n.HORAS > 0 || n.VALOR > 0)) {
                // Values of the group are summed, but the hours are those of its last row that
                // qualifies, not a sum.
                TOTHORAS = n.HORAS;
                TOTVALOR += n.VALOR;
            }
            if (debugging()) debug(" Buscar Embargo " + current);
            // TOMAREBE reads the queue's buffer, so it has to run before the buffer moves to the
            // next row. It restarts the base on each call, so a second row of the same order does
            // not double it.
            TOMAREBE();
            refused = REFUSED;
        }
        POSSIG += 1;
        // From here the buffer holds the following row, and n, a reference to that buffer, no
        // longer shows the row just added.
        if (POSSIG <= GLO.N_NVN) q.get(POSSIG);
        // The group closes when the following row is of another concept, lies past the end of the
        // queue or names another garnishment.
        if (!of_concept(q.buffer) || POSSIG > GLO.N_NVN || q.buffer.N_PRESTAMO.clip() != current) {
            GLO.W_VLR_LIQ = TOTVALOR;
            // SIGUEPORPRCDEV uses W_VLR as the percentage when no PorcExcEmb is given, so it must
            // hold this group's total before LIQUIDAREBE.
            GLO.W_VLR = TOTVALOR;
            GLO.W_HRS_LIQ = TOTHORAS;
            if (refused == 0 && (GLO.W_VLR_LIQ > 0 || GLO.W_HRS_LIQ > 0)) {
                if (debugging()) debug(" Liquidar Embargo " + current);
                reported_values::set_tbw(current, "", "");
                LIQUIDAREBE();
                // A refund line carries the refund concept's code by now and takes nothing from
                // the law's share, so it is not added to LAW_TAKEN.
                if (GLO.TAB_C.buffer.CONCEPTO.clip() == rt::clip(CONCEPTO_ORG))
                    LAW_TAKEN += GLO.W_VLR_LIQ;
                if (debugging())
                    debug(" Valor Liquidado " + num(GLO.W_VLR_LIQ) + " Embargo " + current);
                if (GLO.W_VLR_LIQ > 0) MVTLIQ();
            }
            // A refund line leaves the concept's own code and kind for the next ones.
            GLO.TAB_C.buffer.CONCEPTO = CONCEPTO_ORG;
            GLO.TAB_C.buffer.TIPO = TIPO_ORG;
            // Totals, maximum and results go back to zero so that the next garnishment starts
            // without anything of this one.
            TOTHORAS = TOTVALOR = wSldMxm = 0;
            GLO.W_VLR = GLO.W_VLR_P = GLO.W_HRS_P = 0;
            GLO.W_VLR_LIQ = GLO.W_HRS_LIQ = 0;
            refused = 0;
            // The buffer already stands on the following row, whose loan number opens the next
            // group.
            current = q.buffer.N_PRESTAMO.clip();
        }
        POSACT += 1;
    }
}

// Loads the order a novelty names into EBE and prepares its base and maximum. REFUSED ends at 1
// only when no order of this employee is found; the callers then skip the calculation.
void Lq027::TOMAREBE() {
    w_Base_V = wSldMxm = BASEANTERIOR = 0;
    REFUSED = 0;
    const TabNEntry& n = GLO.TAB_N.buffer;
    // A novelty without a loan number is not refused: it goes on with a base and a maximum of 0.
    if (n.N_PRESTAMO.blank()) return;
    TBC.AGRUP_CPT_BA = aggregate("Agrup_Cpt_BA");
    TBC.PERANT = aggregate("PerAnt");
    AGRUPCPT = TBC.AGRUP_CPT_BA.str();
    if (debugging())
        debug(" --TomarEBE EMP:Empleado " + EMP.EMPLEADO.clip() + " TBN:N_Prestamo " +
              n.N_PRESTAMO.clip() + " TBN:Concepto " + n.CONCEPTO.clip());
    rt::OpenedHere ebe(EBE);
    EBE.clear();
    EBE.CNSEBE = static_cast<std::int32_t>(rt::to_whole(rt::to_number(n.N_PRESTAMO.clip())));
    bool found = EBE.get(EBE.EBELLAVE0);
    // Clearing the record after a miss keeps leftovers of the lookup out of the employee
    // comparison below and out of the message.
    if (!found) EBE.clear();
    // The novelty names the order by its number, or by the employee's code for it (as an
    // office's file of orders gives it).
    if (!found || upper_clip(EBE.EMPLEADO.str()) != upper_clip(EMP.EMPLEADO.str())) {
        // This second search is limited to the employee, so an office's code repeated under
        // another employee cannot match.
        if (EBE.send_sql("SELECT * FROM EBE WHERE EBE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO.str()) +
                         " AND EBE.EMBARGO = " + FNSQLFMT(n.N_PRESTAMO.clip())) &&
            EBE.next()) {
            found = true;
        }
        rt::clear_error();
    }
    // A novelty without an order of its own is not deducted: the line, a run message.
    if (!found || upper_clip(EBE.EMPLEADO.str()) != upper_clip(EMP.EMPLEADO.str())) {
        std::string line = "Embargo " + EBE.EMBARGO.clip() + " del Empleado " + EMP.EMPLEADO.clip();
        if (!found)
            line += " No Existe ";
        else
            line += " No corresponde al EMPLEADO " + EBE.EMPLEADO.clip();
        line += " TBN:N_Prestamo " + n.N_PRESTAMO.clip() + " TBN:Concepto " + n.CONCEPTO.clip();
        trace_line(line);
        // Short enough for the message's 40 characters with an order number of 8 digits.
        O_CREAMG("Embargo " + n.N_PRESTAMO.clip() + " sin orden: no descontado");
        // Tells BUSCARAGRCPT to leave this novelty without a line; the run goes on with the other
        // garnishments.
        REFUSED = 1;
        return;
    }
    if (debugging())
        debug("   EBE:Sld_Mxm " + num(EBE.SLD_MXM) + " EBE:Agr_Dvg " + EBE.AGR_DVG.str());
    // The order's own grouping takes precedence over the concept's Agrup_Cpt_BA. It has to be
    // settled before EBEPORCETDEV, which sums the base of AGRUPCPT.
    if (!EBE.AGR_DVG.blank()) AGRUPCPT = EBE.AGR_DVG.clip();
    BASEPREVIA = w_Base_V;
    EBEPORCETDEV();
    // PerAnt S adds the current salary on top of whatever base the order has, also when its form
    // is not D.
    if (TBC.PERANT.str() == "S") {
        w_Base_V += GLO.W_SALA_ACT;
        if (debugging()) debug("Salario " + num(GLO.W_SALA_ACT) + "Base Anterior " + num(w_Base_V));
    }
    if (debugging()) debug(" Base total " + num(w_Base_V) + " de la Agrupacion " + AGRUPCPT.str());
    // wSldMxm stays 0 when the order sets no maximum, and later steps read 0 as no limit.
    if (EBE.SLD_MXM > 0) wSldMxm = EBE.SLD_MXM;
    if (debugging())
        debug(" Maximo Deducible " + num(wSldMxm) + " segun EBE:Sld_Mxm " + num(EBE.SLD_MXM));
}

// Builds the garnishable base for orders of form D from the grouping and the alias employees.
// Other forms keep the base they had, since their amount is the reported instalment.
void Lq027::EBEPORCETDEV() {
    if (EBE.FORMA_D.str() != "D") return;
    policy::read_param(TBC.BASICO, "Basico");
    if (!AGRUPCPT.blank()) w_Base_V += base(AGRUPCPT.clip(), 0);
    if (debugging()) debug("Base Actual " + num(w_Base_V) + " de Agrup_CPT " + AGRUPCPT.str());
    // AGRBASEALIAS and TIPOALIAS are the inputs of BASELQALIAS and WBaseLqAlias is its result, so
    // they are set just before each call.
    AGRBASEALIAS = AGRUPCPT.str();
    TIPOALIAS = 0;
    BASELQALIAS();
    w_Base_V += WBaseLqAlias;
    if (debugging())
        debug("Base Actual " + num(w_Base_V) + " de Agrup_CPT " + AGRUPCPT.str() +
              " WBaseLqAlias$ " + num(WBaseLqAlias) + " Basico " + TBC.BASICO.str());
    if (TBC.BASICO.str() == "S") {
        // S discards the grouping and alias amounts added above: the base becomes the one saved
        // before this method plus the current salary.
        w_Base_V = BASEPREVIA + GLO.W_SALA_ACT;
        if (debugging()) debug("Salario " + num(GLO.W_SALA_ACT) + " Base$ " + num(BASEPREVIA));
    }
    // A adds what the same grouping accumulated earlier, for the employee and the aliases, but
    // only when the accumulation range starts before F_INICIAL.
    if (TBC.BASICO.str() == "A" && GLO.F_I < GLO.F_INICIAL) {
        BASEANTERIOR = earlier(AGRUPCPT.clip(), 0);
        w_Base_V += BASEANTERIOR;
        AGRBASEALIAS = AGRUPCPT.str();
        TIPOALIAS = 0;
        SALPROALIAS();
        w_Base_V += WSalproAlias;
        if (debugging())
            debug(" + Base Anterior Agrup_CPT " + num(w_Base_V) + " WSalproAlias$ " +
                  num(WSalproAlias));
    }
}

// Calculates the loaded order into W_VLR_LIQ in a fixed sequence: non-garnishable amount,
// percentage or instalment, the two caps over all garnishments, earlier deductions, and last the
// order's balance. Each step changes what the previous one left, so reordering them changes the
// result.
void Lq027::LIQUIDAREBE() {
    TBC.AGRUP_CPT_AC = aggregate("Agrup_Cpt_AC");
    wTtlEbg = 0;
    if (!TBC.AGRUP_CPT_AC.blank()) {
        AGRBASEALIAS = TBC.AGRUP_CPT_AC.str();
        TIPOALIAS = 0;
        BASELQALIAS();
        // Total of the garnishments in the grouping, aliases included; VERMAXPORVARSYS adds this
        // order's amount to it before comparing with its limit.
        wTtlEbg = base(TBC.AGRUP_CPT_AC.clip(), 0) + WBaseLqAlias;
        if (debugging())
            debug(" Total de Base de Embargos " + num(wTtlEbg) + " de la Agrupacion " +
                  TBC.AGRUP_CPT_AC.str() + " WBaseLqAlias$ " + num(WBaseLqAlias));
    }
    VLRNOEMB = 0;
    policy::read_param(TBC.MNJNOEMB, "MnjNoEmb");
    TBC.VLR_3 = 0;
    const std::string mode = upper_clip(TBC.MNJNOEMB.str());
    if (debugging()) debug(" MnjNoEmb " + TBC.MNJNOEMB.str() + " wTtlEbg$ " + num(wTtlEbg));
    // S derives the non-garnishable amount from a number of minimum salaries, CR from the tiered
    // parameters read by TOPENOEMB, and any other mode takes Vlr_2 as a plain amount.
    if (mode == "S") {
        VERTPSALARIONOEMB();
    } else if (mode != "CR") {
        TBC.VLR_2 = policy::number("Vlr_2");
        VLRNOEMB = TBC.VLR_2;
    }
    // In CR mode VLRNOEMB is still 0 here, so VERPROPOR returns at once and the amount TOPENOEMB
    // sets next is not prorated.
    VERPROPOR();
    if (mode == "CR") {
        TOPENOEMB();
        VLRNOEMB = TBC.VLR_2;
    }
    if (debugging())
        debug(" Valor no Embargable " + num(VLRNOEMB) + " por la Tipo de nanejo MnjNoEmb " +
              TBC.MNJNOEMB.str());
    // The full base is kept before the non-garnishable amount comes off, because both caps and
    // TOPENOEMB2 measure against the whole of it.
    wBseSlr = w_Base_V;
    GLO.MLQBASE = w_Base_V;
    w_Base_V -= VLRNOEMB;
    if (debugging()) debug(" Base (menos) Valor No Embargable " + num(w_Base_V));
    SIGUEPORPRCDEV();
    if (debugging())
        debug(" Valor Liquidado " + num(GLO.W_VLR_LIQ) + " Antes de % maximo de Embargos");
    VERMAXPORVLR_1();
    VERMAXPORVARSYS();
    DEVOLUCION();
    if (debugging())
        debug(" wSldMxm$ " + num(wSldMxm) + " EBE:Pag_Acm " + num(EBE.PAG_ACM) + " GLO:w_Vlr_Liq " +
              num(GLO.W_VLR_LIQ));
    // With a maximum of 1,000,000 and 900,000 already paid, 100,000 remains, so an instalment of
    // 150,000 is cut to 100,000. The limit applies only when the order has both a maximum and an
    // accumulated payment.
    if (wSldMxm > 0 && EBE.PAG_ACM > 0) {
        SALDO = wSldMxm - EBE.PAG_ACM;
        if (SALDO < GLO.W_VLR_LIQ) GLO.W_VLR_LIQ = SALDO;
        if (debugging())
            debug(" Maximo a Deducir " + num(wSldMxm) + " Total acumulado " + num(EBE.PAG_ACM) +
                  " Saldo " + num(SALDO) + " el valor a liquidar es " + num(GLO.W_VLR_LIQ));
    }
    if (debugging())
        debug(" Valor Liquidado " + num(GLO.W_VLR_LIQ) + " Despues de % maximo de Embargos");
}

// Sets the non-garnishable amount to NSalTope times the chosen minimum salary. A blank or unknown
// SalariosTope leaves it at 0, so the whole base can be garnished.
void Lq027::VERTPSALARIONOEMB() {
    policy::read_param(TBC.SALARIOSTOPE, "SalariosTope");
    if (TBC.SALARIOSTOPE.blank()) return;
    policy::read_param(TBC.NSALTOPE, "NSalTope");
    // A missing or non-positive count means one salary; without this default the protected amount
    // would be zero or negative.
    if (TBC.NSALTOPE <= 0) TBC.NSALTOPE = 1;
    const std::string which = upper_clip(TBC.SALARIOSTOPE.str());
    if (which == "CONVENCIONAL")
        VLRNOEMB = VSY.SAL_MIN_CONV * TBC.NSALTOPE;
    else if (which == "LEGAL")
        VLRNOEMB = VSY.SAL_MIN_LEGA * TBC.NSALTOPE;
    else if (which == "EMPRESA")
        VLRNOEMB = VSY.SAL_MIN_EMPR * TBC.NSALTOPE;
    if (debugging())
        debug(" Valor No embargable por SalariosTope  " + TBC.SALARIOSTOPE.str() + " Valor " +
              num(VLRNOEMB) + " Numero de veces " + num(TBC.NSALTOPE));
}

// These parameters are held in hundredths, so a TopeNoEmb of 150,000,000 stands for 1,500,000.
// TOPENOEMB2 relies on the threshold stored here.
void Lq027::TOPENOEMB() {
    TBC.TOPENOEMB = policy::number("TopeNoEmb") / 100;
    TBC.VLR_2 = policy::number("Vlr_2") / 100;
    TBC.VLR_3 = 0;
    if (debugging())
        debug(" --TopeNoEmb TopeNoEmb " + num(TBC.TOPENOEMB) + " Vlr_2 " + num(TBC.VLR_2) +
              " w_Base_V$ " + num(w_Base_V));
    // The fixed amount Vlr_3 applies only to a base above the threshold; SIGUEPORPRCDEV adds it to
    // the percentage.
    if (TBC.TOPENOEMB > 0 && TBC.TOPENOEMB < w_Base_V) TBC.VLR_3 = policy::number("Vlr_3") / 100;
    if (debugging()) debug(" TopeNoEmb " + num(TBC.TOPENOEMB) + " Vlr_3 " + num(TBC.VLR_3));
}

// Scales the non-garnishable amount by the time in AgrupTiempo over TiempoTope: 60 hours of 120
// halve it. A blank grouping or a NoEmbProp other than S or P leaves the amount whole.
void Lq027::VERPROPOR() {
    if (VLRNOEMB <= 0) return;
    if (debugging()) debug("VerPropor Valor no embargable " + num(VLRNOEMB));
    policy::read_param(TBC.TIEMPOTOPE, "TiempoTope");
    policy::read_param(TBC.AGRUPTIEMPO, "AgrupTiempo");
    if (TBC.AGRUPTIEMPO.blank()) return;
    policy::read_param(TBC.NOEMBPROP, "NoEmbProp");
    if (debugging())
        debug(" NoEmbProp " + TBC.NOEMBPROP.str() + " AgrupTiempo " + TBC.AGRUPTIEMPO.str() +
              " TiempoTope " + num(TBC.TIEMPOTOPE));
    const std::string how = TBC.NOEMBPROP.clip();
    const std::string grouping = TBC.AGRUPTIEMPO.clip();
    if (how == "S") {
        TIEMPOLIQ = base(grouping, 1);
        // When the accumulation range begins before F_INICIAL, the time of that range counts too.
        if (GLO.F_I < GLO.F_INICIAL) {
            TIEMPOANTERIOR = earlier(grouping, 1);
            TIEMPOLIQ += TIEMPOANTERIOR;
        }
        // Without a configured limit the full time is the payroll type's days times its hours per
        // day. The cap after it keeps the proportion from passing 1: 130 hours against 120 count
        // as 120.
        if (TBC.TIEMPOTOPE <= 0) TBC.TIEMPOTOPE = TNM.DIAS_P * TNM.HRS_DIA;
        if (TIEMPOLIQ > TBC.TIEMPOTOPE) TIEMPOLIQ = TBC.TIEMPOTOPE;
    } else if (how == "P") {
        // The non-garnishable amount is a month's: its share is the time paid over the
        // month's hours of the law in force on the period's first day.
        if (TBC.TIEMPOTOPE <= 0) TBC.TIEMPOTOPE = TNM.HORS_POR_MES;
        TIEMPOLIQ = base(grouping, 1);
    } else {
        return;
    }
    // A payroll type without days or hours gives no proportion: 0 and a trace line.
    VLRNOEMB = policy::quotient(TIEMPOLIQ, TBC.TIEMPOTOPE, "VERPROPOR") * VLRNOEMB;
    if (debugging())
        debug(" Valor No embargable Porporcional  " + num(VLRNOEMB) + " TiempoTope " +
              num(TBC.TIEMPOTOPE) + " Horas " + num(TIEMPOLIQ));
}

// Turns the reduced base into the amount to deduct, limited by PorcMaxLey, by what earlier orders
// of the concept took and by the order's maximum.
void Lq027::SIGUEPORPRCDEV() {
    BASEVARIABLE = 0;
    policy::read_param(TBC.PM1PS1, "Pm1Ps1");
    if (debugging()) debug("sigueporprcdev Pm1Ps1 " + TBC.PM1PS1.str());
    // V keeps the reported instalment already in W_VLR_LIQ and adds a variable part, skipping the
    // percentage steps below.
    if (TBC.PM1PS1.clip() == "V") {
        CUOTAFIJAMASVARIABLE();
        return;
    }
    // With nothing garnishable left, an order of form D deducts 0, while the other forms keep
    // their reported instalment.
    if (w_Base_V <= 0) {
        if (EBE.FORMA_D.str() == "D") GLO.W_VLR_LIQ = 0;
        return;
    }
    TBC.PORCEXCEMB = policy::number("PorcExcEmb");
    const bool cr = upper_clip(TBC.MNJNOEMB.str()) == "CR";
    // In CR mode this replaces the percentage just read and may lower w_Base_V, so it has to come
    // before the multiplication.
    if (cr) TOPENOEMB2();
    // Without a configured percentage the reported value is itself the percentage: a novelty of 20
    // takes 20 % of the base.
    if (TBC.PORCEXCEMB <= 0) TBC.PORCEXCEMB = GLO.W_VLR;
    // The share the law lets a garnishment take (a fifth of the excess over the minimum wage,
    // art. 155 CST; half the salary for alimony, art. 156): an order above it takes that much,
    // and the office is told.
    if (const double most = policy::number("PorcMaxLey"); most > 0 && TBC.PORCEXCEMB > most) {
        trace_line("Empleado " + EMP.EMPLEADO.clip() + " concepto " +
                   GLO.TAB_C.buffer.CONCEPTO.clip() + ": el embargo de " + num(TBC.PORCEXCEMB) +
                   " % pasa del " + num(most) + " % que permite la ley; se descuenta el " +
                   num(most) + " %");
        RUVAK::report_run_failure("la orden " + EBE.EMBARGO.clip() + " pide el " +
                                  num(TBC.PORCEXCEMB) + " %, más del " + num(most) +
                                  " % que permite la ley; se descuenta el " + num(most) + " %");
        TBC.PORCEXCEMB = most;
    }
    if (debugging())
        debug(" Final PorcExcEmb " + num(TBC.PORCEXCEMB) + " w_Base_V$ " + num(w_Base_V) +
              " GLO:w_Vlr " + num(GLO.W_VLR) + " Vlr_3 " + num(TBC.VLR_3));
    // A base of 1,000,000 at 20 % gives 200,000; CR mode then adds the fixed amount of its tier.
    GLO.W_VLR_LIQ = w_Base_V * TBC.PORCEXCEMB / 100;
    if (cr) GLO.W_VLR_LIQ += TBC.VLR_3;
    // The concept's orders together take no more than the law's share of the base: each
    // order, in the order they were registered, what the earlier ones left of it.
    if (const double most = policy::number("PorcMaxLey"); most > 0) {
        // With a base of 1,000,000, a limit of 20 % and 150,000 already in LAW_TAKEN, 50,000 is
        // left, and an order calculated at 200,000 is cut to that. If nothing is left the amount
        // becomes 0 and a notice is reported.
        const double left = w_Base_V * most / 100 - LAW_TAKEN;
        if (GLO.W_VLR_LIQ > left) {
            GLO.W_VLR_LIQ = left > 0 ? left : 0;
            if (!(GLO.W_VLR_LIQ > 0)) {
                RUVAK::report_unpaid_notice(
                    "el embargo de la orden " + EBE.EMBARGO.clip() + " (concepto " +
                        GLO.TAB_C.buffer.CONCEPTO.clip() + ")",
                    "las órdenes anteriores ya toman lo que la ley permite embargar (arts. 155 "
                    "y 156 CST)");
            }
        }
    }
    if (debugging())
        debug(" Valor Liquidado " + num(GLO.W_VLR_LIQ) + " Base " + num(w_Base_V) + " * factor " +
              num(TBC.PORCEXCEMB));
    w_Ded_V = 0;
    // Only when IND_CONVENIO is 1 is the base of Agrup_Emb subtracted from the deduction;
    // otherwise w_Ded_V stays 0.
    if (rt::to_number(GLO.IND_CONVENIO.clip()) == 1) {
        policy::read_param(TBC.AGRUP_EMB, "Agrup_Emb");
        if (!TBC.AGRUP_EMB.blank()) w_Ded_V = base(TBC.AGRUP_EMB.clip(), 0);
    }
    GLO.W_VLR_LIQ -= w_Ded_V;
    // The order's maximum is compared after that subtraction, so it limits the net amount; 0 means
    // no maximum.
    if (wSldMxm > 0 && wSldMxm < GLO.W_VLR_LIQ) GLO.W_VLR_LIQ = wSldMxm;
    if (debugging())
        debug(" Valor Liquidado " + num(GLO.W_VLR_LIQ) + " Despues de Ver Tope Maximo " +
              num(wSldMxm));
}

// Chooses the percentage of the tier, also held in hundredths. With a full base of 3,000,000,
// nothing exempted by Vlr_2, a threshold of 1,000,000 and PorcExcEmb2 at 2500, it leaves 25 % on
// 2,000,000. The test uses wBseSlr, not the reduced base.
void Lq027::TOPENOEMB2() {
    TBC.PORCEXCEMB = policy::number("PorcExcEmb") / 100;
    if (TBC.TOPENOEMB > 0 && TBC.TOPENOEMB < wBseSlr) {
        TBC.PORCEXCEMB = policy::number("PorcExcEmb2") / 100;
        w_Base_V -= TBC.TOPENOEMB;
    }
    if (debugging())
        debug(" Final w_Base_V$ " + num(w_Base_V) + " TopeNoEmb " + num(TBC.TOPENOEMB));
}

// Adds a percentage of the AgrupVariable base to the instalment in W_VLR_LIQ. A blank grouping or
// a non-positive percentage leaves the instalment alone.
void Lq027::CUOTAFIJAMASVARIABLE() {
    TBC.AGRUPVARIABLE = aggregate("AgrupVariable");
    if (TBC.AGRUPVARIABLE.blank()) return;
    // The parameter is in hundredths of a percent: 1050 becomes 10.5, and the division by 100
    // further down makes that 210,000 on a base of 2,000,000.
    TBC.PORCVARIABLE = rt::to_number(aggregate("PorcVariable")) / 100;
    if (TBC.PORCVARIABLE <= 0) return;
    // Only the alias lookup gets the grouping cut to four characters; the employee's own base uses
    // it whole.
    AGRBASEALIAS = rt::first_chars(TBC.AGRUPVARIABLE.clip(), 4);
    TIPOALIAS = 0;
    BASELQALIAS();
    BASEVARIABLE = base(TBC.AGRUPVARIABLE.clip(), 0) + WBaseLqAlias;
    VLRVARIABLE = BASEVARIABLE * TBC.PORCVARIABLE / 100;
    GLO.W_VLR_LIQ += VLRVARIABLE;
    if (debugging())
        debug(" Total de Base Variable de Embargos " + num(BASEVARIABLE) + " de la Agrupacion " +
              TBC.AGRUPVARIABLE.str() + " WBaseLqAlias$ " + num(WBaseLqAlias) +
              " Liquidacion Variable " + num(VLRVARIABLE) + " PorcVariable " +
              num(TBC.PORCVARIABLE) + " Valor Liquidado " + num(GLO.W_VLR_LIQ));
}

// Holds all garnishments together to Vlr_1 percent of the full base; a non-positive Vlr_1 means no
// such cap.
void Lq027::VERMAXPORVLR_1() {
    TBC.VLR_1 = policy::number("Vlr_1");
    if (TBC.VLR_1 <= 0) return;
    TBC.AGRUP_CPT_BH = aggregate("Agrup_Cpt_BH");
    AGRBASEALIAS = TBC.AGRUP_CPT_BH.str();
    TIPOALIAS = 0;
    BASELQALIAS();
    // This order's own amount is part of the total. With a cap of 1,000,000, 900,000 from the
    // grouping and 300,000 here, the total is 1,200,000 and this order drops to 300,000 +
    // 1,000,000 - 1,200,000 = 100,000.
    TOTEMBARGOS = base(TBC.AGRUP_CPT_BH.clip(), 0) + WBaseLqAlias + GLO.W_VLR_LIQ;
    MAXEMBARGOS = TBC.VLR_1 / 100 * wBseSlr;
    if (TOTEMBARGOS > MAXEMBARGOS && GLO.W_VLR_LIQ > 0) {
        // The garnishments already deducted (alimony first, art. 156 CST) leave this one what
        // is left of the share: never less than nothing, which would give money back.
        GLO.W_VLR_LIQ = GLO.W_VLR_LIQ + MAXEMBARGOS - TOTEMBARGOS;
        if (!(GLO.W_VLR_LIQ > 0)) {
            GLO.W_VLR_LIQ = 0;
            RUVAK::report_unpaid_notice(
                "el embargo de la orden " + EBE.EMBARGO.clip() + " (concepto " +
                    GLO.TAB_C.buffer.CONCEPTO.clip() + ")",
                "los embargos ya descontados toman el " + num(TBC.VLR_1) +
                    " % del salario que la ley permite embargar (art. 156 CST)");
        }
    }
    if (debugging())
        debug(" Si el Maximo a Deducir " + num(MAXEMBARGOS) + " es menor que Total de EmbARGOS " +
              num(TOTEMBARGOS) + " el valor a liquidar es " + num(GLO.W_VLR_LIQ));
}

// A second cap of the same kind, with its percentage in a system variable; number 0 turns it off.
void Lq027::VERMAXPORVARSYS() {
    policy::read_param(TBC.N_VAR_SYS, "N_Var_Sys");
    if (TBC.N_VAR_SYS == 0) return;
    // The variable holds a percentage, so 50 becomes 0.5 and a full base of 2,000,000 allows
    // 1,000,000. The cast keeps the fraction if the variable is read as a whole number.
    PORCVARSYS = static_cast<double>(LEERVRBSYS(TBC.N_VAR_SYS)) / 100;
    MAXVARSYS = wBseSlr * PORCVARSYS;
    wTtlEbg += GLO.W_VLR_LIQ;
    if (wTtlEbg > MAXVARSYS) GLO.W_VLR_LIQ = GLO.W_VLR_LIQ + MAXVARSYS - wTtlEbg;
    if (debugging())
        debug(" Si el Maximo a Deducir " + num(MAXVARSYS) + " es menor que Total de EmbARGOS " +
              num(wTtlEbg) + " el valor a liquidar es " + num(GLO.W_VLR_LIQ));
}

// Subtracts what was already deducted over the accumulation range, aliases included. A result of
// 80,000 after 100,000 deducted gives -20,000, which becomes a refund line of 20,000 under
// CptoDev.
void Lq027::DEVOLUCION() {
    SALIR = 0;
    policy::read_param(TBC.AGRUP_CPT_DA, "Agrup_Cpt_DA");
    if (TBC.AGRUP_CPT_DA.blank()) {
        SALIR = 1;
        return;
    }
    DESCANTERIOR = earlier(TBC.AGRUP_CPT_DA.clip(), 0);
    AGRBASEALIAS = TBC.AGRUP_CPT_DA.str();
    TIPOALIAS = 0;
    SALPROALIAS();
    DESCANTERIOR += WSalproAlias;
    // Without an earlier deduction the calculated amount stands and no refund can arise.
    if (DESCANTERIOR <= 0) return;
    GLO.W_VLR_LIQ -= DESCANTERIOR;
    if (debugging())
        debug(" Nuevo Valor Embargable despues de descuento anterior  " + num(GLO.W_VLR_LIQ) +
              " descuento anterior " + num(DESCANTERIOR));
    if (GLO.W_VLR_LIQ >= 0) return;
    policy::read_param(TBC.CPTODEV, "CptoDev");
    // A negative result with no refund concept to carry it is reduced to 0, so no line is posted.
    if (TBC.CPTODEV.blank()) SALIR = 1;
    if (SALIR == 1) {
        GLO.W_VLR_LIQ = 0;
        return;
    }
    // Lines are posted only for positive amounts, so the sign is turned and the refund is told
    // apart by the kind and concept put in TAB_C.
    GLO.W_VLR_LIQ = -GLO.W_VLR_LIQ;
    GLO.TAB_C.buffer.TIPO = "1";
    GLO.TAB_C.buffer.CONCEPTO = TBC.CPTODEV.str();
    if (debugging())
        debug(" Nuevo Valor Liquidado " + num(GLO.W_VLR_LIQ) + " Concepto " + TBC.CPTODEV.str());
}

void Lq027::BASELQALIAS() {
    // Reset first, because callers add this field without checking for aliases; a stale amount
    // would otherwise count under another grouping.
    WBaseLqAlias = 0;
    auto& aliases = RUVAK::MOD.QALIAS;
    if (aliases.records() == 0) return;
    if (debugging()) debug(" ALIAS " + num(static_cast<double>(aliases.records())));
    WBaseLqAlias =
        policy::alias_period_base(AGRBASEALIAS.str(), TIPOALIAS, [&](const QmlqEntry& e) {
            if (debugging())
                debug(" POLITICA LQ027 CreaQmlq mlq:concepto " + e.CONCEPTO.str() + " mlq:horas " +
                      num(e.HORAS) + " mlq:valor " + num(e.VALOR) + " emp:empleado " +
                      EMP.EMPLEADO.str());
        });
}

// Counterpart of BASELQALIAS for accumulated amounts: it takes the same two input fields and
// leaves its result in WSalproAlias.
void Lq027::SALPROALIAS() {
    WSalproAlias = policy::alias_accumulated_base(AGRBASEALIAS.str(), TIPOALIAS);
}

// Takes no arguments: the amount, the hours and the concept must already be in GLO when it is
// called.
void Lq027::MVTLIQ() {
    policy::post_result();
}

}  // namespace garnishment

void LQ027() {
    // A new object for each call keeps LAW_TAKEN and the other running fields within one concept's
    // calculation.
    garnishment::Lq027 call;
    call.body();
}
