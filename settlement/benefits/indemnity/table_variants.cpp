// The dismissal indemnity's table variants that take the place of the legal rule: a table
// interpolated between whole years, the days of the range of the service days, a rate per
// year of service with another one up to a limit of days, and the whole years from the table
// with the rest as a fraction of a year.
#include <string>

#include "data/tables/tag.h"
#include "runtime/numbers.h"
#include "runtime/text.h"
#include "settlement/benefits/indemnity/ldf05.h"
#include "settlement/contract.h"

namespace indemnity {

namespace {

std::string num_table_variants(double v) {
    return rt::num_text(v);
}

// "Ldf:DiasTope" read as a number.
double day_limit(Ldf05& p) {
    p.TBD.DIASTOPE = setting("Ldf:DiasTope", 4);
    return rt::to_number(p.TBD.DIASTOPE.str());
}

// The range's rate, stored times 100,000.
double rate() {
    return TAG.VAR_ANTG_01 / 1000 / 100;
}

}  // namespace

void ESPECIAL_(Ldf05& p) {
    const std::string table = p.TBD.TABLA_ANT.clip();
    double SgdoRango = 0, PrdDec = 0, PrimerRango = 0;
    const double whole = rt::truncate(p.Ano_Antg);
    if (whole < 1) {
        by_years(table, p.Ano_Antg, p.TBD.DEBUG);
        PrimerRango = TAG.VAR_ANTG_01 * p.Ano_Antg;
    } else {
        by_years(table, whole, p.TBD.DEBUG);
        PrimerRango = TAG.VAR_ANTG_01;
        PrdDec = p.Ano_Antg - whole;
        // The next year's range only for a fraction of a year.
        if (PrdDec > 0) {
            by_years(table, whole + 1, p.TBD.DEBUG);
            SgdoRango = TAG.VAR_ANTG_01;
        }
    }
    const double Interpola = (SgdoRango - PrimerRango) * PrdDec;
    p.DIAS_PORC = PrimerRango + Interpola;
    p.W_VALOR = p.DIAS_PORC * p.SlrDia;
    if (p.debugging())
        p.debug(" w_Valor = " + num_table_variants(p.W_VALOR) + " SgdoRango$ " +
                num_table_variants(SgdoRango) + " PrimerRango$ " + num_table_variants(PrimerRango) +
                " PrdDec$ " + num_table_variants(PrdDec) + " Interpola$ " +
                num_table_variants(Interpola) + " SlrDia$ " + num_table_variants(p.SlrDia));
}

void REPUBLICAD(Ldf05& p) {
    p.W_VALOR = TAG.VAR_ANTG_01 * p.SlrDia;
    p.DIAS_PORC = TAG.VAR_ANTG_01;
    if (p.debugging())
        p.debug(" republicad Variable Tabla " + num_table_variants(TAG.VAR_ANTG_01) +
                " Salario Dia " + num_table_variants(p.SlrDia) + " Valor a Pagar " +
                num_table_variants(p.W_VALOR));
}

void PANAMA(Ldf05& p) {
    const double limit = day_limit(p);
    double DiasTabla = p.Dias_T_T;
    p.Var_Antg = rate();
    const double year = static_cast<double>(p.DiaAno);
    if (p.Dias_T_T > limit) {
        // The days beyond the limit at the rate of the whole service.
        DiasTabla = p.Dias_T_T - limit;
        p.DIAS_PORC = p.divided(DiasTabla * p.Var_Antg, year, "PANAMA dias por ano");
        p.W_VALOR = p.DIAS_PORC * p.SlrDia;
        if (p.debugging())
            p.debug(" PANAMA 1- Variable Tabla " + num_table_variants(TAG.VAR_ANTG_01) +
                    " Var_Antg$ " + num_table_variants(p.Var_Antg) + " Salario Dia " +
                    num_table_variants(p.SlrDia) + " Dias_T_T$ " + num_table_variants(p.Dias_T_T) +
                    " DiasTabla$ " + num_table_variants(DiasTabla) + " w_Valor " +
                    num_table_variants(p.W_VALOR) + " Dias_Porc$ " +
                    num_table_variants(p.DIAS_PORC));
        // The days up to the limit at the rate of the limit's range.
        by_days(p.TBD.TABLA_ANT.clip(), rt::truncate(limit), p.TBD.DEBUG);
        p.Var_Antg = rate();
        const double days = p.divided(limit * p.Var_Antg, year, "PANAMA dias por ano");
        const double w_Valor2 = days * p.SlrDia;
        p.DIAS_PORC += days;
        p.W_VALOR += w_Valor2;
        if (p.debugging())
            p.debug(" PANAMA 2- Variable Tabla " + num_table_variants(TAG.VAR_ANTG_01) +
                    " Var_Antg$ " + num_table_variants(p.Var_Antg) + " w_Valor2$ " +
                    num_table_variants(w_Valor2) + " w_Valor " + num_table_variants(p.W_VALOR));
        return;
    }
    p.DIAS_PORC = p.divided(p.Dias_T_T * p.Var_Antg, year, "PANAMA dias por ano");
    p.W_VALOR = p.DIAS_PORC * p.SlrDia;
    if (p.debugging())
        p.debug(" PANAMA Variable Tabla " + num_table_variants(TAG.VAR_ANTG_01) + " Var_Antg$ " +
                num_table_variants(p.Var_Antg) + " Salario Dia " + num_table_variants(p.SlrDia) +
                " w_Valor " + num_table_variants(p.W_VALOR) + " Dias_Porc$ " +
                num_table_variants(p.DIAS_PORC));
}

void IND_TRUVEL(Ldf05& p) {
    const double year = static_cast<double>(p.DiaAno);
    double limit = day_limit(p);
    if (!(limit > 0)) limit = year;
    p.Var_Antg = rate();
    if (p.Dias_T_T > limit) {
        // The whole years' days from the table, the rest as a fraction of a year.
        const double DiasDif = p.Dias_T_T - p.Dias_TABLA;
        const double DiasAdic = p.divided(DiasDif, year, "IND_TRUVEL dias por ano");
        p.DIAS_PORC = p.Var_Antg + DiasAdic;
        p.W_VALOR = p.DIAS_PORC * p.SlrDia;
        if (p.debugging())
            p.debug(" 1-. IND_TRUVEL - Variable Tabla " + num_table_variants(TAG.VAR_ANTG_01) +
                    " Var_Antg$ " + num_table_variants(p.Var_Antg) + " Salario Dia " +
                    num_table_variants(p.SlrDia) + " w_Valor " + num_table_variants(p.W_VALOR) +
                    " Dias_Porc$ " + num_table_variants(p.DIAS_PORC));
        if (p.debugging())
            p.debug(" Dias_T_T$ " + num_table_variants(p.Dias_T_T) + " Dias_TABLA$ " +
                    num_table_variants(p.Dias_TABLA) + " DiasDif$ " + num_table_variants(DiasDif) +
                    " DiasAdic$ " + num_table_variants(DiasAdic));
        return;
    }
    p.DIAS_PORC = p.divided(p.Dias_T_T * p.Var_Antg, year, "IND_TRUVEL dias por ano");
    p.W_VALOR = p.DIAS_PORC * p.SlrDia;
    if (p.debugging())
        p.debug(" 2-. IND_TRUVEL Variable Tabla " + num_table_variants(TAG.VAR_ANTG_01) +
                " Var_Antg$ " + num_table_variants(p.Var_Antg) + " Salario Dia " +
                num_table_variants(p.SlrDia) + " w_Valor " + num_table_variants(p.W_VALOR) +
                " Dias_Porc$ " + num_table_variants(p.DIAS_PORC));
}

}  // namespace indemnity
