#include "host/import/fields.h"

#include <string>
#include <string_view>
#include <vector>

#include "data/schema.h"
#include "electronic/annex.h"
#include "runtime/numbers.h"
#include "runtime/table.h"
#include "runtime/text.h"

namespace import {

namespace {

// The answers of a switch: yes or no (blank: no).
std::vector<Code> yes_no(const char* yes, const char* no) {
    return {{"S", yes}, {"N", no}};
}

// Every column of every layout. A layout's own rule goes before the one of any layout ("*").
// The groups of the electronic payroll document a concept may go to, and the mark of one
// left out.
std::vector<Code> electronic_groups() {
    std::vector<Code> codes;
    for (const electronic::Group& g : electronic::groups())
        codes.push_back({g.name, g.description});
    codes.push_back({electronic::kLeftOut, "no va al documento: no paga al empleado"});
    return codes;
}

const std::vector<FieldRule>& rules() {
    static const std::vector<FieldRule> all = {
        // Shared by every file that names them.
        {"*", "EMPLEADO", "el código del empleado en la compañía (el de EMP)"},
        {"*", "TIPO_NOM", "el tipo de nómina (TNM): `01` quincenal, `02` mensual"},
        {"*", "CLASE_NOM", "la clase de nómina del tipo (NOM), `01` en la configuración estándar"},
        {"*", "DESCRIPCION",
         "el nombre o la descripción, como la leen las pantallas y los reportes",
         "sin descripción"},
        {"*", "NOMBRE", "el nombre", "sin nombre"},
        {"*",
         "CDGCIA",
         "el código de la compañía en una instalación de varias",
         "la única compañía",
         {},
         true},
        {"*",
         "USUARIO",
         "el usuario que hizo el último cambio",
         "ninguno (lo pone el sistema)",
         {},
         true},
        {"*", "NROCONTRATO", "el número del contrato de trabajo al que pertenece la fila",
         "el contrato vigente del empleado"},
        {"*", "HRS_DIA", "las horas de un día de trabajo de la fila",
         "las del tipo de nómina (TNM.HRS_DIA, 8 en la configuración estándar)"},
        {"*", "DV", "el dígito de verificación del NIT (el que dan los pesos de la DIAN)",
         "sin dígito (los reportes lo calculan)"},
        {"*", "NIT", "el NIT, solo dígitos (el dígito de verificación va en DV)", "sin NIT"},
        {"*", "CIUDAD", "el municipio (CIU, código DIVIPOLA de cinco dígitos)", "sin municipio"},
        {"*", "CCOSTO", "el centro de costo (CCO) al que van sus valores en la contabilización",
         "ninguno"},
        {"*", "AREA", "el área de la compañía", "ninguna"},
        {"*", "DPTO", "el departamento de la compañía (su estructura, no el geográfico)",
         "ninguno"},
        {"*", "OFICIO", "el oficio o cargo", "ninguno"},
        {"*", "UBICACION", "la ubicación física", "ninguna"},
        {"*", "GRUPO", "el grupo de la estructura de la compañía", "ninguno"},
        {"*", "SUBGRUPO", "el subgrupo de la estructura", "ninguno"},
        {"*", "SECCION", "la sección de la estructura", "ninguna"},
        {"*", "NIVEL", "el nivel o escalafón", "ninguno"},
        {"*", "SUC_CIA", "la sucursal de la compañía (SUC) donde trabaja", "ninguna"},
        {"*", "DIVISION", "la división de la compañía", "ninguna"},
        {"*", "SUBDIVISION", "la subdivisión", "ninguna"},
        {"*", "PROYECTO", "el proyecto al que se carga", "ninguno"},
        {"*", "PRODUCTO", "el producto al que se carga", "ninguno"},
        {"*", "CLASE_EMP", "la clase de empleado que leen las variables de los conceptos",
         "ninguna"},
        {"*", "REL_LABORAL",
         "la relación laboral que leen las variables de los conceptos; la del salario integral "
         "del año (`INT` en la configuración estándar) hace integral el salario",
         "ordinaria"},
        {"*", "REL_SINDICAL", "la relación sindical (el sindicato, para la cuota sindical)",
         "no sindicalizado"},
        {"*", "TURNO", "el turno de trabajo", "ninguno"},
        {"*", "HORARIO", "el horario de trabajo", "ninguno"},
        {"*", "TP_CONTR",
         "el tipo de contrato (CTB): `TI` indefinido, `TF` término fijo, `OL` obra o labor...",
         "ninguno"},

        // EMP: the employees.
        {"EMP", "NOMBRE", "el nombre (o los nombres) del empleado"},
        {"EMP", "APELLIDO", "los apellidos del empleado"},
        {"EMP", "DOCTO_IDENT", "el número del documento de identidad (sin puntos)",
         "sin documento: la planilla PILA y los certificados no lo llevan"},
        {"EMP", "F_INGRESO", "el primer día del contrato"},
        {"EMP", "F_ANTIGUEDAD",
         "el día desde el que cuenta la antigüedad (vacaciones, cesantías, prima)", "F_INGRESO"},
        {"EMP", "F_RETIRO",
         "el último día de trabajo; la pone un retiro (`nomina retire`, archivo LQE), que "
         "escribe también la liquidación definitiva",
         "sin retiro"},
        {"EMP",
         "ESTADO",
         "si el empleado está activo o retirado: la nómina liquida solo a los activos (y al "
         "retirado en el periodo de su último día)",
         "activo",
         {{"A", "activo (se guarda en blanco, como lo lee la nómina)", ""},
          {"R", "retirado (lo pone un retiro, con F_RETIRO)"}}},
        {"EMP", "HORARIO", "el horario de trabajo que leen las variables de los conceptos",
         "ninguno"},
        {"EMP", "SUCURSAL", "la sucursal del banco de la cuenta de pago", "ninguna"},
        {"EMP", "BANCO", "el banco de la cuenta de pago (BCO, código de ACH Colombia)",
         "sin banco: se le paga por otra forma"},
        {"EMP", "CLASE_VAC", "la clase del calendario de vacaciones", "la general"},
        {"EMP", "CLASE", "la clase del empleado que leen las variables de convenio (relación CL)",
         "ninguna"},
        {"EMP", "TIPO_COTIZANTE",
         "el tipo de cotizante de la planilla PILA (TCOT): `01` dependiente, `19` aprendiz en "
         "etapa lectiva, `51` tiempo parcial; un subtipo tras un guion (`01-03`)",
         "dependiente sin subtipo para la nómina; la planilla lo pide"},
        {"EMP",
         "F_ULT_SALAR",
         "la fecha del salario vigente; la pone la importación de HSL",
         "la de HSL",
         {},
         true},
        {"EMP",
         "IND_P_LIQ",
         "si el empleado tiene pendiente su primera nómina; lo lleva la nómina",
         "lo decide la nómina por lo que ya le pagó (déjela en blanco)",
         {{"0", "ya recibió su primera nómina"}, {"1", "su primera nómina está pendiente"}},
         true},
        {"EMP",
         "JORNADA",
         "el tipo de jornada",
         "jornada completa",
         {{"P", "tiempo parcial: la nómina paga las horas de N_HRS_P"}}},
        {"EMP", "N_HRS_P", "las horas de un periodo de quien trabaja tiempo parcial (JORNADA `P`)",
         "ninguna: jornada completa"},
        {"EMP", "NROCONTRATO", "el número del contrato de trabajo vigente", "sin número"},
        {"EMP", "CLASE_DOCTO",
         "la clase del documento de identidad (DCT): `C` cédula de ciudadanía, `E` de "
         "extranjería, `T` tarjeta de identidad, `P` pasaporte...",
         "cédula de ciudadanía en la planilla PILA"},
        {"EMP", "TELEFONO", "el teléfono de la casa", "ninguno"},
        {"EMP", "F_NACE", "la fecha de nacimiento", "sin fecha"},
        {"EMP", "EXTENSION", "la extensión del teléfono de la oficina", "ninguna"},
        {"EMP", "CIUDAD", "el municipio donde vive (CIU)", "sin municipio"},
        {"EMP", "CIUDAD_N",
         "el municipio donde nació (CIU; `VE000` un país de afuera): la planilla PILA toma por "
         "extranjero a quien nació en otro país",
         "sin municipio"},
        {"EMP", "VAR_TRA_01",
         "una variable libre del empleado que una política de un concepto lee por su número "
         "(de 01 a 10)",
         "cero"},
        {"EMP", "VAR_TRA_02", "variable libre 02 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_03", "variable libre 03 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_04", "variable libre 04 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_05", "variable libre 05 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_06", "variable libre 06 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_07", "variable libre 07 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_08", "variable libre 08 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_09", "variable libre 09 (VAR_TRA_01)", "cero"},
        {"EMP", "VAR_TRA_10", "variable libre 10 (VAR_TRA_01)", "cero"},
        {"EMP", "TERCERO", "el tercero (PRO) por el que se le paga, si no es él mismo", "él mismo"},
        {"EMP", "FORMAPAGO", "la forma de pago (consignación, cheque, efectivo)",
         "la de la nómina"},
        {"EMP", "CTA_BCO", "el número de la cuenta de pago", "sin cuenta"},
        {"EMP", "CDG_CCF", "la caja de compensación familiar (CCF) a la que está afiliado",
         "sin caja (el aprendiz en etapa lectiva)"},
        {"EMP", "FACT_PREST", "el factor prestacional de un salario integral, en %",
         "el del año (30 %)"},
        {"EMP",
         "ALTORIESGOPENSION",
         "si trabaja en una actividad de alto riesgo para la pensión (Decreto 2090 de 2003)",
         "no",
         {{"0", "no"}, {"1", "sí: la planilla lo declara en alto riesgo"}}},
        {"EMP", "F_VCMT_CONTR",
         "el vencimiento de un contrato a término fijo o el fin esperado de una obra o labor; "
         "la indemnización paga el tiempo que faltaba",
         "sin vencimiento (indefinido)"},
        {"EMP",
         "PROCEDIMTO",
         "el procedimiento de la retención en la fuente",
         "sin retención",
         {{"1", "procedimiento 1: por la tabla del art. 383 del Estatuto Tributario"},
          {"2", "procedimiento 2: por el porcentaje fijo de PORC_RFTE"}}},
        {"EMP", "PORC_RFTE", "el porcentaje fijo de retención del procedimiento 2", "cero"},
        {"EMP", "IDEMPLEADOOR",
         "el otro código de una persona que la compañía paga con varios códigos", "ninguno"},
        {"EMP", "F_JUBILADO", "la fecha en que se pensionó", "no está pensionado"},
        {"EMP", "FCH_L50",
         "la fecha en que pasó a la consolidación anual de cesantías (Ley 50 de 1990)",
         "siempre en ella"},
        {"EMP", "DIAS_PRUEBA", "los días del periodo de prueba del contrato",
         "sin periodo de prueba"},
        {"EMP", "P_CARGO", "las personas a su cargo (dependientes de la retención en la fuente)",
         "ninguna"},
        {"EMP", "BANCO_G", "el banco de una segunda cuenta", "ninguna"},
        {"EMP", "SUCURSAL_G", "la sucursal de la segunda cuenta", "ninguna"},
        {"EMP", "CTA_BCO_G", "el número de la segunda cuenta", "ninguna"},
        {"EMP", "CIUDAD_TRABAJA", "el municipio donde trabaja (CIU)", "el de la sucursal"},
        {"EMP",
         "SEXO",
         "el sexo, que leen las licencias de maternidad y paternidad y la planilla",
         "sin dato",
         {{"F", "mujer"}, {"M", "hombre"}}},
        {"EMP", "EXPEDIDO_EN", "el municipio donde se expidió el documento (CIU)", "sin municipio"},
        {"EMP", "EST_CIVIL", "el estado civil", "sin dato"},
        {"EMP", "GRUPO_RH", "el grupo sanguíneo y el factor RH (`O+`)", "sin dato"},
        {"EMP", "JEFE_INMEDIATO", "el código de empleado de su jefe inmediato", "ninguno"},
        {"EMP", "E_MAIL", "el correo electrónico al que van sus desprendibles", "ninguno"},
        {"EMP", "CELULAR", "el teléfono celular", "ninguno"},
        {"EMP", "BARRIO", "el barrio donde vive", "ninguno"},
        {"EMP", "DIRECCION", "la dirección de la casa", "ninguna"},
        {"EMP", "DIR_OFC", "la dirección de la oficina", "ninguna"},
        {"EMP", "TELE_OFC", "el teléfono de la oficina", "ninguno"},
        {"EMP", "DISTRITO", "el distrito militar de la libreta", "ninguno"},
        {"EMP", "LIBRETA", "el número de la libreta militar", "ninguna"},
        {"EMP", "CARNET_EMPR", "si tiene carné de la empresa", "no", {{"S", "sí"}, {"N", "no"}}},
        {"EMP",
         "TIPO_CTA",
         "el tipo de la cuenta de pago",
         "ahorros",
         {{"A", "ahorros"}, {"C", "corriente"}}},
        {"EMP",
         "PROP_CTA",
         "si la cuenta de pago es del propio empleado",
         "suya",
         {{"1", "suya"}, {"0", "de otro (el tercero de TERCERO)"}}},
        {"EMP",
         "F_ULT_RETIRO",
         "el último retiro de un empleado que reingresó",
         "ninguno",
         {},
         true},
        {"EMP", "F_VAC", "el último día de vacaciones que la nómina le pagó", "ninguno", {}, true},
        {"EMP",
         "CES_SIGRAV",
         "las cesantías gravadas acumuladas de un sistema anterior",
         "cero",
         {},
         true},
        {"EMP",
         "CES_NOGRAV",
         "las cesantías no gravadas acumuladas de un sistema anterior",
         "cero",
         {},
         true},
        {"EMP", "NRO_HIJOS", "el número de hijos (el subsidio familiar)", "ninguno"},
        {"EMP", "EST_SBF", "el estado del subsidio familiar en la caja", "ninguno", {}, true},
        {"EMP", "SLD_CCF", "el saldo del subsidio familiar en la caja", "cero", {}, true},
        {"EMP",
         "IND_RETROACT",
         "la marca de un retroactivo de salario pendiente",
         "ninguno",
         {},
         true},
        {"EMP", "E_MAIL2", "un segundo correo electrónico", "ninguno"},

        // HSL: the salary history.
        {"HSL", "F_AUMENTO", "el primer día en que rige el salario de la fila"},
        {"HSL", "SALARIO_MES",
         "el salario del mes, como se pacta (la tabla guarda el del periodo)"},
        {"HSL", "COD_MOTIVO", "el motivo del cambio, un código de la oficina", "sin motivo"},
        {"HSL", "N_HRS_P", "las horas de un periodo de un salario de tiempo parcial",
         "ninguna: jornada completa"},
        {"HSL", "FACT_PREST", "el factor prestacional de un salario integral, en %",
         "el del año (30 %)"},
        {"HSL", "OTRAMND", "si el salario se pactó en otra moneda: distinto de 0, en la de MONEDA",
         "en pesos"},
        {"HSL", "MONEDA", "la moneda de un salario en otra moneda", "pesos"},
        {"HSL",
         "POLITICA",
         "la política que convierte un salario en otra moneda",
         "ninguna",
         {},
         true},
        {"HSL",
         "TPSALARIO",
         "el tipo de salario; es integral por REL_LABORAL del empleado, y esta marca, si se "
         "da, dice lo mismo",
         "lo dice REL_LABORAL del empleado",
         {{"N", "ordinario"},
          {"I", "integral"},
          {"F", "flexible: parte del salario en conceptos fijos"},
          {"M", "ordinario que descuenta del básico el tiempo no trabajado"},
          {"D", "ordinario (marca de un sistema anterior)"},
          {"C", "ordinario (marca de un sistema anterior)"},
          {"H", "ordinario (marca de un sistema anterior)"}}},
        {"HSL", "CNSEMD", "la carga docente del empleado", "ninguna", {}, true},
        {"HSL", "POLITICAEMD", "la política de la carga docente", "ninguna", {}, true},
        {"HSL",
         "CNSEMPB",
         "el juego de conceptos fijos de un salario flexible",
         "ninguno",
         {},
         true},
        {"HSL", "PLUS", "un valor adicional pactado con el salario", "cero"},
        {"HSL", "PORCDESAL", "el porcentaje del salario que se paga", "todo"},
        {"HSL",
         "SALARIOFIJO",
         "la marca de salario fijo de un sistema anterior",
         "ninguna",
         {},
         true},
        {"HSL", "TIPOCREA", "cómo se creó la fila", "por importación", {}, true},
        {"HSL", "MNJ_TOPE", "si el salario tiene un tope (TOPE_SAL)", "sin tope", {}, true},
        {"HSL", "TOPE_SAL", "el tope del salario", "sin tope", {}, true},
        {"HSL", "CPT_TOPE", "el concepto del tope", "ninguno", {}, true},
        {"HSL", "HRS_DIA", "las horas del día de trabajo con este salario",
         "las del tipo de nómina"},

        // ESE: the affiliations.
        {"ESE", "DOCTO_IDENT", "el documento del empleado, como lo tiene la administradora",
         "el de EMP"},
        {"ESE", "EMP_SS", "la administradora (ESS): la EPS, el fondo de pensiones, la ARL"},
        {"ESE", "SUCURSAL", "la sucursal de la compañía (SUC) con que se declara la afiliación",
         "la principal"},
        {"ESE", "SERVICIO",
         "el servicio de la afiliación (SER): `SA` salud, `PE` pensión, `RP` "
         "riesgos laborales"},
        {"ESE",
         "SAL_FIJO",
         "si el salario que se reporta es fijo o variable",
         "fijo",
         {{"1", "fijo"}, {"2", "variable"}}},
        {"ESE", "SAL_REP", "el salario del mes que se reporta a la administradora",
         "el de la nómina"},
        {"ESE",
         "ESTADO",
         "si la afiliación está vigente",
         "vigente",
         {{"A", "vigente (se guarda en blanco)", ""}, {"R", "retirada"}}},
        {"ESE",
         "MNJACAI",
         "si la afiliación de pensión es del régimen de ahorro individual de "
         "la ley que la marca",
         "no",
         {{"1", "sí"}, {"0", "no"}},
         true},
        {"ESE", "CODIGOACAI", "el código de esa ley en la administradora", "ninguno", {}, true},
        {"ESE", "CODIGO_CT",
         "el centro de trabajo y su clase de riesgo (CTR) de la afiliación de "
         "riesgos laborales",
         "ninguno (obligatorio en RP)"},
        {"ESE",
         "SAL_ANT",
         "el salario reportado antes de la última variación permanente",
         "ninguno",
         {},
         true},
        {"ESE", "F_VIGENCIA", "desde cuándo rige el salario reportado", "desde siempre"},
        {"ESE",
         "SAL_INT",
         "si la afiliación aporta sobre un salario integral (dice lo mismo que "
         "el empleado)",
         "lo dice el empleado",
         {{"S", "salario integral"}, {"N", "salario ordinario"}}},
        {"ESE", "COT_VOLAF", "el aporte voluntario del afiliado al mes", "ninguno"},
        {"ESE", "COT_VOLAP", "el aporte voluntario del empleador al mes", "ninguno"},

        // NVN: the payroll novelties.
        {"NVN", "ANO", "el año del periodo de nómina de la novedad"},
        {"NVN", "MES", "el mes del periodo (1 a 12)"},
        {"NVN", "PERIODO", "el periodo del mes (`1` la primera quincena, `2` la segunda)"},
        {"NVN", "CONCEPTO", "el concepto que la paga o la descuenta (CPT)"},
        {"NVN", "CANTIDAD", "la cantidad (días, unidades) de la novedad", "cero"},
        {"NVN", "HORAS", "las horas de la novedad (horas extras, recargos)", "cero"},
        {"NVN", "VALOR",
         "el valor de la novedad (una comisión, un descuento; el porcentaje de un "
         "embargo)",
         "cero"},
        {"NVN",
         "OPERACION",
         "qué hace la nómina con la novedad",
         "se paga",
         {{"7", "se paga"},
          {"8", "se paga"},
          {"2", "queda pendiente"},
          {"5", "se deja por fuera"}}},
        {"NVN", "ENVIO", "el lote que la trajo", "ninguno", {}, true},
        {"NVN", "F_P_LIQ", "el día en que se paga", "el del periodo", {}, true},
        {"NVN", "F_NOVEDAD", "el día de la novedad, dentro de su periodo"},
        {"NVN", "CCOSTO", "el centro de costo de la novedad (CCO)", "el del empleado"},
        {"NVN", "AREA", "el área de la novedad", "la del empleado"},
        {"NVN", "DPTO", "el departamento de la novedad", "el del empleado"},
        {"NVN", "OFICIO", "el oficio de la novedad", "el del empleado"},
        {"NVN", "TURNO", "el turno de la novedad", "el del empleado"},
        {"NVN", "HORARIO", "el horario de la novedad", "el del empleado"},
        {"NVN", "TP_CONTR", "el tipo de contrato de la novedad", "el del empleado"},
        {"NVN", "N_PRESTAMO",
         "el préstamo, el ahorro o la orden de embargo (por su código) que la novedad descuenta",
         "ninguno"},
        {"NVN", "CUOTA_P", "el número de la cuota del préstamo", "la siguiente"},
        {"NVN", "CPTO_ASOC", "un concepto asociado a la novedad", "ninguno", {}, true},
        {"NVN", "LABOR", "el código de la labor (destajo)", "ninguno"},
        {"NVN", "SUERTE", "el lote o la suerte de una finca (labores del campo)", "ninguno"},
        {"NVN", "REMISION", "la remisión que la respalda", "ninguna"},
        {"NVN", "CONVENIO", "el convenio de la novedad", "ninguno", {}, true},
        {"NVN", "CPTCONVENIO", "el concepto del convenio, o una observación de la novedad",
         "ninguna"},
        {"NVN", "CNSEMPZ", "el contrato del convenio del empleado", "ninguno", {}, true},
        {"NVN",
         "NUMERONVP",
         "el número de una novedad pendiente que esta continúa",
         "ninguna",
         {},
         true},
        {"NVN",
         "FECHAMONEDA",
         "la fecha de la tasa de cambio de un valor en otra moneda",
         "ninguna",
         {},
         true},
        {"NVN", "TASA", "la tasa de cambio", "ninguna", {}, true},
        {"NVN", "BASE", "la base de la novedad", "la del concepto", {}, true},
        {"NVN", "FECHA_INICIO", "el comienzo (fecha y hora) de unas horas", "ninguno"},
        {"NVN", "FECHA_FINAL", "el fin (fecha y hora) de unas horas", "ninguno"},
        {"NVN",
         "PORC_F_SOLIDARIDAD",
         "la parte de solidaridad del fondo de solidaridad pensional, %",
         "la de la ley",
         {},
         true},
        {"NVN",
         "PORC_F_SUBSISTENCIA",
         "la parte de subsistencia del fondo, %",
         "la de la ley",
         {},
         true},
        {"NVN", "PORCENTAJE", "un porcentaje de la novedad", "ninguno"},
        {"NVN",
         "SAL_INT",
         "la marca de salario integral que la nómina pone",
         "la del empleado",
         {},
         true},
        {"NVN",
         "TIPO_INCAPACIDAD",
         "el tipo de incapacidad que la nómina pone",
         "ninguno",
         {},
         true},
        {"NVN",
         "VALOR_F_SOLIDARIDAD",
         "la parte de solidaridad del valor",
         "la que dé la nómina",
         {},
         true},
        {"NVN",
         "VALOR_F_SUBSISTENCIA",
         "la parte de subsistencia del valor",
         "la que dé la nómina",
         {},
         true},
        {"NVN", "DIAS", "los días de la novedad", "cero"},
        {"NVN", "NUMERO",
         "el número que distingue dos novedades del mismo concepto y día (1, 2...)"},
        {"NVN", "MES_CONTABLE", "el mes contable del periodo", "el del periodo", {}, true},
        {"NVN",
         "HORAS_ORIG",
         "las horas con que llegó la novedad, mientras una liquidación las "
         "cambió",
         "ninguna",
         {},
         true},
        {"NVN",
         "HORAS_CAMB",
         "si una liquidación cambió las horas",
         "no",
         {{"0", "no"}, {"1", "sí: HORAS_ORIG tiene las de la novedad"}},
         true},

        // APE: the absences.
        {"APE", "N_AUSENCIA", "el número de la ausencia"},
        {"APE", "AUSENCIA", "el tipo de ausencia (APT): `LN` licencia no remunerada, `LU` luto..."},
        {"APE", "F_INI", "el primer día de la ausencia"},
        {"APE", "HORAS", "las horas de la ausencia: un día por cada jornada (HRS_DIA)"},
        {"APE", "ACUM_PAG", "las horas ya pagadas o descontadas de ella", "ninguna", {}, true},
        {"APE", "FINIR", "el primer día real, si no es F_INI", "F_INI", {}, true},
        {"APE", "HRS_DIA", "las horas de un día de la ausencia", "las del tipo de nómina"},
        {"APE",
         "COMPENSADA",
         "si la ausencia es tiempo compensado",
         "no",
         {{"0", "no"}, {"1", "sí"}}},

        // INE: the incapacities.
        {"INE", "N_INCAPC", "el número de la incapacidad (el del certificado)"},
        {"INE", "F_INI", "el primer día de la incapacidad"},
        {"INE", "F_FIN", "el último día de la incapacidad"},
        {"INE", "INCAPC",
         "el tipo de incapacidad (INC): `EG` enfermedad general, `MA` maternidad..."},
        {"INE",
         "TIPO_I",
         "si es la prórroga de otra (no paga de nuevo los días del empleador)",
         "una incapacidad inicial",
         {{"P", "prórroga"}}},
        {"INE", "FECHA_ANT", "el primer día de la incapacidad que la prórroga continúa", "ninguna"},
        {"INE", "FINIR", "el primer día real, si no es F_INI", "F_INI", {}, true},
        {"INE", "HRS_DIA", "las horas de un día de la incapacidad", "las del tipo de nómina"},

        // VAC: the vacations.
        {"VAC", "ANO", "el año del registro (con CNS, el orden en que se leen)"},
        {"VAC", "CNS", "el consecutivo del registro dentro del año (1, 2...)"},
        {"VAC", "F_SAL_P", "el día de salida programado", "sin programar"},
        {"VAC", "DIAS_VAC", "los días hábiles de vacaciones", "cero"},
        {"VAC", "F_SAL_R", "el primer día real de vacaciones", "todavía no sale"},
        {"VAC", "F_REG_R", "el día en que regresa, el primero de trabajo después",
         "todavía no regresa"},
        {"VAC",
         "ESTADO",
         "en qué va la vacación",
         "la nómina no la lee",
         {{"1", "por pagar: la nómina la paga en su periodo"},
          {"2", "pagada"},
          {"3", "disfrutada y cerrada"}}},
        {"VAC", "IND_SUSP", "si se suspendió", "no", {{"1", "suspendida"}}},
        {"VAC",
         "IND_DINERO",
         "si días de ella se pagan en dinero (DIAS_DIN)",
         "no",
         {{"1", "días pagados en dinero"}}},
        {"VAC", "DIAS_DIN", "los días pagados en dinero", "ninguno"},
        {"VAC", "F_ID", "el primer día que se paga en dinero", "ninguno"},
        {"VAC", "F_FD", "el último día que se paga en dinero", "ninguno"},
        {"VAC",
         "INDPER",
         "si la vacación ya se pagó en un periodo de nómina; lo lleva la nómina",
         "lo decide el periodo en que la nómina ya la pagó (ANOP, MESP, PRDP; déjela en blanco)",
         {{"1", "pagada en el periodo de ANOP, MESP y PRDP"}},
         true},
        {"VAC", "ANOP", "el año del periodo que la paga", "el de su salida"},
        {"VAC", "MESP", "el mes del periodo que la paga", "el de su salida"},
        {"VAC", "PRDP", "el periodo del mes que la paga", "el de su salida"},
        {"VAC", "DIAS_T", "los días del derecho ya tomados antes de este registro", "ninguno"},
        {"VAC", "FSALR", "el segundo día de salida de unas vacaciones en dos partes",
         "una sola parte"},
        {"VAC", "DIAS_P", "los días programados", "ninguno"},
        {"VAC",
         "INDIAD",
         "la marca de un registro de días adicionales",
         "vacaciones ordinarias",
         {},
         true},
        {"VAC", "NROCONTRATO", "el contrato al que pertenece el registro", "el vigente"},
        {"VAC",
         "TIPO_PAG",
         "la forma de pago",
         "todos los conceptos",
         {{"S", "sin los conceptos restringidos"}}},
        {"VAC", "FLIMITE", "el día límite de un registro de días adicionales", "ninguno", {}, true},
        {"VAC", "F_REG_P", "el día de regreso programado", "sin programar"},
        {"VAC", "DIAS_DINERO", "los días del derecho pagados en dinero", "ninguno"},

        // MSP: the loans.
        {"MSP", "N_PRESTAMO", "el número del préstamo (el que nombran las novedades)"},
        {"MSP", "EMPLEADO", "el empleado que lo recibe (EMP)"},
        {"MSP", "CLASE_PRE",
         "la clase de préstamo (CMP; `docs/standard-configuration.md`, «Las clases de "
         "préstamo»): dice el concepto que descuenta la cuota"},
        {"MSP", "DESCRIPCION", "para qué es el préstamo", "sin descripción"},
        {"MSP", "F_PRESTAMO", "el día del préstamo", "sin fecha"},
        {"MSP", "F_APROBADO", "el día en que se aprobó", "sin fecha"},
        {"MSP", "F_INICIO", "el día de la primera cuota", "el primer periodo que lo lea"},
        {"MSP", "VALOR", "el valor prestado", "cero"},
        {"MSP", "MONTO_T", "el total por devolver (con los intereses)", "VALOR"},
        {"MSP", "CUOTA", "la cuota de cada periodo", "cero: no se descuenta"},
        {"MSP", "VLR_SOLICITA", "el valor pedido", "cero"},
        {"MSP", "ACUM_PAG",
         "lo ya pagado, también en el sistema anterior (no más que MONTO_T); cada cierre le suma "
         "lo descontado",
         "nada"},
        {"MSP", "ACUM_SEG", "el seguro ya pagado", "nada"},
        {"MSP", "F_ULT_DSCTO", "el día del último descuento", "ninguno", {}, true},
        {"MSP", "F_ULT_INT", "el día del último cobro de intereses", "ninguno", {}, true},
        {"MSP", "PLAZO", "el número de cuotas", "sin plazo"},
        {"MSP", "POR_INTERES", "el interés por periodo, %", "sin interés"},
        {"MSP", "VLR_SEGURO", "el seguro de cada cuota", "sin seguro"},
        {"MSP", "TIPO_NOM", "el tipo de nómina que lo descuenta", "el del empleado"},
        {"MSP", "CLASE_NOM", "la clase de nómina que lo descuenta", "la del empleado"},
        {"MSP", "ESTADO",
         "el estado del préstamo: `1` vigente, se descuenta; `2` pagado (lo pone el cierre que lo "
         "termina de pagar)",
         "no se descuenta"},
        {"MSP", "IND_PAG", "si el valor ya se le entregó", "no", {{"1", "entregado"}}},
        {"MSP", "FORMAPAGO", "cómo se le entregó el valor", "ninguna"},
        {"MSP", "REMISION", "el documento que respalda el préstamo", "ninguno"},
        {"MSP", "USUARIO", "el usuario que lo registró", "ninguno"},
        {"MSP", "OBSERVACION", "una observación", "ninguna"},
        {"MSP", "TP_AMORTIZA", "la clase de amortización", "cuota fija", {}, true},
        {"MSP", "ACUM_IM", "los intereses de mora cobrados", "nada", {}, true},
        {"MSP", "ACUM_IC", "los intereses corrientes cobrados", "nada", {}, true},
        {"MSP",
         "CALENDAR",
         "cómo se cuenta la mora: `C` en meses comerciales de 30 días",
         "días calendario",
         {},
         true},
        {"MSP", "I", "el interés al año, %", "sin interés", {}, true},
        {"MSP",
         "AMORTIZACION",
         "los días de un periodo de amortización (30: mensual)",
         "los del "
         "periodo",
         {},
         true},
        {"MSP", "PER_I", "los días de un periodo de intereses", "los del periodo", {}, true},
        {"MSP", "PER_GR_K", "los periodos de gracia del capital", "ninguno", {}, true},
        {"MSP", "PROVEEDOR", "el tercero (PRO) que hizo el préstamo, si no es la compañía",
         "la compañía"},
        {"MSP", "CUOTAS_PAG",
         "las cuotas ya descontadas, también en el sistema anterior (no más que PLAZO); cada "
         "cierre le suma una",
         "ninguna"},
        {"MSP", "NRO_REL", "las cuotas ya descontadas, como un número", "ninguna", {}, true},

        // ACU: the history of the former system.
        {"ACU", "CONCEPTO",
         "el concepto que pagó o descontó (CPT): el del sistema por el mismo pago, que los "
         "promedios leen (`0001` salario básico, `0033` recargo nocturno, `0101` comisiones...)"},
        {"ACU", "ANO", "el año del mes, cuatro cifras"},
        {"ACU", "MES",
         "el mes, dos cifras (`01` a `12`), anterior a la primera nómina en el sistema y no "
         "anterior al ingreso"},
        {"ACU", "PERIODO",
         "el periodo: la historia va por mes, siempre `1` (el mes entero; los acumulados que "
         "`export` escribe de las quincenas cerradas en el sistema llevan la suya)"},
        {"ACU", "CANTIDAD", "la cantidad (días, unidades) del mes", "cero"},
        {"ACU", "HORAS", "las horas del mes (las de los recargos, las extras)", "cero"},
        {"ACU", "VALOR", "lo pagado (o descontado) en el mes por el concepto, en pesos"},
        {"ACU", "TIPO_NOM", "el tipo de nómina (TNM) del empleado", "el del empleado", {}, true},
        {"ACU", "CLASE_NOM", "la clase de nómina (NOM) del empleado", "la del empleado", {}, true},
        {"ACU",
         "FECHA_INICIO",
         "el primer día de lo acumulado, dentro del mes",
         "el primer día del mes",
         {},
         true},
        {"ACU",
         "FECHA_FINAL",
         "el último día de lo acumulado, dentro del mes",
         "el último día del mes",
         {},
         true},
        {"ACU",
         "F_P",
         "el día por el que los promedios toman el mes, dentro del mes",
         "el último día del mes",
         {},
         true},
        {"ACU",
         "HRS_DIA",
         "las horas de un día de trabajo del mes",
         "las del tipo de nómina del empleado (TNM.HRS_DIA)",
         {},
         true},

        // CES: the severance history.
        {"CES", "F_LIQ",
         "el día de la consolidación o del pago; una consolidación (CES_CON) es la del 31 de "
         "diciembre de su año, no antes del ingreso"},
        {"CES",
         "ESTADO",
         "qué es la fila",
         nullptr,
         {{"2", "consolidada, con sus intereses por pagar"},
          {"3", "consolidada con sus intereses pagados, o un pago"}}},
        {"CES", "SAL_PRO_CES",
         "el salario del mes con que se consolidó (con el auxilio de "
         "transporte)",
         "cero"},
        {"CES", "TIEMPO", "los días consolidados", "cero"},
        {"CES", "DIAS_AUSE", "los días de ausencia descontados", "cero"},
        {"CES", "CES_CON", "las cesantías consolidadas", "cero"},
        {"CES", "CES_PAG", "lo pagado de ellas (un anticipo, un pago parcial)", "nada"},
        {"CES", "INT_CON", "los intereses de la consolidación (12 % al año)", "cero"},
        {"CES", "INT_PAG", "los intereses pagados", "nada"},
        {"CES", "FONDO", "el fondo de cesantías (ESS) al que se consignaron",
         "sin consignar: la "
         "liquidación las paga"},

        // LQE: the retirements.
        {"LQE", "F_RETIRO", "el último día de trabajo"},
        {"LQE", "MOT_RETIRO",
         "el motivo del retiro (MTR): `01` despido sin justa causa, `02` despido con justa "
         "causa, `03` renuncia voluntaria... (`nomina retire --ayuda` los lista)"},
        {"LQE",
         "JUSTA_CAUSA",
         "si el contrato terminó con justa causa (el motivo que dice la suya, como `02`, manda)",
         "sin justa causa",
         {{"S", "con justa causa"}, {"N", "sin justa causa"}}},
        {"LQE", "OBSERVACION", "una observación que va con la liquidación", "ninguna"},

        // The reference data.
        {"DCT", "CLASE_DOCTO", "la clase de documento, como la nombra EMP.CLASE_DOCTO"},
        {"DCT", "COD_PILA", "el tipo de documento en la planilla PILA (`CC`, `CE`, `TI`...)",
         "sin código: la planilla no lo lleva"},
        {"CIU", "CIUDAD", "el código DIVIPOLA del municipio, o el del país seguido de `000`"},
        {"CIU", "DPTO", "el departamento (DEP) del municipio"},
        {"PAIS", "PAIS", "el código de dos letras del país (ISO 3166-1)"},
        {"PAIS",
         "IDLOCAL",
         "si es el país de la instalación",
         "no",
         {{"0", "otro país"}, {"1", "el propio (Colombia)"}}},
        {"DEP", "DPTO", "el código del departamento (DIVIPOLA) o el de dos letras de otro país"},
        {"DEP", "PAIS", "el país (PAIS) del departamento"},
        {"BCO", "BANCO", "el código del banco en ACH Colombia"},
        {"NELC", "CONCEPTO", "el concepto de la oficina (CPT)"},
        {"NELC", "GRUPO", "el grupo del documento de nómina electrónica que recibe sus valores",
         nullptr, electronic_groups()},
        {"NELC", "DESCRIPCION", "el texto de un «otro concepto» en el documento",
         "la descripción del concepto"},
        {"ESS", "EMP_SS", "el código de la administradora, el que nombran las afiliaciones"},
        {"ESS", "SAL_MINIMO", "la base mínima de cotización, en salarios mínimos", "uno"},
        {"ESS",
         "REDONDEO_IBC",
         "cómo se redondea la base de cotización",
         "sin redondear",
         {{"U", "al peso por encima"},
          {"D", "a la decena por encima"},
          {"C", "a la centena por encima"},
          {"M", "al mil por encima"},
          {"E", "como manda la planilla (el peso por encima)"}}},
        {"ESS",
         "REDONDEO_APT",
         "cómo se redondea el aporte (los valores de REDONDEO_IBC)",
         "sin redondear",
         {{"U", "al peso por encima"},
          {"D", "a la decena por encima"},
          {"C", "a la centena por encima"},
          {"M", "al mil por encima"},
          {"E", "como manda la planilla (la centena por encima)"}}},
        {"ESS",
         "REDONDEO_FND",
         "cómo se redondea el fondo de solidaridad (los de REDONDEO_IBC)",
         "sin redondear",
         {{"U", "al peso por encima"},
          {"D", "a la decena por encima"},
          {"C", "a la centena por encima"},
          {"M", "al mil por encima"},
          {"E", "como manda la planilla"}}},
        {"ESS", "INDAPV", "la marca de los aportes voluntarios que se reportan aparte", "ninguna"},
        {"ESS", "IDEN_ADM", "el NIT de la administradora", "sin NIT"},
        {"ESS", "NOMBRE", "la razón social de la administradora", "la descripción"},
        {"ESS", "CODIGO", "el código de la administradora en la planilla PILA", "EMP_SS"},
        {"ESS",
         "FMT_ARCH",
         "el formato de su medio magnético (el nombre de su biblioteca)",
         "el que le dio `init`, `PLBASE` (una línea por registro y los totales); una "
         "administradora nueva sin formato no escribe su medio magnético y es una falla",
         {},
         true},
        {"ESS",
         "NOMB_ARCH",
         "la raíz del nombre del archivo de su medio magnético",
         "la que le dio `init`, su código EMP_SS",
         {},
         true},
        {"CCF", "CDG_CCF", "el código de la caja, el que nombra EMP.CDG_CCF"},
        {"CCF", "DSC_CCF", "el nombre de la caja"},
        {"CCF", "PORC_CCF", "el aporte a la caja, % del salario", "el de la ley (4 %)"},
        {"CCF", "IDTERCERO", "el código de la caja en la planilla PILA", "ninguno"},
        {"CCF", "CIU_UBC", "el municipio de su sede (CIU)", "ninguno"},
        {"TCOT", "TIPO_COTIZANTE",
         "el tipo (`12`) o el tipo con su subtipo (`01-01`), el código "
         "que nombra EMP"},
        {"TCOT", "COD_TIPO", "el tipo en la planilla (`01`, `12`, `19`...): dos dígitos"},
        {"TCOT", "COD_SUBTIPO", "el subtipo en la planilla (`00`: ninguno)", "ninguno"},
        {"TCOT",
         "PENSIONADO",
         "si el tipo es de un pensionado (su planilla es la de pensionados)",
         "no",
         {{"0", "no"}, {"1", "pensionado"}}},
        {"TCOT",
         "COMPARTIDA",
         "si es una pensión compartida",
         "no",
         {{"0", "no"}, {"1", "compartida"}}},
        {"TCOT", "TOPE_SMLV", "el tope de la base, en salarios mínimos", "el de la ley (25)"},
        {"TCOT",
         "COT_PARAFISCALES",
         "si aporta a la caja, al SENA y al ICBF",
         "no",
         {{"1", "aporta a la caja, al SENA y al ICBF"}, {"0", "no"}}},
        {"TCOT",
         "PEN_RES_EXT",
         "si es un pensionado residente en el exterior",
         "no",
         {{"0", "no"}, {"1", "sí"}}},
        {"TCOT",
         "PEN_PAG_EXT",
         "si la pensión se paga en el exterior",
         "no",
         {{"0", "no"}, {"1", "sí"}}},
        {"TCOT",
         "SALUD",
         "lo que aporta a salud",
         "compartida",
         {{"S", "compartida con el trabajador"}, {"E", "solo del empleador"}, {"N", "no aporta"}}},
        {"TCOT", "PENSION", "si aporta a pensión", "aporta", yes_no("aporta", "no aporta")},
        {"TCOT", "RIESGOS", "si aporta a riesgos laborales", "aporta",
         yes_no("aporta", "no aporta")},
        {"TCOT", "CAJA",
         "si aporta a la caja de compensación (no el aprendiz en etapa lectiva ni los estudiantes "
         "20 y 23)",
         "aporta", yes_no("aporta a la caja de compensación", "no aporta")},
        {"TCOT", "PRESTACIONES",
         "si su trabajador causa cesantías, sus intereses y prima (no el aprendiz en etapa "
         "lectiva)",
         "los causa",
         yes_no("causa cesantías, sus intereses y prima de servicios", "no los causa")},
        {"TCOT", "F_DESDE", "el primer día de los periodos en que el tipo se declara",
         "sin límite"},
        {"TCOT", "F_HASTA", "el último día de esos periodos, no antes de F_DESDE", "sin límite"},
        {"RLG", "CLAVE",
         "el recargo, una palabra: `HED` hora extra diurna, `HEN` hora extra nocturna, `RN` "
         "recargo nocturno, `RDF` dominical y festivo, `INI_NOCHE` la hora en que empieza la "
         "jornada nocturna, `HORAS_MES` las horas del mes de la jornada máxima; las que "
         "empiezan por `RTF_` son valores de la retención en la fuente (topes en UVT)"},
        {"RLG", "F_DESDE", "el primer día en que rige"},
        {"RLG", "VALOR",
         "el porcentaje de la hora ordinaria (la hora del día para INI_NOCHE, las horas del mes "
         "para HORAS_MES, las UVT o el porcentaje para las claves `RTF_`)"},
        {"RLG", "FUENTE", "la ley que lo fija", "ninguna"},
        {"SER", "SERVICIO", "el código del servicio, el que nombran las afiliaciones (ESE)"},
        {"SER",
         "TIPO",
         "qué servicio es",
         {},
         {{"S", "salud"}, {"P", "pensión"}, {"R", "riesgos laborales"}}},
        {"SER", "APORTE",
         "la tarifa de la cotización en milésimas de la base (125 salud, 160 pensión); la de "
         "riesgos, la del centro de trabajo cuando IND_CT es 1"},
        {"SER", "PORC_FONDO",
         "la parte de la tarifa de salud que va al fondo (un porcentaje bajo 12, un divisor desde "
         "12)",
         "ninguna"},
        {"SER", "IND_CT", "1: la tarifa es la de la clase de riesgo del centro de trabajo (CTR)",
         "la del servicio"},
        {"SER", "TABLAFND", "la tabla del fondo de solidaridad pensional de un servicio de pensión",
         "ninguna"},
        {"SER", "TOPEMAXAPORT", "el tope de la base del servicio, en salarios mínimos",
         "el de la ley"},
        {"SER", "AJUSTA_MIN", "la regla de la base mínima, de 1 a 6", "ninguna"},
        {"SER", "TIEMPO_T", "distinto de 0: las reglas 1 y 2 no suben la base en el mes de ingreso",
         "0"},
        {"SER", "IND_CALC",
         "`I`: el servicio calcula un fondo de solidaridad o una tarifa por tabla", "no"},
        {"SER",
         "TIPOCALCFND",
         "cómo se calcula el fondo",
         "ninguno",
         {{"P", "por porcentaje"}, {"T", "por tabla (TABLAFND)"}}},
        {"SER", "TOPE_MIN", "la base desde la que aplica un fondo por porcentaje", "0"},
        {"SER", "TOPE_MAX", "la base más alta de un fondo por porcentaje", "sin tope"},
        {"ESSO", "ANO", "el año AAAA"},
        {"ESSO", "SERVICIO",
         "la clave del valor, una palabra: `SALARIOS` el salario mínimo mensual legal, "
         "`SUBTRANSP` el subsidio de transporte, `UVT` la unidad de valor tributario"},
        {"ESSO", "VALOR1", "el valor del año, en pesos"},
        {"ESSO", "VALOR2", "un segundo valor (el salario mínimo de la empresa para SALARIOS)", "0"},
        {"ESSO", "VALOR3", "un tercer valor (el salario mínimo convencional para SALARIOS)", "0"},
        {"ESSO", "DESCRIPCION", "qué es y la norma que lo fija", "ninguna"},
        {"TNM", "DESCRIPCION", "el nombre del tipo de nómina"},
        {"TNM", "HORS_POR_MES", "las horas de un mes", "las de la ley"},
        {"TNM", "HRS_DIA", "las horas de un día", "8"},
        {"TNM", "DIAS_P", "los días de un periodo (15 quincenal, 30 mensual)"},
        {"TNM", "DSCTO_MIN", "lo mínimo que un periodo deja al empleado después de los descuentos",
         "nada"},
        {"TNM", "CNS_FACES", "el consecutivo del tipo en otro sistema", "ninguno", {}, true},
        {"TNM", "COMPANIA", "la compañía del tipo", "la única", {}, true},

        // The company's own configuration.
        {"NOM", "DESCRIPCION", "el nombre de la nómina"},
        {"NOM", "BANCO", "el banco (BCO) desde el que se paga", "ninguno"},
        {"NOM", "SUCURSAL", "la sucursal de ese banco", "ninguna"},
        {"NOM", "CUENTA", "la cuenta desde la que se paga", "ninguna"},
        {"NOM",
         "TRANSACCION",
         "el código de transacción del archivo del banco",
         "ninguno",
         {},
         true},
        {"NOM", "CALENDARIO", "cómo cuenta los días del mes: `C` meses comerciales de 30 días",
         "días calendario"},
        {"NOM", "TOPE_MIN_CHQ", "el valor mínimo de un cheque", "sin mínimo", {}, true},
        {"NOM", "CPT_NOM", "la marca de conceptos propios de la nómina", "ninguna", {}, true},
        {"NOM", "APL_AJU", "si aplica ajustes", "no", {}, true},
        {"NOM", "PLT_SLR", "la plantilla del desprendible", "la estándar", {}, true},
        {"NOM", "ROT_OFC", "la marca de rotación de oficios", "ninguna", {}, true},
        {"NOM", "ROT_CCO", "la marca de rotación de centros de costo", "ninguna", {}, true},
        {"NOM", "PLTBAS", "la plantilla base", "la estándar", {}, true},
        {"NOM", "MND_PATRON", "la moneda del empleador", "pesos"},
        {"NOM", "REDONDEO", "el redondeo del neto", "sin redondeo", {}, true},
        {"NOM",
         "OTRAMND",
         "si la nómina se paga en otra moneda (distinto de 0)",
         "en pesos",
         {},
         true},
        {"NOM", "TIPOTASA", "la clase de tasa de cambio", "ninguna", {}, true},
        {"NOM", "LOGO", "la imagen del logotipo que llevan los documentos", "sin logotipo"},
        {"NOM", "NIT",
         "el NIT de la compañía: solo dígitos o con su dígito tras un guion "
         "(`900000001-2`)",
         "sin NIT (los documentos lo piden)"},
        {"NOM", "RAZON_SOCIAL", "la razón social de la compañía", "sin razón social"},
        {"NOM", "IND_DIAS", "la marca de días de la nómina", "ninguna", {}, true},
        {"OGR", "OFICIO", "el código del empleado (EMP) que entra en la agrupación"},
        {"OGR", "AGRUPACION", "la agrupación (`SEGURIDAD_SOCIAL`, la que lee un concepto)"},
        {"OGR", "DATO", "el dato de su pertenencia (`S`)"},
        {"SUC", "SUCURSAL", "el código de la sucursal, el que nombran las afiliaciones"},
        {"SUC", "NOMBRE_SUC", "el nombre de la sucursal"},
        {"SUC", "ARP", "la administradora de riesgos laborales (ESS) de la sucursal", "ninguna"},
        {"SUC", "DIRECCION", "la dirección", "ninguna"},
        {"SUC", "TELEFONO", "el teléfono", "ninguno"},
        {"SUC", "DPTO", "el departamento (DEP) donde está", "el de su municipio"},
        {"SUC", "REPR_LEGAL", "el representante legal", "ninguno"},
        {"SUC", "COD_PILA", "el código de la sucursal en la planilla PILA", "SUCURSAL"},
        {"SUC", "NOMBRE_PILA", "el nombre de la sucursal en la planilla PILA", "NOMBRE_SUC"},
        {"SUC", "DESCRIPCION", "la descripción con que el cierre la lista", "NOMBRE_SUC"},
        {"SUC", "TIPO_NIT", "la clase del documento de la sucursal", "NIT"},
        {"ESV", "EMP_SS", "la administradora (ESS)"},
        {"ESV", "SUCURSAL", "la sucursal de la compañía (SUC)"},
        {"ESV", "SERVICIO", "el servicio (`SA` salud, `PE` pensión, `RP` riesgos)"},
        {"ESV", "APORTE", "el aporte total, en milésimas (salud 125, pensión 160)", "cero"},
        {"ESV", "APORTE_TR",
         "la parte del aporte que paga el trabajador, en milésimas (salud 40 "
         "de 125, pensión 40 de 160)",
         "cero"},
        {"ESV", "TOPEMAXAPORT", "el tope de la base, en salarios mínimos", "el de la ley"},
        {"ESV", "CODIGO", "el código de la administradora en la planilla", "el de ESS"},
        {"ESV", "CTA_EMP",
         "la cuenta del aporte del empleador, o `%` y el concepto cuyas reglas "
         "dan las cuentas (`%0600`)",
         "las reglas del concepto estándar de su servicio: `%1001` salud, `%0600` pensión, "
         "`%0610` riesgos, al débito"},
        {"ESV",
         "NATURA_EMP",
         "la naturaleza de CTA_EMP",
         "débito",
         {{"Debito", "débito"}, {"Credito", "crédito"}}},
        {"ESV", "CTA_TRAB", "la cuenta de la parte del trabajador", "no se contabiliza"},
        {"ESV",
         "NATURA_TRAB",
         "la naturaleza de CTA_TRAB",
         "débito",
         {{"Debito", "débito"}, {"Credito", "crédito"}}},
        {"ESV", "CTA_FONDO", "la cuenta del fondo de solidaridad", "no se contabiliza"},
        {"ESV",
         "NATURA_FONDO",
         "la naturaleza de CTA_FONDO",
         "débito",
         {{"Debito", "débito"}, {"Credito", "crédito"}}},
        {"ESV", "CTA_CRZ_EMP", "la contrapartida de CTA_EMP", "ninguna"},
        {"ESV", "CTA_CRZ_TRAB", "la contrapartida de CTA_TRAB", "ninguna"},
        {"ESV", "CTA_CRZ_FONDO", "la contrapartida de CTA_FONDO", "ninguna"},
        {"ESV", "BANCO_G", "el banco con que se paga la planilla", "ninguno"},
        {"ESV", "SUCURSAL_G", "la sucursal de ese banco", "ninguna"},
        {"ESV", "CTA_BCO_G", "la cuenta de ese banco", "ninguna"},
        {"CTR", "CODIGO_CT", "el código del centro de trabajo, el que nombran las afiliaciones RP"},
        {"CTR", "APORTE",
         "la tarifa en milésimas, de 3.48 (0,348 %, clase I) a 87 (8,7 %, clase "
         "V)"},
        {"CTR", "CODIGO_CT_EQ", "el código del centro en la administradora, si es otro",
         "CODIGO_CT"},
        {"CTR", "CLASE_RIESGO",
         "la clase de riesgo, de `1` (riesgo mínimo) a `5` (riesgo máximo), con CODIGOCIIU y "
         "CODIGOADIC o sin ninguno",
         "sin actividad"},
        {"CTR", "CODIGOCIIU", "los 4 dígitos de la actividad económica en la CIIU",
         "sin actividad"},
        {"CTR", "CODIGOADIC", "los 2 dígitos que añade la tabla de actividades de riesgos",
         "sin actividad"},
        {"PUC", "CUENTA", "la cuenta, solo dígitos; el primero es la clase (1 a 9)"},
        {"PUC", "NOMCUENTA", "el nombre de la cuenta"},
        {"PUC", "CNSPUC_GP", "el código de la cuenta en la contabilidad de la empresa", "CUENTA"},
        {"PUC",
         "INDRELACIONES",
         "si la cuenta lleva relaciones en la contabilidad",
         "no",
         {{"1", "sí"}, {"0", "no"}}},
        {"CCO", "CCOSTO", "el código del centro de costo"},
        {"CCO", "CCO_EQV", "su código equivalente en la estructura", "ninguno"},
        {"CCO",
         "SUB_TPORTE",
         "la tarifa de salud del centro en una liquidación, por mil",
         "ninguna",
         {},
         true},
        {"CCO", "COD_CONTABLE",
         "la parte de la cuenta que da el centro (las dos primeras cifras: `72` producción, `52` "
         "ventas, `51` administración)",
         "la de la regla"},
        {"CCO", "GRUPO", "el grupo del centro", "ninguno"},
        {"PRO", "IDTERCERO", "el código del tercero"},
        {"PRO", "IDALTERNA1", "otra identificación del tercero", "ninguna"},
        {"PRO", "RAZON_SOCIAL", "la razón social"},
        {"PRO", "BANCO", "el banco (BCO) de la cuenta del tercero", "ninguno"},
        {"PRO", "SUCURSAL", "la sucursal de ese banco", "ninguna"},
        {"PRO", "CTA_BCO", "la cuenta del tercero", "ninguna"},
        {"PRO", "TIPO_CTA", "el tipo de esa cuenta (`C` corriente)", "ahorros"},
        {"PRO", "CLASE_DOCTO", "la clase de su documento (DCT)", "NIT"},
        {"PRO", "DIRECCION", "la dirección", "ninguna"},
        {"PRO", "TIPO_ID", "la clase de identificación", "NIT"},
        {"PRO", "FECHA", "el día en que se registró", "sin fecha"},
        {"CBT", "COMPANIA", "la compañía del comprobante (`PRINCIPAL`)"},
        {"CBT", "COMPROBANTE", "el código del comprobante (`NOM`, `LIQ`, `PRV`...)"},
        {"CBT",
         "OBLIGATORIO",
         "si los números salen de una numeración por llave",
         "no",
         {{"0", "no"}, {"1", "sí"}},
         true},
        {"CBT", "USAPREFIJO", "si el número lleva PREFIJO delante (distinto de 0)", "no"},
        {"CBT", "PREFIJO", "el prefijo del número", "ninguno"},
        {"CBT", "PERIODOCTBLE", "si se numera por mes", "una numeración para todo el año"},
        {"CCU", "CONCEPTO", "el concepto (CPT) que la regla contabiliza"},
        {"CCU", "CUENTA", "la cuenta del PUC"},
        {"CCU", "TIPO", "el lado de la línea: `D` débito, `C` crédito"},
        {"CCU", "IND_TERCERO",
         "el tercero de la línea: `E` el empleado, por su documento; `N` ninguno; cualquier otra "
         "letra (`T` en las estándar) el de la regla de NIT",
         "el de la regla de NIT"},
        {"CCU", "NIT",
         "el NIT del tercero, o la administradora del servicio: `%SA%` salud, `%PE%` "
         "pensión, `%RP%` riesgos",
         "ninguno (no cabe con IND_TERCERO `T`)"},
        {"CCU", "COD_FISCAL", "el código fiscal de la línea", "ninguno", {}, true},
        {"CCU", "COMPROBANTE", "el comprobante (CBT) de la regla"},
        {"CCU", "TP_FTE", "la fuente de la contabilización (`L` la liquidación)"},
        {"CCU", "CUENTA_DIF", "la cuenta diferida", "ninguna", {}, true},
        {"CCU",
         "IDF_PRV",
         "la clase de contabilización",
         nullptr,
         {{"N", "la nómina"},
          {"L", "las liquidaciones definitivas"},
          {"S", "las provisiones"},
          {"P", "los parafiscales"},
          {"A", "la autoliquidación"},
          {"J", "otra clase del sistema"},
          {"C", "otra clase del sistema"},
          {"T", "otra clase del sistema"}}},
        {"CCU",
         "IND_CCO",
         "de dónde toma la línea su centro de costo",
         "no lleva",
         {{"Movimiento", "el del movimiento"},
          {"Empleado", "el del empleado"},
          {"Particular", "el de CCOSTO"},
          {"No", "no lleva"}}},
        {"CCU", "CCOSTO", "el centro de costo de una regla `Particular`", "ninguno"},
        {"CCU",
         "CCO_EQ",
         "si toma el código equivalente del centro",
         "no",
         {{"0", "no"}, {"1", "sí"}},
         true},
        {"CCU",
         "TIPOCTAAMA",
         "en la autoliquidación, la clase de cuenta",
         "las demás contabilizaciones",
         {{"Empresa", "el aporte del empleador"},
          {"Devolucion", "lo que la nómina descontó de más"}}},
        {"CCU", "TIPOTERCERO", "la clase del tercero", "ninguna", {}, true},
        {"CCU", "ESTRUCTURA", "la estructura de la línea", "ninguna", {}, true},
        {"CCU", "IND_APLICA", "la marca de aplicación de la regla", "ninguna", {}, true},
        {"EBE", "EMBARGO",
         "el código de la orden, hasta cuatro caracteres (el que nombran las "
         "novedades)"},
        {"EBE", "CONCEPTO",
         "el concepto de embargo que la descuenta: `1400` judicial, `1401` por "
         "alimentos"},
        {"EBE", "RESOLUCION", "la resolución del juzgado", "ninguna"},
        {"EBE", "F_RESOLUCION", "el día de la resolución", "sin fecha"},
        {"EBE", "F_INI", "el día desde el que se descuenta"},
        {"EBE", "VALOR", "el valor de la orden", "sin valor"},
        {"EBE", "FORMA_D",
         "cómo se descuenta: `D` un porcentaje de los devengos embargables; en la liquidación "
         "definitiva también `V` un valor fijo; otra letra, un porcentaje del salario del mes"},
        {"EBE", "AGR_DVG", "la agrupación de los devengos que embarga", "la del concepto"},
        {"EBE", "SLD_MXM", "lo más que se descuenta", "sin tope"},
        {"EBE", "PAG_ACM", "lo ya descontado (también en un sistema anterior)", "nada"},
        {"EBE", "ESTADO", "el estado de la orden (`A` activa)", "sin estado"},
        {"EBE", "JUZGADO", "el juzgado", "ninguno"},
        {"EBE", "POR_MAX", "el porcentaje máximo, no más que el tope de ley de su concepto",
         "el tope de ley"},
        {"EBE", "NRO_PROCESO", "el número del proceso", "ninguno"},
        {"CPT", "CONCEPTO", "el código del concepto (cuatro caracteres)"},
        {"CPT", "DES_CORTA", "la descripción corta, también el código equivalente", "ninguna"},
        {"CPT",
         "TIPO",
         "si paga o descuenta",
         "se rechaza: diga 1 o 2",
         {{"1", "devengo"}, {"2", "deducción"}}},
        {"CPT", "POL_PERIOD", "la política que lo calcula en la nómina (`LQnnn`)",
         "no se liquida en la nómina"},
        {"CPT", "POL_RESTRIC", "la política que lo restringe", "ninguna"},
        {"CPT", "POL_DEF", "la política que lo calcula en la liquidación definitiva (`LDFnn`)",
         "no va en la liquidación definitiva"},
        {"CPT", "POL_CONSOL", "la política de la consolidación", "ninguna"},
        {"CPT", "REDONDEO", "el código de redondeo del valor", "sin redondear"},
        {"CPT", "FACTOR", "el factor de recargo de un concepto en horas", "el de la ley (RLG)"},
        {"CPT", "MOD_PREST", "si es un concepto de préstamos", "no", yes_no("préstamos", "no")},
        {"CPT", "MOD_AHORRO", "si es un concepto de ahorro", "no", yes_no("ahorro", "no")},
        {"CPT", "DSCT_PEND", "si una deducción que no cabe queda pendiente", "no",
         yes_no("queda pendiente", "se pierde")},
        {"CPT", "AGRUP_TRAB", "la agrupación de empleados (OGR) que lo condiciona", "ninguna"},
        {"CPT", "DATO", "el dato que debe tener la agrupación del empleado", "ninguno"},
        {"CPT", "TABLA", "la tabla de tarifas que consulta", "ninguna"},
        {"CPT", "VALOR", "el valor o la cantidad del concepto", "cero"},
        {"CPT", "TIEMPO", "el tiempo del concepto: días pagados a la hora del salario", "cero"},
        {"CPT",
         "IND_FECHA",
         "si la liquidación lleva una línea por cada novedad",
         "una por concepto",
         {{"1", "una por novedad"}}},
        {"CPT", "CONCEPTO_BASE", "el concepto estándar del que se toma uno nuevo (no se exporta)",
         "uno nuevo desde cero"},
        {"CVR", "CONCEPTO", "el concepto (CPT) de la variable"},
        {"CVR", "RELACION",
         "a quién aplica la fila: `NO` a todos, `EM` un empleado, `OG` una "
         "agrupación, `TN` un tipo de nómina, `CC` un centro de costo..."},
        {"CVR", "ARGUMENTO", "el valor de la relación al que aplica (`NO` con la relación `NO`)"},
        {"CVR", "VARIABLE_", "el nombre de la variable (`SoloPag`, `PorcMaxLey`...)"},
        {"CVR",
         "TP_VARIABLE",
         "la clase del dato",
         "numérica",
         {{"Numerica", "un número"}, {"Alfanumerica", "un texto"}}},
        {"CVR", "DATO", "el valor de la variable",
         "un texto vacío, solo en una variable `Alfanumerica`"},
        {"CVR", "REGLA", "una regla escrita de la variable", "ninguna", {}, true},
        {"CAD", "AGRUPACION", "la agrupación (la base) que suma el concepto"},
        {"CAD", "CONCEPTO", "el concepto (CPT) que entra en ella"},
        {"CAD", "SIGNO", "si el concepto suma o resta", nullptr, {{"+", "suma"}, {"-", "resta"}}},
        {"CAD", "PORCENT",
         "la parte del concepto que entra, en % (100 entero); una fila que resta puede tomar "
         "la base de la que el concepto es una parte (2000: veinte veces un pago del 5 %)"},
        {"CAD", "CAMPO2", "el centro de costo cuyas líneas toma una base por centro", "todos"},
        {"INC", "INCAPC", "el código del tipo (dos caracteres)"},
        {"INC", "PORCENT", "la parte del salario que se paga, en %"},
        {"INC", "CONCEPTO", "el concepto que paga sus días"},
        {"INC",
         "PARENTAL_FLEX",
         "si es licencia parental flexible (cada día cuenta medio)",
         "no",
         {{"1", "parental flexible"}}},
        {"INC",
         "ORIGEN",
         "su origen",
         "enfermedad general",
         {{"R", "riesgo laboral"},
          {"M", "licencia de maternidad"},
          {"P", "licencia de paternidad"}}},
        {"INC", "CONCEPTO_EMP", "el concepto de los primeros días que paga el empleador",
         "ninguno"},
        {"INC", "DIAS_EMP", "los primeros días que paga el empleador (2 en la enfermedad general)",
         "ninguno"},
        {"APT", "AUSENCIA", "el código del tipo (dos caracteres)"},
        {"APT", "FORMA_PAGO", "si se paga", nullptr, yes_no("remunerada", "no remunerada")},
        {"APT", "HORARIO", "la clase de horas del tipo", "ninguna", {}, true},
        {"APT", "CONCEPTO", "el concepto que la paga", "ninguno (el básico)"},
        {"APT", "RESTA_BASICO", "si el salario básico descuenta sus días", "no",
         yes_no("la descuenta", "no: el básico la paga")},
        {"APT", "TUM_DOM", "si pierde el descanso dominical", "no", yes_no("lo pierde", "no")},
        {"APT", "HOR_DIA", "las horas de un día del tipo", "las del tipo de nómina"},
        {"APT", "CLASE_DIA", "la clase de día a la que aplica", "todos", {}, true},
        {"APT", "HOR_BAS", "las horas mínimas para descontar del básico", "ninguna"},
        {"APT", "COMPENSADA", "si es tiempo compensado", "no", {{"1", "compensada"}}},
        {"APT", "AGRUP_COMP", "la agrupación de los conceptos que compensan", "ninguna"},
        {"APT", "RESTA_TIEMPO", "si resta tiempo de las bases", "no", yes_no("resta", "no")},
        {"APT", "CLAUSULA", "la cláusula del contrato que un documento cita para la ausencia",
         "ninguna"},
        {"CTB", "TP_CONTR", "el código del tipo de contrato, el que nombra EMP.TP_CONTR"},
        {"CTB", "FIJO", "si es a término fijo", "no", yes_no("término fijo", "no")},
        {"CTB", "OBRA", "si es de obra o labor (no a la vez que FIJO)", "no",
         yes_no("obra o labor", "no")},
        {"MTR", "MOT_RETIRO", "el código del motivo, el que nombran los retiros"},
        {"MTR",
         "TERMINA",
         "quién terminó el contrato",
         "ninguno de los dos",
         {{"E", "el empleador"}, {"T", "el trabajador"}}},
        {"MTR", "JUSTA_CAUSA", "si el motivo es con justa causa", "la dice cada retiro",
         yes_no("con justa causa", "sin justa causa")},
    };
    return all;
}

bool of_layout(const char* layouts, std::string_view type) {
    std::string_view all = layouts;
    while (!all.empty()) {
        const std::size_t end = all.find(' ');
        if (all.substr(0, end) == type) return true;
        if (end == std::string_view::npos) break;
        all.remove_prefix(end + 1);
    }
    return false;
}

// The kind of a column as the office reads it: "texto, hasta 20 caracteres".
std::string kind_text(const rt::Field& f) {
    switch (f.kind) {
        case rt::FieldKind::Text:
        case rt::FieldKind::CText:
            return "texto, hasta " + std::to_string(f.width) +
                   (f.width == 1 ? " carácter" : " caracteres");
        case rt::FieldKind::Long:
            return "entero";
        case rt::FieldKind::Short:
            return "entero (-32768 a 32767)";
        case rt::FieldKind::Byte:
            return "entero (0 a 255)";
        case rt::FieldKind::Real:
            return "número";
        case rt::FieldKind::Date:
            return "fecha";
        case rt::FieldKind::Time:
            return "hora";
        case rt::FieldKind::DateTime:
            return "fecha y hora";
    }
    return {};
}

// What a blank means when the rule does not say: the kind's own.
std::string kind_blank(const rt::Field& f) {
    switch (f.kind) {
        case rt::FieldKind::Real:
        case rt::FieldKind::Long:
        case rt::FieldKind::Short:
        case rt::FieldKind::Byte:
            return "cero";
        case rt::FieldKind::Date:
        case rt::FieldKind::DateTime:
            return "sin fecha";
        default:
            return "ninguno";
    }
}

// A sentence of the table: its first letter a capital, a full stop at its end.
std::string sentence(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out[0] >= 'a' && out[0] <= 'z') out[0] = static_cast<char>(out[0] - 32);
    if (!out.empty() && out.back() != '.') out += '.';
    return out;
}

// A table's cell: a vertical bar is written escaped.
std::string cell(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '|') out += "\\";
        out += c;
    }
    return out;
}

}  // namespace

