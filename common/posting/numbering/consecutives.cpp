// Generic consecutives: a counter per company, document code and level.
#include <optional>
#include <string>

#include "common/params.h"
#include "common/posting.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/gcsp.h"
#include "data/tables/gcss.h"
#include "runtime/dates.h"
#include "runtime/errors.h"
#include "runtime/sql.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace {

// Issues the next number of a document's counter, or steps the counter back, as one transaction
// under a lock. The public function fills a fresh object and calls run, which settles the level
// and the text put before the number, finds or starts the counter row, moves it, tests the limits
// and writes it. The helpers talk through this object's fields and through the shared GCSP, GCSS
// and GLO records, so the parameter row must be in GCSP before derive_level, limit_reached and
// alert look at it. Failed steps go through fail, which rolls back and yields an empty string.
struct Consecutive {
    std::string document;                // as the caller gave it
    std::optional<std::string> leepapa;  // the mode, when given
    std::string level;

    bool debug = false;
    rt::String<5> MnjSerie;
    // nivel is part of the counter's key, while rpta is the text written before the digits. They
    // can differ: a switch of "SI" lengthens the first and not the second.
    std::string nivel, rpta;
    bool new_row = false, fatal = false;
    // Points at the transaction local to run, so that fail can roll it back from any step. It has
    // no meaning outside that call.
    rt::Transaction* unit = nullptr;

    void dbg(const std::string& text) const {
        if (debug) trace_line(text);
    }

    std::string fail(std::string_view step) {
        // The text is built before the rollback, so the driver's message is still the one of the
        // failed step.
        const std::string words = "OGENGCSS documento " + rt::clip(document) + " nivel " +
                                  rt::clip(nivel) + ": " + std::string(step) + " " +
                                  rt::driver_message();
        if (unit) unit->rollback();
        trace_line(words);
        rt::count_failure();
        return {};
    }

    // The parameter row of the document; a first call adds it with the site switch on.
    bool parameter_row(const std::string& company, const std::string& code) {
        // Two rounds cover a race. If the row is missing and the add then meets a duplicate key,
        // another connection has just added it, and the second round reads that row. Any other
        // error ends at once, with the error left for fail to report.
        for (int attempt = 0; attempt < 2; ++attempt) {
            GCSP.clear();
            GCSP.COMPANIA = company;
            GCSP.DOCUMENTO = code;
            if (GCSP.get(GCSP.GCSPLLAVE)) return true;
            if (rt::error_code() != rt::kRecordNotFound) return false;
            GCSP.clear();
            GCSP.COMPANIA = company;
            GCSP.DOCUMENTO = code;
            GCSP.MJSEDE = "Si";
            GCSP.DESCRIPCION = "Consecutivo para " + rt::clip(document);
            if (GCSP.add()) {
                dbg(" ADD GCSP GLO:CIAUSR " + company + " IN:PREFIJO " + code);
                return true;
            }
            if (rt::error_code() != rt::kDuplicateKey) return false;
        }
        return false;
    }

    // The level and the answer prefix from the parameter row and the user's context.
    void derive_level() {
        dbg(" gcsp:mjsede " + GCSP.MJSEDE.clip() + " GCSP:MJBODEGA " + GCSP.MJBODEGA.clip() +
            " GCSP:MJCAJA " + GCSP.MJCAJA.clip() + " GCSP:MJTURNO " + GCSP.MJTURNO.clip() +
            " GCSP:MJCBTE " + GCSP.MJCBTE.clip() + " GCSP:MJCLASEFCT " + GCSP.MJCLASEFCT.clip() +
            " glo:Idsede " + GLO.IDSEDE.clip() + " glo:Bodega " + GLO.BODEGA.clip() + " glo:caja " +
            GLO.CAJA.clip() + " glo:turno " + GLO.TURNO.clip() + " glo:cbtecnt " +
            GLO.CBTECNT.clip() + " glo:CLASEFCT " + GLO.CLASEFCT.clip() + " LOC:MnjSerie " +
            MnjSerie.clip() + " GCSP:SERIE " + GCSP.SERIE.clip() + " loc:rpta " + rpta);
        // The order of this table is the order in which values are joined into the level, so
        // changing it would point existing documents at other counters. The site must also stay
        // first, because a series replaces the prefix outright and would wipe anything joined to
        // it earlier.
        struct Dimension {
            std::string value, switch_;
            bool site;
        } dims[] = {{GLO.IDSEDE.clip(), GCSP.MJSEDE.clip(), true},
                    {GLO.BODEGA.clip(), GCSP.MJBODEGA.clip(), false},
                    {GLO.CAJA.clip(), GCSP.MJCAJA.clip(), false},
                    {GLO.TURNO.clip(), GCSP.MJTURNO.clip(), false},
                    {GLO.CBTECNT.clip(), GCSP.MJCBTE.clip(), false},
                    {GLO.CLASEFCT.clip(), GCSP.MJCLASEFCT.clip(), false}};
        for (const Dimension& d : dims) {
            const std::string value = rt::upper(d.value);
            const std::string how = rt::upper(d.switch_);
            // "SI" separates the counters without showing the value, and "PEGADA" also shows it in
            // the number. With site "01" on SI and warehouse "B2" on PEGADA, nivel becomes "01B2"
            // and rpta "B2"; with series "FX" in force, rpta is "FXB2". Any other switch leaves
            // the dimension out, so its values share one counter.
            if (how == "SI") {
                nivel = rt::clip(nivel) + value;
                if (d.site && MnjSerie.clip() == "S" && !GCSP.SERIE.blank()) {
                    rpta = GCSP.SERIE.clip();
                }
            } else if (how == "PEGADA") {
                nivel = rt::clip(nivel) + value;
                rpta = rt::clip(rpta) + value;
            }
        }
        dbg(" loc:nivel " + nivel + " loc:rpta " + rpta);
    }

