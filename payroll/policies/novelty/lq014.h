// The reported novelty value policy's procedure: its concept variables, locals and routines.
// One Lq014 lives for one call (one concept of one employee).
#pragma once

#include <cstdint>
#include <string>

#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/text.h"

namespace novelty_value {

// The concept variables, blank or 0 until the routine that uses a field reads it.
struct GrpTbc {
    rt::CString<5> NPAG;
    rt::String<4> LIQINDIV;
    rt::String<2> TABLAIMP;
    rt::CString<5> VERVLRADIC;
    rt::String<4> CPTADIC;
    rt::CString<5> VERGRABABLE;
    rt::CString<5> TPVALOR;
    double VALORFIJO = 0;
    rt::String<4> SINHRS;
    double VLRADIC = 0;
    rt::CString<5> FACT_PRES;
    rt::String<4> AGRUP_CPT_AC;
    rt::String<4> TPBASE;
    double FIJOPORC = 0;
    rt::CString<5> MNJTOPE;
    double VLRTOPE = 0;
    double VALORFIJOC = 0;
    double VALORFIJOB = 0;
    rt::String<4> AGRUP_CPT_PA;
    double VALORTGE = 0;
    // The contribution table and the additional concepts.
    rt::CString<21> SALARIOSTOPE;
    double NSALTOPE = 0;
    rt::String<4> CPTEXCENTO;
    rt::String<4> CPTGRABABLE;
    rt::CString<5> TPTOPE;
    rt::CString<21> AGRSALARIO;
    rt::String<20> AGRUP_CPT_BA;
    rt::String<5> AJUSTMIN;
    rt::String<16> TIPODIA;
    rt::String<4> TURNO;
    rt::String<4> FACTOR_;
};

struct Lq014 : policy::Frame {
    Lq014() : policy::Frame("LQ014") {}

    // The body: the concept's novelties valued and posted, or written one row each.
    void body();

    GrpTbc TBC_;
    double W_VLR_LIQ = 0;  // the value kept around the exempt/taxable split
    double APORTETRAB = 0, APORTEEMPR = 0;
    double SALARIOMES = 0, SALARIOMES70 = 0;
    double HRSANT = 0, VLRANT = 0;
    rt::String<4> CONCEPTO;
    rt::String<1> TIPO_CPT;
    rt::String<16> WTIPDIA;
    // Work values.
    double w_SalhMES = 0;
    double wHrsCpt = 0, wVlrCpt = 0, wCANTIDAD = 0;
    long found = 0;  // position of the concept's first novelty in GLO.TAB_N
    double wFctPag = 0;
    double ValorFijo = 0, Valor = 0;
    double period_base = 0, accumulated_base = 0;
    double cap = 0, SlrTope = 0;
    double W_BASE_V = 0, w_VlrAgr = 0, EnSalMIN = 0;
    // The date of the novelty being written (its row's date).
    rt::Date novelty_date{};

    void LIQUIDA();
    void NORMAL();
    void INDIVIDUAL();
    void LIQUIDACION();
    void CALCULABOR();
    void ANTERIORES();
    void BUSCARMNJTOPE();
    void SALARIOINTEGRAL();
    void SALARIO_AGRUPACION_();
    void MVTLIQ_();
    bool MVTLIQ() override;
    // The contribution table and the additional concepts.
    void BUSCARTABLATIMP();
    void VERIFICAGRABABLE();
    void PORAGRUPACION();
    void VERLIQ();
    void LIQVLRADIC();
    void VLR_ADIC1();
    void VLR_ADIC2();
    void RECARGOS();
    void DOMINICAL();
    // The surcharge of RECARGOS and DOMINICAL once the additional concept and factor are read.
    void surcharge();
    void AUXILIO_EMPRESA();
    void PROMEDIOMAC_();
    void CPTOADIC();
    // The policy's own movement writer: one row dated by the novelty.
    void O_GRABMVTO();
    void CREAQMLQ();
};

}  // namespace novelty_value
