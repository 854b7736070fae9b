// The percentage, minimum and capped value of the current concept: the concept's default
// value, a grouping spread over the days of a day type, a percentage of a base (with a
// minimum and a cap rule) and a percentage of the minimum wage, added in that order (the
// assigning caps replace what came before); posted through the restriction step.
#include "payroll/policies/fixed/lq011.h"

#include <algorithm>
#include <string>

#include "common/average.h"
#include "common/basis.h"
#include "common/bram.h"
#include "common/employee_reads.h"
#include "common/salary.h"
#include "common/workdays.h"
#include "data/globals.h"
#include "data/tables/ahe.h"
#include "data/tables/emp.h"
#include "data/tables/nom.h"
#include "data/tables/ogr.h"
#include "data/tables/tnm.h"
#include "data/tables/vsy.h"
#include "payroll/policies.h"
#include "payroll/policies/contribution/shared.h"
#include "payroll/policies/params.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace capped_value {

namespace {

// Works out one concept's amount for the current employee by letting a chain of rules write into
// the shared GLO.W_VLR_LIQ. LIQUIDAR first applies the gates that can end the call unpaid, then
// runs the rules; a rule can step aside on finding its parameter blank or not positive. The
// percentage rule hands its base on in BASE, which MINIMO may raise before the cap handling turns
// it into the amount. Order matters twice: the assigning caps wipe out what earlier rules added,
// and TABLA overwrites the DIASLAB field that DIAS_NETOS and TOPEDIAS read, so it has to run after
// them.
std::string num(double v) {
    return rt::num_text(v);
}
template <class T>
std::string up(const T& field) {
    return rt::upper(rt::clip(field.str()));
}
// The clipped view is used up within the same expression, so it never outlives the text it looks
// into.
template <class T>
bool up_is(const T& field, std::string_view value) {
    return rt::upper_equals(rt::clip_view(field.str()), value);
}
// A variable entered in hundredths (thousandths for the fixed value).
double hundredths(std::string_view key, double scale = 100) {
    // "TopeDia" entered as 12345 gives 123.45; "VlrFijo" passes a scale of 1000, so 1500000 gives
    // 1500.
    return policy::number(key) / scale;
}

}  // namespace

