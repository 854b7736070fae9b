// The distribution of posted lines by structure: the accounting lines of a cost centre
// that has a template (DNOM of type "Estructura" on "CCOSTO") are spread over the cost
// centres of its shares (DNOX), each line rewritten to the first share with one line added
// for every further share. Each line is spread whole or not at all, and only while it is
// still as it was selected, so two distributions at once never spread a line twice.
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "common/rounding.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/dnom.h"
#include "data/tables/dnox.h"
#include "data/tables/mcn.h"
#include "lookup/toska.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/ui.h"

namespace {

struct Share {
    std::string CODIGODIST;
    double PORCENTAJE = 0;
};

struct Distribmcn {
    std::string ANO, MES;
    std::string OUTCBTE;  // the vouchers as SQL literals, comma-separated
    std::vector<Share> QDNOX;
    long long PORCENTAJETT = 0;  // the template's running total, in hundredths of a percent
    long NROMOD = 0, NROADD = 0;

    // A statement the database refused: outside the web host the stop, with the
    // statement on the clipboard; under it a trace line. Counted either way.
    bool checked(rt::Table& t, const std::string& sql) {
        const bool ok = t.send_sql(sql);
        if (!ok) {
            const std::string text =
                rt::error_text() + " " + rt::driver_message() + " " + rt::clip(sql);
            if (is_web_host()) {
                trace_line(text);
                rt::count_failure();
            } else {
                rt::set_clipboard(sql);
                rt::stop(text);
            }
        }
        trace_line(" FILTRADO " + rt::clip(sql));
        return ok;
    }

    // A read loop that ended on a failed row, not on its last one.
    bool read_failed(std::string_view what) {
        if (rt::error_code() == rt::kNoRecordAvailable) return false;
        trace_line(" DISTRIBUCION no se pudo leer " + std::string(what) + " " + rt::error_text() +
                   " " + rt::driver_message());
        rt::count_failure();
        return true;
    }

    static std::string percent_text(long long hundredths) {
        return rt::num_text(static_cast<double>(hundredths) / 100);
    }

    void load_shares(const std::string& id, const std::string& last_sql) {
        QDNOX.clear();
        PORCENTAJETT = 0;
        DNOM.clear();
        DNOM.CNSDNOM = id;
        if (!DNOM.get(DNOM.DNOMLLAVE)) {
            trace_line(" para este filtro LOC:FILTRADO " + rt::clip(last_sql) +
                       " no se encontro nada");
            if (rt::error_code() != rt::kRecordNotFound) rt::count_failure();
            DNOM.clear();
            return;
        }
        const std::string sql =
            "SELECT * FROM DNOX  WHERE  DNOX.CNSDNOM = " + FNSQLFMT(DNOM.CNSDNOM.str()) +
            " ORDER BY DNOX.CODIGODIST ";
        if (!checked(DNOX, sql)) return;
        std::string last_positive;
        while (DNOX.next()) {
            trace_line(" DNOX:CODIGODIST " + DNOX.CODIGODIST.clip() + " DNOX:PORCENTAJE " +
                       rt::num_text(DNOX.PORCENTAJE));
            if (DNOX.PORCENTAJE <= 0) continue;
            last_positive = DNOX.CODIGODIST.clip();
            // The total keeps two decimals, as the templates do.
            const auto hundredths = static_cast<long long>(rt::round_to(DNOX.PORCENTAJE * 100, 1));
            PORCENTAJETT += hundredths;
            double porcent = DNOX.PORCENTAJE;
            if (PORCENTAJETT > 10000)
                porcent = DNOX.PORCENTAJE - static_cast<double>(PORCENTAJETT - 10000) / 100;
            trace_line(" DNOX:CODIGODIST " + DNOX.CODIGODIST.clip() + " DNOX:PORCENTAJE " +
                       rt::num_text(DNOX.PORCENTAJE) + " porcent$ " + rt::num_text(porcent) +
                       " LOC:PORCENTAJETT " + percent_text(PORCENTAJETT));
            if (porcent <= 0) continue;
            QDNOX.push_back({DNOX.CODIGODIST.clip(), porcent});
            trace_line(" ADD QNOX QDNOX:CODIGODIST " + DNOX.CODIGODIST.clip() +
                       " QDNOX:PORCENTAJE " + rt::num_text(porcent) + " porcent$ " +
                       rt::num_text(porcent) + " LOC:PORCENTAJETT " + percent_text(PORCENTAJETT));
        }
        if (read_failed("DNOX")) {
            QDNOX.clear();
            return;
        }
        trace_line(" AL FINAL DE Cargar DNOX " + DNOM.TIPO.clip() + " RECORDS(QDNOX) " +
                   rt::num_text(static_cast<long>(QDNOX.size())) + " LOC:PORCENTAJETT " +
                   percent_text(PORCENTAJETT));
        // A template short of 100 by more than half a percent is filled up to 100 on the
        // cost centre of its last positive share.
        const double total = static_cast<double>(PORCENTAJETT) / 100;
        if (PORCENTAJETT > 0 && 100 > rt::round_to(total, 1)) {
            const double remainder = static_cast<double>(10000 - PORCENTAJETT) / 100;
            if (remainder > 0) {
                QDNOX.push_back({last_positive, remainder});
                trace_line(" SUMA FALTANTE Cargar DNOX " + DNOM.TIPO.clip() + " " +
                           rt::num_text(static_cast<long>(QDNOX.size())) + " " +
                           percent_text(PORCENTAJETT) + " QDNOX:PORCENTAJE " +
                           rt::num_text(remainder));
            }
        }
    }

