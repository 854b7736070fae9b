// Factor, association and non-salary cap base types: the grouping scaled by a factor kept
// for the employee (a percentage on one side of a limit date, an equality factor), the
// flexible share an association adds on top of what was paid, and the month's non-salary
// payments above a share of the month's pay. None sets hours.
#include <string>

#include "common/basis.h"
#include "common/bram.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/ase.h"
#include "data/tables/emp.h"
#include "data/tables/emv.h"
#include "payroll/policies/basetype/lq090.h"
#include "payroll/policies/contract.h"
#include "payroll/policies/params.h"
#include "runtime/dates.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace base_type {

using policy::read_param;

// Takes the value of the base grouping and reshapes it with a date, factor or share looked up for
// the employee, or compares month totals against a cap. Each routine leaves its result in W_VLR
// and returns true when common_end should go on with it; missing parameters or employee rows give
// false. Table reads sit in inner blocks that bound the life of the OpenedHere object, so what is
// needed later is copied out before the block ends.
bool Lq090::TP_VE() {
    read_param(TBC.VAREMV, "VarEMV");
    read_param(TBC.TOPEANO, "TopeAno");
    read_param(TBC.TPCTROL, "TpCtrol");
    // Two implied decimals: 5000 becomes 50, which the last step of the routine uses as 50
    // percent.
    TBC.FACT_BASE = policy::number("Fact_Base") / 100;
    const double years = rt::to_number(TBC.TOPEANO.clip());
    if (TBC.VAREMV.blank() || years <= 0 || TBC.FACT_BASE <= 0 || TBC.TPCTROL.blank()) return false;
    {
        rt::OpenedHere emv(EMV);
        if (!fetch_employee_variable(TBC.VAREMV.clip())) return false;
        // The variable holds its date as a day number in text; a result below 1 is treated as no
        // date.
        FECHA_EMV = rt::Date::from_day_number(
            static_cast<std::int32_t>(rt::to_whole(rt::to_number(EMV.DATO.clip()))));
    }
    if (FECHA_EMV.day_number() < 1) return false;
    // 365 days a year, then the first day of the following month.
    FECHAF_EMV = FECHA_EMV + static_cast<std::int32_t>(rt::to_whole(years * 365));
    if (debugging())
        debug(" VE fecha " + trace_date(FECHA_EMV) + " limite " + trace_date(FECHAF_EMV));
    // Takes the last day of the limit's month and adds one: 10 March becomes 1 April. A limit
    // already on the first moves too, from 1 March to 1 April.
    FECHAF_EMV =
        rt::make_date(rt::month_of(FECHAF_EMV), O_LASTDAY(FECHAF_EMV), rt::year_of(FECHAF_EMV)) + 1;
    if (debugging()) debug(" VE limite al primero del mes siguiente " + trace_date(FECHAF_EMV));
    const std::string control = up(TBC.TPCTROL.str());
    if (control == "A") {
        // "A" pays while the limit is on or after F_INICIAL and "D" once it is before, so a limit
        // equal to F_INICIAL belongs to "A" and no payroll satisfies both.
        if (FECHAF_EMV < GLO.F_INICIAL) return false;
    } else if (control == "D") {
        if (FECHAF_EMV >= GLO.F_INICIAL) return false;
    } else {
        return false;
    }
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0) * TBC.FACT_BASE / 100;
    return true;
}

// Multiplies the base by an employee factor whose variable name comes from the concept's
// Liq:PorcIgual. An employee without that variable is traced and gets no base.
bool Lq090::TP_FI() {
    if (TBC.AGRUP_CPT_AC.blank()) return false;
    const std::string name = rt::clip(policy::variable("Liq:PorcIgual"));
    if (name.empty()) return false;
    {
        rt::OpenedHere emv(EMV);
        if (!fetch_employee_variable(name)) {
            trace_line(" EMPLEADO " + EMP.EMPLEADO.clip() +
                       " SIN VARIABLE DE USUARIO PARA FACTOR DE IGUALDAD REVISE ");
            return false;
        }
        // Six implied decimals.
        LOC_PORCENTAJE = rt::to_number(EMV.DATO.clip()) / 1000000;
    }
    // The factor is a multiplier, not a percentage: a stored 1250000 is 1.25 and turns 1000 into
    // 1250.
    W_VLR = payroll_base(TBC.AGRUP_CPT_AC.str(), 0) * LOC_PORCENTAJE;
    if (debugging()) debug(" FI factor " + num(LOC_PORCENTAJE) + " base " + num(W_VLR));
    return true;
}

