// The salary agreed in another currency: the dispatch on the row's conversion policy and
// the one policy there is, which converts with the rates dated inside the period.
#include <cstdint>
#include <string>

#include "common/bram.h"
#include "common/currency.h"
#include "common/periods.h"
#include "data/globals.h"
#include "data/tables/cpr.h"
#include "data/tables/emp.h"
#include "data/tables/hsl.h"
#include "data/tables/mndc.h"
#include "data/tables/nom.h"
#include "runtime/dates.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace {

// Currency codes and the rate type are compared through this, so "usd " and "USD" count as the
// same code.
std::string folded(std::string_view s) {
    return rt::upper(rt::clip(s));
}

// One conversion, from start to end: run() takes the two currencies from MONEDAS, stops if they
// match, lets LEER_TASAS collect the rates and then writes GLO.TASA and GLO.SALARIO. SUMA and
// NTASA are running totals that start at zero, so an object serves a single run.
struct Lqh01 {
    bool DEBUG = false;
    rt::CString<4> ORIGEN;
    rt::CString<4> DESTINO;
    std::string TIPOTASA;  // the payroll's rate type, clipped and upper-cased
    double SUMA = 0;
    long NTASA = 0;
    double SALARIO_INICIAL = 0;
    rt::Date FECHA_TASA;  // date of the last rate taken
    std::string FILTRADO;

    bool debugging() const { return DEBUG; }
    void debug(const std::string& line) const {
        if (debugging()) trace_line(line);
    }

    // The origin is the salary row's own currency. The "LQH01:MndDestino" parameter wins over the
    // payroll's currency, which is read only when the parameter is blank.
    void MONEDAS() {
        DEBUG = rt::to_number(LEERVSV("LQH01:Debug", 1, "Visualizar lqh01", "Numerica", "")) != 0;
        ORIGEN = HSL.MONEDA.str();
        DESTINO = LEERVSV("LQH01:MndDestino", 1, "loc:MndDestino", "Alfanumerica", "");
        if (DESTINO.blank()) DESTINO = NOM.MND_PATRON.str();
        if (debugging())
            debug("Moneda origen " + ORIGEN.clip() + " Moneda destino " + DESTINO.clip());
    }

    void PERIODO_TASA() { fetch_current_period(); }

    // Reads the pair's rates in date order and leaves the last accepted one in GLO.TASA. The
    // average is not made here: SUMA and NTASA are handed to run() for that.
    void LEER_TASAS() {
        FILTRADO =
            rt::clip("SELECT * FROM MNDC  WHERE MNDC.ORIGEN = " + FNSQLFMT(ORIGEN) + " AND " +
                     " MNDC.DESTINO = " + FNSQLFMT(DESTINO) + " ORDER BY MNDC.FECHA ");
        if (debugging()) debug(FILTRADO);
        if (!MNDC.send_sql(FILTRADO)) {
            full_sql_stop(FILTRADO);
            return;
        }
        while (MNDC.next()) {
            // The statement selects by currency only, so the period is applied here; a rate dated
            // on the first or the last day of the period is accepted.
            if (MNDC.FECHA > GLO.F_FINAL || MNDC.FECHA < GLO.F_INICIAL) continue;
            // Type "F" also needs the exact date, so a CPR.FECHATASA outside the period matches
            // nothing, because the test above has already dropped that row.
            if (TIPOTASA == "F" && MNDC.FECHA != CPR.FECHATASA) continue;
            SUMA += MNDC.TASA;
            ++NTASA;
            FECHA_TASA = MNDC.FECHA;
            // Overwritten by each accepted row. The ORDER BY is what makes the value left at the
            // end the latest rate; without it the rate types that are neither "P" nor "F" would
            // get an arbitrary one.
            GLO.TASA = MNDC.TASA;
            if (debugging())
                debug("Fecha inicial periodo " + trace_date(GLO.F_INICIAL) +
                      " Fecha final periodo " + trace_date(GLO.F_FINAL) +
                      " Fecha de la tabla tasa " + trace_date(MNDC.FECHA) + " Tasa " +
                      rt::num_text(GLO.TASA));
            // One row of the fixed date is enough; a second row with the same date is not read.
            if (TIPOTASA == "F") break;
        }
        if (debugging())
            debug("Ultima fecha tasa " + trace_date(FECHA_TASA) + " ultima tasa " +
                  rt::num_text(GLO.TASA));
    }

