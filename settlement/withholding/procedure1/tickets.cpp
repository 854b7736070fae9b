// Food tickets (not taxable up to a ceiling for a salary up to another, both in tax value
// units), the integral salary's benefit factor taken out of the salary compared, and the
// vacations paid in money that join the taxable income.
#include <string>

#include "data/globals.h"
#include "data/tables/emp.h"
#include "data/tables/vsy.h"
#include "runtime/text.h"
#include "settlement/contract.h"
#include "settlement/withholding/procedure1/ldf74.h"
#include "settlement/zelot.h"

namespace settlement_withholding {

// Works out the untaxed tickets and takes them out of w_Base_V, which must already hold the
// ordinary income.
void Ldf74::TICKET() {
    const std::string control = up(TBD.CTROLTIKET.str());
    if (control != "S" && control != "D") return;
    TBD.TOPSALTIKET = settlement::variable_number("Ldf:TopSalTiket");
    TBD.AGRBASETIKET = settlement::variable("Ldf:AgrBaseTiket", 4);
    TBD.TOPTIKET = settlement::variable_number("Ldf:TopTiket");
    TBD.AGRUPTIKET = settlement::variable("Ldf:AgrupTiket", 4);
    TBD.OPERTIKET = settlement::variable("Ldf:OperTiket", 4);
    if (!(TBD.TOPSALTIKET > 0)) TBD.TOPSALTIKET = law().ticket_salary_month;
    if (!(TBD.TOPTIKET > 0)) TBD.TOPTIKET = law().tickets_month;
    // The ceilings were read afresh just above, so repeated calls do not multiply them twice: 40
    // units at 50,000 make 2,000,000.
    TBD.TOPSALTIKET = TBD.TOPSALTIKET * TBD.VLRUVT;
    TBD.TOPTIKET = TBD.TOPTIKET * TBD.VLRUVT;
    if (TBD.AGRUPTIKET.blank() || !(TBD.TOPSALTIKET > 0) || !(TBD.TOPTIKET > 0)) return;
    BaseTik = 0;
    BUSCABASETIKET();
    INTEGRAL();
    LOC.SAL_BONOS = BaseTik;
    if (!(BaseTik > 0)) return;
    wVlrTicket = 0;
    BUSCATICKET();
    LOC.BONOS = wVlrTicket;
    if (!(wVlrTicket > 0)) return;
    const bool all_taxed_above = TBD.OPERTIKET.clip() == "+";
    // Above the salary ceiling w_Base_V is left whole, so the tickets stay taxed.
    if (BaseTik > TBD.TOPSALTIKET) {
        if (all_taxed_above) wVlrTicket = 0;
        return;
    }
    // For tickets of 2,500,000 against a ceiling of 2,000,000, "+" frees nothing and any other
    // value frees 2,000,000.
    if (wVlrTicket > TBD.TOPTIKET) wVlrTicket = all_taxed_above ? 0 : TBD.TOPTIKET;
    w_Base_V -= wVlrTicket;
}

void Ldf74::BUSCABASETIKET() {
    if (TBD.AGRBASETIKET.blank()) return;
    BaseTik = in_month(TBD.AGRBASETIKET.str());
}

void Ldf74::BUSCATICKET() {
    wVlrTicket = in_month(TBD.AGRUPTIKET.str());
}

// Runs after BUSCABASETIKET because it reduces the salary found there. The employee's own factor
// wins over the general one; at 30 percent, 10,000,000 is compared as 7,000,000.
void Ldf74::INTEGRAL() {
    if (EMP.REL_LABORAL.clip() != VSY.REL_SALIN.clip() || TBD.FACT_PRES.clip() != "S") return;
    wFactPrest = VSY.PORC_SAL_INT;
    if (EMP.FACT_PREST > 0) wFactPrest = EMP.FACT_PREST;
    if (!(wFactPrest > 0)) return;
    BaseTik = BaseTik * (1 - wFactPrest / 100);
}

// Takes only this settlement's amount; unlike in_month it adds no earlier periods.
void Ldf74::VERVAC_DIN() {
    wVlrVacDin = 0;
    TBD.AGRUP_VACDIN = settlement::variable("Ldf:Agrup_VacDin", 20);
    if (TBD.AGRUP_VACDIN.blank()) return;
    BASELQD(TBC.CONCEPTO.str(), TBD.AGRUP_VACDIN.clip());
    wVlrVacDin = ZELOT::MOD.LDV.VLRLQD;
}

}  // namespace settlement_withholding