void Lq011::LIQUIDAR() {
    DEBUG = static_cast<std::uint8_t>(rt::to_whole(policy::number("Debug")) & 0xFF);
    policy::read_param(TBC_.NPAG, "Npag");
    if (up_is(TBC_.NPAG, "S")) {
        if (debugging()) debug(" No Liquidado por Npag " + TBC_.NPAG.str());
        return;
    }
    N_CON_PER = static_cast<std::uint8_t>(rt::to_whole(policy::number("N_Con_Per")) & 0xFF);
    RESTVAC = std::string(rt::first_chars(policy::variable("RestVac"), 1));
    VERCONDICIONADOR();
    if (EXIT == 1) {
        if (debugging()) debug(" No Liquidado por Condicionador N_Con_Per " + num(N_CON_PER));
        return;
    }
    policy::read_param(TBC_.VLRDEF, "VlrDef");
    policy::read_param(TBC_.DIASNETOS, "DiasNetos");
    policy::read_param(TBC_.TPDIA, "TpDia");
    policy::read_param(TBC_.DIASLAB, "DiasLab");
    policy::read_param(TBC_.TPPORCSAL, "TpPorcSal");
    policy::read_param(TBC_.MNJTOPE, "MnjTope");
    policy::read_param(TBC_.DIASLABTAB, "DiasLabTab");
    policy::read_param(TBC_.TIPCLD, "TipCld");
    // The calendar type decides later whether month_end_by_calendar applies the 30-day month, so a
    // blank one falls back to the payroll's own calendar.
    if (TBC_.TIPCLD.blank()) TBC_.TIPCLD = NOM.CALENDARIO.str();
    debug(" LQ011 VlrDef " + TBC_.VLRDEF.str() + " DiasNetos " + TBC_.DIASNETOS.str() + " TpDia " +
          TBC_.TPDIA.str() + " DiasLab " + TBC_.DIASLAB.str() + " TpPorcSal " +
          TBC_.TPPORCSAL.str() + " MnjTope " + TBC_.MNJTOPE.str() + " DiasLabTab " +
          TBC_.DIASLABTAB.str() + " TipCld " + TBC_.TIPCLD.str() + " Factor " +
          num(O_FACTOR(EMP.JORNADA.str())));
    // The concept's worker grouping: the employee's row must carry the concept's datum.
    if (!rt::clip(TBC.AGRUP_TRAB.str()).empty() && !contribution::affiliated()) {
        if (debugging()) debug(" No Liquidado por agrupacion " + TBC.AGRUP_TRAB.str());
        return;
    }
    // The employee grouping: "E" leaves the listed employees out, any other mode pays only
    // them.
    policy::read_param(TBC_.AGREMP, "AgrEmp");
    if (!TBC_.AGREMP.blank()) {
        policy::read_param(TBC_.MNJAGR, "MnjAgr");
        policy::read_param(TBC_.AGRDATO, "AgrDato");
        rt::OpenedHere ogr(OGR);
        // Any result other than Found counts as not listed: under "E" such an employee goes on to
        // the rules, under another mode the call ends here.
        const bool listed = employee_reads::occupation_group(EMP.EMPLEADO.str(), TBC_.AGREMP.str(),
                                                             TBC_.AGRDATO.str()) ==
                            employee_reads::OccupationGroup::Found;
        if (debugging())
            debug(" LQ011 AgrEmp " + TBC_.AGREMP.str() + " MnjAgr " + TBC_.MNJAGR.str() +
                  " AgrDato " + TBC_.AGRDATO.str() + " encontrado " + num(listed ? 1 : 0));
        if (up_is(TBC_.MNJAGR, "E") ? listed : !listed) return;
    }
    policy::read_param(TBC_.DISPARACPT, "DisparaCPT");
    TBC_.PORCMIN = hundredths("PorcMin");
    VLR_DEF();
    DIAS_NETOS();
    // DIAS_NETOS sets this when vacation covers the whole period, having zeroed the amount and
    // hours; going on would let the later rules add to them again.
    if (ended) return;
    DIAS();
    PORCENT_SAL();
    PORCENT_MINIMO();
    DISPARACPT();
    TABLA();
    if (debugging()) debug(" LQ011 Valor Liquidado " + num(GLO.W_VLR_LIQ));
}

// TIEMPO wins when it is positive; otherwise VALOR is scaled by FACTOR as a percentage. A VALOR of
// 5000 with FACTOR 50 adds 2500, while a TIEMPO of 2 at an hourly salary of 10 and 8 hours a day
// adds 160.
void Lq011::VLR_DEF() {
    if (TBC_.VLRDEF.blank() || TBC.FACTOR + TBC.TIEMPO + TBC.VALOR <= 0) return;
    // In the entry's buffer only.
    if (TBC.FACTOR <= 0) TBC.FACTOR = 100;
    if (TBC.TIEMPO <= 0) {
        GLO.W_VLR_LIQ += TBC.VALOR * TBC.FACTOR / 100;
    } else {
        // The time counted as days at the hourly salary.
        GLO.W_VLR_LIQ += GLO.W_SALH_ACT * TNM.HRS_DIA * TBC.TIEMPO;
    }
    if (debugging())
        debug(" VLR_DEF Valor " + num(TBC.VALOR) + " Tiempo " + num(TBC.TIEMPO) + " Factor " +
              num(TBC.FACTOR) + " Liquidado " + num(GLO.W_VLR_LIQ));
}

