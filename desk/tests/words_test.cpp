// A command's texts as a form of the desk shows them and a run's lines as its page shows
// them: the command line's machinery (option names, rights' and parameters' keys, table
// codes, the trace file, command lines with the database) out of the office's words.
#include "desk/words.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "desk/commands.h"

namespace {

TEST(DeskWords, AFieldIsLabelledByWhatItAsksNotByAChoiceOrACondition) {
    const struct {
        const char *option, *description, *label;
    } cases[] = {
        {"--empleado", "solo el desprendible de este empleado",
         "Solo el desprendible de este empleado"},
        {"--alcance", "Todos (por omisión), Sucursal, Empresa o Beneficiario", "Alcance"},
        {"--tipo", "P: parafiscales (por omisión, como lo abre el menú); V: provisiones", "Tipo"},
        {"--sucursal", "con --autorizar: la sucursal", "La sucursal"},
        {"--confirmar", "con --extraer, responder sí a las preguntas del borrado",
         "Responder sí a las preguntas del borrado"},
        {"--novedad-desde", "Novedades: código de novedad inicial (SNV)",
         "Código de novedad inicial (novedades)"},
        {"--origen", "Incapacidades: Todas (por omisión), Salud, Maternidad o Riesgos",
         "Origen (incapacidades)"},
        {"--presentacion", "Presentación: Unico, Consolidado o Sucursal (por omisión: Unico)",
         "Presentación"},
        {"--periodo", "Periodo del mes: 1 la primera quincena, 2 la segunda", "Periodo del mes"},
    };
    for (const auto& c : cases) {
        const desk::FieldWords w = desk::field_words(c.option, c.description);
        EXPECT_EQ(w.label, c.label) << c.description;
        // The whole description stays the field's hint whenever the label says less.
        if (w.label.size() < std::string(c.description).size()) {
            EXPECT_FALSE(w.hint.empty()) << c.description;
        }
    }
}

TEST(DeskWords, AFormsTextsNameOptionsByTheirFieldsAndKeepNoKeysOrCodes) {
    const std::map<std::string, std::string> labels = {
        {"--autorizar", "Registrar el pago de la fila"},
        {"--entidad", "La administradora"},
        {"--reabrir", "Reabrir el periodo cerrado"},
        {"--alcance", "Alcance"},
        {"--extraer",
         "Borrar la exportación nativa anterior de las mismas llaves, en el otro sistema"}};
    const struct {
        const char *text, *read;
    } cases[] = {
        // The period's options as the period.
        {"Calcular la autoliquidación de seguridad social de --anio y --mes",
         "Calcular la autoliquidación de seguridad social del mes"},
        {"Liquidar la nómina del periodo (--tipo-nomina, --clase-nomina, --anio, --mes, --periodo) "
         "para sus empleados",
         "Liquidar la nómina del periodo para sus empleados"},
        // Another option by its field: words with an article, any other label quoted; a label
        // too long to name by, by the option's name.
        {"con --autorizar registra el pago de --entidad",
         "con «Registrar el pago de la fila» registra el pago de la administradora"},
        {"hasta reabrirlo con --reabrir", "hasta reabrirlo con «Reabrir el periodo cerrado»"},
        {"El empleado de --alcance Beneficiario", "El empleado de «Alcance» Beneficiario"},
        {"solo con --extraer", "solo con «Extraer»"},
        // An option's name in words, written with its accents.
        {"con --politica, exportar el movimiento", "con «Política», exportar el movimiento"},
        {"solo con --clasificacion-empleado", "solo con «Clasificación empleado»"},
        // The rights' clauses, the command that grants them, parameters' keys and table codes.
        {"Cerrar el período; requiere el derecho Beno2:Aut506 (ver rights)", "Cerrar el período"},
        {"Un informe (global o clasificado; derechos Beno2:Aut600 y el del informe)",
         "Un informe (global o clasificado)"},
        {"Comprobante contable (por omisión: el parámetro Cmpbte:Def)", "Comprobante contable"},
        {"Administradora actual (ESS)", "Administradora actual"},
        {"Solo el encabezado de este número (LQE.CNS)", "Solo el encabezado de este número"},
        {"Los cambios de salario (novedad PSS NOVED_VSP) pasan", "Los cambios de salario pasan"},
        {"Contabilizar la planilla integrada (PILA) de un mes",
         "Contabilizar la planilla integrada (PILA) de un mes"},
        {"Distribuir por el filtro del archivo TevraMcn.INI",
         "Distribuir por el filtro del archivo de configuración"},
        // A date as the office writes it.
        {"Nueva vigencia, AAAA-MM-DD", "Nueva vigencia, dd/mm/aaaa"},
    };
    for (const auto& c : cases) EXPECT_EQ(desk::office_words(c.text, labels), c.read) << c.text;
}

TEST(DeskWords, ANoticeNamesAParameterAsTheProcesssNotByItsKey) {
    EXPECT_EQ(desk::office_notice("Para La Variable Cmpbte:Auto Revise el Dato"),
              "Falta el dato de un parámetro del proceso: el administrador lo completa en sus "
              "parámetros");
    EXPECT_EQ(desk::office_notice("Periodo de autoliquidación cerrado"),
              "Periodo de autoliquidación cerrado");
}

// The link of a file a run wrote: an export named after its procedure by what it holds and
// its kind, in each format the export writes; any other name, and an unknown kind, as it is.
TEST(DeskWords, AFileTheSystemNamesIsOfferedByWhatItHolds) {
    const struct {
        const char *name, *words;
    } cases[] = {
        {"Beno2_Aut053c.xlsx", "Autoliquidación por empleado (hoja de cálculo)"},
        {"Beno2_Aut053c.txt", "Autoliquidación por empleado (texto ASCII)"},
        {"Beno2_Aut053c.html", "Autoliquidación por empleado (página HTML)"},
        {"Beno2_Aut053c.xml", "Autoliquidación por empleado (XML)"},
        {"Beno2_Aut053c.pdf", "Beno2_Aut053c.pdf"},
        {"Beno2_Aut053c", "Beno2_Aut053c"},
        {"pila-202701.txt", "pila-202701.txt"},
        {"Prueba_Archivos.txt", "Prueba_Archivos.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(desk::file_words(c.name), c.words) << c.name;
}

TEST(DeskWords, ARunsLinesNameTheFormsNeverTheCommandLineTheTraceOrTheFolders) {
    desk::CommandForm close;
    close.id = "orden-close-payroll";
    close.command = {"close-payroll"};
    close.title = "Cerrar el periodo de nómina";
    desk::CommandForm batch;
    batch.id = "orden-treasury-batch";
    batch.command = {"treasury", "batch"};
    batch.title = "Hace un lote con los pagos del periodo";
    desk::FormField create;
    create.option = "--crear";
    create.label = "Crear el lote";
    batch.fields = {create};
    const std::vector<desk::CommandForm> forms = {close, batch};
    const struct {
        const char *line, *read;
        bool technical;
    } cases[] = {
        {"Fallas reportadas: 0 (traza: /srv/nomina/oficina.trace.txt)", "Fallas reportadas: 0",
         true},
        {"está cerrado: para liquidarlo, reábralo con nomina close-payroll --anio 2027 --mes 2 "
         "--periodo 1 --reabrir --db '/srv/nomina/oficina.db' --usuario 'marta'",
         "está cerrado: para liquidarlo, reábralo con la orden «Cerrar el periodo de nómina»",
         true},
        {"reábrala con nomina close-payroll --anio 2027 --mes 1 --periodo 2 --reabrir --db "
         "'host=127.0.0.1 dbname=nomina options='\''-csearch_path=t30416_2_912,public'\''' "
         "--usuario 'marta' «Usuario marta»",
         "reábrala con la orden «Cerrar el periodo de nómina» «Usuario marta»", true},
        {"(un administrador de los derechos lo otorga con nomina rights --rol nomina --db "
         "/srv/o.db "
         "--usuario marta)",
         "(un administrador de los derechos lo otorga)", true},
        {"Archivo escrito: /tmp/nomina-escritorio-0a1b/autoliquidacion.xls",
         "Archivo escrito: autoliquidacion.xls", true},
        // A file the system names after its procedure, by what it holds, the folder kept
        // out as for any file; a name the person gave, as it is.
        {"Archivo: /tmp/nomina-escritorio-0a1b/Beno2_Aut053c.xlsx",
         "Archivo: Autoliquidación por empleado (hoja de cálculo)", true},
        {"Archivo: Beno2_Aut053c.txt", "Archivo: Autoliquidación por empleado (texto ASCII)", true},
        {"Archivo escrito: pila_enero.txt (12 líneas)",
         "Archivo escrito: pila_enero.txt (12 líneas)", false},
        {"nomina: treasury batch: indique --crear o --lote",
         "nomina: treasury batch: indique «Crear el lote» o «Lote»", false},
        {"ninguna liquidación aprobada del 2027-02-01 al 2027-02-28",
         "ninguna liquidación aprobada del 01/02/2027 al 28/02/2027", false},
        {"Empleados: 3, total $ 4.270.500 del 01/02/2027",
         "Empleados: 3, total $ 4.270.500 del 01/02/2027", false},
        {"Agrupación de pagos (Tosk:AgrupacionECSE): sin agrupación",
         "Agrupación de pagos: sin agrupación", true},
        {"Traza:  *****loc:owner (sin propietario) Tosk4:MnjMinInt S", "", true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> technical;
        EXPECT_EQ(desk::office_line(c.line, batch, forms, technical), c.read) << c.line;
        EXPECT_EQ(technical.size(), c.technical ? 1u : 0u) << c.line;
        if (c.technical && !technical.empty()) {
            EXPECT_EQ(technical.front(), c.line);
        }
    }
}

}  // namespace
