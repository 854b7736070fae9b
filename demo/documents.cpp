#include "demo/documents.h"

#include <string>

#include "data/tables/ecnc.h"
#include "data/tables/idd.h"
#include "data/tables/lqe.h"
#include "data/tables/oid.h"
#include "data/tables/pcpr.h"
#include "data/tables/pmcc.h"
#include "data/tables/pmcd.h"
#include "demo/conceptvars.h"
#include "demo/params.h"
#include "demo/rows.h"
#include "runtime/dates.h"
#include "runtime/table.h"

namespace demo {

namespace {

// E011's fixed-term contract (its type and end, 28 February 2027, are columns of the
// employees' file) and its record.
bool put_employee_documents() {
    const rt::Date fixed_term_end = rt::make_date(2, 28, 2027);
    return upsert(ECNC, ECNC.ECNCLLAVE, [&] {
        ECNC.EMPLEADO = "E011";
        ECNC.TP_CONTR = "TF";
        ECNC.F_VCMT_CONTR = fixed_term_end;
        ECNC.F_INICIO_CONTR = rt::make_date(3, 1, 2024);
        ECNC.NROCONTRATO = "CT-2024-011";
        ECNC.DURACIONDIAS = 1095;
        ECNC.SALMES = 1400000;
    });
}

// E008 was dismissed without just cause.
bool put_retirement_reason() {
    rt::OpenedHere lqe(LQE);
    return LQE.send_sql("UPDATE LQE SET MOT_RETIRO = '01' WHERE EMPLEADO = 'E008'");
}

bool put_average_concept() {
    ParameterRow currency;
    currency.key = "BRAM:Moneda";
    currency.value = "PESOS M/CTE";
    currency.description = "Moneda funcion monto escrito";
    ParameterRow concept_key;
    concept_key.key = "Cert:Concepto";
    concept_key.value = "0001";
    concept_key.description = "Concepto Parametrizado para el Calculo de Salario Promedio";
    if (!put_parameter(currency) || !put_parameter(concept_key)) return false;
    // A twelve-month average on calendar days, ending with the month before the certificate:
    // the settings of 0001 in the demo's file of concept variables.
    return true;
}

// The receipt of E010's loan for the second fortnight of December, with the coupon its
// barcode carries: the collection period, the receipt and its capital line.
bool put_loan_receipt() {
    ParameterRow company;
    company.key = "CodBar:CodigoIAC";
    company.value = "7709990000016";
    company.description = "Codigo IAC de la Empresa";
    if (!put_parameter(company)) return false;
    if (!upsert(PCPR, PCPR.PCPRLLAVE, [] {
            PCPR.ANO = "2026";
            PCPR.MES = "12";
            PCPR.PERIODO = "2";
            PCPR.DESCRIPCION = "Segunda quincena de diciembre de 2026";
            PCPR.F_INI = rt::make_date(12, 16, 2026);
            PCPR.F_FIN = rt::make_date(12, 31, 2026);
            PCPR.F_VENCE = rt::make_date(12, 31, 2026);
        })) {
        return false;
    }
    if (!upsert(PMCC, PMCC.PMCCLLAVE, [] {
            PMCC.CNSPMCC = "E010-26122401";
            PMCC.N_PRESTAMO = "LI-E010-001";
            PMCC.EMPLEADO = "E010";
            PMCC.ANO = "2026";
            PMCC.MES = "12";
            PMCC.PERIODO = "2";
            PMCC.FECHA = rt::make_date(12, 24, 2026);
            PMCC.NRO_RECIBO = "26122401";
            PMCC.ESTADO = "3";
            PMCC.VALOR = 100000;
        })) {
        return false;
    }
    return upsert(PMCD, PMCD.PMCDLLAVE, [] {
        PMCD.N_PRESTAMO = "LI-E010-001";
        PMCD.CONCEPTO = "1200";
        PMCD.CNSPMCC = "E010-26122401";
        PMCD.TPCUOTA = "N";
        PMCD.DEBITO = 100000;
    });
}

}  // namespace

// The duties of the administrative assistant (trade "AUX"), the job description that the
// documents print broken into lines.
bool put_job_description() {
    if (!upsert(IDD, IDD.IDDLLAVE, [] {
            IDD.IND_DESCR = "FUN";
            IDD.DESCRIPCION = "Funciones";
            IDD.TIPO = "T";
        })) {
        return false;
    }
    return upsert(OID, OID.OIDLLAVE, [] {
        OID.OFICIO = "AUX";
        OID.IND_DESCR = "FUN";
        OID.TIPO = "T";
        OID.TEXTO =
            "Recibir, radicar y distribuir la correspondencia de la empresa; atender al "
            "público y las llamadas telefónicas; llevar la agenda de reuniones del área "
            "administrativa; archivar los documentos según las tablas de retención; "
            "elaborar cartas, actas e informes que le soliciten; controlar los pedidos de "
            "papelería y útiles de oficina, y apoyar a la coordinación en el trámite de "
            "las novedades de nómina y de las afiliaciones del personal.";
    });
}

bool make_documents_demo() {
    // The contract types and retirement reasons are the standard configuration's.
    return put_employee_documents() && put_retirement_reason() && put_average_concept() &&
           put_loan_receipt() && put_job_description();
}

}  // namespace demo