bool Lq090::TP_FLE() {
    const double paid = payroll_base(TBC.AGRUP_CPT_AC.str(), 0);
    TabCEntry& entry = GLO.TAB_C.buffer;
    // entry refers to the shared concept buffer, so the association written here stays in
    // GLO.TAB_C after the routine returns.
    entry.ASOCIACION = policy::variable("Asociacion");
    read_param(TBC.CPTASOCIACION, "CptAsociacion");
    if (rt::clip(entry.ASOCIACION.str()).empty() || TBC.CPTASOCIACION.blank() || paid <= 0)
        return false;
    W_VLR = 0;
    double share = 0;
    {
        rt::OpenedHere ase(ASE);
        ASE.clear();
        ASE.EMPLEADO = EMP.EMPLEADO.clip();
        ASE.ASOCIACION = entry.ASOCIACION.str();
        ASE.CONCEPTO = TBC.CPTASOCIACION.str();
        // The employee, association and concept fields must be filled before this read by
        // ASELLAVE; with no row there is no share and no base.
        if (!ASE.get(ASE.ASELLAVE)) return false;
        share = ASE.PORCENT;
    }
    if (debugging()) debug(" FLE porcentaje " + num(share) + " complemento " + num(100 - share));
    if (share == 100) {
        // A whole share leaves no complement to divide by.
        trace_line("LQ090 FLE ASE:PORCENT 100 EMP:EMPLEADO " + EMP.EMPLEADO.clip() + " Concepto " +
                   concept_code() + ": sin base");
        return false;
    }
    // What was paid is taken as the part left after the share: 800 paid with a share of 20 gives
    // 800 * 20 / 80 = 200, which is 20 percent of the total of 1000.
    W_VLR = paid * share / (100 - share);
    // A share above 100 makes the quotient negative; it returns false, as zero does, and
    // common_end is skipped.
    return W_VLR > 0;
}

bool Lq090::TP_NS() {
    read_param(TBC.CPTOPAGO, "CptoPago");
    if (TBC.CPTOPAGO.blank()) return false;
    const double salary = month_total(TBC.AGRUP_CPT_AC.str(), 0);
    if (salary <= 0) return false;
    const double non_salary = month_total(TBC.CPTOPAGO.clip(), 0);
    if (non_salary <= 0) return false;
    // Four implied decimals: 4000 means 0.4, also the value used when the parameter is zero or
    // less.
    TBC.PORCNS = policy::number("PorcNS") / 10000;
    if (TBC.PORCNS <= 0) TBC.PORCNS = 0.4;
    BASENSAL = non_salary;
    BASESAL = salary + non_salary;
    // The cap is a share of salary and non-salary together: 600 and 500 make 1100, the cap at 0.4
    // is 440 and the excess 60.
    TOPENSAL = BASESAL * TBC.PORCNS;
    BASENSALF = BASENSAL - TOPENSAL;
    if (BASENSALF <= 0) BASENSALF = 0;
    read_param(TBC.AGRUPPAGA, "AgrupPaga");
    double paid = 0;
    // Only accumulated payments are counted, so a later payroll pays just the difference: with 20
    // already paid, an excess of 60 leaves 40.
    if (!TBC.AGRUPPAGA.blank()) paid = accumulated(TBC.AGRUPPAGA.str(), GLO.F_I, GLO.F_F, 0);
    if (debugging())
        debug(" NS no salarial " + num(BASENSAL) + " total " + num(BASESAL) + " porcentaje " +
              num(TBC.PORCNS) + " tope " + num(TOPENSAL) + " exceso " + num(BASENSALF) +
              " pagado " + num(paid));
    W_VLR = BASENSALF - paid;
    // When more than the excess was already paid the base is zero, not a negative correction.
    if (W_VLR <= 0) W_VLR = 0;
    return true;
}

}  // namespace base_type