    // The limits of the parameter row; true when the counter is near or past one.
    bool limit_reached() {
        const std::string kind = rt::upper(GCSP.TPLIMITE.clip());
        dbg(" OPERACION GCSP:tplimite " + kind);
        bool reached = false;
        if (kind == "FECHA" || kind == "AMBOS") {
            const rt::Date today = rt::today();
            // A row without a limit date takes today's. The value stays in the GCSS buffer and is
            // stored by the final write in run.
            if (GCSS.FECHALIMITE.day_number() <= 0) GCSS.FECHALIMITE = today;
            const rt::Date limit = GCSS.FECHALIMITE - GCSP.NROINFORMATIVO;
            dbg(" OPERACION POR FECHA Gcss:Fechalimite " + trace_date(GCSS.FECHALIMITE) +
                " FechaLimite$ " + trace_date(limit) + " Gcsp:nroInformativo " +
                rt::num_text(GCSP.NROINFORMATIVO) + " HOY " + trace_date(today));
            // The warning days are taken off first. A limit on the 30th with NROINFORMATIVO 5
            // gives the 25th, so the limit counts as reached from the 26th on; the 25th itself
            // still passes.
            if (limit < today) reached = true;
        }
        if (kind == "NUMERO" || kind == "AMBOS") {
            if (GCSS.LIMITE <= 0) GCSS.LIMITE = 1;
            // CONSECUTIVO has already been moved by run, so the number about to be issued is what
            // gets tested. With LIMITE 1000 and NROINFORMATIVO 50 the bound is 950: 950 passes and
            // 951 is reached.
            const double limit = static_cast<double>(GCSS.LIMITE) - GCSP.NROINFORMATIVO;
            const double cns = GCSS.CONSECUTIVO;
            dbg(" OPERACION POR NRO GCSs:Limite " + rt::num_text(GCSS.LIMITE) + " cns$ " +
                rt::num_text(cns) + " Gcsp:nroInformativo " + rt::num_text(GCSP.NROINFORMATIVO) +
                " NroLimite$ " + rt::num_text(limit));
            if (limit < cns) reached = true;
        }
        return reached;
    }

    // Acts on a reached limit as TPALERTA says. Any kind but these two stays silent and lets the
    // number go out. FATAL just raises the flag here; run is what withholds the number.
    void alert() {
        const std::string kind = rt::upper(GCSP.TPALERTA.clip());
        if (kind != "INFORMATIVO" && kind != "FATAL") return;
        const std::string text =
            "El documento " + GLO.PREFIJOCNS.clip() +
            (GCSP.NROINFORMATIVO > 0 ? " Esta por Vencerse " : " Esta Vencido ");
        if (kind == "FATAL") {
            fatal = true;
            show_notice(text, "Revise los consecutivos - Fatal", rt::Icon::Question);
            rt::count_failure();
        } else {
            show_notice(text, "Revise los consecutivos - Informativo", rt::Icon::Asterisk);
        }
    }

