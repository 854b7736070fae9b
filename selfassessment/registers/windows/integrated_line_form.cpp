/*
 * Shows, adds, changes and deletes one line of the integrated return, held in the MUA buffer. Two
 * static tables describe the tabs and fields, and the form's constructor turns them into controls
 * bound to MUA by field name. FRMMUA opens the tables and splits on the global request: a delete
 * runs without a window, while other requests run the form. Both ways check the user's right and
 * refuse to write when the line's calendar row is closed. The caller must have MUA filled
 * beforehand, since a new line starts from what the buffer held on entry.
 */
#include "selfassessment/registers/windows/integrated_line_form.h"

#include <optional>
#include <string>

#include "data/globals.h"
#include "data/tables/cat.h"
#include "data/tables/mua.h"
#include "data/weplo.h"
#include "runtime/callbyname.h"
#include "runtime/errors.h"
#include "runtime/form.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"
#include "selfassessment/registers/windows/framed.h"

namespace BENO2 {

namespace {
using Kind = LineField::Kind;
}  // namespace

// One row for each control of the form, in the order in which they are added. The tab number must
// be from 1 to 16, as the control is attached to "?Tab:" plus that number. The field must be a
// name MUA knows and may appear once, because the control's name is made from it. Prompts may
// repeat: DIAS_PENS and DIAS_FOND_PEN both show "Pensión", and only the field name tells them
// apart.
const std::vector<LineField>& integrated_line_fields() {
    // Built on the first call and kept until the program ends, so the returned reference and
    // references to its rows stay valid. Check and Option rows leave the picture empty, since the
    // constructor sets a picture on entries only. TIPO_REG and TIPOREG are two separate fields, as
    // are SUCURSAL and COD_SUCURSAL; a row must not be merged with another because the names look
    // alike.
    static const std::vector<LineField> fields{
        {1, "CNSMUA", "Cnsmua:", "@n-14", Kind::Entry, "int32", "CONSECUTIVO DE LA NOVEDAD",
         "CONSECUTIVO DE LA NOVEDAD"},
        {1, "TIPO_REG", "Tipo reg:", "@s2", Kind::Entry, "text 2", "TIPO DE REGISTRO",
         "TIPO DE REGISTRO"},
        {1, "FORM_PRE", "Forma", "@s1", Kind::Entry, "text 1", "FORMA DE PRESENTACION",
         "FORMA DE PRESENTACION"},
        {1, "COD_SUCURSAL", "Sucursal:", "@s12", Kind::Entry, "text 20", "Sucursal", ""},
        {1, "COD_ARP", "Código ARP", "@s6", Kind::Entry, "text 6", "CODIGO ARP", "CODIGO ARP"},
        {1, "PER_APO", "Periodo Aportes:", "@s4", Kind::Entry, "text 6", "Año de Proceso",
         "AAAAMM DE APORTES EXCEPTO PARA SALUD"},
        {1, "PER_SALUD", "Periodo Salud:", "@s6", Kind::Entry, "text 6", "PERIODO DE APORTES SALUD",
         "PERIODO DE APORTES SALUD"},
        {1, "TOT_EMP", "Total Empleados:", "@n-14", Kind::Entry, "int32", "TOTAL DE EMPLEADOS",
         "TOTAL DE EMPLEADOS"},
        {1, "TOTAL_IBC", "Suma Ingreso Base Cotización:", "@n11", Kind::Entry, "real",
         "Ingreso Base Cotización", "SUMA DE LOS IBC A LIQUIDAR"},
        {1, "EMPLEADO", "Empleado:", "@s20", Kind::Entry, "text 20", "Código asignado al Empleado",
         "Código asignado al Empleado"},
        {2, "ING", "ING", "", Kind::Check, "text 1", "INGRESO", "INGRESO"},
        {2, "RET", "RET", "", Kind::Check, "text 1", "RETIRO", "RETIRO"},
        {2, "TDE", "TDE", "", Kind::Check, "text 1", "TRASLADO DESDE OTRA EPS",
         "TRASLADO DESDE OTRA EPS"},
        {2, "TAE", "TAE", "", Kind::Check, "text 1", "TRASLADO  A OTRA EPS",
         "TRASLADO  A OTRA EPS"},
        {2, "TDP", "TDP", "", Kind::Check, "text 1", "", ""},
        {2, "TAP", "TAP", "", Kind::Check, "text 1", "", ""},
        {2, "VSP", "VSP", "", Kind::Check, "text 1", "", ""},
        {2, "VTE", "VTE", "", Kind::Check, "text 1", "", ""},
        {2, "VST", "VST", "", Kind::Check, "text 1", "", ""},
        {2, "SLN", "SLN", "", Kind::Check, "text 1", "", ""},
        {2, "IGE", "IGE", "", Kind::Check, "text 1", "", ""},
        {2, "LMA", "LMA", "", Kind::Check, "text 1", "", ""},
        {2, "VAC", "VAC", "", Kind::Check, "text 1", "", ""},
        {2, "AVP", "AVP", "", Kind::Check, "text 1", "", ""},
        {2, "VCT", "VCT", "", Kind::Check, "text 1", "", ""},
        {2, "DIAS_INCAP", "Días Incapacidad", "@n-14", Kind::Entry, "int32", "DIAS INCAPACIDAD",
         "DIAS INCAPACIDAD"},
        {2, "COD_AFP_ACTUAL", "Administradora Pensión Actual", "@s6", Kind::Entry, "text 6", "",
         ""},
        {2, "COD_AFP_NUEVA", "Nuevo Fondo Pensión", "@s6", Kind::Entry, "text 6",
         "NUEVO FONDO DE PENSIONES", "NUEVO FONDO DE PENSIONES"},
        {2, "COD_EPS_ACTUAL", "EPS Actual:", "@s6", Kind::Entry, "text 6",
         "CODIGO DE LA EPS ACTUAL", "CODIGO DE LA EPS ACTUAL"},
        {2, "COD_EPS_NUEVA", "Nueva EPS:", "@s6", Kind::Entry, "text 6", "CODIGO NUEVA EPS",
         "CODIGO NUEVA EPS"},
        {2, "COD_CCF", "CCF Actual:", "@s6", Kind::Entry, "text 6", "CODIGO CAJA DE COMPENSACION",
         "CODIGO CAJA DE COMPENSACION"},
        {3, "DIAS_PENS", "Pensión", "@n-7", Kind::Entry, "int16", "NUM DIAS COTIZADOS PARA PENSION",
         "NUM DIAS COTIZADOS PARA PENSION"},
        {3, "DIAS_SALUD", "Salud", "@n-7", Kind::Entry, "int16", "DIAS COTIZADOS SALUD",
         "DIAS COTIZADOS SALUD"},
        {3, "DIAS_ARP", "ARP:", "@n-7", Kind::Entry, "int16", "DIAS COTIZADOS ARP",
         "DIAS COTIZADOS ARP"},
        {3, "SALARIO", "Básico:", "@n10.2", Kind::Entry, "real", "SALARIO BASICO",
         "SALARIO BASICO"},
        {3, "IBC_PENSION", "IBC pensión:", "@n10.2", Kind::Entry, "real", "IBC PARA PESION",
         "IBC PARA PESION"},
        {3, "IBC_SALUD", "IBC salud:", "@n10.2", Kind::Entry, "real", "IBC PARA SALUD",
         "IBC PARA SALUD"},
        {3, "IBC_ARP", "IBC ARP:", "@n10.2", Kind::Entry, "real", "IBC PARA RIESGOS PROF",
         "IBC PARA RIESGOS PROF"},
        {3, "IBC_CCF", "IBC CCF:", "@n10.2", Kind::Entry, "real", "", ""},
        {3, "IBC_REF", "IBC referencia:", "@n10.2", Kind::Entry, "real", "", ""},
        {3, "PORC_PENSION", "Porcentaje pensión:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE DE COTIZACION PENSION", "PORCENTAJE DE COTIZACION PENSION"},
        {4, "COTIZ_PENSION", "Cotización pensión:", "@n10.2", Kind::Entry, "real",
         "VALOR COTIZADO PARA PENSION", "VALOR COTIZADO PARA PENSION"},
        {4, "APV_TRABAJADOR", "APV trabajador:", "@n10.2", Kind::Entry, "real",
         "APORTE VOLUNTARIO TRABAJADOR", "APORTE VOLUNTARIO TRABAJADOR"},
        {4, "APV_EMPRESA", "APV empresa:", "@n10.2", Kind::Entry, "real",
         "APORTE VOLUNTARIO EMPLEADOR", "APORTE VOLUNTARIO EMPLEADOR"},
        {4, "TOT_COT_PENSION", "Total cotización pensión:", "@n10.2", Kind::Entry, "real",
         "TOTAL COTIZADO A PENSION", "TOTAL COTIZADO A PENSION"},
        {4, "APOR_SOLIDARIDAD", "Aporte solidaridad:", "@n10.2", Kind::Entry, "real",
         "APORTE SOLIDARIDAD PENSIONAL", "APORTE SOLIDARIDAD PENSIONAL"},
        {4, "VLR_NO_RETENIDO", "Valor no retenido:", "@n10.2", Kind::Entry, "real",
         "VALOR NO RETENIDO POR APORTE VOLUNTARIO", "VALOR NO RETENIDO POR APORTE VOLUNTARIO"},
        {4, "PORC_SALUD", "Porcentaje salud:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE DE COTIZACION SALUD", "PORCENTAJE DE COTIZACION SALUD"},
        {4, "COTIZ_SALUD", "Cotización salud:", "@n10.2", Kind::Entry, "real",
         "VALRO COTIZADO SALUD", "VALRO COTIZADO SALUD"},
        {4, "VLR_UPC_ADIC", "Valor de la UPC adicional:", "@n10.2", Kind::Entry, "real",
         "VALOR UPC ADICIONAL", "VALOR UPC ADICIONAL"},
        {4, "NRO_AUT_INCAP", "Autorización de la incapacidad:", "@s20", Kind::Entry, "text 20", "",
         ""},
        {5, "VLR_INCAP", "Valor de la incapacidad:", "@n10.2", Kind::Entry, "real",
         "VALOR DESCONTADO INCAPACIDAD", "VALOR DESCONTADO INCAPACIDAD"},
        {5, "NRO_AUT_LMA", "Autorización LMA:", "@s20", Kind::Entry, "text 20",
         "AUTORIZACION LICENCIA DE MATERNIDAD", "AUTORIZACION LICENCIA DE MATERNIDAD"},
        {5, "VLR_LMA", "Valor LMA:", "@n10.2", Kind::Entry, "real",
         "VALOR DESCONTADO LICENCIA DE MATERNIDAD", "VALOR DESCONTADO LICENCIA DE MATERNIDAD"},
        {5, "PORC_ARP", "Porcentaje ARP:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE COTIZACION RIESGOS", "PORCENTAJE COTIZACION RIESGOS"},
        {5, "CEN_TRAB_ARP", "Centro de trabajo de riesgos laborales:", "@s9", Kind::Entry, "text 9",
         "Centro de Trabajo Tarifa", "CENTRO DE TRABAJO ARP"},
        {5, "COTIZ_ARP", "Cotización ARP:", "@n10.2", Kind::Entry, "real",
         "COTIZACION RIESGOS PROFESIONALES", "COTIZACION RIESGOS PROFESIONALES"},
        {5, "PORC_CCF", "Porcentaje CCF:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE CAJA DE COMPENSACION", "PORCENTAJE CAJA DE COMPENSACION"},
        {5, "APOR_CCF", "Aporte CCF:", "@n10.2", Kind::Entry, "real", "APORTE CAJA DE COMPENSACION",
         "APORTE CAJA DE COMPENSACION"},
        {5, "PORC_SENA", "Porcentaje SENA:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE APORTES SENA", "PORCENTAJE APORTES SENA"},
        {5, "APOR_SENA", "Aporte SENA:", "@n10.2", Kind::Entry, "real", "VALOR APORTYES SENA",
         "VALOR APORTYES SENA"},
        {6, "PORC_ICBF", "Porcentaje ICBF:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE APORTE A ICBF", "PORCENTAJE APORTE A ICBF"},
        {6, "APOR_ICBF", "Aporte ICBF:", "@n10.2", Kind::Entry, "real", "VALOR APORTES ICBF",
         "VALOR APORTES ICBF"},
        {6, "PORC_ESAP", "Porcentaje ESAP:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE APORTE ESAP", "PORCENTAJE APORTE ESAP"},
        {6, "APOR_ESAP", "Aporte ESAP:", "@n10.2", Kind::Entry, "real",
         "VALOR APORTES ASC SUP ADMIN", "VALOR APORTES ASC SUP ADMIN"},
        {6, "PORC_MINED", "Porcentaje del Ministerio de Educación:", "@n10.2", Kind::Entry, "real",
         "PORCENTAJE APORTE MIN EDUCACION", "PORCENTAJE APORTE MIN EDUCACION"},
        {6, "APOR_MINED", "Aporte al Ministerio de Educación:", "@n10.2", Kind::Entry, "real",
         "VALOR APORTES MIN EDUCACION", "VALOR APORTES MIN EDUCACION"},
        {6, "NUM_AUT_PAG_INC_SALUD", "Autorización del pago de la incapacidad (salud):", "@s20",
         Kind::Entry, "text 20", "NUMERO AUTORIZACION PAGO INCAPACIDAD (TOTALES)",
         "NUMERO AUTORIZACION PAGO INCAPACIDAD (TOTALES)"},
        {6, "NUM_AUT_PAG_LMA_SALUD", "Autorización del pago de la licencia (salud):", "@s20",
         Kind::Entry, "text 20", "NUMERO AUTORIZACION PAGO LIC MATERNIDAD (TOTALES)",
         "NUMERO AUTORIZACION PAGO LIC MATERNIDAD (TOTALES)"},
        {6, "VAL_TOTAL_INC", "Valor total de la incapacidad:", "@n10.2", Kind::Entry, "real",
         "TOTAL INCAPACIDADES PAGADAS", "TOTAL INCAPACIDADES PAGADAS"},
        {6, "VAL_TOTAL_LMA", "Valor total de la licencia:", "@n10.2", Kind::Entry, "real",
         "TOTAL LIC MATERNIDAD PAGADAS", "TOTAL LIC MATERNIDAD PAGADAS"},
        {7, "NUM_RADICA_SALDO_EPS", "Radicado del saldo con la EPS:", "@s20", Kind::Entry,
         "text 20", "NUMERO RADICACION AUTOL SALDO A FAVOR",
         "NUMERO RADICACION AUTOL SALDO A FAVOR"},
        {7, "SALDO_COTIZACION_EPS", "Saldo de la cotización a la EPS:", "@n10.2", Kind::Entry,
         "real", "SALDO A FAVOR POR COTIZACIONES PER ANTERIOR",
         "SALDO A FAVOR POR COTIZACIONES PER ANTERIOR"},
        {7, "SALDO_UPC", "Saldo de la UPC:", "@n10.2", Kind::Entry, "real",
         "SALDO A FAVOR UPC ADICIONAL", "SALDO A FAVOR UPC ADICIONAL"},
        {7, "NUM_AUT_PAG_INC_ARP", "Autorización del pago de la incapacidad (ARL):", "@s20",
         Kind::Entry, "text 20", "NUMERO AUTORIZACION PAGO INCAPACIDAD (TOTALES)",
         "NUMERO AUTORIZACION PAGO INCAPACIDAD (TOTALES)"},
        {7, "VAL_TOTAL_INC_ARP", "Valor de la incapacidad (ARL):", "@n10.2", Kind::Entry, "real",
         "TOTAL INCAPACIDADES PAGADAS", "TOTAL INCAPACIDADES PAGADAS"},
        {7, "VAL_OTROS_ARP", "Otros valores (ARL):", "@n10.2", Kind::Entry, "real",
         "VALOR OTROS RIESGOS ARP", "VALOR OTROS RIESGOS ARP"},
        {7, "NUM_RADICA_SALDO_ARP", "Radicado del saldo con la ARL:", "@s20", Kind::Entry,
         "text 20", "NUMERO RADICACION AUTOL SALDO A FAVOR",
         "NUMERO RADICACION AUTOL SALDO A FAVOR"},
        {7, "SALDO_COTIZACION_ARP", "Saldo de la cotización a la ARL:", "@n10.2", Kind::Entry,
         "real", "SALDO A FAVOR POR COTIZACIONES PER ANTERIOR",
         "SALDO A FAVOR POR COTIZACIONES PER ANTERIOR"},
        {7, "DPTO", "Departamento:", "@s20", Kind::Entry, "text 20", "Departamento", ""},
        {7, "CCOSTO", "Centro de Costo:", "@s20", Kind::Entry, "text 20", "Centro de Costo", ""},
        {8, "SECCION", "Sección:", "@s20", Kind::Entry, "text 20", "", ""},
        {8, "AREA", "Área:", "@s20", Kind::Entry, "text 20", "Area", ""},
        {8, "NIVEL", "Nivel:", "@s20", Kind::Entry, "text 20", "", ""},
        {8, "UBICACION", "Ubicación Geográfica:", "@s20", Kind::Entry, "text 20", "", ""},
        {8, "GRUPO", "Grupo:", "@s20", Kind::Entry, "text 20", "Grupo", ""},
        {8, "SUBGRUPO", "Subgrupo:", "@s20", Kind::Entry, "text 20", "Subgrupo", ""},
        {8, "PROYECTO", "Proyecto:", "@s20", Kind::Entry, "text 20", "Proyecto", "Proyecto"},
        {8, "DIVISION", "División:", "@s20", Kind::Entry, "text 20", "Division", "Division"},
        {8, "SUC_CIA", "Sucursal:", "@s16", Kind::Entry, "text 20", "", ""},
        {8, "REL_LABORAL", "Relación Laboral:", "@s12", Kind::Entry, "text 20", "Relación Laboral",
         ""},
        {9, "REL_SINDICAL", "Relación Sindical:", "@s12", Kind::Entry, "text 20",
         "Relación Sindical", ""},
        {9, "TP_CONTR", "Tipo de Contrato:", "@s2", Kind::Entry, "text 4", "Tipo de Contrato", ""},
        {9, "COD_TIPO", "Código del Tipo:", "@n2", Kind::Entry, "text 19",
         "Codigo del Tipo de Cotizante Para Autol Integrada",
         "Codigo del Tipo de Cotizante Para Autol Integrada"},
        {9, "COD_SUBTIPO", "Código Subtipo:", "@n2", Kind::Entry, "text 20",
         "Codigo del Sub Tipo de Cotizante Para Autol Integrada",
         "Codigo del Sub Tipo de Cotizante Para Autol Integrada"},
        {9, "CIUDAD_TRABAJA", "Ciudad Trabajo:", "@s5", Kind::Entry, "text 5",
         "Codigo de la Ciudad donde Trabaja el Empleado",
         "Codigo de la Ciudad donde Trabaja el Empleado"},
        {9, "SAL_INT", "Salario Integral", "", Kind::Option, "text 1", "Salario Integral",
         "ES DE SALARIO INTEGRAL"},
        {9, "SUBCTA_SOLIDARIDAD", "Subcuenta Solidaridad:", "@n10.2", Kind::Entry, "real",
         "Valor Fondo de Solidaridad a Subcuenta de Solidaridad",
         "Valor Fondo de Solidaridad a Subcuenta de Solidaridad"},
        {9, "SUBCTA_SUBSISTENCIA", "Subcuenta Subsistencia:", "@n10.2", Kind::Entry, "real", "",
         ""},
        {10, "TIPO_NOM", "Tipo de nómina:", "@s2", Kind::Entry, "text 4", "", ""},
        {10, "CLASE_NOM", "Clase de nómina:", "@s2", Kind::Entry, "text 4", "", ""},
        {10, "CDG_CCF", "Caja de Compensación:", "@s2", Kind::Entry, "text 4",
         "Caja de Compensación", "Caja de Compensación"},
        {10, "DOCTO_IDENT", "Documento Identidad:", "@s20", Kind::Entry, "text 20",
         "Documento de Identidad", ""},
        {10, "CLASE_EMP", "Clase de Empleado:", "@s20", Kind::Entry, "text 20", "Clase de Empleado",
         "Clase de Empleado"},
        {10, "PRODUCTO", "Producto", "@s16", Kind::Entry, "text 20", "", "PRODUCTO"},
        {10, "PENSIONADO", "Pensionado", "@s1", Kind::Entry, "text 1", "ES PENSIONADO",
         "ES PENSIONADO"},
        {10, "TIPO_COTIZANTE", "Tipo de Cotizante:", "@s20", Kind::Entry, "text 20",
         "Tipo de Cotizante", "Tipo de Cotizante"},
        {10, "NITEMPLEADOR", "NIT del Empleador:", "@s20", Kind::Entry, "text 20",
         "Nit del Empleador", "Nit del Empleador"},
        {10, "CDG_OBR", "Código de la Obra:", "@s20", Kind::Entry, "text 20", "Codigo de la Obra",
         "Codigo de la Obra"},
        {11, "CAMPO1", "Campo 1:", "@s21", Kind::Entry, "text 20", "Campo 1", "Campo 1"},
        {11, "VALOR1", "Valor 1:", "@n10.2", Kind::Entry, "real", "Valor 1", "Valor 1"},
        {11, "CAMPO2", "Campo 2:", "@s21", Kind::Entry, "text 20", "", ""},
        {11, "VALOR2", "Valor 2:", "@n10.2", Kind::Entry, "real", "", ""},
        {11, "CAMPO3", "Campo 3:", "@s21", Kind::Entry, "text 20", "", ""},
        {11, "VALOR3", "Valor 3:", "@n10.2", Kind::Entry, "real", "", ""},
        {11, "CONVENIO", "Convenio:", "@s20", Kind::Entry, "text 20", "Convenio de Facturación",
         "Convenio de Facturación"},
        {11, "CPTCONVENIO", "Concepto:", "@s30", Kind::Entry, "text 30", "Concepto del Convenio",
         "Concepto del Convenio"},
        {11, "DIAS_CCF", "CCF:", "@n-7", Kind::Entry, "int16", "", ""},
        {11, "USUARIO", "Usuario:", "@s30", Kind::Entry, "text 30", "", ""},
        {12, "VALOR_CREE", "Valor CREE:", "@n10.2", Kind::Entry, "real", "", ""},
        {12, "CDGCIA", "Compañía:", "@s2", Kind::Entry, "text 20", "", ""},
        {12, "CNSPPR", "Fila de porcentajes parafiscales:", "@n-14", Kind::Entry, "int32", "", ""},
        {12, "CNSEMPZ", "Contrato del convenio:", "@n-14", Kind::Entry, "int32", "", ""},
        {12, "EMP_SS", "Entidad Administradora:", "@s2", Kind::Entry, "text 6",
         "Empresa de Seguridad Social", ""},
        {12, "SUCURSAL", "Sucursal:", "@s12", Kind::Entry, "text 20", "Sucursal", ""},
        {12, "SERVICIO", "Servicio:", "@s2", Kind::Entry, "text 2", "Servicio", ""},
        {12, "ORIGEN", "Origen:", "@s1", Kind::Entry, "text 1", "", ""},
        {12, "CODIGOEMP", "Empleado:", "@s20", Kind::Entry, "text 20", "Código Empleado",
         "Para Contatistas el Original"},
        {12, "PORC_FOND", "Porcentaje del fondo de solidaridad:", "@n10.2", Kind::Entry, "real", "",
         ""},
        {13, "VALOR_ACU", "Valor de vacaciones en la base parafiscal:", "@n10.2", Kind::Entry,
         "real", "", ""},
        {13, "DIAS_FOND_PEN", "Pensión", "@n-7", Kind::Entry, "int16",
         "NUM DIAS COTIZADOS PARA PENSION", "NUM DIAS COTIZADOS PARA PENSION"},
        {13, "VLR_UPC_ADIC_2", "Valor de la UPC adicional 2:", "@n10.2", Kind::Entry, "real",
         "VALOR UPC ADICIONAL", "VALOR UPC ADICIONAL"},
        {13, "TIPOSLN", "Tipo de suspensión:", "@s21", Kind::Entry, "text 20", "", ""},
        {13, "TIPOREG", "Clase de línea:", "@s1", Kind::Entry, "text 1", "", ""},
        {13, "GRP_FML", "Grupo familiar:", "@s2", Kind::Entry, "text 2", "", ""},
        {13, "ESTADO", "Estado:", "@s1", Kind::Entry, "text 1", "", ""},
        {13, "NROCONTRATO", "Numero del Contrato:", "@s20", Kind::Entry, "text 20", "Prefijo",
         "Numero del Contrato :"},
        {13, "OPERADOR", "Operador:", "@s20", Kind::Entry, "text 20", "", ""},
        {13, "COD_EPS", "Código EPS:", "@s20", Kind::Entry, "text 20", "", ""},
        {14, "COD_APF", "Código de la administradora de pensiones:", "@s20", Kind::Entry, "text 20",
         "", ""},
        {14, "COD_ARL", "Código ARL:", "@s20", Kind::Entry, "text 20", "", ""},
        {14, "COL_EXT", "Colombiano en el exterior:", "@s1", Kind::Entry, "text 1", "", ""},
        {14, "EXTRANJERO", "Extranjero:", "@s1", Kind::Entry, "text 1", "", ""},
        {14, "TIPO_PLANILLA", "Tipo planilla:", "@s2", Kind::Entry, "text 2", "", ""},
        {14, "NRO_PLANILLA", "Número planilla:", "@s20", Kind::Entry, "text 20", "", ""},
        {14, "FECHA_INGRESO", "Fecha ingreso:", "@s10", Kind::Entry, "text 10", "", ""},
        {14, "FECHA_RETIRO", "Fecha retiro:", "@s10", Kind::Entry, "text 10", "", ""},
        {14, "FECHA_VSP", "Fecha VSP:", "@s10", Kind::Entry, "text 10", "", ""},
        {14, "FINI_SLN", "Inicio de la suspensión:", "@s10", Kind::Entry, "text 10", "", ""},
        {15, "FFIN_SLN", "Fin de la suspensión:", "@s10", Kind::Entry, "text 10", "", ""},
        {15, "FINI_IGE", "Inicio de la incapacidad general:", "@s10", Kind::Entry, "text 10", "",
         ""},
        {15, "FFIN_IGE", "Fin de la incapacidad general:", "@s10", Kind::Entry, "text 10", "", ""},
        {15, "FINI_LMA", "Inicio de la licencia de maternidad:", "@s10", Kind::Entry, "text 10", "",
         ""},
        {15, "FFIN_LMA", "Fin de la licencia de maternidad:", "@s10", Kind::Entry, "text 10", "",
         ""},
        {15, "FINI_VAC", "Inicio de las vacaciones:", "@s10", Kind::Entry, "text 10", "", ""},
        {15, "FFIN_VAC", "Fin de las vacaciones:", "@s10", Kind::Entry, "text 10", "", ""},
        {15, "FINI_VCT", "Inicio del cambio de centro de trabajo:", "@s10", Kind::Entry, "text 10",
         "", ""},
        {15, "FFIN_VCT", "Fin del cambio de centro de trabajo:", "@s10", Kind::Entry, "text 10", "",
         ""},
        {15, "FINI_IRL", "Inicio de la incapacidad laboral:", "@s10", Kind::Entry, "text 10", "",
         ""},
        {16, "FFIN_IRL", "Fin de la incapacidad laboral:", "@s10", Kind::Entry, "text 10", "", ""},
        {16, "IBC_OTROPAR", "IBC de otros parafiscales:", "@n10.2", Kind::Entry, "real", "", ""},
        {16, "HORASLAB", "Horas laboradas:", "@n10.2", Kind::Entry, "real", "", ""},
        {16, "MESADA_PENS", "Mesada pensional:", "@n10.2", Kind::Entry, "real", "", ""},
        {16, "IBC_PENSIONAL", "IBC pensional:", "@n10.2", Kind::Entry, "real", "", ""},
        {16, "NOMBRE_BEN", "Nombre del beneficiario:", "@s40", Kind::Entry, "text 160", "", ""},
        {16, "APELLIDO_BEN", "Apellido del beneficiario:", "@s40", Kind::Entry, "text 160", "", ""},
        {16, "IDENT_BEN", "Identificación del beneficiario:", "@s20", Kind::Entry, "text 20", "",
         ""},
        {16, "TIP_DOC_BEN", "Tipo de documento del beneficiario:", "@s2", Kind::Entry, "text 2", "",
         ""},
        {16, "SUBDIVISION", "Subdivisión:", "@s20", Kind::Entry, "text 20", "", ""},
    };
    return fields;
}

// The position decides the tab: the first text belongs to "?Tab:1" and the sixteenth to "?Tab:16".
// The numbers inside the texts are plain text and have to be kept in step by hand. A further tab
// needs a larger array size in the return type as well as here, and the field rows refer to it by
// number.
const std::array<const char*, 16>& integrated_line_tabs() {
    static const std::array<const char*, 16> tabs{
        "&1) General",
        "&2) General (continuación)",
        "&3) General (continuación 2)",
        "&4) General (continuación 3)",
        "&5) General (continuación 4)",
        "&6) General (continuación 5)",
        "&7) General (continuación 6)",
        "&8) General (continuación 7)",
        "&9) General (continuación 8)",
        "&10) General (continuación 9)",
        "&11) General (continuación 10)",
        "&12) General (continuación 11)",
        "&13) General (continuación 12)",
        "&14) General (continuación 13)",
        "&15) General (continuación 14)",
        "&16) General (continuación 15)",
    };
    return tabs;
}

}  // namespace BENO2