// With a 30-day period, 5 days of the type and a base of 2500, the other 25 days earn 100 each, so
// 5 / 25 * 2500 adds 500. If the type fills the whole period there is no other day to take a rate
// from, and nothing is added.
void Lq011::DIAS() {
    if (TBC_.TPDIA.blank()) return;
    policy::read_param(TBC_.AGRUPDIA, "AgrupDia");
    // The third argument picks what the grouping is summed as: 0 for its value, as here, and 1 for
    // its hours, as for base type "V".
    const double base = O_BASELQ(TBC_.AGRUPDIA.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
    if (base <= 0) return;
    DAYS = O_DIA_FD(TBC_.TPDIA.clip());
    // Both ends count, so the 1st to the 30th is 30 days, not 29.
    const double period_days = GLO.F_FINAL - GLO.F_INICIAL + 1;
    // The base is the pay of the other days: the same daily rate for the days of the type.
    if (period_days - DAYS > 0) GLO.W_VLR_LIQ += DAYS / (period_days - DAYS) * base;
    if (debugging())
        debug(" DIAS TpDia " + TBC_.TPDIA.str() + " Base " + num(base) + " Dias " + num(DAYS) +
              " Periodo " + num(period_days) + " Liquidado " + num(GLO.W_VLR_LIQ));
}

// Chooses the base by "TpPorcSal", raises it to the minimum, then lets "MnjTope" choose how it
// becomes an amount. A "PorcSal" of zero or less switches the whole rule off, even for the caps
// that do not multiply by it.
void Lq011::PORCENT_SAL() {
    if (TBC_.TPPORCSAL.blank()) return;
    TBC_.PORCSAL = hundredths("PorcSal");
    if (TBC_.PORCSAL <= 0) return;
    TBC_.TOPEDIA = hundredths("TopeDia");
    // An unknown type leaves BASE at 0 and so ends the rule below. VLRFIJO stays 0 except for type
    // "F", which is how TOPESAL knows whether a fixed value replaces the base.
    BASE = 0;
    TBC_.VLRFIJO = 0;
    const std::string type = up(TBC_.TPPORCSAL);
    if (type == "B") {
        BASE = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    } else if (type == "P") {
        BASE = GLO.W_SALH_ACT * TNM.HRS_DIA * TNM.DIAS_P;
    } else if (type == "V" || type == "A") {
        policy::read_param(TBC_.AGRUPBASE, "AgrupBase");
        if (TBC_.AGRUPBASE.blank()) return;
        if (type == "V") {
            HOURS = O_BASELQ(TBC_.AGRUPBASE.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
            BASE = GLO.W_SALH_ACT * HOURS;
        } else {
            BASE = O_BASELQ(TBC_.AGRUPBASE.clip(), EMP.EMPLEADO.str(), 0, GLO.WSUMAJU);
        }
    } else if (type == "F") {
        TBC_.VLRFIJO = hundredths("VlrFijo", 1000);
        BASE = GLO.W_SALH_ACT * TNM.HORS_POR_MES;
    }
    if (debugging())
        debug(" PORCENT_SAL TpPorcSal " + TBC_.TPPORCSAL.str() + " Base " + num(BASE) +
              " PorcSal " + num(TBC_.PORCSAL) + " TopeDia " + num(TBC_.TOPEDIA));
    // Tested before MINIMO, so a minimum can lift a positive base but never makes one out of
    // nothing.
    if (BASE <= 0) return;
    MINIMO();
    // "PorcSal" is in hundredths of a percent: "1000" is 10 % of the base.
    const std::string cap = up(TBC_.MNJTOPE);
    if (cap == "S" || cap == "T") {
        TOPEDIAS();
    } else if (cap == "MENOR") {
        TOPEMENOR();
    } else if (cap == "MAYOR") {
        TOPEMAYOR();
    } else if (cap == "TOPE") {
        TOPE();
        // Assigned, not added: TOPE leaves its result in BASE, and whatever VLR_DEF, DIAS_NETOS
        // and DIAS had put in the amount is dropped.
        GLO.W_VLR_LIQ = BASE;
    } else if (cap == "TOPESAL") {
        TOPESAL();
        GLO.W_VLR_LIQ = BASE;
    } else {
        GLO.W_VLR_LIQ += BASE * TBC_.PORCSAL / 100;
    }
    if (debugging())
        debug(" PORCENT_SAL MnjTope " + TBC_.MNJTOPE.str() + " Base " + num(BASE) + " Liquidado " +
              num(GLO.W_VLR_LIQ));
}

// The caps see the raised base: 800 against a minimum of 1000 goes on as 1000.
void Lq011::MINIMO() {
    BUSCAMIN();
    if (TBC_.VLRMINIMO > 0 && TBC_.VLRMINIMO > BASE) BASE = TBC_.VLRMINIMO;
}

// "VSY" takes the legal minimum wage and "VAR" takes "VlrMinimo" as entered, without dividing it.
// Under another code VLRMINIMO keeps its starting 0, which MINIMO and TOPESAL both read as no
// minimum.
void Lq011::BUSCAMIN() {
    policy::read_param(TBC_.CTLMINIMO, "CtlMinimo");
    const std::string source = up(TBC_.CTLMINIMO);
    if (source == "VSY") {
        TBC_.VLRMINIMO = VSY.SAL_MIN_LEGA;
    } else if (source == "VAR") {
        TBC_.VLRMINIMO = policy::number("VlrMinimo");
    }
    if (debugging())
        debug(" BUSCAMIN CtlMinimo " + TBC_.CTLMINIMO.str() + " Minimo " + num(TBC_.VLRMINIMO));
}

// The percentage is applied here, before the comparison: a base of 2000 at 10 % is 200, and a
// "VlrTope" of 150 cuts it to 150.
void Lq011::TOPE() {
    TBC_.VLRTOPE = policy::number("VlrTope");
    // Without a cap the base is paid whole.
    if (TBC_.VLRTOPE <= 0) return;
    BASE = BASE * TBC_.PORCSAL / 100;
    BASE = std::min(BASE, TBC_.VLRTOPE);
    if (debugging()) debug(" TOPE VlrTope " + num(TBC_.VLRTOPE) + " Base " + num(BASE));
}

// Pays up to a salary limit and nothing above it. With a minimum of 1000 and "NroMinimo" 2 the
// limit is 2000: a base of 2500 becomes 0, while 1800 stays, or becomes the fixed value when one
// was read. A count below 1 is taken as 1.
void Lq011::TOPESAL() {
    BUSCAMIN();
    if (TBC_.VLRMINIMO <= 0) return;
    TBC_.NROMINIMO = static_cast<std::int32_t>(rt::to_whole(policy::number("NroMinimo")));
    if (TBC_.NROMINIMO < 1) TBC_.NROMINIMO = 1;
    TBC_.VLRMINIMO = TBC_.VLRMINIMO * TBC_.NROMINIMO;
    if (BASE > TBC_.VLRMINIMO) BASE = 0;
    if (TBC_.VLRFIJO > 0 && BASE > 0) BASE = TBC_.VLRFIJO;
    if (debugging())
        debug(" TOPESAL NroMinimo " + num(TBC_.NROMINIMO) + " Tope " + num(TBC_.VLRMINIMO) +
              " Base " + num(BASE));
}

// Pays the part of the base above "TopeDia", but no more than what the "AgrComPag" grouping has
// already paid. With a base of 1200, a cap of 1000 and 150 paid, the excess is 200 and the amount
// becomes 150, replacing earlier rules. A base within the cap or a blank grouping leaves the
// amount as it was.
void Lq011::TOPEMAYOR() {
    if (TBC_.TOPEDIA <= 0 || BASE <= TBC_.TOPEDIA) return;
    policy::read_param(TBC_.AGRCOMPAG, "AgrComPag");
    if (TBC_.AGRCOMPAG.blank()) return;
    PAID = O_SALPRO(TBC_.AGRCOMPAG.clip(), EMP.EMPLEADO.str(), EMP.TIPO_NOM.str(),
                    EMP.CLASE_NOM.str(), EMP.F_ANTIGUEDAD, GLO.F_INICIAL, 0);
    EXCESS = BASE - TBC_.TOPEDIA;
    GLO.W_VLR_LIQ = std::min(PAID, EXCESS);
    if (debugging()) debug(" TOPEMAYOR Pagado " + num(PAID) + " Exceso " + num(EXCESS));
}

// Tops the base up to "TopeDia": a base of 800 against 1000 adds 200.
void Lq011::TOPEMENOR() {
    if (TBC_.TOPEDIA > 0 && TBC_.TOPEDIA > BASE) GLO.W_VLR_LIQ += TBC_.TOPEDIA - BASE;
}

// Pays a capped daily value for the counted days plus extra hours turned into days. A base of 1000
// at 10 % gives 100 a day, cut to a "TopeDia" of 80; 20 days and 16 extra hours at 8 a day make 22
// days, adding 1760. A "TopeDia" of 0 means no cap.
void Lq011::TOPEDIAS() {
    DAY_VALUE = BASE * TBC_.PORCSAL / 100;
    if (TBC_.TOPEDIA > 0 && TBC_.TOPEDIA < DAY_VALUE) DAY_VALUE = TBC_.TOPEDIA;
    DAYS = 0;
    const std::string cap = up(TBC_.MNJTOPE);
    if (cap == "S" || cap == "T") {
        // "S" counts the day kinds named in "DiasLab"; "T" passes the letter itself as the kind.
        const std::string kinds = cap == "S" ? TBC_.DIASLAB.str() : cap;
        DAYS = O_DIASLBNET(GLO.F_INICIAL, GLO.F_FINAL, kinds, DEBUG);
    }
    policy::read_param(TBC_.AGRUPADI, "AgrupAdi");
    EXTRA_HOURS = O_BASELQ(TBC_.AGRUPADI.clip(), EMP.EMPLEADO.str(), 1, GLO.WSUMAJU);
    DAYS += policy::quotient(EXTRA_HOURS, TNM.HRS_DIA, "LQ011 TOPEDIAS");
    GLO.W_VLR_LIQ += DAYS * DAY_VALUE;
    if (debugging())
        debug(" TOPEDIAS Dias " + num(DAYS) + " Horas adicionales " + num(EXTRA_HOURS) +
              " Valor dia " + num(DAY_VALUE) + " " + trace_date(GLO.F_INICIAL) + " " +
              trace_date(GLO.F_FINAL));
}

void Lq011::PORCENT_MINIMO() {
    policy::read_param(TBC_.EMPPRIMLIQ, "EmpPrimLiq");
    // "NP" lifts the condition on IND_P_LIQ; otherwise the rule runs only while that field is
    // blank.
    if (!up_is(TBC_.EMPPRIMLIQ, "NP") && !EMP.IND_P_LIQ.blank()) return;
    TBC_.PORCMIN = hundredths("PorcMin");
    if (TBC_.PORCMIN <= 0) return;
    TBC_.MINIMOLEGAL = hundredths("MinimoLegal");
    if (TBC_.MINIMOLEGAL <= 0) return;
    // VERSALAHE adds to this field and returns at once when "CptAhorro" is blank, so the zero set
    // here then stands as no savings.
    SAVINGS = 0;
    VERSALAHE();
    if (debugging())
        debug(" PORCENT_MINIMO Ahorro " + num(SAVINGS) + " MinimoLegal " + num(TBC_.MINIMOLEGAL) +
              " PorcMin " + num(TBC_.PORCMIN));
    // An employee with savings is not paid.
    if (SAVINGS > 0) return;
    // PORCMIN is already a fraction here, unlike PORCSAL: "PorcMin" 4 is held as 0.04, and a
    // minimum of 100000 adds 4000.
    GLO.W_VLR_LIQ += TBC_.MINIMOLEGAL * TBC_.PORCMIN;
}

void Lq011::VERSALAHE() {
    policy::read_param(TBC_.CPTAHORRO, "CptAhorro");
    if (TBC_.CPTAHORRO.blank()) return;
    rt::OpenedHere ahe(AHE);
    const std::string statement =
        "SELECT * FROM AHE  WHERE  AHE.EMPLEADO = " + FNSQLFMT(EMP.EMPLEADO) + " AND " +
        " AHE.CPTO = " + FNSQLFMT(TBC_.CPTAHORRO) + " ORDER BY AHE.CLASE_AHE,AHE.F_DEPOSITO";
    if (!AHE.send_sql(statement)) {
        full_sql_stop(statement);
        return;
    }
    while (AHE.next()) SAVINGS += AHE.ACUMULADO;
    // Running out of rows is the normal end of the loop; another error code means the sum may be
    // incomplete.
    if (rt::error_code() != rt::kNoRecordAvailable && rt::error_code() != rt::kNoError)
        full_sql_stop(statement);
}

}  // namespace capped_value

// A fresh object per call starts the work fields and the ended flag from their defaults, so
// nothing in them carries over from the previous concept.
void LQ011() {
    capped_value::Lq011 call;
    call.run();
}
