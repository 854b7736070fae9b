/*
 * Maps field names to the Spanish captions shown above list columns, and hands that mapping to the
 * runtime while the program loads. The registration is the initialiser of a constant, whose comma
 * expression makes the call and then yields true, so no start-up code has to ask for it. The map
 * is a static inside the function, built on the first call, which keeps it usable however early a
 * caller asks during loading.
 */
#include "data/field_captions.h"

#include <map>
#include <string>

#include "runtime/browse.h"

namespace data {

// The caption depends on the field name alone, so a name used by several tables reads the same in
// all of them. The comparison is exact: "EMP_SS" gives "Entidad", while "emp_ss" is not found and
// comes back unchanged. A new key must therefore be written in capitals, as the tables name their
// fields.
std::string field_caption(const std::string& field) {
    static const std::map<std::string, std::string> captions = {
        {"ANO", "Año"},
        {"APELLIDO", "Apellido"},
        {"APORTE", "Aporte"},
        {"AREA", "Área"},
        {"ARP", "ARP"},
        {"BANCO", "Banco"},
        {"CCOSTO", "Centro de costo"},
        {"CERRADO", "Cerrado"},
        {"CIUDAD", "Ciudad"},
        {"CLASE_DOCTO", "Clase de documento"},
        {"CLASE_NOM", "Clase de nómina"},
        {"CNSPPR", "Consecutivo"},
        {"CODIGO", "Código"},
        {"COD_NOVEDAD", "Novedad"},
        {"COMPANIA", "Compañía"},
        {"COMPROBANTE", "Comprobante"},
        {"CONCEPTO", "Concepto"},
        {"CUENTA", "Cuenta"},
        {"DESCRIPCION", "Descripción"},
        {"DIAS", "Días"},
        {"DIRECCION", "Dirección"},
        {"DOCTO_IDENT", "Documento"},
        {"DPTO", "Departamento"},
        {"DV", "Dígito de verificación"},
        {"EMPLEADO", "Empleado"},
        {"EMP_SS", "Entidad"},
        {"ESTADO", "Estado"},
        {"FECHAFIN", "Fecha final"},
        {"FECHAINI", "Fecha inicial"},
        {"FORMAPAGO", "Forma de pago"},
        {"F_ANTIGUEDAD", "Fecha de antigüedad"},
        {"F_FIN", "Hasta"},
        {"F_INGRESO", "Fecha de ingreso"},
        {"F_INI", "Desde"},
        {"F_RETIRO", "Fecha de retiro"},
        {"F_VIGENCIA", "Vigencia"},
        {"IDEN_ADM", "Administradora"},
        {"IDTERCERO", "Tercero"},
        {"INDAPV", "Aporte voluntario"},
        {"INDICE", "Índice"},
        {"MES", "Mes"},
        {"MONEDA", "Moneda"},
        {"NIT", "NIT"},
        {"NOMBRE", "Nombre"},
        {"NOMBRE_CTA", "Nombre de la cuenta"},
        {"NOMBRE_SUC", "Nombre de la sucursal"},
        {"NOMCUENTA", "Nombre de la cuenta"},
        {"OFICIO", "Oficio"},
        {"PERIODO", "Período"},
        {"POLITICA", "Política"},
        {"RAZON_SOCIAL", "Razón social"},
        {"REDONDEO_IBC", "IBC al múltiplo de"},
        {"REL_LABORAL", "Relación laboral"},
        {"REL_SINDICAL", "Relación sindical"},
        {"REPR_LEGAL", "Representante legal"},
        {"SALARIO", "Salario"},
        {"SAL_REP", "Salario reportado"},
        {"SERVICIO", "Servicio"},
        {"SEXO", "Sexo"},
        {"SUCURSAL", "Sucursal"},
        {"TELEFONO", "Teléfono"},
        {"TIPO", "Tipo"},
        {"TIPO_NOM", "Tipo de nómina"},
        {"TIPO_PLANILLA", "Tipo de planilla"},
        {"TP_CONTR", "Tipo de contrato"},
        {"VALOR", "Valor"},
    };
    const auto it = captions.find(field);
    return it == captions.end() ? field : it->second;
}

namespace {
// Every list of the runtime that heads a field by itself reads these captions.
const bool registered = (rt::set_field_headings(&field_caption), true);
}  // namespace

}  // namespace data
