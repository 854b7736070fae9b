// The vacation bonus policy's procedure: its concept variables, locals and routines. One
// Lq006 lives for one call (one concept of one employee).
#pragma once

#include <cstdint>
#include <string>

#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace vacation_bonus {

// The concept variables, blank or 0 until the routine that uses a field reads it.
struct GrpTbc {
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> AGRUP_CPT_AH;
    rt::String<4> AGRUP_CPT_BH;
    std::uint8_t N_VAR_TRAB = 0;
    rt::String<1> PM1PS1;
    rt::String<1> PM1PS2;
    rt::String<1> PM1PS3;
    rt::String<1> PM1PS4;
    rt::String<1> PM2PS1;
    rt::String<1> PM2PS3;
    std::int32_t VLR_1 = 0;
    std::int32_t VLR_2 = 0;
    rt::String<4> TBL_ANTG;
    std::int32_t DIAS_ANTG = 0;
    rt::String<4> TP_PRIMA;
    double DIAS_PRIMA = 0;
    rt::String<4> PROMEDIO;
    rt::String<1> NPAG;
    std::int32_t DIAS_VAC = 0;
    rt::CString<21> AGRUP_CTLACU;
    std::int32_t TOPEMIN = 0;
    // The replacement salary.
    std::int32_t DIAS_MINIMOS = 0;
    rt::String<1> REL_SINDICAL;
};

struct Lq006 : policy::Frame {
    Lq006() : policy::Frame("LQ006") {}

    GrpTbc TBC_;
    std::uint8_t PAGAPRIM = 0;  // 1: the bonus is paid
    std::int32_t W_TANT = 0;    // 1: the seniority table has a row for the employee
    // Work values shared with the hourly valuation.
    double wFct = 0, w_Sal_Hr = 0, wDivVac = 0, PAGAPRIMA = 0;
    rt::Date F_Ini{}, F_Fin{};  // the window of previous periods
    double VlrExt = 0, HrsOrd = 0, SlrPrm = 0;
    double w_Vlr = 0, w_Hrs = 0;
    double VlrPrm = 0, HraPrm = 0, VlrRep = 0;
    double dias_prima = 0, hRS_ctl = 0;

    void LIQUIDAR();
    void VERSIPAGAPRIMA();
    void VERVACACIONES() override;
    void CTL_PRIM();
    void PAG_TBL();
    // The hourly valuation of type "D".
    void TIPO_PROM();
    void SALPROM();
    void IGUAL();
    void BUSCARCRS();
    void TOMARVRBTRB();
    void CTL_HOSRAS();
    // The value or hours of a grouping over the window of previous periods.
    double over_window(const std::string& grouping, std::uint8_t hours) const;

  protected:
    void compute() override { LIQUIDAR(); }
};

}  // namespace vacation_bonus