namespace {

// Names the procedure for the window's frame, for the right checked on a delete and for
// WEP.PROCESO. Sharing one constant makes the window and the delete ask for the same right.
constexpr const char* kIntegratedLineFormKey = "Beno2:FrmMUA";
constexpr const char* kIntegratedLineFormCaption = "Línea de la planilla integrada";

// False (told) when the line's calendar row is closed: its lines are shown, never written.
bool period_open() {
    // A line without a calendar row has no period that could be closed, so it may be written.
    if (MUA.CNSCAT == 0) return true;
    rt::OpenedHere cat(CAT);
    // CAT is a shared buffer that the caller may be using. Its contents are kept here and put back
    // below, so the check leaves no trace on the calendar row that was current.
    const rt::RecordSnapshot kept = CAT.snapshot();
    // Emptied so that the row is searched by the line's CNSCAT alone, with nothing left over from
    // the former record.
    CAT.clear();
    CAT.CNSCAT = MUA.CNSCAT;
    // The state is read only when the row was found, so a CNSCAT with no calendar row counts as
    // open. A row found with ESTADO "1" gives closed, and a row with "2" gives open. The answer
    // must be taken before the restore, which overwrites ESTADO.
    const bool closed = CAT.get(CAT.CATLLAVE0) && CAT.ESTADO.clip() == "1";
    CAT.restore(kept);
    if (closed)
        rt::notice("Periodo de Autoliquidacion cerrado", kIntegratedLineFormCaption,
                   rt::Icon::Exclamation);
    // The user has already been told at this point, so the callers just stop on false and show
    // nothing more.
    return !closed;
}

// The last line the form added or changed on this thread: what Ctrl+H recalls.
thread_local std::optional<rt::RecordSnapshot> t_history;

// The form's life runs through the overrides below: Init keeps the caller's buffer, PrimeRecord
// puts it back for a new line, ValidateFields holds the period check, and Kill remembers the line
// that was written for a later Ctrl+H.
struct IntegratedLineFormLineForm : QIRNA::FramedForm {
    // The MUA buffer as it was on entry, taken by Init before the base class can alter it.
    rt::RecordSnapshot primed;