    // A failure that undoes the line: traced and counted.
    void line_failed(long id, const std::string& what) {
        trace_line(" DISTRIBUCION MCN:CNSMCN " + rt::num_text(id) + " " + what + " " +
                   rt::error_text() + " " + rt::driver_message() +
                   ": la linea queda sin distribuir");
        rt::count_failure();
    }

    // One line, by its id, in one transaction: rewritten to the first share and one line
    // added per further share, only while it still carries the template's cost centre and
    // the amount it was selected with.
    void distribute_line(std::int32_t id, const std::string& cost_centre, double amount) {
        rt::Transaction tx;
        if (!tx.active()) {
            line_failed(id, "no se pudo iniciar la transaccion");
            return;
        }
        // Held from here to the commit: another distribution waits for this line.
        if (!rt::thread_connection().exec("UPDATE MCN SET CCOSTO = CCOSTO WHERE CNSMCN = " +
                                          rt::num_text(id))) {
            line_failed(id, "no se pudo reservar la linea");
            tx.rollback();
            return;
        }
        MCN.clear();
        MCN.CNSMCN = id;
        if (!MCN.get(MCN.MCNLLAVE0)) {
            if (rt::error_code() == rt::kRecordNotFound) {
                trace_line(" DISTRIBUCION MCN:CNSMCN " + rt::num_text(id) +
                           " ya no existe: no se distribuye");
            } else {
                line_failed(id, "no se pudo leer la linea");
            }
            tx.rollback();
            return;
        }
        if (MCN.CCOSTO.clip() != cost_centre || MCN.VALOR != amount) {
            trace_line(" DISTRIBUCION MCN:CNSMCN " + rt::num_text(id) + " ya distribuida (CCOSTO " +
                       MCN.CCOSTO.clip() + " VALOR " + rt::num_text(MCN.VALOR) +
                       "): no se distribuye otra vez");
            tx.rollback();
            return;
        }
        const rt::RecordSnapshot copy = MCN.snapshot();
        const double original = MCN.VALOR;
        double VALORDISTR = original;
        MCN.CCOSTO = QDNOX[0].CODIGODIST;
        MCN.VALOR = original * QDNOX[0].PORCENTAJE / 100;
        if (!MCN.put()) {
            line_failed(id, "no se pudo reescribir la linea");
            tx.rollback();
            return;
        }
        VALORDISTR -= MCN.VALOR;
        double TOTALDISTR = MCN.VALOR;
        double PORCT = QDNOX[0].PORCENTAJE;
        trace_line("");
        trace_line(" PUT MCN MCN:CNSMCN " + rt::num_text(id) + " valor original " +
                   rt::num_text(original) + " QUEDO " + rt::num_text(MCN.VALOR) +
                   " QDNOX:PORCENTAJE " + rt::num_text(QDNOX[0].PORCENTAJE) + " vALORdISTR$ " +
                   rt::num_text(VALORDISTR) + " TOTALDISTR$ " + rt::num_text(TOTALDISTR) +
                   " PORCT$ " + rt::num_text(PORCT));
        long added = 0;
        for (std::size_t i = 1; i < QDNOX.size(); ++i) {
            MCN.restore(copy);
            MCN.CNSMCN = 0;  // a new line, given its id on insert
            MCN.CCOSTO = QDNOX[i].CODIGODIST;
            MCN.VALOR = original * QDNOX[i].PORCENTAJE / 100;
            MCN.CNSVORN = WEP.ID_WEB;
            if (!MCN.add()) {
                line_failed(id, "no se pudo agregar la parte de " + QDNOX[i].CODIGODIST);
                tx.rollback();
                return;
            }
            ++added;
            VALORDISTR -= MCN.VALOR;
            TOTALDISTR += MCN.VALOR;
            PORCT += QDNOX[i].PORCENTAJE;
            trace_line(" ADD MCN:CCOSTO " + MCN.CCOSTO.clip() + " valor original " +
                       rt::num_text(original) + " QUEDO " + rt::num_text(MCN.VALOR) +
                       " QDNOX:PORCENTAJE " + rt::num_text(QDNOX[i].PORCENTAJE) + " vALORdISTR$ " +
                       rt::num_text(VALORDISTR) + " TOTALDISTR$ " + rt::num_text(TOTALDISTR) +
                       " PORCT$ " + rt::num_text(PORCT) + " QDNOX# " +
                       rt::num_text(static_cast<long>(i + 1)) + " de TOTALRECODRS$ " +
                       rt::num_text(static_cast<long>(QDNOX.size())) + " MCN:CNSVORN " +
                       rt::num_text(MCN.CNSVORN));
        }
        if (!tx.commit()) {
            line_failed(id, "no se pudo confirmar la distribucion");
            return;
        }
        ++NROMOD;
        NROADD += added;
    }

