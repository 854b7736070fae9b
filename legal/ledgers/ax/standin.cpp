#include "legal/ledgers/ax/standin.h"

#include <filesystem>
#include <fstream>

#include "data/schema.h"
#include "legal/ledgers/ax/tables.h"
#include "legal/ledgers/frame.h"
#include "legal/tosk.h"
#include "runtime/errors.h"
#include "runtime/outside.h"
#include "runtime/sql.h"
#include "runtime/text.h"
#include "runtime/trace.h"

namespace ax {

namespace {

constexpr const char* kAxSchema = "QELTA";

}  // namespace

AxStandinReport build_ax_standin(const std::string& ledger_db) {
    AxStandinReport r;
    const std::string text = rt::trim(ledger_db);
    if (rt::outside_kind(text) == rt::OutsideKind::File) {
        std::error_code ec;
        if (!std::filesystem::exists(text, ec)) {
            std::ofstream made(text, std::ios::binary);
            if (!made) {
                r.why = "no se puede crear el archivo " + text;
                return r;
            }
        }
    }
    rt::Connection* c = rt::outside_connection(text, {}, kAxSchema);
    if (!c) {
        r.why = rt::mask_passwords(rt::driver_message());
        return r;
    }
    if (c->postgres() && (!c->exec(std::string("CREATE SCHEMA IF NOT EXISTS ") + kAxSchema) ||
                          !data::prepare_server_database(*c))) {
        r.why = rt::mask_passwords(rt::driver_message());
        return r;
    }
    TOSK::MOD.CONDYN = text;
    for (AxTable* t : all_ax_tables()) {
        if (c->run_once("SELECT 1 FROM " + t->name() + " WHERE 1 = 0") == rt::kStepDone) continue;
        if (!c->exec(t->create_table_sql(c->postgres()))) {
            r.why = "no se pudo crear " + t->name() + ": " + rt::driver_message();
            return r;
        }
        for (const std::string& sql : t->create_index_sql(c->postgres())) {
            if (!c->exec(sql)) {
                r.why = "no se pudo crear un índice de " + t->name() + ": " + rt::driver_message();
                return r;
            }
        }
    }
    // Sequences already there are the ledger's own: left as they are.
    if (ledgers::table_rows(NUMBERSEQUENCETABLE) > 0) {
        r.existed = true;
        r.ok = true;
        return r;
    }
    if (!c->begin()) {
        r.why = rt::driver_message();
        return r;
    }
    rt::OpenedHere sequences(NUMBERSEQUENCETABLE);
    for (const char* id : {"Cont_4", "NOMINA", "Prov_30"}) {
        NUMBERSEQUENCETABLE.clear();
        NUMBERSEQUENCETABLE.DATAAREAID = "kv";
        NUMBERSEQUENCETABLE.NUMBERSEQUENCE = id;
        NUMBERSEQUENCETABLE.NEXTREC = 1;
        NUMBERSEQUENCETABLE.HIGHEST = 999999;
        NUMBERSEQUENCETABLE.FORMAT = "######";
        if (!NUMBERSEQUENCETABLE.add()) {
            r.why =
                "no se pudo escribir " + NUMBERSEQUENCETABLE.name() + ": " + rt::driver_message();
            c->rollback();
            return r;
        }
        ++r.sequences;
    }
    if (!c->commit()) {
        r.why = rt::driver_message();
        c->rollback();
        return r;
    }
    r.ok = true;
    return r;
}

}  // namespace ax