    // Ctrl+H: the field in focus takes its value in the history line (blank or zero before
    // any line was written on this thread).
    void recall() {
        // The focus may be on nothing, on a control with no field behind it, such as a button, or
        // on a field the user may not change. In these cases the key does nothing.
        rt::Control* c = control(focused());
        if (!c || !c->var || c->read_only) return;
        // A binding can read its field only from MUA, so the history line is loaded into MUA for a
        // moment, the one value is read, and the current line is put back. Without this copy the
        // other fields of the line being edited would be lost.
        const rt::RecordSnapshot now = MUA.snapshot();
        if (t_history) {
            MUA.restore(*t_history);
        } else {
            // With no history the cleared record supplies the value, which is why the field then
            // turns blank or zero.
            MUA.clear();
        }
        // Copied into a string of its own before the restore, because the binding would give the
        // current line's value afterwards.
        const std::string value = c->var.get();
        MUA.restore(now);
        if (c->kind == rt::ControlKind::Check) {
            // A check box shows "1" or "0" and not the stored mark. A history value of "X" matches
            // on_value and gives "1"; a blank gives "0".
            c->screen = rt::equal_text(value, c->on_value) ? "1" : "0";
        } else if (c->kind == rt::ControlKind::Option) {
            // Starts from the raw value and replaces it with the shown text of the matching
            // choice: "X" becomes "Si" and a blank becomes "No". A value that matches neither,
            // such as "N", stays as it is and selects no choice.
            c->screen = value;
            for (const auto& [shown, v] : c->choices) {
                if (rt::equal_text(v, value)) c->screen = shown;
            }
        } else {
            // An entry shows its value through its picture, so the recalled text looks as if it
            // had been read from the record: a real goes through "@n10.2".
            c->screen = rt::screen_text(value, c->picture);
        }
        // Only the screen text has changed so far, and MUA still has its former value. The flag
        // marks the control as typed into, as if the user had keyed the value in.
        c->typed = true;
    }

