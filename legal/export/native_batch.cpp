// The native voucher batch: the voucher lines (MCH) written from the queue, grouped into
// their voucher headers (MCP) with their numbers, and the payables, all in one transaction
// stamped with the run's batch identification. The earlier rows of the same batch go in
// the same transaction; no other row of MCP or MCH is touched.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "common/posting.h"
#include "common/sql_literals.h"
#include "common/trace.h"
#include "data/globals.h"
#include "data/tables/cbt.h"
#include "data/tables/fct.h"
#include "data/tables/fcti.h"
#include "data/tables/mch.h"
#include "data/tables/mcp.h"
#include "data/tables/wdum.h"
#include "legal/export/expmcn.h"
#include "legal/tosk.h"
#include "runtime/dates.h"
#include "runtime/desktop.h"
#include "runtime/errors.h"
#include "runtime/held_writes.h"
#include "runtime/numbers.h"
#include "runtime/sql.h"
#include "runtime/sqlserver.h"
#include "runtime/text.h"
#include "runtime/ui.h"

namespace DEMLA {

namespace {

constexpr const char* kProgram = "demla:ExpMCN";
// A duplicate number is tried again with the next one at most this many times.
constexpr int kTries = 100;
// On a server, the batch's lines added together at most this many in one statement.
constexpr std::size_t kLinesTogether = 64;

std::string up_native_batch(std::string_view v) {
    return rt::upper(rt::clip(v));
}

std::string n02(long v) {
    return rt::format_number(static_cast<double>(v), "@n02");
}

// Year, month and day of today and the clock in hundredths: 16 digits.
long long clock_number() {
    const rt::Date d = rt::today();
    const rt::Time t = rt::clock_now();
    const std::string text = rt::format_number(static_cast<double>(rt::year_of(d)), "@n04") +
                             n02(rt::month_of(d)) + n02(rt::day_of(d)) +
                             rt::format_number(static_cast<double>(t.clock_number()), "@n08");
    return std::stoll(text);
}

double picture_back(double v, const char* picture) {
    return rt::to_number(rt::format_number(v, picture, rt::PictureForm::Policy));
}

}  // namespace

std::string ExportRun::unique_number() {
    last_unique = std::max(clock_number(), last_unique + 1);
    return std::to_string(last_unique);
}

// Inserts the buffer of `t` under a new unique number in `field`; a duplicate number takes
// the next one, at most kTries times; any other failure stops the batch.
bool ExportRun::insert_unique(rt::Table& t, rt::CString<41>& field, const char* what,
                              const std::function<std::string()>& next) {
    for (int i = 0; i < kTries; ++i) {
        field = next ? next() : unique_number();
        if (t.add()) return true;
        if (rt::error_code() != rt::kDuplicateKey) break;
    }
    stop_run(std::string(" ERROR AL CREAR ") + what + " " + rt::error_text() + " " +
             rt::driver_message());
    return false;
}

std::string ExportRun::batch_filter(bool short_form) const {
    std::string f = "MCH.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip());
    if (!short_form) {
        f += std::string(" AND ") + "MCH.ANO = " + FNSQLFMT(TOSK::MOD.ANO_A.clip()) + " AND " +
             "MCH.MES = " + FNSQLFMT(TOSK::MOD.MES_M.clip());
    }
    f += std::string(" AND ") + "MCH.PROGRAMA = " + FNSQLFMT(kProgram) + " AND " +
         "MCH.TABLA = " + FNSQLFMT(TOSK::MOD.TABLA_LOTE.clip()) + " AND " +
         "MCH.CNSTABLA = " + FNSQLFMT(TOSK::MOD.CNSTABLA.clip());
    return f;
}

// The rows of this batch's earlier export, and only those: its lines by the batch
// identification, its headers by the batch description, its payables by the batch identity.
bool ExportRun::BORRAR_MCPMCH() {
    const std::string company = FNSQLFMT(GLO.CIAUSR.clip());
    const std::string year = FNSQLFMT(TOSK::MOD.ANO_A.clip());
    const std::string month = FNSQLFMT(TOSK::MOD.MES_M.clip());
    const std::string payables = " FCT.IDAFILIADO = " + FNSQLFMT(TOSK::MOD.IDENT_LOTE.clip()) +
                                 " AND FCT.EMPLEADO = " + FNSQLFMT(TOSK::MOD.LLAVE_CBTE.clip());
    const std::string statements[] = {
        "DELETE FROM MCP WHERE MCP.COMPANIA = " + company + " AND MCP.ANO = " + year +
            " AND MCP.MES = " + month +
            " AND MCP.DETALLE = " + FNSQLFMT(TOSK::MOD.DETALLE_LOTE.clip()),
        // Lines kept in the month of their own date are found without year and month.
        "DELETE FROM MCH WHERE " + batch_filter(up_native_batch(S("Tosk:CHQPorFecha+C")) == "S"),
        "DELETE FROM FCTI WHERE FCTI.CNSFCT IN (SELECT FCT.CNSFCT FROM FCT WHERE" + payables + ")",
        "DELETE FROM FCT WHERE" + payables,
    };
    rt::OpenedHere wdum(WDUM);
    for (const std::string& sql : statements) {
        SQL = sql;
        if (!WDUM.send_sql(sql)) {
            const std::string code = std::to_string(rt::error_code());
            const std::string message = rt::driver_message();
            trace_always("Error BORRANDO " + sql);
            trace_always("Código del error " + code);
            stop_run("Descripcion del error " + message);
            return false;
        }
    }
    return true;
}

void ExportRun::VERNATIVA() {
    if (VISUALIZAR != 0) {
        trace_line(" VERNATIVA Loc:VsvPorNom " + rt::clip(S("Tosk:VsvPorNom")) +
                   " Tosk:Sologenera " + gp("Tosk:Sologenera") + " loc:SoloStores " +
                   S("Tosk:SoloStores") + " loc:Nativa " + std::to_string(NATIVA));
    }
    if (N("Tosk:SoloStores") != 0 || NATIVA == 0) return;
    if (NATIVA == 2) {
        REVISAR_PUC();
        if (failed) return;
        if (account_flag) {
            trace_always("Inconsistencias encontradas por PUC.... Se cancela exportación");
            rt::count_failure();
            return;
        }
        REVISA_TERCEROS();
        if (failed) return;
        if (third_party_flag) {
            trace_always("Inconsistencias encontradas por terceros.... Se cancela exportación");
            rt::count_failure();
            return;
        }
    }
    // The whole batch, the removal of its earlier rows included, or nothing of it.
    rt::Transaction t;
    if (!t.active()) {
        stop_run(" ERROR " + rt::error_text() + " MCH " + rt::driver_message());
        return;
    }
    auto step = [&](const char* text, bool reset) {
        TOSK::MOD.FILE = text;
        GLO.TREG = reset ? 0 : GLO.TREG + 1;
        rt::yield_events();
    };
    rt::OpenedHere mch(MCH), mcp(MCP), fct(FCT), fcti(FCTI), wdum(WDUM), cbt(CBT);
    bool ok = BORRAR_MCPMCH();
    std::vector<OpenVoucher> vouchers;
    if (ok && queued_vouchers(vouchers)) {
        // The headers first, so that each line is written once, already under its header.
        step("Creando MCH ", false);
        ok = open_vouchers(vouchers) && write_lines(&vouchers) && close_vouchers(vouchers);
    } else {
        if (ok) {
            step("Creando MCH ", false);
            ok = write_lines();
        }
        if (ok) {
            step("Antes de ACTMCP_", false);
            ok = ACTMCP();
        }
    }
    if (ok) {
        step("Creando FCT ", true);
        ok = VERQFCT() && ACT_FACT();
    }
    QMCH.clear();
    if (!ok || failed) {
        t.rollback();
        if (!failed) stop_run(" ERROR " + rt::error_text() + " " + rt::driver_message());
        current_outcome().vouchers.clear();
        current_outcome().payables = current_outcome().instalments = 0;
        return;
    }
    if (!t.commit()) {
        stop_run(" ERROR " + rt::error_text() + " MCH " + rt::driver_message());
        current_outcome().vouchers.clear();
        current_outcome().payables = current_outcome().instalments = 0;
        return;
    }
    batch_written = true;
}

bool ExportRun::write_lines(const std::vector<OpenVoucher>* vouchers) {
    if (QMCHH.empty()) {
        if (VISUALIZAR != 0) trace_line("NO CREO REGISTROS DE MCH EN LA COLA REVISE 0");
        return true;
    }
    batch_number = std::to_string(clock_number());
    const bool by_date = up_native_batch(S("Tosk:CHQPorFecha+C")) == "S";
    // On a server the lines wait, numbered, to be added together; a trace of the steps asked
    // for keeps each line added alone, between its two lines.
    const bool together = rt::thread_connection().postgres() && VISUALIZAR == 0;
    std::vector<rt::RecordSnapshot> held;
    long count = 0;
    for (const auto& [key, packed] : QMCHH) {
        const QmchhEntry q = packed.unpacked();
        MCH.clear();
        MCH.COMPANIA = GLO.CIAUSR.clip();
        std::string year = TOSK::MOD.ANO_A.clip(), month = TOSK::MOD.MES_M.clip();
        if (by_date && q.FECHACTABLE &&
            (rt::year_of(q.FECHACTABLE) != static_cast<long>(rt::to_number(year)) ||
             rt::month_of(q.FECHACTABLE) != static_cast<long>(rt::to_number(month)))) {
            year = rt::format_number(static_cast<double>(rt::year_of(q.FECHACTABLE)), "@n04");
            month = n02(rt::month_of(q.FECHACTABLE));
        }
        MCH.ANO = year;
        MCH.MES = month;
        MCH.MCPCNS = batch_number;
        MCH.COMPROBANTE = q.COMPROBANTE;
        MCH.DOCUMENTO = q.DOCUMENTO;
        if (vouchers) {
            // Under its header from the start, as the header's update of its lines leaves it.
            const std::string type = MCH.COMPROBANTE.clip();
            const auto head =
                std::find_if(vouchers->begin(), vouchers->end(),
                             [&](const OpenVoucher& o) { return o.entry.COMPROBANTE == type; });
            if (head == vouchers->end()) {
                stop_run(" ERROR AL CREAR MCH comprobante " + type + " sin encabezado");
                return false;
            }
            MCH.MCPCNS = head->MCPCNS;
            MCH.DOCUMENTO = head->DOCUMENTO;
        }
        MCH.FECHACTABLE = q.FECHACTABLE ? q.FECHACTABLE : period_end;
        MCH.CUENTA = q.CUENTA;
        MCH.IDTERCERO = q.IDTERCERO;
        MCH.DETALLE = q.DETALLE;
        MCH.UBICACION = q.UBICACION;
        MCH.CCOSTO = q.CCOSTO;
        MCH.AREA = q.AREA;
        MCH.DPTO = q.DPTO;
        MCH.GRUPO = q.GRUPO;
        MCH.SUBGRUPO = q.SUBGRUPO;
        MCH.PRODUCTO = q.PRODUCTO;
        MCH.SECCION = q.SECCION;
        MCH.SUCURSAL = q.SUCURSAL;
        MCH.PROYECTO = q.PROYECTO;
        MCH.DIVISION = q.DIVISION;
        MCH.NIVEL = q.NIVEL;
        MCH.IDSEDE = q.IDSEDE;
        MCH.CNSPUC = q.CNSPUC;
        MCH.CPTCONVENIO = q.CPTCONVENIO;
        MCH.REFERENCIA1 = q.REFERENCIA1;
        MCH.REFERENCIA2 = q.REFERENCIA2;
        MCH.CPTORETEN = q.CPTORETEN;
        MCH.MONEDA = q.MONEDA;
        MCH.BANCO_G = q.BANCO_G;
        MCH.SUCURSAL_G = q.SUCURSAL_G;
        MCH.CTA_BCO_G = q.CTA_BCO_G;
        MCH.N_CHEQUE = q.N_CHEQUE;
        MCH.TIPO = q.TIPO;
        MCH.VALOR = q.VALOR;
        MCH.TASA = q.TASA;
        MCH.VALORBASE = q.VALORBASE;
        MCH.CANTIDAD = picture_back(q.CANTIDAD, "N010.2");
        MCH.PORCENTAJE = picture_back(q.PORCENTAJE, "N010.2");
        MCH.VALOROTRO = picture_back(q.VALOROTRO, "N010");
        MCH.USUARIO = GLO.USUARIO.clip();
        MCH.FECHA_MDF_DATE = rt::today();
        MCH.FECHA_MDF_TIME = rt::clock_now();
        MCH.PROGRAMA = kProgram;
        MCH.TABLA = TOSK::MOD.TABLA_LOTE.clip();
        MCH.CNSTABLA = TOSK::MOD.CNSTABLA.clip();
        MCH.N_PRESTAMO = year + month;
        MCH.ANO_CAUS = year;
        MCH.MES_CAUS = month;
        if (VISUALIZAR != 0) {
            trace_line(" CREANDO MCH COMBROBANTE " + q.COMPROBANTE + " " + q.DOCUMENTO + " " +
                       q.CUENTA + " " + rt::num_text(q.VALOR) + " " + q.TIPO + " " +
                       std::to_string(MCH.FECHACTABLE.day_number()));
        }
        if (together) {
            MCH.NROASIENTO = unique_number();
            held.push_back(MCH.snapshot());
            if (held.size() >= kLinesTogether && !add_held_lines(held)) return false;
        } else if (!insert_unique(MCH, MCH.NROASIENTO, "MCH")) {
            return false;
        }
        ++count;
        if (VISUALIZAR != 0) {
            trace_line(" GRABAR MCH,NRO# " + std::to_string(count) + " " + q.CCOSTO + " " + q.AREA +
                       " " + q.DPTO);
        }
        if (!is_web_host() && count % 100 == 0) rt::yield_events();
    }
    if (!add_held_lines(held)) return false;
    QMCHH.clear();
    return true;
}

// The lines write_lines() holds, added by one statement; when it fails none was added, and
// each is added alone as write_lines() adds it (numbered afresh, so that the numbers still
// follow the lines' order), the first line that cannot be added stopping the batch as
// before. MCH's buffer is left with the last line.
bool ExportRun::add_held_lines(std::vector<rt::RecordSnapshot>& held) {
    if (held.empty()) return true;
    bool ok = held.size() > 1 && rt::add_unnumbered_rows_together(MCH, held);
    if (ok) {
        MCH.restore(held.back());
    } else {
        ok = true;
        for (const rt::RecordSnapshot& row : held) {
            MCH.restore(row);
            if (!insert_unique(MCH, MCH.NROASIENTO, "MCH")) {
                ok = false;
                break;
            }
        }
    }
    held.clear();
    return ok;
}

bool ExportRun::ACTMCP() {
    QMCH.clear();
    const bool per_employee = up_native_batch(gp("Tosk:mcpxemp")) == "S";
    const bool by_date = up_native_batch(S("Tosk:CHQPorFecha+C")) == "S";
    const bool refs_modes = NATIVA == 2 || NATIVA == 4 || NATIVA == 5 || NATIVA == 6;
    std::string sql;
    if (!per_employee) {
        if (NATIVA == 5 || NATIVA == 6) {
            sql = "SELECT DISTINCT MCH.COMPROBANTE,MCH.REFERENCIA1 FROM MCH WHERE " +
                  batch_filter(false);
        } else {
            sql = "SELECT DISTINCT MCH.COMPROBANTE FROM MCH WHERE " + batch_filter(by_date);
        }
    } else if (refs_modes) {
        sql = "SELECT DISTINCT MCH.COMPROBANTE,MCH.REFERENCIA1,MCH.REFERENCIA2 FROM MCH WHERE " +
              batch_filter(false);
    } else {
        sql = "SELECT DISTINCT MCH.COMPROBANTE FROM MCH WHERE " + batch_filter(by_date);
    }
    if (!WDUM.send_sql(sql)) {
        rt::set_clipboard(sql);
        stop_run(std::to_string(rt::error_code()) + " " + rt::driver_message() + " " + sql);
        return false;
    }
    while (WDUM.next()) {
        QmchEntry v{WDUM.C1.clip(), WDUM.C2.clip(), WDUM.C3.clip(), {}};
        auto at = std::upper_bound(
            QMCH.begin(), QMCH.end(), v,
            [](const QmchEntry& a, const QmchEntry& b) { return a.COMPROBANTE < b.COMPROBANTE; });
        QMCH.insert(at, v);
    }
    TOSK::MOD.FILE = " EN CreaMCP  RECORDS(QMCH) " + std::to_string(QMCH.size());
    GLO.TREG = GLO.TREG + 1;
    rt::yield_events();
    if (QMCH.empty()) return true;
    voucher_counter = 0;
    const bool by_reference = per_employee && refs_modes;
    for (QmchEntry& v : QMCH) {
        if (NATIVA == 1 || NATIVA == 5 || NATIVA == 6) {
            const std::string filter = batch_filter(by_date);
            const std::string first =
                "SELECT * FROM MCH WHERE MCH.COMPANIA = " + FNSQLFMT(GLO.CIAUSR.clip()) + " AND " +
                "MCH.COMPROBANTE = " + FNSQLFMT(v.COMPROBANTE) +
                filter.substr(filter.find(" AND "));
            if (!MCH.send_sql(first)) {
                rt::set_clipboard(first);
                stop_run(std::to_string(rt::error_code()) + " MCH" + rt::driver_message() + " " +
                         first);
                return false;
            }
            if (MCH.next()) v.FECHACTABLE = MCH.FECHACTABLE;
        }
        if (!CreaMCP(v)) return false;
        if (!total_voucher(v, by_date, by_reference, true)) return false;
    }
    if (NATIVA == 4) return number_lines_mode4();
    return true;
}

// The header in MCP's buffer, the row last written or read, given the count and sums of its
// lines and stored; with `update_lines`, its lines then put under it.
bool ExportRun::total_voucher(const QmchEntry& v, bool by_date, bool by_reference,
                              bool update_lines) {
    std::string lines = "SELECT TIPO, VALOR FROM MCH WHERE " +
                        batch_filter(by_date && !by_reference) +
                        " AND MCH.COMPROBANTE = " + FNSQLFMT(v.COMPROBANTE);
    if (by_reference) lines += " AND MCH.REFERENCIA1 = " + FNSQLFMT(v.REFERENCIA1);
    // Only summed: the rows come from the database one by one, none of them kept, each
    // landing its side and value alone.
    if (!MCH.send_sql_streaming(lines)) {
        stop_run(std::to_string(rt::error_code()) + " ACTUALIZA MCH " + rt::driver_message());
        return false;
    }
    long count = 0;
    double debits = 0, credits = 0;
    while (MCH.next()) {
        ++count;
        if (MCH.TIPO.clip() == "DB") {
            debits += MCH.VALOR;
        } else {
            credits += MCH.VALOR;
        }
    }
    MCP.NROASIENTOS = static_cast<std::int32_t>(count);
    MCP.ASIENTOSCTL = static_cast<std::int32_t>(count);
    MCP.TOTALDEBITO = debits;
    MCP.DEBITOSCTL = debits;
    MCP.TOTALCREDITO = credits;
    MCP.CREDITOSCTL = credits;
    if (NATIVA == 5 || NATIVA == 6 || by_reference) {
        MCP.REFERENCIA1 = v.REFERENCIA1;
        MCP.REFERENCIA2 = v.REFERENCIA2;
    }
    if (!MCP.put()) {
        stop_run(" ERROR " + rt::error_text() + " MCP " + rt::driver_message());
        return false;
    }
    if (update_lines) {
        std::string update = "UPDATE MCH SET MCPCNS = " + FNSQLFMT(MCP.MCPCNS.clip()) +
                             ", DOCUMENTO = " + FNSQLFMT(MCP.DOCUMENTO.clip()) + " WHERE " +
                             batch_filter(by_date && !by_reference) +
                             " AND MCH.COMPROBANTE = " + FNSQLFMT(v.COMPROBANTE);
        if (by_reference) update += " AND MCH.REFERENCIA1 = " + FNSQLFMT(v.REFERENCIA1);
        if (VISUALIZAR != 0) trace_line("Actualizando MCH " + update);
        if (!WDUM.send_sql(update)) {
            rt::set_clipboard(update);
            stop_run(std::to_string(rt::error_code()) + " ACTUALIZA MCH " + rt::driver_message() +
                     " " + update);
            return false;
        }
    }
    current_outcome().vouchers.push_back(
        {MCP.COMPROBANTE.clip(), MCP.DOCUMENTO.clip(), MCP.MCPCNS.clip(), count, debits, credits});
    return true;
}

// The vouchers of the batch told by its queue, in the order ACTMCP() lists them, when they
// are known before the lines are written: one voucher for each type of voucher of the lines
// (no references, no first line's date), every line of the batch under the one of its type,
// no trace of the steps asked, and no two types that the database takes for the same one
// though their texts differ. False otherwise: the lines are written, then listed.
bool ExportRun::queued_vouchers(std::vector<OpenVoucher>& out) {
    out.clear();
    if (VISUALIZAR != 0 || QMCHH.empty()) return false;
    if (NATIVA != 2 && NATIVA != 3 && NATIVA != 4) return false;
    const bool per_employee = up_native_batch(gp("Tosk:mcpxemp")) == "S";
    if (per_employee && NATIVA != 3) return false;
    std::vector<std::string> types;
    for (const auto& [key, packed] : QMCHH) {
        // The type as the line's row keeps it.
        MCH.COMPROBANTE = packed.text(&QmchhEntry::COMPROBANTE);
        const std::string type = MCH.COMPROBANTE.clip();
        if (std::find(types.begin(), types.end(), type) != types.end()) continue;
        for (const std::string& t : types) {
            if (rt::compare_collated(rt::clip(t), rt::clip(type)) == 0) return false;
        }
        types.push_back(type);
    }
    MCH.clear();
    std::sort(types.begin(), types.end());
    for (std::string& t : types) out.push_back({QmchEntry{std::move(t), {}, {}, {}}, {}, {}, {}});
    return true;
}

// The headers of queued_vouchers(), numbered and written as ACTMCP() makes them.
bool ExportRun::open_vouchers(std::vector<OpenVoucher>& vouchers) {
    QMCH.clear();
    for (const OpenVoucher& o : vouchers) QMCH.push_back(o.entry);
    TOSK::MOD.FILE = " EN CreaMCP  RECORDS(QMCH) " + std::to_string(QMCH.size());
    GLO.TREG = GLO.TREG + 1;
    rt::yield_events();
    voucher_counter = 0;
    for (OpenVoucher& o : vouchers) {
        if (!CreaMCP(o.entry)) return false;
        o.header = MCP.snapshot();
        o.MCPCNS = MCP.MCPCNS.clip();
        o.DOCUMENTO = MCP.DOCUMENTO.clip();
    }
    return true;
}

// The headers of open_vouchers() given the count and sums of the lines written under them.
bool ExportRun::close_vouchers(std::vector<OpenVoucher>& vouchers) {
    const bool by_date = up_native_batch(S("Tosk:CHQPorFecha+C")) == "S";
    for (const OpenVoucher& o : vouchers) {
        // The header read back by its key: the row its sums are stored in.
        MCP.restore(o.header);
        if (!MCP.get(MCP.MCPLLAVE)) {
            stop_run(" ERROR " + rt::error_text() + " MCP " + rt::driver_message());
            return false;
        }
        if (!total_voucher(o.entry, by_date, false, false)) return false;
    }
    if (NATIVA == 4) return number_lines_mode4();
    return true;
}

bool ExportRun::CreaMCP(QmchEntry& v) {
    const std::string type = rt::clip(v.COMPROBANTE);
    std::string period = TOSK::MOD.ANO_A.clip();
    CBT.clear();
    CBT.COMPANIA = GLO.CIAUSR.clip();
    CBT.COMPROBANTE = type;
    if (!CBT.get(CBT.CBTLLAVE)) CBT.clear();
    if (rt::to_number(CBT.PERIODOCTBLE.clip()) == 1) period += TOSK::MOD.MES_M.clip();
    if (VISUALIZAR != 0) trace_line(" CBT:OBLIGATORIO " + std::to_string(CBT.OBLIGATORIO));
    MCP.clear();
    MCP.COMPANIA = GLO.CIAUSR.clip();
    MCP.ANO = TOSK::MOD.ANO_A.clip();
    MCP.MES = TOSK::MOD.MES_M.clip();
    MCP.COMPROBANTE = type;
    ++voucher_counter;
    if (NATIVA == 2 || NATIVA == 4) {
        MCP.DOCUMENTO = rt::format_number(static_cast<double>(voucher_counter), "@n06");
    } else {
        MCP.DOCUMENTO = OGENCBT(type, period, "9");
    }
    TOSK::MOD.FILE = " EN CreaMCP  LOC:MCPDOCUMENTO# " + std::to_string(voucher_counter);
    GLO.TREG = GLO.TREG + 1;
    rt::yield_events();
    MCP.FECHACTABLE = up_native_batch(S("Tosk:MnjFechCont+C")) == "S" ? v.FECHACTABLE : period_end;
    MCP.USUARIO = GLO.USUARIO.clip();
    MCP.FECHA_MDF_DATE = rt::today();
    MCP.FECHA_MDF_TIME = rt::clock_now();
    MCP.LOTE = "Nomina";
    if (!rt::clip(gp("Tosk:Gl_Refrence")).empty()) {
        MCP.DETALLE = "NOMINA" + rt::clip(rgt("TIPO_NOM")) + rt::clip(rgt("CLASE_NOM")) +
                      rt::clip(rgt("ANO_N")) + rt::clip(rgt("MES_N")) + rt::clip(rgt("PERIODO_N"));
    } else {
        MCP.DETALLE = TOSK::MOD.DETALLE_LOTE.clip();
    }
    if (!insert_unique(MCP, MCP.MCPCNS, "MCP")) return false;
    if (VISUALIZAR != 0) {
        trace_line(" CREAR MCP " + MCP.MCPCNS.clip() + " ERROR " + rt::error_text());
    }
    return true;
}

bool ExportRun::number_lines_mode4() {
    const std::string sql =
        "SELECT * from MCH WHERE " + batch_filter(false) + " ORDER BY MCH.DOCUMENTO";
    if (!MCH.send_sql(sql)) {
        rt::set_clipboard(sql);
        stop_run(std::to_string(rt::error_code()) + " ACTUALIZA MCH " + rt::driver_message() + " " +
                 sql);
        return false;
    }
    std::vector<rt::RecordSnapshot> rows;
    while (MCH.next()) rows.push_back(MCH.snapshot());
    std::string document;
    std::int16_t line = 0;
    long passed = 0;
    for (const rt::RecordSnapshot& row : rows) {
        MCH.restore(row);
        if (MCH.DOCUMENTO.clip() != document || passed == 0) {
            if (MCH.DOCUMENTO.clip() != document) line = 0;
            document = MCH.DOCUMENTO.clip();
        }
        const std::string update = "UPDATE MCH SET N_CUOTA = " + std::to_string(line) +
                                   " WHERE MCH.COMPANIA = " + FNSQLFMT(MCH.COMPANIA.clip()) +
                                   " AND MCH.MCPCNS = " + FNSQLFMT(MCH.MCPCNS.clip()) +
                                   " AND MCH.NROASIENTO = " + FNSQLFMT(MCH.NROASIENTO.clip());
        if (!WDUM.send_sql(update)) {
            stop_run(std::to_string(rt::error_code()) + " ACTUALIZA MCH " + rt::driver_message() +
                     " " + update);
            return false;
        }
        ++line;
        ++passed;
        if (!is_web_host() && passed % 100 == 0) rt::yield_events();
    }
    return true;
}

}  // namespace DEMLA