    void distribute(const std::string& cost_centre) {
        const std::string sql = " SELECT * FROM MCN  WHERE  MCN.ANO = " + FNSQLFMT(ANO) + " AND " +
                                " MCN.MES = " + FNSQLFMT(MES) + " AND " +
                                " MCN.CCOSTO = " + FNSQLFMT(cost_centre) + " AND " +
                                " MCN.COMPROBANTE IN (" + OUTCBTE + ") ";
        if (!checked(MCN, sql)) return;
        // The lines selected, by id, before any of them is written.
        struct Selected {
            std::int32_t id;
            double amount;
        };
        std::vector<Selected> lines;
        while (MCN.next()) lines.push_back({MCN.CNSMCN, MCN.VALOR});
        if (read_failed("MCN")) return;
        for (const auto& l : lines) distribute_line(l.id, cost_centre, l.amount);
    }

    void run() {
        trace_line(" INICIA DISTRIBUCION POR ESTRUCTURA IN:ANO = " + ANO + " IN:MES = " + MES +
                   " in:OUTCBTE " + OUTCBTE);
        rt::OpenedHere dnom(DNOM), dnox(DNOX), mcn(MCN);
        const std::string sql =
            "SELECT * FROM DNOM  WHERE  DNOM.TIPO      = " + FNSQLFMT("Estructura") + " AND " +
            " DNOM.INDICETRC = " + FNSQLFMT("CCOSTO") + " ORDER BY DNOM.CODIGO";
        if (OUTCBTE.empty()) {
            trace_line(" DISTRIBUCION sin comprobantes: no se distribuye nada");
        } else if (checked(DNOM, sql)) {
            struct Template {
                std::string id, tipo, codigo;
            };
            std::vector<Template> templates;
            while (DNOM.next())
                templates.push_back({DNOM.CNSDNOM.clip(), DNOM.TIPO.clip(), DNOM.CODIGO.clip()});
            if (!read_failed("DNOM")) {
                for (const auto& t : templates) {
                    trace_line(" DNOM:TIPO " + t.tipo + " DNOM:CODIGO " + t.codigo);
                    trace_line(" Dnom:CnsDnom " + t.id + " DNOM:TIPO " + t.tipo + " DNOM:CODIGO " +
                               t.codigo);
                    load_shares(t.id, sql);
                    if (!QDNOX.empty()) distribute(DNOM.CODIGO.clip());
                }
            }
        }
        trace_line(" FIN DISTRIBUCION POR ESTRUCTURA NROADD# " + rt::num_text(NROADD) +
                   " NROMOD# " + rt::num_text(NROMOD));
    }
};

}  // namespace

namespace TOSKA {

std::vector<std::string> voucher_codes(std::string_view text) {
    std::vector<std::string> codes;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        std::string piece(text.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        // The blanks and the quotes around the code; a quote doubled inside it is one.
        const auto edge = [](char c) { return c == ' ' || c == '\'' || c == '\t'; };
        std::size_t b = 0, e = piece.size();
        while (b < e && edge(piece[b])) ++b;
        while (e > b && edge(piece[e - 1])) --e;
        const std::string code = rt::replace_all(piece.substr(b, e - b), "''", "'");
        if (!code.empty()) codes.push_back(code);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return codes;
}

void DISTRIBMCN(std::string_view year, std::string_view month,
                const std::vector<std::string>& vouchers, std::uint8_t) {
    Distribmcn d;
    d.ANO = rt::clip(year);
    d.MES = rt::clip(month);
    for (const auto& v : vouchers) {
        if (rt::clip(v).empty()) continue;
        d.OUTCBTE += (d.OUTCBTE.empty() ? "" : ",") + FNSQLFMT(v);
    }
    d.run();
}

}  // namespace TOSKA
