// The withholding by annual projection: its concept variables, its locals and its
// routines. One Lq74p lives for one call (one concept of one employee); the driver, the day
// counts and the income sums are in annual_projection.cpp, the deductions and the tax in
// annual_projection_tax.cpp.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/dates.h"
#include "runtime/text.h"

namespace withholding {

struct Lq74p {
    struct {
        std::uint8_t DEBUG = 0;
        rt::String<4> TIPCALC;
        rt::String<4> PAGALIAS;
        std::uint8_t N_CON_PER = 0;
        rt::String<5> TIPOIMP;
        rt::String<2> TIPCLD;
        rt::String<4> AGRUP_CPT_AC, AGRUP_CPT_BA, AGRUP_CPT_RT, AGRUP_CPT_UT;
        rt::Date FINIANO, FFINANO, FINIACU, FFINACU, FINIACUUT, FFINACUUT;
        std::int32_t DIASPRD = 0;
        std::int32_t NROMESES = 0;
        rt::String<4> DIVMESES;
        double SUMDIASPAGA = 0;
        rt::String<4> MNJRFTEXIII;
        double DIVRFTEXIII = 0;
    } TBC_;
    std::int32_t DIASPAG = 0, DIASPRY = 0, DIASTOT = 0;
    double UTILIDADES = 0, VALORRFTE = 0, PORCENTAJE = 0, SOBREEXCESO = 0;
    // Work values of the call.
    double periods_left = 0, periods_of_year = 0;
    double income = 0, other_income = 0, projected = 0, total_income = 0;
    double taxable_base = 0, deductions = 0, withheld = 0;

    void run();

    // The calculation type, clipped and upper-cased.
    std::string mode() const;
    bool commercial() const;
    void debug(const std::string& line) const;
    bool debugging() const;

    void LIQUIDAR();
    bool procedure_admits() const;
    bool year_dates_present();
    void CALCULO_DIAS();
    // The days from `from` to `to`, both included: calendar days, or 30-day months with the
    // day of `to` counted up to the 30th.
    std::int32_t days_between(rt::Date from, rt::Date to) const;
    std::int32_t MANEJOFEBRERO() const;
    std::int32_t VERIFICAREMR() const;
    void projection();
    // The grouping over the period and from `from` to GLO.F_FINAL, aliases included.
    double year_sum(const rt::String<4>& grouping, rt::Date from) const;
    void DEVENGADO();
    void PROYECTA();
    void OTROS();
    void UTILIDADES_();
    void DEDUCCIONES();
    void PAGOS();
    void RETENCION();
    void RET_PANAMA();
    void RETENCIONMES();
    void MVTLIQ();
};

}  // namespace withholding
