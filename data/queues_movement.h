// The payroll run's queues of the employee being computed: the results recorded so far
// (GLO.QMLQ), the novelties loaded for the period (GLO.TAB_N), and the outside queue
// GLO.QPTOI whose current entry can keep an agreement in force. They are members of GLO.
#pragma once

#include <cstdint>

#include "runtime/dates.h"
#include "runtime/queue.h"
#include "runtime/text.h"

// One movement row recorded for the employee in the current period, in recording order.
// Only rows of status blank or "2" are copied here.
struct QmlqEntry {
    rt::String<4> CONCEPTO;
    double HORAS = 0;
    double VALOR = 0;
    double CANTIDAD = 0;
    // Year, year again, month and period run together; no writer of this system fills it.
    rt::String<12> PERIODO;
};

using QmlqQueue = rt::Queue<QmlqEntry>;

// One novelty admitted by the run for the employee, copied from the NVN field of the same
// name (N_PRESTAMO may hold the field plot instead, and ALTORIESGOPENSION comes from the
// employee). Kept in ascending order of concept.
struct TabNEntry {
    rt::CString<5> CONCEPTO;
    double HORAS = 0;
    double VALOR = 0;
    rt::CString<2> OPERACION;
    rt::CString<21> CCOSTO;
    rt::CString<13> N_PRESTAMO;
    rt::CString<4> CUOTA_P;
    rt::Date F_P_LIQ;
    rt::Date F_NOVEDAD;
    rt::CString<5> CPTO_ASOC;
    rt::CString<6> LABOR;
    rt::CString<5> TURNO;
    rt::CString<21> AREA;
    rt::CString<21> DPTO;
    rt::CString<21> OFICIO;
    rt::CString<21> GRUPO;
    rt::CString<21> SUBGRUPO;
    rt::CString<21> UBICACION;
    rt::CString<21> NIVEL;
    rt::CString<21> SUC_CIA;
    rt::CString<21> SECCION;
    rt::CString<21> DIVISION;
    rt::CString<21> SUBDIVISION;
    rt::CString<21> PROYECTO;
    rt::Date FECHAMONEDA;
    double TASA = 0;
    rt::CString<21> PRODUCTO;
    rt::CString<21> REL_LABORAL;
    rt::CString<21> REL_SINDICAL;
    rt::CString<21> CONVENIO;
    rt::CString<5> CPTCONVENIO;
    double BASE = 0;
    rt::Date FECHA_INICIO_DATE;
    rt::Time FECHA_INICIO_TIME;
    rt::Date FECHA_FINAL_DATE;
    rt::Time FECHA_FINAL_TIME;
    double PORC_F_SOLIDARIDAD = 0;
    double PORC_F_SUBSISTENCIA = 0;
    double PORCENTAJE = 0;
    std::uint8_t SAL_INT = 0;
    std::uint8_t TIPO_INCAPACIDAD = 0;
    double VALOR_F_SOLIDARIDAD = 0;
    double VALOR_F_SUBSISTENCIA = 0;
    std::uint8_t ALTORIESGOPENSION = 0;
    double CANTIDAD = 0;
    double DIAS = 0;
    std::int32_t CNSNVN = 0;
    // The recording through reported novelties moves the employee class into EMP too.
    rt::CString<21> CLASE_EMP;

    // Empties what a novelty adds to the movement row it becomes (its dates, fund shares,
    // percentage, integral-salary flag and incapacity kind), so that a row built after it
    // without a novelty of its own does not carry them.
    void clear_extras() {
        FECHA_INICIO_DATE = rt::no_date;
        FECHA_INICIO_TIME = rt::Time{};
        FECHA_FINAL_DATE = rt::no_date;
        FECHA_FINAL_TIME = rt::Time{};
        PORC_F_SOLIDARIDAD = 0;
        PORC_F_SUBSISTENCIA = 0;
        VALOR_F_SOLIDARIDAD = 0;
        VALOR_F_SUBSISTENCIA = 0;
        PORCENTAJE = 0;
        SAL_INT = 0;
        TIPO_INCAPACIDAD = 0;
    }
};

// The queue's key: the concept. Entries of one concept keep the order they were added in.
bool tabn_concept_less(const TabNEntry& a, const TabNEntry& b);
// The novelty in NVN's buffer into the entry, field by field (the employee's pension-risk
// mark is the caller's).
void fill_tabn_from_nvn(TabNEntry& t);

using TabNQueue = rt::Queue<TabNEntry>;

// The current entry of a queue kept outside the system. Only whether its code is blank
// matters here: a code keeps GLO.CONVENIO when payroll by agreements is off.
struct QptoiEntry {
    rt::CString<21> CODIGO;
};

using QptoiQueue = rt::Queue<QptoiEntry>;

// The buffer of the two run queues that keep the cents the rounding code "P" cut off: one
// for earnings, one for deductions. The run sets REDONDEO to 0 for each employee; the
// base-type policy reads it back as a base.
struct RemainderEntry {
    rt::CString<21> CODIGO;
    double REDONDEO = 0;
};

using RemainderQueue = rt::Queue<RemainderEntry>;
