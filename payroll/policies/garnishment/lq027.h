// The garnishment policy's procedure: its settings, locals and working values as one struct
// living for one call (one garnishment concept of one employee), with its routines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

namespace garnishment {

// The concept variables the routines read, blank or 0 until read.
struct Lq027Params {
    std::uint8_t DEBUG = 0;
    std::uint8_t N_CON_PER = 0;
    rt::String<1> RESTVAC;
    rt::String<4> AGRUP_CPT_BA;
    rt::String<1> PERANT;
    rt::String<1> BASICO;
    rt::String<4> AGRUP_CPT_AC;
    rt::CString<5> MNJNOEMB;
    rt::CString<21> SALARIOSTOPE;
    double NSALTOPE = 0;
    double VLR_2 = 0;
    double TOPENOEMB = 0;
    double VLR_3 = 0;
    double TIEMPOTOPE = 0;
    rt::String<20> AGRUPTIEMPO;
    rt::String<4> NOEMBPROP;
    rt::String<5> PM1PS1;
    double PORCEXCEMB = 0;
    rt::CString<21> AGRUPVARIABLE;
    double PORCVARIABLE = 0;
    rt::String<4> AGRUP_EMB;
    double VLR_1 = 0;
    rt::String<4> AGRUP_CPT_BH;
    std::uint8_t N_VAR_SYS = 0;
    rt::String<4> AGRUP_CPT_DA;
    rt::String<4> CPTODEV;
};

struct Lq027 {
    Lq027Params TBC;

    // ---- Locals ----
    rt::String<4> AGRBASEALIAS;  // grouping handed to the alias routines
    std::uint8_t TIPOALIAS = 0;  // 0 value, 1 hours
    std::string FILTRADO;
    rt::String<4> AGRUPCPT;  // earnings grouping of the current garnishment
    rt::CString<5> TIPO_NOM, CLASE_NOM, ANO;
    rt::CString<3> MES, PRD;
    double VLRNOEMB = 0;

    // ---- Working values ----
    std::int32_t NOLIQUIDAR = 0;
    double w_Base_V = 0, TOTVALOR = 0, TOTHORAS = 0;
    long POSSIG = 0, POSACT = 0;
    double wSldMxm = 0, BASEANTERIOR = 0, BASEPREVIA = 0;
    double WBaseLqAlias = 0, WSalproAlias = 0, wTtlEbg = 0, wBseSlr = 0, SALDO = 0;
    std::int32_t SALIR = 0;
    double DESCANTERIOR = 0, w_Ded_V = 0, BASEVARIABLE = 0, VLRVARIABLE = 0;
    double TIEMPOLIQ = 0, TIEMPOANTERIOR = 0, TOTEMBARGOS = 0, MAXEMBARGOS = 0;
    double PORCVARSYS = 0, MAXVARSYS = 0;
    // What the concept's earlier orders of the call took of the share the law lets them take
    // together ("PorcMaxLey": a fifth of the excess over the minimum wage, art. 155 CST; half
    // for alimony, art. 156): a later order takes what they left.
    double LAW_TAKEN = 0;
    std::uint8_t w_Rep = 0;
    // 1 when the garnishment in hand has no order of its own (no row, or another
    // employee's): it is not deducted.
    std::int32_t REFUSED = 0;
    // The concept's code and kind, put back after a refund line.
    std::string CONCEPTO_ORG, TIPO_ORG;

    void body();
    void BUSCARAGRCPT();
    void TOMAREBE();
    void EBEPORCETDEV();
    void LIQUIDAREBE();
    void VERTPSALARIONOEMB();
    void TOPENOEMB();
    void VERPROPOR();
    void SIGUEPORPRCDEV();
    void TOPENOEMB2();
    void CUOTAFIJAMASVARIABLE();
    void VERMAXPORVLR_1();
    void VERMAXPORVARSYS();
    void DEVOLUCION();
    void BASELQALIAS();
    void SALPROALIAS();
    void MVTLIQ();

    // The grouping's base of the employee in the period (value or hours).
    double base(std::string_view grouping, std::uint8_t hours) const;
    // The grouping over the month's earlier periods.
    double earlier(std::string_view grouping, std::uint8_t hours) const;
    // A "No"/"No" and an "Ag"/"Ag" concept variable.
    static std::string variable(std::string_view key);
    static std::string aggregate(std::string_view key);
    void debug(std::string_view line) const;
    bool debugging() const;
};

}  // namespace garnishment