    // Hands MUA to the base form as the table to update, then builds the tabs, the fields and the
    // buttons. The sheet and its tabs come before the fields because these name a tab as their
    // parent.
    IntegratedLineFormLineForm()
        : QIRNA::FramedForm(kIntegratedLineFormKey, kIntegratedLineFormCaption, MUA) {
        add(rt::ControlKind::Sheet, "?CurrentTab");
        const auto& tabs = BENO2::integrated_line_tabs();
        for (std::size_t t = 0; t < tabs.size(); ++t) {
            // The loop counts from 0 and the tab names from 1, so tabs[0] becomes "?Tab:1",
            // matching the tab numbers of the field rows.
            add(rt::ControlKind::Tab, "?Tab:" + std::to_string(t + 1), tabs[t]).parent =
                "?CurrentTab";
        }
        // Each row gives a control named after its field. The row of DIAS_PENS with tab 3 gives
        // the entry "?MUA:DIAS_PENS" and its prompt "?MUA:DIAS_PENS:Prompt", both on "?Tab:3".
        for (const BENO2::LineField& f : BENO2::integrated_line_fields()) {
            const std::string tab = "?Tab:" + std::to_string(f.tab);
            const std::string name = std::string("?MUA:") + f.field;
            // Each case of the switch must set this pointer, since it is used right after it. A
            // new kind of field therefore needs a case of its own here, and recall() needs to know
            // how such a control shows its value.
            rt::Control* c = nullptr;
            switch (f.kind) {
                case BENO2::LineField::Kind::Check:
                    c = &add(rt::ControlKind::Check, name, f.prompt);
                    // The field stores "X" when ticked and an empty text when not. recall()
                    // compares the history value with this same mark.
                    c->on_value = "X";
                    c->off_value = "";
                    break;
                case BENO2::LineField::Kind::Option:
                    // Each choice pairs the text shown with the value stored, in that order;
                    // recall() goes through the pairs the other way, from value to text.
                    c = &add(rt::ControlKind::Option, name, f.prompt);
                    // "Si" is the integrated return's mark; any other value shows neither.
                    c->choices = {{"No", ""}, {"Si", "X"}};
                    break;
                case BENO2::LineField::Kind::Entry:
                    // The prompt is a control of its own and needs the parent too, or it would not
                    // belong to the field's tab. Checks and options carry their prompt as their
                    // own text and need no second control.
                    add(rt::ControlKind::Prompt, name + ":Prompt", BENO2::integrated_line_prompt(f))
                        .parent = tab;
                    c = &add(rt::ControlKind::Entry, name);
                    c->picture = f.picture;
                    // Entries are listed for the control security, while check boxes and the
                    // option are not. The list has to be complete before Init, which passes it to
                    // frame.open.
                    secured.push_back(name);
                    break;
            }
            // The binding looks the field up in MUA at each read and write instead of keeping a
            // value. It therefore follows every restore or clear of the buffer, which recall()
            // relies on. It keeps a reference to MUA, so the table must outlive the form.
            c->var = QIRNA::field_binding(MUA, f.field);
            c->parent = tab;
        }
        add(rt::ControlKind::Button, "?Help", "Ay&uda");
        // The two buttons are created by the base form, so only their texts are changed here.
        // Their names stay "?OK" and "?Cancel".
        control("?OK")->text = "&Aceptar";
        control("?Cancel")->text = "&Cancelar";
        // The buttons come under the control security together with the entries.
        for (const char* b : {"?OK", "?Cancel", "?Help"}) secured.emplace_back(b);
        // The handler captures this form, which is safe from dangling because the key table is a
        // member of the same object and goes away with it.
        keys[rt::kCtrlH] = [this] { recall(); };
    }

