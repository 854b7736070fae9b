// nomina init: the database with its schema, or an older one brought up to date, with
// Colombia's reference data and, in a database without concepts, the standard
// configuration.
#include "host/commands/init.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "data/schema.h"
#include "host/command.h"
#include "host/option_names.h"
#include "host/rights_admin.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/trace.h"
#include "setup/import/import.h"
#include "setup/reference/reference.h"

namespace host {

bool without_concepts(bool& none) {
    rt::Connection& c = rt::thread_connection();
    rt::PreparedStatement* ps = c.acquire("SELECT COUNT(*) FROM CPT");
    if (!ps) return false;
    const int rc = ps->st.step();
    none = rc == rt::kStepRow && ps->st.column_int(0) == 0;
    c.release(ps);
    return rc == rt::kStepRow;
}

int make_standard_database(Output& output) {
    std::ostream& out = output.text();
    // The reference data: rows already there are kept as the office left them.
    std::vector<reference::Loaded> loaded;
    const bool all = reference::load_all("INIT", loaded);
    out << "Datos de referencia:\n";
    auto show = [&](const std::vector<reference::Loaded>& files) {
        for (const reference::Loaded& l : files) {
            if (!l.fault.empty()) {
                output.failure("los datos de referencia " + l.type + " no se cargaron: " + l.fault);
                continue;
            }
            // A short line per list for the clerk; where the list comes from, to the trace.
            out << "  " << l.type << " (" << l.description << "): " << count(l.rows)
                << (l.rows == 1 ? " fila" : " filas") << " (nuevas: " << count(l.added) << ")\n";
            rt::append_trace_line("Datos de referencia " + l.type + ": " + l.source);
        }
    };
    show(loaded);
    if (!all) return 1;
    // The standard configuration, once: a database with concepts keeps its own. Two
    // inits at once take turns, and the second finds the first one's concepts.
    rt::Connection& c = rt::thread_connection();
    rt::Transaction tx(c, rt::Transaction::Begin::Now);
    long concepts = -1;
    if (tx.active() && c.lock_in_transaction("NOMINA_INIT")) {
        if (rt::PreparedStatement* ps = c.acquire("SELECT COUNT(*) FROM CPT")) {
            if (ps->st.step() == rt::kStepRow) {
                concepts = static_cast<long>(ps->st.column_int(0));
            }
            c.release(ps);
        }
    }
    if (concepts < 0) {
        const std::string why = rt::driver_message();
        tx.rollback();
        return output.failure("no se pudo leer la tabla de conceptos: " + why);
    }
    if (concepts > 0) {
        // An earlier database keeps its configuration, but takes the law's dated values it
        // lacks (a later year, a figure of the withholding): rows already there are kept.
        std::vector<reference::Loaded> law;
        if (!reference::load_standard({"ESSO", "RLG"}, "INIT", law)) {
            tx.rollback();
            show(law);
            return 1;
        }
        if (!tx.commit()) {
            const std::string why = rt::driver_message();
            tx.rollback();
            return output.failure("no se pudieron agregar los valores legales: " + why);
        }
        out << "Configuración: la base de datos ya tiene " << concepts
            << " conceptos; se conserva como está\n";
        out << "Valores legales fechados:\n";
        show(law);
        return 0;
    }
    // Its files (reference/standard/), checked whole by the import an office uses, its books
    // among them (the chart of accounts, the vouchers and the posting rules, whose expense
    // rules post by the cost centre's account part).
    std::vector<reference::Loaded> standard;
    if (!reference::load_standard("INIT", standard)) {
        tx.rollback();
        show(standard);
        return 1;
    }
    if (!tx.commit()) {
        const std::string why = rt::error_text() + " " + rt::driver_message();
        tx.rollback();
        return output.failure("no se pudo escribir la configuración estándar: " + why);
    }
    out << "Configuración estándar escrita (conceptos, agrupaciones, parámetros, tablas "
           "de retención y aportes, valores legales hasta 2026, contabilización); abra el año "
           "con open-year\n";
    out << "Archivos de la configuración estándar:\n";
    show(standard);
    return 0;
}

namespace {

// The names of the standard configuration's files: "ESSO.csv, RLG.csv, ...".
std::string standard_file_names() {
    std::string names;
    for (const char* type : reference::standard_types())
        names += (names.empty() ? "" : ", ") + std::string(type) + ".csv";
    return names;
}

}  // namespace

int compare_standard_configuration(const std::string& folder, Output& output) {
    std::ostream& out = output.text();
    // A later version's files from a folder (each named by its type, RLG.csv...), or the
    // program's own.
    std::vector<std::string> texts;
    texts.reserve(reference::standard_types().size());  // the files point into them
    std::vector<reference::File> files;
    if (!folder.empty()) {
        for (const char* type : reference::standard_types()) {
            std::ifstream in(std::filesystem::path(folder) / (std::string(type) + ".csv"),
                             std::ios::binary);
            if (!in) continue;
            texts.emplace_back(std::istreambuf_iterator<char>(in),
                               std::istreambuf_iterator<char>());
            files.push_back({type, texts.back().c_str()});
        }
        if (files.empty()) {
            return output.failure("la carpeta " + folder +
                                  " no tiene ningún archivo de la configuración estándar (" +
                                  standard_file_names() + ")");
        }
    }
    std::vector<reference::Difference> differences;
    if (!reference::compare_standard(files, differences)) {
        return output.failure("no se pudo leer la configuración de la base de datos: " +
                              rt::driver_message());
    }
    out << "Configuración estándar comparada con la base de datos"
        << (folder.empty() ? std::string() : " (archivos de " + folder + ")") << ": "
        << count(static_cast<long>(differences.size()))
        << (differences.size() == 1 ? " diferencia" : " diferencias") << "; no se escribió nada\n";
    // By file, in the files' order, each under a line that names the file and its import.
    for (std::size_t at = 0; at < differences.size();) {
        const std::string& type = differences[at].type;
        std::size_t end = at;
        while (end < differences.size() && differences[end].type == type) ++end;
        out << type << ".csv";
        if (const import::Layout* layout = import::layout(type)) {
            const std::string_view d = layout->description;
            out << " (" << layout->spanish << ": "
                << d.substr(0, std::min(d.find(':'), d.find(" ("))) << ")";
        }
        out << ": " << count(static_cast<long>(end - at))
            << (end - at == 1 ? " diferencia" : " diferencias") << "\n";
        for (; at < end; ++at) {
            const reference::Difference& d = differences[at];
            out << "  " << d.type << " " << d.key << ": ";
            switch (d.kind) {
                case reference::Difference::Kind::Missing:
                    out << "está en el archivo y no en la base de datos\n";
                    break;
                case reference::Difference::Kind::Changed:
                    out << d.field << " es '" << d.in_file << "' en el archivo y '" << d.in_database
                        << "' en la base de datos\n";
                    break;
                case reference::Difference::Kind::OwnRow:
                    if (!d.field.empty()) {
                        out << "es de la base de datos, no del archivo: el sistema lo creó con '"
                            << d.in_file << "' y la oficina le dio '" << d.in_database << "'\n";
                    } else {
                        out << "es de la base de datos (de la oficina), no del archivo\n";
                    }
                    break;
            }
        }
    }
    return 0;
}

}  // namespace host

