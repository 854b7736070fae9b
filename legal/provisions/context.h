// The one context of the provision posting: its work queues, the window's variables and
// option values, the run values and the work values, with its routines as methods.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "legal/provisions/prvcco.h"
#include "runtime/dates.h"
#include "runtime/table.h"

namespace DEMLA {

struct PrvCcoSm {
    // ---- work queues ----
    std::vector<rt::RecordSnapshot> QPPR;  // provision parameters, in CODIGO order
    std::vector<std::string> QLCBT;        // vouchers of the parameters, no repeats
    struct CadEntry {
        std::string AGRUPACION, CONCEPTO, SIGNO;
        double PORCENT = 0;
    };
    std::vector<CadEntry> QCADL;  // concepts of the base groupings, in CONCEPTO order
    std::vector<CadEntry> QCCAD;  // concepts of the hours for distribution by concepts
    struct OgrEntry {
        std::string OFICIO, AGRUPACION, DATO;
    };
    std::vector<OgrEntry> QOGR;  // occupation groups, in (OFICIO, AGRUPACION, DATO) order
    struct EmpEntry {
        rt::RecordSnapshot EMP;
        std::uint8_t VERVACA = 0;
        double VALVACA = 0, HRSVACA = 0, DIASLAB = 0, DEVENGADO = 0, BASICO = 0;
        std::int32_t REGISTROSMLQ = 0, CTROLING = 0, HORASING = 0, SALARIO = 0;
        std::string PERIODO;
    };
    std::vector<EmpEntry> QEMP;
    std::vector<std::string> QCBTE;  // vouchers written by the runs of this window, unique
    std::vector<std::string> QPAR, QMCNN, QBAS, QMLQE, QLMLQL, QLMLQM, QEMPB;

    // ---- window variables and options ----
    std::map<std::string, std::string> opts;  // value of each parameter, by key
    std::uint8_t EXTDLL = 0, CLASIFICA = 0, BORRAR = 0, DISTINI = 0, APLIC_CREE = 0;
    std::string COMPROBANTE_FILTRO, PATHINI, INIDISTRIBUIR, DESNOM, MNJ_CREE, AGRUPACREE;
    std::uint8_t DEBUG = 0;
    std::string DEBUGEMP, TIPPROC, TpCbte, ControlSem, AGRUPHRSDIST, FILNOM, PrvDefLiq;
    double REDONDEO = 0;
    std::string services = "RP";  // self-assessment services of the minimum rounding
    std::uint8_t settlement_grouping = 0;
    std::string default_expression;
    std::string built_filter;  // the classification filter this window built

    // ---- run values ----
    std::uint8_t genera = 1;
    long limiteRetiro = 0;
    long LINEASPER = 0, LINEASTOT = 0, PERERROR = 0, PERPROC = 0;
    long NPPROTRO = 0, NPPRINI = 0, NEMP = 0, TEMP = 0, BYTESRRU = 0;
    std::string PRDINI, PRDFIN, MESINI, MESFIN, CLASEMIN, CLASEMAX, PPRINI, PPRFIN;
    rt::Date CPRFINI{}, CPRFFIN{}, CPRF_INIT{}, CPRF_FINT{}, CPCF_INI{}, CPCF_FIN{}, FINI{},
        FCTROLRET{};
    std::string CONCEPTO, ProvEsp;
    double TOPECREE = 10, DEVENGADOS = 0;
    std::uint8_t VERFILQE = 0, vervaca = 0;
    double VALORVACA = 0, DIASVAC = 0;
    bool refused = false;  // the user declined the deletion of the earlier posting
    ProvisionRun* out = nullptr;

    std::string opt(const char* key) const;
    bool provisions() const;  // GLO.TIPPRV "V"
    void dbg(const std::string& text) const;

    // window.cpp
    bool refuse_contributions();
    void LEE_PARAMETROS();
    void LEE_INI_DISTRIBUCION();
    void MUESTRA_CREE();
    void LLENA_QVSV();
    struct Buttons {
        bool report = false, generate = false, register_global = false, register_payroll = false,
             remove_payroll = false, voucher_filter = false;
    };
    Buttons ESTADO_BOTONES() const;
    void REGISTRO_GLOBAL();
    void BUSCA_CBTES_BORRAR();
    void BORRA_CBTE(const std::string& voucher);
    void VALIDA_ENTRADA(std::string_view start);
    // driver.cpp
    void EJECUTA_PROCESO();
    void RECORRE_PERIODOS();
    void DemlaGenPrvCco();
    void FECHAS_CPC();
    void VER_MCNQCPR();
    void DISTRIBUYE_ESTRUCTURA();
    void VACIA_RRU();
    bool ERROR_SQL(const std::string& statement);
    std::string first_row(const std::string& select, const std::string& where) const;
    // loading.cpp
    void CARGA_QCCAD();
    bool CARGARPPR();
    void CARGA_AGRUPA_SU();
    void CARGA_QCADL(const std::string& grouping);
    void CARGA_AGRUPA_TRA();
    void CARGA_QOGR(const std::string& grouping, const std::string& value);
    void CARGA_QEMP();
    void VERIFICA_RETIRADO();
    void BUSCA_DEV();
    // controls.cpp
    struct MonthNom {
        std::string TIPO_NOM, CLASE_NOM;
        rt::Date FECHAINI{}, FECHAFIN{};
        long DIASLAB = 0;
    };
    std::vector<MonthNom> QNOM;  // the month control's payroll types and classes, in key order
    long DIAS_PROV = 0, DIAS_MES = 0, DIAS_MESA = 0, first_period = 0, last_period = 0;
    std::string TPPROV, TPMES, LOC_ANO, LOC_MES;
    rt::Date FINIMES{}, FFINMES{}, FINIMESCPR{}, FFINMESCPR{}, FI{}, FF{};
    bool month_found = false;
    void month_periods(const std::string& year, const std::string& month);
    void REVISAR_MES();
    void PERIODOS_MES();
    bool CALCULA_DIAS_PROV();
    void CONTROL_SEMANAL();
    void CARGA_QNOM();
    // Later work (pending.cpp).
    bool BUSCA_MCN_ANTERIOR();
    void CARGARMLQ();
    void VERVACA();
    void INGBASICO();
    void RETBASICO();
    void CTROL_RETIRADOS();
    void CTROL_ING(EmpEntry& e);
    void CARGAR_QEMPB();
    void QPPR_();
    void PROCESA_QMCNN();
    void AJUSTE_VAC();
};

}  // namespace DEMLA