    void Kill() override {
        // Only a line that was really added or changed becomes history; a cancelled form or a view
        // keeps the earlier one. The copy is taken before the base Kill, while MUA still has the
        // written values. It is kept per thread, so the next form opened on the same thread can
        // recall from it.
        if (response == rt::kRequestCompleted &&
            (request == rt::kInsertRecord || request == rt::kChangeRecord))
            t_history = MUA.snapshot();
        QIRNA::FramedForm::Kill();
    }

    // A new line as the caller primed it.
    bool PrimeRecord() override {
        MUA.restore(primed);
        return true;
    }

    bool Init() override {
        // Set first so that a refused right, which leaves below with false, reaches the caller as
        // cancelled and not as a leftover answer of an earlier window.
        rt::global_response() = rt::kRequestCancelled;
        // Has to come before the base Init, after which the buffer may no longer be what the
        // caller prepared.
        primed = MUA.snapshot();
        // Kept in a local because the global request is zeroed further down, while the view test
        // still needs it.
        const int asked = rt::global_request();
        if (!QIRNA::FramedForm::Init()) return false;
        // Zeroed only after the base Init, because the framed form reads the request there to
        // learn whether this is a change. From here on a procedure opened from the form does not
        // find this form's request still standing.
        rt::global_request() = 0;
        WEP.PROCESO = kIntegratedLineFormKey;
        // In view mode the check boxes and the option still react, on the screen only.
        if (asked == rt::kViewRecord) {
            // Has to follow the base Init, so that its own setting of read_only does not undo this
            // one. As recall() tests the same flag, Ctrl+H also works on these controls in view
            // mode, while the entries keep the state they were given.
            for (rt::Control& c : controls()) {
                if (c.kind == rt::ControlKind::Check || c.kind == rt::ControlKind::Option)
                    c.read_only = false;
            }
        }
        return true;
    }

