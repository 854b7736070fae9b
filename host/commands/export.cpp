// nomina export: a table of the company's data written as the CSV file the import reads.
#include <fstream>
#include <iostream>
#include <string>

#include "host/command.h"
#include "host/import/import.h"
#include "runtime/errors.h"

namespace {

class Export final : public host::Command {
  public:
    Export()
        : Command({"export",
                   host::Stage::Administration,
                   26,
                   "escribir los datos de la compañía en el archivo CSV que lee import (TIPO: " +
                       import::type_names() + "), por la salida estándar o en ARCHIVO",
                   "Nomina:Exportar",
                   {host::common_library()}}) {}

    void declare(CLI::App& command) override {
        command.add_option("TIPO", type_, "el tipo de archivo: " + import::type_names())
            ->required();
        command.add_option("ARCHIVO", file_, "el archivo CSV (por omisión: la salida estándar)");
    }

    std::string check() const override {
        if (!import::layout(type_)) {
            return "tipo de archivo desconocido: " + type_ + " (tipos: " + import::type_names() +
                   ")";
        }
        return {};
    }
    // The file on the standard output: the summary and the last line go to the error one.
    bool json() const override { return file_.empty(); }

    int run(host::Session& s) override {
        const import::Layout& layout = *import::layout(type_);
        if (file_.empty()) {
            if (!import::export_rows(layout, s.output.results())) {
                return s.output.failure(std::string("no se pudo leer ") + layout.table + ": " +
                                        rt::driver_message());
            }
            return 0;
        }
        std::ofstream out(file_, std::ios::binary | std::ios::trunc);
        if (!out) return s.output.failure("no se puede escribir el archivo " + file_);
        if (!import::export_rows(layout, out)) {
            return s.output.failure(std::string("no se pudo leer ") + layout.table + ": " +
                                    rt::driver_message());
        }
        out.close();
        if (!out) return s.output.failure("no se pudo terminar de escribir el archivo " + file_);
        s.output.text() << "Exportado " << layout.description << " a " << file_ << ".\n";
        return 0;
    }

  private:
    std::string type_, file_;
};

const host::Registration<Export> registered;

}  // namespace
