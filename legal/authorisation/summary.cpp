#include <string>
#include <vector>

#include "common/money.h"
#include "data/globals.h"
#include "legal/authorisation/authorisation.h"
#include "runtime/period_words.h"
#include "runtime/text.h"

namespace TOSK {

namespace {

std::string shown_state(const std::string& s) {
    return s.empty() ? "(sin estado)" : s;
}

}  // namespace

std::vector<std::string> authorisation_lines(const AuthorisationRun& run) {
    std::vector<std::string> out;
    double total = 0;
    for (const AuthorisedRow& r : run.rows) {
        out.push_back("  " + r.employee + "  " + r.name + "  " + amounts::money(r.value) +
                      "  estado " + shown_state(r.before) + " -> " + shown_state(r.after));
        total += r.value;
    }
    out.push_back("Pagos cargados: " + std::to_string(run.rows.size()) + "; total " +
                  amounts::money(total));
    if (run.posted_left_out > 0)
        out.push_back("Pagos ya contabilizados (estado 9), no cargados: " +
                      std::to_string(run.posted_left_out));
    out.push_back("Pagos escritos: " + std::to_string(run.written) + "; escrituras rechazadas: " +
                  std::to_string(run.failed) + (run.rolled_back ? " (no se escribió nada)" : ""));
    return out;
}

std::string authorisation_heading(bool not_paid, bool transfers, const std::string& file) {
    return std::string(not_paid ? "Marcas de no pago de " : "Autorización de ") +
           (transfers ? "transferencias" : "cheques") + " de la nómina " + GLO.TIPO_NOM.clip() +
           "/" + GLO.CLASE_NOM.clip() + ", " +
           rt::period_words(GLO.ANO.clip(), GLO.MES.clip(), GLO.PRD.clip()) + file;
}

std::vector<std::string> authorisation_summary(const AuthorisationRun& run, bool not_paid,
                                               bool transfers, const std::string& file,
                                               long failures) {
    std::vector<std::string> out = {authorisation_heading(not_paid, transfers, file)};
    if (!run.refusal.empty()) {
        out.push_back("Autorización no realizada: " + rt::trim(run.refusal));
    } else if (run.statement.empty()) {
        // Stopped before it read the payments: its messages said why.
        out.push_back(
            "Autorización no realizada: no se leyeron los pagos del periodo (vea los mensajes "
            "de la ventana)");
    } else if (run.rows.empty() && run.posted_left_out == 0) {
        out.push_back(std::string("Nada que hacer: el periodo no tiene ") +
                      (transfers ? "transferencias" : "cheques") + " por " +
                      (not_paid ? "marcar" : "autorizar"));
    } else {
        for (std::string& line : authorisation_lines(run)) out.push_back(std::move(line));
        if (!run.written_run && !run.rows.empty())
            out.push_back(std::string("Autorización no realizada: no se pulsó ") +
                          (not_paid ? "Procesar" : "Autorizar"));
    }
    out.push_back("Fallas contadas: " + std::to_string(failures));
    return out;
}

}  // namespace TOSK