    // The form's side of the period rule: a false here refuses the line. delete_line() asks the
    // same function, so adding, changing and deleting follow one rule.
    bool ValidateFields() override { return period_open(); }

    void TakeAccepted(rt::Control& c) override {
        // The field typed into has the focus (Ctrl+H recalls into it).
        if (c.kind != rt::ControlKind::Button) focus(c.name);
        // Help is the one button handled here. The others, "?OK" and "?Cancel" among them, go on
        // to the base form with the fields.
        if (c.name == "?Help") {
            O_TRAERTF("Beno2_FrmAMA1");
        } else {
            QIRNA::FramedForm::TakeAccepted(c);
        }
    }
};

// A delete shows no window: the right, the period, then the line removed.
void delete_line() {
    // Cancelled is the answer until the line is really gone. Each early return below therefore
    // reports a cancelled delete without setting anything itself.
    rt::global_response() = rt::kRequestCancelled;
    rt::global_request() = 0;
    // No frame is opened on this path, so the user's right to the procedure is checked here
    // directly, with the same key the form uses.
    if (!O_VERIFI(WEP.USUARIO.str(), WEP.APLICACION.str(), kIntegratedLineFormKey)) return;
    WEP.PROCESO = kIntegratedLineFormKey;
    if (!period_open()) return;
    // Removes the line MUA currently holds, so the caller must have it loaded. On failure the
    // error text and the driver's message are shown together, and the answer stays cancelled.
    if (!MUA.remove()) {
        rt::notice(rt::error_text() + " " + rt::driver_message(), kIntegratedLineFormCaption,
                   rt::Icon::Hand);
        return;
    }
    // Reached only after the right, the period and the removal have all succeeded.
    rt::global_response() = rt::kRequestCompleted;
}

// Registers the form under its name while the program's static objects are initialised, so it can
// be called by name later. The comma expression discards the result of the registration and gives
// the constant its true; the value itself is never read, hence the attribute.
[[maybe_unused]] const bool exported_integrated_line_form =
    (rt::register_procedure("BENO2:FRMMUA", [] { BENO2::FRMMUA(); }), true);

}  // namespace

namespace BENO2 {

void FRMMUA() {
    // Opened before the split because both ways need them: MUA for the line and CAT for the period
    // check. They are declared before the form and so outlive it.
    rt::OpenedHere mua(MUA), cat(CAT);
    // The request must be read before either way starts, since both of them reset it to 0.
    if (rt::global_request() == rt::kDeleteRecord) {
        delete_line();
        return;
    }
    IntegratedLineFormLineForm f;
    f.Run();
}

}  // namespace BENO2
