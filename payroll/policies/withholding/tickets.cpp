// Food tickets: the month's salary base and tickets against their caps in tax value units,
// the part that is not taxed taken out of the ordinary base, and the tickets of the period
// recorded under their concepts, each net of what the month already recorded (a negative
// difference as a refund): the pending value under one concept, or the taxed and untaxed
// parts under concepts of their own.
#include <string>

#include "common/average.h"
#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "payroll/policies/withholding/lq074.h"
#include "runtime/text.h"

namespace withholding {

using policy::read_param;

// Finds the base and the tickets of the month, compares them with the two caps and leaves the
// outcome in members that CONTROLTIKET, or tickets_lq74a in the second policy, applies to
// w_Base_V. A blank "AgrupTiket", a base not above 0 or no tickets ends it with w_Base_V
// untouched.
void Lq074::TICKET() {
    const std::string mode = up(TBC.CTROLTIKET.str());
    // The second policy has no split into taxed and untaxed parts ("C").
    if (mode != "S" && mode != "D" && (mode != "C" || second())) return;
    wVlrTicketorg = 0;
    read_param(TBC.TOPSALTIKET, "TopSalTiket");
    read_param(TBC.AGRBASETIKET, "AgrBaseTiket");
    read_param(TBC.TOPTIKET, "TopTiket");
    read_param(TBC.AGRUPTIKET, "AgrupTiket");
    read_param(TBC.OPERTIKET, "OperTiket");
    read_param(TBC.CPT_TIK, "Cpt_Tik");
    if (TBC.AGRUPTIKET.blank()) return;
    // A cap not above 0 falls back to the legal one. Both are counted in UVT, so the fallback has
    // to come before the product: a cap of 40 with a UVT of 50,000 becomes 2,000,000, and from
    // there on the field holds money.
    if (TBC.TOPSALTIKET <= 0) TBC.TOPSALTIKET = law().ticket_salary_month;
    TBC.TOPSALTIKET *= TBC.VLRUVT;
    if (TBC.TOPTIKET <= 0) TBC.TOPTIKET = law().tickets_month;
    TBC.TOPTIKET *= TBC.VLRUVT;
    if (debugging())
        debug(" --INICIA TICKET TopSalTiket " + rt::num_text(TBC.TOPSALTIKET) + " TopTiket " +
              rt::num_text(TBC.TOPTIKET));
    BaseTik = 0;
    BUSCABASETIKET();
    // Scales the BaseTik just found, so it has to follow BUSCABASETIKET and come before the
    // comparison with the salary cap.
    INTEGRAL();
    LOC.SAL_BONOS = BaseTik;
    if (BaseTik <= 0) return;
    wVlrTicket = 0;
    BUSCATICKET();
    LOC.BONOS = wVlrTicket;
    if (wVlrTicket <= 0) return;
    const double amount = wVlrTicket;
    const double cap = TBC.TOPTIKET;
    const bool plus = TBC.OPERTIKET.clip() == "+";
    wVlrTicketorg1 = amount;
    if (second()) {
        tickets_lq74a(amount, cap, plus);
        return;
    }
    bool pending = true;
    if (BaseTik > TBC.TOPSALTIKET) {
        // A salary above its cap: the tickets are taxed whole.
        RestaBaseTike = plus ? 0 : amount;
        wVlrTicket = plus ? 0 : amount;
        wVlrTicketorg = amount;
        wVlrTicketST = amount;
        wVlrTicketCT = 0;
        if (debugging())
            debug("   BASE TIKET SUPERIOR AL TOPE wVlrTicketorg$ " + rt::num_text(wVlrTicketorg));
    } else if (amount > cap) {
        // Tickets of 500 against a cap of 300 take 300 off the base, with 200 as the taxed part
        // and 300 as the untaxed one. With "+" the pending value is the excess of 200, otherwise
        // the cap of 300.
        RestaBaseTike = cap;
        wVlrTicket = plus ? amount - cap : cap;
        wVlrTicketorg = plus ? amount - cap : cap;
        wVlrTicketST = amount - cap;
        wVlrTicketCT = cap;
        if (debugging())
            debug("   TIKET SUPERIOR AL TOPE wVlrTicketorg$ " + rt::num_text(wVlrTicketorg));
    } else {
        RestaBaseTike = amount;
        wVlrTicket = amount;
        wVlrTicketorg = 0;
        wVlrTicketST = 0;
        wVlrTicketCT = amount;
        pending = false;
        if (debugging())
            debug("   TIKET IGUAL O INFERIOR AL TOPE wVlrTicketorg$ " +
                  rt::num_text(wVlrTicketorg));
    }
    // Has to run before CONTROLTIKET, which takes wVlrTicket off wVlrTicketorg: with 500 against
    // 300 and no "+", the pending 300 would already be 0 there.
    if (pending) BUSCA_PAGTIK();
    CONTROLTIKET();
}

// Covers both the cap comparison and the change of the base for the second policy. A salary above
// its cap returns before w_Base_V is touched.
void Lq074::tickets_lq74a(double amount, double cap, bool plus) {
    wVlrTicketorg = amount;
    if (BaseTik > TBC.TOPSALTIKET) {
        // A salary above its cap: the tickets stay in the base, their value pending.
        if (plus) wVlrTicket = 0;
        if (debugging())
            debug("   BASE TIKET SUPERIOR AL TOPE wVlrTicketorg$ " + rt::num_text(wVlrTicketorg));
        BUSCA_PAGTIK();
        return;
    }
    if (amount > cap) {
        wVlrTicket = plus ? 0 : cap;
        wVlrTicketorg = amount - cap;
        if (debugging())
            debug("   TIKET SUPERIOR AL TOPE wVlrTicketorg$ " + rt::num_text(wVlrTicketorg));
    } else {
        wVlrTicketorg = 0;
        if (debugging())
            debug("   TIKET IGUAL O INFERIOR AL TOPE wVlrTicketorg$ " +
                  rt::num_text(wVlrTicketorg));
    }
    // wVlrTicket is now what leaves the base: the whole amount within the cap, the cap itself when
    // the amount passes it, or 0 in that case with "+".
    w_Base_V -= wVlrTicket;
    wVlrTicketorg -= wVlrTicket;
    if (TBC.CPT_TIK.clip() == "S" && wVlrTicketorg > 0) BUSCA_PAGTIK();
}

void Lq074::BUSCABASETIKET() {
    if (TBC.AGRBASETIKET.blank()) return;
    double earlier = 0;
    BaseTik = grouping_of_month(TBC.AGRBASETIKET.clip(), earlier);
    if (debugging()) debug("    En BuscaBaseTiket Base Ticket BaseTik$ " + rt::num_text(BaseTik));
}

// An integral salary is compared with the cap only in part. The employee's own factor, when above
// 0, replaces the general one: with 30, a base of 10,000,000 becomes 7,000,000. Without a factor
// above 0 the base stays whole.
void Lq074::INTEGRAL() {
    if (EMP.REL_LABORAL.clip() != VSY.REL_SALIN.clip() || TBC.FACT_PRES.clip() != "S") return;
    double factor = VSY.PORC_SAL_INT;
    if (EMP.FACT_PREST > 0) factor = EMP.FACT_PREST;
    if (factor > 0) BaseTik *= 1 - factor / 100;
    if (debugging())
        debug(" --INTEGRAL  Base Para Salario Integral BaseTik$ " + rt::num_text(BaseTik));
}

void Lq074::BUSCATICKET() {
    double earlier = 0;
    wVlrTicket = grouping_of_month(TBC.AGRUPTIKET.clip(), earlier);
    if (debugging()) debug("  --BuscaTicket wVlrTicket$ " + rt::num_text(wVlrTicket));
}

void Lq074::BUSCA_PAGTIK() {
    if (wVlrTicketorg <= 0) return;
    read_param(TBC.DEV_TIK, "Dev_Tik");
    read_param(TBC.AGRUP_TIK, "Agrup_Tik");
    // wVlrTicket decides here too: with "+" and a salary above its cap it is 0, so nothing is
    // recorded even though wVlrTicketorg is positive.
    if (TBC.CPT_TIK.blank() || TBC.DEV_TIK.blank() || TBC.AGRUP_TIK.blank() || wVlrTicket <= 0)
        return;
    const double recorded = O_SALPRO(TBC.AGRUP_TIK.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                                     EMP.CLASE_NOM.str(), GLO.F_I, GLO.F_F, 0);
    // Only the difference from what the month already holds is recorded: 300 pending and 120
    // recorded give an earning of 180, while 350 recorded give -50, which GRABAR_CPT_LIQ turns
    // into a refund of 50.
    wVlrTicketLiq = wVlrTicketorg - recorded;
    if (debugging())
        debug(" --BUSCA_PAGTIK wVlrTicketorg$ " + rt::num_text(wVlrTicketorg) +
              "   Bono Tiket Pendiente periodo " + rt::num_text(wVlrTicketLiq));
    TBC.CPT_TIKLIQ = TBC.CPT_TIK.str();
    TBC.CPT_TIKDEV = TBC.DEV_TIK.str();
    GRABAR_CPT_LIQ();
}

void Lq074::CONTROLTIKET() {
    const std::string mode = up(TBC.CTROLTIKET.str());
    if (mode == "D" || mode == "S") {
        w_Base_V -= RestaBaseTike;
        wVlrTicketorg -= wVlrTicket;
        if (TBC.CPT_TIK.clip() == "S" && wVlrTicketorg > 0) BUSCA_PAGTIK();
        if (debugging())
            debug("   POR D O S FIN TICKET Nueva base w_Base_V$ MENOS RestaBaseTike$ " +
                  rt::num_text(w_Base_V) + " " + rt::num_text(RestaBaseTike));
    } else if (mode == "C") {
        w_Base_V -= RestaBaseTike;
        if (debugging())
            debug("   POR C FIN TICKET Nueva base w_Base_V$ Menos RestaBaseTike$ " +
                  rt::num_text(w_Base_V) + " " + rt::num_text(RestaBaseTike));
        TIKETST();
        TIKETCT();
    }
}

// The value is the caller's member, taken by reference and left net of the month, so a second call
// would take the recorded amount off twice. A part of 0 still goes on: with 80 already recorded it
// gives -80, a refund of 80. If one of the three codes is blank, the value stays as it was.
void Lq074::ticket_part(rt::String<4>& refund, rt::String<4>& code, rt::String<4>& grouping,
                        const std::string& suffix, double& value) {
    read_param(refund, "Dev_Tik" + suffix);
    read_param(code, "Cpt_Tik" + suffix);
    read_param(grouping, "Agrup_Tik" + suffix);
    if (refund.blank() || code.blank() || grouping.blank()) return;
    value -= O_SALPRO(grouping.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(), EMP.CLASE_NOM.str(),
                      GLO.F_I, GLO.F_F, 0);
    wVlrTicketLiq = value;
    if (debugging())
        debug("   Tiket " + suffix + " Acumulados del Mes " + rt::num_text(wVlrTicketLiq));
    TBC.CPT_TIKLIQ = code.str();
    TBC.CPT_TIKDEV = refund.str();
    GRABAR_CPT_LIQ();
}

void Lq074::TIKETST() {
    ticket_part(TBC.DEV_TIKST, TBC.CPT_TIKST, TBC.AGRUP_TIKST, "ST", wVlrTicketST);
}

void Lq074::TIKETCT() {
    ticket_part(TBC.DEV_TIKCT, TBC.CPT_TIKCT, TBC.AGRUP_TIKCT, "CT", wVlrTicketCT);
}

void Lq074::GRABAR_CPT_LIQ() {
    if (debugging())
        debug("   Grabar_Cpt_Liq Grabar Concepto " + TBC.CPT_TIKLIQ.clip() + " " +
              rt::num_text(wVlrTicketLiq));
    // An earning, or a refund of what the month recorded in excess.
    if (wVlrTicketLiq > 0)
        record_as(TBC.CPT_TIKLIQ.clip(), "1", wVlrTicketLiq);
    else
        record_as(TBC.CPT_TIKDEV.clip(), "2", -wVlrTicketLiq);
}

}  // namespace withholding