const std::vector<FieldRule>& field_rules() {
    return rules();
}

const FieldRule* field_rule(const Layout& layout, std::string_view field) {
    const FieldRule* any = nullptr;
    for (const FieldRule& r : rules()) {
        if (field != r.field) continue;
        if (of_layout(r.layouts, layout.type)) return &r;
        if (!any && std::string_view(r.layouts) == "*") any = &r;
    }
    return any;
}

std::string allowed_values(const FieldRule& rule) {
    std::string out;
    for (const Code& c : rule.codes)
        out += (out.empty() ? "" : ", ") + std::string(c.value) + " " + c.meaning;
    return out;
}

std::string coded_value_fault(const Layout& layout, std::string_view field, bool numeric,
                              std::string& value) {
    const FieldRule* rule = field_rule(layout, field);
    if (!rule || rule->codes.empty()) return {};
    const std::string given = rt::clip(value);
    if (numeric ? rt::to_number(given) == 0 : given.empty()) return {};
    for (const Code& c : rule->codes) {
        const bool same = numeric ? rt::to_number(given) == rt::to_number(c.value)
                                  : rt::same_upper(given, c.value);
        if (!same) continue;
        value = c.stored ? c.stored : c.value;
        return {};
    }
    return "'" + given + "' no es un valor de " + std::string(field) + ": " + allowed_values(*rule);
}