    std::string run() {
        debug = rt::to_number(LEERVSV("OgenGCSS:Debug", 0, "Debug OgenGCSS", "Numerica", "0")) != 0;
        MnjSerie = LEERVSV("OgenGCSS:ManjSerie", 0, "Maneja Serie OgenGCSS", "Alfanumerica", "");
        const std::string company = GLO.CIAUSR.clip();
        const std::string code = rt::upper(rt::clip(document));
        dbg(std::string(" OMITTED(2) ") + (leepapa ? "0" : "1") + " GLO:CIAUSR " + company +
            " IN:PREFIJO " + code);
        // GCSP is opened when a mode was given, the same condition under which its row is read
        // below. Both guards are declared before the transaction and so are destroyed after it.
        rt::OpenedHere gcss(GCSS), gcsp(GCSP, leepapa.has_value());

        rt::Connection& c = rt::thread_connection();
        rt::Transaction tx(c);
        unit = &tx;
        if (!tx.active()) return fail("BEGIN");
        // The lock names the company and document but not the level, which may not be known until
        // the parameter row has been read. Draws on different levels of one document therefore
        // wait for each other too.
        if (!c.lock_in_transaction("GCSS " + rt::upper(company) + " " + code)) return fail("LOCK");
        if (leepapa && !parameter_row(company, code)) return fail("GCSP");

        dbg(" in:nivel " + rt::clip(level));
        // A level given by the caller serves as both key and prefix: level "A1" with counter 7
        // answers "A100000007". An empty one leaves both blank for derive_level to build.
        nivel = rt::clip(level);
        rpta = rt::clip(level);
        if (nivel.empty()) derive_level();

        GCSS.clear();
        GCSS.COMPANIA = rt::upper(company);
        GCSS.DOCUMENTO = code;
        GCSS.NIVEL = rt::upper(rt::clip(nivel));
        dbg(" BUSCAR GCSS COMPANIA " + rt::upper(company) + " PREJIO " + code + " NIVEL " +
            GCSS.NIVEL.clip());
        // Mode "2" steps back. An omitted mode or any other value steps forward.
        const bool back = leepapa && rt::clip(*leepapa) == "2";
        // A missing row is the normal start of a counter. It begins at 1 whatever the mode, so a
        // step back on a new counter also answers 1. Other read errors stop the call.
        if (!GCSS.get(GCSS.GCSSLLAVE)) {
            if (rt::error_code() != rt::kRecordNotFound) return fail("GCSS GET");
            GCSS.clear();
            GCSS.COMPANIA = rt::upper(company);
            GCSS.DOCUMENTO = code;
            GCSS.NIVEL = rt::upper(rt::clip(nivel));
            GCSS.CONSECUTIVO = 1;
            new_row = true;
            dbg(" NUEVO CONSECUTIVO GCSS COMPANIA " + rt::upper(company));
        } else if (!back) {
            dbg(" IN:LEEPAPA " + (leepapa ? rt::clip(*leepapa) : std::string()) +
                " GCSs:Consecutivo " + rt::num_text(GCSS.CONSECUTIVO));
            const std::string tag = " Para GLO:CIAUSR " + company + " IN:PREFIJO " + code;
            if (GLO.STRING99.clip() == "99") {
                trace_line(tag + " ANTES GCSs:Consecutivo " + rt::num_text(GCSS.CONSECUTIVO));
            }
            ++GCSS.CONSECUTIVO;
            // Written before the limits are tested, so that the commit on the fatal path below
            // keeps the step.
            if (!GCSS.put()) return fail("GCSS PUT");
            if (GLO.STRING99.clip() == "99") {
                trace_line(tag + " DESPUES GCSs:Consecutivo " + rt::num_text(GCSS.CONSECUTIVO));
            }
            dbg(tag + " NIVEL " + GCSS.NIVEL.clip());
        } else {
            dbg(" IN:LEEPAPA 2 GCSs:Consecutivo " + rt::num_text(GCSS.CONSECUTIVO));
            // The counter does not go below zero. The change is held in the buffer until the final
            // write.
            if (GCSS.CONSECUTIVO > 0) --GCSS.CONSECUTIVO;
        }

        if (limit_reached()) alert();
        dbg(" fatal# " + std::string(fatal ? "1" : "0") + " loc:rpta " + rpta +
            " GCSs:Consecutivo " + rt::num_text(GCSS.CONSECUTIVO) + " ERRO# " +
            (new_row ? "1" : "0"));
        if (fatal) {
            // The counter stepped forward stays written; no number is issued.
            if (!tx.commit()) return fail("COMMIT");
            return {};
        }
        // The number is padded to eight digits after the prefix, and the whole is held to 16
        // characters: "B2" and 42 give "B200000042".
        const std::string result =
            rt::fit_at_most(rt::clip(rpta) + zero_filled(GCSS.CONSECUTIVO, 8), 16);
        // A new row is added here for the first time. For an existing one this write stores a step
        // back and any limit that limit_reached filled in, even where a step forward was already
        // written.
        if (new_row ? !GCSS.add() : !GCSS.put()) return fail(new_row ? "GCSS ADD" : "GCSS PUT");
        if (!tx.commit()) return fail("COMMIT");
        return result;
    }
};

}  // namespace

// An empty answer means that no number was issued, through either a failure or a fatal limit.
// Omitting the mode differs from passing an empty one: without a mode the parameter row is neither
// read nor added.
std::string OGENGCSS(std::string_view document, std::optional<std::string_view> mode,
                     std::string_view level) {
    Consecutive c;
    c.document = std::string(document);
    if (mode) c.leepapa = std::string(*mode);
    c.level = std::string(level);
    return c.run();
}
