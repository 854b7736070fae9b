#include "legal/ledgers/frame.h"

#include <cstdint>

#include "common/params.h"
#include "common/sql_literals.h"
#include "data/globals.h"
#include "data/tables/wdum.h"
#include "legal/tosk.h"
#include "runtime/ini.h"
#include "runtime/numbers.h"
#include "runtime/outside.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"
#include "runtime/window.h"

namespace ledgers {

void Progress::show(const std::string& text, long value) {
    TOSK::MOD.FILE = text;
    if (value >= 0) GLO.TREG = static_cast<std::int32_t>(value);
    refresh();
}

void Progress::refresh() {
    if (refreshes_ != nullptr) ++*refreshes_;
    if (rt::Window* w = rt::current_window()) w->Display();
}

void Progress::run_down() {
    TOSK::MOD.FILE = "Cancelando Transacción...";
    for (long counter = static_cast<long>(GLO.TREG) * 1000; counter >= 1; --counter) {
        GLO.TREG = static_cast<std::int32_t>(counter / 1000);
        refresh();
    }
    show("Proceso Terminado con Errores!!", 0);
}

std::string ini_company() {
    const std::string c = GLO.COMPANIA.clip();
    return c.empty() ? GLO.CIAUSR.clip() : c;
}

std::vector<std::string> connection_texts(const ConnectionKeys& keys, bool split_by_payroll) {
    auto any_empty = [](const std::vector<std::string>& texts) {
        for (const std::string& t : texts) {
            if (rt::clip(t).empty()) return true;
        }
        return false;
    };
    rt::IniFile wep;
    wep.init("WEP.INI");
    std::vector<std::string> texts;
    for (const std::string& key : keys.keys) texts.push_back(wep.fetch(keys.section, key));
    if (split_by_payroll && !texts.empty()) {
        texts.front() = wep.fetch(keys.section, "CIA" + GLO.TIPO_NOM.str() + GLO.CLASE_NOM.str());
    }
    if (!any_empty(texts)) return texts;
    rt::IniFile companies;
    companies.init("WEPEMPR.INI");
    texts.clear();
    for (const std::string& key : keys.company_keys) {
        texts.push_back(companies.fetch(ini_company(), key));
    }
    if (any_empty(texts)) texts.clear();
    return texts;
}

std::string split_switch() {
    const std::string value = LEERVSV(
        "Tosk:VsvPorNom", 0, "GP Maneja variables por tipo-clase nomina ", "Alfanumerica", "N");
    const std::string first = rt::fit_at_most(value, 1);
    return rt::upper(first) == "S" ? rt::clip(TOSK::MOD.VSVPORNOM.str()) : first;
}

long trace_switch(const std::string& key) {
    const std::string value = LEERVSV(key, 0, "Visualizar Demla:ExpMCN", "Numerica", "");
    return static_cast<long>(rt::to_number(value));
}

std::string driver_options(const std::string& section, bool write_back) {
    rt::IniFile wep;
    wep.init("WEP.INI");
    const std::string options = wep.fetch(section, "OPCIONES", "/TRUSTEDCONNECTION = TRUE ");
    if (write_back) wep.update(section, "OPCIONES", options);
    return options;
}

std::string shown_connection(std::string_view text) {
    return rt::mask_passwords(rt::clip(text));
}

long table_rows(rt::OutsideTable& table) {
    long n = -1;
    if (rt::Connection* c = table.own_connection()) {
        if (rt::PreparedStatement* ps = c->acquire("SELECT COUNT(*) FROM " + table.name())) {
            if (ps->st.step() == rt::kStepRow) n = static_cast<long>(ps->st.column_int(0));
            c->release(ps);
        }
    }
    return n;
}

std::string native_batch_lines() {
    return " AND MCH.PROGRAMA = " + FNSQLFMT("demla:ExpMCN") +
           " AND MCH.TABLA = " + FNSQLFMT(TOSK::MOD.TABLA_LOTE.clip()) +
           " AND MCH.CNSTABLA = " + FNSQLFMT(TOSK::MOD.CNSTABLA.clip());
}

std::string native_batch_vouchers() {
    return " AND MCP.DETALLE = " + FNSQLFMT(TOSK::MOD.DETALLE_LOTE.clip());
}

std::string balance_statement(const std::string& mch, const std::string& mcp) {
    const std::string company = FNSQLFMT(GLO.CIAUSR.clip());
    const std::string year = FNSQLFMT(TOSK::MOD.ANO_A.clip());
    const std::string month = FNSQLFMT(TOSK::MOD.MES_M.clip());
    return " SELECT MCH.COMPROBANTE,SUM(MCH.VALOR),MCH.TIPO FROM " + mch +
           " WHERE  MCH.COMPANIA = " + company + " AND " + " MCH.ANO = " + year + " AND " +
           " MCH.MES = " + month + native_batch_lines() + " AND " + " MCH.MCPCNS IN(" +
           " SELECT DISTINCT MCP.MCPCNS FROM " + mcp + " WHERE " + " MCP.COMPANIA = " + company +
           " AND " + " MCP.ANO = " + year + " AND " + " MCP.MES = " + month + " AND " +
           " MCP.LOTE = " + FNSQLFMT("Nomina") + native_batch_vouchers() +
           " AND MCP.TOTALDEBITO > 0 AND MCP.TOTALCREDITO > 0 )" +
           " GROUP BY MCH.COMPROBANTE,MCH.TIPO";
}

std::vector<BalanceRow> balance_rows() {
    std::vector<BalanceRow> rows;
    while (WDUM.next()) {
        rows.push_back({WDUM.C1.clip(), rt::to_number(WDUM.C2.clip()), WDUM.C3.clip() == "DB"});
    }
    return rows;
}

std::string result_text(const std::string& message, const std::string& state) {
    return message + "|" + state;
}

void split_result(std::string_view result, std::string& message, std::string& state) {
    const std::string text = rt::clip(rt::fit_at_most(std::string(result), 255));
    const auto bar = text.find('|');
    message = rt::clip(bar == std::string::npos ? text : text.substr(0, bar));
    state = bar == std::string::npos ? std::string("Revise") : rt::clip(text.substr(bar + 1));
}

}  // namespace ledgers