    void run() {
        rt::OpenedHere mndc(MNDC);
        MONEDAS();
        // Two blank currencies also compare equal and end here, so at most one of the blank checks
        // below can apply. GLO.TASA and GLO.SALARIO have not been touched yet.
        if (folded(ORIGEN) == folded(DESTINO)) return;
        const std::string employee = EMP.EMPLEADO.clip();
        if (ORIGEN.blank()) {
            trace_line("Moneda origen " + ORIGEN + " Esta en blanco , Revise Hsl para Empleado " +
                       employee);
        }
        if (DESTINO.blank()) {
            trace_line("Moneda Patron/Pago " + DESTINO + " revise Nomina (Nomo) para Empleado  " +
                       employee);
        }
        // Kept before GLO.SALARIO is overwritten, for the comparison at the end.
        SALARIO_INICIAL = GLO.SALARIO;
        TIPOTASA = folded(GLO.NOMTIPOTASA);
        // The "F" filter in LEER_TASAS compares with CPR.FECHATASA, so the current period has to
        // be fetched before the rates are read.
        if (TIPOTASA == "F") PERIODO_TASA();
        if (debugging())
            debug("Moneda origen " + ORIGEN.clip() + " Moneda destino " + DESTINO.clip() +
                  " Fecha inicial periodo " + trace_date(GLO.F_INICIAL) + " Fecha final periodo " +
                  trace_date(GLO.F_FINAL) + " CPR:FECHATASA " + trace_date(CPR.FECHATASA) +
                  " CPR:TIPO " + CPR.TIPO_NOM.clip());
        LEER_TASAS();
        // With rates 4000, 4100 and 4200 in the period, SUMA is 12300 and NTASA 3, so "P" gives
        // 4100 where the latest rate would be 4200. The count is tested to avoid dividing by zero;
        // with no rate GLO.TASA stays as it was on entry.
        if (TIPOTASA == "P" && NTASA > 0) GLO.TASA = SUMA / static_cast<double>(NTASA);
        // Starts from the row's amount and not from the incoming GLO.SALARIO, so converting the
        // same row twice does not multiply by the rate twice: 1000 at 4100 gives 4100000 each
        // time.
        GLO.SALARIO = HSL.SALARIO * GLO.TASA;
        if (debugging())
            debug("Salario en moneda origen (HSL) " + rt::num_text(HSL.SALARIO) +
                  " Salario en moneda destino " + rt::num_text(GLO.SALARIO) + " tasa " +
                  rt::num_text(GLO.TASA));
        // An unchanged salary is only traced, as a hint to whoever reads the trace; the result
        // stands.
        if (GLO.SALARIO == SALARIO_INICIAL) {
            trace_line("Salario IGUAL " + rt::num_text(GLO.SALARIO) + " AL INICIAL " +
                       rt::num_text(SALARIO_INICIAL) + " tasa " + rt::num_text(GLO.TASA) + " " +
                       employee);
        }
    }
};

}  // namespace

// A new object for each call, so the sum and count of one employee's rates never reach the next.
void LQH01() {
    Lqh01{}.run();
}

namespace BRAM {

// The result tells whether a policy was found, not whether a rate was. LQH01 returns nothing, so a
// run that met no rate in the period still gives 0.
std::uint8_t POLSALARIOMND() {
    std::uint8_t result = 0;
    const std::string policy = HSL.POLITICA.clip();
    if (policy.empty()) {
        show_notice("El salario no tiene definida una politca : " + std::string("0") + " " + policy,
                    "Revise", rt::Icon::Exclamation,
                    "El salario no tiene definida una politca  " + policy + " Revise");
        result = 1;
    }
    // A blank policy is not "LQH01" either, so it is told twice.
    if (rt::upper(policy) == "LQH01") {
        LQH01();
    } else {
        show_notice("Politca no ENCONTRADA  hsl:politica : " + std::string("0") + " " + policy,
                    "Revise", rt::Icon::Exclamation,
                    "Politca no ENCONTRADA hsl:politica " + policy + " Revise");
        result = 1;
    }
    // Reached once after either notice, so a blank policy shows two notices but leaves a single
    // trace line.
    if (result == 1) {
        trace_line("Para empleado " + HSL.EMPLEADO.clip() +
                   " Salario por otra moneda NO CONVERTIDO, Revise el debug ");
    }
    return result;
}

}  // namespace BRAM
