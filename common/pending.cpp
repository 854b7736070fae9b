// Routines of the common library whose behaviour comes with later work: each is a neutral
// stand-in that leaves everything as it is, with one line saying what it will do.
#include "common/average/promsal.h"

// ---- Steps of the average salary ----
namespace salary_average {

// Will set sumdiafebrero# to the days that complete February on a commercial calendar.
void Promsal::MNJFEBPROM() {}
// Will count the worked days of a grouping under "Prs:CalculaDias".
void Promsal::calculadias() {}
// Will add the average of the extralegal payments of PRS.EXT_AGRUP.
void Promsal::EXTRALEGALES() {}
// Will compute the control value of the variable salary's control groupings.
void Promsal::AGRUPACIONES_CTL() {}
// Will compute the month-by-month average of kind "H".
void Promsal::TIPO_PANAMA() {}
// Will give the worked days calculadias leaves in GLO.W_DIASCALCTT.
double Promsal::dias_calculados() const {
    return 0;
}
// Will add the sums that go on top of the basic salary to SAL_PRO_LIQ.
void Promsal::suma_basico() {}
// Will add the value of the association row in ASE's buffer to VALORASE.
void Promsal::VERIFICA_ASE() {}

}  // namespace salary_average
