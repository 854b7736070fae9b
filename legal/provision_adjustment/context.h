// The one context of the contribution adjustment by cost centre: the window's values, the
// parameters read, the work queues, the recomputed contributions of the employee and the
// values of the line being written, with the routines as methods.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "legal/provision_adjustment/ajusprvcco.h"
#include "runtime/run_cancel.h"
#include "runtime/sql.h"
#include "runtime/table.h"

namespace TOSK {

struct AjusPrvCco {
    // ---- window values ----
    std::uint8_t CLASIFICA = 0, DISTINI = 0, DEBUG = 0;
    std::string PATHINI, INIDISTRIBUIR;
    long NEMP = 0, TEMP = 0;
    std::string PERIODO_CONTABLE;  // the accounting year followed by the month
    std::string SERVICIO_NOV;      // the service of the novelties
    std::string DOCTO_REF;         // "AJUDOBLEL"
    std::string DEBUGEMP;
    std::map<std::string, std::string> opts;  // value of each parameter, by key
    std::string opt(const char* key) const;
    bool provisions() const;  // GLO.TIPPRV "V"

    // ---- work queues ----
    std::vector<rt::RecordSnapshot> QPPR, QMUA, QEMP, QNVS;
    struct CadEntry {
        std::string AGRUPACION, CONCEPTO, SIGNO;
        double PORCENT = 0;
    };
    std::vector<CadEntry> QCADL;
    struct OgrEntry {
        std::string OFICIO, AGRUPACION, DATO;
    };
    std::vector<OgrEntry> QOGR;
    long pini_rows = 0, other_rows = 0;
    bool calendar_missing = false;

    // ---- the recomputed contributions of the employee ----
    double IBCCCF = 0, IBCSENA = 0, IBCICBF = 0, VALORCCF = 0, VALORSENA = 0, VALORICBF = 0;
    // The piece being rounded.
    double DIAS = 0, MUAIBC = 0, tarifa = 0, IBC = 0, SALARIOIBC = 0, IBCM = 0, SAL_MIN = 0,
           IBCF = 0, APORTE = 0, APORT_MIN = 0, COTIZACION = 0;
    long MUADIAS = 0;
    long REDONDEA = 0, CTROLMIN = 0, EXIT = 0, RED_APOR = 0;
    std::string COD_NOVEDAD;

    // ---- the line being written ----
    double vlr_cta = 0, vlrbase = 0;
    std::string DOCTO_REF2, CONCEPTO, CCOSTO, CAMPOEMP, CAMPOMLQ, Cuenta, Tipo, fuente = "EMP";
    long Difer = 0;

    // ---- the run's writes: the deletions and the new lines stand or fall together ----
    std::unique_ptr<rt::Transaction> tx;
    bool write_failed = false;
    rt::RunCancel cancel;  // the person's Cancel from the window: the run is undone
    ContributionAdjustmentRun* out = nullptr;

    void dbg(const std::string& text) const;
    bool failed_statement(const std::string& what, const std::string& statement);

    // window.cpp
    void LEE_PARAMETROS();
    void LEE_INI_DISTRIBUCION();
    bool may_run() const;  // the control refresh's rule for "&Generación"
    void GENERACION();     // the run driver of "&Generación"
    // run.cpp
    void PROCESO();
    bool CARGA_PPR();
    bool earlier_adjustment(const std::string& filter, bool& found);  // one PPR row's probe
    bool BORRA_AJUSTE(const std::string& filter);                     // its deletion
    bool CARGA_QCADL();
    bool CARGA_QOGR();
    bool CARGA_MUA(const std::string& filter, const std::string& order);
    void EMPLEADOS();
    // recompute.cpp
    void VERIFICA_DOBLE_LINEA();
    bool NOVEDADES();
    void CALCULAR_APORTE();
    void CONTROL_REDONDEO();
    void BUSCA_MINIMO();
    void REDONDEO_APORTE();
    // lines.cpp
    void PASE_PPR();
    bool BORRA_PROVISION();
    void ELECCION_OGR();
    void SALARIO_INTEGRAL();
    void BUSCA_CUENTAS();
    void REGLA_LINEA();
    void CREA_CPBTE();
};

}  // namespace TOSK
