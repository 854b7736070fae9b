// The alphanumeric defaults of the payroll, its period and dates: the line's payroll class
// and period, the period's first cheque, today, the month's end, the employee's birth date,
// and the marks of the export's first and last lines.
#include <string>

#include "common/periods.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/chqt.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/mcn.h"
#include "data/tables/nom.h"
#include "data/tables/plx.h"
#include "data/tables/pro.h"
#include "legal/policyexport/alpha.h"
#include "legal/policyexport/engine.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA::policy::alpha {

namespace {

// A date laid out for the output field by its name; the short form takes a two-digit year
// on a field of six characters.
void date_value(ExportRun& r, long y, long m, long d, bool short_form) {
    r.ANO = static_cast<double>(y);
    r.MES = static_cast<double>(m);
    r.DIA = static_cast<double>(d);
    const std::string mmdd = pic(r, r.MES, "N02") + pic(r, r.DIA, "N02");
    if (short_form && PLX.LONGITUD == 6) {
        r.PALABRA = pic(r, static_cast<double>(y % 100), "N02") + mmdd;
    } else {
        r.PALABRA = pic(r, r.ANO, "N04") + mmdd;
    }
    r.Fecha();
    set_value(r, rt::clip(r.PALABRA));
}

void date_value(ExportRun& r, rt::Date date, bool short_form) {
    date_value(r, rt::year_of(date), rt::month_of(date), rt::day_of(date), short_form);
}

// The first payment of the line's payroll period into CHQT's buffer (an empty cheque
// number when the period has none). A failed statement stops the export.
void CARGAR_CHQT(ExportRun& r) {
    const McnTable& g = *r.RGTR;
    r.SQL = "SELECT * FROM CHQT  WHERE  CHQT.TIPO_NOM = " + FNSQLFMT(g.TIPO_NOM.str()) + " AND " +
            " CHQT.CLASE_NOM = " + FNSQLFMT(g.CLASE_NOM.str()) + " AND " +
            " CHQT.ANO = " + FNSQLFMT(g.ANO_N.str()) + " AND " +
            " CHQT.MES = " + FNSQLFMT(g.MES_N.str()) + " AND " +
            " CHQT.PERIODO = " + FNSQLFMT(g.PERIODO_N.str()) + " ORDER BY CHQT.N_CHEQUE";
    trace(r, " FILTRADO DEL CHQT " + rt::clip(r.SQL));
    CHQT.clear();
    if (!CHQT.send_sql(r.SQL)) {
        rt::stop(std::to_string(rt::error_code()) + " CHQT " + rt::driver_message());
        CHQT.clear();
        return;
    }
    bool found = false;
    std::string first_cheque;
    while (CHQT.next()) {
        if (!found) first_cheque = CHQT.N_CHEQUE.clip();
        found = true;
    }
    CHQT.clear();
    CHQT.N_CHEQUE = first_cheque;
}

// The month's first five letters; any other month text is kept as it is.
std::string short_month(std::string_view month) {
    const std::string name = month_name(month);
    return name == month ? name : first(name, 5);
}

void NomProceso_(ExportRun& r) {
    trace(r, " NomProceso %NomProceso% " + PLX.DESCRIPCION.clip());
    const McnTable& g = *r.RGTR;
    std::string day = "30";
    r.MES_DES = rt::fit_at_most(short_month(g.MES.str()), 20);
    if (rt::upper(g.MES.clip()) == "02") {
        const long year = static_cast<long>(rt::to_number(g.ANO.clip()));
        day = std::to_string(rt::day_of(rt::make_date(3, 1, year) - 1));
    }
    set_value(r, "NOM" + rt::clip(r.MES_DES) + day);
    trace(r, " loc:Val_A " + r.Val_A + " RGT:PERIODO_N " + g.PERIODO_N.str() + " LOC:MES_DES " +
                 r.MES_DES + " RGT:MES " + g.MES.str());
}

}  // namespace

void tipo_n(ExportRun& r) {
    CARGAR_NOM(r);
    set_value(r, NOM.TIPO_NOM.clip());
}

