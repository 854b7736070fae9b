// Every option the help shows is spelled in Spanish, once: the test walks every command's
// help (and its kinds' helps) against one table of the words an option's name is made of,
// and runs each renamed option's older spelling to see it still does what the new one does.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "host/option_names.h"
#include "host/tests/command_helps.h"
#include "testkit/testkit.h"

namespace {

// The words an option's name may be made of, split at its hyphens: Spanish words, and the
// names of formats, files and entities an office writes as they are (json, pdf, eps, nit).
const std::set<std::string>& spanish_words() {
    static const std::set<std::string> words = {
        // Formats, acronyms and the database's own short name.
        "arl",
        "cree",
        "cxp",
        "db",
        "eps",
        "gp",
        "ini",
        "json",
        "csv",
        "pdf",
        "png",
        "svg",
        "upc",
        "uvt",
        // Spanish words.
        "ayuda",
        "cheque",
        "debito",
        "transporte",
        "abreviatura",
        "actualiza",
        "adicionar",
        "administradora",
        "agrupacion",
        "alcance",
        "analitica",
        "anio",
        "año",
        "antiguo",
        "anterior",
        "anteriores",
        "aplazadas",
        // A retirement's reason and its just cause.
        "motivo",
        "justa",
        "causa",
        "observacion",
        "aplicacion",
        "aprobados",
        "aprobar",
        "archivo",
        "argumento",
        "articulo",
        "asignado",
        "asignatura",
        "aportante",
        "autorizacion",
        "autorizados",
        "autorizar",
        "auxilio",
        "banco",
        "base",
        "bibliotecas",
        "bodega",
        "borrar",
        "caja",
        "calendario",
        "cambiar",
        "campo",
        "candidato",
        "cantidad",
        "carpeta",
        "categoria",
        "cierre",
        "clase",
        "clases",
        "clasificacion",
        "clave",
        "codigo",
        "compania",
        "comparar",
        "comprobante",
        "compromiso",
        "con",
        "conceptos",
        "concepto",
        "confirmar",
        "consultar",
        "consulta",
        "contabilizar",
        "contable",
        "contrato",
        "corregida",
        "corregido",
        "corregir",
        "costo",
        "cotizaciones",
        "crear",
        "cuenta",
        "cuota",
        "cuotas",
        "curso",
        "deducciones",
        "desaprobar",
        "descripcion",
        "descuadrados",
        "desde",
        "destino",
        "detalle",
        "devolver",
        "dia",
        "diferido",
        "direccion",
        "distribuye",
        "documento",
        "egreso",
        "eliminar",
        "embargo",
        "empleado",
        "empleados",
        "en",
        "encabezado",
        "entidad",
        "errores",
        "escribir",
        "estado",
        "estilo",
        "evento",
        "experiencia",
        "exportar",
        "extraer",
        "factura",
        "fecha",
        "filtrar",
        "filtro",
        "fin",
        "final",
        "forma",
        "formato",
        "garantia",
        "genera",
        "global",
        "hasta",
        "horas",
        "inactividad",
        "incapacidades",
        "indicador",
        "informe",
        "inicial",
        "inicio",
        "interactivo",
        "lote",
        "libro",
        "licencias",
        "linea",
        "letras",
        "liquidacion",
        "maestro",
        "manejo",
        "mes",
        "minimo",
        "modificar",
        "modo",
        "mostrar",
        "movimiento",
        "neto",
        "nit",
        "nivel",
        "no",
        "nombre",
        "nomina",
        "normal",
        "nota",
        "novedad",
        "novedades",
        "nueva",
        "numero",
        "oficio",
        "omision",
        "opcion",
        "operacion",
        "operador",
        "orden",
        "ordenes",
        "origen",
        "otorgar",
        "otros",
        "pagar",
        "pago",
        "pantalla",
        "parafiscales",
        "pensionados",
        "periodo",
        "planilla",
        "plantilla",
        "politica",
        "por",
        "posteo",
        "prestamo",
        "presentacion",
        "proceso",
        "puente",
        "puerto",
        "rango",
        "reabrir",
        "recibo",
        "recontar",
        "reemplazar",
        "referencia",
        "regenerar",
        "registro",
        "reglas",
        "relacion",
        "requisiciones",
        "retirar",
        "retroceder",
        "revocar",
        "rol",
        "roles",
        "saldo",
        "salario",
        "salida",
        "semana",
        "servicio",
        "sin",
        "sistema",
        "solicitante",
        "solicitud",
        "solo",
        "subsistemas",
        "sucursal",
        "tabla",
        "tarifa",
        "tercero",
        "texto",
        "tipo",
        "todo",
        "todos",
        "transferencia",
        "transferencias",
        "transito",
        "traza",
        "usuario",
        "vacacion",
        "validar",
        "valor",
        "ventana",
        "abandonada",
        "version",
        "vigencia",
        "visualizar",
        "apellido",
    };
    return words;
}

TEST(OptionSpelling, EveryOptionTheHelpShowsIsSpanishAndSpelledOnce) {
    std::map<std::string, std::string> helps = every_help();
    ASSERT_GT(helps.size(), 40u);
    ASSERT_TRUE(helps.count("post pila")) << "the kinds of a command are walked too";
    helps[""] = nomina_output("--help");  // the options every command shares
    std::set<std::string> shown_names;
    for (const auto& [path, help] : helps) {
        for (const ShownOption& o : shown_options(path.empty() ? help : own_part(help))) {
            for (const std::string& name : o.names) {
                shown_names.insert(name);
                if (name == "-h") continue;
                EXPECT_FALSE(host::older_spelling(name))
                    << "nomina " << path << " shows the older spelling " << name;
                std::istringstream parts(name.substr(2));
                for (std::string word; std::getline(parts, word, '-');) {
                    EXPECT_TRUE(spanish_words().count(word))
                        << "nomina " << path << " " << name << ": \"" << word
                        << "\" is no word of the table";
                }
            }
        }
    }
    // Each renamed option is shown somewhere under its new name: the table names no option
    // that is gone.
    for (const host::Spelling& s : host::spellings())
        EXPECT_TRUE(shown_names.count(s.name)) << s.name << " is shown by no command";
}

// The older spelling of each renamed option, as a script of the office may still have it,
// on a command that takes it: parsed as the new one is, and so told apart from an option the
// program does not know.
TEST(OptionSpelling, EachOlderSpellingStillWorksAsTheNewOne) {
    const struct {
        const char* words;  // the command, with what it requires before the option
        const char* older;
        const char* now;
    } cases[] = {
        {"payroll", "--ano", "--anio"},
        {"payroll", "--user", "--usuario"},
        {"payroll", "--company", "--compania"},
        {"payroll", "--trace", "--archivo-traza"},
        {"payroll", "--interactive", "--interactivo"},
        {"payroll", "--library-folder", "--carpeta-bibliotecas"},
        {"payroll", "--verbose", "--mostrar-traza"},
        {"post pila --anio-contable=1 --mes-contable=1 --mes=1 --comprobante=1 "
         "--comprobante-parafiscales=1",
         "--ano", "--anio"},
        {"export", "--ano-contable", "--anio-contable"},
        {"post novelties --anio-contable=1 --mes-contable=1", "--ano-posteo", "--anio-posteo"},
        {"settlement", "--employee", "--empleado"},
        {"settlement", "--date", "--fecha"},
        {"settlement", "--header", "--encabezado"},
        {"settlement", "--concept", "--concepto"},
        {"settlement", "--postponed", "--aplazadas"},
        {"demo", "--employees", "--empleados"},
        {"payroll", "--from", "--codigo-desde"},
        {"post settlements", "--to", "--codigo-hasta"},
        {"report --informe=1", "--from", "--codigo-desde"},
        {"param CLAVE", "--type", "--tipo"},
        {"param CLAVE", "--description", "--descripcion"},
        {"param CLAVE", "--default", "--por-omision"},
        {"param CLAVE", "--relation", "--relacion"},
        {"param CLAVE", "--argument", "--argumento"},
        {"sql", "--write", "--escribir"},
        {"export-employees", "--out", "--carpeta"},
        {"export-employees", "--event", "--evento"},
        {"rights", "--grant", "--otorgar"},
        {"rights", "--revoke", "--retirar"},
        {"rights", "--add", "--adicionar"},
        {"rights", "--change", "--modificar"},
        {"rights", "--delete", "--borrar"},
        {"rights", "--view-only", "--solo-consulta"},
        {"desk", "--port", "--puerto"},
        {"desk", "--listen", "--direccion"},
        {"desk", "--idle", "--inactividad"},
        {"desk", "--abandoned", "--ventana-abandonada"},
        {"payroll", "--help", "--ayuda"},
    };
    std::set<std::string> covered;
    for (const auto& c : cases) {
        covered.insert(c.older);
        // No --db: a command line the parser takes ends at the missing database.
        const std::string older = nomina_output(std::string(c.words) + " " + c.older + "=1");
        const std::string now = nomina_output(std::string(c.words) + " " + c.now + "=1");
        const std::string unknown = nomina_output(std::string(c.words) + " " + c.now + "-no=1");
        EXPECT_EQ(older, now) << c.words << " " << c.older;
        EXPECT_NE(now, unknown) << c.words << " " << c.now << ": the case tells nothing apart";
    }
    // Every older spelling of the table has its case.
    for (const host::Spelling& s : host::spellings()) {
        for (const std::string& older : s.older)
            EXPECT_TRUE(covered.count(older)) << older << " (" << s.name << ") has no case";
    }
}

}  // namespace
