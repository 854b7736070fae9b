// The XML export of an employee's basic data: one small file per employee and event,
// with its schema beside it, in the folder that ".\WEP.INI" names (section "XML", key
// "Ruta").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/text.h"

// The employee's record as it is exported, one element per field in this order.
struct EmployeeXmlRecord {
    rt::CString<21> COD_EMPLEADO;
    rt::CString<21> NUM_DOCTO_IDENT;
    rt::CString<2> CLASE_DOCTO;
    rt::CString<26> NOMBRE;
    rt::CString<26> APELLIDO;
    rt::CString<13> TELEFONO;
    rt::CString<6> F_NACE;  // month and day, "mm-dd"
    std::uint8_t DCTOVENTAS = 0;
    std::uint8_t VERHUELLA = 1;
    rt::CString<9> EXTENSION;
    rt::CString<61> CCOSTO;  // description of the cost centre
    rt::CString<2> ESTADO;
    rt::CString<61> OFICIO;        // description of the job title
    rt::CString<11> F_ANTIGUEDAD;  // "dd/mm/yyyy"
    std::uint8_t ACCION = 0;       // the event
};

// Gathers the employee's data (by code from the database when `load` is not 0, else the
// employee in EMP's buffer) and exports it for the event; event 2 also reads the employee
// variables "BTBENEFICIOVENTAS" and "BTREQUIEREREGHUELLA". Tells the user when the file
// cannot be written (a counted failure); does nothing without a folder.
void FN_DAT_EMP_XML(std::string_view employee, std::uint8_t event, std::uint8_t load);
// Writes the record to "<folder>/<code> _<yyyymmdd> _<event>.XML" with its schema beside it
// (".xsd"). Empty on success, "1" when no folder is configured, otherwise the error number
// (45: an employee code that cannot be a file name; 91: the file could not be written).
std::string FN_EXP_XML(const EmployeeXmlRecord& record);

// The folder the export writes to now (clipped; empty: none configured).
std::string xml_export_folder();
// The folder the export writes to instead of the configured one (empty: the configured
// one), for a host that names it on its command line.
void set_xml_export_folder(std::string_view folder);