namespace {

class Init final : public host::Command {
  public:
    Init()
        : Command({"init",
                   host::Stage::Administration,
                   10,
                   "crear la base de datos con su esquema, los datos de referencia de Colombia "
                   "(municipios, administradoras, cajas, bancos, tipos de documento, de "
                   "nómina y de cotizante) y la configuración estándar (conceptos, agrupaciones, "
                   "parámetros, tablas de retención y aportes, y su contabilización: plan de "
                   "cuentas, comprobantes y reglas contables), o poner al día una base de datos "
                   "anterior conservando sus filas",
                   "Nomina:Init",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_flag("--comparar", compare_,
                         "no escribir nada: decir en qué se apartan las filas de la base de datos "
                         "de los archivos de la configuración estándar (las que faltan, las que "
                         "la oficina cambió y las suyas propias)");
        host::add_folder_option(command, folder_,
                                "con --comparar, la carpeta de otra versión de los archivos (" +
                                    host::standard_file_names() +
                                    "; por omisión: los de este programa)");
    }

    bool creates_database() const override { return true; }

    int run(host::Session& s) override {
        // The standard configuration over a database that has one (an office's, whose rows
        // are kept but whose missing ones come back) is its rights administrator's.
        if (const int refused = host::refused_unless_rights_administrator(s.output)) return refused;
        if (compare_) return host::compare_standard_configuration(folder_, s.output);
        if (!folder_.empty()) {
            s.output.error("init: --carpeta solo se usa con --comparar");
            return 2;
        }
        // The host opened the database and brought its schema up to date.
        s.output.text() << "Base de datos lista: " << rt::mask_passwords(s.options.db) << " ("
                        << data::all_tables().size() << " tablas declaradas)\n";
        if (const int status = host::make_standard_database(s.output); status != 0) return status;
        // The operating-system user who makes the database administers its rights.
        return host::first_rights_administrator(host::system_user(), s.output);
    }

  private:
    bool compare_ = false;
    std::string folder_;
};

const host::Registration<Init> registered_commands_init;

}  // namespace