std::string field_table(const Layout& layout) {
    rt::Table* table = data::table_by_name(layout.table);
    std::string out = "| Columna | Valor | Reglas | Qué dice |\n|---|---|---|---|\n";
    if (!table) return out;
    for (const std::string& name : columns(layout)) {
        const bool month = layout.month_column && name == layout.month_column;
        const bool copy = layout.copy_column && name == layout.copy_column;
        const rt::Field* f = table->field(month  ? std::string(layout.month_field)
                                          : copy ? std::string(layout.key.front())
                                                 : name);
        if (!f) continue;
        std::string rules_text;
        const auto add = [&rules_text](const std::string& text) {
            rules_text += (rules_text.empty() ? "" : ", ") + text;
        };
        const bool key = contains(layout.key, f->name) && !copy;
        const bool required = contains(layout.required, month ? layout.month_field : name.c_str());
        if (key) add("llave");
        if (required) add("obligatoria");
        for (const Reference& r : layout.references) {
            if (name == r.field) add(std::string("código de ") + r.table);
        }
        if (contains(layout.not_negative, f->name)) add("no negativo");
        const FieldRule* rule = field_rule(layout, name);
        std::string says;
        if (rule) {
            if (rule->internal) says = "*Del sistema: la oficina no la llena.* ";
            says += sentence(rule->meaning);
            if (!rule->codes.empty()) {
                says += " Valores:";
                bool first = true;
                for (const Code& c : rule->codes) {
                    says += std::string(first ? " " : "; ") + "`" + c.value + "` " + c.meaning;
                    first = false;
                }
                says += ".";
            }
            if (!key && !required &&
                !(layout.blank_key.size() && contains(layout.blank_key, name))) {
                says += " En blanco: " +
                        sentence(rule->blank ? std::string(rule->blank) : kind_blank(*f));
            }
        }
        out += "| " + name + " | " + kind_text(*f) + " | " + cell(rules_text) + " | " + cell(says) +
               " |\n";
    }
    return out;
}

}  // namespace import