void clase_n(ExportRun& r) {
    CARGAR_NOM(r);
    set_value(r, NOM.CLASE_NOM.clip());
}

void Nomina(ExportRun& r) {
    CARGAR_NOM(r);
    set_value(r, NOM.TIPO_NOM.clip() + NOM.CLASE_NOM.clip());
}

void Nom_desc(ExportRun& r) {
    CARGAR_NOM(r);
    set_value(r, NOM.DESCRIPCION.clip());
}

void cpr_desc(ExportRun& r) {
    CARGAR_CPR(r);
    set_value(r, CPR.DESCRIPCION.clip());
}

void cpr_MSG(ExportRun& r) {
    CARGAR_CPR(r);
    set_value(r, CPR.MENSAJE.clip());
}

void cpr_prd(ExportRun& r) {
    CARGAR_CPR(r);
    set_value(r, rt::clip(CPR.PERIODO.str()));
}

void chq_cheq(ExportRun& r) {
    CARGAR_CHQT(r);
    set_value(r, CHQT.N_CHEQUE.clip());
}

void F_HOY(ExportRun& r) {
    date_value(r, rt::today(), true);
    r.PALABRA.clear();
}

void ANO_MES(ExportRun& r) {
    set_value(r, pic(r, rt::to_number(MCN.ANO.clip()), "N04") +
                     pic(r, rt::to_number(MCN.MES.clip()), "N02"));
    r.PALABRA.clear();
}

void fin1_eq(ExportRun& r) {
    trace(r, " ---Fin1= Done# " + std::string(r.DONE ? "1" : "0"));
    set_value(r, r.DONE ? "=" : "");
    trace(r, " ---Fin1= loc:Val_A " + r.Val_A);
}

void CteFin(ExportRun& r) {
    trace(r, " ---CteFin Done# " + std::string(r.DONE ? "1" : "0") + " loc:Val_A " + r.Val_A);
    set_value(r, r.DONE ? " " : "N");
    trace(r, " ---CteFin loc:Val_A " + r.Val_A);
}

void l_mark(ExportRun& r) {
    trace(r, " %L% LOC:INICIO " + std::to_string(r.INICIO));
    set_value(r, r.INICIO == 0 ? "H" : "L");
    trace(r, " %L% loc:Val_A " + r.Val_A);
}

void NomProceso(ExportRun& r) {
    trace(r, " Por NomCcosto Indice " + r.INDICE + " Dato " + rt::clip(r.DATO));
    NomProceso_(r);
    set_value(r, rt::clip(r.Val_A));
}

void NominaFecha(ExportRun& r) {
    const McnTable& g = *r.RGTR;
    set_value(r, "Nomina" + g.ANO.str() + "-" + g.MES.str() + "-" + g.DIA.str());
}

void EMP_F_NACE(ExportRun& r) {
    // The line's own employee, read when the buffer holds another one (or none).
    if (EMP.EMPLEADO.clip() != r.RGTR->EMPLEADO.clip()) CARGAR_EMP(r);
    date_value(r, EMP.F_NACE, true);
}

void PRO_FECHA(ExportRun& r) {
    // The word keeps the date laid out.
    CARGAR_PRO(r);
    date_value(r, PRO.FECHA, true);
}

void F_ULT_MES(ExportRun& r) {
    const long y = static_cast<long>(rt::to_number(TOSK::MOD.ANO_A.clip()));
    const long m = static_cast<long>(rt::to_number(TOSK::MOD.MES_M.clip()));
    long d = O_LASTDAY(rt::make_date(m, 1, y));
    if (d > 30) d = 30;
    trace(r, " Por alfa F_ULT_MES glo:ano_A " + TOSK::MOD.ANO_A.str() + " glo:Mes_m " +
                 TOSK::MOD.MES_M.clip() + " DIA$ " + std::to_string(d) + " MES$ " +
                 std::to_string(m) + " ANO$ " + std::to_string(y));
    date_value(r, y, m, d, false);
}

}  // namespace DEMLA::policy::alpha
