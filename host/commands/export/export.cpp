// nomina export: a table of the company's data written as the CSV file the import reads;
// with --politica, the accounting movement of the month exported to the ledger's flat file.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "host/choice_words.h"
#include "host/command.h"
#include "host/commands/export/export_command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/replacement_file.h"
#include "setup/import/import.h"

namespace {

class Export final : public host::Command {
  public:
    Export()
        : Command({"export",
                   host::Stage::Administration,
                   26,
                   "escribir los datos de la compañía en un archivo CSV como los que se importan "
                   "(TIPO: " +
                       import::type_names() +
                       "), por la salida estándar o en ARCHIVO; con --politica, exportar el "
                       "movimiento contable del mes a la contabilidad de la empresa por el "
                       "orden y los rompimientos de esa política de exportación",
                   "Nomina:Exportar",
                   {{"TOSK", &TOSK::INIT, &TOSK::KILL}}}) {}

    std::string example() const override {
        return "nomina export --db empresa.db empleados empleados.csv";
    }

    void declare(CLI::App& command) override {
        command.add_option("TIPO", type_, "el tipo de archivo: " + import::type_names());
        command.add_option("ARCHIVO", file_, "el archivo CSV (por omisión: la salida estándar)");
        command.add_option("--politica", o_.policy,
                           "exportar el movimiento contable por esta política de exportación "
                           "(PLT) en lugar de un archivo de datos");
        host::add_accounting_year_option(
            command, o_.year, "año contable AAAA (por omisión: el de las opciones de periodo)");
        host::add_accounting_month_option(
            command, o_.month, "mes contable MM (por omisión: el de las opciones de periodo)");
        command.add_option("--comprobante", o_.voucher, "solo el movimiento de este comprobante");
        host::add_file_option(command, o_.file,
                              "nombre del archivo plano, sin carpeta (por omisión: el del "
                              "documento de la política)");
        host::add_folder_option(
            command, o_.folder,
            "carpeta del archivo plano, que debe existir (por omisión: la actual)");
        command.add_option("--lote-contable", o_.batch1,
                           "en una exportación nativa, el lote de los comprobantes en la "
                           "contabilidad de la empresa (hasta 15 caracteres)");
        command.add_option("--lote-cxp", o_.batch2,
                           "en una exportación nativa, el lote de las cuentas por pagar (hasta 15 "
                           "caracteres)");
        command.add_flag("--nomina", o_.by_payroll,
                         "exportar por nómina: el periodo --tipo-nomina --clase-nomina --anio "
                         "--mes --periodo, o sin --periodo todos los periodos del mes contable");
        command.add_option("--comprobante-hasta", o_.voucher_to,
                           "con --comprobante, el último comprobante de un rango");
        command.add_option("--dia", o_.day,
                           "día DD del comprobante (con \"Tosk:DiaFiltro\" del comprobante en S)");
        command.add_option("--rango", o_.range,
                           "clasificación del rango: Área, Departamento, \"Centro de costo\", "
                           "Ubicación, Grupo, Subgrupo, Nómina, Nivel, Producto o División");
        command.add_option("--desde", o_.from, "primer valor del rango");
        command.add_option("--hasta", o_.to, "último valor del rango (por omisión: --desde)");
        command.add_option("--forma-pago", o_.payment_form, "solo esta forma de pago");
        command.add_option("--comprobante-asignado", o_.assigned_voucher,
                           "comprobante que se asigna a lo exportado");
        command.add_option("--descripcion", o_.description, "descripción de la exportación");
        command.add_option("--campo-pantalla", o_.screen_field,
                           "valor del campo de pantalla de las políticas");
        command.add_option("--categoria", o_.category, "solo el movimiento de esta categoría");
        command.add_flag("--extraer", o_.remove,
                         "borrar la exportación nativa anterior de las mismas llaves, en el "
                         "otro sistema y aquí (con --confirmar)");
        command.add_flag("--confirmar", o_.confirm,
                         "con --extraer, responder sí a las preguntas del borrado");
        host::written_values_taken(command.add_option(
            "--libro", o_.ledger,
            "exportar el lote nativo a una contabilidad externa: \"Por versiones\" (con "
            "--version-gp; modo nativo 2, solo tablas base 4 para esta corrida), \"Por "
            "diarios\" (sus tablas de diarios; modo nativo 5 para esta corrida) o \"Por "
            "movimientos\" (su tabla de movimientos; modo nativo 6 para esta corrida)"));
        command.add_option("--version-gp", o_.ledger_version,
                           "versión de las tablas externas: 8, 9, 10, 10A, 10B, 10R2, 13 o 18 (la "
                           "de la contabilidad por versiones)");
        command.add_option("--fecha-cierre", o_.closing_date,
                           "fecha de cierre AAAA-MM-DD de los comprobantes en la contabilidad "
                           "externa (por omisión ninguna)");
        command.add_option("--consultar", o_.consult,
                           "mostrar la consulta que abre la ventana de la exportación con estas "
                           "opciones, sin exportar: movimiento, comprobantes o compromisos");
        host::add_date_option(
            command, o_.reference_day,
            "con --consultar, el día AAAA-MM-DD contra el que se cuentan los días "
            "de los compromisos (por omisión hoy)");
        command.add_flag("--json", o_.json,
                         "el resumen de la exportación contable en JSON por la salida estándar "
                         "(el avance por la salida de errores)");
    }

    std::string check() const override {
        if (accounting()) {
            if (!type_.empty()) {
                return "--politica exporta el movimiento contable: sin TIPO ni ARCHIVO";
            }
            std::string why;
            if (!host::check_export_options(o_, why)) return why;
            return {};
        }
        if (type_.empty()) {
            return "falta TIPO (tipos: " + import::type_names() +
                   "), o --politica para exportar el movimiento contable";
        }
        if (!import::layout(type_)) {
            return "tipo de archivo desconocido: " + type_ + " (tipos: " + import::type_names() +
                   ")";
        }
        return {};
    }
    // The data file on the standard output: the summary and the last line go to the error one.
    bool json() const override { return accounting() ? o_.json : file_.empty(); }

    int run(host::Session& s) override {
        if (accounting()) {
            host::ExportOptions o = o_;
            o.payroll_type = s.options.payroll_type;
            o.payroll_class = s.options.payroll_class;
            o.payroll_year = s.options.year;
            o.payroll_month = s.options.month;
            o.payroll_period = s.options.period;
            o.period_given = s.options.period_given;
            return host::run_export(o, s.output);
        }
        const import::Layout& layout = *import::layout(type_);
        // A company's file under the right it is imported under.
        if (const int refused =
                host::refused_without_rights({import::import_right(layout)}, s.output))
            return refused;
        if (file_.empty()) {
            if (!import::export_rows(layout, s.output.results())) {
                return s.output.failure(std::string("no se pudo leer ") + layout.table + ": " +
                                        rt::driver_message());
            }
            return 0;
        }
        std::ostringstream out;
        if (!import::export_rows(layout, out)) {
            return s.output.failure(std::string("no se pudo leer ") + layout.table + ": " +
                                    rt::driver_message());
        }
        // Put in its place whole, or the earlier file stays.
        if (std::string why; !rt::write_whole_file(file_, out.str(), why))
            return s.output.failure(why);
        s.output.text() << "Exportado " << layout.description << " a " << file_ << ".\n";
        return 0;
    }

  private:
    bool accounting() const { return !o_.policy.empty() || !o_.consult.empty(); }
    std::string type_, file_;
    host::ExportOptions o_;
};

const host::Registration<Export> registered_commands_export;

}  // namespace
