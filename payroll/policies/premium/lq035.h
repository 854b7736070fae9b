// The vacation premium policy's procedure: a premium paid with a vacation, on the return, on
// the anniversary or once per causation year, as premium days valued at the salary, the
// average salary, a fixed or table value. One Lq035 lives for one call (one concept of one
// employee); its routines span the files of this folder.
#pragma once

#include <cstdint>
#include <string>

#include "payroll/policies/average_settings.h"
#include "payroll/policies/contract.h"
#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

namespace vacation_premium {

// The concept variables, blank or 0 until the routine that uses a field reads it; those
// entered times 100 are stored divided.
struct GrpTbc {
    rt::String<4> CPTOVACESP;
    std::uint8_t DEBUG = 0;
    rt::CString<5> CTROLANO;
    rt::CString<5> REPORTAHRS;
    rt::String<1> NPAG;
    std::int32_t CTROLFANTIG = 0;
    double TOPESALARIAL = 0;
    rt::String<1> PAGREG;
    rt::String<4> PAGCUMP;
    double DIAS_MINIMOS = 0;
    double DIASVACMIN = 0;
    rt::String<20> AGRUPPAGHRS;
    rt::String<1> PAGDIN;
    rt::String<1> FORZARVAC;
    rt::String<4> TP_PRIMA;
    double DIAS_PRIMA = 0;
    rt::CString<5> TIPODIASPRIMA;
    rt::String<4> LIQUIDATABESP;
    rt::String<20> ASOCIACIONESP;
    rt::String<4> CPTASOCESP;
    rt::String<4> CPTPAGO;
    // The fraction of premium days and the salary basis.
    double DIAS_VAC = 0;
    rt::String<1> TIPCLD;
    std::int32_t DIASLRPRM = 0;
    rt::String<4> DIVISOR;
    rt::String<5> PAGSOLDIS;
    rt::String<4> AGRUPCPTDIN;
    rt::String<4> AGRUPCPTVAC;
    double DIAS_MAX = 0;
    rt::String<4> TIPAU;
    std::int32_t FI_AU = 0;
    std::int32_t FF_AU = 0;
    rt::String<4> AGRUP_CPT_AU;
    rt::String<1> APLICAAU;
    rt::String<4> SINPROMEDIO;
    rt::String<4> MNJAUSENCIAS;
    double FACTORMIN = 0;
    rt::String<4> TIPOPROMEDIO;
    double FACTSALNUM = 0;
    double FACTSALDEN = 0;
    rt::String<2> SALREEMP;
    std::uint8_t N_VAR_TRAB = 0;
    rt::String<3> ULTPERCER;
    rt::String<4> BASICOCAUS;
    rt::String<4> REL_SINDICAL;
    double VLR_1 = 0;
    // The amount by premium type.
    double FACTPAGO = 0;
    std::int32_t FECHACONV = 0;
    double VLR1 = 0;
    double VLR2 = 0;
    rt::CString<11> TABLAIMP;
    rt::CString<5> TABLA_IMP;
    rt::CString<5> VLRFIJO;
    double VLRADIC = 0;
    double TOPEMIN = 0;
    rt::String<4> AGRUPDEV;
    rt::String<4> AGRUPDEVPAG;
    double DIASDEV = 0;
    // The antiquity-table premium.
    rt::String<4> TBL_ANTG;
    std::int32_t DIAS_ANTG = 0;
    rt::CString<5> TPDIASTABLA;
    rt::CString<5> TAGTP_PRIM;
};

// A causation year of the vacation of the period.
struct LqvacEntry {
    rt::String<4> ANO;
};

struct Lq035 : policy::Frame {
    Lq035() : policy::Frame("LQ035") {}

    GrpTbc TBC_;
    policy::AverageSettings AVERAGE;  // the average salary's settings
    // Locals of the call.
    std::int32_t W_TANT = 0;        // the last antiquity-table lookup's answer
    std::uint8_t PAGAPRIM = 0;      // 1: the premium is due in this period
    std::int32_t NRO_PERIODOS = 1;  // premiums this call pays
    rt::Date F_CUMP{};              // anniversary date
    std::int32_t DIASLAB = 0;       // days worked since the seniority date
    std::string CLASE_ANTG;         // GLO.CLASE_ANTG as the call found it
    std::string CPTORIG;
    std::string FORMATF;
    double SALARIOMES = 0;
    double PROMMES = 0;  // monthly basis
    double PROMHRA = 0;  // hourly basis before its adjustments
    double SLRBSCPRD = 0;
    rt::Date FCHULTSLR{};
    rt::Date FCHINIACM{};
    double DIAAUS = 0;
    rt::Date FFINACU{};
    std::string AGRUPACIONVAC;
    std::string TP_PRIM;  // premium type of the table's row
    rt::Queue<LqvacEntry> LQVAC;
    // Work values, named as the traces name them.
    double Dias_pag = 0;
    double w_HrsPag = 0;
    double Fact = 0;
    double DIAS_T = 0, DIAS_V = 0, DIAS_TT = 0;
    std::int32_t SEGUIR = 1;  // 0: the salary is above the cap
    double wDivVac = 0;       // fraction of the premium
    double whrsPVac = 0;
    double DiasAntg = 0;
    double DiasReal = 0;
    double absences_for_average = 0;
    double absences_last_year = 0;
    double FACTORAUS = 0;
    double w_sal_HR = 0;  // hourly basis of the premium
    double ffinaltab = 0, finicitab = 0, FINIVAC = 0;

    // The body: novelties, LIQUIDAR, the posting, the table class put back.
    void body();
    void LIQUIDAR();
    void TOPE_SALARIAL();
    void DIASPRIMA();
    void EMV_();
    bool POR_CAUSACION();
    bool VERIFIQUE_DIAS_VAC();
    bool MVTLIQ() override;
    void TABLA_ESP();
    // The computation: the fraction and the salary basis, then the amount by type.
    void PAGARPRIMA();
    bool fraction_and_basis();  // false: nothing is paid
    void amount_by_type();
    void ANTIGUEDAD();
    bool RESTADIASCAUSACION();
    void NORMALES();
    void OPROMSAL();
    bool HSL_CAUS();  // false: the salary record could not be read
    bool BUSCARREE();
    bool TABIMP();  // false: no row or no table
    void AHORRO();
    bool VERVAC_(rt::Date& last_return);
    void VERTABLANTG();
    void CTL_PRIM();
    void PAG_TBL();
    void VERCUMVAC_();
    void CUMVAC_();
    // The addition and the minimum after the type's amount.
    void addition_and_minimum();

    // The run's year as a number.
    static long run_year();
};

}  // namespace vacation_premium
